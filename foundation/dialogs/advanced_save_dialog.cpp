#include "foundation/dialogs/advanced_save_dialog.h"

#include "foundation/dialogs/file_choice.h"
#include "foundation/dialogs/message_dialog.h"
#include "foundation/file_utils.h"
#include "foundation/log.h"
#include "foundation/transaction_types.h"
#include "platform/exception.h"
#include "platform/save_file.h"
#include "platform/shell_open.h"
#include "platform/user_interface.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include <xlsxwriter.h>

#include <typeinfo>

namespace {

std::function<int(const QString&)> g_openFile;
TAdvancedSaveDialogHook g_hook = nullptr;

// Restores the cursor however the operation ends.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

void ShowError(const QString& text) {
  MessageDlgCustom(text, QStringLiteral("Error"), mtError, {mbOK}, {QStringLiteral("OK")}, 0, 50, 0, mrOk);
}

// The desktop could not open the file: shown as the error of the open is.
void ShowOpenFailure(const QString& fileName) {
  ShowError(QStringLiteral("Exception error raised while trying to open the file: \r\n") + fileName +
            QStringLiteral("\r\nError message: the desktop could not open the file"));
}

QString ClassNameOf(const std::exception& e) {
  if (dynamic_cast<const Exception*>(&e)) return QStringLiteral("Exception");
  return QString::fromLatin1(typeid(e).name());
}

}  // namespace

void SetAdvancedSaveDialogHook(TAdvancedSaveDialogHook hook) { g_hook = hook; }

void TPelmoAdvancedSaveDialog::SetOpenFileHandler(std::function<int(const QString&)> handler) {
  g_openFile = std::move(handler);
}

int TPelmoAdvancedSaveDialog::OpenWithShell(const QString& fileName, const std::function<void(int result)>& refused) {
  if (!g_openFile) return ShellOpenReporting(fileName, QString(), false, refused);
  const int result = g_openFile(fileName);
  if (result <= 32 && refused) refused(result);
  return result;
}

TPelmoAdvancedSaveDialog::TPelmoAdvancedSaveDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("PelmoAdvancedSaveDialog"));
  setFixedSize(292, 168);
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("GroupBox1"));
  group->setGeometry(0, 0, 292, 168);
  group->setStyleSheet(QStringLiteral("QGroupBox { background: white; border: none; }"));
  staticTextCaption_ = new QLabel(this);
  staticTextCaption_->setObjectName(QStringLiteral("StaticTextCaption"));
  staticTextCaption_->setGeometry(0, 5, 292, 17);
  staticTextCaption_->setAlignment(Qt::AlignCenter);
  staticTextCaption_->setFrameShape(QFrame::Box);
  staticTextCaption_->setStyleSheet(
      QStringLiteral("color: white; font-weight: bold; background-color: rgb(58, 110, 165);"));
  image1_ = new QLabel(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setGeometry(5, 28, 20, 20);
  image1_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(20, 20));
  memoFormText_ = new QPlainTextEdit(this);
  memoFormText_->setObjectName(QStringLiteral("MemoFormText"));
  memoFormText_->setGeometry(30, 28, 254, 105);
  memoFormText_->setReadOnly(true);
  memoFormText_->setFrameShape(QFrame::NoFrame);
  memoFormText_->setStyleSheet(QStringLiteral("background: white;"));
  button1_ = new QPushButton(this);
  button1_->setObjectName(QStringLiteral("Button1"));
  button2_ = new QPushButton(this);
  button2_->setObjectName(QStringLiteral("Button2"));
  button3_ = new QPushButton(this);
  button3_->setObjectName(QStringLiteral("Button3"));
  for (QPushButton* b : {button1_, button2_, button3_}) {
    b->setGeometry(0, 135, 75, 25);
    b->setAutoDefault(false);
  }
  connect(button1_, &QPushButton::clicked, this, &TPelmoAdvancedSaveDialog::Button1Click);
  connect(button2_, &QPushButton::clicked, this, &TPelmoAdvancedSaveDialog::Button2Click);
  connect(button3_, &QPushButton::clicked, this, [this]() { done(mrOk); });
  SetFormCaption(QString());
  SetFormText(QString());
}

void TPelmoAdvancedSaveDialog::SetFormCaption(const QString& value) {
  fFormCaption = value.isEmpty() ? QStringLiteral("Open file") : value;
}

void TPelmoAdvancedSaveDialog::SetFormText(const QString& value) {
  fFormText = value.isEmpty() ? QStringLiteral("File saved, would you like to open the file?") : value;
}

void TPelmoAdvancedSaveDialog::SetFormType(int value) {
  fFormType = value == vtOpenSaveCancel ? vtOpenSaveCancel : vtOpenYesNo;
}

void TPelmoAdvancedSaveDialog::SetStringGrid(QTableWidget* grid) {
  fStringGrid = grid;
  fListView = nullptr;
  fDbGrid = nullptr;
}

