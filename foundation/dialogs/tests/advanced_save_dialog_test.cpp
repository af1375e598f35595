/*
 * Checks how the save dialog exports grids and lists, by writing real files and reading them back.
 * Text exports are decoded from UTF-16, and workbooks are unpacked with the unzip program and
 * their cells looked up through the shared strings. The fixture replaces the opening of files with
 * a handler that records the names, and hooks answer the dialogs in place of a user. Handler and
 * hooks outlive a single dialog, so they have to be cleared after use.
 */
#include "foundation/dialogs/advanced_save_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <map>

#include "foundation/dialogs/file_choice.h"
#include "foundation/dialogs/message_dialog.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace {

// Decodes the two-byte text after the byte order mark and reports separately whether the mark was
// there. The first two bytes are dropped in either case, so a file without the mark loses its
// first character and fails the comparison too.
QString ReadUtf16File(const QString& fileName, bool* hasBom) {
  QFile file(fileName);
  // The marker text makes a missing file readable in the failure message. hasBom stays untouched
  // here, which is why callers start it at false.
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  const QByteArray bytes = file.readAll();
  *hasBom = bytes.startsWith(QByteArray("\xFF\xFE", 2));
  const QByteArray body = bytes.mid(2);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
}

// With -p unzip writes the member's bare content to standard output, so nothing is unpacked to
// disk. The tests that read workbooks need unzip on the path.
QString Unzipped(const QString& archive, const QString& member) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
  dovrin::test::WaitForEnd(unzip);
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

// Only these four entities are turned back. The ampersand comes last: done first, "&amp;lt;" would
// become "&lt;" and then "<", although the cell held the text "&lt;".
QString XmlUnescape(QString text) {
  return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The text cells of the first sheet by reference ("A1"), shared strings resolved.
std::map<QString, QString> ReadSheet(const QString& workbook) {
  QStringList shared;
  const QString strings = Unzipped(workbook, QStringLiteral("xl/sharedStrings.xml"));
  // A cell refers to its string by position, so the list must keep the file's order. The pattern
  // takes entries with one plain text element; an entry made of formatted runs would be passed
  // over and shift the positions after it. The dot has to match line breaks because cell texts may
  // contain them.
  static const QRegularExpression si(QStringLiteral("<si><t[^>]*>(.*?)</t></si>"),
                                     QRegularExpression::DotMatchesEverythingOption);
  for (auto it = si.globalMatch(strings); it.hasNext();) shared << XmlUnescape(it.next().captured(1));
  std::map<QString, QString> cells;
  const QString sheet = Unzipped(workbook, QStringLiteral("xl/worksheets/sheet1.xml"));
  // Takes only cells of type "s", whose value is an index into the shared strings. Numbers and
  // inline texts do not appear in the result, so its size counts shared-string cells alone.
  static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"[^>]*t=\"s\"[^>]*><v>([0-9]+)</v></c>"));
  for (auto it = cell.globalMatch(sheet); it.hasNext();) {
    const auto m = it.next();
    const int index = m.captured(2).toInt();
    // An index past the list gives a marker text, so a broken workbook fails a comparison instead
    // of reading outside the list.
    cells[m.captured(1)] = index < shared.size() ? shared[index] : QStringLiteral("<bad index>");
  }
  return cells;
}

class AdvancedSaveDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = dovrin::test::NewTempFolder(QStringLiteral("export"));
    // Records the name instead of starting a viewer. The lambda holds the fixture's address, so
    // TearDown must remove it before the fixture is gone.
    TPelmoAdvancedSaveDialog::SetOpenFileHandler([this](const QString& name) {
      opened_ << name;
      return 42;
    });
  }
  void TearDown() override {
    TPelmoAdvancedSaveDialog::SetOpenFileHandler(nullptr);
    SetFileChoiceHook(nullptr);
    SetMessageDialogHook(nullptr);
  }
  QString folder_;
  QStringList opened_;
};

