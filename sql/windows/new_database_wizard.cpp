/*
 * Builds the form in the constructor, then turns its fields into a connection string and a store
 * entry, and a stored entry back into fields. Widget signals drive the state: a change of a
 * connection field sets DataChanged and redraws the masked preview, and that flag decides whether
 * New and Close are enabled and whether the dialog may be left. Code that fills or clears fields
 * sets off the same signals, so a preparing or loading method calls MarkDataSaved last. EditData
 * and RegKey, set by PrepareNew or PrepareEdit before the dialog runs, decide whether saving
 * overwrites an entry or takes a free key. The preview, the connection test and the save share
 * BuildConnectionString, so they work with the same text.
 */
#include "sql/windows/new_database_wizard.h"

#include "foundation/dialogs/file_choice.h"
#include "foundation/program_folders.h"
#include "foundation/text_utils.h"
#include "platform/ado.h"
#include "platform/connection_text.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "sql/connection_store.h"
#include "sql/windows/connection_entries.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The messages of the wizard go through here, as a request with OK as both its one button and its
// default.
void Message(const QString& text, TMsgDlgType type) {
  TMessageDialogRequest request;
  request.Text = text;
  request.DlgType = type;
  request.Buttons = ButtonSet({mbOK});
  request.DefaultButton = mbOK;
  ShowMessageDialog(request);
}

// Shows the wait cursor for the life of the object, so each return path of the enclosing method
// restores it. Qt stacks override cursors and a copy would take one too many off the stack, hence
// the deleted copy operations.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The parent owns the edit. The form layout makes the label from the text and ties it to the edit.
QLineEdit* AddEdit(QWidget* parent, QFormLayout* form, const QString& name, const QString& label) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  form->addRow(label, edit);
  return edit;
}

// Created without a parent: the caller must hand it to a layout at once, which gives it to the
// widget the layout belongs to. Disabling it only greys the text.
QLabel* Hint(const QString& text) {
  auto* label = new QLabel(text);
  label->setEnabled(false);
  return label;
}

// The value of the last item of the list that contains the key, with every occurrence of the key
// removed; empty when no item matches.
// The value of the field whose key ("Data Source") names it in a connection string, read as the
// drivers read it; of several items of the key the last.
QString FieldOf(const QString& connectionString, const QString& key) {
  QString value;
  // The whole key must match, but its case doesn't count. So "User Id", as the SQL Server string
  // writes it, and "User ID", as the Oracle and DB2 strings do, are found by either spelling. A
  // missing key and a key with an empty value both give an empty result.
  for (const TConnectionTextItem& item : ReadConnectionText(connectionString).Items)
    if (item.Key.compare(key, Qt::CaseInsensitive) == 0) value = item.Value;
  return value;
}

}  // namespace

