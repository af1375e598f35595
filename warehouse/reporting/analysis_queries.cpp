/*
 * Builds SQL over the stored invoice lines and folds the rows into summary lines, or lists the
 * invoices behind one summary line as text. Both paths first ask CombinationsOfType for the
 * reporting combinations of the analysis type. Account types and the details use their IDs inside
 * the statement; the VAT-code and generic summaries compare them with each row in memory. Rows are
 * read mostly by column number, so the SELECT lists, CurrencySet and the reading code must change
 * together. The summary also relies on the ORDER BY of its statements, because only consecutive
 * rows with the same key are added up.
 */
#include "warehouse/reporting/analysis_queries.h"

#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/store/reporting_combination_queries.h"
#include "warehouse/schema/pooled_query.h"

using namespace master_data;

namespace {

// These three tests and anaBookingInformation divide the types without overlap. The account group
// is whatever is left over, so a new enum value lands there, and AccountNumberField then groups it
// by LineVATCode until it gets a case of its own.
bool IsVATCodeType(TAnalysisType T) { return T == anaVATCode || T == anaVATCodeMainCodeOnly; }
bool IsGenericType(TAnalysisType T) { return T == anaVATCodeGeneric || T == anaVATCodeGenericMainCodeOnly; }
bool IsAccountType(TAnalysisType T) { return !IsVATCodeType(T) && !IsGenericType(T) && T != anaBookingInformation; }

// The combinations that a type matches its rows with.
void CombinationsOfType(TEngineWarehouseDataModule& Module, int UserID, TDateTime StartDate, TDateTime EndDate,
                        TCountry Country, TAnalysisType Type, TReportingCombinationList& List) {
  // For booking information no branch applies and the list stays empty; its statements do not use
  // combinations.
  TReportingCombinationQueries lists(Module);
  List.clear();
  if (IsVATCodeType(Type)) {
    // The last argument but one asks for main codes only, and is true just for the MainCodeOnly
    // variant of the type.
    lists.GetReportingCombinationsActiveInPeriod(UserID, StartDate, EndDate, Country, Type == anaVATCodeMainCodeOnly, &List);
  } else if (IsGenericType(Type)) {
    const bool main = Type == anaVATCodeGenericMainCodeOnly;
    // Generic codes are looked up under the fixed user IDs -100 and, only when that gives nothing,
    // -101, not under the company asked for. The two sets are therefore never mixed in one list.
    lists.GetReportingCombinationsActiveInPeriod(-100, StartDate, EndDate, Country, main, &List);
    if (List.empty()) lists.GetReportingCombinationsActiveInPeriod(-101, StartDate, EndDate, Country, main, &List);
  } else if (IsAccountType(Type)) {
    // Account types look at the start date alone, so a combination that becomes active later in
    // the period is not asked for here.
    lists.GetActiveReportingCombinations(UserID, StartDate, false, &List);
  }
}

// Gives the text that goes between the brackets of an SQL In ( ). Empty brackets are not valid
// SQL, so both callers test the list for emptiness before they use the result.
QString CombinationIDs(const TReportingCombinationList& List) {
  std::vector<int> ids;
  for (const auto& c : List) ids.push_back(c->ID());
  return TCompanyCombinationStore::ArrIntToStr(ids);
}

// Follows the code (column 0) and the first excl. VAT sum (column 1) in a SELECT list, so its own
// columns are 2 to 12. AddDataSetFieldsToTAnalysisListingLine reads them by these numbers: a
// column added or moved here shifts the amounts. The text ends in a comma, so a statement must add
// at least one more column after it.
const QString kSums = QStringLiteral(
    "Sum([Invoice Lines].[Value VAT]) AS SomVanValueVAT, [Invoice Properties].Currency, Sum([Invoice Lines].[Value "
    "Excl VAT 2]) AS SomVanValueExclVAT2, Sum([Invoice Lines].[Value VAT 2]) AS SomVanValueVAT2, [Invoice "
    "Properties].[Extra Currency], Sum([Invoice Lines].[Value Excl VAT 3]) AS SumOfValueExclVAT3, Sum([Invoice "
    "Lines].[Value VAT 3]) AS SumOfValueVAT3, [Invoice Properties].Currency3, Sum([Invoice Lines].VATReversed) AS "
    "SumOfVATReversed, Sum([Invoice Lines].VATReversed2) AS SumOfVATReversed2, Sum([Invoice Lines].VATReversed3) AS "
    "SumOfVATReversed3, ");
// The currencies are selected without an aggregate and so must be in the GROUP BY. One code can
// then give several rows: with documents in EUR and in USD it gives at least two, which the
// reading loop adds to the same line.
const QString kCurrencyColumns =
    QStringLiteral("[Invoice Properties].Currency, [Invoice Properties].[Extra Currency], [Invoice Properties].Currency3 ");
const QString kLinesFrom = QStringLiteral(
    "FROM (Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN "
    "[Invoice Lines] ON [Invoice Properties].ID = [Invoice Lines].[Invoice properties ID] ");

// Which of the three currency sets of a row is the wanted currency: 0, 1, or 2 for the third
// (also when none is).
int CurrencySet(const TADOQuery& q, int First, int Extra, TCurrency Wanted) {
  // The sets are tried in order, so the first one wins when two sets carry the same currency. The
  // result is used as a multiplier: each set takes three neighbouring columns, and set n starts 3
  // * n columns after the first.
  if (CodeToCurrency(q.Fields(First).AsString()) == Wanted) return 0;
  if (CodeToCurrency(q.Fields(Extra).AsString()) == Wanted) return 1;
  return 2;
}

// Puts the invoice number between apostrophes in the text lines and doubles those inside it: A'1
// becomes 'A''1'. Texts in the SQL statements go through Unicode instead.
QString Quoted(const QString& Text) { return u'\'' + QString(Text).replace(u'\'', QStringLiteral("''")) + u'\''; }
// The decimal sign is a point whatever the locale, so 1234.5 becomes 1234.50.
QString Money(double Value) { return QString::asprintf("%.2f", Value); }
QString IsoDay(TDateTime Value) { return SerialToDate(Value).toString(Qt::ISODate); }

}  // namespace

