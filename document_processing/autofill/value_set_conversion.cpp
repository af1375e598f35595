/*
 * Converts one value set of an invoice document to another currency and changes the order of such
 * sets, working directly on the DOM tree. A set is not one element: it is the InvoiceValues at
 * some index together with the elements at the same index among their namesakes in the lines and
 * the Intrastat and Extrastat details. Conversion collects these nodes, obtains a rate, adds
 * copies of the original values if asked, and only then multiplies. Moving applies one index and
 * one target to the separate lists, while line infos stay in place and exchange texts. Errors
 * about rate dates and the rate buffers are kept in the reporting document.
 */
#include "document_processing/autofill/value_set_conversion.h"

#include "foundation/error_codes.h"
#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/error_recording.h"
#include "foundation/exchange_rate_fetcher.h"
#include "warehouse/master_data/exchange_rate_store.h"

#include <array>
#include <exception>
#include <memory>
#include <vector>

namespace {

using Nodes = std::vector<TDomNode>;

const QString kInvoiceValues = QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceValues");
const QString kInvoiceLines = QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceLines");
const QString kIntrastatDetails = QStringLiteral("./ReportingDocument/IntrastatReturn/IntrastatDetails");
const QString kExtrastatDetails = QStringLiteral("./ReportingDocument/ExtrastatReturn/ExtrastatDetails");

// A line holds these once per value set, and only the position among elements of the same name
// tells which set one belongs to.
constexpr std::array kLineValueNames = {"ValueExclVAT",          "ValueTaxableBasis", "ValueVAT",
                                        "ValueDeductibleVAT",    "ValueNonDeductibleVAT",
                                        "VATReversed"};
// These stand inside an InvoiceValues element, so they are found by name within their set and need
// no index.
constexpr std::array kTotalNames = {"TotalValueExclVAT",          "TotalValue",         "TotalValueDeductibleVAT",
                                    "TotalValueNonDeductibleVAT", "TotalValueReversed", "TotalValueVAT"};

// The InfoType texts of the base and tax line infos of the first three sets, exactly as the
// extractors write them; later sets are the repeated "Base curr" and "Tax curr" infos.
constexpr std::array kBaseInfoTypes = {"Base doc curr", "Base loc curr", "base ctry curr"};
// The uneven capitals matter: the XPath comparison in InfosOfType is case-sensitive, so a tidied
// spelling would no longer match.
constexpr std::array kTaxInfoTypes = {"Tax doc curr", "Tax loc curr", "Tax ctry cuRR"};
constexpr const char* kBaseCurr = "Base curr";
constexpr const char* kTaxCurr = "Tax curr";

Nodes Children(const TDomNode& parent, const QString& name) { return parent.SelectNodes(QStringLiteral("./") + name); }

// An index outside the list, negative ones included, gives a null node. Callers rely on this for
// lines that hold fewer elements than there are value sets.
TDomNode At(const Nodes& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : TDomNode();
}

Nodes InfosOfType(const TDomNode& line, const char* infoType) {
  return line.SelectNodes(QStringLiteral("./AdditionalLineInfo[@InfoType = \"%1\"]").arg(QLatin1String(infoType)));
}

// The base (or tax) line info that belongs to value set k; null when the line has none.
TDomNode LineInfoOfSet(const TDomNode& line, int k, bool tax) {
  // Sets 0 to 2 have an InfoType of their own, and later sets are counted among the repeated ones.
  // So k = 1 for tax looks for "Tax loc curr", while k = 4 takes the second "Tax curr" info, at
  // index 4 - 3 = 1.
  const auto& first = tax ? kTaxInfoTypes : kBaseInfoTypes;
  if (k < 0) return TDomNode();
  if (k < 3) return At(InfosOfType(line, first[static_cast<std::size_t>(k)]), 0);
  return At(InfosOfType(line, tax ? kTaxCurr : kBaseCurr), k - 3);
}

// Null nodes are skipped, so the list of amounts may contain members that a set does not have.
void Multiply(TDomNode node, double rate) {
  if (node) node.SetText(SixDecimals(StrToFloatLenient(node.Text()) * rate));
}

// Puts a deep copy of the SetIndex-th element of that name directly after the last one.
void KeepCopyOfSet(const TDomNode& parent, const QString& name, int SetIndex) {
  const Nodes list = Children(parent, name);
  const TDomNode source = At(list, SetIndex);
  if (!source) return;
  // The parent is taken from the last match and not from the parameter, because the name may be a
  // path such as IntrastatData/DetailValues. With three elements and SetIndex 0, the copy gets
  // index 3 and the indexes of the others do not change.
  const TDomNode last = list.back();
  TDomNode holder = last.ParentNode();
  holder.InsertBefore(source.CloneNode(true), last.NextSibling());
}

void KeepLineInfoCopy(TDomNode line, int SetIndex, bool tax) {
  const TDomNode info = LineInfoOfSet(line, SetIndex, tax);
  if (!info) return;
  // A new element is built instead of a clone because the copy needs the repeated InfoType. With
  // three sets, the copy of "Base loc curr" becomes the first "Base curr" info, which
  // LineInfoOfSet finds as set 3. Appending it to the line keeps it behind earlier infos of that
  // type.
  TDomNode copy = line.OwnerDocument().CreateElement(QStringLiteral("AdditionalLineInfo"));
  copy.SetText(SixDecimals(StrToFloatLenient(info.Text())));
  copy.SetAttribute(QStringLiteral("InfoType"), QLatin1String(tax ? kTaxCurr : kBaseCurr));
  line.AppendChild(copy);
}

QString Setting(TReportingSetting setting) { return ReadGlobalReportingSetting(setting); }

// Moves the SetIndex-th element of the list to the front or to the end of its kind.
void MoveInList(const Nodes& list, int SetIndex, int Target, bool ToEnd) {
  const TDomNode s = At(list, SetIndex);
  if (!s || SetIndex == Target) return;
  // The target may lie beyond a list that is shorter than the list of value sets; the node's own
  // parent then serves as holder. Without ToEnd the target is 0, which exists whenever the moved
  // node does.
  const TDomNode a = At(list, Target);
  TDomNode holder = a ? a.ParentNode() : s.ParentNode();
  // Both neighbour and holder are determined before the node is detached, since afterwards it has
  // no parent to ask. Moving index 0 of four elements to the end gives the order 1, 2, 3, 0.
  s.ParentNode().RemoveChild(s);
  if (ToEnd)
    holder.AppendChild(s);
  else
    holder.InsertBefore(s, a);
}

// Line infos are tied to their set by InfoType, so moving the elements would not reassign the
// first three. Their texts are swapped instead, and nothing happens when either side is missing.
void ExchangeTexts(const TDomNode& a, const TDomNode& b) {
  if (!a || !b || a == b) return;
  const QString text = a.Text();
  TDomNode(a).SetText(b.Text());
  TDomNode(b).SetText(text);
}

}  // namespace

