/*
 * Reads the sales and purchase ledgers of a company as lists of invoices with their VAT boxes, and
 * gives ledger rows new sequence numbers. Both readers run a join that repeats an invoice for its
 * boxes and fold neighbouring rows into one entry by comparing each row with the one before, so
 * they depend on the ORDER BY of their statements. GetLedger starts from the stored ledger rows
 * and groups by SequenceNumberToUse, the column that ReNumberLedgers writes; GetLedgerForCountry
 * does without the Ledgers table and groups by document.
 */
#include "warehouse/reporting/ledger_queries.h"

#include "foundation/country_collection.h"
#include "foundation/currency.h"
#include "foundation/listing_queries.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "sql/reports/ledger_report.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/reporting/document_lookups.h"
#include "warehouse/schema/closing_execution.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

#include <QRegularExpression>

#include <cmath>

using namespace master_data;

namespace {

// The box record of a ledger row: a VAT box's name carries a leading "b".
std::unique_ptr<TVATReturnRecord> LedgerBox(const QString& Name, double Value, int Type, const QString& Country) {
  // Only type 1 gets the prefix: box "54" becomes "b54" with type 1 and stays "54" with any other.
  // The type number is cast without a range check, so it has to be a value of TVATReturnBoxType
  // already.
  auto record = std::make_unique<TVATReturnRecord>();
  record->BoxName = Type == 1 ? QStringLiteral("b") + Name : Name;
  record->BoxValue = Value;
  record->BoxType = static_cast<TVATReturnBoxType>(Type);
  record->Country = CodeToCountry(Country, laNoCountry);
  return record;
}

// The box number of a name that is a whole number; false for any other name.
bool IntegerBox(const QString& Name, int& Number) {
  // Spaces around the name are ignored and a sign is accepted: " 86 " gives 86 and "-86" gives
  // -86. For "86a" or an empty name the result is false and Number is 0.
  bool ok = false;
  Number = Name.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

// Puts a number into the first integer conversion of a printf-like pattern and leaves the rest of
// the pattern as it is. "S%.5d" with 42 gives "S00042", and "%6.4d" with 42 gives two spaces and
// "0042".
QString TLedgerQueries::FormatSequenceNumber(const QString& Pattern, int Number) {
  // The groups are the minus for left alignment, the width and the precision, each of them
  // optional. The expression is static, so it is compiled once and not for every ledger row that
  // is renumbered.
  static const QRegularExpression conversion(QStringLiteral("%(-?)(\\d*)(?:\\.(\\d+))?d"));
  const QRegularExpressionMatch m = conversion.match(Pattern);
  // A pattern without a conversion serves as a plain prefix: "S" with 42 gives "S42". An empty
  // pattern therefore gives the bare number.
  if (!m.hasMatch()) return Pattern + QString::number(Number);
  QString digits = QString::number(std::abs(Number));
  // The precision counts digits only, so the zeros are added before the sign: -7 with "%.3d"
  // becomes "-007".
  const int precision = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  if (digits.size() < precision) digits = QString(precision - digits.size(), u'0') + digits;
  if (Number < 0) digits.prepend(u'-');
  // The width counts the sign too and is filled with spaces, never with zeros; a minus in the
  // pattern moves the spaces behind the digits. A number longer than the width is kept whole.
  const int width = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
  if (digits.size() < width) {
    const QString pad(width - digits.size(), u' ');
    digits = m.captured(1).isEmpty() ? pad + digits : digits + pad;
  }
  QString result = Pattern;
  // Only the matched stretch is replaced, so a second conversion in the pattern would stay as
  // text.
  result.replace(m.capturedStart(), m.capturedLength(), digits);
  return result;
}

void TLedgerQueries::GetLedger(int UserID, int LedgerType, TDateTime StartDate, TDateTime EndDate,
                               TInvoiceLedgerList* LedgerInvoices) {
  // The list is appended to and not cleared, so entries from an earlier call stay in front.
  if (!LedgerInvoices) return;
  const TDatabaseType db = Module.GetDatabaseType();
  // This setting chooses between two statements: with "1" a ledger row is joined to the invoice
  // line that produced it and the totals are those of lines; otherwise the totals are those of the
  // whole invoice.
  const bool perLine = StoreSetting(rsInvoicelinesasseparatedxmldocuments) == QLatin1String("1");
  const QString companies = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  // Both statements share these conditions, and both ends of the period are included. The text
  // ends in a space because GROUP BY or ORDER BY is attached directly behind it.
  const QString conditions = QStringLiteral("WHERE (Documents.[User ID] IN (") + companies +
                             QStringLiteral(")) AND (Ledgers.[Ledger Type] = ") + Int(LedgerType) +
                             QStringLiteral(") AND (Documents.[Transaction Date] >=") + DateLiteral(StartDate, db) +
                             QStringLiteral(") AND (Documents.[Transaction Date] <= ") + DateLiteral(EndDate, db) +
                             QStringLiteral(") ");
  QString statement;
  if (perLine) {
    // The RIGHT JOIN keeps invoice lines that have no VAT box, with the box columns NULL. [VAT
    // Returns].ID stands in the GROUP BY although it is not selected: it keeps two boxes of equal
    // content as two rows and lets the ORDER BY below use it.
    statement =
        QStringLiteral(
            "SELECT SUM(([Invoice Lines].[Value Excl VAT]) + ([Invoice Lines].[Value VAT])) AS TotalValue, "
            "SUM(([Invoice Lines].[Value Excl VAT 2]) + ([Invoice Lines].[Value VAT 2])) AS TotalValue2, Documents.[User "
            "ID], Ledgers.[Ledger Type], Ledgers.Country AS LedgerCountry, Ledgers.SequenceNumberToUse, [Invoice "
            "Properties].[Invoice Number], Documents.ID, Companies_1.Name AS SupplierName, Companies_2.Name AS "
            "CustomerName, [Invoice Properties].[Invoice Date], [VAT Returns].Country AS VATReturnCountry, [VAT "
            "Returns].[Box Name], [VAT Returns].[Box Value], [VAT Returns].[Box Type], [Invoice Properties].Currency, "
            "Ledgers.[Document Number] AS DocID, [Invoice Lines].[Value Excl VAT] AS TotalValueExclVAT, [Invoice "
            "Lines].[Value VAT], [Invoice Lines].[Value Excl VAT 2] AS TotalValueExclVAT2, [Invoice Lines].[Value VAT "
            "2], [Invoice Properties].[Extra Currency] FROM (((Companies AS Companies_1 INNER JOIN (Documents INNER "
            "JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]) ON Companies_1.ID = "
            "[Invoice Properties].[Supplier ID]) INNER JOIN Companies AS Companies_2 ON [Invoice Properties].[Customer "
            "ID] = Companies_2.ID) INNER JOIN Ledgers ON Documents.ID = Ledgers.[Document ID]) INNER JOIN ([VAT "
            "Returns] RIGHT JOIN [Invoice Lines] ON [VAT Returns].ProducedByInvoiceLineID = [Invoice Lines].ID) ON "
            "([Invoice Properties].ID = [Invoice Lines].[Invoice properties ID]) AND (Ledgers.ProducedByInvoiceLineID = "
            "[Invoice Lines].ID) ") +
        conditions +
        QStringLiteral(
            "GROUP BY Documents.[User ID], Ledgers.[Ledger Type], Ledgers.Country, Ledgers.SequenceNumberToUse, "
            "[Invoice Properties].[Invoice Number], Companies_1.Name, Companies_2.Name, [Invoice Properties].[Invoice "
            "Date], [VAT Returns].Country, [VAT Returns].[Box Name], [VAT Returns].[Box Value], [VAT Returns].[Box "
            "Type], [Invoice Properties].Currency, Ledgers.[Document Number], [Invoice Lines].[Value Excl VAT], [Invoice "
            "Lines].[Value VAT], [VAT Returns].ID, Documents.ID, [Invoice Properties].[Extra Currency], [Invoice "
            "Lines].[Value Excl VAT 2], [Invoice Lines].[Value VAT 2] ");
  } else {
    // Documents.ID is read beside the box row's ID, so that a document's totals count once.
    statement =
        QStringLiteral(
            "SELECT DISTINCT Documents.[User ID], Documents.ProcessingDate, [VAT Returns].[Box Name], [VAT "
            "Returns].[Box Value], [VAT Returns].[Box Type], [VAT Returns].Country AS VATReturnCountry, [Invoice "
            "Properties].[Supplier ID], [Invoice Properties].[Invoice Date], [Invoice Properties].[Invoice Number], "
            "[Invoice Properties].[Total Value excl VAT] as TotalValueExclVAT, [Invoice Properties].[Total Value] as "
            "TotalValue, [VAT Returns].ID, Documents.ID AS DocumentRowID, Ledgers.SequenceNumberToUse, Ledgers.Country "
            "AS LedgerCountry, Companies_2.Name AS CustomerName, Companies_1.Name AS SupplierName, [Invoice "
            "Properties].[Customer ID], Ledgers.[Document Number] AS DocID, [Invoice Properties].Currency, [Invoice "
            "Properties].[Extra Currency], [Invoice Properties].[Total Value excl VAT 2] as TotalValueExclVAT2, "
            "[Invoice Properties].[Total Value 2] as TotalValue2 FROM Companies AS Companies_2 INNER JOIN (Companies AS "
            "Companies_1 INNER JOIN (((Documents INNER JOIN [VAT Returns] ON Documents.ID = [VAT Returns].[Document "
            "ID]) INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN "
            "Ledgers ON Documents.ID = Ledgers.[Document ID]) ON Companies_1.ID = [Invoice Properties].[Supplier ID]) "
            "ON Companies_2.ID = [Invoice Properties].[Customer ID] ") +
        conditions;
  }
  // One ORDER BY serves both statements, so each of its columns must stay in the GROUP BY of the
  // first and in the SELECT DISTINCT list of the second; SQL Server rejects the statement
  // otherwise. The order also brings rows of one sequence number and country together for the
  // loop.
  statement += QStringLiteral("ORDER BY Ledgers.[Document Number], Ledgers.SequenceNumberToUse, Ledgers.Country, [VAT Returns].ID ");

  // Column names are converted for the database type in use, so that one list of names serves the
  // lookups on each of them.
  auto column = [&](const char* name) { return TQueryField::FormatDataSetFieldName(QString::fromLatin1(name), db); };
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  // Either way this is the document's ID: the first statement returns it as ID, while in the
  // second that name belongs to the box row.
  const QString idColumn = perLine ? column("ID") : column("DocumentRowID");
  QString previousSequence;
  TCountry previousCountry = laNoCountry;
  int previousID = -1;
  // True while the totals of the current invoice are still waiting for a row that may supply them.
  bool hold = false;
  TInvoiceLedger* invoice = nullptr;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString sequence = q.FieldByName(column("SequenceNumberToUse")).AsString();
    const TCountry country = CodeToCountry(q.FieldByName(column("LedgerCountry")).AsString(), laNoCountry);
    const int id = q.FieldByName(idColumn).AsInteger();
    const QString boxName = q.FieldByName(column("Box Name")).AsString();
    const double total = q.FieldByName(column("TotalValue")).AsFloat();
    const double totalExcl = q.FieldByName(column("TotalValueExclVAT")).AsFloat();
    int box = 0;
    const bool integerBox = IntegerBox(boxName, box);
    // Whole-number names from 84 to 87 are held boxes, with either sign: "-85" is one, "88" and
    // "85a" are not. In the ledger per invoice line, a Belgian row with such a box does not supply
    // the totals.
    const bool heldBox = integerBox && std::abs(box) >= 84 && std::abs(box) <= 87;
    // A new sequence number or a new country opens a new entry, and the first row always does. The
    // header fields come from that first row; later rows add only totals and boxes.
    if (!invoice || sequence != previousSequence || country != previousCountry) {
      auto entry = std::make_unique<TInvoiceLedger>();
      entry->Country = country;
      TInvoiceProperties& p = entry->InvoiceProperties;
      p.InvoiceNumber = q.FieldByName(column("Invoice Number")).AsString();
      p.InvoiceDate = q.FieldByName(column("Invoice Date")).AsDateTime();
      p.Supplier = q.FieldByName(column("SupplierName")).AsString();
      p.Customer = q.FieldByName(column("CustomerName")).AsString();
      p.Currency = CodeToCurrency(q.FieldByName(column("Currency")).AsString());
      // A ledger row that has no sequence number yet shows its document number instead.
      entry->DocumentLedgerNumber = !sequence.isEmpty() ? sequence : q.FieldByName(column("DocID")).AsString();
      hold = false;
      // The totals are left open when a Belgian entry begins with a held box. Say three rows of
      // one document and number carry the boxes 86, 03 and 59 and a total of 121 each: the first
      // sets hold, the second adds 121 and clears hold, the third is passed over, so 121 counts
      // once.
      if (country == laBE && perLine && heldBox) {
        hold = true;
      } else {
        p.Total = total;
        p.TotalExcl = totalExcl;
      }
      // The plain pointer is taken before the move and stays valid when the list grows, because
      // the vector moves the owning pointers and not the entries themselves.
      invoice = entry.get();
      // Sequence and country are known to be unchanged here, so the condition comes down to this:
      // another document under the same number, or a total still on hold. Further box rows of the
      // same document would otherwise add its total again.
      LedgerInvoices->push_back(std::move(entry));
    } else if (!(sequence == previousSequence && id == previousID && !hold)) {
      // Outside Belgium, and for Belgian boxes whose name is not a whole number, the held boxes
      // play no part and the totals are added at once.
      if (country != laBE || !integerBox) {
        invoice->InvoiceProperties.Total += total;
        invoice->InvoiceProperties.TotalExcl += totalExcl;
      } else if (perLine && !heldBox) {
        invoice->InvoiceProperties.Total += total;
        invoice->InvoiceProperties.TotalExcl += totalExcl;
        hold = false;
      } else {
        hold = true;
      }
    }
    // These are updated for every row, also for one whose totals were passed over, since the
    // comparison is with the row directly before.
    previousSequence = sequence;
    previousID = id;
    previousCountry = country;
    const QString boxCountry = q.FieldByName(column("VATReturnCountry")).AsString();
    // Only boxes of the ledger's own country are attached, compared by reporting code without
    // regard to case. The totals were dealt with above, so a row whose box belongs to another
    // country can still have supplied them.
    if (CountryToReportingCode(country).toUpper() == boxCountry.toUpper())
      invoice->VATReturnRecords.push_back(LedgerBox(boxName, q.FieldByName(column("Box Value")).AsFloat(),
                                                    q.FieldByName(column("Box Type")).AsInteger(), boxCountry));
  }
}

void TLedgerQueries::GetLedgerForCountry(int UserID, int LedgerType, TDateTime StartDate, TDateTime EndDate,
                                         TCountry LedgerCountry, TInvoiceLedgerList* LedgerInvoices) {
  // As in GetLedger, entries are appended to what the list holds, and without a list nothing is
  // read.
  if (!LedgerInvoices) return;
  const TDatabaseType db = Module.GetDatabaseType();
  // Ledger type 1 stands for the document types 0 and 2, ledger type 2 for 1 and 3. Only these two
  // ledger types have anything to put into the IN list.
  const QString types = LedgerType == 1 ? QStringLiteral("0, 2") : LedgerType == 2 ? QStringLiteral("1, 3") : QString();
  // The country's currency is asked for once, at StartDate, and then used for the whole period.
  const TCurrency currency = GetCountryCurrency(LedgerCountry, StartDate);
  // The inner join with [VAT Returns] and the condition on its country leave out documents without
  // a box in that country. Ordering by invoice number and then by document ID keeps the rows of
  // one document together even when two documents share an invoice number.
  const QString statement =
      QStringLiteral(
          "SELECT Documents.[User ID], [Invoice Properties].[Invoice Number], Documents.ID AS DocID, "
          "Companies_Supplier.Name AS SupplierName, Companies_Customer.Name AS CustomerName, [Invoice "
          "Properties].[Invoice Date], [VAT Returns].Country AS VATReturnCountry, [VAT Returns].[Box Name], [VAT "
          "Returns].[Box Value], [VAT Returns].[Box Type], [VAT Returns].ProducedByVATCode, [Invoice "
          "Properties].Currency, [Invoice Properties].[Extra Currency], [Invoice Properties].[Total Value] AS "
          "TotalValue, [Invoice Properties].[Total Value 2] AS TotalValue2, [Invoice Properties].[Total Value excl VAT] "
          "AS TotalValueExclVAT, [Invoice Properties].[Total Value excl VAT 2] AS TotalValueExclVAT2, [Invoice "
          "Properties].DocumentType, Companies_Customer.Country AS CustomerCountry, Companies_Supplier.Country AS "
          "SupplierCountry, [Invoice Properties].[Supplier ID] AS SupplierID, [Invoice Properties].[Customer ID] AS "
          "CustomerID FROM ((Documents INNER JOIN [VAT Returns] ON Documents.ID = [VAT Returns].[Document ID]) INNER "
          "JOIN (Companies AS Companies_Supplier INNER JOIN [Invoice Properties] ON Companies_Supplier.ID = [Invoice "
          "Properties].[Supplier ID]) ON Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN Companies AS "
          "Companies_Customer ON [Invoice Properties].[Customer ID] = Companies_Customer.ID WHERE (Documents.[User ID] "
          "IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND (Documents.[Transaction Date] >= ") +
      DateLiteral(StartDate, db) + QStringLiteral(") AND (Documents.[Transaction Date] <= ") + DateLiteral(EndDate, db) +
      QStringLiteral(") AND ([VAT Returns].Country = ") + Unicode(CountryToReportingCode(LedgerCountry), db) +
      QStringLiteral(") AND ([Invoice Properties].DocumentType IN (") + types +
      QStringLiteral(")) ORDER BY [Invoice Properties].[Invoice Number], Documents.ID ");
  auto column = [&](const char* name) { return TQueryField::FormatDataSetFieldName(QString::fromLatin1(name), db); };
  // One list for the whole read, handed to the customer and the supplier lookup of every document.
  TVATNumberList cache;
  TDocumentLookups lookups(Module);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  int previous = 0;
  TInvoiceLedger* invoice = nullptr;
  for (q.First(); !q.Eof(); q.Next()) {
    const int id = q.FieldByName(column("DocID")).AsInteger();
    // The document's first row fills the header, including the VAT code, so codes on its later
    // rows are not seen. The totals repeat on each row of a document and are taken from that first
    // row only.
    if (!invoice || id != previous) {
      auto entry = std::make_unique<TInvoiceLedger>();
      entry->Country = LedgerCountry;
      // No ledger row is read here, so the document's ID takes the place of a ledger number.
      entry->DocumentLedgerNumber = QString::number(id);
      TInvoiceProperties& p = entry->InvoiceProperties;
      p.InvoiceNumber = q.FieldByName(column("Invoice Number")).AsString();
      p.InvoiceDate = q.FieldByName(column("Invoice Date")).AsDateTime();
      p.Supplier = q.FieldByName(column("SupplierName")).AsString();
      p.Customer = q.FieldByName(column("CustomerName")).AsString();
      p.VATCodeUsed = q.FieldByName(column("ProducedByVATCode")).AsString();
      p.DocumentType = q.FieldByName(column("DocumentType")).AsInteger();
      p.CustomerCountry = CodeToCountry(q.FieldByName(column("CustomerCountry")).AsString(), laNoCountry);
      p.SupplierCountry = CodeToCountry(q.FieldByName(column("SupplierCountry")).AsString(), laNoCountry);
      // Both VAT numbers are looked up for the ledger's country, not for the country in which the
      // customer or supplier is registered.
      p.CustomerVATNumberUsed = lookups.GetVATNumberUsedForReconciliationLedger(
          q.FieldByName(column("CustomerID")).AsInteger(), LedgerCountry, &cache);
      p.SupplierVATNumberUsed = lookups.GetVATNumberUsedForReconciliationLedger(
          q.FieldByName(column("SupplierID")).AsInteger(), LedgerCountry, &cache);
      const QString first = q.FieldByName(column("Currency")).AsString();
      const QString extra = q.FieldByName(column("Extra Currency")).AsString();
      // An invoice can carry its totals in two currencies, and the pair in the country's currency
      // is taken. With EUR wanted, an invoice in USD with EUR as extra currency gives TotalValue2
      // and TotalValueExclVAT2. When neither matches, nothing is converted and the totals and
      // currency keep their initial values.
      if (CodeToCurrency(first) == currency) {
        p.Total = q.FieldByName(column("TotalValue")).AsFloat();
        p.TotalExcl = q.FieldByName(column("TotalValueExclVAT")).AsFloat();
        p.Currency = currency;
      } else if (CodeToCurrency(extra) == currency) {
        p.Total = q.FieldByName(column("TotalValue2")).AsFloat();
        p.TotalExcl = q.FieldByName(column("TotalValueExclVAT2")).AsFloat();
        p.Currency = currency;
      }
      invoice = entry.get();
      LedgerInvoices->push_back(std::move(entry));
      previous = id;
    }
    // Every row adds its box, the first one included. No test of the country is needed as in
    // GetLedger, because the statement selects only boxes of the ledger's country.
    invoice->VATReturnRecords.push_back(LedgerBox(q.FieldByName(column("Box Name")).AsString(),
                                                  q.FieldByName(column("Box Value")).AsFloat(),
                                                  q.FieldByName(column("Box Type")).AsInteger(),
                                                  q.FieldByName(column("VATReturnCountry")).AsString()));
  }
}

bool TLedgerQueries::ReNumberLedgers(int CompId, TDateTime StartDate, TDateTime EndDate, const QString& Country,
                                     int LedgerType, int RenumberInCountriesWithoutVATNumber, IListingProgress* Progress) {
  // Type 1 renumbers sales and type 2 purchases; anything else, or an empty country, is refused
  // before the database is read.
  if (Country.isEmpty() || (LedgerType != 1 && LedgerType != 2)) return false;
  const TDatabaseType db = Module.GetDatabaseType();
  const QString companies = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(CompId);
  TCountryCollection countries;
  // "AllCountries" is a keyword and not a code. It stands for the countries that TVATNumberStore
  // lists for the company and, when RenumberInCountriesWithoutVATNumber is 1, also for each
  // country found in the ledgers of these companies, whatever the date or ledger type.
  // AddIfNotContains keeps a country from being renumbered twice.
  if (Country != QLatin1String("AllCountries")) {
    countries.AddIfNotContains(CodeToCountry(Country, laNoCountry));
  } else {
    TVATNumberStore(Module).GetListOfAvailableCountries(CompId, countries, false);
    if (RenumberInCountriesWithoutVATNumber == 1) {
      TPooledQuery read(Module);
      TWarehouseQuery& q = read.Open(QStringLiteral("SELECT DISTINCT Ledgers.Country FROM Documents INNER JOIN Ledgers ON "
                                                    "Documents.ID = Ledgers.[Document ID] WHERE ((Documents.[User ID]) IN (") +
                                     companies + QStringLiteral("))"));
      for (q.First(); !q.Eof(); q.Next()) countries.AddIfNotContains(CodeToCountry(q.Fields(0).AsString(), laNoCountry));
    }
  }
  // Turns false when writing the numbers of a country fails; the loop still goes on with the next
  // country. A country that cannot be read is logged and skipped without changing the result.
  bool result = true;
  const int n = countries.Count();
  for (int i = 1; i <= n; ++i) {
    const TCountry country = countries.GetItem(i);
    if (Progress)
      Progress->SetPanelText(LedgerType == 1 ? QStringLiteral("Renumbering %1 Sales (%2/%3)").arg(CountryToCode(country)).arg(i).arg(n)
                                             : QStringLiteral("Renumbering %1 Purchases (%2/%3)")
                                                   .arg(CountryToCode(country))
                                                   .arg(n + i)
                                                   .arg(n));
    QString pattern;
    // The rows are collected first, so the pooled query is given back at the end of the try block,
    // before the transaction starts to write.
    std::vector<std::pair<QString, int>> rows;  // Documents.ID as text, Ledgers.ID
    try {
      // Which date column counts depends on the country. It is used for the period and again for
      // the order, so both follow the same date.
      const QString dateField = TLedger::GetLedgerDateField(country);
      TPooledQuery read(Module);
      // The ORDER BY decides the numbering: by company, then date, then sortable invoice number.
      // Documents.ID comes last so that several ledger rows of one document stand next to each
      // other, which the counting below needs. The country is matched under both its reporting
      // code and its plain code.
      TWarehouseQuery& q = read.Open(
          QStringLiteral("SELECT Documents.ID, Documents.[User ID], Documents.[Transaction Date], Ledgers.ID, "
                         "Ledgers.[Document ID], Ledgers.Country, Ledgers.[Ledger Type], [Invoice Properties].[Invoice "
                         "Number] FROM (Documents INNER JOIN Ledgers ON Documents.ID = Ledgers.[Document ID]) INNER JOIN "
                         "[Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID] WHERE (Documents.[User "
                         "ID] IN (") +
          companies + QStringLiteral(")) AND ((") + dateField + QStringLiteral(") >= ") + DateLiteral(StartDate, db) +
          QStringLiteral(") AND ((") + dateField + QStringLiteral(") <= ") + DateLiteral(EndDate, db) +
          QStringLiteral(")  AND ((Ledgers.[Ledger Type]) = ") + Int(LedgerType) +
          QStringLiteral(")  AND (((Ledgers.[Country]) = ") + Unicode(CountryToReportingCode(country), db) +
          QStringLiteral(") OR ((Ledgers.[Country]) = ") + Unicode(CountryToCode(country), db) +
          QStringLiteral("))ORDER BY Documents.[User ID], ") + dateField +
          QStringLiteral(", [Invoice Properties].[SortInvoiceNumber], Documents.ID "));
      // Read by position, counted from 0, because Documents.ID and Ledgers.ID have the same column
      // name.
      for (q.First(); !q.Eof(); q.Next()) rows.emplace_back(q.Fields(0).AsString(), q.Fields(3).AsInteger());
      if (rows.empty()) continue;
      // The prefix is joined to the format before any number goes in: the prefix "S" and the
      // format "%.5d" make row 12 "S00012".
      pattern = LedgerType == 1 ? StoreSetting(rsSeqnrtousesalesprefix) + StoreSetting(rsSeqnrtousesalesformatstring)
                                : StoreSetting(rsSeqnrtousepurchaseprefix) + StoreSetting(rsSeqnrtousepurchaseformatstring);
    } catch (const Exception& e) {
      LogMessage(QStringLiteral("ReNumberLedgers - ") + e.Message());
      continue;
    }
    try {
      // Each country has a transaction of its own. An exception leaves the block without Commit,
      // so none of that country's new numbers is kept, while countries finished earlier stay
      // renumbered.
      TWarehouseTransaction transaction(Module);
      if (Progress) Progress->SetBarMaximum(static_cast<int>(rows.size()));
      int count = 0;
      QString previous;
      int position = 0;
      for (const auto& [document, ledger] : rows) {
        // A number belongs to a document, not to a ledger row: rows of the documents 7, 7 and 9
        // get 1, 1 and 2. Counting starts at 1 for each country and runs on when the company
        // changes.
        if (count == 0 || document != previous) ++count;
        previous = document;
        TUpdateQuery update(QStringLiteral("Ledgers"), db);
        update.AddStringField(QStringLiteral("[SequenceNumberToUse]"), FormatSequenceNumber(pattern, count));
        // The condition is the ledger row's own ID, so the other ledger rows of the document, such
        // as those of another country or type, keep their numbers.
        update.AddIntegerCondition(QStringLiteral("ID"), ledger);
        ExecuteOnUpdateQuery(Module, update.GetQueryText());
        if (Progress) Progress->SetBarPosition(++position);
      }
      transaction.Commit();
    } catch (const Exception& e) {
      LogMessage(QStringLiteral("ReNumberLedgers - ") + e.Message());
      result = false;
    }
  }
  return result;
}

bool TLedgerQueries::CheckIfThereAreLedgersInTheDB() {
  // This is a query shared through the module, not one from the pool. It is closed and given new
  // SQL here, so the method must not be called while other code is still reading from the same
  // query.
  TWarehouseQuery* q = Module.GetGenericQueryByIndex(1);
  q->Close();
  q->SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT ID FROM Ledgers"), Module.GetDatabaseType()));
  Module.ReattachQueryConnection(q);
  OpenClosingOnFailure(*q);
  // The answer has to be taken before Close, which ends access to the rows. It covers the whole
  // table, whatever the company, period or ledger type.
  const bool found = !q->IsEmpty();
  q->Close();
  return found;
}
