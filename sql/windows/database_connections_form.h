#pragma once
// The connections window: lists the entries of the connection store by description, makes one
// the active connection (optionally restarting the program so that it connects anew), opens the
// connection wizard to make or change an entry, deletes entries and exports or imports them.

#include <QDialog>
#include <QString>

class QCheckBox;
class QListWidget;
class QPushButton;

class TDatabaseConnectionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDatabaseConnectionsForm(QWidget* parent = nullptr);

  // Creates the window with the two flags, fills the list preselecting the active connection
  // and shows it modally.
  static int ShowDatabases(bool RestartApp, bool FromError, QWidget* parent = nullptr);
  // Makes the standard entry "0000000000" the active connection.
  static bool TryToSelectFirstDatabaseListItem();

  void RefreshConnectionList(int RequestedIndex);
  int FillConnectionList();
  QString GetSelectedConnectionKey() const;
  static QString PadKeyName(const QString& Key);
  void ClearConnectionList();
  bool UseSelectedConnection();
  void UpdateButtons();

  void btnNewDBClick();
  void btnEditDBClick();
  void btnDeleteDBClick();
  void btnImportXMLClick();
  void btnExportXMLClick();

  bool _FromError = false;
  bool _RestartApp = true;

  QListWidget* lbDBList = nullptr;
  QPushButton* btnUseSelectedDB = nullptr;
  QPushButton* btnNewDB = nullptr;
  QPushButton* btnEditDB = nullptr;
  QPushButton* btnDeleteDB = nullptr;
  QPushButton* btnImportXML = nullptr;
  QCheckBox* cbClearExisting = nullptr;
  QPushButton* btnExportXML = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RestartProgram();
};
