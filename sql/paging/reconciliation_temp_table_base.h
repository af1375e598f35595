#pragma once
// The VAT reconciliation of one ledger (sales or purchases) of the user's companies in one
// reporting country and period as a paged temporary table: every document of the warehouse's
// reconciliation rows with its invoice data, partner, totals, VAT codes and its box XML texts,
// from which the formatter spreads the amounts into one column per VAT-return box. Which boxes
// become columns is read from the stored VAT-return rows of the period when the table is
// created. The fixed-asset ledgers keep the rows whose VAT code is a fixed-asset code of the
// companies' reporting combinations, or a generic code with "I" as its eighth character.

#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "sql/paging/reconciliation_paging_formatter.h"
#include "sql/paging/temp_table_base.h"

// Which reconciliation rows the table lists.
struct TReconciliationSelection {
  QString UserIds;  // company IDs for an SQL IN list ("1, 5, 7")
  TCountry Country = laNoCountry;
  TReconciliationType ReconciliationType = recSales;
  TDateTime TransactionStartDate = 0;
  TDateTime TransactionEndDate = 0;
  QString ReporterCurrency;  // ISO code, kept for the caller
  TVATReturnDisplayType DisplayType = vrdShowAll;
  TVATReturnPeriodTimeType BoxTimeType = vrpttNoPeriod;
};

class TReconciliationTempTableBase : public TTempTableBase {
 public:
  // Reads the fixed-asset VAT codes for the fixed-asset ledgers; touches the database for
  // nothing else.
  TReconciliationTempTableBase(TADOQuery* AdoQuery, const TReconciliationSelection& Selection);

  QString GetCreateTableSQL() override;
  QString GetSummationSQL() override;
  QString GetTableName() const override { return FTempTableName; }
  // The totals line of the whole table: the amounts from the totals query and the box columns
  // summed over the same rows.
  void SummateAll(QStringList& SummatedData, QChar FieldDelimiter) override;

  // The query of the box columns of the period.
  QString GetBoxNamesSQL() const;
  // The statements that fill the created table, in order.
  virtual QStringList GetLoadTableStatements() const = 0;
  const QStringList& TaxableBasisBoxNames() const { return FTaxableBasisBoxNames; }
  const QStringList& VATBoxNames() const { return FVATBoxNames; }
  const QString& FromClause() const { return FFromClause; }
  const QString& WhereClause() const { return FWhereClause; }
  const QString& ReporterCurrency() const { return FReporterCurrency; }

 protected:
  void LoadFixedAssetVATCodes(const QString& UserIds, TCountry Country);
  // The fixed-asset codes quoted for an SQL IN list; 'NoVATCodesFound' when there are none.
  QString GetFixedAssetCodesSQLList() const;
  // Fills the box labels from the period's VAT-return rows and hands them to the formatter.
  void CollectBoxNames();
  void CreateTable() override;
  virtual void CreateTableForDialect() = 0;
  void LoadTable() override;
  IPagingFormatter& GetExportDataFormatter() override { return *FPagingFormatter; }
  bool IsPurchases() const { return FReconciliationType == recPurchases || FReconciliationType == recPurchasesFixed; }

  QString FFromClause;
  QString FWhereClause;
  QString FSelectAllBoxesWhereClause;
  QString FGroupByClause;
  QString FFixedAssetCodes;
  QString FReporterCurrency;
  QStringList FVATBoxNames;
  QStringList FTaxableBasisBoxNames;
  TReconciliationType FReconciliationType;
  QStringList FFixedAssetVATCodes;
  TVATReturnDisplayType FDisplayType;
  TVATReturnPeriodTimeType FBoxTimeType;
  std::shared_ptr<TReconciliationPagingFormatter> FPagingFormatter;
  QString FTempTableName;
  QString FOrderByClause;
};
