/*
 * Walks the reporting combinations of one invoice line twice, first writing CutomerListing
 * elements and then ReverseChargeListing elements into the working document. In both walks
 * PartnerOfCombination decides whether the combination belongs to the line's partner and fills in
 * the listing number; a rule for the combination's country then decides whether the listing is
 * written. The partner's country is held in an optional that both walks share, so it is looked up
 * at most once per line. The listing number is read anew for each matching combination. A Belgian
 * number that fails its check digits gives a warning, but its listing is written all the same.
 */
#include "document_processing/autofill/local_listing_lines.h"

#include "foundation/currency.h"
#include "foundation/eu_membership.h"
#include "document_processing/autofill/reported_amounts.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "document_processing/validation/error_recording.h"
#include "vat_numbers/vat_number_check_digits.h"

#include <QStringList>

#include <optional>

namespace {

// Ends with a slash, so element names are appended to it directly.
const QString kProperties = QStringLiteral("./ReportingDocument/InvoiceProperties/");

// Compared with the whole flow type, not with a prefix: "DRC04" passes the "DRC" test of the
// second walk, yet it is not in this list, while the Slovenian list has it.
const QStringList kCroatianReverseChargeFlowTypes = {
    QStringLiteral("DRC03"), QStringLiteral("DRC05"), QStringLiteral("DRC06"), QStringLiteral("DRC07"),
    QStringLiteral("DRC08"), QStringLiteral("DRC09"), QStringLiteral("DRC10"), QStringLiteral("DRC11"),
    QStringLiteral("DRC12"), QStringLiteral("DRC13"), QStringLiteral("DRC14"), QStringLiteral("DRC15"),
    QStringLiteral("DRC16"), QStringLiteral("DRC17"), QStringLiteral("DRC18"), QStringLiteral("DRC19")};
const QStringList kSlovenianReverseChargeFlowTypes = {QStringLiteral("DRC03"), QStringLiteral("DRC04"),
                                                      QStringLiteral("DRC05"), QStringLiteral("DRC06"),
                                                      QStringLiteral("DRC10"), QStringLiteral("DRC11")};

// The names of one partner side of the invoice.
struct TPartnerSide {
  QString UsedElement;  // CountryVATNumberUsedByCustomer / ...BySupplier
  QString PartyData;    // CustomerData / SupplierData
};
const TPartnerSide kCustomer{QStringLiteral("CountryVATNumberUsedByCustomer"), QStringLiteral("CustomerData")};
const TPartnerSide kSupplier{QStringLiteral("CountryVATNumberUsedBySupplier"), QStringLiteral("SupplierData")};

QString Text(const TDomNode& From, const QString& Path) { return NodeText(From.SelectSingleNode(Path)); }

// The country of the VAT number the partner used; laNoCountry when it cannot match a
// combination.
TCountry PartnerCountry(TDocumentPlaces& Places, const TPartnerSide& Side) {
  const TDomNode used = Places.Find(kProperties + Side.UsedElement);
  const std::vector<TDomNode> entries = Places.FindAll(kProperties + Side.PartyData + QStringLiteral("/VATNumber"));
  if (!used.IsNull()) {
    // With a single entry whose trimmed text is under three characters there is no room for more
    // than a country code, so the partner counts as having no country even though the used element
    // exists.
    if (entries.size() == 1 && entries.front().Text().trimmed().size() < 3) return laNoCountry;
    // Only the first two characters count, so "BE" and "BE0123456789" both give Belgium. An
    // unknown code gives laNoCountry, which PartnerOfCombination refuses.
    return CodeToCountry(used.Text().left(2), laNoCountry);
  }
  // Without the used element the first VATNumber entry decides, however many entries follow it.
  if (entries.empty()) return laNoCountry;
  const TDomNode country = entries.front().SelectSingleNode(QStringLiteral("./VATNumberCountry"));
  return country.IsNull() ? laNoCountry : CodeToCountry(country.Text(), laNoCountry);
}

// The number under which the partner is listed; " " when none is found.
QString ListingVATNumber(TDocumentPlaces& Places, const TPartnerSide& Side) {
  const TDomNode used = Places.Find(kProperties + Side.UsedElement);
  // Three characters or more are taken as a full number and returned unchanged. A shorter text,
  // such as "BE", is treated below as a country code for which the number must still be found
  // among the entries.
  if (!used.IsNull() && used.Text().size() >= 3) return used.Text();
  QString number = QStringLiteral(" ");
  // PartnerCountry may still have found a country from the entries in this case, so a listing can
  // be written with " " as its number.
  if (used.IsNull()) return number;
  const TCountry usedWhole = CodeToCountry(used.Text(), laNoCountry);
  const std::vector<TDomNode> entries = Places.FindAll(kProperties + Side.PartyData + QStringLiteral("/VATNumber"));
  for (const TDomNode& entry : entries) {
    const QString vatNumber = Text(entry, QStringLiteral("./VATNumber"));
    const QString country = Text(entry, QStringLiteral("./VATNumberCountry"));
    // The loop does not stop at a match: when several entries have a number for this country, the
    // last one is used.
    if (!vatNumber.isEmpty() && !country.isEmpty() && CodeToCountry(country, laNoCountry) == usedWhole) number = vatNumber;
  }
  return number;
}

bool NamesSpain(const QString& Code) { return CodeToCountry(Code, laNoCountry) == laES; }

// The entry's VATNumberType as an integer; False when it is missing or no integer.
bool EntryNumberType(const TDomNode& Entry, int& Type) {
  const TDomNode node = Entry.SelectSingleNode(QStringLiteral("./VATNumberType"));
  // Stays false when the node is missing, and toInt clears it for text that is no integer, so
  // callers must test the result before they use Type.
  bool ok = false;
  if (!node.IsNull()) Type = node.Text().trimmed().toInt(&ok);
  return ok;
}

// Whether the Spanish local listing takes the partner of that number.
bool SpanishListing(TDocumentPlaces& Places, const QString& Number) {
  TDomNode entry;
  // Customer entries are searched before supplier entries, and the first match wins. The
  // comparison ignores case but covers the whole text, so a country prefix present on one side
  // only prevents a match.
  for (const char* party : {"CustomerData", "SupplierData"}) {
    const std::vector<TDomNode> candidates =
        Places.FindAll(kProperties + QLatin1String(party) + QStringLiteral("/VATNumber"));
    for (const TDomNode& candidate : candidates)
      if (Text(candidate, QStringLiteral("./VATNumber")).toUpper() == Number.toUpper()) {
        entry = candidate;
        break;
      }
    // The break above leaves only the inner loop; without this test a supplier entry could replace
    // the customer entry already found.
    if (!entry.IsNull()) break;
  }
  if (entry.IsNull()) return false;
  const TDomNode supplierCountry = Places.Find(kProperties + QStringLiteral("SupplierData/Country"));
  const TDomNode customerCountry = Places.Find(kProperties + QStringLiteral("CustomerData/Country"));
  // Either the entry's country field or the first two characters of its number can mark it as
  // Spanish.
  const bool entrySpanish = NamesSpain(Text(entry, QStringLiteral("./VATNumberCountry"))) ||
                            NamesSpain(Text(entry, QStringLiteral("./VATNumber")).left(2));
  int type = 0;
  const bool hasType = EntryNumberType(entry, type);
  // The order of these tests matters. A Spanish supplier settles it at once. For a Spanish
  // customer with another supplier, an entry of country FR is taken with type 2 but not with type
  // 1 or without a type.
  if (!supplierCountry.IsNull() && NamesSpain(supplierCountry.Text())) return true;
  if (!customerCountry.IsNull() && NamesSpain(customerCountry.Text()))
    return entrySpanish || (hasType && type != 1);
  // Reached only when neither party's country is Spain; any supplier country is then enough. The
  // last test therefore applies only when the supplier's country is missing.
  if (!supplierCountry.IsNull()) return true;
  return !customerCountry.IsNull() && entrySpanish && hasType && type == 1;
}

void AddText(TAutoFillPass& Pass, const TDomNode& Parent, const QString& Name, const QString& Value) {
  TDomNode child;
  AddChildElement(Pass.WorkingDOM, Parent, child, Name);
  child.SetText(Value);
}

void WarnBelgianCheckDigits(TAutoFillPass& Pass, TCountry Country, const QString& Number, const char* Listing) {
  if (Country != laBE || CheckVATNumberCheckDigits(Number)) return;
  const QString message = QStringLiteral("VAT Number is not technically correct for Belgian %1.").arg(QLatin1String(Listing));
  AddError(Pass.Document, Pass.Log, etCTRYVATCUS, QString(), Number, message, etWarning, message);
}

// The combination lists the partner of the line's flow: a main code, no refund code, and the
// partner's used VAT-number country is the combination's country. Number is the listing number.
// Partner is the partner's country, read on first need: the listings this step writes do not
// change it.
bool PartnerOfCombination(TAutoFillPass& Pass, const TAutoFillLine& Line, const TReportingCombination& Combination,
                          QString& Number, std::optional<TCountry>& Partner) {
  // Reset before any early return, so that a refused combination never leaves the number of an
  // earlier one behind.
  Number = QStringLiteral(" ");
  // Every flow other than "OUT" takes the supplier as partner.
  const bool out = Line.Flow == QLatin1String("OUT");
  const TPartnerSide& side = out ? kCustomer : kSupplier;
  if (Combination.MainVATCode() >= 2 || Combination.RefundVATCode() != 0) return false;
  // A failed lookup is remembered too: laNoCountry fills the optional, so the document is not
  // searched again for the next combination.
  if (!Partner) Partner = PartnerCountry(Pass.Places, side);
  if (*Partner == laNoCountry || Combination.Country() != *Partner) return false;
  Number = ListingVATNumber(Pass.Places, side);
  return true;
}

bool LocalListingTakes(TAutoFillPass& Pass, const TAutoFillLine& Line, const TReportingCombination& Combination,
                       const QString& Number) {
  // Belgium looks at the boxes of the line, Spain at the parties of the document and Romania at
  // the rate and the reversed VAT. Any other country only has to be an EU member on the
  // transaction date.
  switch (Combination.Country()) {
    case laBE:
      return !Line.BasisBoxes.IsEmpty() || !Line.VATBoxes.IsEmpty();
    case laES:
      return SpanishListing(Pass.Places, Number);
    case laRO:
      return Combination.VATRate() != 0 && Combination.VATRateType() == 0 &&
             ReadAmount(Text(Line.LineNode, QStringLiteral("./VATReversed"))) == 0;
    default:
      return IsEUMember(Combination.Country(), Pass.TransactionDate);
  }
}

bool ReverseChargeListingTakes(const TAutoFillLine& Line, const TReportingCombination& Combination) {
  const QString flowType = Combination.LineFlowType();
  switch (Combination.Country()) {
    case laGB:
      // Both ends of the range are included.
      return Combination.ZarnTransactionID() >= 2291 && Combination.ZarnTransactionID() <= 2298;
    case laHR:
      return Line.Flow == QLatin1String("OUT") && kCroatianReverseChargeFlowTypes.contains(flowType, Qt::CaseInsensitive);
    case laSI:
      return kSlovenianReverseChargeFlowTypes.contains(flowType, Qt::CaseInsensitive);
    default:
      // A country without a rule of its own takes every combination that got this far.
      return true;
  }
}

}  // namespace

