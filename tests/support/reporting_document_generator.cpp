/*
 * Draws invoices from a seeded random engine and renders each one as XML, keeping the drawn values
 * beside the text. The constructor draws the partners first. Next then picks direction, partner,
 * date and currencies, derives the lines with their tax boxes, ledgers and statistics, and finally
 * walks the filled structure to build the DOM tree. The drawing steps share one engine and one
 * sequence counter, so a document depends on the seed and on the calls made before it, and an
 * added or moved draw changes what follows. WithComments works on finished text alone and inserts
 * XML comments at a chosen place.
 */
#include "tests/support/reporting_document_generator.h"

#include "platform/xml_dom.h"

#include <QDate>

#include <cmath>
#include <map>

namespace dovrin::test {

namespace {

// Halves go away from zero, so a negative amount rounds to the mirror image of the positive one.
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

// Uses a decimal point and no grouping whatever the locale. Quantities, rates and masses pass
// through here too, so a rate of 21 is written as 21.00.
QString Number(double v) { return QString::number(v, 'f', 2); }

// Where a partner sits as seen from the reporter.
enum class TZone { Domestic, EU, Abroad };

// Rate is a percentage. Goods decides the unit of a line and whether it can carry Intrastat or
// Extrastat data.
struct TCode {
  const char* Code;
  const char* FlowType;
  double Rate;
  bool Goods;
};

// The VAT codes of the reporter's set-up by direction and zone.
const std::vector<TCode>& CodesFor(bool Sale, TZone Zone) {
  // The tables are static because the function returns a reference that Next holds for the whole
  // document. Next draws an index from 0 to size - 1, so a table may grow or shrink but must not
  // become empty.
  static const std::vector<TCode> domesticSales = {{"V21", "SAL", 21, true}, {"V06", "SAL", 6, true}, {"V00", "EXE", 0, false}};
  static const std::vector<TCode> euSales = {{"ICS", "ICS", 0, true}, {"SER", "ICS", 0, false}};
  static const std::vector<TCode> exports = {{"EXP", "EXP", 0, true}};
  static const std::vector<TCode> domesticPurchases = {{"P21", "PUR", 21, true}, {"P06", "PUR", 6, true}};
  static const std::vector<TCode> euPurchases = {{"ICA", "ICA", 21, true}, {"RCS", "ICA", 21, false}};
  static const std::vector<TCode> imports = {{"IMP", "IMP", 21, true}};
  switch (Zone) {
    case TZone::Domestic: return Sale ? domesticSales : domesticPurchases;
    case TZone::EU: return Sale ? euSales : euPurchases;
    case TZone::Abroad: return Sale ? exports : imports;
  }
  // Reached only with a value outside the enumeration, since the three zones return above.
  return domesticSales;
}

// The basis and VAT boxes of a VAT code in the return of a country ("" for none).
struct TBoxes {
  const char* Basis;
  const char* VAT;
};
// Expects the bare code, without a country prefix. A country other than NL gets the Belgian table,
// and an unknown code yields two empty names, for which Next records no box.
TBoxes BoxesOf(const QString& Country, const QString& Code) {
  static const std::map<QString, TBoxes> be = {{"V21", {"03", "54"}}, {"V06", {"01", "54"}}, {"V00", {"00", ""}},
                                               {"ICS", {"46", ""}},   {"SER", {"44", ""}},   {"EXP", {"47", ""}},
                                               {"P21", {"82", "59"}}, {"P06", {"82", "59"}}, {"ICA", {"86", "55"}},
                                               {"RCS", {"88", "55"}}, {"IMP", {"87", "56"}}};
  // Basis and VAT often share a box name here, so the box type B or V tells the two entries apart.
  // P21 and P06 have no basis box: such a purchase gives a single entry, the VAT in 5b.
  static const std::map<QString, TBoxes> nl = {{"V21", {"1a", "1a"}}, {"V06", {"1b", "1b"}}, {"V00", {"1e", ""}},
                                               {"ICS", {"3b", ""}},   {"SER", {"3b", ""}},   {"EXP", {"3a", ""}},
                                               {"P21", {"", "5b"}},   {"P06", {"", "5b"}},   {"ICA", {"4b", "4b"}},
                                               {"RCS", {"4b", "4b"}}, {"IMP", {"4a", "4a"}}};
  const auto& table = Country == QLatin1String("NL") ? nl : be;
  const auto it = table.find(Code);
  return it == table.end() ? TBoxes{"", ""} : it->second;
}

// An empty VATPrefix leaves the partner without a VAT number, and Next takes such a partner as
// outside the EU unless it shares the reporter's country.
struct TPartnerSeed {
  const char* Country;
  const char* City;
  const char* ZIP;
  const char* VATPrefix;
};

// The position gives the partner its code and number, and each entry uses up random draws in the
// constructor. Adding or moving an entry therefore changes the documents of existing seeds.
const TPartnerSeed kPartnerSeeds[] = {
    {"BE", "Gent", "9000", "BE0"},       {"BE", "Liège", "4000", "BE0"},   {"NL", "Utrecht", "3511 AA", "NL"},
    {"DE", "Köln", "50667", "DE"},       {"DE", "München", "80331", "DE"}, {"FR", "Lyon", "69002", "FR"},
    {"IT", "Milano", "20121", "IT"},     {"ES", "Málaga", "29001", "ES"},  {"AT", "Graz", "8010", "ATU"},
    {"PL", "Kraków", "31-001", "PL"},    {"LU", "Esch", "4001", "LU"},     {"CH", "Zürich", "8001", ""},
    {"US", "Boston", "02108", ""},       {"GB", "Leeds", "LS1 1AA", ""},   {"SE", "Malmö", "211 20", "SE"},
};

// Next picks from this list with the fixed range 0 to 9, so its bounds must follow the number of
// entries. Ampersand, quotes, angle brackets and an accented letter are in here, which puts XML
// escaping and encoding to work.
const char* const kGoods[] = {"Steel brackets", "Café tables & chairs", "Printed \"flyers\"", "Pumps <type B>",
                              "Olive oil, extra virgin", "Spare parts", "Consulting hours", "Freight", "Laptops",
                              "Solar panels"};
// Runs parallel to kRates: one index picks both the currency and its units per euro, so index 1
// means GBP at 0.8597. Next draws that index from 0 to 2.
const char* const kSecondCurrencies[] = {"USD", "GBP", "CHF"};
const double kRates[] = {1.1824, 0.8597, 1.0812};

// Appends the element as the last child, so the order of the calls is the order in the XML. The
// result serves as the parent of nested elements.
TDomNode Add(TDomDocument& dom, TDomNode parent, const char* name, const QString& text = QString()) {
  TDomNode element = parent.AppendChild(dom.CreateElement(QString::fromLatin1(name)));
  // Tests for null, not for empty: a call without text leaves a pure container, while an empty but
  // non-null string still goes to SetText.
  if (!text.isNull()) element.SetText(text);
  return element;
}

void AddParty(TDomDocument& dom, TDomNode parent, const char* element, const TGeneratedParty& party) {
  TDomNode data = Add(dom, parent, element);
  Add(dom, data, "UserID", party.Code);
  Add(dom, data, "Name", party.Name);
  Add(dom, data, "Address", party.Address);
  Add(dom, data, "ZIP", party.ZIP);
  Add(dom, data, "City", party.City);
  Add(dom, data, "Country", party.Country);
  // A partner without a VAT number gets no such element at all, rather than an empty one. Where
  // there is one, an outer VATNumber element wraps the number and its country.
  if (!party.VATNumber.isEmpty()) {
    TDomNode number = Add(dom, data, "VATNumber");
    Add(dom, number, "VATNumber", party.VATNumber);
    Add(dom, number, "VATNumberCountry", party.Country);
  }
}

// The commercial and statistical values of a goods line in each currency of the document, one
// set per value set.
void AddDetailValues(TDomDocument& dom, TDomNode detail, const TGeneratedLine& line) {
  // Both values are the line's amount without VAT, which stays positive on credit notes too. The
  // sets follow the order of the document's currencies, euro first.
  for (double v : line.ExclVAT) {
    TDomNode values = Add(dom, detail, "DetailValues");
    Add(dom, values, "CommercialValue", Number(v));
    Add(dom, values, "StatisticalValue", Number(v));
  }
}

}  // namespace

const std::vector<TGeneratedGoodsCode>& TReportingDocumentGenerator::GoodsCodes() {
  // Next relies on exactly eight entries: it draws an index from 0 to 7 for Intrastat and takes a
  // remainder by 8 for Extrastat. Both must change along with the list.
  static const std::vector<TGeneratedGoodsCode> codes = {
      {"73269098", "Other articles of iron or steel"},
      {"94036090", "Other wooden furniture"},
      {"49111010", "Commercial catalogues"},
      {"84137089", "Other centrifugal pumps"},
      {"15092000", "Extra virgin olive oil"},
      {"87089997", "Other parts and accessories of motor vehicles"},
      {"84713000", "Portable automatic data-processing machines, weighing not more than 10 kg"},
      {"85414300", "Photovoltaic cells assembled in modules or made up into panels"}};
  return codes;
}

TReportingDocumentGenerator::TReportingDocumentGenerator(unsigned Seed, QString ReporterCode, QString ReporterCountry,
                                                         QString SecondCountry)
    : random_(Seed), secondCountry_(std::move(SecondCountry)) {
  reporter_.Code = std::move(ReporterCode);
  reporter_.Name = QStringLiteral("Reporter NV");
  reporter_.Country = std::move(ReporterCountry);
  reporter_.City = QStringLiteral("Antwerpen");
  reporter_.ZIP = QStringLiteral("2000");
  reporter_.Address = QStringLiteral("Meir 1");
  // The country code must have two letters, because the EORI number in Next drops the first two
  // characters of this value.
  reporter_.VATNumber = reporter_.Country + QStringLiteral("0123456749");
  int n = 0;
  for (const TPartnerSeed& seed : kPartnerSeeds) {
    TGeneratedParty p;
    // Raises n before the name below uses it, so the first partner becomes C0001, Gent Trading 1.
    // The number also keeps two partners from one city apart.
    p.Code = QStringLiteral("C%1").arg(++n, 4, 10, QLatin1Char('0'));
    p.Name = QStringLiteral("%1 Trading %2").arg(QString::fromUtf8(seed.City)).arg(n);
    p.Address = QStringLiteral("Street %1").arg(Between(1, 200));
    p.ZIP = QString::fromUtf8(seed.ZIP);
    p.City = QString::fromUtf8(seed.City);
    p.Country = QString::fromLatin1(seed.Country);
    // Only a partner with a prefix uses up this second draw. A Belgian one gets BE0 followed by
    // nine digits.
    if (*seed.VATPrefix) p.VATNumber = QString::fromLatin1(seed.VATPrefix) + QString::number(Between(100000000, 999999999));
    partners_.push_back(p);
  }
}

// Both ends are included, and Low must not exceed High. The standard leaves the algorithm of the
// distribution to the library, so another standard library may give other documents for the same
// seed.
int TReportingDocumentGenerator::Between(int Low, int High) {
  return std::uniform_int_distribution<int>(Low, High)(random_);
}

// The distribution itself excludes High, but rounding to cents can still reach it.
double TReportingDocumentGenerator::Amount(double Low, double High) {
  return Round2(std::uniform_real_distribution<double>(Low, High)(random_));
}

// Works in two halves: the drawing and deriving come first, and the XML half only reads the result
// and draws nothing. With Lines at 0 the document keeps its header and zero totals but has no
// lines and no reporting entries.
TGeneratedDocument TReportingDocumentGenerator::Next(int Lines, int Year) {
  TGeneratedDocument doc;
  ++sequence_;
  doc.ReporterCode = reporter_.Code;
  // The values 0 to 59 make a sale, which is 60 in 100; in the same way 0 to 11 below make a
  // credit note, 12 in 100.
  doc.Sale = Between(0, 99) < 60;
  const bool credit = Between(0, 99) < 12;
  // A purchase credit note gives 1 + 2 = 3, a sales invoice 0 + 0 = 0.
  doc.DocumentType = (doc.Sale ? 0 : 1) + (credit ? 2 : 0);
  doc.Partner = partners_[Between(0, static_cast<int>(partners_.size()) - 1)];
  // The country test comes first, so a partner in the reporter's own country is domestic even
  // without a VAT number. With a Belgian reporter, a Dutch partner counts as EU although NL is the
  // second return country.
  const TZone zone = doc.Partner.Country == reporter_.Country ? TZone::Domestic
                     : doc.Partner.VATNumber.isEmpty()         ? TZone::Abroad
                                                               : TZone::EU;
  doc.SupplierCode = doc.Sale ? reporter_.Code : doc.Partner.Code;
  doc.CustomerCode = doc.Sale ? doc.Partner.Code : reporter_.Code;
  // First and Last may be the same day, which gives the range 0 to 0, but Last must not lie before
  // First. Without a range the offset ends at daysInYear - 1, so 2021 runs from offset 0 to 364,
  // the 31st of December.
  const QDate day = first_.isValid() ? first_.addDays(Between(0, static_cast<int>(first_.daysTo(last_))))
                                     : QDate(Year, 1, 1).addDays(Between(0, QDate(Year, 1, 1).daysInYear() - 1));
  // A date range overrides the Year argument, so that the invoice number below carries the year of
  // its own date.
  if (first_.isValid()) Year = day.year();
  doc.InvoiceDate = day.toString(QStringLiteral("yyyy-MM-dd"));
  doc.TransactionDate = doc.InvoiceDate;
  // The third document, when it is a sale in 2021, reads S2021-000003. The sequence runs on across
  // years and is shared by sales and purchases, so the number alone is unique within one generator
  // up to the letter and year.
  doc.InvoiceNumber = QStringLiteral("%1%2-%3").arg(QChar(doc.Sale ? u'S' : u'P')).arg(Year).arg(sequence_, 6, 10, QLatin1Char('0'));
  // Built from the seeded engine so that it repeats with the seed, which a system-generated UUID
  // would not. The fixed 4 and 8 stand at the version and variant digits. The casts choose the
  // unsigned overload of arg, since the engine's result type can be wider than 32 bits.
  doc.UUID = QStringLiteral("{%1-%2-4%3-8%4-%5%6}")
                 .arg(static_cast<unsigned>(random_()), 8, 16, QLatin1Char('0'))
                 .arg(Between(0, 0xFFFF), 4, 16, QLatin1Char('0'))
                 .arg(Between(0, 0xFFF), 3, 16, QLatin1Char('0'))
                 .arg(Between(0, 0xFFF), 3, 16, QLatin1Char('0'))
                 .arg(static_cast<unsigned>(random_() & 0xFFFF), 4, 16, QLatin1Char('0'))
                 .arg(static_cast<unsigned>(random_()), 8, 16, QLatin1Char('0'))
                 .toUpper();
  // Euro is always value set 0. The boxes, listings and statistics below read index 0 and depend
  // on this.
  doc.Currencies << QStringLiteral("EUR");
  double rate = 1;
  if (Between(0, 99) < 20) {
    const int c = Between(0, 2);
    doc.Currencies << QString::fromLatin1(kSecondCurrencies[c]);
    rate = kRates[c];
    // The rate is dated the day before the invoice, so an invoice of 2021-01-01 names 2020-12-31.
    // The field stays empty for a document in euro only, and the XML then omits the element.
    doc.ExchangeRateDate = day.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
  }
  // Only the boxes and the two listings take this sign. Line values, totals, Intrastat and
  // Extrastat stay positive on a credit note, where the document type tells the direction.
  const double sign = credit ? -1.0 : 1.0;
  const auto& codes = CodesFor(doc.Sale, zone);
  doc.TotalsExclVAT.assign(doc.Currencies.size(), 0.0);
  doc.Totals.assign(doc.Currencies.size(), 0.0);
  for (int i = 0; i < Lines; ++i) {
    const TCode& code = codes[Between(0, static_cast<int>(codes.size()) - 1)];
    TGeneratedLine line;
    line.VATCode = QString::fromLatin1(code.Code);
    line.FlowType = QString::fromLatin1(code.FlowType);
    line.Flow = doc.Sale ? QStringLiteral("OUT") : QStringLiteral("IN");
    line.Rate = code.Rate;
    // The draw happens for every line, also where the rule below then overrides its result.
    line.Country = Between(0, 99) < 70 ? reporter_.Country : secondCountry_;
    // Goods and services for a partner in another member state cross a border: a line whose
    // return country would be the partner's own goes to the reporter's country instead.
    if (zone == TZone::EU && line.Country == doc.Partner.Country) line.Country = reporter_.Country;
    line.Quantity = Between(1, 50);
    line.Unit = code.Goods ? QStringLiteral("PCE") : QStringLiteral("HUR");
    line.Description = QString::fromUtf8(kGoods[Between(0, 9)]);
    // A quantity of 1 to 50 times a unit price of 5 to 500 gives a line between 5.00 and 25000.00.
    const double excl = Round2(line.Quantity * Amount(5, 500));
    for (int set = 0; set < doc.Currencies.size(); ++set) {
      // The second currency is converted from the rounded euro amount, and its VAT is worked out
      // from the converted amount. 100.00 EUR at 1.1824 gives 118.24 USD, and 21 percent of that,
      // 24.8304, becomes 24.83.
      const double e = set == 0 ? excl : Round2(excl * rate);
      const double v = Round2(e * code.Rate / 100.0);
      line.ExclVAT.push_back(e);
      line.TaxableBasis.push_back(e);
      line.VAT.push_back(v);
      // Rounding after each addition keeps binary fractions from piling up, so the totals match
      // the sum of the line values as written with two decimals.
      doc.TotalsExclVAT[set] = Round2(doc.TotalsExclVAT[set] + e);
      doc.Totals[set] = Round2(doc.Totals[set] + e + v);
    }
    // Positions count from 1, as the XML reports them; the code that goes back to doc.Lines
    // subtracts 1.
    const int position = i + 1;
    if (code.Goods && zone == TZone::EU) {
      line.IntrastatCode = QString::fromLatin1(GoodsCodes()[Between(0, 7)].Code);
      line.NetMass = Between(1, 2000);
      // Filed under the line's return country, which may be the second one, whereas Extrastat and
      // both listings are filed under the reporter's country.
      doc.Intrastat.push_back({line.Country, position, line.IntrastatCode, line.ExclVAT[0], QString()});
    }
    // Drawn from what the line holds already, so that the documents of a seed stay the same.
    if (code.Goods && zone == TZone::Abroad) {
      // In the first document the sequence is 1, so its first line takes entry 1 and its seventh
      // line takes entry 7; the eighth wraps to entry 0.
      line.ExtrastatCode = QString::fromLatin1(GoodsCodes()[(sequence_ + i) % 8].Code);
      // Counts 12.5 per piece and rounds to a whole number: 3 pieces give 37.5, so 38.
      line.NetMass = std::round(line.Quantity * 12.5);
      doc.Extrastat.push_back({reporter_.Country, position, line.ExtrastatCode, line.ExclVAT[0], QString()});
    }
    // Takes services as well as goods. The domestic listing below is narrower: a line that goes to
    // the second country's return stays out of it.
    if (doc.Sale && zone == TZone::EU)
      doc.SalesListing.push_back({reporter_.Country, position, QString(), sign * line.ExclVAT[0], doc.Partner.VATNumber});
    if (doc.Sale && zone == TZone::Domestic && line.Country == reporter_.Country)
      doc.CustomerListing.push_back({reporter_.Country, position, QString(), sign * line.ExclVAT[0], doc.Partner.VATNumber});
    // Must run before the country is put in front of the code further down, because the tables
    // hold bare codes only.
    const TBoxes boxes = BoxesOf(line.Country, line.VATCode);
    // Tests the first character, so an empty name adds no entry. A Belgian sales credit note with
    // a V21 line of 200.00 gives box 03 with -200.00 and box 54 with -42.00.
    if (*boxes.Basis)
      doc.Boxes.push_back({line.Country, QString::fromLatin1(boxes.Basis), QStringLiteral("B"), sign * line.ExclVAT[0], position, line.VATCode});
    if (*boxes.VAT && line.VAT[0] != 0)
      doc.Boxes.push_back({line.Country, QString::fromLatin1(boxes.VAT), QStringLiteral("V"), sign * line.VAT[0], position, line.VATCode});
    doc.Ledgers.push_back({line.Country, doc.Sale ? QStringLiteral("S") : QStringLiteral("P"), position});
    if (plain_) line.VATCode = line.Country + line.VATCode;
    doc.Lines.push_back(line);
  }
  // The entries are built and then dropped, and no draw depends on the plain setting. The same
  // seed therefore gives the same invoices either way, apart from the country in front of the VAT
  // codes. The Intrastat data on the lines themselves stays.
  if (plain_) {
    doc.Boxes.clear();
    doc.Ledgers.clear();
    doc.Intrastat.clear();
    doc.Extrastat.clear();
    doc.SalesListing.clear();
    doc.CustomerListing.clear();
  }

  TDomDocument dom;
  TDomNode root = dom.CreateElement(QStringLiteral("ReportingDocument"));
  dom.SetDocumentElement(root);
  Add(dom, root, "ReporterID", reporter_.Code);
  Add(dom, root, "TransactionDate", doc.TransactionDate);
  TDomNode properties = Add(dom, root, "InvoiceProperties");
  Add(dom, properties, "InvoiceNumber", doc.InvoiceNumber);
  Add(dom, properties, "InvoiceDate", doc.InvoiceDate);
  if (!doc.ExchangeRateDate.isEmpty()) Add(dom, properties, "ExchangeRateDate", doc.ExchangeRateDate);
  Add(dom, properties, "SupplierID", doc.SupplierCode);
  // Only the partner is described in full; the reporter appears by its code alone.
  if (!doc.Sale) AddParty(dom, properties, "SupplierData", doc.Partner);
  Add(dom, properties, "CountryVATNumberUsedBySupplier", doc.Sale ? reporter_.Country : doc.Partner.Country);
  Add(dom, properties, "CustomerID", doc.CustomerCode);
  if (doc.Sale) AddParty(dom, properties, "CustomerData", doc.Partner);
  Add(dom, properties, "CountryVATNumberUsedByCustomer", doc.Sale ? doc.Partner.Country : reporter_.Country);
  Add(dom, properties, "DocumentType", QString::number(doc.DocumentType));
  for (int set = 0; set < doc.Currencies.size(); ++set) {
    TDomNode values = Add(dom, properties, "InvoiceValues");
    Add(dom, values, "Currency", doc.Currencies[set]);
    Add(dom, values, "TotalValueExclVAT", Number(doc.TotalsExclVAT[set]));
    Add(dom, values, "TotalValue", Number(doc.Totals[set]));
  }
  for (const TGeneratedLine& line : doc.Lines) {
    TDomNode l = Add(dom, properties, "InvoiceLines");
    Add(dom, l, "Description", line.Description);
    // These elements name no currency: the first of each kind belongs to the first InvoiceValues
    // element, the second to the second.
    for (double v : line.ExclVAT) Add(dom, l, "ValueExclVAT", Number(v));
    for (double v : line.TaxableBasis) Add(dom, l, "ValueTaxableBasis", Number(v));
    for (double v : line.VAT) Add(dom, l, "ValueVAT", Number(v));
    Add(dom, l, "AppliedVATRate", Number(line.Rate));
    if (!line.IntrastatCode.isEmpty()) {
      TDomNode detail = Add(dom, l, "IntrastatData");
      Add(dom, detail, "IntrastatCode", line.IntrastatCode);
      Add(dom, detail, "Quantity1", Number(line.NetMass));
      Add(dom, detail, "Unit1", QStringLiteral("KG"));
      AddDetailValues(dom, detail, line);
      Add(dom, detail, "ModeOfTransport", QStringLiteral("3"));
      Add(dom, detail, "DeliveryConditions", QStringLiteral("DAP"));
      // The goods leave from or arrive in the country of the line's return.
      Add(dom, detail, "LineCountryDispatch", doc.Sale ? line.Country : doc.Partner.Country);
      Add(dom, detail, "LineCountryArrival", doc.Sale ? doc.Partner.Country : line.Country);
      // Belgian goods leave from or arrive in the reporter's warehouse in Antwerp, in the
      // Flemish region (1), which a Belgian declaration names.
      if (line.Country == QLatin1String("BE"))
        Add(dom, detail, doc.Sale ? "RegionDispatch" : "RegionArrival", QStringLiteral("1"));
      Add(dom, detail, "CountryOrigin", doc.Partner.Country);
    }
    Add(dom, l, "LineFlowType", line.FlowType);
    Add(dom, l, "LineVATCode", line.VATCode);
    Add(dom, l, "Flow", line.Flow);
    Add(dom, l, "CountryMainTransaction", line.Country);
    Add(dom, l, "Quantity", Number(line.Quantity));
    Add(dom, l, "Unit", line.Unit);
  }
  for (const TGeneratedBox& box : doc.Boxes) {
    TDomNode b = Add(dom, root, "VATReturn");
    Add(dom, b, "VATReturnCountry", box.Country);
    Add(dom, b, "BoxName", box.BoxName);
    Add(dom, b, "BoxValue", Number(box.Value));
    Add(dom, b, "BoxType", box.BoxType);
    Add(dom, b, "DeclarationType", QStringLiteral("1"));
    Add(dom, b, "ProducedByInvoiceItem", QString::number(box.Line));
    Add(dom, b, "ProducedByVATCode", box.VATCode);
  }
  for (const TGeneratedLedger& ledger : doc.Ledgers) {
    TDomNode g = Add(dom, root, "Ledger");
    Add(dom, g, "LedgerCountry", ledger.Country);
    Add(dom, g, "LedgerType", ledger.Type);
    Add(dom, g, "ProducedByInvoiceItem", QString::number(ledger.Line));
  }
  // Used by the Extrastat elements only. Intrastat takes the country of its own entry instead, so
  // a sale to Germany reported in the Netherlands is dispatched from NL, not from the reporter's
  // country.
  const QString dispatch = doc.Sale ? reporter_.Country : doc.Partner.Country;
  const QString arrival = doc.Sale ? doc.Partner.Country : reporter_.Country;
  for (const TGeneratedStatistic& s : doc.Intrastat) {
    const TGeneratedLine& line = doc.Lines[s.Line - 1];
    TDomNode r = Add(dom, root, "IntrastatReturn");
    Add(dom, r, "IntrastatCountry", s.Country);
    Add(dom, r, "ReportingType", doc.Sale ? QStringLiteral("D") : QStringLiteral("I"));
    Add(dom, r, "TransactionType", QStringLiteral("11"));
    Add(dom, r, "CountryDispatch", doc.Sale ? s.Country : doc.Partner.Country);
    Add(dom, r, "CountryArrival", doc.Sale ? doc.Partner.Country : s.Country);
    Add(dom, r, "VATNumberSupplier", doc.Sale ? reporter_.VATNumber : doc.Partner.VATNumber);
    Add(dom, r, "VATNumberCustomer", doc.Sale ? doc.Partner.VATNumber : reporter_.VATNumber);
    TDomNode d = Add(dom, r, "IntrastatDetails");
    Add(dom, d, "IntrastatCode", s.Code);
    Add(dom, d, "Quantity1", Number(line.NetMass));
    Add(dom, d, "Unit1", QStringLiteral("KG"));
    AddDetailValues(dom, d, line);
    Add(dom, d, "ModeOfTransport", QStringLiteral("3"));
    Add(dom, d, "DeliveryConditions", QStringLiteral("DAP"));
    if (s.Country == QLatin1String("BE"))
      Add(dom, d, doc.Sale ? "RegionDispatch" : "RegionArrival", QStringLiteral("1"));
    Add(dom, d, "CountryOrigin", doc.Partner.Country);
    Add(dom, r, "ProducedByInvoiceItem", QString::number(s.Line));
  }
  for (const TGeneratedStatistic& s : doc.SalesListing) {
    TDomNode q = Add(dom, root, "QuarterlySalesListing");
    Add(dom, q, "QuarterlySalesListingCountry", s.Country);
    Add(dom, q, "VATNumber", s.VATNumber);
    Add(dom, q, "Amount", Number(s.Value));
    Add(dom, q, "ProducedByInvoiceItem", QString::number(s.Line));
    Add(dom, q, "ListingType", QStringLiteral("0"));
    // Compares with the bare code, which holds because a plain document, whose codes carry a
    // country, has an empty sales listing.
    Add(dom, q, "ListingLineType", doc.Lines[s.Line - 1].VATCode == QLatin1String("SER") ? QStringLiteral("3") : QStringLiteral("1"));
  }
  for (const TGeneratedStatistic& s : doc.CustomerListing) {
    TDomNode c = Add(dom, root, "CutomerListing");
    Add(dom, c, "CustomerListingCountry", s.Country);
    Add(dom, c, "VATNumberCustomer", s.VATNumber);
    Add(dom, c, "ProducedByInvoiceItem", QString::number(s.Line));
    Add(dom, c, "ListingType", QStringLiteral("0"));
  }
  // Unlike Intrastat, an entry here writes one value set only, the euro amount kept in s.Value.
  for (const TGeneratedStatistic& s : doc.Extrastat) {
    const TGeneratedLine& line = doc.Lines[s.Line - 1];
    TDomNode r = Add(dom, root, "ExtrastatReturn");
    Add(dom, r, "ExtrastatCountry", s.Country);
    Add(dom, r, "Direction", doc.Sale ? QStringLiteral("1") : QStringLiteral("2"));
    Add(dom, r, "TransactionType", QStringLiteral("11"));
    TDomNode d = Add(dom, r, "ExtrastatDetails");
    Add(dom, d, "ExtrastatCode", s.Code);
    Add(dom, d, "AdditionalDescription", line.Description);
    Add(dom, d, "LineCountryDispatch", dispatch);
    Add(dom, d, "LineCountryArrival", arrival);
    Add(dom, d, "Quantity1", Number(line.NetMass));
    Add(dom, d, "Unit1", QStringLiteral("KGM"));
    TDomNode values = Add(dom, d, "ExtrastatDetailValues");
    Add(dom, values, "CommercialValue", Number(s.Value));
    Add(dom, values, "StatisticalValue", Number(s.Value));
    Add(dom, d, "ModeOfTransport", QStringLiteral("4"));
    Add(dom, d, "CountryOrigin", doc.Sale ? reporter_.Country : doc.Partner.Country);
    Add(dom, r, "ProducedByInvoiceItem", QString::number(s.Line));
    // Drops the country from the VAT number and puts it in front again: BE0123456749 gives
    // BEEORI0123456749.
    Add(dom, r, "EORINRPSI", reporter_.Country + QStringLiteral("EORI") + reporter_.VATNumber.mid(2));
  }
  Add(dom, root, "ZarnUUID", doc.UUID);
  doc.XML = dom.Xml();
  return doc;
}

QString WithComments(const QString& XML, TCommentPlace Place, int Count, int MarkAt) {
  // After the start tag of an element.
  const auto inside = [&XML](const QString& start) {
    // The start string comes without its closing bracket, so a tag with attributes matches too. If
    // no bracket follows, indexOf gives -1 and the sum is 0, which the check below rejects as
    // well.
    const qsizetype tag = XML.indexOf(start);
    return tag < 0 ? tag : XML.indexOf(u'>', tag) + 1;
  };
  qsizetype at = -1;
  switch (Place) {
    case TCommentPlace::EndOfRoot: at = XML.lastIndexOf(QStringLiteral("</ReportingDocument>")); break;
    case TCommentPlace::StartOfRoot: at = inside(QStringLiteral("<ReportingDocument")); break;
    case TCommentPlace::BeforeRoot: at = XML.indexOf(QStringLiteral("<ReportingDocument")); break;
    case TCommentPlace::StartOfInvoiceProperties: at = inside(QStringLiteral("<InvoiceProperties")); break;
  }
  // Position 0 counts as no place, so BeforeRoot needs something ahead of the root, such as an XML
  // declaration, which has to stay first.
  if (at <= 0) return QString();
  QString comments;
  // Count 3 with MarkAt 1 gives c0, mark, c2: the mark takes the place of a numbered comment and
  // adds none. A MarkAt outside 0 to Count - 1 marks nothing, and a Count of 0 returns the text
  // unchanged.
  for (int i = 0; i < Count; ++i)
    comments += i == MarkAt ? QStringLiteral("<!--mark-->") : QStringLiteral("<!--c%1-->").arg(i);
  // Works on a copy because insert changes the string it is called on.
  return QString(XML).insert(at, comments);
}

}  // namespace dovrin::test