void TPelmoAdvancedSaveDialog::SetListView(QTreeWidget* view) {
  fListView = view;
  fStringGrid = nullptr;
  fDbGrid = nullptr;
}

void TPelmoAdvancedSaveDialog::SetDbGrid(QTableView* grid) {
  fDbGrid = grid;
  fStringGrid = nullptr;
  fListView = nullptr;
}

QString TPelmoAdvancedSaveDialog::GetFileExtension() const {
  return fSaveType == vstTXT ? QStringLiteral("txt") : QStringLiteral("csv");
}

void TPelmoAdvancedSaveDialog::showEvent(QShowEvent* event) {
  setResult(mrNone);
  setWindowTitle(fFormCaption);
  staticTextCaption_->setText(fFormCaption);
  memoFormText_->setPlainText(fFormText);
  SetupButtons();
  QDialog::showEvent(event);
}

void TPelmoAdvancedSaveDialog::SetupButtons() {
  if (fFormType == vtOpenSaveCancel) SetupOpenSaveCancelButtons();
  else SetupYesNoButtons();
}

void TPelmoAdvancedSaveDialog::SetupYesNoButtons() {
  button1_->setText(QStringLiteral("&Yes"));
  button1_->move(50, 135);
  button1_->show();
  button2_->setText(QStringLiteral("&No"));
  button2_->move(167, 135);
  button2_->show();
  button3_->setText(QString());
  button3_->hide();
  button1_->setDefault(true);
  button1_->setFocus();
}

void TPelmoAdvancedSaveDialog::SetupOpenSaveCancelButtons() {
  button1_->setText(QStringLiteral("&Open"));
  button1_->move(20, 135);
  button2_->setText(QStringLiteral("&Save"));
  button2_->move(109, 135);
  button3_->setText(QStringLiteral("&Cancel"));
  button3_->move(197, 135);
  for (QPushButton* b : {button1_, button2_, button3_}) b->show();
  button1_->setDefault(true);
  button1_->setFocus();
}

void TPelmoAdvancedSaveDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TPelmoAdvancedSaveDialog::Button1Click() {
  if (fFormType == vtOpenSaveCancel) {
    OpenInViewer();
    done(mrOk);
    return;
  }
  if (!fFileName.isEmpty() && QFileInfo::exists(fFileName)) {
    OpenWithShell(fFileName, [fileName = fFileName](int) { ShowOpenFailure(fileName); });
  } else {
    ShowError(QStringLiteral("Invalid filename: ") + fFileName);
  }
  done(mrYes);
}

void TPelmoAdvancedSaveDialog::Button2Click() {
  if (fFormType == vtOpenSaveCancel) SaveAs();
  done(mrOk);
}

QString TPelmoAdvancedSaveDialog::CleanCellText(const QString& Text) {
  QString text = Text;
  text.replace(QStringLiteral("\n\r"), QStringLiteral(" "));
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char(';'), QLatin1Char(' '));
  return text;
}

bool TPelmoAdvancedSaveDialog::IsExcelAvailable() {
  // The spreadsheet is written by our own workbook writer, which is always there.
  return true;
}

void TPelmoAdvancedSaveDialog::OpenInViewer() {
  if (IsExcelAvailable()) OpenGridExcel();
  else OpenAsTempFile();
}