// Each account field has a plain and a MainCodeOnly type that share one column; the difference
// between them does not show in the column name. The result is pasted into SQL as an identifier
// and also selects the caption of the details, so a new name needs a caption there too.
QString TAnalysisQueries::AccountNumberField(TAnalysisType Type) {
  switch (Type) {
    case anaAcountNumber:
    case anaAcountNumberMainCodeOnly:
      return QStringLiteral("AccountNumber");
    case anaAccountNumberVAT:
    case anaAccountNumberVATMainCodeOnly:
      return QStringLiteral("AccountNumberVAT");
    case anaAccountNumberDeductVAT:
    case anaAccountNumberDeductVATMainCodeOnly:
      return QStringLiteral("AccountNumberDeductVAT");
    case anaAccountNumberNonDeductVAT:
    case anaAccountNumberNonDeductVATMainCodeOnly:
      return QStringLiteral("AccountNumberNonDeductVAT");
    case anaAccountNumberReversedVAT:
    case anaAccountNumberReversedVATMainCodeOnly:
      return QStringLiteral("AccountNumberReversedVAT");
    default:
      return QStringLiteral("LineVATCode");
  }
}

void TAnalysisQueries::AddDataSetFieldsToTAnalysisListingLine(const TADOQuery& q, TAnalysisListingLine& line,
                                                               TCountry ListingCountry, TDateTime TransactionDate,
                                                               TAnalysisType AnalysisType) {
  // Amounts are added while country, code and currency are overwritten, so calling this for
  // several rows builds one line from them. The caller has to pass a new line when the key
  // changes.
  line.Country = ListingCountry;
  line.Code = q.Fields(0).AsString();
  if (AnalysisType == anaBookingInformation) {
    // A booking row has a single amount in its own currency and no VAT, so no currency set is
    // chosen. The two names are aliases given in the booking statement and must stay the same
    // there.
    line.TaxableBasis += q.FieldByName(QStringLiteral("BookAmount")).AsFloat();
    line.Currency = CodeToCurrency(q.FieldByName(QStringLiteral("BookCurr")).AsString());
    line.VAT = 0;
    line.VATReversed = 0;
    return;
  }
  // Columns counted from 0: excl, VAT and currency of each set at 1-3, 4-6 and 7-9, the
  // reversed VAT of the sets at 10-12.
  const int set = CurrencySet(q, 3, 6, GetCountryCurrency(ListingCountry, TransactionDate));
  // With the second set (1) this reads column 4 for the basis, 5 for the VAT, 6 for the currency
  // and 11 for the reversed VAT. The reversed amounts stand together behind the three sets, which
  // is why they move by 1 and not by 3.
  line.TaxableBasis += q.Fields(1 + 3 * set).AsFloat();
  line.VAT += q.Fields(2 + 3 * set).AsFloat();
  line.VATReversed += q.Fields(10 + set).AsFloat();
  line.Currency = CodeToCurrency(q.Fields(3 + 3 * set).AsString());
}

