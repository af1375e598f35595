#include "sql/windows/database_connections_form.h"

#include "foundation/constants.h"
#include "foundation/dialogs/file_choice.h"
#include "foundation/system_utils.h"
#include "foundation/text_utils.h"
#include "foundation/user_rights.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "sql/windows/connection_entries.h"
#include "sql/windows/new_database_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kKeyRole = Qt::UserRole;

int Ask(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  TMessageDialogRequest request;
  request.Text = text;
  request.DlgType = type;
  request.Buttons = buttons;
  request.DefaultButton = mbOK;
  return ShowMessageDialog(request);
}

void Message(const QString& text, TMsgDlgType type) { Ask(text, type, ButtonSet({mbOK})); }

class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

TDatabaseConnectionsForm::TDatabaseConnectionsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DatabaseConnectionsForm"));
  setWindowTitle(QStringLiteral("Database Connections"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QGridLayout(this);
  auto* hint = new QLabel(QStringLiteral("Choose the database you wish to use from the list below and then click on "
                                         "\"Use this DB\" to activate the database."),
                          this);
  QFont bold = hint->font();
  bold.setBold(true);
  hint->setFont(bold);
  hint->setWordWrap(true);
  layout->addWidget(hint, 0, 0, 1, 2);
  lbDBList = new QListWidget(this);
  lbDBList->setObjectName(QStringLiteral("lbDBList"));
  lbDBList->setMinimumSize(300, 240);
  layout->addWidget(lbDBList, 1, 0);
  auto* column = new QVBoxLayout;
  auto addButton = [&](const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    column->addWidget(b);
    return b;
  };
  btnUseSelectedDB = addButton(QStringLiteral("btnUseSelectedDB"), QStringLiteral("Use this DB"));
  btnUseSelectedDB->setFont(bold);
  btnNewDB = addButton(QStringLiteral("btnNewDB"), QStringLiteral("New DB"));
  btnEditDB = addButton(QStringLiteral("btnEditDB"), QStringLiteral("Edit DB"));
  btnDeleteDB = addButton(QStringLiteral("btnDeleteDB"), QStringLiteral("Delete DB"));
  btnImportXML = addButton(QStringLiteral("btnImportXML"), QStringLiteral("Import XML"));
  cbClearExisting = new QCheckBox(QStringLiteral("Clear existing"), this);
  cbClearExisting->setObjectName(QStringLiteral("cbClearExisting"));
  column->addWidget(cbClearExisting);
  btnExportXML = addButton(QStringLiteral("btnExportXML"), QStringLiteral("Export XML"));
  column->addStretch();
  btnClose = addButton(QStringLiteral("btnClose"), QStringLiteral("Close"));
  layout->addLayout(column, 1, 1);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(lbDBList, &QListWidget::itemClicked, this, [this]() { UpdateButtons(); });
  connect(lbDBList, &QListWidget::currentRowChanged, this, [this]() { UpdateButtons(); });
  connect(lbDBList, &QListWidget::itemDoubleClicked, this, [this]() { UseSelectedConnection(); });
  connect(btnUseSelectedDB, &QPushButton::clicked, this, [this]() { UseSelectedConnection(); });
  connect(btnNewDB, &QPushButton::clicked, this, &TDatabaseConnectionsForm::btnNewDBClick);
  connect(btnEditDB, &QPushButton::clicked, this, &TDatabaseConnectionsForm::btnEditDBClick);
  connect(btnDeleteDB, &QPushButton::clicked, this, &TDatabaseConnectionsForm::btnDeleteDBClick);
  connect(btnImportXML, &QPushButton::clicked, this, &TDatabaseConnectionsForm::btnImportXMLClick);
  connect(btnExportXML, &QPushButton::clicked, this, &TDatabaseConnectionsForm::btnExportXMLClick);
  connect(btnClose, &QPushButton::clicked, this, [this]() { done(QDialog::Accepted); });
  _RestartApp = true;
  _FromError = false;
}

int TDatabaseConnectionsForm::ShowDatabases(bool RestartApp, bool FromError, QWidget* parent) {
  TDatabaseConnectionsForm form(parent);
  form._RestartApp = RestartApp;
  form._FromError = FromError;
  form.RefreshConnectionList(-1);
  return form.exec();
}

bool TDatabaseConnectionsForm::TryToSelectFirstDatabaseListItem() {
  return TNewDatabaseWizard::UseNewConnection(QStringLiteral("0000000000"));
}

void TDatabaseConnectionsForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TDatabaseConnectionsForm::ClearConnectionList() { lbDBList->clear(); }

int TDatabaseConnectionsForm::FillConnectionList() {
  int active = -1;
  const QString activeDescription = ActiveConnectionDescription();
  for (const TConnectionListEntry& entry : ListConnectionEntries()) {
    auto* item = new QListWidgetItem(entry.Description, lbDBList);
    item->setData(kKeyRole, entry.Key.toInt());
    if (entry.Description == activeDescription) active = lbDBList->count() - 1;
  }
  return active;
}

void TDatabaseConnectionsForm::RefreshConnectionList(int RequestedIndex) {
  ClearConnectionList();
  const int A = FillConnectionList();
  int I = A < 0 ? 0 : A;
  if (RequestedIndex != -1) I = RequestedIndex;
  if (I >= 0 && I < lbDBList->count()) lbDBList->setCurrentRow(I);
  else lbDBList->setCurrentRow(A);
  UpdateButtons();
}

QString TDatabaseConnectionsForm::PadKeyName(const QString& Key) {
  return Key.size() >= 10 ? Key : QString(10 - Key.size(), QLatin1Char('0')) + Key;
}

QString TDatabaseConnectionsForm::GetSelectedConnectionKey() const {
  const QListWidgetItem* item = lbDBList->currentItem();
  if (!item || lbDBList->currentRow() < 0) return QString();
  return PadKeyName(QString::number(item->data(kKeyRole).toInt()));
}

void TDatabaseConnectionsForm::UpdateButtons() {
  const bool R = UserHasFunction(CurrentUser(), fnDBConnection_Controls);
  const bool empty = lbDBList->count() == 0;
  btnNewDB->setEnabled(R || empty || _FromError);
  btnEditDB->setEnabled((R || _FromError) && !empty);
  btnDeleteDB->setEnabled((R || _FromError) && !empty);
  btnImportXML->setEnabled(R);
  btnExportXML->setEnabled(R);
  cbClearExisting->setEnabled(R);
}

bool TDatabaseConnectionsForm::UseSelectedConnection() {
  QString question = QStringLiteral("Are you sure you wish to choose the selected database?");
  if (_RestartApp) question += QStringLiteral("\r\nAfter changing databases, the program will restart itself.");
  const int answer = Ask(question, mtConfirmation, ButtonSet({mbOK, mbCancel}));
  const int remembered = lbDBList->currentRow();
  if (answer != mrOk) {
    RefreshConnectionList(remembered);
    return false;
  }
  const QString key = GetSelectedConnectionKey();
  if (!key.isEmpty() && TNewDatabaseWizard::UseNewConnection(key)) {
    setResult(QDialog::Accepted);
    if (_RestartApp) RestartProgram();
    RefreshConnectionList(remembered);
    return true;
  }
  Message(QStringLiteral("There was an error replacing the DatabaseConnection."), mtError);
  RefreshConnectionList(remembered);
  return false;
}

void TDatabaseConnectionsForm::RestartProgram() {
  // The new copy takes the same instance name once this one has let go of its mutexes.
  ReleaseInstanceMutexes();
  QCoreApplication::quit();
  QCoreApplication::processEvents();
  QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
}

void TDatabaseConnectionsForm::btnNewDBClick() {
  const int count = lbDBList->count();
  TNewDatabaseWizard::ShowNewDatabaseWizard(this);
  RefreshConnectionList(count - 1);
}

void TDatabaseConnectionsForm::btnEditDBClick() {
  const int index = lbDBList->currentRow();
  const QString key = GetSelectedConnectionKey();
  if (key.isEmpty()) return;
  TNewDatabaseWizard::ShowEditDatabaseWizard(key, this);
  RefreshConnectionList(index);
}

void TDatabaseConnectionsForm::btnDeleteDBClick() {
  const QString key = GetSelectedConnectionKey();
  if (key.isEmpty()) return;
  const QString text = lbDBList->currentItem()->text();
  const int answer = Ask(QStringLiteral("Are you sure you wish to delete this database connection?\n\r"
                                        "This action cannot be undone."),
                         mtConfirmation, ButtonSet({mbOK, mbCancel}));
  if (answer == mrOk) {
    if (key != QStringLiteral("0000000000") && text.compare(QStringLiteral("Standard"), Qt::CaseInsensitive) != 0) {
      if (TNewDatabaseWizard::DeleteDatabaseWizard(key))
        Message(QStringLiteral("The DatabaseConnection has been deleted."), mtInformation);
      else
        Message(QStringLiteral("There was an error deleting the DatabaseConnection."), mtInformation);
    } else {
      Message(QStringLiteral("The standard DatabaseConnection can not be deleted."), mtWarning);
    }
  }
  RefreshConnectionList(0);
}

void TDatabaseConnectionsForm::btnImportXMLClick() {
  TFileChoiceRequest request;
  request.Save = false;
  request.DefaultExtension = QStringLiteral("xml");
  request.Filter = QStringLiteral("XML File (*.xml)|*.xml");
  request.Title = QStringLiteral("Select database connections xml to import");
  const QString fileName = ChooseFile(this, request);
  if (fileName.isEmpty()) return;
  TWaitCursor wait;
  try {
    if (TNewDatabaseWizard::ImportConnectionsAsXML(fileName, cbClearExisting->isChecked() ? 1 : 0)) {
      Message(QStringLiteral("XML-File successfully imported.\r\n") + fileName, mtInformation);
      RefreshConnectionList(0);
    } else {
      Message(QStringLiteral("Error importing XML-File."), mtError);
    }
  } catch (const Exception& e) {
    Message(QStringLiteral("Error importing xml:\r\n") + e.Message(), mtError);
  } catch (const std::exception& e) {
    Message(QStringLiteral("Error importing xml:\r\n") + QString::fromUtf8(e.what()), mtError);
  }
}

void TDatabaseConnectionsForm::btnExportXMLClick() {
  TFileChoiceRequest request;
  request.Save = true;
  request.DefaultExtension = QStringLiteral("xml");
  request.Filter = QStringLiteral("XML File (*.xml)|*.xml");
  request.Title = QStringLiteral("Export database connections to xml");
  request.FileName = MakeASCIIFileName(
      QStringLiteral("DatabaseConnections_%1.xml").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))), true,
      QLatin1Char('_'));
  const QString fileName = ChooseFile(this, request);
  if (fileName.isEmpty()) return;
  TWaitCursor wait;
  try {
    if (TNewDatabaseWizard::SaveAllConnectionsAsXML(fileName))
      Message(QStringLiteral("XML-File successfully created.\r\n") + fileName, mtInformation);
    else
      Message(QStringLiteral("Error creating XML-File."), mtError);
  } catch (const Exception& e) {
    Message(QStringLiteral("Error exporting xml:\r\n") + e.Message(), mtError);
  } catch (const std::exception& e) {
    Message(QStringLiteral("Error exporting xml:\r\n") + QString::fromUtf8(e.what()), mtError);
  }
}