TGridRows TPelmoAdvancedSaveDialog::GridRows(bool forFile) const {
  TGridRows rows;
  if (fStringGrid) {
    for (int r = 0; r < fStringGrid->rowCount(); ++r) {
      std::vector<QString> row;
      for (int c = 0; c < fStringGrid->columnCount(); ++c) {
        const QTableWidgetItem* item = fStringGrid->item(r, c);
        const QString text = item ? item->text() : QString();
        row.push_back(forFile ? CleanCellText(text) : text);
      }
      rows.push_back(std::move(row));
    }
  } else if (fListView) {
    std::vector<QString> header;
    const QTreeWidgetItem* headerItem = fListView->headerItem();
    for (int c = 0; c < fListView->columnCount(); ++c) header.push_back(headerItem ? headerItem->text(c) : QString());
    rows.push_back(std::move(header));
    for (int i = 0; i < fListView->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = fListView->topLevelItem(i);
      std::vector<QString> row;
      for (int c = 0; c < item->columnCount(); ++c) row.push_back(item->text(c));
      if (row.empty()) row.push_back(QString());
      rows.push_back(std::move(row));
    }
  } else if (fDbGrid && fDbGrid->model()) {
    const QAbstractItemModel* model = fDbGrid->model();
    std::vector<QString> header;
    for (int c = 0; c < model->columnCount(); ++c) header.push_back(model->headerData(c, Qt::Horizontal, Qt::EditRole).toString());
    rows.push_back(std::move(header));
    for (int r = 0; r < model->rowCount(); ++r) {
      std::vector<QString> row;
      for (int c = 0; c < model->columnCount(); ++c) row.push_back(model->data(model->index(r, c), Qt::EditRole).toString());
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

QString TPelmoAdvancedSaveDialog::CsvLine(const std::vector<QString>& cells) {
  QString line;
  for (const QString& cell : cells) {
    if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\n')) ||
        cell.contains(QLatin1Char('\r'))) {
      line += QLatin1Char('"') + QString(cell).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
    } else {
      line += cell;
    }
    line += QLatin1Char(';');
  }
  return line;
}

void TPelmoAdvancedSaveDialog::WriteGridFile(const QString& FileName) {
  TWaitCursor wait;
  QString text;
  for (const std::vector<QString>& row : GridRows(true)) text += CsvLine(row) + QStringLiteral("\r\n");
  QByteArray bytes("\xFF\xFE", 2);
  for (QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  QString reason;
  if (!SaveFileAtOnce(FileName, bytes, reason))
    throw Exception(QStringLiteral("Cannot write file \"") + FileName + QStringLiteral("\". ") + reason);
}

void TPelmoAdvancedSaveDialog::WriteGridWorkbook(const QString& FileName) {
  const QByteArray name = QFile::encodeName(FileName);
  lxw_workbook* workbook = workbook_new(name.constData());
  if (!workbook) throw Exception(QStringLiteral("Cannot create the workbook ") + FileName);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  const TGridRows rows = GridRows(false);
  lxw_error failure = LXW_NO_ERROR;
  for (std::size_t r = 0; r < rows.size() && failure == LXW_NO_ERROR; ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const QString& text = rows[r][c];
      if (text.isEmpty()) continue;
      const QByteArray utf8 = text.left(32767).toUtf8();
      failure = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), utf8.constData(),
                                       nullptr);
      if (failure != LXW_NO_ERROR) break;
    }
  }
  const lxw_error closed = workbook_close(workbook);
  if (failure != LXW_NO_ERROR) throw Exception(QString::fromUtf8(lxw_strerror(failure)));
  if (closed != LXW_NO_ERROR) throw Exception(QString::fromUtf8(lxw_strerror(closed)));
}

void TPelmoAdvancedSaveDialog::OpenGridExcel() {
  TWaitCursor wait;
  QString fileName;
  try {
    fileName = GetUniqueTempFileName(QStringLiteral(".xlsx"));
  } catch (const std::exception&) {
    ShowError(QStringLiteral("Cannot start Excel/Excel not installed ?"));
    return;
  }
  try {
    WriteGridWorkbook(fileName);
    OpenWithShell(fileName);
  } catch (const std::exception& e) {
    LogMessage(QStringLiteral("TPelmoAdvancedSaveDialog.OpenGridExcel: ") + ExceptionMessage(e));
    ShowError(QStringLiteral("Error starting MS Excel, is MS Excel (correctly) installed on the system?\r\n(Exception class name = ") +
              ClassNameOf(e) + QStringLiteral(",\r\nException message = ") + ExceptionMessage(e) + QStringLiteral(")"));
  }
}

void TPelmoAdvancedSaveDialog::SaveAs() {
  const QString ext = GetFileExtension();
  const QString upper = ext.toUpper();
  TFileChoiceRequest request;
  request.Save = true;
  request.DefaultExtension = upper;
  request.Filter = QStringLiteral("%1 files (*.%2)|*.%3").arg(upper, ext, ext);
  request.FileName = QStringLiteral("Export.%1").arg(ext);
  request.Folder = GetLastSelectedFolder(fCompanyCode);
  const QString fileName = ChooseFile(this, request);
  if (fileName.isEmpty()) return;
  try {
    WriteGridFile(fileName);
  } catch (const std::exception& e) {
    ShowError(ExceptionMessage(e));
  }
}

void TPelmoAdvancedSaveDialog::OpenAsTempFile() {
  QString fileName;
  try {
    fileName = GetUniqueTempFileName(QLatin1Char('.') + GetFileExtension());
  } catch (const std::exception& e) {
    ShowError(ClassNameOf(e) + QStringLiteral(" error raised while trying to create a temporary file: \r\nError message: ") +
              ExceptionMessage(e));
  }
  try {
    WriteGridFile(fileName);
    OpenWithShell(fileName, [fileName](int) { ShowOpenFailure(fileName); });
  } catch (const std::exception& e) {
    ShowError(ClassNameOf(e) + QStringLiteral(" error raised while trying to open the file: \r\n") + fileName +
              QStringLiteral("\r\nError message: ") + ExceptionMessage(e));
  }
}

int ShowFileSavedDialog(const QString& Caption, const QString& Text, const QString& FileName) {
  TPelmoAdvancedSaveDialog dialog(QApplication::activeWindow());
  dialog.SetFormCaption(Caption);
  dialog.SetFormText(Text);
  dialog.SetFormType(vtOpenYesNo);
  dialog.SetFilename(FileName);
  if (g_hook) {
    TAdvancedSaveDialogHook hook = g_hook;
    QMetaObject::invokeMethod(&dialog, [hook, &dialog]() { hook(dialog); }, Qt::QueuedConnection);
  }
  return dialog.exec();
}
