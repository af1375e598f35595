#include "warehouse/store/reporting_combination_store.h"

#include "platform/exception.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/reporting_combination_queries.h"

namespace {

// Whether the warehouse has reached the schema version that added a column (an unknown version
// counts as the current one).
bool Has(int Version) { return StartDatabaseVersion < 0 || StartDatabaseVersion >= Version; }

// The columns of a combination, for an insert or an update alike.
template <typename TBuilder>
void AddCombinationColumns(TBuilder& Q, const TReportingCombination& R, TDatabaseType DBType, bool Insert) {
  QString country = CountryToReportingCode(R.Country());
  if (DBType == dt_Access && country.isEmpty()) country = QStringLiteral(" ");
  Q.AddIntegerField(QStringLiteral("UserID"), R.UserID());
  Q.AddUnicodeStringField(QStringLiteral("VATCode"), R.VATCode());
  Q.AddUnicodeStringField(QStringLiteral("Country"), country);
  Q.AddDoubleField(QStringLiteral("VATRate"), R.VATRate(), 2);
  Q.AddIntegerField(QStringLiteral("CombinationID"), R.CombinationIDInvoice());
  Q.AddIntegerField(QStringLiteral("CombinationIDCredit"), R.CombinationIDCredit());
  Q.AddIntegerField(QStringLiteral("IntrastatIncoming"), R.IntrastatIn() ? 1 : 0);
  Q.AddIntegerField(QStringLiteral("IntrastatOutgoing"), R.IntrastatOut() ? 1 : 0);
  Q.AddIntegerField(QStringLiteral("QuarterlySalesListing"), R.ICListing());
  Q.AddDoubleField(QStringLiteral("DeductibleVAT"), R.DeductibleVAT(), 2);
  Q.AddIntegerField(QStringLiteral("GoodType"), R.GoodType());
  Q.AddIntegerField(QStringLiteral("MainVATCode"), R.MainVATCode());
  Q.AddUnicodeStringField(QStringLiteral("FlowType"), R.LineFlowType());
  Q.AddIntegerField(QStringLiteral("ZarnTransactionID"), R.ZarnTransactionID());
  if (R.StartDate() != -1)
    Q.AddDateField(QStringLiteral("StartDate"), R.StartDate());
  else if (!Insert)
    Q.AddStringField(QStringLiteral("StartDate"), QString(), true);
  Q.AddIntegerField(QStringLiteral("VATRateType"), R.VATRateType());
  Q.AddIntegerField(QStringLiteral("ItemType"), R.ItemType());
  Q.AddIntegerField(QStringLiteral("VATCodeFlow"), R.VATCodeFlow());
  Q.AddUnicodeStringField(QStringLiteral("ExtraReports"), R.ExtraReports());
  Q.AddIntegerField(QStringLiteral("RevisionCode"), R.RevisionVATCodeTaxBConvertedToVAT());
  Q.AddIntegerField(QStringLiteral("FixedAsset"), R.FixedAsset());
  if (Has(83)) Q.AddIntegerField(QStringLiteral("RefundVATCode"), R.RefundVATCode());
  if (Has(107)) Q.AddStringField(QStringLiteral("Refund_Type"), R.RefundType());
  if (Has(103)) Q.AddIntegerField(QStringLiteral("VATCodeForVATUnit"), R.VATCodeForVATUnit());
  if (Has(130)) Q.AddDoubleField(QStringLiteral("ProRata"), R.ProRata(), 2);
  if (Has(143)) Q.AddIntegerField(QStringLiteral("RecalculateVAT"), R.RecalculateVAT());
  if (Has(146)) Q.AddIntegerField(QStringLiteral("DocumentClearance"), R.DocumentsCleared());
  if (Has(235)) {
    if (R.EndDate() != -1)
      Q.AddDateField(QStringLiteral("EndDate"), R.EndDate());
    else if (!Insert)
      Q.AddStringField(QStringLiteral("EndDate"), QString(), true);
  }
  if (Has(296)) {
    Q.AddUnicodeStringField(QStringLiteral("ExtraTaxbBoxes"), TReportingCombination::GetBoxesText(R.ExtraTaxbBoxes()));
    Q.AddUnicodeStringField(QStringLiteral("ExtraVATBoxes"), TReportingCombination::GetBoxesText(R.ExtraVATBoxes()));
    Q.AddUnicodeStringField(QStringLiteral("ExtraTaxbBoxesCredit"),
                            TReportingCombination::GetBoxesText(R.ExtraTaxbBoxesCredit()));
    Q.AddUnicodeStringField(QStringLiteral("ExtraVATBoxesCredit"), TReportingCombination::GetBoxesText(R.ExtraVATBoxesCredit()));
  }
  if (Has(314)) Q.AddUnicodeStringField(QStringLiteral("ExtraDescription"), R.ExtraDescription());
  if (Has(370)) Q.AddIntegerField(QStringLiteral("ReverseChargeDocument"), R.ReverseChargeDocument());
  if (Has(408)) Q.AddIntegerField(QStringLiteral("MiniOneStopShop"), R.MiniOneStopShop());
}

template <typename TBuilder>
void AddHistoryColumns(TBuilder& Q, const TReportingCombinationHistory& H, bool Insert) {
  if (H.StartingDate() > 0) Q.AddDateTimeField(QStringLiteral("StartingDate"), H.StartingDate());
  if (H.DeletionDate() > 0) Q.AddDateTimeField(QStringLiteral("DeletionDate"), H.DeletionDate());
  Q.AddIntegerField(QStringLiteral("ReportingCombinationID"), H.ReportingCombinationID());
  Q.AddUnicodeStringField(QStringLiteral("Username"), H.Username());
  if (Insert) Q.AddIntegerField(QStringLiteral("Rep_ID"), H.ID());
  Q.AddIntegerField(QStringLiteral("Rep_UserID"), H.UserID());
  Q.AddStringField(QStringLiteral("Rep_VATCode"), H.VATCode());
  Q.AddStringField(QStringLiteral("Rep_Country"), CountryToReportingCode(H.Country()));
  Q.AddDoubleField(QStringLiteral("Rep_VATRate"), H.VATRate(), 2);
  Q.AddIntegerField(QStringLiteral("Rep_CombinationID"), H.CombinationIDInvoice());
  Q.AddIntegerField(QStringLiteral("Rep_CombinationIDCredit"), H.CombinationIDCredit());
  Q.AddIntegerField(QStringLiteral("Rep_IntrastatIncoming"), H.IntrastatIn() ? 1 : 0);
  Q.AddIntegerField(QStringLiteral("Rep_IntrastatOutgoing"), H.IntrastatOut() ? 1 : 0);
  Q.AddIntegerField(QStringLiteral("Rep_QuarterlySalesListing"), H.ICListing());
  Q.AddDoubleField(QStringLiteral("Rep_DeductibleVAT"), H.DeductibleVAT(), 2);
  Q.AddIntegerField(QStringLiteral("Rep_GoodType"), H.GoodType());
  Q.AddIntegerField(QStringLiteral("Rep_MainVATCode"), H.MainVATCode());
  Q.AddStringField(QStringLiteral("Rep_FlowType"), H.LineFlowType());
  Q.AddIntegerField(QStringLiteral("Rep_ZarnTransactionID"), H.ZarnTransactionID());
  if (H.StartDate() > 0) Q.AddDateField(QStringLiteral("Rep_StartDate"), H.StartDate());
  Q.AddIntegerField(QStringLiteral("Rep_VATRateType"), H.VATRateType());
  Q.AddIntegerField(QStringLiteral("Rep_ItemType"), H.ItemType());
  Q.AddIntegerField(QStringLiteral("Rep_VATCodeFlow"), H.VATCodeFlow());
  Q.AddUnicodeStringField(QStringLiteral("Rep_ExtraReports"), H.ExtraReports());
  Q.AddIntegerField(QStringLiteral("Rep_RevisionCode"), H.RevisionVATCodeTaxBConvertedToVAT());
  Q.AddIntegerField(QStringLiteral("Rep_FixedAsset"), H.FixedAsset());
  Q.AddIntegerField(QStringLiteral("Rep_RefundVATCode"), H.RefundVATCode());
  Q.AddStringField(QStringLiteral("Rep_Refund_Type"), H.RefundType());
  Q.AddIntegerField(QStringLiteral("Rep_VATCodeForVATUnit"), H.VATCodeForVATUnit());
  Q.AddDoubleField(QStringLiteral("Rep_ProRata"), H.ProRata(), 2);
  Q.AddIntegerField(QStringLiteral("Rep_RecalculateVAT"), H.RecalculateVAT());
  Q.AddIntegerField(QStringLiteral("Rep_DocumentClearance"), H.DocumentsCleared());
  if (Has(296)) {
    Q.AddUnicodeStringField(QStringLiteral("Rep_ExtraTaxbBoxes"), TReportingCombination::GetBoxesText(H.ExtraTaxbBoxes()));
    Q.AddUnicodeStringField(QStringLiteral("Rep_ExtraVATBoxes"), TReportingCombination::GetBoxesText(H.ExtraVATBoxes()));
    Q.AddUnicodeStringField(QStringLiteral("Rep_ExtraTaxbBoxesCredit"),
                            TReportingCombination::GetBoxesText(H.ExtraTaxbBoxesCredit()));
    Q.AddUnicodeStringField(QStringLiteral("Rep_ExtraVATBoxesCredit"),
                            TReportingCombination::GetBoxesText(H.ExtraVATBoxesCredit()));
  }
  if (Has(314)) Q.AddUnicodeStringField(QStringLiteral("Rep_ExtraDescription"), H.ExtraDescription());
  if (Has(315)) {
    if (H.EndDate() != -1)
      Q.AddDateField(QStringLiteral("Rep_EndDate"), H.EndDate());
    else if (!Insert)
      Q.AddStringField(QStringLiteral("Rep_EndDate"), QString(), true);
  }
  if (Has(370)) Q.AddIntegerField(QStringLiteral("Rep_ReverseChargeDocument"), H.ReverseChargeDocument());
  if (Has(408)) Q.AddIntegerField(QStringLiteral("Rep_MOSS"), H.MiniOneStopShop());
}

}  // namespace

