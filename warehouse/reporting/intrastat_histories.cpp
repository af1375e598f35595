/*
 * Stores, finds, lists and deletes the history of Intrastat and Extrastat returns, mostly by
 * handing a table name and the arguments to the shared history_tables functions. A history
 * consists of a header row and line rows that carry the header's ID, so the header has to be
 * stored before its lines. Intrastat lines are stored field by field, Extrastat lines as one block
 * of text. The lookups, lists and the delete work on the Intrastat tables only.
 */
#include "warehouse/reporting/intrastat_histories.h"

#include "foundation/currency.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

// These names select the header table in the calls below. The line tables are named where they are
// used, and their link columns are the header name followed by ID.
const QString kIntrastatHistory = QStringLiteral("IntrastatHistory");
const QString kExtrastatHistory = QStringLiteral("ExtrastatHistory");

}  // namespace

// Only builds the statement and hands over its ownership; nothing is sent to the database here.
// The Extrastat version differs in its table and in the last argument.
std::unique_ptr<TQuery> TIntrastatHistories::IntrastatHeaderStatement(const TIntrastatHistory& Data) const {
  return history_tables::PeriodHeaderStatement(kIntrastatHistory, Data, Module.GetDatabaseType(), false);
}

std::unique_ptr<TQuery> TIntrastatHistories::ExtrastatHeaderStatement(const TExtrastatHistory& Data) const {
  return history_tables::PeriodHeaderStatement(kExtrastatHistory, Data, Module.GetDatabaseType(), true);
}

// The statement is a temporary that lives until StoreHeader returns, so it may be used during the
// call but not kept after it. The record is const, which means the caller learns the outcome from
// the return value and not from IntrastatData.ID.
int TIntrastatHistories::SaveIntrastatHistory(const TIntrastatHistory& IntrastatData) {
  return history_tables::StoreHeader(Module, kIntrastatHistory, IntrastatData.ID,
                                     *IntrastatHeaderStatement(IntrastatData), history_tables::CloseOf(IntrastatData));
}

int TIntrastatHistories::StoreExtrastatInHistory(const TExtrastatHistory& ExtrastatData) {
  return history_tables::StoreHeader(Module, kExtrastatHistory, ExtrastatData.ID,
                                     *ExtrastatHeaderStatement(ExtrastatData), history_tables::CloseOf(ExtrastatData));
}

// Writes one line under the header given by IntrastatHistoryID. The lambda takes its argument as
// auto&, so it works with whatever statement type StoreLine passes in, and it captures D by
// reference for use during the call.
void TIntrastatHistories::SaveIntrastatHistoryLines(const TIntrastatHistoryDetails& D) {
  history_tables::StoreLine(Module, QStringLiteral("IntrastatHistoryLines"), D.ID, [&](auto& f) {
    f.AddIntegerField(QStringLiteral("IntrastatHistoryID"), D.IntrastatHistoryID);
    // Texts are cut to a fixed length before they are stored, without any notice to the caller.
    // Shorter texts are left as they are.
    f.AddStringField(QStringLiteral("IntrastatCode"), D.IntrastatCode.left(20));
    f.AddDoubleField(QStringLiteral("Quantity1"), D.Quantity1, 6);
    f.AddStringField(QStringLiteral("Unit1"), D.Unit1.left(50));
    f.AddDoubleField(QStringLiteral("Quantity2"), D.Quantity2, 6);
    f.AddStringField(QStringLiteral("Unit2"), D.Unit2.left(50));
    f.AddStringField(QStringLiteral("CountryOfTransaction"), CountryToReportingCode(D.CountryOfTransaction));
    // Only two characters are kept, so a reference of ABC is stored as AB.
    f.AddStringField(QStringLiteral("UserReference"), D.UserReference.left(2));
    // Stored as the number of the enum value; renumbering the enum would change the meaning of
    // rows already stored.
    f.AddIntegerField(QStringLiteral("TransactionType"), static_cast<int>(D.TransactionType));
    f.AddStringField(QStringLiteral("Region"), D.Region.left(50));
    f.AddDoubleField(QStringLiteral("InvoiceValue"), D.InvoiceValue, 4);
    f.AddDoubleField(QStringLiteral("StatisticalValue"), D.StatisticalValue, 4);
    f.AddStringField(QStringLiteral("Currency"), CurrencyToCode(D.Currency));
    f.AddIntegerField(QStringLiteral("TransportMethod"), D.TransportMethod);
    f.AddIntegerField(QStringLiteral("DeliveryCondition"), D.DeliveryCondition);
    f.AddStringField(QStringLiteral("CountryOfOrigin"), CountryToReportingCode(D.CountryOfOrigin));
    f.AddStringField(QStringLiteral("Harbour"), D.Harbour.left(100));
    f.AddStringField(QStringLiteral("VATNumber"), D.VATNumber.left(100));
    f.AddStringField(QStringLiteral("Description"), D.Description.left(200));
    f.AddDoubleField(QStringLiteral("CommercialValueForeignCurrency"), D.CommercialValueForeignCurrency, 4);
    // The column name ends like this on purpose of matching the field; the text has to equal the
    // name in the table.
    f.AddDoubleField(QStringLiteral("StatisticalValueForeignCurrenc"), D.StatisticalValueForeignCurrenc, 4);
    f.AddStringField(QStringLiteral("ForeignCurrency"), CurrencyToCode(D.ForeignCurrency));
    f.AddStringField(QStringLiteral("VATPartner"), D.VATPartner.left(100));
    f.AddDateField(QStringLiteral("Period"), D.Period);
    f.AddStringField(QStringLiteral("Invoices"), D.Invoices.left(100));
    f.AddStringField(QStringLiteral("InvoiceIDs"), D.InvoiceIDs.left(100));
  });
}