// Grid row r and column c land in the sheet's row r + 1 and the column's letter, with no header
// row in front: item (2, 0) is A3 and item (1, 1) is B2.
TEST_F(AdvancedSaveDialogTest, GridOfThreeByThreeReadsBackFromTheWorkbook) {
  QTableWidget grid(3, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
  // The ampersand and the angle brackets have to survive XML escaping, and the semicolon, a
  // separator in text exports, has no special role in a workbook.
  grid.item(1, 1)->setText(QStringLiteral("Ä & <b>; x"));
  TPelmoAdvancedSaveDialog dialog;
  dialog.SetFormType(vtOpenSaveCancel);
  dialog.SetStringGrid(&grid);
  const QString book = folder_ + QStringLiteral("/grid.xlsx");
  dialog.WriteGridWorkbook(book);

  const std::map<QString, QString> cells = ReadSheet(book);
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_EQ(cells.at(QStringLiteral("A1")), QStringLiteral("r0c0"));
  EXPECT_EQ(cells.at(QStringLiteral("C1")), QStringLiteral("r0c2"));
  EXPECT_EQ(cells.at(QStringLiteral("A3")), QStringLiteral("r2c0"));
  EXPECT_EQ(cells.at(QStringLiteral("C3")), QStringLiteral("r2c2"));
  // The spreadsheet receives the cell as it stands: no cleaning.
  EXPECT_EQ(cells.at(QStringLiteral("B2")), QStringLiteral("Ä & <b>; x"));
}

TEST_F(AdvancedSaveDialogTest, OpenWritesATemporaryWorkbookAndHandsItToTheDesktop) {
  QTableWidget grid(1, 1);
  grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
  TPelmoAdvancedSaveDialog dialog;
  dialog.SetFormType(vtOpenSaveCancel);
  dialog.SetStringGrid(&grid);
  dialog.OpenInViewer();
  // Stops the test here if nothing was opened, because the next lines index the list.
  ASSERT_EQ(opened_.size(), 1);
  EXPECT_TRUE(opened_[0].endsWith(QStringLiteral(".xlsx")));
  EXPECT_EQ(ReadSheet(opened_[0]).at(QStringLiteral("A1")), QStringLiteral("x"));
}

// A semicolon or a tab becomes a space, and the pair "\n\r" becomes a single one, so "a;b\t" is
// written as "a b " and "x\n\ry" as "x y". A lone line feed stays and, like a quotation mark,
// makes the cell quoted, with inner quotation marks doubled. A semicolon follows each cell, the
// last one of a row included.
TEST_F(AdvancedSaveDialogTest, StringGridFileCleansCellsAndQuotesWhereNeeded) {
  QTableWidget grid(2, 2);
  grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("a;b\t")));
  grid.setItem(0, 1, new QTableWidgetItem(QStringLiteral("x\n\ry")));
  grid.setItem(1, 0, new QTableWidgetItem(QStringLiteral("say \"hi\"")));
  grid.setItem(1, 1, new QTableWidgetItem(QStringLiteral("two\nlines")));
  TPelmoAdvancedSaveDialog dialog;
  dialog.SetStringGrid(&grid);
  const QString file = folder_ + QStringLiteral("/grid.csv");
  dialog.WriteGridFile(file);
  bool bom = false;
  EXPECT_EQ(ReadUtf16File(file, &bom),
            QStringLiteral("a b ;x y;\r\n\"say \"\"hi\"\"\";\"two\nlines\";\r\n"));
  EXPECT_TRUE(bom);
}

// Unlike the string grid, these two sources write their column headers as the first line. The list
// view also keeps a semicolon inside a text and quotes the cell: "Belgium; Kingdom" is not
// cleaned.
TEST_F(AdvancedSaveDialogTest, ListViewAndDatabaseGridFiles) {
  QTreeWidget view;
  view.setColumnCount(2);
  view.setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name")});
  // The item adds itself to the view given as its parent, and the view deletes it.
  new QTreeWidgetItem(&view, QStringList{QStringLiteral("BE"), QStringLiteral("Belgium; Kingdom")});
  QStandardItemModel model(1, 2);
  model.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Amount")});
  model.setItem(0, 0, new QStandardItem(QStringLiteral("7")));
  model.setItem(0, 1, new QStandardItem(QStringLiteral("1.50")));
  QTableView table;
  table.setModel(&model);

  TPelmoAdvancedSaveDialog dialog;
  dialog.SetStringGrid(nullptr);
  dialog.SetListView(&view);
  const QString viewFile = folder_ + QStringLiteral("/view.csv");
  dialog.WriteGridFile(viewFile);
  bool bom = false;
  EXPECT_EQ(ReadUtf16File(viewFile, &bom), QStringLiteral("Code;Name;\r\nBE;\"Belgium; Kingdom\";\r\n"));

  dialog.SetDbGrid(&table);
  // Setting a table drops the list view, so the next export has one source and cannot write the
  // earlier one again.
  EXPECT_EQ(dialog.ListView(), nullptr);
  const QString gridFile = folder_ + QStringLiteral("/db.txt");
  dialog.WriteGridFile(gridFile);
  EXPECT_EQ(ReadUtf16File(gridFile, &bom), QStringLiteral("ID;Amount;\r\n7;1.50;\r\n"));
}

