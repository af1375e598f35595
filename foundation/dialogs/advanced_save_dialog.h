#pragma once
// The export notice: a small borderless box with a coloured title strip, a text and up to three
// buttons. After an output file is written it asks whether to open it; bound to a grid (a
// string grid, a list view or a database grid) it offers Open (the grid as a new spreadsheet, or
// a temporary CSV/TXT file), Save (the grid as a CSV/TXT file) and Cancel.

#include "foundation/reporting_types.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

enum TPelmoAdvancedSaveDialogType { vtOpenYesNo = 0, vtOpenSaveCancel = 1 };

// The rows of a grid as the export writes them.
using TGridRows = std::vector<std::vector<QString>>;

class TPelmoAdvancedSaveDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TPelmoAdvancedSaveDialog(QWidget* parent = nullptr);

  QString FormCaption() const { return fFormCaption; }
  void SetFormCaption(const QString& value);
  QString FormText() const { return fFormText; }
  void SetFormText(const QString& value);
  TPelmoAdvancedSaveDialogType FormType() const { return fFormType; }
  void SetFormType(int value);
  QString Filename() const { return fFileName; }
  void SetFilename(const QString& value) { fFileName = value; }
  QString CompanyCode() const { return fCompanyCode; }
  void SetCompanyCode(const QString& value) { fCompanyCode = value; }
  // A string grid: every cell, fixed rows and columns included. Setting one grid clears the others.
  QTableWidget* StringGrid() const { return fStringGrid; }
  void SetStringGrid(QTableWidget* grid);
  // A list view: its header captions, then per item the caption (column 0) and its sub-items.
  QTreeWidget* ListView() const { return fListView; }
  void SetListView(QTreeWidget* view);
  // A database grid: the model's horizontal header holds the field names, its rows the records
  // (edit texts).
  QTableView* DbGrid() const { return fDbGrid; }
  void SetDbGrid(QTableView* grid);
  TPelmoSaveType SaveType() const { return fSaveType; }
  void SetSaveType(TPelmoSaveType value) { fSaveType = value; }

  QString GetFileExtension() const;
  void SetupButtons();
  void SetupYesNoButtons();
  void SetupOpenSaveCancelButtons();
  static QString CleanCellText(const QString& Text);
  static bool IsExcelAvailable();
  void OpenInViewer();
  void SaveAs();
  void OpenAsTempFile();
  void OpenGridExcel();
  void WriteGridFile(const QString& FileName);
  // Writes the grid as a workbook of one sheet; raises an Exception when the file cannot be made.
  void WriteGridWorkbook(const QString& FileName);

  // The grid's rows as the file export writes them (string-grid cells cleaned) or as the
  // spreadsheet receives them.
  TGridRows GridRows(bool forFile) const;
  // One line of the file export: each cell, quoted where needed, followed by ";".
  static QString CsvLine(const std::vector<QString>& cells);

  QPushButton* Button1() const { return button1_; }
  QPushButton* Button2() const { return button2_; }
  QPushButton* Button3() const { return button3_; }
  QLabel* StaticTextCaption() const { return staticTextCaption_; }
  QPlainTextEdit* MemoFormText() const { return memoFormText_; }

  // How files are handed to the desktop (the shell's "open"); tests replace it. Returns the
  // shell's result code (above 32 is success); refused, when given, is told every failure, also
  // one that the desktop's opener reports once it has ended (see ShellOpenReporting).
  static void SetOpenFileHandler(std::function<int(const QString&)> handler);
  static int OpenWithShell(const QString& fileName, const std::function<void(int result)>& refused = {});

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Button1Click();
  void Button2Click();

  QString fFormCaption;
  QString fFormText;
  TPelmoAdvancedSaveDialogType fFormType = vtOpenYesNo;
  QString fFileName;
  QString fCompanyCode;
  QPointer<QTableView> fDbGrid;
  QPointer<QTreeWidget> fListView;
  QPointer<QTableWidget> fStringGrid;
  TPelmoSaveType fSaveType = vstCSV;

  QLabel* staticTextCaption_ = nullptr;
  QLabel* image1_ = nullptr;
  QPlainTextEdit* memoFormText_ = nullptr;
  QPushButton* button1_ = nullptr;
  QPushButton* button2_ = nullptr;
  QPushButton* button3_ = nullptr;
};

// Asks whether to open a file just saved and opens it on Yes. mrYes after Yes, mrOk after No,
// mrCancel after Esc.
int ShowFileSavedDialog(const QString& Caption, const QString& Text, const QString& FileName);

// Called with the dialog once it is shown (tests press its buttons).
using TAdvancedSaveDialogHook = void (*)(TPelmoAdvancedSaveDialog& dialog);
void SetAdvancedSaveDialogHook(TAdvancedSaveDialogHook hook);
