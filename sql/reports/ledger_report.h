#pragma once
// The template of an official-ledger report: the rows come from a query that the report's data
// request opens, and each document becomes one XML line whose chosen numeric columns are summed
// over the document's rows. A concrete ledger names its columns, their types and its SQL; the
// ledger queries also use the date column that a country's ledger is based on.

#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <utility>

#include "foundation/country.h"
#include "platform/ado.h"
#include "platform/database_type.h"
#include "sql/reports/xml_report.h"

// Where a ledger gets its rows: the query component that holds a statement.
class ILedgerDataRequest {
 public:
  virtual ~ILedgerDataRequest() = default;
  // The query that holds SQL; it stays the request's (the ledger closes it, never frees it).
  virtual TADOQuery* GetLedgerDataSet(const QString& SQL) = 0;
};

class TLedger : public TXMLReport {
 public:
  // Column types of GetColumnType.
  enum { ctText = 0, ctDate = 1, ctNumber = 2, ctInteger = 3 };

  // A ledger of type T, constructed and opened (see Open).
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    auto ledger = std::make_unique<T>(std::forward<Args>(args)...);
    ledger->Open();
    return ledger;
  }

  TLedger(std::shared_ptr<ILedgerDataRequest> LedgerDataRequest, TActualUserProfile* ActualUser,
          const QStringList* Filter);
  ~TLedger() override;

  // The part of construction that calls the concrete ledger: SetReadLevel(2), then, when there
  // is no data set yet and GetLedgerSQL is not empty, the data request's query for that SQL,
  // closed and opened again; last AfterDataSetOpened (also without SQL).
  void Open();

  TADOQuery* GetDataSet() const { return FDataSet; }
  // "<LineData>" with one "<Lines>" per document, "</LineData>"; raises Exception without a
  // data set.
  QString GetLineDataXML() override;

  // The column a country's ledger dates its documents by, in the house style.
  static QString GetLedgerDateField(TCountry aCountry);

  virtual int GetColumnCount() = 0;
  virtual QString GetColumnID(int Index) = 0;
  virtual QString GetLedgerSQL() = 0;
  virtual QVariant GetColumnValue(int Index) = 0;  // an invalid QVariant for NULL
  virtual int GetColumnType(int Index) = 0;
  virtual bool IsTotalledColumn(int Index) = 0;
  virtual void SetReadLevel(int Level) = 0;
  virtual void AfterDataSetOpened() = 0;
  virtual int GetDocumentIDColumnIndex() { return 1; }

 protected:
  std::map<int, QString> CompanyCodesCache;
  TADOQuery* FDataSet = nullptr;
  std::shared_ptr<ILedgerDataRequest> FLedgerDataRequest;
  TDatabaseType DatabaseType;
  int ActiveRecordIndex = 0;

 private:
  QString LineXML(const std::vector<QVariant>& Values);
};
