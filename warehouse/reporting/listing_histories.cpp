#include "warehouse/reporting/listing_histories.h"

#include "foundation/currency.h"
#include "foundation/log.h"
#include "refunds/refund_model.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/reporting/closed_periods.h"
#include "warehouse/schema/warehouse_data_module.h"

using namespace master_data;

namespace {

constexpr int kSavedByWidth = 250;
constexpr int kCRCWidth = 40;
constexpr int kEmailWidth = 250;
constexpr int kVATNumberWidth = 50;

// An insert for a record not stored yet, else an update of its row.
std::unique_ptr<TQuery> InsertOrUpdate(const QString& Table, int ID, TDatabaseType DB) {
  if (ID <= 0) return std::make_unique<TInsertQuery>(Table, DB);
  auto update = std::make_unique<TUpdateQuery>(Table, DB);
  update->AddIntegerCondition(QStringLiteral("ID"), ID);
  return update;
}

// The field adders are the same on both builders.
template <class TFields>
void ListingHeaderFields(TFields& q, const auto& Data) {
  q.AddIntegerField(QStringLiteral("UserID"), Data.UserID);
  q.AddStringField(QStringLiteral("Country"), CountryToReportingCode(Data.Country));
  q.AddIntegerField(QStringLiteral("ReturnType"), static_cast<int>(Data.ReturnType));
  q.AddIntegerField(QStringLiteral("ReturnYear"), Data.ReturnYear);
  q.AddIntegerField(QStringLiteral("ReturnPeriod"), Data.ReturnPeriod);
  q.AddIntegerField(QStringLiteral("ReturnPeriodType"), static_cast<int>(Data.ReturnPeriodType));
  q.AddDateTimeField(QStringLiteral("DateSaved"), Data.DateSaved);
  q.AddStringField(QStringLiteral("SavedBy"), Data.SavedBy.left(kSavedByWidth));
  q.AddStringField(QStringLiteral("CRC"), Data.CRC.left(kCRCWidth));
  q.AddDateField(QStringLiteral("ReturnStartDate"), Data.ReturnStartDate);
  q.AddDateField(QStringLiteral("ReturnEndDate"), Data.ReturnEndDate);
}

template <class TFields>
void RefundHeaderFields(TFields& q, const TRefundListingHistory& Data) {
  q.AddIntegerField(QStringLiteral("UserID"), Data.UserID);
  q.AddUnicodeStringField(QStringLiteral("RefundCountry"), CountryToReportingCode(Data.RefundCountry));
  q.AddUnicodeStringField(QStringLiteral("RefundingCountry"), CountryToReportingCode(Data.RefundingCountry));
  q.AddIntegerField(QStringLiteral("ReturnType"), static_cast<int>(Data.ReturnType));
  q.AddIntegerField(QStringLiteral("ReturnYear"), Data.ReturnYear);
  q.AddIntegerField(QStringLiteral("ReturnPeriod"), Data.ReturnPeriod);
  q.AddIntegerField(QStringLiteral("ReturnPeriodType"), static_cast<int>(Data.ReturnPeriodType));
  q.AddDateTimeField(QStringLiteral("DateSaved"), Data.DateSaved);
  q.AddUnicodeStringField(QStringLiteral("SavedBy"), Data.SavedBy.left(kSavedByWidth));
  q.AddUnicodeStringField(QStringLiteral("Email"), Data.Email.left(kEmailWidth));
  q.AddUnicodeStringField(QStringLiteral("RepresentativeEmail"), Data.RepresentativeEmail.left(kEmailWidth));
  q.AddUnicodeStringField(QStringLiteral("CRC"), Data.CRC.left(kCRCWidth));
}

// Fills the builder (insert or update) with the given field adder.
template <class TFill>
std::unique_ptr<TQuery> Built(const QString& Table, int ID, TDatabaseType DB, const TFill& Fill) {
  auto q = InsertOrUpdate(Table, ID, DB);
  if (auto* insert = dynamic_cast<TInsertQuery*>(q.get()))
    Fill(*insert);
  else
    Fill(static_cast<TUpdateQuery&>(*q));
  return q;
}

// Runs a line record's statement; an update that finds no row raises.
void WriteLine(TEngineWarehouseDataModule& Module, int ID, const TQuery& Statement) {
  const int rows = ExecuteOnUpdateQuery(Module, Statement.GetQueryText());
  if (ID > 0 && rows == 0 && !TWarehouseStatementRecorder::Current())
    throw Exception(QStringLiteral("No history line with ID %1").arg(ID));
}

}  // namespace

