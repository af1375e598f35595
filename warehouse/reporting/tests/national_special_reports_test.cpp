/*
 * Checks two national reports against a temporary warehouse: the Spanish book register, whose
 * records are fixed-width texts of 500 characters, and the Portuguese supplier listing. The
 * Spanish tests store headers and lines through the fixture, call Run for a period and cut the
 * returned records into fields with At. Run also overwrites the three sums held by the fixture, so
 * they have to be read after it. Set-ups decide which lines are reported, so codes and companies
 * are chosen to fall on both sides of that choice. The Portuguese test stands alone with its own
 * warehouse.
 */
#include "warehouse/reporting/es_book_register_records.h"
#include "warehouse/reporting/pt_supplier_listing.h"

#include "warehouse/reporting/tests/query_test_support.h"

#include <gtest/gtest.h>

using query_test::Day;

namespace {

// Positions from..to of a record, counted from 1 as the form counts them.
QString At(const QString& Record, int From, int To) { return Record.mid(From - 1, To - From + 1); }

// GoogleTest builds a new fixture for each test, so the invoices, counters and sums of one test
// never reach another.
class Modelo340Test : public ::testing::Test {
 protected:
  // records needs the module behind w.m, so w has to be constructed first. The order of the member
  // declarations decides that, not this list.
  Modelo340Test() : records(*w.m) {
    company = w.AddCompany(QStringLiteral("ES1"), QStringLiteral("Empresa SA"), QStringLiteral("ES"));
    client = w.AddCompany(QStringLiteral("CL"), QStringLiteral("Cliente Uno"), QStringLiteral("ES"));
    canary = w.AddCompany(QStringLiteral("CA"), QStringLiteral("Canarias SL"), QStringLiteral("E1"));
    german = w.AddCompany(QStringLiteral("DE"), QStringLiteral("Lieferant GmbH"), QStringLiteral("DE"));
    // The set-ups belong to this company alone. A line is reported only when its code is found in
    // them, which the code X99 further down relies on.
    w.AddCombination(1, company, QStringLiteral("S21"), QStringLiteral("ES"));
    w.AddCombination(2, company, QStringLiteral("S10"), QStringLiteral("ES"));
    w.AddCombination(3, company, QStringLiteral("P21"), QStringLiteral("ES"), {{QStringLiteral("VATRateType"), 1}});
  }

  // An issued (sales) invoice of the company to the customer, or a received one from the supplier.
  int Invoice(bool issued, int partner, const QString& number, TDateTime date, const QString& documentType = QStringLiteral("0"),
              const QString& ownNumber = QStringLiteral("ESB1234567"), const QString& partnerNumber = QStringLiteral("ESX9999999")) {
    // The company takes the supplier side when issued is true and the customer side otherwise, and
    // the two VAT numbers swap along with it. The invoice date lies two days before the
    // transaction date, so that the two date fields of a record can be told apart.
    int pid = 0;
    // AddInvoice returns the document's ID, which is not needed here. The lines hang on the
    // invoice header, so its ID is fetched through pid and returned.
    w.AddInvoice(company, date,
                 {{QStringLiteral("Supplier ID"), issued ? company : partner},
                  {QStringLiteral("Customer ID"), issued ? partner : company},
                  {QStringLiteral("Invoice Number"), number},
                  {QStringLiteral("SupplierInvoiceNumber"), QStringLiteral("SUP-") + number},
                  {QStringLiteral("Invoice Date"), date - 2},
                  {QStringLiteral("DocumentType"), documentType},
                  {QStringLiteral("VAT Number Used By Supplier"), issued ? ownNumber : partnerNumber},
                  {QStringLiteral("VAT Number Used By Customer"), issued ? partnerNumber : ownNumber}},
                 &pid);
    return pid;
  }
  // Takes the header ID from Invoice. Every line gets the same description, yet only the transfer
  // record is expected to show it; F-1 has other content and blanks in those positions.
  void Line(int pid, const QString& code, const QString& applied, double rate, double basis, double vat,
            double deductible = 0, const QString& type = QString()) {
    w.AddLine(pid, {{QStringLiteral("LineVATCode"), code},
                    {QStringLiteral("Applied VAT Code"), applied},
                    {QStringLiteral("Applied VAT Rate"), rate},
                    {QStringLiteral("Value Taxable Basis"), basis},
                    {QStringLiteral("Value VAT"), vat},
                    {QStringLiteral("Value Deductible VAT"), deductible},
                    {QStringLiteral("TransactionType"), type},
                    {QStringLiteral("Description"), QStringLiteral("Traslado")}});
  }
  // The prefix is exactly 17 characters long and fills positions 1 to 17; a shorter or longer one
  // would not fit the positions the tests read. It stays the same for the periods in 2011 and
  // 2013.
  QStringList Run(TDateTime start, TDateTime end) {
    QStringList result;
    records.GetModelo340(company, start, end, QStringLiteral("2340 2012 B123456"), result, sumVAT, sumBasis, sumTotal);
    return result;
  }

