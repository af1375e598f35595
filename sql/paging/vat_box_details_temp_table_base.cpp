#include "sql/paging/vat_box_details_temp_table_base.h"

#include "foundation/eu_membership.h"
#include "foundation/reporting_settings.h"
#include "sql/data_filter.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"

namespace {

IDataFilterPtr Compare(TDatabaseField field, TDataFilterOperation op, const QVariant& value) {
  return std::make_shared<TSingleFieldDataFilter>(field, op, value);
}
IDataFilterPtr IsNull(TDatabaseField field, bool isNull) {
  return std::make_shared<TSingleFieldIsNullDataFilter>(field, isNull);
}
QVariant Day(TDateTime serial) { return QVariant(SerialToDate(serial)); }

// field >= from AND field <= to
IDataFilterPtr Between(TDatabaseField field, TDateTime from, TDateTime to) {
  return Compare(field, foGreaterThenOrEquals, Day(from))->AndFilter(Compare(field, foSmallerThenOrEquals, Day(to)));
}

// (DocumentMustBeCleared <> 1) OR (DocumentMustBeCleared is null)
IDataFilterPtr NotCleared() {
  return Compare(dfDocuments_DocumentMustBeCleared, foNotEquals, 1)
      ->OrFilter(IsNull(dfDocuments_DocumentMustBeCleared, true));
}

// ((ClearingDate >= a) AND (ClearingDate <= b)) AND (DocumentMustBeCleared = 1)
IDataFilterPtr ClearedIn(TDateTime a, TDateTime b) {
  return Between(dfDocuments_ClearingDate, a, b)->AndFilter(Compare(dfDocuments_DocumentMustBeCleared, foEquals, 1));
}

}  // namespace

TVATBoxDetailsTempTableBase::TVATBoxDetailsTempTableBase(TADOQuery* AdoQuery, const TVATBoxDetailsSelection& Selection)
    : TTempTableBase(AdoQuery), FFormatter(std::make_shared<TVATBoxDetailsPagingFormatter>()) {
  FFormatter->VATBox = Selection.BoxName;
  FQuery = GetVATBoxDetailsSQL(Selection);
}