int TReportingCombinationStore::ReadIdentity(const QString& Table) {
  try {
    return Module.GetLastInsertedID(Table);
  } catch (const Exception&) {
    return -1;
  }
}

int TReportingCombinationStore::StoreReportingCombination(TReportingCombination& ReportingCombination,
                                                          const QString& UserName) {
  TReportingCombination& r = ReportingCombination;
  const TDatabaseType db = Module.GetDatabaseType();
  QString statement;
  if (r.ID() > 0) {
    TUpdateQuery update(QStringLiteral("ReportingCombinations"), db);
    AddCombinationColumns(update, r, db, false);
    update.AddIntegerCondition(QStringLiteral("ID"), r.ID());
    statement = update.GetQueryText();
  } else {
    TInsertQuery insert(QStringLiteral("ReportingCombinations"), db);
    if (db == dt_Access) {
      TPooledQuery read(Module);
      r.SetID(read.ReadInteger(QStringLiteral("SELECT MAX(ID) FROM ReportingCombinations")) + 1);
      insert.AddIntegerField(QStringLiteral("ID"), r.ID());
    }
    if (r.UserID() == -1) r.SetUserID(TCompanyStore(Module).GetCompanyID(r.UserCode(), Now(), -1));
    AddCombinationColumns(insert, r, db, true);
    statement = insert.GetQueryText();
  }
  ExecuteOnUpdateQuery(Module, statement);
  NoteReportingCombinationsChanged();
  if (r.ID() <= 0) r.SetID(ReadIdentity(QStringLiteral("ReportingCombinations")));
  const int result = r.ID();

  TReportingCombinationHistory history;
  history.Assign(r);
  history.SetStartingDate(Now());
  history.SetDeletionDate(-1);
  history.SetReportingCombinationID(result);
  history.SetUsername(UserName);
  history.SetHistory_ID(-1);
  StoreReportingCombinationHistory(history);
  return result;
}