TAutoFillStepResult AddLocalAndReverseChargeListingLines(TAutoFillPass& Pass, TAutoFillLine& Line) {
  TDomDocument& dom = Pass.WorkingDOM;
  const QString listingType = Line.Flow == QLatin1String("OUT") ? QStringLiteral("0") : QStringLiteral("1");
  QString number;
  // Starts empty for each line, because the partner side depends on the line's flow.
  std::optional<TCountry> partner;
  for (const auto& combination : Line.Combinations) {
    if (!PartnerOfCombination(Pass, Line, *combination, number, partner)) continue;
    if (!LocalListingTakes(Pass, Line, *combination, number)) continue;
    const TDomNode listing = Pass.Places.AddReportingElement(dom, QStringLiteral("CutomerListing"));
    AddText(Pass, listing, QStringLiteral("CustomerListingCountry"), CountryToReportingCode(combination->Country()));
    AddText(Pass, listing, QStringLiteral("VATNumberCustomer"), number);
    WarnBelgianCheckDigits(Pass, combination->Country(), number, "local listing");
    AddText(Pass, listing, QStringLiteral("ProducedByInvoiceItem"), QString::number(Line.LineNumber));
    AddText(Pass, listing, QStringLiteral("ListingType"), listingType);
  }

  for (const auto& combination : Line.Combinations) {
    // Ignores case, so "drc05" passes. This cheap test comes first and spares other combinations
    // the partner lookup.
    if (combination->LineFlowType().left(3).compare(QLatin1String("DRC"), Qt::CaseInsensitive) != 0) continue;
    if (!PartnerOfCombination(Pass, Line, *combination, number, partner)) continue;
    if (!ReverseChargeListingTakes(Line, *combination)) continue;
    const TDomNode listing = Pass.Places.AddReportingElement(dom, QStringLiteral("ReverseChargeListing"));
    AddText(Pass, listing, QStringLiteral("ReverseChargeListingCountry"), CountryToReportingCode(combination->Country()));
    AddText(Pass, listing, QStringLiteral("VATNumberCustomer"), number);
    WarnBelgianCheckDigits(Pass, combination->Country(), number, "reverse charge listing");
    const QString firstCurrency = LineFirstCurrency(Pass, Line);
    AddText(Pass, listing, QStringLiteral("Currency"), CurrencyToCode(CodeToCurrency(firstCurrency)));
    // A line with ReverseSign passes -1, and the same sign goes to both the basis and the reversed
    // VAT, so the two are treated alike.
    const int sign = Line.ReverseSign ? -1 : 1;
    double basis = ReportedAmount(Pass.DocumentType, sign, Line.LineAmount);
    double reversed =
        ReportedAmount(Pass.DocumentType, sign, ReadAmount(Text(Line.LineNode, QStringLiteral("./VATReversed"))));
    if (GetCountryCurrency(combination->Country(), Pass.TransactionDate) != CodeToCurrency(firstCurrency)) {
      const double rate = LineCountryCurrencyRate(Pass, Line, combination->Country());
      basis *= rate;
      reversed *= rate;
    }
    AddText(Pass, listing, QStringLiteral("TaxableBasis"), AmountText(basis));
    AddText(Pass, listing, QStringLiteral("VATReversed"), AmountText(reversed));
    AddText(Pass, listing, QStringLiteral("ProducedByInvoiceItem"), QString::number(Line.LineNumber));
    AddText(Pass, listing, QStringLiteral("ListingType"), listingType);
  }
  return TAutoFillStepResult::Continue;
}