  query_test::Warehouse w;
  // Has to stay below w: members are constructed in this order and destroyed in reverse, so the
  // warehouse exists for as long as records does.
  TESBookRegisterRecords records;
  int company = 0, client = 0, canary = 0, german = 0;
  // The sums start at -1, a value no test expects, so a sum that Run leaves unwritten makes the
  // comparison fail.
  double sumVAT = -1, sumBasis = -1, sumTotal = -1;
};

// One sales line is traced through the whole record. Adjoining slices cover positions 1 to 500
// without a gap, so a field that changes its width also breaks the checks behind it.
TEST_F(Modelo340Test, IssuedRecordHasEveryPositionOfTheForm) {
  Line(Invoice(true, client, QStringLiteral("F-1"), Day(2012, 3, 15)), QStringLiteral("S21"), QStringLiteral("S21"), 21, 1000.5, 210.11, 12.34);
  const QStringList result = Run(Day(2012, 1, 1), Day(2012, 3, 31));
  ASSERT_EQ(1, result.size());
  const QString r = result[0];
  EXPECT_EQ(500, r.size());
  EXPECT_EQ(QStringLiteral("2340 2012 B123456"), At(r, 1, 17));
  // The customer's number ESX9999999 loses its country prefix here and is padded to nine
  // characters.
  EXPECT_EQ(QStringLiteral("X9999999 "), At(r, 18, 26));
  EXPECT_EQ(QString(9, u' '), At(r, 27, 35));
  EXPECT_EQ(QStringLiteral("Cliente Uno") + QString(29, u' '), At(r, 36, 75));
  EXPECT_EQ(QStringLiteral("ES1"), At(r, 76, 78));
  EXPECT_EQ(QString(20, u' '), At(r, 79, 98));
  EXPECT_EQ(QStringLiteral("E "), At(r, 99, 100));
  // Invoice date first, then transaction date: 15 March was stored, and the helper put the invoice
  // date on the 13th.
  EXPECT_EQ(QStringLiteral("2012031320120315"), At(r, 101, 116));
  // The rate is written in hundredths with five digits, so 21 becomes 02100.
  EXPECT_EQ(QStringLiteral("02100"), At(r, 117, 121));
  // An amount takes 14 positions: one for the sign, blank when not negative, and 13 digits of
  // cents. 1000.5 becomes 100050, and the total further down is 1000.50 + 210.11 = 1210.61,
  // written as 121061.
  EXPECT_EQ(QStringLiteral(" 0000000100050"), At(r, 122, 135));
  EXPECT_EQ(QStringLiteral(" 0000000021011"), At(r, 136, 149));
  EXPECT_EQ(QStringLiteral(" 0000000121061"), At(r, 150, 163));
  EXPECT_EQ(QStringLiteral(" 0000000000000"), At(r, 164, 177));
  EXPECT_EQ(QStringLiteral("F-1") + QString(37, u' '), At(r, 178, 217));
  EXPECT_EQ(QStringLiteral("1") + QString(17, u' '), At(r, 218, 235));
  EXPECT_EQ(QStringLiteral("0000000101"), At(r, 236, 245));
  EXPECT_EQ(QString(120, u' '), At(r, 246, 365));
  // The last 13 digits hold the deductible VAT of the line, 12.34, in cents.
  EXPECT_EQ(QStringLiteral("00000 0000000001234"), At(r, 366, 384));
  EXPECT_EQ(QStringLiteral("0") + QString(25, u' ') + QString(34, u'0') + QString(56, u' '), At(r, 385, 500));
  // The sums come back in currency units, not in the cents of the record.
  EXPECT_DOUBLE_EQ(1000.5, sumBasis);
  EXPECT_DOUBLE_EQ(210.11, sumVAT);
  EXPECT_DOUBLE_EQ(1210.61, sumTotal);
}

// Eight lines are stored and six records expected. The records follow the order of storing: two
// for F-2, then F-3, F-4 and F-5, and the received R-1 last.
TEST_F(Modelo340Test, OperationAndBookKeysAndCounters) {
  // The header ID is kept because two lines with different codes have to land on the same
  // document.
  const int mixed = Invoice(true, client, QStringLiteral("F-2"), Day(2011, 2, 1));
  Line(mixed, QStringLiteral("S21"), QStringLiteral("S21"), 21, 100, 21);
  Line(mixed, QStringLiteral("S10"), QStringLiteral("S10"), 10, 50, 5);
  Line(Invoice(true, client, QStringLiteral("F-3"), Day(2011, 2, 2), QStringLiteral("2")), QStringLiteral("S21"), QStringLiteral("S21"), 21, -30, -6.3);
  Line(Invoice(true, canary, QStringLiteral("F-4"), Day(2011, 2, 3)), QStringLiteral("S21"), QStringLiteral("S21"), 21, 10, 2.1);
  Line(Invoice(true, client, QStringLiteral("F-5"), Day(2011, 2, 4)), QStringLiteral("S21"), QStringLiteral("S21"), 21, 40, 8.4, 0, QStringLiteral("TRA"));
  Line(Invoice(true, client, QStringLiteral("F-6"), Day(2011, 2, 5), QStringLiteral("0"), QStringLiteral("FR1234")),
       QStringLiteral("S21"), QStringLiteral("S21"), 21, 999, 0);  // the company's own number is not Spanish
  // No set-up exists for X99, so the line gives no record. Both skipped lines carry a basis of
  // 999, which would lift the expected sum from 370 to 1369 if one slipped through.
  Line(Invoice(true, client, QStringLiteral("F-7"), Day(2011, 2, 6)), QStringLiteral("X99"), QStringLiteral("X99"), 21, 999, 0);
  Line(Invoice(false, german, QStringLiteral("R-1"), Day(2011, 2, 7), QStringLiteral("1"), QStringLiteral("ESB1234567"),
               QStringLiteral("DE123456789")),
       QStringLiteral("P21"), QStringLiteral("P21"), 21, 200, 42, 42);

  const QStringList r = Run(Day(2011, 1, 1), Day(2011, 3, 31));
  ASSERT_EQ(6, r.size());
  // Two VAT codes in one document mark every record of it, also the one written first.
  EXPECT_EQ(QStringLiteral("EC"), At(r[0], 99, 100));
  EXPECT_EQ(QStringLiteral("EC"), At(r[1], 99, 100));
  EXPECT_EQ(QStringLiteral("ED"), At(r[2], 99, 100));
  // A negative amount has N in the sign position and its absolute value in the digits: -30 becomes
  // 3000 cents.
  EXPECT_EQ(QStringLiteral("N0000000003000"), At(r[2], 122, 135));
  EXPECT_EQ(QStringLiteral("N0000000000630"), At(r[2], 136, 149));
  EXPECT_EQ(QStringLiteral("F "), At(r[3], 99, 100));
  // The counter runs per record and not per document. F-4 is the third invoice but the fourth
  // record, because F-2 took two.
  EXPECT_EQ(QStringLiteral("4") + QString(17, u' '), At(r[3], 218, 235));
  // The transfer: its own counter and tail.
  EXPECT_EQ(QStringLiteral("U "), At(r[4], 99, 100));
  EXPECT_EQ(QStringLiteral("1") + QString(17, u' '), At(r[4], 218, 235));
  EXPECT_EQ(QStringLiteral("BRES000Traslado"), At(r[4], 236, 250));
  // An issued record of a year before 2012 ends in blanks.
  EXPECT_EQ(QString(116, u' '), At(r[0], 385, 500));
  // The received book: a German supplier, its own counter, the rate type of the combination.
  const QString received = r[5];
  EXPECT_EQ(500, received.size());
  EXPECT_EQ(QString(9, u' '), At(received, 18, 26));
  // A number that is not Spanish leaves positions 18 to 26 blank and stands here with its country
  // prefix kept.
  EXPECT_EQ(QStringLiteral("DE2DE123456789") + QString(9, u' '), At(received, 76, 98));
  EXPECT_EQ(QStringLiteral("RI"), At(received, 99, 100));
  // A received record shows the supplier's own invoice number, an issued one the plain Invoice
  // Number. The SUP- prefix added by the helper makes the difference visible.
  EXPECT_EQ(QStringLiteral("SUP-R-1"), At(received, 178, 184));
  EXPECT_EQ(QStringLiteral("1") + QString(17, u' '), At(received, 218, 235));
  EXPECT_EQ(QString(17, u'0') + QStringLiteral("101"), At(received, 236, 255));
  EXPECT_EQ(QStringLiteral(" 0000000004200"), At(received, 336, 349));
  EXPECT_EQ(QString(151, u' '), At(received, 350, 500));
  // Skipped lines add nothing to the sums.
  EXPECT_DOUBLE_EQ(100 + 50 - 30 + 10 + 40 + 200, sumBasis);
}

// 123456789012.00 needs 14 digits in cents, one more than the field has, and must raise an
// exception instead of being cut. 99999999999.99 fills all 13 digits and is the largest amount
// that fits.
TEST_F(Modelo340Test, AnAmountTooLargeForTheFormIsRefused) {
  Line(Invoice(true, client, QStringLiteral("F-9"), Day(2012, 3, 15)), QStringLiteral("S21"), QStringLiteral("S21"), 21, 123456789012.0, 0);
  EXPECT_THROW(Run(Day(2012, 1, 1), Day(2012, 3, 31)), Exception);
  EXPECT_EQ(QStringLiteral(" 9999999999999"), TESBookRegisterRecords::Amount(99999999999.99));
}

TEST_F(Modelo340Test, ACompanyBookingWithGenericCodesIsReportedThroughTheGenericSetUps) {
  // A company without Spanish set-ups of its own: its self-describing codes are read through the
  // generic set-ups, "GEN" codes while only those exist, "CODA OCS" codes once these exist.
  company = w.AddCompany(QStringLiteral("ES2"), QStringLiteral("Generica SA"), QStringLiteral("ES"));
  // The generic set-ups are stored under the negative user IDs -101 and -100, not under the
  // company. Their row IDs start at 10 because the constructor has already used 1 to 3.
  w.AddCombination(10, -101, QStringLiteral("<country>SNSG"), QString());
  w.AddCombination(11, -101, QStringLiteral("<country>PNSG<deductiblevatf2>"), QString(), {{QStringLiteral("VATRateType"), 1}});
  Line(Invoice(true, client, QStringLiteral("G-1"), Day(2013, 2, 1)), QStringLiteral("ESSN210G"), QStringLiteral("S"), 21, 100, 21);
  Line(Invoice(false, german, QStringLiteral("G-2"), Day(2013, 2, 2), QStringLiteral("1"), QStringLiteral("ESB7654321"),
               QStringLiteral("DE123456789")),
       QStringLiteral("ESPN210G"), QStringLiteral("S"), 21, 200, 42, 42);
  const QString coda = QStringLiteral("ESSAL1210FFFAVASVXYZ");
  Line(Invoice(true, client, QStringLiteral("G-3"), Day(2013, 2, 3)), coda, QStringLiteral("S"), 21, 300, 63);

  // G-3 is stored already but has no matching set-up yet, so only the first two invoices are
  // reported.
  QStringList r = Run(Day(2013, 1, 1), Day(2013, 3, 31));
  ASSERT_EQ(2, r.size());
  EXPECT_EQ(QStringLiteral("G-1"), At(r[0], 178, 180));
  EXPECT_EQ(QStringLiteral("E "), At(r[0], 99, 100));
  EXPECT_EQ(QStringLiteral(" 0000000010000"), At(r[0], 122, 135));
  EXPECT_EQ(QStringLiteral("SUP-G-2"), At(r[1], 178, 184));
  EXPECT_EQ(QStringLiteral("RI"), At(r[1], 99, 100));  // the reverse charge of the generic set-up
  // 100 from G-1 plus 200 from G-2. G-3 alone would also give 300, so the record count above is
  // what tells the cases apart.
  EXPECT_DOUBLE_EQ(300, sumBasis);

  // Adding this one row turns the result around: G-3 appears, G-1 and G-2 disappear. The same
  // records object is asked again, so it must not hold on to the set-ups of its first run.
  w.AddCombination(12, -100, QStringLiteral("<country>SAL1S<deductiblevat>AVASVXYZ"), QString());
  r = Run(Day(2013, 1, 1), Day(2013, 3, 31));
  ASSERT_EQ(1, r.size());
  EXPECT_EQ(QStringLiteral("G-3"), At(r[0], 178, 180));
  EXPECT_EQ(QStringLiteral(" 0000000030000"), At(r[0], 122, 135));
}

// Four documents differ from each other in one respect at a time, company, box or country, so each
// one left out points at a single condition of the listing.
TEST(PTSupplierListingTest, ListsOnlyTheCompanysDocumentsWithTheirLinesSummed) {
  query_test::Warehouse w;
  const int a = w.AddCompany(QStringLiteral("A"), QStringLiteral("A Lda"), QStringLiteral("PT"));
  const int b = w.AddCompany(QStringLiteral("B"), QStringLiteral("B Lda"), QStringLiteral("PT"));
  auto document = [&](int user, const QString& clearing, const QString& box, const QString& country) {
    int pid = 0;
    // Two IDs are needed: pid ties the lines to the header, id ties the box to the document. The
    // clearing number goes into the last argument because it is a column of the document, not of
    // the header.
    const int id = w.AddInvoice(user, Day(2024, 2, 10), {{QStringLiteral("VAT Number Used By Supplier"), QStringLiteral("PT500")}},
                                &pid, {{QStringLiteral("ClearingDocumentNumber"), clearing}});
    w.AddLine(pid, {{QStringLiteral("Value Taxable Basis"), 100.0}, {QStringLiteral("Value Deductible VAT"), 23.0}});
    w.AddLine(pid, {{QStringLiteral("Value Taxable Basis"), 50.0}, {QStringLiteral("Value Deductible VAT"), 11.5}});
    // The box value equals the deductible VAT of the two lines, 23 + 11.5 = 34.5.
    w.AddBox(id, country, box, 34.5, 1);
  };
  document(a, QStringLiteral("CL-2"), QStringLiteral("20"), QStringLiteral("PT"));
  document(b, QStringLiteral("CL-1"), QStringLiteral("20"), QStringLiteral("PT"));  // the other company
  document(a, QStringLiteral("CL-3"), QStringLiteral("30"), QStringLiteral("PT"));  // no deduction box
  document(a, QStringLiteral("CL-4"), QStringLiteral("20"), QStringLiteral("ES"));  // another country

  TPTSupplierListingLines lines;
  TPTSupplierListing(*w.m).GetPTSupplierListing(a, Day(2024, 1, 1), Day(2024, 3, 31), &lines);
  // Two lines must give one entry, with a basis of 100 + 50 = 150.
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(QStringLiteral("CL-2"), lines[0]->DocumentNumber);
  EXPECT_EQ(QStringLiteral("PT500"), lines[0]->VATNumber);
  EXPECT_EQ(QStringLiteral("20"), lines[0]->BoxName);
  EXPECT_EQ(Day(2024, 2, 10), lines[0]->InvoiceDate);
  EXPECT_DOUBLE_EQ(150, lines[0]->TaxableBasis);
  EXPECT_DOUBLE_EQ(34.5, lines[0]->DeductibleVAT);

  // Emptied before the second call, so that the count below covers the documents of company b
  // alone.
  lines.clear();
  TPTSupplierListing(*w.m).GetPTSupplierListing(b, Day(2024, 1, 1), Day(2024, 3, 31), &lines);
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(QStringLiteral("CL-1"), lines[0]->DocumentNumber);
}

}  // namespace
