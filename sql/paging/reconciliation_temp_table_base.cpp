#include "sql/paging/reconciliation_temp_table_base.h"

#include "sql/modify_table_query.h"
#include "sql/paging/fixed_asset_codes_query.h"
#include "sql/query.h"
#include "sql/query_field.h"

namespace {

// A producing VAT code with "I" as its eighth character is a generic fixed-asset code; each
// dialect writes the test with its own functions.
QString GenericFixedAssetCondition(TDatabaseType type) {
  switch (type) {
    case dt_Access:
      return QStringLiteral("((Len(ProducedByVATCode)>=8) and (UCase(Mid(ProducedByVATCode, 8, 1))='I'))");
    case dt_Oracle:
    case dt_DB2:
      return QStringLiteral("((LENGTH(ProducedByVATCode)>=8) and (UPPER(SUBSTR(ProducedByVATCode, 8, 1))='I'))");
    default:
      return QStringLiteral("((Len(ProducedByVATCode)>=8) and (upper(substring(ProducedByVATCode, 8,1))='I'))");
  }
}

QString PeriodicityCondition(TVATReturnPeriodTimeType type) {
  switch (type) {
    case vrpttMonthly:
    case vrpttBiMonthly:
      return QStringLiteral(" AND [DeclarationType] = 1");
    case vrpttQuarterly:
      return QStringLiteral(" AND [DeclarationType] = 2");
    case vrpttYearly:
    case vrpttYearlyDynamic:
      return QStringLiteral(" AND [DeclarationType] = 3");
    case vrpttYearly2:
    case vrpttYearlyDynamic2:
      return QStringLiteral(" AND [DeclarationType] = 4");
    case vrpttNoPeriod:
    case vrpttNoFiling:
      break;
  }
  return QString();
}

}  // namespace

TReconciliationTempTableBase::TReconciliationTempTableBase(TADOQuery* AdoQuery, const TReconciliationSelection& s)
    : TTempTableBase(AdoQuery),
      FReconciliationType(s.ReconciliationType),
      FDisplayType(s.DisplayType),
      FBoxTimeType(s.BoxTimeType) {
  const bool fixed = FReconciliationType == recSalesFixed || FReconciliationType == recPurchasesFixed;
  const QString ledgerTypes = IsPurchases() ? QStringLiteral("1, 3") : QStringLiteral("0, 2");
  if (fixed) {
    LoadFixedAssetVATCodes(s.UserIds, s.Country);
    FFixedAssetCodes = GetFixedAssetCodesSQLList();
  }
  FReporterCurrency = s.ReporterCurrency;
  FFromClause = QStringLiteral(
      " FROM ((Documents INNER JOIN Reconciliation ON Documents.ID = Reconciliation.DocumentID) INNER JOIN "
      "[Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]) ");
  QString display;
  if (FDisplayType == vrdOnlyNonCorrections) display = QStringLiteral(" AND Documents.CorrectionDocumentType is null");
  if (FDisplayType == vrdCorrectionsInThisPeriod)
    display = QStringLiteral(" AND Documents.CorrectionDocumentType is not null");
  const QString code = CountryToReportingCode(s.Country);
  FWhereClause = QStringLiteral(" WHERE Documents.[User ID] IN (") + s.UserIds + QStringLiteral(") AND ") +
                 QStringLiteral("(Documents.[Transaction Date] >= ") +
                 TQueryField::FormatQueryDateValue(s.TransactionStartDate, _dbType) + QStringLiteral(") AND ") +
                 QStringLiteral("(Documents.[Transaction Date] <= ") +
                 TQueryField::FormatQueryDateValue(s.TransactionEndDate, _dbType) + QStringLiteral(") AND ") +
                 QStringLiteral("Reconciliation.LedgerType IN (") + ledgerTypes + QStringLiteral(") AND ") +
                 QStringLiteral("Reconciliation.Country = ") + TQueryField::FormatQueryStringValue(code, _dbType) +
                 display;
  FSelectAllBoxesWhereClause = FWhereClause + QStringLiteral(" AND [VAT Returns].Country = ") +
                               TQueryField::FormatQueryUnicodeStringValue(code, _dbType);
  if (fixed) {
    FWhereClause += QStringLiteral(" AND ((Reconciliation.ProducedByVATCode IN (") + FFixedAssetCodes +
                    QStringLiteral(")) or ") + GenericFixedAssetCondition(_dbType) + u')';
  }
  FPagingFormatter = std::make_shared<TReconciliationPagingFormatter>();
  FPagingFormatter->SetPropertyValue(QStringLiteral("ReconciliationType"), static_cast<int>(FReconciliationType));
}

void TReconciliationTempTableBase::LoadFixedAssetVATCodes(const QString& UserIds, TCountry Country) {
  FFixedAssetVATCodes.clear();
  TADOQuery& q = Query();
  TQueryCloser closer(q);
  q.Close();
  q.SetSQL(TQuery::FormatQuery(GetAllFixedAssetsQuery(UserIds, Country), _dbType));
  q.Open();
  q.First();
  for (int r = 0; r < q.RecordCount(); ++r) {
    FFixedAssetVATCodes << q.Fields(0).AsString();
    q.Next();
  }
}