void TAnalysisQueries::GetAnalysisData(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                                       TAnalysisListingLines* resultList, TAnalysisType ReturnType,
                                       std::vector<int>* ParentFiles) {
  // Without a result list the method leaves before it touches ParentFiles, which then keeps its
  // old contents.
  if (!resultList) return;
  resultList->clear();
  if (ParentFiles) ParentFiles->clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TReportingCombinationList combinations;
  CombinationsOfType(Module, UserID, StartDate, EndDate, Country, ReturnType, combinations);
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  // Both days are included. The fragment ends in AND, as the company fragment does, so a further
  // condition has to follow them.
  const QString dates = QStringLiteral("((Documents.[Transaction Date])>=") + DateLiteral(StartDate, db) +
                        QStringLiteral(" AND (Documents.[Transaction Date])<=") + DateLiteral(EndDate, db) +
                        QStringLiteral(") AND ");
  const QString company = QStringLiteral("((Documents.[User ID]) In (") + users + QStringLiteral(")) AND ");
  const QString empty = Unicode(QString(), db);

  QString statement;
  if (IsVATCodeType(ReturnType)) {
    // Takes the lines whose generic code is empty or NULL. The country is not a condition here; it
    // counts through the combinations that the loop compares the rows with. The user ID is
    // selected and grouped on because that comparison is made per company, so companies with the
    // same code come as separate rows.
    statement = QStringLiteral("SELECT [Invoice Lines].LineVATCode, Sum([Invoice Lines].[Value Excl VAT]) AS SomVanValueExclVAT, ") +
                kSums + QStringLiteral("Documents.[User ID], Documents.ParentDocumentID ") + kLinesFrom +
                QStringLiteral("WHERE ((([Invoice Lines].GenericVATCode = ") + empty +
                QStringLiteral(") OR ([Invoice Lines].GenericVATCode IS NULL)) AND ") + company + dates +
                QStringLiteral("(Documents.ReportingDocumentType = 1)) GROUP BY [Invoice Lines].LineVATCode, "
                               "Documents.ParentDocumentID, Documents.[User ID], ") +
                kCurrencyColumns + QStringLiteral("ORDER BY [Invoice Lines].LineVATCode");
  } else if (IsGenericType(ReturnType)) {
    // The country is recognised by the first letters of the line's VAT code. Greece has two
    // prefixes, GR and EL, and the OR of both stands in its own brackets so that the minimum
    // length of 8 applies to either.
    const QString having =
        Country == laGR
            ? QStringLiteral("HAVING (((([Invoice Lines].LineVATCode) LIKE ") +
                  TQueryField::FormatQuerySearchFieldWildcards(QStringLiteral("GR%"), db) +
                  QStringLiteral(") OR ([Invoice Lines].LineVATCode) LIKE ") +
                  TQueryField::FormatQuerySearchFieldWildcards(QStringLiteral("EL%"), db) + QStringLiteral(") AND ")
            : QStringLiteral("HAVING ((([Invoice Lines].LineVATCode) LIKE ") +
                  TQueryField::FormatQuerySearchFieldWildcards(CountryToReportingCode(Country) + u'%', db) +
                  QStringLiteral(") AND ");
    // Here the line's own VAT code is column 0 and becomes the Code of the summary line, while the
    // generic code serves as the key for matching and adding up.
    statement = QStringLiteral("SELECT [Invoice Lines].LineVATCode, Sum([Invoice Lines].[Value Excl VAT]) AS SomVanValueExclVAT, ") +
                kSums + QStringLiteral("[Invoice Lines].GenericVATCode, Documents.ParentDocumentID ") + kLinesFrom +
                QStringLiteral("WHERE ((([Invoice Lines].GenericVATCode <> ") + empty +
                QStringLiteral(") OR NOT ([Invoice Lines].GenericVATCode IS NULL)) AND ") + company + dates +
                QStringLiteral("(Documents.ReportingDocumentType = 1)) GROUP BY [Invoice Lines].LineVATCode, "
                               "[Invoice Lines].GenericVATCode, Documents.ParentDocumentID, ") +
                kCurrencyColumns + having + QStringLiteral("((Len(LineVATCode))>=8)) ") +
                QStringLiteral("ORDER BY [Invoice Lines].LineVATCode, [Invoice Lines].GenericVATCode");
  } else if (ReturnType == anaBookingInformation) {
    // Grouping on InvPropID gives a row per invoice, account and currency. The order by account
    // and currency brings the rows of one summary line together again.
    statement = QStringLiteral(
                    "SELECT BookingInformation.AccountNumber, SUM(BookingInformation.Amount) AS BookAmount, "
                    "BookingInformation.Currency AS BookCurr, BookingInformation.InvPropID, Documents.ParentDocumentID "
                    "FROM Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID] "
                    "INNER JOIN BookingInformation ON [Invoice Properties].ID = BookingInformation.InvPropID WHERE "
                    "(Documents.[User ID] IN (") +
                users + QStringLiteral(")) AND (Documents.[Transaction Date] >= ") + DateLiteral(StartDate, db) +
                QStringLiteral(") AND (Documents.[Transaction Date] <= ") + DateLiteral(EndDate, db) +
                QStringLiteral(") AND (Documents.ReportingDocumentType = 1) ") +
                QStringLiteral("GROUP BY Documents.ParentDocumentID, BookingInformation.AccountNumber, ") +
                QStringLiteral("BookingInformation.Currency, BookingInformation.InvPropID ") +
                QStringLiteral("ORDER BY BookingInformation.AccountNumber, BookCurr ");
  } else {
    // The statement needs at least one combination ID; both output lists have been cleared by now
    // and stay empty.
    if (combinations.empty()) return;  // nothing to group by
    // The join repeats an invoice line for each combination with its VAT code and company. The ID
    // list keeps out combinations that are not active, which would otherwise count the same
    // amounts again.
    statement = QStringLiteral("SELECT [Invoice Lines].#AccountNumberField#, Sum([Invoice Lines].[Value Excl VAT]) AS [SumOfValueExclVAT], ") +
                kSums + QStringLiteral("Documents.ParentDocumentID FROM ((Documents INNER JOIN [Invoice Properties] ON "
                                       "Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN [Invoice Lines] ON "
                                       "[Invoice Properties].ID = [Invoice Lines].[Invoice properties ID]) INNER JOIN "
                                       "ReportingCombinations ON ([Invoice Lines].LineVATCode = ReportingCombinations.VATCode) "
                                       "AND (Documents.[User ID] = ReportingCombinations.UserID) WHERE "
                                       "(((ReportingCombinations.Country)=") +
                Unicode(CountryToReportingCode(Country), db) + QStringLiteral(") AND ") + company + dates +
                QStringLiteral("((ReportingCombinations.ID) In (") + CombinationIDs(combinations) +
                QStringLiteral(")) AND Documents.ReportingDocumentType = 1) GROUP BY [Invoice Lines].#AccountNumberField#, "
                               "Documents.ParentDocumentID, ") +
                kCurrencyColumns + QStringLiteral("ORDER BY [Invoice Lines].#AccountNumberField#");
    // Replaces every occurrence, so the SELECT, GROUP BY and ORDER BY name the same column.
    statement.replace(QStringLiteral("#AccountNumberField#"), AccountNumberField(ReturnType));
  }

  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  QString previousKey;
  for (q.First(); !q.Eof(); q.Next()) {
    // The key decides which rows share a summary line. Codes are compared without regard to case;
    // for bookings the currency is part of the key, so account 4000 with 10 and 5 in EUR and 7 in
    // USD gives two lines, 15 and 7.
    QString key;
    try {
      if (IsGenericType(ReturnType))
        key = q.FieldByName(QStringLiteral("GenericVATCode")).AsString().toLower();
      else if (ReturnType == anaBookingInformation)
        key = q.FieldByName(QStringLiteral("AccountNumber")).AsString().toUpper() +
              q.FieldByName(QStringLiteral("BookCurr")).AsString();
      else
        key = q.Fields(0).AsString().toLower();
    } catch (const Exception&) {
      // An unreadable key does not end the report. A generic row is then skipped below, while an
      // account or booking row still goes on with the empty key.
      key.clear();
    }

    const TReportingCombination* matched = nullptr;
    if (IsVATCodeType(ReturnType)) {
      const int rowUser = q.FieldByName(QStringLiteral("User ID")).AsInteger();
      // The first combination with the row's code and company is taken, so the order of the list
      // decides which transaction number is used. The main-code type also demands the right
      // country and a MainVATCode below 2. A row without a match adds nothing, not even its parent
      // file.
      for (const auto& c : combinations) {
        if (c->VATCode().toLower() != key || c->UserID() != rowUser) continue;
        if (ReturnType == anaVATCodeMainCodeOnly && (c->Country() != Country || c->MainVATCode() >= 2)) continue;
        matched = c.get();
        break;
      }
      if (!matched) continue;
    } else if (IsGenericType(ReturnType)) {
      if (key.isEmpty()) continue;
      // Separates an unknown generic code from a rejected one. A code that is in no combination is
      // still reported, without a transaction number; a code found only with a MainVATCode of 2 or
      // more is dropped in the main-code type.
      bool seen = false;
      for (const auto& c : combinations) {
        if (c->VATCode().toLower() != key) continue;
        seen = true;
        if (ReturnType == anaVATCodeGenericMainCodeOnly && c->MainVATCode() >= 2) continue;
        matched = c.get();
        break;
      }
      if (seen && !matched) continue;
    }

    // Skipped rows never get here, so they do not change previousKey and the used rows before and
    // after them can still share a line.
    if (resultList->empty() || key != previousKey) resultList->push_back(std::make_unique<TAnalysisListingLine>());
    previousKey = key;
    TAnalysisListingLine& line = *resultList->back();
    // Combinations of the other companies in the user list let their rows count but do not supply
    // the transaction number. Account and booking types match nothing here, so their number stays
    // 0.
    if (matched && (matched->UserID() == UserID || matched->UserID() == -100 || matched->UserID() == -101))
      line.TransactionID = matched->ZarnTransactionID();
    // The start date settles the country's currency for the whole summary, not the date of each
    // document.
    AddDataSetFieldsToTAnalysisListingLine(q, line, Country, StartDate, ReturnType);
    if (ParentFiles) {
      try {
        // A parent file that cannot be read is left out and its amounts still count, so positions
        // in this list do not correspond to rows or summary lines.
        ParentFiles->push_back(q.FieldByName(QStringLiteral("ParentDocumentID")).AsInteger());
      } catch (const Exception&) {
      }
    }
  }
}