void TListingHistories::NoteHistoriesChanged() { TClosedPeriods::NoteHistoriesChanged(); }

std::unique_ptr<TQuery> TListingHistories::ICListingHeaderStatement(const TICListingHistory& Data) const {
  return Built(QStringLiteral("ICListingHistory"), Data.ID, Module.GetDatabaseType(),
               [&](auto& q) { ListingHeaderFields(q, Data); });
}

std::unique_ptr<TQuery> TListingHistories::LocalListingHeaderStatement(const TLocalListingHistory& Data) const {
  return Built(QStringLiteral("LocalListingHistory"), Data.ID, Module.GetDatabaseType(),
               [&](auto& q) { ListingHeaderFields(q, Data); });
}

std::unique_ptr<TQuery> TListingHistories::RefundListingHeaderStatement(const TRefundListingHistory& Data) const {
  return Built(QStringLiteral("RefundListingHistory"), Data.ID, Module.GetDatabaseType(),
               [&](auto& q) { RefundHeaderFields(q, Data); });
}

int TListingHistories::WriteHeader(const QString& Table, int ID, const TQuery& Statement) {
  const int rows = ExecuteOnUpdateQuery(Module, Statement.GetQueryText());
  if (ID > 0) {
    if (rows == 0 && !TWarehouseStatementRecorder::Current())
      throw Exception(QStringLiteral("No history row with ID %1 in %2").arg(ID).arg(Table));
    return ID;
  }
  // The identity of this insert on this connection, never the table's highest ID, which
  // another running copy may have taken meanwhile.
  try {
    return Module.GetLastInsertedID(Table);
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Unable to Get AutoIncrementValue, with message: ") + e.Message());
  }
}

int TListingHistories::StoreHeader(const QString& Table, int ID, const TQuery& Statement) {
  int id = -1;
  try {
    // The insert and the read of its identity together: a row whose ID cannot be read is not kept.
    TWarehouseTransaction transaction(Module);
    id = WriteHeader(Table, ID, Statement);
    transaction.Commit();
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("Unable to store the history in ") + Table + QStringLiteral(": ") + e.Message());
    id = -1;
  }
  NoteHistoriesChanged();
  return id;
}

int TListingHistories::StoreICListingInHistory(const TICListingHistory& ICListingData) {
  return StoreHeader(QStringLiteral("ICListingHistory"), ICListingData.ID, *ICListingHeaderStatement(ICListingData));
}

int TListingHistories::StoreLocalListingInHistory(const TLocalListingHistory& LocalListingData) {
  return StoreHeader(QStringLiteral("LocalListingHistory"), LocalListingData.ID,
                     *LocalListingHeaderStatement(LocalListingData));
}

int TListingHistories::StoreRefundListingInHistory(const TRefundListingHistory& RefundListingData) {
  return StoreHeader(QStringLiteral("RefundListingHistory"), RefundListingData.ID,
                     *RefundListingHeaderStatement(RefundListingData));
}

void TListingHistories::StoreICListingDetailsInHistory(const TICListingHistoryDetails& D) {
  auto q = Built(QStringLiteral("ICListingHistoryLines"), D.ID, Module.GetDatabaseType(), [&](auto& f) {
    f.AddIntegerField(QStringLiteral("ICListingHistoryID"), D.ICListingHistoryID);
    f.AddStringField(QStringLiteral("VATNumber"), D.VATNumber.left(kVATNumberWidth));
    f.AddDoubleField(QStringLiteral("Amount"), D.Amount, 6);
    f.AddIntegerField(QStringLiteral("ReturnType"), static_cast<int>(D.ReturnType));
    f.AddIntegerField(QStringLiteral("ListingLineType"), static_cast<int>(D.ReturnLineType));
  });
  WriteLine(Module, D.ID, *q);
}

void TListingHistories::StoreLocalListingDetailsRecordInHistory(const TLocalListingHistoryDetails& D) {
  auto q = Built(QStringLiteral("LocalListingHistoryLines"), D.ID, Module.GetDatabaseType(), [&](auto& f) {
    f.AddIntegerField(QStringLiteral("LocalListingHistoryID"), D.LocalListingHistoryID);
    f.AddStringField(QStringLiteral("VATNumber"), D.VATNumber.left(kVATNumberWidth));
    f.AddDoubleField(QStringLiteral("TotalValue"), D.TotalValue, 6);
    f.AddDoubleField(QStringLiteral("TotalValueExclVAT"), D.TotalValueExclVAT, 6);
    f.AddDoubleField(QStringLiteral("TotalVAT"), D.TotalVAT, 6);
  });
  WriteLine(Module, D.ID, *q);
}

