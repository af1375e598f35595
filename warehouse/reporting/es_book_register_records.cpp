/*
 * Turns stored invoice lines into fixed-width text records, the issued book first and the received
 * book after it. GetModelo340 first picks the list of VAT codes that decides which lines are
 * declared, then runs one statement per book and builds a record for each row that passes its
 * filters. A record is plain concatenation, so the position of a field follows from the widths
 * before it. The lines of a document have to arrive one after another, because a later line can
 * still change the records already made for earlier lines of that document.
 */
#include "warehouse/reporting/es_book_register_records.h"

#include "foundation/country.h"
#include "foundation/eu_membership.h"
#include "foundation/returns_formatting.h"
#include "platform/exception.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/store/generic_tax_codes.h"
#include "warehouse/store/reporting_combination_queries.h"
#include "warehouse/schema/pooled_query.h"

#include <cmath>

using namespace master_data;

namespace {

// With the sign position in front and two decimals behind, an amount field is 14 characters wide.
// A change here shifts all that follows in the record.
constexpr int kAmountDigits = 11;

// The record has no separators, so each field must come out at exactly its width; one short field
// would move the rest.
QString Pad(const QString& Text, int Width) { return TReturnsFormattingUtils::SetStringLength(Text, u' ', Width, false); }
QString ZeroPad(const QString& Text, int Width) {
  return TReturnsFormattingUtils::SetStringLength(Text, u'0', Width, true);
}
QString Blanks(int Width) { return QString(Width, u' '); }
QString Zeros(int Width) { return QString(Width, u'0'); }
QString Day8(TDateTime Value) { return SerialToDate(Value).toString(QStringLiteral("yyyyMMdd")); }

// The sign position and the absolute value in cents, zero-padded to 13.
QString SignAndCents(double Value) {
  // For -12.5 the text 12.50 loses its point and becomes 1250, which gives N and then
  // 0000000001250, 14 characters in all.
  return (Value < 0 ? QStringLiteral("N") : QStringLiteral(" ")) +
         ZeroPad(QString::asprintf("%.2f", std::abs(Value)).remove(u'.'), 13);
}

// One book's statement: the partner is the customer of the issued book, the supplier of the
// received book.
QString BookStatement(bool Issued, const QString& Users, TDateTime StartDate, TDateTime EndDate, TDatabaseType db) {
  // The word also goes into the column aliases (CustomerName or SupplierName and so on), which
  // GetModelo340 builds again from its own copy of the word. Both must stay the same.
  const QString partner = Issued ? QStringLiteral("Customer") : QStringLiteral("Supplier");
  QString select = QStringLiteral("SELECT Documents.ID as DocumentID, [Documents].[Transaction Date], ") +
                   (Issued ? QStringLiteral("[VAT Number Used By Customer], ") : QStringLiteral("[VAT Number Used By Supplier], ")) +
                   QStringLiteral("[Invoice Lines].[Applied VAT Rate], [Invoice Lines].[Value Taxable Basis], "
                                  "[Invoice Lines].[Value VAT], ") +
                   (Issued ? QStringLiteral("[Invoice Properties].[Invoice Number] as InvoiceNumber, ")
                           : QStringLiteral("[Invoice Properties].[SupplierInvoiceNumber] as InvoiceNumber, ")) +
                   QStringLiteral("[Invoice Lines].[Value Deductible VAT], [Invoice Properties].[Invoice Date], ") +
                   (Issued ? QStringLiteral("[Invoice Properties].[vat number used by supplier], ")
                           : QStringLiteral("[Invoice Properties].[vat number used by customer], ")) +
                   QStringLiteral("Companies.Name as %1Name, [Invoice Lines].TransactionType, "
                                  "[Invoice Properties].[DocumentType], Companies.Country as %1Country, "
                                  "[Invoice Lines].Description, Companies.Address as %1Address, Companies.Zip as %1Zip, "
                                  "Companies.City as %1City, [Invoice Lines].LineVATCode, [Invoice Lines].[Applied VAT Code] ")
                       .arg(partner);
  // The issued book keeps invoice lines whose customer has no company row, with name, address and
  // country null. The inner join of the received book drops a line without a supplier row.
  const QString from =
      Issued ? QStringLiteral(
                   "FROM (Companies RIGHT JOIN ((Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice "
                   "Properties].[Document ID]) INNER JOIN [Invoice Lines] ON [Invoice Properties].ID = [Invoice "
                   "Lines].[Invoice properties ID]) ON Companies.ID = [Invoice Properties].[Customer ID]) ")
             : QStringLiteral(
                   "FROM (((Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document "
                   "ID]) INNER JOIN [Invoice Lines] ON [Invoice Properties].ID = [Invoice Lines].[Invoice properties "
                   "ID]) INNER JOIN Companies ON [Invoice Properties].[Supplier ID] = Companies.ID) ");
  // The company itself is the supplier in the issued book and the customer in the received book.
  // Both dates are included. The sort by invoice number brings the lines of an invoice together,
  // and GetModelo340 recognises a document just by comparing it with the row before.
  return select + from + QStringLiteral("WHERE (Documents.[Transaction Date] >= ") + DateLiteral(StartDate, db) +
         QStringLiteral(") AND (Documents.[Transaction Date] <= ") + DateLiteral(EndDate, db) +
         QStringLiteral(") AND ([Invoice Properties].[") + (Issued ? QStringLiteral("supplier id") : QStringLiteral("customer id")) +
         QStringLiteral("] IN (") + Users + QStringLiteral(") ) AND ") + QStringLiteral("(Documents.ReportingDocumentType = 1) ") +
         (Issued ? QStringLiteral("ORDER BY [Invoice Properties].[Invoice Number], [Invoice Lines].[Applied VAT Rate]")
                 : QStringLiteral("ORDER BY [Invoice Properties].[SupplierInvoiceNumber], [Invoice Lines].[Applied VAT Rate]"));
}

}  // namespace