// Always inserts a new row and never updates one, so a second call for the same header adds a
// second row. The text is passed on in full, without the cutting that Intrastat lines get.
void TIntrastatHistories::StoreExtrastatDetailsInHistory(int ExtrastatHistoryID, const QString& ExtrastatLineData) {
  TInsertQuery q(QStringLiteral("ExtrastatHistoryLines"), Module.GetDatabaseType());
  q.AddIntegerField(QStringLiteral("ExtrastatHistoryID"), ExtrastatHistoryID);
  // A Unicode literal: the XML keeps every character of the lines on every database.
  q.AddUnicodeStringField(QStringLiteral("ExtrastatLineData"), ExtrastatLineData);
  ExecuteOnUpdateQuery(Module, q.GetQueryText());
}

// Looks for a history by year, period number and period type, and passes CreationDate and Creator
// on by reference to be filled.
bool TIntrastatHistories::IntrastatHistoryExists(int UserID, TCountry Country, int ListingType, int ListingYear,
                                                 int ListingPeriod, TVATReturnPeriodTimeType ListingPeriodType,
                                                 TDateTime& CreationDate, QString& Creator) {
  return history_tables::HistoryExists(Module, kIntrastatHistory, UserID, Country, ListingType, ListingYear,
                                       ListingPeriod, ListingPeriodType, CreationDate, Creator);
}

// Asks by start and end date instead of by year and period number, and returns no details about
// what was found.
bool TIntrastatHistories::IntrastatHistoryExist2(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType,
                                                 TDateTime StartDate, TDateTime EndDate) {
  return history_tables::HistoryWithinDatesExists(Module, kIntrastatHistory, UserID, Country, ReturnType,
                                                  ReturnPeriodType, StartDate, EndDate);
}

// The delete needs the header table, the line table and the column that links them, given in that
// order.
bool TIntrastatHistories::DeleteIntrastatHistory(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType,
                                                 TDateTime StartDate, TDateTime EndDate) {
  const bool deleted = history_tables::DeleteHistoryWithinDates(
      Module, {kIntrastatHistory, QStringLiteral("IntrastatHistoryLines"), QStringLiteral("IntrastatHistoryID")},
      UserID, Country, ReturnType, ReturnPeriodType, StartDate, EndDate);
  // Emptied after the delete, and whether or not a row was removed, so that no entry from before
  // it stays in the module's buffer. The whole buffer goes, not just the entries of this user or
  // country.
  Module.IntrastatExistsBuffer.clear();
  return deleted;
}

bool TIntrastatHistories::GetIntrastatHistory(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                                              TIntrastatHistoryListLines* IntrastatHistoryListLines) {
  return history_tables::ReadHistoryListLines(Module, kIntrastatHistory, UserID, Country, StartDate, EndDate,
                                              IntrastatHistoryListLines);
}

// Takes no country, unlike GetIntrastatHistory, because the countries are the result here; they
// are delivered through CountryList.
void TIntrastatHistories::GetCountriesFromIntrastatHistory(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                           TCountryCollection& CountryList) {
  history_tables::ReadHistoryCountries(Module, kIntrastatHistory, UserID, StartDate, EndDate, CountryList);
}