void TListingHistories::StoreReverseChargeListingDetailsRecordInHistory(const TReverseChargeListingHistoryDetails& D) {
  auto q = Built(QStringLiteral("ReverseChargeListingHistoryLines"), D.ID, Module.GetDatabaseType(), [&](auto& f) {
    f.AddIntegerField(QStringLiteral("ReverseChargeListingHistoryID"), D.ReverseChargeListingHistoryID);
    f.AddStringField(QStringLiteral("VATNumber"), D.VATNumber.left(kVATNumberWidth));
    f.AddDoubleField(QStringLiteral("TaxableBasis"), D.TaxableBasis, 6);
    f.AddDoubleField(QStringLiteral("VATReversed"), D.VATReversed, 6);
  });
  WriteLine(Module, D.ID, *q);
}

void TListingHistories::StoreRefundListingDetailsInHistory(int aRefundHistoryID, const TRefundListing& aRefundListing) {
  const TDatabaseType db = Module.GetDatabaseType();
  for (int d = 1; d <= aRefundListing.GetNumberOfDocuments(); ++d) {
    const TRefundDocument& D = *aRefundListing.GetRefundDocument(d);
    for (int l = 1; l <= D.LineCount(); ++l) {
      const TRefundLine& L = *D.GetLine(l);
      TInsertQuery q(QStringLiteral("RefundListingHistoryLines"), db);
      q.AddIntegerField(QStringLiteral("RefundListingHistoryID"), aRefundHistoryID);
      q.AddStringField(QStringLiteral("RefundCountry"), CountryToReportingCode(D.RefundCountry));
      q.AddUnicodeStringField(QStringLiteral("SupplierInvoiceNumber"), D.SupplierInvoiceNumber);
      q.AddUnicodeStringField(QStringLiteral("SupplierName"), D.SupplierName);
      q.AddUnicodeStringField(QStringLiteral("SupplierAddress"), D.SupplierAddress);
      q.AddUnicodeStringField(QStringLiteral("SupplierVATNumber"), D.SupplierVATNumber);
      q.AddUnicodeStringField(QStringLiteral("SupplierTaxNumber"), D.SupplierTaxNumber);
      q.AddUnicodeStringField(QStringLiteral("SupplierCountry"), CountryToReportingCode(D.SupplierCountry));
      q.AddDateField(QStringLiteral("InvoiceDate"), D.InvoiceDate);
      q.AddUnicodeStringField(QStringLiteral("InvoiceNumber"), D.InvoiceNumber);
      q.AddDoubleField(QStringLiteral("TaxableBasis"), L.TaxableBasis, 6);
      q.AddDoubleField(QStringLiteral("VAT"), L.VAT, 6);
      q.AddDoubleField(QStringLiteral("VATDeductible"), L.DeductibleVAT, 6);
      q.AddUnicodeStringField(QStringLiteral("Currency"), CurrencyToCode(D.Currency));
      q.AddDoubleField(QStringLiteral("DeductionRate"), L.PercentageDeductibleVAT, 2);
      q.AddUnicodeStringField(QStringLiteral("NatureOfItem"), L.NatureOfItem);
      q.AddUnicodeStringField(QStringLiteral("VATCode"), L.VATCode);
      q.AddUnicodeStringField(QStringLiteral("Description"), L.Description);
      q.AddUnicodeStringField(QStringLiteral("SupplierVATNumberIssuedBy"), D.SupplierVATNumberIssuedBy);
      q.AddIntegerField(QStringLiteral("RefundDocumentType"), static_cast<int>(D.RefundDocumentType));
      q.AddUnicodeStringField(QStringLiteral("DescriptionLanguage"), L.DescriptionLanguage);
      q.AddUnicodeStringField(QStringLiteral("ImportDocumentNumber"), L.ImportDocumentNumber);
      q.AddUnicodeStringField(QStringLiteral("ImportReferenceInformation"), L.ImportReferenceInformation);
      q.AddUnicodeStringField(QStringLiteral("SupplierAddress_Nr"), D.SupplierAddress_Nr);
      q.AddUnicodeStringField(QStringLiteral("SupplierAddress_Zip"), D.SupplierAddress_Zip);
      q.AddUnicodeStringField(QStringLiteral("SupplierAddress_City"), D.SupplierAddress_City);
      q.AddUnicodeStringField(QStringLiteral("SupplierTAXNumberIssuedBy"), D.SupplierTaxNumberCountry);
      q.AddDoubleField(QStringLiteral("ProRata"), L.ProRata, 2);
      q.AddUnicodeStringField(QStringLiteral("RefundingCountry"), CountryToReportingCode(D.RefundingCountry));
      q.AddDoubleField(QStringLiteral("VATAmount"), L.VATAmount, 6);
      q.AddUnicodeStringField(QStringLiteral("SupplierAddress_POBox"), D.SupplierAddress_POBox);
      q.AddUnicodeStringField(QStringLiteral("SupplierCode"), D.SupplierCode);
      ExecuteOnUpdateQuery(Module, q.GetQueryText());
    }
  }
}

