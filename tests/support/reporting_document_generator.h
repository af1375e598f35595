#pragma once
// Realistic reporting documents for the engine's road tests and benchmarks, the same from the
// same seed: sales and purchases of one reporter with partners across the EU and beyond, credit
// notes, several VAT codes and rates, a second currency on some documents, Intrastat data on
// intra-EU goods lines, and the completed reporting lines that auto-fill would add (VAT-return
// boxes in two countries, ledger lines, Intrastat lines of intra-EU goods, Extrastat lines of
// exported and imported goods, EC sales listing lines of intra-EU sales and customer listing
// lines of domestic sales). Each document comes with the values it holds, so that a test can
// compare what was stored with what was sent.

#include <QDate>
#include <QString>
#include <QStringList>

#include <random>
#include <vector>

namespace dovrin::test {

// A company of the generated documents.
struct TGeneratedParty {
  QString Code;
  QString Name;
  QString Address;
  QString ZIP;
  QString City;
  QString Country;    // two-letter code
  QString VATNumber;  // with its country prefix; empty outside the EU
};

struct TGeneratedLine {
  QString Description;
  QString VATCode;
  QString FlowType;  // the line flow type of the VAT code
  QString Flow;      // "IN" or "OUT"
  QString Country;   // the country whose return reports the line
  double Rate = 0;
  double Quantity = 0;
  QString Unit;
  // One value per value set (currency) of the document.
  std::vector<double> ExclVAT;
  std::vector<double> TaxableBasis;
  std::vector<double> VAT;
  QString IntrastatCode;  // empty for lines without Intrastat data
  QString ExtrastatCode;  // empty for lines without Extrastat data
  double NetMass = 0;     // of lines with Intrastat or Extrastat data
};

struct TGeneratedBox {
  QString Country;
  QString BoxName;
  QString BoxType;  // "B" basis, "V" VAT
  double Value = 0;
  int Line = 0;     // 1-based position of the producing invoice line
  QString VATCode;
};

struct TGeneratedLedger {
  QString Country;
  QString Type;  // "S" sales, "P" purchases
  int Line = 0;
};

// One IntrastatReturn or ExtrastatReturn element with its one goods line, or one listing line.
struct TGeneratedStatistic {
  QString Country;
  int Line = 0;      // 1-based position of the producing invoice line
  QString Code;      // commodity code (Intrastat, Extrastat)
  double Value = 0;  // commercial value (Intrastat, Extrastat: unsigned) or listed amount (listings: signed)
  QString VATNumber; // the listed partner (listings)
};

struct TGeneratedDocument {
  QString XML;
  QString UUID;
  QString ReporterCode;
  QString InvoiceNumber;
  QString InvoiceDate;      // yyyy-mm-dd
  QString TransactionDate;  // yyyy-mm-dd
  QString ExchangeRateDate;  // yyyy-mm-dd, only with a second currency
  int DocumentType = 0;     // 0 sales invoice, 1 purchase invoice, 2 sales credit note, 3 purchase credit note
  bool Sale = true;
  QString SupplierCode;
  QString CustomerCode;
  TGeneratedParty Partner;
  QStringList Currencies;  // one per value set
  std::vector<double> TotalsExclVAT;  // per value set
  std::vector<double> Totals;         // per value set
  std::vector<TGeneratedLine> Lines;
  std::vector<TGeneratedBox> Boxes;
  std::vector<TGeneratedLedger> Ledgers;
  std::vector<TGeneratedStatistic> Intrastat;
  std::vector<TGeneratedStatistic> Extrastat;
  std::vector<TGeneratedStatistic> SalesListing;     // EC sales listing
  std::vector<TGeneratedStatistic> CustomerListing;  // domestic customer listing
};

// A commodity code of the combined nomenclature that goods lines carry, with its English title.
struct TGeneratedGoodsCode {
  const char* Code;
  const char* Title;
};

class TReportingDocumentGenerator {
 public:
  // The commodity codes of the Intrastat and Extrastat data of goods lines.
  static const std::vector<TGeneratedGoodsCode>& GoodsCodes();

  // The reporter is registered in its country and in one more (the second return country).
  explicit TReportingDocumentGenerator(unsigned Seed, QString ReporterCode = QStringLiteral("REP1"),
                                       QString ReporterCountry = QStringLiteral("BE"),
                                       QString SecondCountry = QStringLiteral("NL"));

  // The next document, with Lines invoice lines, dated in the given year (or in the date range).
  TGeneratedDocument Next(int Lines = 10, int Year = 2021);

  // Documents as the bookkeeping delivers them, before auto-fill: no reporting lines (Boxes,
  // Ledgers, the statistics and listings stay empty), and each line's VAT code begins with the
  // country whose return the line goes to ("BEV21", "NLP06"), as a company's own codes do.
  void SetPlainDocuments(bool Plain) { plain_ = Plain; }
  // Dates drawn from First to Last (both included) instead of over the whole year.
  void SetDateRange(const QDate& First, const QDate& Last) {
    first_ = First;
    last_ = Last;
  }

  const TGeneratedParty& Reporter() const { return reporter_; }
  const std::vector<TGeneratedParty>& Partners() const { return partners_; }
  const QString& SecondCountry() const { return secondCountry_; }

 private:
  int Between(int Low, int High);
  double Amount(double Low, double High);

  std::mt19937 random_;
  TGeneratedParty reporter_;
  QString secondCountry_;
  std::vector<TGeneratedParty> partners_;
  int sequence_ = 0;
  bool plain_ = false;
  QDate first_, last_;
};

// Where WithComments puts its comments in a document's text.
enum class TCommentPlace {
  EndOfRoot,     // inside the document element, after its last child
  StartOfRoot,   // inside the document element, before its first child
  BeforeRoot,    // at the top of the document, before the document element
  StartOfInvoiceProperties  // inside InvoiceProperties, before its first child
};

// The text with Count comments "<!--c0-->", "<!--c1-->", ... at the place; the one at MarkAt
// (where it is one of them) reads "<!--mark-->". Empty where the text has no such place.
QString WithComments(const QString& XML, TCommentPlace Place, int Count, int MarkAt = -1);

}  // namespace dovrin::test