bool TAnalysisQueries::GetAnalysisLineDetails(int UserID, TDateTime StartDate, TDateTime EndDate, const QString& Code,
                                              TAnalysisDetailLines* DataList, TAnalysisType ReturnType,
                                              TCountry Country) {
  if (!DataList) return false;
  DataList->clear();
  const TDatabaseType db = Module.GetDatabaseType();
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  bool listed = false;

  if (ReturnType == anaBookingInformation) {
    // Splits at the first separator: 4000_@_EUR has it at position 4, which gives account 4000
    // and, from position 7, currency EUR. Without a separator the list stays empty, without even a
    // caption.
    const int at = Code.indexOf(QStringLiteral("_@_"));
    if (at < 0) return false;
    const QString account = Code.left(at), currency = Code.mid(at + 3);
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(
        QStringLiteral(
            "SELECT [Invoice Properties].[Invoice Number], [Invoice Properties].[Invoice Date], BookingInformation.Amount, "
            "[Invoice Properties].DocumentType, Companies.Code, Documents.ID FROM BookingInformation INNER JOIN [Invoice "
            "Properties] ON BookingInformation.InvPropID = [Invoice Properties].ID INNER JOIN Documents ON [Invoice "
            "Properties].[Document ID] = Documents.ID INNER JOIN Companies ON Documents.[User ID] = Companies.ID WHERE "
            "(BookingInformation.Currency = ") +
        Unicode(currency, db) + QStringLiteral(") AND (BookingInformation.AccountNumber = ") + Unicode(account, db) +
        QStringLiteral(") AND (Documents.[User ID] IN (") + users + QStringLiteral(")) AND (Documents.[Transaction Date] >= ") +
        DateLiteral(StartDate, db) + QStringLiteral(" AND Documents.[Transaction Date] <= ") + DateLiteral(EndDate, db) +
        QStringLiteral(")"));
    DataList->push_back({QStringLiteral("Booking Information: %1 %2").arg(account, currency)});
    DataList->push_back({QStringLiteral("Invoice Nr\tInvoice Date\tAmount\tCurrency\tDocument Type\tCompany Code")});
    double total = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      const double amount = q.Fields(2).AsFloat();
      total += amount;
      DataList->push_back({QStringList{Quoted(q.Fields(0).AsString()), IsoDay(q.Fields(1).AsDateTime()), Money(amount),
                                       currency, q.Fields(3).AsString(), q.Fields(4).AsString()}
                               .join(u'\t'),
                           q.Fields(5).AsInteger()});
      listed = true;
    }
    DataList->push_back({QStringLiteral(" ")});
    // The two tabs leave the date column empty and put the total under Amount, the third title.
    // The lines without an invoice keep the default document ID of -1.
    DataList->push_back({QStringLiteral("Totals: \t\t") + Money(total) + u'\t' + currency});
    return listed;
  }

  TReportingCombinationList combinations;
  CombinationsOfType(Module, UserID, StartDate, EndDate, Country, ReturnType, combinations);
  // The reading loop uses these columns by number: the currency sets are at 3-5, 6-8 and 9-11, the
  // document ID at 12, the transaction date at 13, the VAT code at 15 and the company code at 16.
  const QString select = QStringLiteral(
      "SELECT [Invoice Properties].[Invoice Number], [Invoice Properties].[Invoice Date], [Invoice "
      "Properties].DocumentType, [Invoice Lines].[Value Excl VAT], [Invoice Lines].[Value VAT], [Invoice "
      "Properties].Currency, [Invoice Lines].[Value Excl VAT 2], [Invoice Lines].[Value VAT 2], [Invoice "
      "Properties].[Extra Currency], [Invoice Lines].[Value Excl VAT 3], [Invoice Lines].[Value VAT 3], [Invoice "
      "Properties].Currency3, Documents.ID, Documents.[Transaction Date], ReportingCombinations.Country, [Invoice "
      "Lines].LineVATCode, Companies.Code ");
  // Opens four brackets and closes three; the join with ReportingCombinations that each branch
  // adds closes the last.
  const QString from = QStringLiteral(
      "FROM (((([Invoice Lines] INNER JOIN [Invoice Properties] ON [Invoice Lines].[Invoice properties ID] = [Invoice "
      "Properties].ID) INNER JOIN Documents ON [Invoice Properties].[Document ID] = Documents.ID) INNER JOIN Companies "
      "ON Documents.[User ID] = Companies.ID) ");
  // One bracket of the WHERE stays open until the ORDER BY is added, so that conditions can still
  // be appended inside it.
  const QString dates = QStringLiteral("WHERE (((Documents.[Transaction Date])>=") + DateLiteral(StartDate, db) +
                        QStringLiteral(" AND (Documents.[Transaction Date])<=") + DateLiteral(EndDate, db) +
                        QStringLiteral(") AND ");
  QString statement;
  QString caption;
  if (IsGenericType(ReturnType)) {
    caption = QStringLiteral("VATCode:");
    // Code is the line's own VAT code, as the generic summary gives it out, although the join runs
    // over the generic code. The join has no condition on the company, because these combinations
    // were looked up under -100 or -101 and not under the document's company.
    statement = select + from +
                QStringLiteral("INNER JOIN ReportingCombinations ON [Invoice Lines].GenericVATCode = ReportingCombinations.VATCode) ") +
                dates + QStringLiteral("(([Invoice Lines].LineVATCode)=") + Unicode(Code, db) +
                QStringLiteral(") AND ((Documents.[User ID]) In (") + users + QStringLiteral(")) AND ReportingDocumentType = 1 ");
  } else {
    // VAT-code types get LineVATCode from the default case and so share this branch with the
    // account types.
    const QString field = AccountNumberField(ReturnType);
    caption = field == QLatin1String("LineVATCode") ? QStringLiteral("VATCode:")
              : field == QLatin1String("AccountNumber") ? QStringLiteral("Account Number:")
              : field == QLatin1String("AccountNumberVAT") ? QStringLiteral("Account Number VAT:")
              : field == QLatin1String("AccountNumberDeductVAT") ? QStringLiteral("Account Number Deductible VAT:")
              : field == QLatin1String("AccountNumberNonDeductVAT") ? QStringLiteral("Account Number Non Deductible VAT:")
                                                                   : QStringLiteral("Account Number Rversed VAT:");
    statement = select + from +
                QStringLiteral("INNER JOIN ReportingCombinations ON (ReportingCombinations.UserID = Documents.[User ID]) AND "
                               "([Invoice Lines].LineVATCode = ReportingCombinations.VATCode)) ") +
                dates + QStringLiteral("(([Invoice Lines].") + field + QStringLiteral(")=") + Unicode(Code, db) +
                QStringLiteral(") AND ((Documents.[User ID]) In (") + users +
                QStringLiteral(")) AND ((ReportingCombinations.Country)=") + Unicode(CountryToReportingCode(Country), db) +
                QStringLiteral(") AND ReportingDocumentType = 1 ");
  }
  // With an empty list the condition is left out, and the join alone decides which combinations
  // take part. The summary of an account type stops in that case.
  if (!combinations.empty())
    statement += QStringLiteral(" AND ((ReportingCombinations.ID) IN (") + CombinationIDs(combinations) + QStringLiteral(")) ");
  // The bracket closes the one left open at the start of the WHERE.
  statement += QStringLiteral(" ) ORDER BY [Invoice Properties].[Invoice Number]");

  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  DataList->push_back({QStringLiteral("%1 [%2]").arg(caption, Code)});
  DataList->push_back(
      {QStringLiteral("Invoice Nr\tInvoice Date\tValue Excl VAT\tValue VAT\tCurrency\tDocument Type\tVAT Code\tCompany Code")});
  double totalExcl = 0, totalVAT = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    // Each row chooses its set by the currency of the country on its own transaction date. With
    // the third set (2) the amounts come from columns 9 and 10 and the currency from 11.
    const int set = CurrencySet(q, 5, 8, GetCountryCurrency(Country, q.Fields(13).AsDateTime()));
    const double excl = q.Fields(3 + 3 * set).AsFloat(), vat = q.Fields(4 + 3 * set).AsFloat();
    totalExcl += excl;
    totalVAT += vat;
    // The values must stay in the order of the column titles above, since only the tabs tie them
    // to their titles.
    DataList->push_back({QStringList{Quoted(q.Fields(0).AsString()), IsoDay(q.Fields(1).AsDateTime()), Money(excl),
                                     Money(vat), q.Fields(5 + 3 * set).AsString(), q.Fields(2).AsString(),
                                     q.Fields(15).AsString(), q.Fields(16).AsString()}
                             .join(u'\t'),
                         q.Fields(12).AsInteger()});
    listed = true;
  }
  DataList->push_back({QStringLiteral(" ")});
  // As in the booking list, two tabs bring the totals under the third and fourth titles, Value
  // Excl VAT and Value VAT.
  DataList->push_back({QStringLiteral("Totals: \t\t") + Money(totalExcl) + u'\t' + Money(totalVAT)});
  return listed;
}