int TReportingCombinationStore::StoreReportingCombinationHistory(const TReportingCombinationHistory& History) {
  if (!Has(204)) return -1;
  const TDatabaseType db = Module.GetDatabaseType();
  if (History.History_ID() > 0) {
    TUpdateQuery update(QStringLiteral("ReportingCombinationsHistory"), db);
    AddHistoryColumns(update, History, false);
    update.AddIntegerCondition(QStringLiteral("ID"), History.History_ID());
    update.AddIntegerCondition(QStringLiteral("Rep_ID"), History.ID());
    ExecuteOnUpdateQuery(Module, update.GetQueryText());
    return History.History_ID();
  }
  TInsertQuery insert(QStringLiteral("ReportingCombinationsHistory"), db);
  AddHistoryColumns(insert, History, true);
  ExecuteOnUpdateQuery(Module, insert.GetQueryText());
  return ReadIdentity(QStringLiteral("ReportingCombinationsHistory"));
}

void TReportingCombinationStore::WriteDeletionCopy(const TReportingCombination& Combination, const QString& UserName) {
  TReportingCombinationHistory history;
  history.Assign(Combination);
  history.SetStartingDate(-1);
  history.SetDeletionDate(Now());
  history.SetReportingCombinationID(Combination.ID());
  history.SetUsername(UserName);
  history.SetHistory_ID(-1);
  StoreReportingCombinationHistory(history);
}