int TListingHistories::StoreRefundListingWithDetailsInHistory(const TRefundListingHistory& Header,
                                                              const TRefundListing& Listing) {
  return StoreWithDetails(QStringLiteral("RefundListingHistory"), Header.ID, *RefundListingHeaderStatement(Header),
                          [&](int id) { StoreRefundListingDetailsInHistory(id, Listing); });
}

bool TListingHistories::ListingExists(const QString& Table, int UserID, TCountry Country, int ReturnType,
                                      int ListingYear, int ListingPeriod, TVATReturnPeriodTimeType ListingPeriodType,
                                      TDateTime& CreationDate, QString& Creator) {
  CreationDate = 0;
  Creator.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    const QString statement =
        QStringLiteral("SELECT ID, DateSaved, SavedBy FROM [") + Table + QStringLiteral("] WHERE ((UserID IN (") +
        TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND (Country = ") +
        Plain(CountryToReportingCode(Country), db) + QStringLiteral(") AND (ReturnType = ") + Int(ReturnType) +
        QStringLiteral(") AND (ReturnYear = ") + Int(ListingYear) + QStringLiteral(") AND (ReturnPeriod = ") +
        Int(ListingPeriod) + QStringLiteral(") AND (ReturnPeriodType = ") + Int(ListingPeriodType) +
        QStringLiteral("))");
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(statement);
    if (q.IsEmpty()) return false;
    q.First();
    CreationDate = q.FieldByName(QStringLiteral("DateSaved")).AsDateTime();
    Creator = q.FieldByName(QStringLiteral("SavedBy")).AsString();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TListingHistories::ICListingExists(int UserID, TCountry Country, int ReturnType, int ListingYear,
                                        int ListingPeriod, TVATReturnPeriodTimeType ListingPeriodType,
                                        TDateTime& CreationDate, QString& Creator) {
  return ListingExists(QStringLiteral("ICListingHistory"), UserID, Country, ReturnType, ListingYear, ListingPeriod,
                       ListingPeriodType, CreationDate, Creator);
}

bool TListingHistories::LocalListingExists(int UserID, TCountry Country, int ListingType, int ListingYear,
                                           int ListingPeriod, TVATReturnPeriodTimeType ListingPeriodType,
                                           TDateTime& CreationDate, QString& Creator) {
  return ListingExists(QStringLiteral("LocalListingHistory"), UserID, Country, ListingType, ListingYear, ListingPeriod,
                       ListingPeriodType, CreationDate, Creator);
}

namespace {

// The conditions of the EC-listing tests and the withdrawal: the company alone, any submission
// lying within the dates.
QString ECListingConditions(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType, TDateTime StartDate,
                            TDateTime EndDate, TDatabaseType db) {
  return QStringLiteral("WHERE (UserID = ") + Int(UserID) + QStringLiteral(") AND (Country = ") +
         Plain(CountryToReportingCode(Country), db) + QStringLiteral(") AND (ReturnType = ") + Int(ReturnType) +
         QStringLiteral(") AND (ReturnPeriodType = ") + Int(ReturnPeriodType) +
         QStringLiteral(") AND (ReturnStartDate >= ") + DateLiteral(StartDate, db) +
         QStringLiteral(") AND (ReturnEndDate <= ") + DateLiteral(EndDate, db) + QStringLiteral(") ");
}

}  // namespace

bool TListingHistories::ECListingHistoryExists(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType,
                                               TDateTime StartDate, TDateTime EndDate) {
  try {
    TPooledQuery read(Module);
    return !read
                .Open(QStringLiteral(" SELECT TOP 1 ID FROM ICListingHistory ") +
                      ECListingConditions(UserID, Country, ReturnType, ReturnPeriodType, StartDate, EndDate,
                                          Module.GetDatabaseType()))
                .IsEmpty();
  } catch (const Exception&) {
    return false;
  }
}

bool TListingHistories::DeleteECListingHistory(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType,
                                               TDateTime StartDate, TDateTime EndDate) {
  TADOConnection& connection = Module.EngineWarehouseConnection();
  const bool wasClosed = !connection.Connected();
  bool deleted = false;
  try {
    if (wasClosed) connection.Open();
    TWarehouseTransaction transaction(Module);
    QStringList ids;
    {
      TPooledQuery read(Module);
      TWarehouseQuery& q = read.Open(QStringLiteral(" SELECT ID FROM ICListingHistory ") +
                                     ECListingConditions(UserID, Country, ReturnType, ReturnPeriodType, StartDate,
                                                         EndDate, Module.GetDatabaseType()));
      for (q.First(); !q.Eof(); q.Next()) ids << QString::number(q.Fields(0).AsInteger());
    }
    if (!ids.isEmpty()) {
      const QString list = ids.join(QStringLiteral(", "));
      TPooledQuery(Module).Execute(QStringLiteral("DELETE FROM ICListingHistory WHERE ID IN (") + list +
                                   QStringLiteral(")"));
      TPooledQuery(Module).Execute(QStringLiteral("DELETE FROM ICListingHistoryLines WHERE ICListingHistoryID IN (") +
                                   list + QStringLiteral(")"));
      transaction.Commit();
      deleted = true;
    }
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("DeleteECListingHistory - ") + e.Message());
    deleted = false;
  }
  Module.ECListingExistsBuffer.clear();
  NoteHistoriesChanged();
  if (wasClosed && connection.Connected() && !connection.InTransaction()) connection.Close();
  return deleted;
}

bool TListingHistories::GetECListingHistory(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                                            TECListingHistoryListLines* ECListingHistoryListLines) {
  if (!ECListingHistoryListLines) return false;
  const TDatabaseType db = Module.GetDatabaseType();
  const QString statement =
      QStringLiteral(
          " SELECT ICListingHistory.ReturnType, ICListingHistory.ReturnPeriodType, ICListingHistory.ReturnStartDate, "
          "ICListingHistory.ReturnEndDate, Companies.Code FROM ICListingHistory LEFT JOIN Companies ON "
          "ICListingHistory.UserID = Companies.ID WHERE (ICListingHistory.ReturnStartDate >= ") +
      DateLiteral(StartDate, db) + QStringLiteral(") AND (ICListingHistory.ReturnEndDate <= ") +
      DateLiteral(EndDate, db) + QStringLiteral(") AND (ICListingHistory.UserID IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND (ICListingHistory.Country = ") +
      Plain(CountryToReportingCode(Country), db) +
      QStringLiteral(
          ") ORDER BY ICListingHistory.ReturnStartDate, ICListingHistory.ReturnEndDate, ICListingHistory.ReturnType, "
          "ICListingHistory.ReturnPeriodType, Companies.Code");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  ECListingHistoryListLines->clear();
  for (q.First(); !q.Eof(); q.Next())
    ECListingHistoryListLines->push_back(std::make_unique<TECListingHistoryListLine>(
        static_cast<TICListingType>(q.Fields(0).AsInteger()),
        static_cast<TVATReturnPeriodTimeType>(q.Fields(1).AsInteger()), q.Fields(2).AsDateTime(),
        q.Fields(3).AsDateTime(), q.Fields(4).AsString()));
  return true;
}

void TListingHistories::GetCountriesFromECListingHistory(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                         TCountryCollection& CountryList) {
  CountryList.Clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral(" SELECT DISTINCT Country FROM ICListingHistory WHERE (UserID IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND (ReturnStartDate >= ") +
      DateLiteral(StartDate, db) + QStringLiteral(") AND (ReturnEndDate <= ") + DateLiteral(EndDate, db) +
      QStringLiteral(") ORDER BY Country "));
  for (q.First(); !q.Eof(); q.Next()) CountryList.AddIfNotContains(CodeToCountry(q.Fields(0).AsString(), laNoCountry));
}