QString TVATBoxDetailsTempTableBase::GetVATBoxDetailsSQL(const TVATBoxDetailsSelection& s) const {
  const QString czechSetting = ReadGlobalReportingSetting(rsDisableautomaticvatcorrectioncz);
  const bool czech = s.Country == laCZ;

  IDataFilterPtr f =
      Between(dfDocuments_TransactionDate, s.IncludeFutureCorrections ? s.CorrectionStartDate : s.StartDate, s.EndDate);
  if (s.CheckForClearanceDocuments) f = f->AndFilter(NotCleared())->OrFilter(ClearedIn(s.StartDate, s.EndDate));
  if (s.IsCorrection > 0 && (!czech || czechSetting == QLatin1String("1"))) {
    f = f->AndFilter(Between(dfDocuments_OriginalTransactionDate, s.CorrectionStartDate, s.CorrectionEndDate)
                         ->AndFilter(IsNull(dfDocuments_CorrectionDocumentType, false)));
    if (s.CheckForClearanceDocuments) f = f->OrFilter(ClearedIn(s.CorrectionStartDate, s.CorrectionEndDate));
    if (!s.ExcludeRegularVATBoxes) {
      IDataFilterPtr y = Between(dfDocuments_TransactionDate, s.CorrectionStartDate, s.CorrectionEndDate);
      if (s.CheckForClearanceDocuments)
        y = y->AndFilter(NotCleared())->OrFilter(ClearedIn(s.CorrectionStartDate, s.CorrectionEndDate));
      f = f->OrFilter(y);
    }
  }

  QString sql = QStringLiteral(
      "SELECT [Invoice Properties].[Invoice Number],               [Invoice Properties].Currency,               "
      "[Invoice Properties].[Extra Currency],               [VAT Returns].[Box Value],               [VAT "
      "Returns].ProducedByVATCode,               Documents.VATCode,               [Invoice Lines].[Value Excl VAT],  "
      "             [Invoice Lines].[Value Excl VAT 2],               [Invoice Lines].[Value VAT],               "
      "[Invoice Lines].[Value VAT 2],               Companies.Code ");
  sql += QStringLiteral(
      " FROM (((Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]) ");
  sql += QStringLiteral(
      "       INNER JOIN [Invoice Lines] ON [Invoice Properties].ID = [Invoice Lines].[Invoice properties ID]) ");
  sql += QStringLiteral("      INNER JOIN [Companies] ON (Documents.[User ID] = [Companies].ID)) ");
  sql += QStringLiteral(
      "      INNER JOIN [VAT Returns] ON ([Invoice Lines].ID = [VAT Returns].ProducedByInvoiceLineID) AND ");
  sql += QStringLiteral("                                  (Documents.ID = [VAT Returns].[Document ID]) ");
  sql += QStringLiteral("WHERE ((([VAT Returns].Country) IN (") + GetCountryWithRegionsSQLList(s.Country) +
         QStringLiteral(")) AND ");
  sql += QStringLiteral("(([VAT Returns].[Box Name])=") +
         TQueryField::FormatQueryUnicodeStringValue(s.BoxName, _dbType) + QStringLiteral(") AND ");
  sql += QStringLiteral("((Documents.[User ID]) IN(") + s.UsersSQL + QStringLiteral("))) AND ");
  sql += u'(' + f->FormatAsSql(_dbType) + u')';
  if (s.BoxTypeSelected != -1)
    sql +=
        QStringLiteral(" AND (([VAT Returns].[Box Type])=") + QString::number(s.BoxTypeSelected) + QStringLiteral(") ");
  if (s.BoxTimeTypeSelected == 1) {
    sql +=
        QStringLiteral(" AND ((([VAT Returns].[DeclarationType])=1) OR (([VAT Returns].[DeclarationType]) IS NULL)) ");
  } else {
    sql += QStringLiteral(" AND (([VAT Returns].[DeclarationType])=") + QString::number(s.BoxTimeTypeSelected) +
           QStringLiteral(") ");
  }
  if (czech && czechSetting == QLatin1String("0")) {
    const bool correction = s.IsCorrection > 0;
    sql += QStringLiteral(" AND ([Invoice Properties].[Invoice Date] >=") +
           TQueryField::FormatQueryDateValue(correction ? s.CorrectionStartDate : s.StartDate, _dbType) + u')';
    sql += QStringLiteral(" AND ([Invoice Properties].[Invoice Date] <=") +
           TQueryField::FormatQueryDateValue(correction ? s.CorrectionEndDate : s.EndDate, _dbType) +
           QStringLiteral(") ");
  } else if (s.IsCorrection == 0) {
    if (s.ExcludeCorrectionDocuments) sql += QStringLiteral(" AND CorrectionDocumentType is null ");
    if (s.ExcludeRegularVATBoxes) sql += QStringLiteral(" AND CorrectionDocumentType is not null ");
  }
  return sql;
}

QString TVATBoxDetailsTempTableBase::GetCreateTableSQL() {
  TCreateTempTableQuery q(_dbType);
  q.SetTable(FTableName);
  q.AddAutoIncrementColumn(QStringLiteral("ID"));
  q.AddNVarCharColumn(QStringLiteral("Invoice Number"), 100, false);
  q.AddNVarCharColumn(QStringLiteral("Currency"), 3, false);
  q.AddNVarCharColumn(QStringLiteral("Extra Currency"), 3, true);
  q.AddFloatColumn(QStringLiteral("Box Value"), false);
  q.AddVarCharColumn(QStringLiteral("ProducedByVATCode"), 50, false);
  q.AddNVarCharColumn(QStringLiteral("VATCode"), 50, true);
  q.AddFloatColumn(QStringLiteral("Value Excl VAT"), false);
  q.AddFloatColumn(QStringLiteral("Value Excl VAT 2"), true);
  q.AddFloatColumn(QStringLiteral("Value VAT"), false);
  q.AddFloatColumn(QStringLiteral("Value VAT 2"), false);
  q.AddNVarCharColumn(QStringLiteral("Company Code"), 50, false);
  return q.GetQueryText();
}

QString TVATBoxDetailsTempTableBase::GetSummationSQL() {
  return TQuery::FormatQuery(QStringLiteral("SELECT Sum([Box Value]) as [Box Value] FROM ") + FTableName +
                                 QStringLiteral(" GROUP BY currency, [Extra Currency]"),
                             _dbType);
}

QString TVATBoxDetailsTempTableBase::ColumnList() {
  return QStringLiteral(
      " ([Invoice Number], [Currency], [Extra Currency], [Box Value], ProducedByVATCode, VATCode, "
      "[Value Excl VAT], [Value Excl VAT 2], [Value VAT], [Value VAT 2], [Company Code]) ");
}

void TVATBoxDetailsTempTableBase::LoadTable() {
  Query().Close();
  ExecuteAll(GetLoadTableStatements());
}
