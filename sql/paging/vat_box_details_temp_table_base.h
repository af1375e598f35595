#pragma once
// The invoice lines behind one VAT-return box of a period as a paged temporary table: one row per
// stored VAT-return row of that box, with the invoice number, the currencies, the amounts of the
// invoice line, the box amount, the producing VAT code and the company code. The loading SELECT
// is built once, when the table object is made, from the selection below; the per-dialect
// classes create and fill the table.

#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "sql/paging/temp_table_base.h"
#include "sql/paging/vat_box_details_paging_formatter.h"

// Which box rows the table lists.
struct TVATBoxDetailsSelection {
  QString UsersSQL;  // company IDs for an SQL IN list ("1, 5, 7")
  TCountry Country = laNoCountry;
  QString BoxName;
  TDateTime StartDate = 0;
  TDateTime EndDate = 0;
  TDateTime CorrectionStartDate = 0;
  TDateTime CorrectionEndDate = 0;
  int BoxTypeSelected = -1;     // 0 taxable basis, 1 VAT, -1 both
  int BoxTimeTypeSelected = 1;  // declaration type: 1 monthly (rows without one count as monthly), 2, 3, 4
  int IsCorrection = 0;         // above 0: the correction view
  bool ExcludeCorrectionDocuments = false;
  bool ExcludeRegularVATBoxes = false;
  bool CheckForClearanceDocuments = false;
  bool IncludeFutureCorrections = false;
};

class TVATBoxDetailsTempTableBase : public TTempTableBase {
 public:
  TVATBoxDetailsTempTableBase(TADOQuery* AdoQuery, const TVATBoxDetailsSelection& Selection);

  QString GetCreateTableSQL() override;
  // One total of the box value per pair of currency and extra currency.
  QString GetSummationSQL() override;
  QString GetTableName() const override { return FTableName; }
  // The loading SELECT in the house style.
  const QString& LoadingSQL() const { return FQuery; }
  QString GetVATBoxDetailsSQL(const TVATBoxDetailsSelection& Selection) const;
  // The statements that fill the created table, in order.
  virtual QStringList GetLoadTableStatements() const = 0;

 protected:
  void LoadTable() override;
  IPagingFormatter& GetExportDataFormatter() override { return *FFormatter; }
  // The insert's column list (all columns but ID).
  static QString ColumnList();

  QString FQuery;
  std::shared_ptr<TVATBoxDetailsPagingFormatter> FFormatter;
  QString FTableName;
};
