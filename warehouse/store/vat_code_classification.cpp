#include "warehouse/store/vat_code_classification.h"

#include "foundation/date_utils.h"
#include "foundation/reporting_settings_catalogue.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

constexpr int kGenericCodaUserID = -100;
constexpr int kGenericJdeUserID = -101;

bool IsGenericSetUp(int UserID) { return UserID == kGenericCodaUserID || UserID == kGenericJdeUserID; }

QString BufferKey(const QString& Key) { return Key.toCaseFolded(); }

// A column that may be absent or unreadable: the default then.
template <class T, class Read>
T Optional(const TADOQuery& Row, const char* Name, T Default, Read&& ReadValue) {
  const TADOField field = Row.FindField(QString::fromLatin1(Name));
  if (!field.IsValid()) return Default;
  try {
    return ReadValue(field);
  } catch (const Exception&) {
    return Default;
  }
}

int OptionalInt(const TADOQuery& Row, const char* Name, int Default) {
  return Optional(Row, Name, Default, [](const TADOField& f) { return f.AsInteger(); });
}

double OptionalFloat(const TADOQuery& Row, const char* Name, double Default) {
  return Optional(Row, Name, Default, [](const TADOField& f) { return f.AsFloat(); });
}

QString OptionalText(const TADOQuery& Row, const char* Name) {
  return Optional(Row, Name, QString(), [](const TADOField& f) { return f.AsString(); });
}

// A column the record cannot do without: absent or unreadable raises.
TADOField Required(const TADOQuery& Row, const char* Name) { return Row.FieldByName(QString::fromLatin1(Name)); }

TDateTime NoDateBelowZero(TDateTime Value) { return Value <= 0 ? 0 : Value; }

void CopyRows(const TReportingCombinationList& From, TReportingCombinationList& To) {
  for (const auto& row : From) {
    auto copy = std::make_unique<TReportingCombination>();
    copy->Assign(*row);
    To.push_back(std::move(copy));
  }
}

QString DayText(TDateTime Date) { return SerialToDate(Date).toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

const TReportingCombinationList* TCombinationBuffer::Find(const QString& Key) const {
  const auto found = fEntries.find(BufferKey(Key));
  return found == fEntries.end() ? nullptr : &found->second;
}

void TCombinationBuffer::Add(const QString& Key, const TReportingCombinationList& Rows) {
  TReportingCombinationList copies;
  CopyRows(Rows, copies);
  fEntries[BufferKey(Key)] = std::move(copies);
}

void TCombinationBuffer::ForgetWhenChanged() {
  const quint64 reporting = ReportingCombinationChanges();
  const quint64 company = TCompanyCombinationStore::CombinationChanges();
  if (reporting == fReportingChanges && company == fCompanyChanges) return;
  fEntries.clear();
  fReportingChanges = reporting;
  fCompanyChanges = company;
}

TCombinationBuffer& TVATCodeClassification::Buffer() {
  if (!Module.CombinationBuffer) Module.CombinationBuffer = std::make_shared<TCombinationBuffer>();
  TCombinationBuffer& buffer = *Module.CombinationBuffer;
  buffer.ForgetWhenChanged();
  return buffer;
}

QString TVATCodeClassification::RowQuery(const QString& Code, int UserID, bool Restricted) const {
  const TDatabaseType db = Module.GetDatabaseType();
  QString statement = QStringLiteral(
                          "SELECT [ReportingCombinations].*, [Companies].[Code] AS UserCode FROM [ReportingCombinations] "
                          "LEFT JOIN [Companies] ON [ReportingCombinations].[UserID] = [Companies].[ID] "
                          "WHERE ([ReportingCombinations].[VATCode] = ") +
                      TQueryField::FormatQueryUnicodeStringValue(Code, db) + QStringLiteral(")");
  if (Restricted)
    statement += QStringLiteral(" AND ([ReportingCombinations].[UserID] = ") +
                 TQueryField::FormatQueryIntegerValue(UserID, db) + QStringLiteral(")");
  return statement + QStringLiteral(
                         " ORDER BY [ReportingCombinations].[MainVATCode], [ReportingCombinations].[Country], "
                         "[ReportingCombinations].[StartDate]");
}

void TVATCodeClassification::ReadRows(const QString& Statement, TReportingCombinationList& Rows) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(Statement);
  for (q.First(); !q.Eof(); q.Next()) {
    auto row = std::make_unique<TReportingCombination>();
    row->SetCountry(laNoCountry);
    AddDataSetFieldsToTReportingCombination(q, *row);
    Rows.push_back(std::move(row));
  }
}