QString TReconciliationTempTableBase::GetFixedAssetCodesSQLList() const {
  if (FFixedAssetVATCodes.isEmpty()) return QStringLiteral("'NoVATCodesFound'");
  QStringList quoted;
  for (const QString& c : FFixedAssetVATCodes) quoted << TQueryField::FormatQueryStringValue(c, _dbType);
  return quoted.join(QStringLiteral(", "));
}

QString TReconciliationTempTableBase::GetBoxNamesSQL() const {
  QString sql = QStringLiteral(
      "SELECT DISTINCT [VAT Returns].[Box Name] AS BoxName, [VAT Returns].[Box Type] AS BoxType, [VAT "
      "Returns].[DeclarationType] AS DecType FROM (Reconciliation INNER JOIN  Documents ON Reconciliation.DocumentID "
      "= Documents.ID) INNER JOIN [VAT Returns] ON Documents.ID = [VAT Returns].[Document ID] ");
  sql += u' ' + FSelectAllBoxesWhereClause;
  const QString periodicity = PeriodicityCondition(FBoxTimeType);
  if (!periodicity.isEmpty()) sql += u' ' + periodicity;
  return TQuery::FormatQuery(sql, _dbType);
}

void TReconciliationTempTableBase::CollectBoxNames() {
  FTaxableBasisBoxNames.clear();
  FVATBoxNames.clear();
  {
    TADOQuery& q = Query();
    TQueryCloser closer(q);
    q.Close();
    q.SetSQL(GetBoxNamesSQL());
    q.Open();
    q.First();
    for (int r = 0; r < q.RecordCount(); ++r) {
      const auto periodicity = static_cast<TVATReturnPeriodTimeType>(q.Fields(2).AsInteger());
      const QString label =
          QStringLiteral("%1 %2").arg(q.Fields(0).AsString(), VATReturnPeriodTimeTypeToStr(periodicity, false, true));
      const int boxType = q.Fields(1).AsInteger();
      if (boxType == 0) FTaxableBasisBoxNames << label;
      if (boxType == 1) FVATBoxNames << label;
      q.Next();
    }
  }
  FPagingFormatter->SetPropertyValue(QStringLiteral("TaxableBasisBoxes"), FTaxableBasisBoxNames);
  FPagingFormatter->SetPropertyValue(QStringLiteral("VATBoxes"), FVATBoxNames);
}

void TReconciliationTempTableBase::CreateTable() {
  CollectBoxNames();
  CreateTableForDialect();
}

void TReconciliationTempTableBase::LoadTable() {
  Query().Close();
  ExecuteAll(GetLoadTableStatements());
}

QString TReconciliationTempTableBase::GetCreateTableSQL() {
  TCreateTempTableQuery q(_dbType);
  q.SetTable(FTempTableName);
  q.AddAutoIncrementColumn(QStringLiteral("ID"));
  q.AddDateTimeColumn(QStringLiteral("InvoiceDate"), true);
  q.AddNVarCharColumn(QStringLiteral("InvoiceNumber"), 100, true);
  q.AddNVarCharColumn(QStringLiteral("Partner"), 200, true);
  q.AddNVarCharColumn(QStringLiteral("PartnerCountry"), 4, true);
  q.AddNVarCharColumn(QStringLiteral("PartnerVATNumber"), 100, true);
  q.AddNVarCharColumn(QStringLiteral("PartnerInvoiceNumber"), 100, true);
  q.AddFloatColumn(QStringLiteral("Total"), true);
  q.AddFloatColumn(QStringLiteral("TotalExcl"), true);
  q.AddFloatColumn(QStringLiteral("TotalVAT"), true);
  q.AddNVarCharColumn(QStringLiteral("VATCodesUsed"), 255, true);
  q.AddNTextColumn(QStringLiteral("TaxableBasisBoxesXML"), true);
  q.AddNTextColumn(QStringLiteral("VATBoxesXML"), true);
  q.AddDateTimeColumn(QStringLiteral("OriginalTransactionDate"), true);
  return q.GetQueryText();
}

QString TReconciliationTempTableBase::GetSummationSQL() {
  return TQuery::FormatQuery(
      QStringLiteral("select Sum(Total) as Total, Sum(TotalExcl) as TotalExcl, Sum(TotalVAT) as TotalVAT   from ") +
          FTempTableName,
      _dbType);
}

void TReconciliationTempTableBase::SummateAll(QStringList& SummatedData, QChar FieldDelimiter) {
  {
    TADOQuery& q = Query();
    TQueryCloser closer(q);
    q.Close();
    q.SetSQL(QStringLiteral("Select TaxableBasisBoxesXML, VATBoxesXML from ") + FTempTableName);
    q.Open();
    FPagingFormatter->SumBoxTotals(q);
  }
  TTempTableBase::SummateAll(SummatedData, FieldDelimiter);
}