bool TReportingCombinationStore::DeleteReportingCombination(int ReportingCombinationID, const QString& UserName) {
  WriteDeletionCopy(*TReportingCombinationQueries(Module).GetReportingCombination(ReportingCombinationID), UserName);
  try {
    ExecuteOnUpdateQuery(Module, TQuery::FormatQuery(QStringLiteral("DELETE FROM [ReportingCombinations] WHERE [ID]=") +
                                                         QString::number(ReportingCombinationID),
                                                     Module.GetDatabaseType()));
    NoteReportingCombinationsChanged();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TReportingCombinationStore::DeleteReportingCombinationsForUser(int UserID, const QString& UserName) {
  // Only the company's own rows are deleted, so only they get a deletion copy; the rows of its
  // divisions stay as they are.
  TReportingCombinationList rows;
  TReportingCombinationQueries(Module).GetReportingCombinations(UserID, &rows, laNoCountry);
  for (const auto& row : rows)
    if (row->UserID() == UserID) WriteDeletionCopy(*row, UserName);
  try {
    ExecuteOnUpdateQuery(Module, TQuery::FormatQuery(QStringLiteral("DELETE FROM [ReportingCombinations] WHERE [UserID]=") +
                                                         QString::number(UserID),
                                                     Module.GetDatabaseType()));
    NoteReportingCombinationsChanged();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TReportingCombinationStore::Delete_All_ReportingCombinations(const QString& UserName) {
  TReportingCombinationList rows;
  TReportingCombinationQueries(Module).GetReportingCombinations(-1, &rows, laNoCountry);
  for (const auto& row : rows) WriteDeletionCopy(*row, UserName);
  try {
    ExecuteOnUpdateQuery(Module, TQuery::FormatQuery(QStringLiteral("DELETE From [ReportingCombinations]"), Module.GetDatabaseType()));
    NoteReportingCombinationsChanged();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TReportingCombinationStore::CopyReportingCombinations(int fromComp, int toComp,
                                                           TReportingCombinations_CopyOptions copyOptions,
                                                           const QString& UserName, QString& statusMessage,
                                                           const TCopyProgress* progBar) {
  statusMessage.clear();
  TReportingCombinationQueries queries(Module);
  TReportingCombinationList source, target;
  queries.GetReportingCombinations(fromComp, &source, laNoCountry);
  queries.GetReportingCombinations(toComp, &target, laNoCountry);

  const auto copy = [&]() {
    if (progBar && progBar->Start) progBar->Start(static_cast<int>(source.size()) - 1);
    bool stored = true;
    try {
      int position = 0;
      for (const auto& record : source) {
        record->SetID(-1);
        record->SetUserID(toComp);
        StoreReportingCombination(*record, UserName);
        if (progBar && progBar->Step) progBar->Step(++position);
      }
    } catch (const Exception&) {
      stored = false;
    }
    if (progBar && progBar->Step) progBar->Step(0);
    return stored;
  };

  bool copied = false;
  switch (copyOptions) {
    case RepComb_DontCopy:
      if (!target.empty()) {
        statusMessage = QStringLiteral("No ReportingCombinations were copied,\r\nbecause there were already "
                                       "ReportingCombinations available.");
        return true;
      }
      copied = copy();
      break;
    case RepComb_DeleteAdd:
      if (!DeleteReportingCombinationsForUser(toComp, UserName)) return false;
      copied = copy();
      break;
    case RepComb_Append: copied = copy(); break;
  }
  if (!copied) return false;
  statusMessage = QStringLiteral("The ReportingCombinations were successfully copied from company %1 to %2.").arg(fromComp).arg(toComp);
  return true;
}
