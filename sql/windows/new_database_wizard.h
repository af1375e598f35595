#pragma once
// The connection wizard: creates or edits one entry of the connection store. The user picks the
// database system and fills in its fields; the wizard checks them, shows the connection string
// it will store (password masked), tests the connection and writes the entry. The class also
// carries the store's public operations.

#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TNewDatabaseWizard : public QDialog {
  Q_OBJECT
 public:
  explicit TNewDatabaseWizard(QWidget* parent = nullptr);

  // The modal wizard for a new entry, or for the entry of that key. The result is the dialog's.
  static int ShowNewDatabaseWizard(QWidget* parent = nullptr);
  static int ShowEditDatabaseWizard(const QString& Key, QWidget* parent = nullptr);

  // The store's public operations.
  static bool UseNewConnection(const QString& Key);
  static bool DeleteDatabaseWizard(const QString& Key);
  static bool SaveAllConnectionsAsXML(const QString& fileName);
  static bool ImportConnectionsAsXML(const QString& fileName, int ClearData);
  static void ConvertOldDatabaseSystemToNew();

  // Prepares the wizard as ShowNewDatabaseWizard / ShowEditDatabaseWizard do, without showing it.
  void PrepareNew();
  void PrepareEdit(const QString& Key);

  bool SaveDataInRegistry();
  int GetSelectedDatabaseType() const;
  // The connection string of the selected system for the warehouse or the Intrastat database.
  QString BuildConnectionString(int DatabaseType, bool ForIntrastat) const;
  bool ValidateConnectionData();
  void LoadConnectionIntoForm(const QString& Key);
  void ShowGroupOfSelectedDatabaseType();
  void ClearConnectionFields();
  void ShowExampleConnectionString();
  void MarkDataChanged();
  void MarkDataSaved();

  // The handlers of the buttons.
  void btnNewClick();
  void btnDiscardClick();
  void btnSaveClick();
  void btnSQLServerTestConnectionClick();
  void BrowseFor(QLineEdit* edit, const QString& title);

  // Splits, trims, drops empty items and ends every item with ";".
  static QString NormalizeConnectionString(const QString& text);

  bool DataChanged = false;
  bool EditData = false;
  QString RegKey;

  QLineEdit* EditConnectioName = nullptr;
  QRadioButton* rbMSAccess = nullptr;
  QRadioButton* rbOracle = nullptr;
  QRadioButton* rbSQLServer2000 = nullptr;
  QRadioButton* rbSQLServer2005 = nullptr;
  QRadioButton* rbDB2 = nullptr;
  QGroupBox* GroupAccess = nullptr;
  QLineEdit* EditEngineWarehousePath = nullptr;
  QLineEdit* EditIntrastatPath = nullptr;
  QPushButton* btnBrowseEngineWareHouse = nullptr;
  QPushButton* btnBrowseIntrastat = nullptr;
  QGroupBox* GroupSQLServer = nullptr;
  QLineEdit* EditSQLServerDatabaseName = nullptr;
  QLineEdit* EditSQLServerServerName = nullptr;
  QRadioButton* rbSQLServerWindowsAuth = nullptr;
  QRadioButton* rbSQLServerSQLAuthentication = nullptr;
  QGroupBox* GroupSQLServerAuth = nullptr;
  QLineEdit* EditSQLServerAuthUserName = nullptr;
  QLineEdit* EditSQLServerAuthPassword = nullptr;
  QGroupBox* GroupOracle = nullptr;
  QLineEdit* EditOracleDataSource = nullptr;
  QLineEdit* EditOracleUserName = nullptr;
  QLineEdit* EditOraclePasw = nullptr;
  QGroupBox* GroupDB2 = nullptr;
  QLineEdit* EditDB2DataSource = nullptr;
  QLineEdit* EditDB2Location = nullptr;
  QLineEdit* EditDB2Password = nullptr;
  QLineEdit* EditDB2UserName = nullptr;
  QRadioButton* rbDBSortProduction = nullptr;
  QRadioButton* rbDBSortTest = nullptr;
  QPlainTextEdit* MemoExample = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnDiscard = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void DatabaseTypeSelected();
  void ConnectionEditChanged();
  bool CanClose();
};