void TVATCodeClassification::GetCombinationID(int UserID, const QString& VATCode,
                                              TReportingCombinationList* TransactionCombinations,
                                              TDateTime TransactionDate, bool RaiseException) {
  if (VATCode.trimmed().isEmpty()) throw Exception(QStringLiteral("Empty tax code, cannot match combination code."));
  const QString passedCode = VATCode;
  QString code = VATCode;
  if (!TransactionCombinations) return;
  TReportingCombinationList& list = *TransactionCombinations;

  const QString key = QString::number(UserID) + u' ' + passedCode;
  TCombinationBuffer& buffer = Buffer();
  list.clear();
  if (const TReportingCombinationList* buffered = buffer.Find(key)) {
    CopyRows(*buffered, list);
  } else {
    // A company sees its own set-up rows only; -1 (no company) sees the rows of every company.
    const bool restricted = UserID != -1;
    ReadRows(RowQuery(code, UserID, restricted), list);
    if (list.empty() && StoreSetting(rsSearchMissingVATCodesInMasterCompany) == QLatin1String("1") && UserID != -1 &&
        TCompanyStore(Module).CompanyIsReporter(UserID)) {
      const TDatabaseType db = Module.GetDatabaseType();
      ReadRows(QStringLiteral("SELECT [ReportingCombinations].*, [Companies].[Code] AS UserCode FROM "
                              "([CompanyCombinations] INNER JOIN [ReportingCombinations] ON "
                              "[CompanyCombinations].[CompID] = [ReportingCombinations].[UserID]) "
                              "LEFT JOIN [Companies] ON [CompanyCombinations].[DivID] = [Companies].[ID] "
                              "WHERE ([CompanyCombinations].[DivID] = ") +
                   TQueryField::FormatQueryIntegerValue(UserID, db) +
                   QStringLiteral(") AND ([ReportingCombinations].[VATCode] = ") +
                   TQueryField::FormatQueryUnicodeStringValue(code, db) +
                   QStringLiteral(") ORDER BY [ReportingCombinations].[MainVATCode], [ReportingCombinations].[Country], "
                                  "[ReportingCombinations].[StartDate]"),
               list);
    }
    if (list.empty() && UserID == kGenericJdeUserID) {
      // The twelfth character of a generic code is its rate letter; "?" there serves any rate.
      if (code.size() >= 12) code[11] = u'?';
      ReadRows(RowQuery(code, UserID, restricted), list);
    }
    if (list.empty() && RaiseException)
      throw Exception(QStringLiteral("Unknown VAT Code: \"") + passedCode +
                      QStringLiteral("\", cannot match combination code."));
    buffer.Add(key, list);
  }

  if (TransactionDate != -1) {
    bool notYet = false;
    bool noLonger = false;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      if (list[i]->StartDate() > TransactionDate) {
        list.erase(list.begin() + i);
        notYet = true;
      }
    }
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      const TDateTime end = list[i]->EndDate();
      if (end > 1000 && end < TransactionDate) {
        list.erase(list.begin() + i);
        noLonger = true;
      }
    }
    if (list.empty() && notYet)
      throw Exception(QStringLiteral("This tax code (") + code + QStringLiteral(") is not available yet on ") +
                      DayText(TransactionDate));
    if (list.empty() && noLonger)
      throw Exception(QStringLiteral("This tax code (") + code + QStringLiteral(") is no longer available on ") +
                      DayText(TransactionDate));
  }

  // Of two neighbours of one main code and country the one that started later stays.
  for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
    const TReportingCombination& later = *list[i];
    const TReportingCombination& earlier = *list[i - 1];
    if (later.MainVATCode() != earlier.MainVATCode() || later.Country() != earlier.Country()) continue;
    if (later.StartDate() > earlier.StartDate())
      list.erase(list.begin() + (i - 1));
    else
      list.erase(list.begin() + i);
  }

  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->MainVATCode() < b->MainVATCode(); });
}