// Widgets and their default choices come first and the signals are connected after them, so
// setting the defaults neither marks the data as changed nor runs a handler on a group that
// doesn't exist yet.
TNewDatabaseWizard::TNewDatabaseWizard(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NewDatabaseWizard"));
  setWindowTitle(QStringLiteral("New Database Wizard"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* main = new QVBoxLayout(this);

  auto* connection = new QGroupBox(QStringLiteral(" Connection "), this);
  auto* connectionForm = new QFormLayout(connection);
  EditConnectioName = AddEdit(connection, connectionForm, QStringLiteral("EditConnectioName"), QStringLiteral("Name:"));
  main->addWidget(connection);

  auto* database = new QGroupBox(QStringLiteral(" Database "), this);
  auto* databaseRow = new QHBoxLayout(database);
  // The button group is exclusive, so checking one system unchecks the previous one.
  // GetSelectedDatabaseType and the visibility of the groups rely on a single checked button.
  auto* systems = new QButtonGroup(this);
  auto addSystem = [&](const QString& name, const QString& caption) {
    auto* rb = new QRadioButton(caption, database);
    rb->setObjectName(name);
    databaseRow->addWidget(rb);
    systems->addButton(rb);
    return rb;
  };
  rbMSAccess = addSystem(QStringLiteral("rbMSAccess"), QStringLiteral("MS Access"));
  rbOracle = addSystem(QStringLiteral("rbOracle"), QStringLiteral("Oracle"));
  rbSQLServer2000 = addSystem(QStringLiteral("rbSQLServer2000"), QStringLiteral("SQL Server"));
  rbSQLServer2005 = addSystem(QStringLiteral("rbSQLServer2005"), QStringLiteral("SQL Server (special)"));
  rbDB2 = addSystem(QStringLiteral("rbDB2"), QStringLiteral("DB2"));
  rbMSAccess->setChecked(true);
  main->addWidget(database);

  GroupAccess = new QGroupBox(QStringLiteral(" MS Access Connection Data "), this);
  {
    auto* form = new QFormLayout(GroupAccess);
    EditEngineWarehousePath = new QLineEdit(GroupAccess);
    EditEngineWarehousePath->setObjectName(QStringLiteral("EditEngineWarehousePath"));
    btnBrowseEngineWareHouse = new QPushButton(QStringLiteral("Browse"), GroupAccess);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(EditEngineWarehousePath);
    row1->addWidget(btnBrowseEngineWareHouse);
    form->addRow(QStringLiteral("EngineWareHouse DB:"), row1);
    form->addRow(Hint(QStringLiteral("Example:  C:\\Quenlo\\Data\\YourEngineWareHouseDB.mdb")));
    EditIntrastatPath = new QLineEdit(GroupAccess);
    EditIntrastatPath->setObjectName(QStringLiteral("EditIntrastatPath"));
    btnBrowseIntrastat = new QPushButton(QStringLiteral("Browse"), GroupAccess);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(EditIntrastatPath);
    row2->addWidget(btnBrowseIntrastat);
    form->addRow(QStringLiteral("Intrastat DataBase:"), row2);
    form->addRow(Hint(QStringLiteral("Example:  C:\\Quenlo\\Data\\YourIntrastatDataBase.mdb")));
  }
  main->addWidget(GroupAccess);

  // Needs the object name of the group to be set beforehand, since the button's name is made from
  // it: "GroupOracle" gives "GroupOracleTestConnection". The buttons share one handler, which
  // tests whichever system is selected at the time of the click.
  auto addTestButton = [this](QGroupBox* group, QFormLayout* form) {
    auto* test = new QPushButton(QStringLiteral("&Test Connection"), group);
    test->setObjectName(group->objectName() + QStringLiteral("TestConnection"));
    form->addRow(test);
    connect(test, &QPushButton::clicked, this, &TNewDatabaseWizard::btnSQLServerTestConnectionClick);
  };

  GroupSQLServer = new QGroupBox(QStringLiteral(" SQL Server Connection Data "), this);
  GroupSQLServer->setObjectName(QStringLiteral("GroupSQLServer"));
  {
    auto* form = new QFormLayout(GroupSQLServer);
    EditSQLServerDatabaseName =
        AddEdit(GroupSQLServer, form, QStringLiteral("EditSQLServerDatabaseName"), QStringLiteral("Database Name:"));
    EditSQLServerServerName =
        AddEdit(GroupSQLServer, form, QStringLiteral("EditSQLServerServerName"), QStringLiteral("Server Name:"));
    form->addRow(Hint(QStringLiteral("Example:  DBName: YourDBName  --  ServerName: YourServerName")));
    auto* auth = new QButtonGroup(this);
    rbSQLServerWindowsAuth = new QRadioButton(QStringLiteral("Windows Authentication"), GroupSQLServer);
    rbSQLServerSQLAuthentication = new QRadioButton(QStringLiteral("SQL Authentication"), GroupSQLServer);
    auth->addButton(rbSQLServerWindowsAuth);
    auth->addButton(rbSQLServerSQLAuthentication);
    rbSQLServerWindowsAuth->setChecked(true);
    form->addRow(rbSQLServerWindowsAuth);
    form->addRow(rbSQLServerSQLAuthentication);
    // This inner group holds the login fields for SQL Authentication. It starts out visible
    // although Windows Authentication is the default, so PrepareNew and LoadConnectionIntoForm set
    // its visibility themselves.
    GroupSQLServerAuth = new QGroupBox(GroupSQLServer);
    auto* authForm = new QFormLayout(GroupSQLServerAuth);
    EditSQLServerAuthUserName =
        AddEdit(GroupSQLServerAuth, authForm, QStringLiteral("EditSQLServerAuthUserName"), QStringLiteral("Username:"));
    EditSQLServerAuthPassword =
        AddEdit(GroupSQLServerAuth, authForm, QStringLiteral("EditSQLServerAuthPassword"), QStringLiteral("Password:"));
    form->addRow(GroupSQLServerAuth);
    addTestButton(GroupSQLServer, form);
  }
  main->addWidget(GroupSQLServer);

  GroupOracle = new QGroupBox(QStringLiteral(" Oracle Connection Data "), this);
  GroupOracle->setObjectName(QStringLiteral("GroupOracle"));
  {
    auto* form = new QFormLayout(GroupOracle);
    EditOracleDataSource = AddEdit(GroupOracle, form, QStringLiteral("EditOracleDataSource"), QStringLiteral("Data Source:"));
    EditOracleUserName = AddEdit(GroupOracle, form, QStringLiteral("EditOracleUserName"), QStringLiteral("Username:"));
    EditOraclePasw = AddEdit(GroupOracle, form, QStringLiteral("EditOraclePasw"), QStringLiteral("Password:"));
    form->addRow(Hint(QStringLiteral("Example:  Datasource: YourDataBase_YourServerName")));
    addTestButton(GroupOracle, form);
  }
  main->addWidget(GroupOracle);

  GroupDB2 = new QGroupBox(QStringLiteral(" DB2 "), this);
  GroupDB2->setObjectName(QStringLiteral("GroupDB2"));
  {
    auto* form = new QFormLayout(GroupDB2);
    EditDB2DataSource = AddEdit(GroupDB2, form, QStringLiteral("EditDB2DataSource"), QStringLiteral("Data Source:"));
    EditDB2Location = AddEdit(GroupDB2, form, QStringLiteral("EditDB2Location"), QStringLiteral("Location:"));
    EditDB2Password = AddEdit(GroupDB2, form, QStringLiteral("EditDB2Password"), QStringLiteral("Password:"));
    EditDB2UserName = AddEdit(GroupDB2, form, QStringLiteral("EditDB2UserName"), QStringLiteral("Username:"));
    form->addRow(Hint(QStringLiteral("Example:  Datasource: YourDataBase_YourServerName")));
    addTestButton(GroupDB2, form);
  }
  main->addWidget(GroupDB2);
  // Hides the typed characters on screen only; text() still returns the plain password for the
  // connection string.
  for (QLineEdit* secret : {EditSQLServerAuthPassword, EditOraclePasw, EditDB2Password})
    secret->setEchoMode(QLineEdit::Password);

  auto* sort = new QGroupBox(QStringLiteral(" Database Type "), this);
  auto* sortRow = new QHBoxLayout(sort);
  auto* sorts = new QButtonGroup(this);
  rbDBSortProduction = new QRadioButton(QStringLiteral("Production Database"), sort);
  rbDBSortTest = new QRadioButton(QStringLiteral("Test Database"), sort);
  sorts->addButton(rbDBSortProduction);
  sorts->addButton(rbDBSortTest);
  rbDBSortProduction->setChecked(true);
  sortRow->addWidget(rbDBSortProduction);
  sortRow->addWidget(rbDBSortTest);
  main->addWidget(sort);

  auto* example = new QGroupBox(QStringLiteral(" Connectionstring Example "), this);
  auto* exampleLayout = new QVBoxLayout(example);
  MemoExample = new QPlainTextEdit(example);
  MemoExample->setObjectName(QStringLiteral("MemoExample"));
  MemoExample->setReadOnly(true);
  MemoExample->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoExample->setFixedHeight(70);
  exampleLayout->addWidget(MemoExample);
  main->addWidget(example);

  auto* buttons = new QHBoxLayout;
  btnNew = new QPushButton(QStringLiteral("&New"), this);
  btnDiscard = new QPushButton(QStringLiteral("&Discard"), this);
  btnSave = new QPushButton(QStringLiteral("&Save"), this);
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  for (QPushButton* b : {btnNew, btnDiscard, btnSave, btnClose}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
    // then press one of these four.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  main->addLayout(buttons);
  // Ties the dialog to the size its layout asks for, so it shrinks and grows as the groups of the
  // database systems are hidden and shown.
  main->setSizeConstraint(QLayout::SetFixedSize);

  // A change of system toggles two buttons, one off and one on. Reacting only to the one that goes
  // on runs DatabaseTypeSelected once for each change.
  for (QRadioButton* rb : {rbMSAccess, rbOracle, rbSQLServer2000, rbSQLServer2005, rbDB2})
    connect(rb, &QRadioButton::toggled, this, [this](bool on) {
      if (on) DatabaseTypeSelected();
    });
  // Switching to Windows Authentication hides the login fields but leaves their text.
  // BuildConnectionString looks at the radio button, so the hidden values stay out of the string
  // and are there again if the user switches back.
  connect(rbSQLServerWindowsAuth, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    GroupSQLServerAuth->setVisible(false);
    MarkDataChanged();
    ShowExampleConnectionString();
  });
  connect(rbSQLServerSQLAuthentication, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    GroupSQLServerAuth->setVisible(true);
    MarkDataChanged();
    ShowExampleConnectionString();
  });
  // The name isn't part of the connection string, so the preview needs no redraw here.
  connect(EditConnectioName, &QLineEdit::textChanged, this, [this]() { MarkDataChanged(); });
  // textChanged also fires for setText and clear called from code, unlike textEdited. Loading or
  // clearing the form therefore counts as a change until MarkDataSaved is called.
  for (QLineEdit* edit : {EditEngineWarehousePath, EditIntrastatPath, EditSQLServerDatabaseName, EditSQLServerServerName,
                          EditSQLServerAuthUserName, EditSQLServerAuthPassword, EditOracleDataSource, EditOracleUserName,
                          EditOraclePasw, EditDB2DataSource, EditDB2Location, EditDB2Password, EditDB2UserName})
    connect(edit, &QLineEdit::textChanged, this, &TNewDatabaseWizard::ConnectionEditChanged);
  for (QRadioButton* rb : {rbDBSortProduction, rbDBSortTest})
    connect(rb, &QRadioButton::toggled, this, [this](bool on) {
      if (on) MarkDataChanged();
    });
  connect(btnBrowseEngineWareHouse, &QPushButton::clicked, this,
          [this]() { BrowseFor(EditEngineWarehousePath, QStringLiteral("Select the EngineWareHouse Database.")); });
  connect(btnBrowseIntrastat, &QPushButton::clicked, this,
          [this]() { BrowseFor(EditIntrastatPath, QStringLiteral("Select the Intrastat DataBase.")); });
  connect(btnNew, &QPushButton::clicked, this, &TNewDatabaseWizard::btnNewClick);
  connect(btnDiscard, &QPushButton::clicked, this, &TNewDatabaseWizard::btnDiscardClick);
  connect(btnSave, &QPushButton::clicked, this, &TNewDatabaseWizard::btnSaveClick);
  // Close ends with Accepted, as a successful save does, so the dialog's result doesn't tell
  // whether anything was saved.
  connect(btnClose, &QPushButton::clicked, this, [this]() {
    if (CanClose()) done(QDialog::Accepted);
  });
  EditData = false;
  ShowGroupOfSelectedDatabaseType();
}

// This and the next four methods forward to TDatabaseConnectionStore and use no wizard object, so
// they can be called without opening the dialog.
bool TNewDatabaseWizard::UseNewConnection(const QString& Key) { return TDatabaseConnectionStore::UseNewConnection(Key); }
bool TNewDatabaseWizard::DeleteDatabaseWizard(const QString& Key) {
  return TDatabaseConnectionStore::DeleteDatabaseWizard(Key);
}
bool TNewDatabaseWizard::SaveAllConnectionsAsXML(const QString& fileName) {
  return TDatabaseConnectionStore::SaveAllConnectionsAsXML(fileName);
}
bool TNewDatabaseWizard::ImportConnectionsAsXML(const QString& fileName, int ClearData) {
  return TDatabaseConnectionStore::ImportConnectionsAsXML(fileName, ClearData);
}
void TNewDatabaseWizard::ConvertOldDatabaseSystemToNew() { TDatabaseConnectionStore::ConvertOldDatabaseSystemToNew(); }

// MarkDataSaved has to come last, because clearing a field that held text marks the data as
// changed. The login group is set by hand, as no toggle fires for an authentication button that is
// already checked.
void TNewDatabaseWizard::PrepareNew() {
  EditData = false;
  RegKey.clear();
  ShowGroupOfSelectedDatabaseType();
  ClearConnectionFields();
  GroupSQLServerAuth->setVisible(rbSQLServerSQLAuthentication->isChecked());
  MarkDataSaved();
}

// EditData and RegKey make a later save overwrite this entry and switch off the check for
// duplicate names. The preview is drawn after the load because the load ends by clearing it.
void TNewDatabaseWizard::PrepareEdit(const QString& Key) {
  EditData = true;
  RegKey = Key;
  LoadConnectionIntoForm(Key);
  ShowExampleConnectionString();
}

// The wizard lives on the stack for the length of the modal loop, so its widgets are gone when the
// result is returned. It must be prepared before exec, which returns only once the dialog is
// closed.
int TNewDatabaseWizard::ShowNewDatabaseWizard(QWidget* parent) {
  TNewDatabaseWizard wizard(parent);
  wizard.PrepareNew();
  return wizard.exec();
}

int TNewDatabaseWizard::ShowEditDatabaseWizard(const QString& Key, QWidget* parent) {
  TNewDatabaseWizard wizard(parent);
  wizard.PrepareEdit(Key);
  return wizard.exec();
}

// With New and Close disabled the user has to go on with Save or Discard. The title bar's close
// button and Escape stay usable, and CanClose holds them back.
void TNewDatabaseWizard::MarkDataChanged() {
  DataChanged = true;
  btnNew->setEnabled(false);
  btnClose->setEnabled(false);
}

void TNewDatabaseWizard::MarkDataSaved() {
  DataChanged = false;
  btnNew->setEnabled(true);
  btnClose->setEnabled(true);
}

// The fields are emptied so that values of the previous system don't carry over. The explicit
// MarkDataChanged is needed because clearing fields that are already empty emits no signal, yet
// the choice of system is itself a change.
void TNewDatabaseWizard::DatabaseTypeSelected() {
  ShowGroupOfSelectedDatabaseType();
  ClearConnectionFields();
  MarkDataChanged();
}

void TNewDatabaseWizard::ConnectionEditChanged() {
  MarkDataChanged();
  ShowExampleConnectionString();
}

// These numbers are stored in the entry and read back by LoadConnectionIntoForm, so they must stay
// as they are. Both SQL Server buttons give 1, and the entry's RunningOnSqlServer2005 keeps them
// apart. The number 3 isn't produced here.
int TNewDatabaseWizard::GetSelectedDatabaseType() const {
  if (rbMSAccess->isChecked()) return 0;
  if (rbSQLServer2000->isChecked()) return 1;
  if (rbOracle->isChecked()) return 2;
  if (rbSQLServer2005->isChecked()) return 1;
  if (rbDB2->isChecked()) return 4;
  return 0;
}

// Also empties the preview, which may belong to another system. A caller that wants it filled must
// call ShowExampleConnectionString afterwards.
void TNewDatabaseWizard::ShowGroupOfSelectedDatabaseType() {
  GroupAccess->setVisible(rbMSAccess->isChecked());
  GroupSQLServer->setVisible(rbSQLServer2000->isChecked() || rbSQLServer2005->isChecked());
  GroupOracle->setVisible(rbOracle->isChecked());
  GroupDB2->setVisible(rbDB2->isChecked());
  MemoExample->clear();
}

// Each field that held text sends textChanged when cleared, which draws a preview from the
// half-empty form. The preview is therefore cleared after the fields. The connection's name is
// left alone.
void TNewDatabaseWizard::ClearConnectionFields() {
  for (QLineEdit* edit : {EditEngineWarehousePath, EditIntrastatPath, EditSQLServerDatabaseName, EditSQLServerServerName,
                          EditSQLServerAuthUserName, EditSQLServerAuthPassword, EditOracleDataSource, EditOracleUserName,
                          EditOraclePasw, EditDB2DataSource, EditDB2Location, EditDB2Password, EditDB2UserName})
    edit->clear();
  MemoExample->clear();
}

QString TNewDatabaseWizard::NormalizeConnectionString(const QString& text) {
  // Its items and the pieces without "=" in the order of the text, each trimmed.
  const TConnectionText read = ReadConnectionText(text);
  // Items and stray pieces arrive in two lists of begin and end positions, the end being
  // exclusive. Sorting the joined list by begin brings back the order of the text: the ranges
  // (0,3) and (4,7) become the characters 0 to 2, a ";", the characters 4 to 6 and another ";".
  std::vector<std::pair<qsizetype, qsizetype>> pieces = read.Stray;
  for (const TConnectionTextItem& item : read.Items) pieces.emplace_back(item.Begin, item.End);
  std::sort(pieces.begin(), pieces.end());
  QString result;
  for (const auto& [begin, end] : pieces) result += text.mid(begin, end - begin) + QLatin1Char(';');
  return result;
}

// ForIntrastat matters for Access alone, where the two databases are separate files. For the other
// systems both calls give the same string. The result holds the password in plain text, so it must
// be masked before it is displayed.
QString TNewDatabaseWizard::BuildConnectionString(int DatabaseType, bool ForIntrastat) const {
  // Each field's value goes in as typed, without blanks at its ends (which the items lose), in
  // quotes where it holds what would end it or change the items around it (a ";", a quote, a
  // brace, "=").
  auto value = [](const QLineEdit* edit) { return AdoTextValue(DelphiTrim(edit->text())); };
  QString text;
  switch (DatabaseType) {
    case 0:
      text = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=") +
             value(ForIntrastat ? EditIntrastatPath : EditEngineWarehousePath) + QLatin1Char(';');
      break;
    case 1:
      text = QStringLiteral("Provider=SQLOLEDB;") + QStringLiteral("Data Source=") + value(EditSQLServerServerName) +
             QLatin1Char(';') + QStringLiteral("Initial Catalog=") + value(EditSQLServerDatabaseName) + QLatin1Char(';');
      // With server SRV, database Shop and Windows Authentication the result is
      // "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=Shop;Integrated Security=SSPI;". With
      // SQL Authentication "User Id" and "Password" take the place of the last item, and their
      // presence is how the load recognises that mode.
      if (rbSQLServerSQLAuthentication->isChecked())
        text += QStringLiteral("User Id=") + value(EditSQLServerAuthUserName) + QLatin1Char(';') +
                QStringLiteral("Password=") + value(EditSQLServerAuthPassword) + QLatin1Char(';');
      else
        text += QStringLiteral("Integrated Security=SSPI;");
      break;
    case 2:
      text = QStringLiteral("Provider=OraOLEDB.Oracle.1;Persist Security Info=True;Password=") + value(EditOraclePasw) +
             QLatin1Char(';') + QStringLiteral("User ID=") + value(EditOracleUserName) + QLatin1Char(';') +
             QStringLiteral("Data Source=") + value(EditOracleDataSource) + QLatin1Char(';');
      break;
    case 4:
      text = QStringLiteral("Provider=IBMDADB2.DB2COPY1;Password=") + value(EditDB2Password) +
             QStringLiteral(";Persist Security Info=True;") + QStringLiteral("User ID=") + value(EditDB2UserName) +
             QStringLiteral(";Data Source=") + value(EditDB2DataSource) + QLatin1Char(';') +
             QStringLiteral("Location=") + value(EditDB2Location) + QStringLiteral(";Extended Properties=") +
             QStringLiteral("\"\"") + QStringLiteral(";CurrentSchema=Pelmo;");
      break;
    default: break;
  }
  return NormalizeConnectionString(text);
}

// Masks a copy for display only; saving and testing build their own unmasked string. Access shows
// two strings because its two databases have a path each.
void TNewDatabaseWizard::ShowExampleConnectionString() {
  const int type = GetSelectedDatabaseType();
  const QString warehouse = MaskConnectionStringPassword(BuildConnectionString(type, false));
  if (type == 0) {
    const QString intrastat = MaskConnectionStringPassword(BuildConnectionString(type, true));
    MemoExample->setPlainText(QStringLiteral("EngineWareHouseDatabase: \r\n") + warehouse + QStringLiteral("\r\n\r\n") +
                              QStringLiteral("IntrastatDatabase: \r\n") + intrastat);
  } else {
    MemoExample->setPlainText(warehouse);
  }
}

// Doesn't stop at the first problem: each one gets its own message and the focus ends on the last
// field reported. With the name and both Access paths empty the user sees three messages and lands
// in EditIntrastatPath.
bool TNewDatabaseWizard::ValidateConnectionData() {
  bool result = true;
  auto fail = [&result](const QString& text, QLineEdit* focus) {
    Message(text, mtWarning);
    if (focus) focus->setFocus();
    result = false;
  };
  const QString name = EditConnectioName->text();
  if (name.isEmpty()) {
    fail(QStringLiteral("Please enter a name for the connection"), EditConnectioName);
  } else if (!EditData) {
    // Names are compared without regard to case, so "Main" clashes with "main". The check is left
    // out when editing, where the entry's own unchanged name would be found in the list.
    for (const TConnectionListEntry& entry : ListConnectionEntries())
      if (entry.Description.compare(name, Qt::CaseInsensitive) == 0)
        fail(QStringLiteral("There is already a connection with the same name, please give another name"),
             EditConnectioName);
  }
  if (rbMSAccess->isChecked()) {
    // An empty path and a path that leads to no file get different messages, and at most one of
    // the two is shown for a field. A folder fails as well, since isFile is asked.
    if (EditEngineWarehousePath->text().isEmpty())
      fail(QStringLiteral("No EngineWarehouseDataBase selected"), EditEngineWarehousePath);
    else if (!QFileInfo(EditEngineWarehousePath->text()).isFile())
      fail(QStringLiteral("The selected EngineWareHouseDataBase does not seem to exist"), EditEngineWarehousePath);
    if (EditIntrastatPath->text().isEmpty())
      fail(QStringLiteral("No IntrastatDataBase selected"), EditIntrastatPath);
    else if (!QFileInfo(EditIntrastatPath->text()).isFile())
      fail(QStringLiteral("The selected IntrastatDataBase does not seem to exist"), EditIntrastatPath);
  } else if (rbSQLServer2000->isChecked() || rbSQLServer2005->isChecked()) {
    if (EditSQLServerDatabaseName->text().isEmpty())
      fail(QStringLiteral("Please enter the SQL database name"), EditSQLServerDatabaseName);
    if (EditSQLServerServerName->text().isEmpty())
      fail(QStringLiteral("Please enter the SQL server name"), EditSQLServerServerName);
    if (rbSQLServerSQLAuthentication->isChecked() && EditSQLServerAuthUserName->text().isEmpty())
      fail(QStringLiteral("Please enter the SQL server authentication username"), EditSQLServerAuthUserName);
  } else if (rbOracle->isChecked()) {
    if (EditOracleDataSource->text().isEmpty())
      fail(QStringLiteral("Please enter the oracle data source"), EditOracleDataSource);
  }
  // Asked only when nothing else has failed. There is no edit to point to, so the focus stays
  // where it is.
  if (result && !rbDBSortProduction->isChecked() && !rbDBSortTest->isChecked())
    fail(QStringLiteral("Please select a database sort."), nullptr);
  return result;
}

// Checks nothing itself, so the caller must run ValidateConnectionData first. A std::exception
// thrown while the strings are built or the store is written becomes false, the same answer as a
// write the store reports as failed.
bool TNewDatabaseWizard::SaveDataInRegistry() {
  try {
    // An edited entry goes back under its own key. The key of a new entry is asked for only now,
    // so a wizard that is closed without saving takes none.
    const QString key = EditData ? RegKey : TDatabaseConnectionStore::NextFreeKey();
    TDatabaseConnectionEntry entry;
    entry.Description = EditConnectioName->text();
    entry.DatabaseType = GetSelectedDatabaseType();
    entry.EngineWarehouseConnectionString = BuildConnectionString(entry.DatabaseType, false);
    // For the server systems this is the same text as the warehouse string; only Access has a
    // second path to put in.
    entry.IntrastatConnectionString = BuildConnectionString(entry.DatabaseType, true);
    entry.RunningOnSqlServer2005 = rbSQLServer2005->isChecked() ? 1 : 0;
    entry.DBSort = rbDBSortTest->isChecked() ? 1 : 0;
    return TDatabaseConnectionStore::WriteConnectionToRegistry(key, entry);
  } catch (const std::exception&) {
    return false;
  }
}

void TNewDatabaseWizard::btnSaveClick() {
  TWaitCursor wait;
  // A failed check leaves the dialog open with DataChanged still set, so the user can correct the
  // fields and save again.
  if (!ValidateConnectionData()) return;
  if (SaveDataInRegistry()) {
    Message(QStringLiteral("Connection data saved"), mtInformation);
    MarkDataSaved();
    done(QDialog::Accepted);
    return;
  }
  Message(QStringLiteral("Error saving connection data"), mtError);
  MarkDataSaved();
}

// Does nothing but show a message while there are unsaved changes, which also covers a call that
// doesn't come from the button.
void TNewDatabaseWizard::btnNewClick() {
  if (DataChanged) {
    Message(QStringLiteral("You have changed data without saving.\r\nSave or discard changes first."), mtInformation);
    return;
  }
  EditConnectioName->clear();
  rbMSAccess->setChecked(true);
  // Repeats what DatabaseTypeSelected does, because checking rbMSAccess when it is already checked
  // emits no toggled signal and the old paths would stay in the fields.
  ShowGroupOfSelectedDatabaseType();
  ClearConnectionFields();
}

// Only lifts the changed state, which enables New and Close again, and empties the preview. The
// fields keep their text.
void TNewDatabaseWizard::btnDiscardClick() {
  MarkDataSaved();
  MemoExample->clear();
}

// In each case the radio button must be checked before the fields are filled: when the system
// really changes, DatabaseTypeSelected runs at once and clears the fields. The name can be set
// earlier because that clearing leaves it alone.
void TNewDatabaseWizard::LoadConnectionIntoForm(const QString& Key) {
  TDatabaseConnectionEntry entry;
  try {
    entry = TDatabaseConnectionStore::ReadConnectionFromRegistry(Key);
  } catch (const std::exception& e) {
    Message(QString::fromUtf8(e.what()), mtError);
    return;
  }
  // An entry without a warehouse string counts as having nothing to show, and the form stays as it
  // was, including the name.
  if (entry.EngineWarehouseConnectionString.isEmpty()) return;
  const QString& items = entry.EngineWarehouseConnectionString;
  EditConnectioName->setText(entry.Description);
  switch (entry.DatabaseType) {
    case 0: {
      rbMSAccess->setChecked(true);
      EditEngineWarehousePath->setText(FieldOf(items, QStringLiteral("Data Source")));
      EditIntrastatPath->setText(
          FieldOf(entry.IntrastatConnectionString, QStringLiteral("Data Source")));
      break;
    }
    case 1: {
      (entry.RunningOnSqlServer2005 == 1 ? rbSQLServer2005 : rbSQLServer2000)->setChecked(true);
      EditSQLServerServerName->setText(FieldOf(items, QStringLiteral("Data Source")));
      EditSQLServerDatabaseName->setText(FieldOf(items, QStringLiteral("Initial Catalog")));
      const QString user = FieldOf(items, QStringLiteral("User Id"));
      const QString password = FieldOf(items, QStringLiteral("Password"));
      // The authentication mode isn't stored on its own but derived from the string: a user name
      // or a password means SQL Authentication, neither means Windows Authentication. The group's
      // visibility is set here too, because checking a button that is already checked, as Windows
      // Authentication is in a fresh wizard, emits no signal.
      if (!user.isEmpty() || !password.isEmpty()) {
        rbSQLServerSQLAuthentication->setChecked(true);
        GroupSQLServerAuth->setVisible(true);
        EditSQLServerAuthUserName->setText(user);
        EditSQLServerAuthPassword->setText(password);
      } else {
        rbSQLServerWindowsAuth->setChecked(true);
        GroupSQLServerAuth->setVisible(false);
        EditSQLServerAuthUserName->clear();
        EditSQLServerAuthPassword->clear();
      }
      break;
    }
    case 2:
      rbOracle->setChecked(true);
      EditOracleDataSource->setText(FieldOf(items, QStringLiteral("Data Source")));
      EditOraclePasw->setText(FieldOf(items, QStringLiteral("Password")));
      EditOracleUserName->setText(FieldOf(items, QStringLiteral("User ID")));
      break;
    // Type 4, and any other number not handled above, is shown as DB2.
    default:
      rbDB2->setChecked(true);
      EditDB2DataSource->setText(FieldOf(items, QStringLiteral("Data Source")));
      EditDB2Location->setText(FieldOf(items, QStringLiteral("Location")));
      EditDB2Password->setText(FieldOf(items, QStringLiteral("Password")));
      EditDB2UserName->setText(FieldOf(items, QStringLiteral("User ID")));
      break;
  }
  // A value other than 0 or 1 leaves the current choice, which is Production in a fresh wizard.
  if (entry.DBSort == 0) rbDBSortProduction->setChecked(true);
  else if (entry.DBSort == 1) rbDBSortTest->setChecked(true);
  // Needed for an Access entry in a fresh wizard, where rbMSAccess was already checked and no
  // signal has set the groups.
  ShowGroupOfSelectedDatabaseType();
  // The setText calls above have marked the data as changed; what was just loaded is the saved
  // state.
  MarkDataSaved();
}

void TNewDatabaseWizard::BrowseFor(QLineEdit* edit, const QString& title) {
  TFileChoiceRequest request;
  request.Save = false;
  request.Title = title;
  request.Filter = QStringLiteral("*.mdb|*.mdb");
  const QFileInfo current(edit->text());
  // Starts in the folder of the file already entered if that file exists, otherwise in the program
  // folder. A path to a missing file falls back to the program folder even if its own folder
  // exists.
  request.Folder = !edit->text().isEmpty() && current.isFile() ? current.absolutePath() : ProgramFolder();
  const QString chosen = ChooseFile(this, request);
  // An empty answer means no file was chosen and keeps the present path. A new path goes through
  // textChanged and so marks the data and redraws the preview.
  if (!chosen.isEmpty()) edit->setText(chosen);
}

// Tests what the fields hold now, saved or not, using the warehouse string. The connection is
// local, so it is also destroyed when a step throws; the handlers turn the failure into a message
// and the form stays unchanged.
void TNewDatabaseWizard::btnSQLServerTestConnectionClick() {
  const QString connectionString = BuildConnectionString(GetSelectedDatabaseType(), false);
  try {
    TADOConnection connection;
    // The login has to come from the connection string itself, as a prompt would let a test
    // succeed with a name or password that the entry doesn't hold.
    connection.SetLoginPrompt(false);
    connection.SetConnectionString(connectionString);
    // An Access database is a file that must exist: opening never makes a new one here.
    if (connection.IsJet()) {
      const QString file = TADOConnectionString(connectionString).ValueOfAny({QStringLiteral("Data Source"), QStringLiteral("DBQ")});
      if (!QFileInfo(file).isFile()) throw EADOError(QStringLiteral("Could not find file '%1'.").arg(file));
    }
    connection.Open();
    if (connection.IsJet()) {
      // Reading the file's header tells a database from any other file.
      QSqlQuery probe(connection.Database());
      if (!probe.exec(QStringLiteral("PRAGMA schema_version")))
        throw EADOError(QStringLiteral("Unrecognized database format: ") + probe.lastError().text());
    }
    connection.Close();
    Message(QStringLiteral("Connection successful!"), mtInformation);
  } catch (const Exception& e) {
    Message(e.Message(), mtError);
  } catch (const std::exception& e) {
    Message(QString::fromUtf8(e.what()), mtError);
  }
}

// The one check behind the Close button, closeEvent and reject. It shows a message when it
// refuses, so callers add none of their own.
bool TNewDatabaseWizard::CanClose() {
  if (!DataChanged) return true;
  Message(QStringLiteral("You have changed data without saving first.\r\nSave or discard changes first."), mtInformation);
  return false;
}

// Handles the title bar's close button. QDialog::closeEvent calls reject on a visible dialog,
// which asks CanClose a second time; no second message appears, because that point is reached only
// with DataChanged false.
void TNewDatabaseWizard::closeEvent(QCloseEvent* event) {
  if (!CanClose()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Escape calls reject directly without a close event, so the check in closeEvent alone wouldn't
// stop it from dropping unsaved changes.
void TNewDatabaseWizard::reject() {
  if (CanClose()) QDialog::reject();
}