TEST_F(AdvancedSaveDialogTest, SaveProposesTheExportNameAndWritesTheChosenFile) {
  QTableWidget grid(1, 1);
  grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("v")));
  TFileChoiceRequest asked;
  const QString target = folder_ + QStringLiteral("/chosen.txt");
  // Answers the file choice with a fixed target and keeps a copy of the request, so the proposed
  // name, filter and extension can be checked after SaveAs returns.
  SetFileChoiceHook([&](const TFileChoiceRequest& r) {
    asked = r;
    return target;
  });
  TPelmoAdvancedSaveDialog dialog;
  dialog.SetFormType(vtOpenSaveCancel);
  dialog.SetStringGrid(&grid);
  dialog.SetSaveType(vstTXT);
  dialog.SaveAs();
  // The proposed name carries the extension in lower case, while the default extension is passed
  // in capitals.
  EXPECT_EQ(asked.FileName, QStringLiteral("Export.txt"));
  EXPECT_EQ(asked.Filter, QStringLiteral("TXT files (*.txt)|*.txt"));
  EXPECT_EQ(asked.DefaultExtension, QStringLiteral("TXT"));
  bool bom = false;
  EXPECT_EQ(ReadUtf16File(target, &bom), QStringLiteral("v;\r\n"));
}

// The temporary file takes its extension from the save type, and its name begins with a tilde. It
// must still exist after the call, since the program that opens it reads it later.
TEST_F(AdvancedSaveDialogTest, OpenWithoutSpreadsheetWritesATemporaryFileOfTheSaveType) {
  QTableWidget grid(1, 1);
  grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("v")));
  TPelmoAdvancedSaveDialog dialog;
  dialog.SetStringGrid(&grid);
  dialog.SetSaveType(vstTXT);
  dialog.OpenAsTempFile();
  ASSERT_EQ(opened_.size(), 1);
  EXPECT_TRUE(QFileInfo(opened_[0]).fileName().startsWith(QLatin1Char('~')));
  EXPECT_TRUE(opened_[0].endsWith(QStringLiteral(".txt")));
  EXPECT_TRUE(QFile::exists(opened_[0]));
}

// Empty caption and text are replaced by the standard wording, so they do not read back as empty.
TEST_F(AdvancedSaveDialogTest, PropertiesStoreTheirDefaults) {
  TPelmoAdvancedSaveDialog dialog;
  dialog.SetFormCaption(QString());
  dialog.SetFormText(QString());
  EXPECT_EQ(dialog.FormCaption(), QStringLiteral("Open file"));
  EXPECT_EQ(dialog.FormText(), QStringLiteral("File saved, would you like to open the file?"));
  dialog.SetFormType(5);
  EXPECT_EQ(dialog.FormType(), vtOpenYesNo);
  EXPECT_EQ(dialog.GetFileExtension(), QStringLiteral("csv"));
}

TPelmoAdvancedSaveDialog* g_shown = nullptr;
void PressYes(TPelmoAdvancedSaveDialog& dialog) {
  g_shown = &dialog;
  dialog.Button1()->click();
}
void PressNo(TPelmoAdvancedSaveDialog& dialog) { dialog.Button2()->click(); }

QString g_errorText;
// Stores the message for the test to compare, then presses the first button through a zero timer,
// which fires once the dialog's event loop runs. With the dialog as context the timer is dropped
// if the dialog goes first.
void AnswerError(TMessageDialogForm& dialog) {
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (label->objectName() == QStringLiteral("Message")) g_errorText = label->text();
  QTimer::singleShot(0, &dialog, [&dialog]() { dialog.DialogButtons().front()->click(); });
}

TEST_F(AdvancedSaveDialogTest, FileSavedDialogOpensOnYesAndReportsAMissingFile) {
  SetMessageDialogHook(&AnswerError);
  const QString existing = folder_ + QStringLiteral("/out.csv");
  // An empty file is enough, because the dialog is only asked to open it.
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  SetAdvancedSaveDialogHook(&PressYes);
  EXPECT_EQ(ShowFileSavedDialog(QString(), QString(), existing), mrYes);
  EXPECT_EQ(opened_, QStringList{existing});

  g_errorText.clear();
  // The answer is still mrYes when the file is missing: the error box reports the name, and the
  // count of opened files stays at one.
  EXPECT_EQ(ShowFileSavedDialog(QString(), QString(), folder_ + QStringLiteral("/none.csv")), mrYes);
  EXPECT_EQ(g_errorText, QStringLiteral("Invalid filename: ") + folder_ + QStringLiteral("/none.csv"));
  EXPECT_EQ(opened_.size(), 1);

  SetAdvancedSaveDialogHook(&PressNo);
  // The second button gives mrOk here, not mrNo.
  EXPECT_EQ(ShowFileSavedDialog(QStringLiteral("c"), QStringLiteral("t"), existing), mrOk);
  // TearDown does not clear this hook, so the test does it itself.
  SetAdvancedSaveDialogHook(nullptr);
}

}  // namespace
