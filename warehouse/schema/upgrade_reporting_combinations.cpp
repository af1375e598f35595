// Named upgrade steps on the reporting combinations: values for the columns the steps add, the
// retyping of the refund type, and the first rows of the combination history.

#include "foundation/program_data.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/upgrade_named_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace upgrade_named {
namespace {

void SetAll(TUpgradeStep& S, const char* Column, bool Log) {
  const QString text = TQuery::FormatQuery(QStringLiteral("UPDATE ") +
                                               TQueryField::FormatQueryTableName(QStringLiteral("ReportingCombinations"), S.DT) +
                                               QStringLiteral(" SET ") +
                                               TQueryField::FormatQueryFieldName(QLatin1String(Column), S.DT) +
                                               QStringLiteral(" = ") + TQueryField::FormatQueryIntegerValue(0, S.DT),
                                           S.DT);
  UpgradeExecute(S.Query, text, Log);
}

}  // namespace

// The combinations are written as the store would write them: only the ones with good type 3
// and item type 1 change, and only their FixedAsset.
void FillReportingCombinationsFixedAsset(TUpgradeStep& S) {
  S.Exec(QStringLiteral("UPDATE ReportingCombinations SET FixedAsset = 1 WHERE (GoodType = 3) AND (ItemType = 1)"));
}

void UpdateReportingCombinationsStartDate(TUpgradeStep& S) {
  QString value = QStringLiteral("0");
  if (S.Is(dt_Oracle) || S.Is(dt_DB2)) value = TQueryField::FormatQueryDateValue(0, S.DT);
  S.Exec(QStringLiteral("UPDATE ReportingCombinations SET StartDate = ") + value + QStringLiteral(" WHERE StartDate is null"));
}

void AddRefundFieldToReportingCombinations(TUpgradeStep& S) {
  S.ExecRaw(TQuery::FormatQuery(
      UpgradeAddColumnText(QStringLiteral("ReportingCombinations"), {"RefundVATCode", "integer", true, "0"}, S.DT), S.DT));
  S.Exec(QStringLiteral("UPDATE ReportingCombinations SET RefundVATCode = ") + QString::number(0));
}

void FillVATCodeForVATUnitField(TUpgradeStep& S) { SetAll(S, "VATCodeForVATUnit", false); }
void FillRecalculateVATField(TUpgradeStep& S) { SetAll(S, "RecalculateVAT", true); }
void FillDocumentClearanceField(TUpgradeStep& S) { SetAll(S, "DocumentClearance", true); }

void ChangeRefundTypeDataType(TUpgradeStep& S) {
  S.ExecRaw(UpgradeAddColumnText(QStringLiteral("ReportingCombinations"), {"Refund_Type", "varchar(30)"}, S.DT));
  S.Exec(QStringLiteral("UPDATE ReportingCombinations SET Refund_Type = RefundType WHERE RefundType <> -1"));
  TAlterTableQuery drop(S.DT);
  drop.SetTable(QStringLiteral("ReportingCombinations"));
  drop.AddDropColumn(QStringLiteral("RefundType"));
  S.ExecRaw(drop.GetQueryText());
}

void SetDefaultProRata(TUpgradeStep& S) {
  S.Exec(QStringLiteral("UPDATE ReportingCombinations SET ProRata = ") + TQueryField::FormatQueryDoubleValue(100, 2, S.DT));
}

// One history row per combination, in one statement: the combination's fields, its ID as the
// combination reference, now as the starting date, -1 as the deletion date and the program's
// name as the user.
void Move_ReportingCombinations_To_History_Initial_Setup(TUpgradeStep& S) {
  static const char* const columns[] = {
      "ID",           "UserID",          "VATCode",           "Country",         "VATRate",     "CombinationID",
      "CombinationIDCredit", "IntrastatIncoming", "IntrastatOutgoing", "QuarterlySalesListing", "FlowType",
      "ZarnTransactionID", "DeductibleVAT", "GoodType",      "MainVATCode",     "StartDate",   "VATRateType",
      "ItemType",     "VATCodeFlow",     "ExtraReports",      "RevisionCode",    "FixedAsset",  "RefundVATCode",
      "VATCodeForVATUnit", "Refund_Type", "ProRata",          "RecalculateVAT",  "DocumentClearance"};
  QString target = QStringLiteral("StartingDate, DeletionDate, ReportingCombinationID, Username");
  QString source = TQueryField::FormatQueryDateTimeValue(Now(), S.DT) + QStringLiteral(", ") +
                   TQueryField::FormatQueryDateTimeValue(-1, S.DT) + QStringLiteral(", ID, ") +
                   TQueryField::FormatQueryUnicodeStringValue(ProgramData().Get_App_Name(), S.DT);
  for (const char* c : columns) {
    target += QStringLiteral(", Rep_") + QLatin1String(c);
    source += QStringLiteral(", ") + QLatin1String(c);
  }
  S.Exec(QStringLiteral("INSERT INTO ReportingCombinationsHistory (") + target + QStringLiteral(") SELECT ") + source +
         QStringLiteral(" FROM ReportingCombinations ORDER BY ID"));
}

}  // namespace upgrade_named