// The value is rounded to two decimals as text and then split at the point, so digits and decimals
// come from the same rounding. -1234.5 gives N, 00000001234 and 50.
QString TESBookRegisterRecords::Amount(double Value) {
  const QString text = QString::asprintf("%.2f", std::abs(Value));
  const int point = text.indexOf(u'.');
  const QString whole = text.left(point);
  // The test is on the rounded text: 99999999999.996 becomes 100000000000.00, has 12 digits and
  // raises.
  if (whole.size() > kAmountDigits)
    throw Exception(QStringLiteral("The amount %1 does not fit the %2 digits of a form 340 record").arg(text).arg(kAmountDigits));
  return (Value < 0 ? QStringLiteral("N") : QStringLiteral(" ")) + ZeroPad(whole, kAmountDigits) + text.mid(point + 1);
}

void TESBookRegisterRecords::GetModelo340(int UserID, TDateTime StartDate, TDateTime EndDate,
                                          const QString& Tipo2Fixed, QStringList& Return, double& SumVAT,
                                          double& SumTaxableBasis, double& SumTotalValue) {
  SumVAT = 0;
  SumTaxableBasis = 0;
  SumTotalValue = 0;
  TReportingCombinationQueries lists(Module);
  TReportingCombinationList combinations;
  // The company's own codes for Spain come first. If it has none in the period, the list stored
  // under -100 is taken, and if that is empty too, the one under -101. With own codes the schema
  // stays unset and the line codes are compared as stored. If all three are empty, no row finds a
  // match and no record is made.
  lists.GetReportingCombinationsActiveInPeriod(UserID, StartDate, EndDate, laES, false, &combinations);
  QString schema;
  if (combinations.empty()) {
    lists.GetReportingCombinations(-100, &combinations, laNoCountry);
    schema = QStringLiteral("CODA OCS");
  }
  if (combinations.empty()) {
    lists.GetReportingCombinations(-101, &combinations, laNoCountry);
    schema = QStringLiteral("GEN");
  }

  const TDatabaseType db = Module.GetDatabaseType();
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  int year = 0, month = 0, day = 0;
  // Just the year is used, to choose the end of the issued-invoice record further down.
  DecodeDate(StartDate, year, month, day);
  // Transfers are numbered through both books, while the counter inside the loop starts again for
  // each book.
  int transferCounter = 0;
  for (const bool issued : {true, false}) {
    const QString partner = issued ? QStringLiteral("Customer") : QStringLiteral("Supplier");
    int counter = 0;
    int lastDocument = -1, lineCount = 0;
    QString firstAppliedCode;
    bool marked = false;
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(BookStatement(issued, users, StartDate, EndDate, db));
    auto text = [&](const QString& name) { return q.FieldByName(name).AsString(); };
    for (q.First(); !q.Eof(); q.Next()) {
      const QString ownNumber = text(issued ? QStringLiteral("vat number used by supplier") : QStringLiteral("vat number used by customer"));
      // Leading blanks are removed before the prefix test. Rows in which the company used a number
      // without the ES prefix, or none, are left out.
      QString trimmedOwn = ownNumber;
      while (trimmedOwn.startsWith(u' ')) trimmedOwn.remove(0, 1);
      if (!trimmedOwn.startsWith(QLatin1String("ES"))) continue;
      const TDateTime transactionDate = q.FieldByName(QStringLiteral("Transaction Date")).AsDateTime();
      QString code = text(QStringLiteral("LineVATCode")).trimmed();
      // Codes of up to 9 characters (CODA OCS) or 2 characters (GEN) are looked up as they are;
      // longer ones are first converted to the schema, as valid on the transaction date.
      if ((schema == QLatin1String("CODA OCS") && code.size() > 9) || (schema == QLatin1String("GEN") && code.size() > 2))
        code = TGenericTaxCodes::ConvertToGenericTaxCode(schema, code, transactionDate);
      const TReportingCombination* combination = nullptr;
      for (const auto& c : combinations)
        if (c->VATCode() == code) {
          combination = c.get();
          break;
        }
      // Both skips stand before the counting of lines, so lineCount equals the number of records
      // this document has in the list. The marking below relies on that.
      if (!combination) continue;

      const int document = q.FieldByName(QStringLiteral("DocumentID")).AsInteger();
      const QString appliedCode = text(QStringLiteral("Applied VAT Code")).trimmed();
      if (document == lastDocument) {
        ++lineCount;
        // Once a line's applied code differs from the first line's, the whole document is marked.
        // With codes A, A, B the third line has lineCount 3, so the last two records in the list
        // get C at index 99, the place of the operation letter. The third gets its C when it is
        // built.
        if (!marked && appliedCode != firstAppliedCode) marked = true;
        if (marked)
          for (int i = std::max(0, static_cast<int>(Return.size()) - (lineCount - 1)); i < Return.size(); ++i)
            if (Return[i].size() >= 100) Return[i][99] = u'C';
      } else {
        lastDocument = document;
        lineCount = 1;
        firstAppliedCode = appliedCode;
        marked = false;
      }

      const double basis = q.FieldByName(QStringLiteral("Value Taxable Basis")).AsFloat();
      const double vat = q.FieldByName(QStringLiteral("Value VAT")).AsFloat();
      const double deductible = q.FieldByName(QStringLiteral("Value Deductible VAT")).AsFloat();
      const QString documentType = text(QStringLiteral("DocumentType")).trimmed();
      const QString transactionType = text(QStringLiteral("TransactionType")).trimmed();
      QChar operation = u' ';
      // The first condition that holds wins: a negative basis gives D even when the rate type is
      // 1, and a marked document gives C whatever its other values are.
      if (marked)
        operation = u'C';
      else if (documentType == QLatin1String("2") || documentType == QLatin1String("3") || basis < 0)
        operation = u'D';
      else if (transactionType == QLatin1String("ICO") && documentType == QLatin1String("1"))
        operation = u'P';
      else if (combination->VATRateType() == 1)
        operation = u'I';
      else if (combination->VATCodeForVATUnit() == 1)
        operation = u'G';

      const bool transfer = transactionType == QLatin1String("TRA");
      const QString partnerNumber = text(issued ? QStringLiteral("VAT Number Used By Customer") : QStringLiteral("VAT Number Used By Supplier"));
      const bool spanish = partnerNumber.trimmed().startsWith(QLatin1String("ES"));
      const QString storedCountry = text(partner + QStringLiteral("Country"));
      const TCountry partnerCountry = CodeToCountry(storedCountry, laNoCountry);
      QChar book = issued ? u'E' : u'R';
      if (partnerCountry == lrESGC) book = issued ? u'F' : u'S';
      // Set last, so that a transfer gets U in either book and for a partner of any country.
      if (transfer) book = u'U';
      const QString rate = QString::asprintf("%.2f", q.FieldByName(QStringLiteral("Applied VAT Rate")).AsFloat());
      const int ratePoint = rate.indexOf(u'.');

      // This common part is 217 characters long, and each branch below adds 283 to reach 500. A
      // Spanish partner's number stands without ES in the 9-character field, another partner's
      // number in full in the 20-character field; the field not used is blank. EU membership is
      // judged at the start of the period. A rate of 21 is written as 02100.
      QString record = Pad(Tipo2Fixed, 17) + Pad(spanish ? partnerNumber.trimmed().mid(2) : QString(), 9) + Blanks(9) +
                       Pad(text(partner + QStringLiteral("Name")), 40) + Pad(CountryToCode(partnerCountry), 2) +
                       (spanish ? QStringLiteral("1") : IsEUMember(partnerCountry, StartDate) ? QStringLiteral("2") : QStringLiteral("4")) +
                       (spanish ? Blanks(20) : Pad(partnerNumber, 20)) + book + operation +
                       Day8(q.FieldByName(QStringLiteral("Invoice Date")).AsDateTime()) + Day8(transactionDate) +
                       ZeroPad(rate.left(ratePoint), 3) + rate.mid(ratePoint + 1) + Amount(basis) + Amount(vat) +
                       Amount(basis + vat) + Blanks(1) + Zeros(13) + Pad(text(QStringLiteral("InvoiceNumber")), 40);
      if (transfer) {
        record += Pad(QString::number(++transferCounter), 18) + QStringLiteral("BR") + Pad(storedCountry, 2) + Zeros(3) +
                  Pad(text(QStringLiteral("Description")), 35) + Pad(text(partner + QStringLiteral("Address")), 40) +
                  Pad(text(partner + QStringLiteral("City")), 22) + Pad(text(partner + QStringLiteral("Zip")), 10) +
                  Blanks(151);
      } else if (issued) {
        // Both forms of the ending from the year 2012 on and before it are 116 characters long, so
        // the record length does not depend on the year.
        record += Pad(QString::number(++counter), 18) + ZeroPad(QStringLiteral("1"), 8) + QStringLiteral("01") + Blanks(80) +
                  Blanks(40) + Zeros(5) + SignAndCents(deductible) +
                  (year >= 2012 ? QStringLiteral("0") + Blanks(25) + Zeros(15) + Zeros(4) + Zeros(15) + Blanks(56) : Blanks(116));
      } else {
        record += Pad(QString::number(++counter), 18) + ZeroPad(QStringLiteral("1"), 18) + QStringLiteral("01") + Blanks(80) +
                  SignAndCents(deductible) + Blanks(151);
      }
      // Amount can raise only while the record is being built, so a line that fails is neither in
      // the list nor in the sums.
      Return << record;
      SumTaxableBasis += basis;
      SumVAT += vat;
      SumTotalValue += basis + vat;
    }
  }
}