void TVATCodeClassification::AddDataSetFieldsToTReportingCombination(const TADOQuery& Row,
                                                                    TReportingCombination& RepComb) {
  RepComb.SetID(Required(Row, "ID").AsInteger());
  const int userID = OptionalInt(Row, "UserID", -1);
  RepComb.SetUserID(userID);
  if (userID == kGenericJdeUserID)
    RepComb.SetUserCode(QStringLiteral("GEN2"));
  else if (userID == kGenericCodaUserID)
    RepComb.SetUserCode(QStringLiteral("GEN1"));
  else
    RepComb.SetUserCode(OptionalText(Row, "UserCode"));
  RepComb.SetVATCode(Required(Row, "VATCode").AsString());
  const bool generic = IsGenericSetUp(userID);
  if (generic)
    RepComb.SetCountry(laNoCountry);
  else
    RepComb.SetCountry(CodeToCountry(Required(Row, "Country").AsString(), laNoCountry));
  RepComb.SetVATRate(Required(Row, "VATRate").AsFloat());
  RepComb.SetCombinationIDInvoice(generic ? 0 : Required(Row, "CombinationID").AsInteger());
  RepComb.SetCombinationIDCredit(generic ? 0 : Required(Row, "CombinationIDCredit").AsInteger());
  RepComb.SetIntrastatIn(Required(Row, "IntrastatIncoming").AsInteger() == 1);
  RepComb.SetIntrastatOut(Required(Row, "IntrastatOutgoing").AsInteger() == 1);
  RepComb.SetReverseChargeDocument(OptionalInt(Row, "ReverseChargeDocument", 0));
  const int listing = Required(Row, "QuarterlySalesListing").AsInteger();
  RepComb.SetICListing(listing >= iclltNone && listing <= iclltTriangulationPurchaseEndCustomer
                           ? static_cast<TICListingLineType>(listing)
                           : iclltNone);
  RepComb.SetLineFlowType(Required(Row, "FlowType").AsString());
  RepComb.SetZarnTransactionID(OptionalInt(Row, "ZarnTransactionID", 0));
  RepComb.SetDeductibleVAT(OptionalFloat(Row, "DeductibleVAT", 100));
  RepComb.SetGoodType(OptionalInt(Row, "GoodType", 0));
  RepComb.SetMainVATCode(OptionalInt(Row, "MainVATCode", 1));
  RepComb.SetStartDate(NoDateBelowZero(
      Optional(Row, "StartDate", TDateTime(0), [](const TADOField& f) { return f.AsDateTime(); })));
  RepComb.SetEndDate(
      NoDateBelowZero(Optional(Row, "EndDate", TDateTime(0), [](const TADOField& f) { return f.AsDateTime(); })));
  RepComb.SetVATRateType(OptionalInt(Row, "VATRateType", 0));
  RepComb.SetItemType(OptionalInt(Row, "ItemType", 1));
  RepComb.SetVATCodeFlow(OptionalInt(Row, "VATCodeFlow", 0));
  RepComb.SetExtraReports(OptionalText(Row, "ExtraReports"));
  RepComb.SetRevisionVATCodeTaxBConvertedToVAT(OptionalInt(Row, "RevisionCode", 0));
  RepComb.SetFixedAsset(OptionalInt(Row, "FixedAsset", 0));
  RepComb.SetRefundVATCode(OptionalInt(Row, "RefundVATCode", 0));
  RepComb.SetRefundType(OptionalText(Row, "Refund_Type"));
  RepComb.SetVATCodeForVATUnit(OptionalInt(Row, "VATCodeForVATUnit", 0));
  RepComb.SetProRata(OptionalFloat(Row, "ProRata", 100));
  const int recalculate = OptionalInt(Row, "RecalculateVAT", 0);
  RepComb.SetRecalculateVAT(recalculate == -1 || recalculate == -2 ? 0 : recalculate);
  const int clearance = OptionalInt(Row, "DocumentClearance", cdTransactionDate);
  const int clearanceByte = clearance & 0xFF;
  RepComb.SetDocumentsCleared(clearance == -1 || clearanceByte > cdVATDate ? cdTransactionDate
                                                                           : static_cast<TClearingDateTypes>(clearanceByte));
  const std::pair<const char*, TBoxList& (TReportingCombination::*)()> boxes[] = {
      {"ExtraTaxbBoxes", &TReportingCombination::ExtraTaxbBoxes},
      {"ExtraVATBoxes", &TReportingCombination::ExtraVATBoxes},
      {"ExtraTaxbBoxesCredit", &TReportingCombination::ExtraTaxbBoxesCredit},
      {"ExtraVATBoxesCredit", &TReportingCombination::ExtraVATBoxesCredit}};
  for (const auto& [column, list] : boxes) {
    const QString text = OptionalText(Row, column);
    try {
      TReportingCombination::SetBoxesText((RepComb.*list)(), text);
    } catch (const Exception&) {
      (RepComb.*list)().Clear();
    }
  }
  RepComb.SetExtraDescription(OptionalText(Row, "ExtraDescription"));
  RepComb.SetMiniOneStopShop(OptionalInt(Row, "MiniOneStopShop", tmNo) == tmYes ? tmYes : tmNo);
}

QChar TVATCodeClassification::GetReportingCombinationFlow(int UserID, const QString& VATCode, TCountry& InCountry) {
  const TDatabaseType db = Module.GetDatabaseType();
  QString statement = QStringLiteral("SELECT TOP 1 VATCodeFlow, Country FROM [ReportingCombinations] WHERE ");
  if (UserID != -1)
    statement += QStringLiteral("([UserID] IN (") + TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
                 QStringLiteral(")) AND ");
  statement += QStringLiteral("(VATCode = ") + TQueryField::FormatQueryStringValue(VATCode, db) +
               QStringLiteral(") AND (MainVATCode = 1)");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  if (q.IsEmpty()) return QChar();
  InCountry = CodeToCountry(q.FieldByName(QStringLiteral("Country")).AsString(), laNoCountry);
  switch (q.FieldByName(QStringLiteral("VATCodeFlow")).AsInteger()) {
    case 1: return u'P';
    case 2: return u'S';
    default: return QChar();
  }
}

void TVATCodeClassification::GetForbiddenCreditCountries(TCountryCollection& Countries) {
  QStringList pieces;
  SplitText(StoreSetting(rsUnknownCustomerCertificateStatusForSalesCreditNote), u';', &pieces, true, false);
  for (const QString& piece : pieces)
    if (!piece.isEmpty()) Countries.Add(CodeToCountry(piece, laNoCountry));
}