bool FetchExchangeRate(TReportingDocument& Document, TLog* Log, TEngineWarehouseDataModule* DataModule,
                       TCurrency FromCurrency, TCurrency ToCurrency, TDateTime ExchangeDate, double& Rate,
                       const QString& NameSpace) {
  // Set before any check, so the caller has a neutral factor of 1 whenever the result is false.
  Rate = 1;
  if (Setting(rsAutomaticexchangerateconversion) != QLatin1String("1") || !DataModule) return false;
  TExchangeRateFetcher fetcher(std::make_shared<TExchangeRateStore>(*DataModule));
  const QString from = CurrencyToCode(FromCurrency);
  const QString to = CurrencyToCode(ToCurrency);
  const bool checkXDays = Setting(rsCheckexchangeratedate) == QLatin1String("1");
  // The age check runs only when its setting is on, and it comes before the rate is requested: a
  // rate that is too old is recorded as an error and never applied. The buffers passed to the
  // fetcher belong to the document and so outlive the fetcher, which is created anew in each call.
  if (checkXDays &&
      !fetcher.CheckExchangeRateDate(from, to, ExchangeDate, &Document._ExchangeDatesBuffer, NameSpace)) {
    AddError(Document, Log, etEXRATEDATE, QString(), QString(),
             QStringLiteral("The Exchange Rates found are more than ") + Setting(rsCheckExchangeRatesOlderThanXdays) +
                 QStringLiteral(" days old!"),
             etError, QString());
    return false;
  }
  const double r =
      fetcher.GetExchangeRate2(from, to, ExchangeDate, &Document._ExchangeRatesBuffer, checkXDays, NameSpace);
  // Zero and negative results count as no rate, because multiplying by them would wipe out or
  // reverse the amounts.
  if (r <= 0) return false;
  Rate = r;
  return true;
}

// The early false returns, for a missing set, an unchanged currency or no rate, all come before
// the first change to XMLDoc. An exception is also turned into false.
bool ConvertValuesToCurrency(TReportingDocument& Document, TDomDocument& XMLDoc, int SetIndex, TCurrency ToCurrency,
                             TDateTime ExchangeDate, TEngineWarehouseDataModule* DataModule, TLog* Log,
                             bool KeepOriginal, const QString& NameSpace) {
  try {
    const Nodes sets = XMLDoc.SelectNodes(kInvoiceValues);
    const TDomNode set = At(sets, SetIndex);
    if (!set) return false;
    TDomNode currency = set.FirstChildElement(QStringLiteral("Currency"));
    const QString from = currency.Text().toUpper();
    const QString to = CurrencyToCode(ToCurrency);
    // Both codes are compared in upper case, so "eur" and "EUR" are the same currency and no rate
    // is requested.
    if (from == to.toUpper()) return false;
    double rate = 1;
    if (!FetchExchangeRate(Document, Log, DataModule, CodeToCurrency(from), ToCurrency, ExchangeDate, rate, NameSpace))
      return false;
    // The lines and details only where there is something to convert: a line that asks in vain
    // walks no more than the value sets.
    const Nodes lines = XMLDoc.SelectNodes(kInvoiceLines);
    const Nodes intrastat = XMLDoc.SelectNodes(kIntrastatDetails);
    const Nodes extrastat = XMLDoc.SelectNodes(kExtrastatDetails);

    // The members of the set, taken before the copies are added.
    Nodes amounts;
    // Totals that do not exist enter the list as null nodes, which Multiply passes over.
    for (const char* name : kTotalNames) amounts.push_back(set.FirstChildElement(QLatin1String(name)));
    for (const TDomNode& line : lines) {
      for (const char* name : kLineValueNames) amounts.push_back(At(Children(line, QLatin1String(name)), SetIndex));
      const TDomNode detail = At(Children(line, QStringLiteral("IntrastatData/DetailValues")), SetIndex);
      if (detail) {
        amounts.push_back(At(Children(line, QStringLiteral("IntrastatData/DetailValues/CommercialValue")), SetIndex));
        amounts.push_back(At(Children(line, QStringLiteral("IntrastatData/DetailValues/StatisticalValue")), SetIndex));
      }
      amounts.push_back(LineInfoOfSet(line, SetIndex, false));
      amounts.push_back(LineInfoOfSet(line, SetIndex, true));
      amounts.push_back(At(Children(line, QStringLiteral("BaseAmount")), SetIndex));
      amounts.push_back(At(Children(line, QStringLiteral("TaxAmount")), SetIndex));
    }
    for (const TDomNode& detail : intrastat) {
      // The details of the returns are indexed by set first, and the amounts are then read by name
      // inside the chosen element.
      const TDomNode values = At(Children(detail, QStringLiteral("DetailValues")), SetIndex);
      if (!values) continue;
      for (const char* name : {"CommercialValue", "StatisticalValue", "HireWorkValue"})
        amounts.push_back(values.FirstChildElement(QLatin1String(name)));
    }
    for (const TDomNode& detail : extrastat) {
      const TDomNode values = At(Children(detail, QStringLiteral("ExtrastatDetailValues")), SetIndex);
      if (!values) continue;
      for (const char* name : {"CommercialValue", "StatisticalValue"})
        amounts.push_back(values.FirstChildElement(QLatin1String(name)));
    }

    // The copies must be made before the currency and the amounts are changed, or they would hold
    // converted values. With two sets and SetIndex 0, the original values live on as set 2 while
    // set 0 is converted in place. The collected amounts do not include the copies, so these are
    // not multiplied.
    if (KeepOriginal) {
      const TDomNode last = sets.back();
      TDomNode(last.ParentNode()).InsertBefore(set.CloneNode(true), last.NextSibling());
      for (const TDomNode& line : lines) {
        for (const char* name : kLineValueNames) KeepCopyOfSet(line, QLatin1String(name), SetIndex);
        KeepCopyOfSet(line, QStringLiteral("IntrastatData/DetailValues"), SetIndex);
      }
      for (const TDomNode& line : lines) {
        KeepLineInfoCopy(line, SetIndex, false);
        KeepLineInfoCopy(line, SetIndex, true);
      }
      for (const TDomNode& line : lines) {
        KeepCopyOfSet(line, QStringLiteral("BaseAmount"), SetIndex);
        KeepCopyOfSet(line, QStringLiteral("TaxAmount"), SetIndex);
      }
      for (const TDomNode& detail : intrastat) KeepCopyOfSet(detail, QStringLiteral("DetailValues"), SetIndex);
      for (const TDomNode& detail : extrastat) KeepCopyOfSet(detail, QStringLiteral("ExtrastatDetailValues"), SetIndex);
    }

    // A set without a currency gets the element as its first child, ahead of the totals.
    if (currency.IsNull()) {
      currency = XMLDoc.CreateElement(QStringLiteral("Currency"));
      TDomNode(set).InsertBefore(currency, set.FirstChild());
    }
    currency.SetText(to);
    // At a rate of 1 the amounts keep their text as it is, without being rewritten to six
    // decimals.
    if (rate != 1)
      for (const TDomNode& amount : amounts) Multiply(amount, rate);
    if (Log)
      Log->AddText(QStringLiteral("--- Automatically converted values to ") + to +
                       QStringLiteral(". Exchange rate used: ") + SixDecimals(rate),
                   DataLog);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// True means that no exception occurred, not that anything moved: an index without an element is
// passed over list by list.
bool MoveValueSet(TDomDocument& XMLDoc, int SetIndex, bool ToEnd) {
  try {
    const Nodes sets = XMLDoc.SelectNodes(kInvoiceValues);
    // The target comes from the number of InvoiceValues and is used for all lists, also for those
    // of a different length.
    const int target = ToEnd ? static_cast<int>(sets.size()) - 1 : 0;
    MoveInList(sets, SetIndex, target, ToEnd);
    for (const TDomNode& line : XMLDoc.SelectNodes(kInvoiceLines)) {
      for (const char* name : kLineValueNames) MoveInList(Children(line, QLatin1String(name)), SetIndex, target, ToEnd);
      for (const char* name : {"BaseAmount", "TaxAmount"})
        MoveInList(Children(line, QLatin1String(name)), SetIndex, target, ToEnd);
      // The 3 stands for the infos with a type of their own. One "Base curr" info gives a limit of
      // 4, so indexes up to 3 are accepted.
      if (SetIndex < static_cast<int>(InfosOfType(line, kBaseCurr).size()) + 3)
        ExchangeTexts(LineInfoOfSet(line, SetIndex, false), LineInfoOfSet(line, target, false));
      if (SetIndex < static_cast<int>(InfosOfType(line, kTaxCurr).size()) + 3)
        ExchangeTexts(LineInfoOfSet(line, SetIndex, true), LineInfoOfSet(line, target, true));
      MoveInList(Children(line, QStringLiteral("IntrastatData/DetailValues")), SetIndex, target, ToEnd);
    }
    for (const TDomNode& detail : XMLDoc.SelectNodes(kIntrastatDetails))
      MoveInList(Children(detail, QStringLiteral("DetailValues")), SetIndex, target, ToEnd);
    for (const TDomNode& detail : XMLDoc.SelectNodes(kExtrastatDetails))
      MoveInList(Children(detail, QStringLiteral("ExtrastatDetailValues")), SetIndex, target, ToEnd);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool MoveIgnoredCurrencySetsToEnd(TDomDocument& XMLDoc) {
  // With three sets or fewer nothing is moved, whatever their currencies are.
  if (XMLDoc.SelectNodes(kInvoiceValues).size() <= 3) return true;
  for (int index = 0; index < 3; ++index) {
    // The sets are selected again in each turn, because an earlier move changes which set stands
    // at an index.
    const TDomNode set = At(XMLDoc.SelectNodes(kInvoiceValues), index);
    const QString code = set.FirstChildElement(QStringLiteral("Currency")).Text();
    // The third letter decides, in either case: "ABX" is moved and "MXN" is not. The length test
    // comes first so that at(2) stays within the text.
    if (code.size() >= 3 && code.at(2).toUpper() == QLatin1Char('X')) MoveValueSet(XMLDoc, index, true);
  }
  return true;
}
