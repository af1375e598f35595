/*
 * Turns one reporting combination of an invoice line into VATReturn elements. The order is fixed:
 * the country must be allowed, then the combination ID and the sign are chosen, the box lists
 * filled, the rate into the country's currency settled, and only then are lines written, so an
 * ended pass has written none for this combination. BasisAmount and VATAmount give unsigned
 * amounts by a rule digit in the box code; sign and rate are applied afterwards. The box lists in
 * Line hold one combination at a time, while Line.VATReturnLines is not cleared here and gathers
 * the elements for the merge.
 */
#include "document_processing/autofill/vat_return_lines.h"

#include "foundation/currency.h"
#include "foundation/date_utils.h"
#include "foundation/number_utils.h"
#include "document_processing/autofill/country_currency_rate.h"
#include "document_processing/autofill/document_accessors.h"
#include "document_processing/autofill/line_amounts.h"
#include "document_processing/autofill/line_vat_code_resolution.h"
#include "document_processing/autofill/reported_amounts.h"
#include "document_processing/autofill/invoice_line_amounts.h"
#include "document_processing/autofill/vat_return_line_merge.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "vat_returns/engine/additional_combination_rules.h"
#include "vat_returns/engine/vat_return_combination.h"
#include "reporting_document/binding/reporting_company.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/store/store_support.h"

#include <cmath>
#include <memory>

namespace {

// Dates are compared with a strict less-than, so 1 January 2014 itself already follows the newer
// rules.
const TDateTime k2014 = EncodeDate(2014, 1, 1);
const TDateTime k2012 = EncodeDate(2012, 1, 1);

// The amounts one box is worked out from.
struct TBoxAmounts {
  double B = 0;  // line amount
  double V = 0;  // line VAT amount
  double D = 0;  // line deductible VAT
  // True when the line's Flow is "IN". From 2014 on, the deductible VAT counts for such lines
  // only.
  bool FlowIn = false;
  bool Before2014 = false;
  TDateTime Date = 0;
  TCountry Country = laNoCountry;
};

bool IsOneOf(const QString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == QLatin1String(n)) return true;
  return false;
}

// The unsigned amount of a basis box; "0.000000" where the rule reads V = 0 as no amount.
double BasisAmount(const TBoxAmounts& a, const QString& box, int t) {
  // t is the tens digit of the box code and picks the share of the base. With B = 1000, V = 210
  // and D = 84, digit 3 gives 1210, 4 gives the deductible share 400, 5 the remaining 600, and 6
  // gives 726, that remainder plus its VAT of 126.
  const double B = a.B, V = a.V, D = a.D;
  auto ratio = [&](double numerator) { return V == 0 ? 0.0 : numerator / V; };
  if (a.Before2014) {
    // These boxes take the base plus the non-deductible VAT whatever the digit says: 210 - 84 +
    // 1000 = 1126.
    if (a.Country == laBE && IsOneOf(box, {"81", "82", "83"})) return std::abs(V - D + B);
    if (a.Country == laIT) {
      if (a.Date < k2012 && IsOneOf(box, {"VF7/1", "VF8/1", "VF9/1"})) return std::abs(ratio(B * D));
      // VF8/1 is in the list before 2012 but not in this one, so from 2012 its amount follows the
      // digit in the switch below.
      if (a.Date >= k2012 && IsOneOf(box, {"VF2/1", "VF7/1", "VF9/1", "TB2/1", "TB9/1", "TB11/1"}))
        return std::abs(ratio(B * D));
      // With V = 0 these two boxes are not settled here; they go on to the switch, where the digit
      // decides.
      if (IsOneOf(box, {"VF17", "TB15"}) && V != 0) return std::abs((V - D) * B / V);
    }
    // Before 2014 Romania has two cases only: digits 4 to 6 give the full base, not a share of it.
    if (a.Country == laRO) return t == 3 ? std::abs(B + V) : std::abs(B);
    switch (t) {
      case 3: return std::abs(B + V);
      case 4: return std::abs(ratio(B * D));
      case 5: return V == 0 ? 0 : std::abs((1 - D / V) * B);
      case 6: return V == 0 ? 0 : std::abs((1 - D / V) * B + (V - D));
      default: return std::abs(B);
    }
  }
  if (t == 3) return std::abs(B + V);
  // From 2014 the split by deductibility needs an incoming line with VAT, which also keeps V out
  // of the divisor when it is 0. Otherwise digit 4 takes the whole base, and 5 and 6 take nothing.
  if (t >= 4 && t <= 6) {
    if (V != 0 && a.FlowIn) {
      if (t == 4) return std::abs(B * D / V);
      if (t == 5) return std::abs((1 - D / V) * B);
      return std::abs((1 - D / V) * B + (V - D));
    }
    return t == 4 ? std::abs(B) : 0;
  }
  return std::abs(B);
}

// The unsigned amount of a VAT box. From 2014, with V = 210 and D = 84, an incoming line gives 84
// for digits 2 and 4, 126 for digit 5 and 210 for the rest; another flow gives 210, but 0 for
// digit 5. Before 2014 the flow matters for digit 2 only.
double VATAmount(const TBoxAmounts& a, const QString& box, int t) {
  const double V = a.V, D = a.D;
  if (a.Before2014) {
    // The boxes named for a country are settled before the digit is looked at, so these tests must
    // stay ahead of the general rules.
    if (a.Country == laBE && IsOneOf(box, {"59", "61", "63"})) return std::abs(D);
    if (a.Country == laFR && IsOneOf(box, {"19", "20", "15"})) return std::abs(D);
    if (a.Country == laME && box == QLatin1String("22")) return std::abs(V - D);
    if (a.Country == laRO) return t == 2 ? std::abs(D) : std::abs(V);
    if ((t == 2 && a.FlowIn) || t == 4) return std::abs(D);
    if (t == 5) return std::abs(V - D);
    return std::abs(V);
  }
  if (t == 2 && a.FlowIn) return std::abs(D);
  if (t == 4) return a.FlowIn ? std::abs(D) : std::abs(V);
  if (t == 5) return a.FlowIn ? std::abs(V - D) : 0;
  return std::abs(V);
}

// The last digit of the box code gives the type, with 5 and a code of 0 read as 1: 42 gives "2",
// 45 gives "1" and 40 gives "0". The sign of the code does not count.
QString DeclarationType(int code) {
  const int digit = std::abs(code) % 10;
  return digit == 5 || code == 0 ? QStringLiteral("1") : QString::number(digit);
}

// The Romanian boxes of 2012 for supplies between registered partners: the customer for 17.1,
// the supplier for 27.1. A partner counts as registered when its company is known with a
// Romanian VAT number, or, unknown, when the VAT number used on the document is Romanian.
bool IsRomanianPartnerBox(const TBoxAmounts& a, const QString& box) {
  return a.Country == laRO && a.Before2014 && a.Date >= k2012 && a.Date < EncodeDate(2013, 1, 1) &&
         (box == QLatin1String("17.1") || box == QLatin1String("27.1"));
}

bool RomanianPartnerRegistered(TAutoFillPass& Pass, const QString& box) {
  const bool customer = box == QLatin1String("17.1");
  const QString code = customer ? Pass.Document.CustomerCode : Pass.Document.SupplierCode;
  // It also stays -1 without a warehouse, and the VAT number used on the document then decides.
  int company = -1;
  if (Pass.DataModule) company = TCompanyStore(*Pass.DataModule).GetCompanyID(code, Pass.TransactionDate, -1);
  if (company != -1) {
    TReportingCompany partner;
    TCompanyStore(*Pass.DataModule).GetCompany(company, &partner);
    return partner.HasVATNumberInCountry(laRO);
  }
  return GetCountryOfUsedVATNumber(!customer, Pass.Places, -1, Pass.DataModule, false) == laRO;
}

// A new child of a new element, which holds no child of that name yet.
void AddChild(TDomDocument& dom, TDomNode parent, const QString& name, const QString& text) {
  parent.AppendChild(dom.CreateElement(name)).SetText(text);
}

// The line's elements that a combination outside the reporting countries leaves behind.
void NotReportedHere(TAutoFillPass& Pass, TAutoFillLine& Line, const TReportingCombination& c) {
  // Below main VAT code 2 the elements are overwritten if present and added if not; from 2 on the
  // line keeps what it has.
  if (c.MainVATCode() < 2) {
    for (const auto& [name, value] : {std::pair{"AppliedVATRate", "0"}, std::pair{"AppliedVATCode", "0"},
                                      std::pair{"GoodType", "G"}, std::pair{"ItemType", "1"},
                                      std::pair{"LineFlowType", "LOC"}}) {
      TDomNode node;
      FindOrAddElement(Pass.WorkingDOM, Line.LineNode, node, QLatin1String(name));
      node.SetText(QLatin1String(value));
    }
  }
  // A combination with neither ID passes without a finding.
  if (c.CombinationIDInvoice() != 0 || c.CombinationIDCredit() != 0) {
    const QString message = QStringLiteral("Cannot make a VAT Return in a country where no VAT number is available. (") +
                            CountryToCode(c.Country()) + QLatin1Char(')');
    AddLineError(Pass, Line, etAPPLVATCO, QString(), QString(), message, etWarning);
  }
}

// Whether the VAT lines of a country in another currency find that currency among the value
// sets; records the finding when they do not.
void CheckVATLineCurrency(TAutoFillPass& Pass, const TAutoFillLine& Line, TCurrency currency) {
  TDocumentPlaces& places = Pass.Places;
  // Only the second and third sets can satisfy the check. With EUR and USD present and PLN needed,
  // the finding asks for PLN as second currency and quotes USD; once there is a third set, it
  // names and quotes that one. The caller writes the VAT lines either way.
  const int sets = places.ValueSetCount();
  const QString code = CurrencyToCode(currency);
  QString message, tagValue;
  if (sets < 2) {
    message = QStringLiteral("There must be a second currency: ") + code;
    tagValue = places.ValueSetCurrency(0);
  } else if (CodeToCurrency(places.ValueSetCurrency(1)) == currency ||
             (sets >= 3 && CodeToCurrency(places.ValueSetCurrency(2)) == currency)) {
    return;
  } else if (sets >= 3) {
    message = QStringLiteral("Third currency must be ") + code + QStringLiteral(", according the AutoFillReporting procedure");
    tagValue = places.ValueSetCurrency(2);
  } else {
    message = QStringLiteral("Second currency must be ") + code + QStringLiteral(", according the AutoFillReporting procedure");
    tagValue = places.ValueSetCurrency(1);
  }
  AddLineError(Pass, Line, etCURRENCY, QString(), tagValue, message, etError);
}

}  // namespace

TAutoFillStepResult VATReturnLines(TAutoFillPass& Pass, TAutoFillLine& Line, TReportingCombination& c) {
  TDomDocument& dom = Pass.WorkingDOM;
  // This comes before the country check, so the ID is written even where no return line follows.
  // AddChildElement puts a new element before one of the same name, so the ID of the latest
  // combination stands first.
  if (c.MainVATCode() == 1) {
    TDomNode id;
    AddChildElement(dom, Line.LineNode, id, QStringLiteral("TransactionID"));
    id.SetText(QString::number(c.ZarnTransactionID()));
  }
  Line.ReportingCountry = c.Country();
  // A combination with a refund VAT code goes on even when its country is not among the allowed
  // ones.
  if (!Pass.Document.AllowAutoFillInCountries.Contains(c.Country(), true) && c.RefundVATCode() == 0) {
    NotReportedHere(Pass, Line, c);
    return TAutoFillStepResult::Continue;
  }
  Line.LedgerCountries.AddIfNotContains(c.Country());

  // The combination of an invoice or a credit note, and the sign of a cancellation.
  int combinationID = 0;
  if (Pass.DocumentType == 0 || Pass.DocumentType == 1) {
    combinationID = c.CombinationIDInvoice();
    // A negative base is enough. A base of 0 with negative VAT counts only when the store setting
    // is "1".
    const bool cancellation =
        Line.LineAmount < 0 || (Line.LineAmount == 0 && Line.LineVATAmount < 0 &&
                                StoreSetting(rsCalculateCancellationsAlsoOnVATAmount) == QLatin1String("1"));
    if (cancellation) {
      // Document type code 50 books a negative line through the credit combination with SignFactor
      // -1. ReverseSign must then be false, or the box values would be turned round as well.
      if (Pass.DocumentTypeCode == 50) {
        Line.ReverseSign = false;
        combinationID = c.CombinationIDCredit();
        Line.SignFactor = -1;
      } else {
        Line.ReverseSign = true;
      }
    }
  } else {
    // Without a credit combination the invoice combination stands in, so the ID is 0 only when
    // both are.
    combinationID = c.CombinationIDCredit() == 0 && c.CombinationIDInvoice() != 0 ? c.CombinationIDInvoice()
                                                                                   : c.CombinationIDCredit();
    // Base and VAT are judged together here: -100 with 21 of VAT makes -79 and reverses the sign.
    if (Line.LineAmount + Line.LineVATAmount < 0) Line.ReverseSign = true;
  }
  if (CheckTransactionPossible(Pass, Line, c, combinationID) == TAutoFillStepResult::EndPass) {
    Pass.Result = kAutoFillFailed;
    return TAutoFillStepResult::EndPass;
  }

  // The lists may still hold the boxes of the line's previous combination, which would otherwise
  // be written a second time.
  Line.BasisBoxes.Clear();
  Line.VATBoxes.Clear();
  TVATReturnCombination boxes;
  boxes.Country = c.Country();
  boxes.CombinationID = combinationID;
  std::unique_ptr<TCompanyRecordStore> companies;
  if (Pass.DataModule) companies = std::make_unique<TCompanyRecordStore>(*Pass.DataModule);
  boxes.GetReturn(Line.BasisBoxes, Line.VATBoxes, Pass.TransactionDate, Pass.CompanyID, companies.get());
  const bool credit = Pass.DocumentType == 2 || Pass.DocumentType == 3;
  for (const TBoxListLine& box : (credit ? c.ExtraTaxbBoxesCredit() : c.ExtraTaxbBoxes()).Lines())
    Line.BasisBoxes.AddObject(box.Name, box.Code);
  for (const TBoxListLine& box : (credit ? c.ExtraVATBoxesCredit() : c.ExtraVATBoxes()).Lines())
    Line.VATBoxes.AddObject(box.Name, box.Code);
  // The three sources add to the same two lists, so both must be complete before the checks and
  // the writing below.
  TAdditionalVATReturnCombination additional;
  additional.SetReportingCombination(&c);
  additional.GetReturn(Line.BasisBoxes, Line.VATBoxes, Pass.TransactionDate, credit);
  TOldVATReturnCombination older;
  older.SetCombinationID(combinationID);
  older.SetCountry(c.Country());
  older.GetReturn(Line.BasisBoxes, Line.VATBoxes, Pass.TransactionDate);

  CheckCombinationAmounts(Pass, Line, c);
  CheckEstablishment(Pass, Line, c);

  // The factor into the country's currency; a line without one is not reported at a wrong rate.
  const TCountryCurrencyRateLine rateLine = CountryCurrencyRateLineOf(Pass, Line, CodeToCurrency(Line.FirstCurrency));
  double rate = 1;
  QString message;
  if (!CheckCountryCurrencyRate(rateLine, c.Country(), rate, message)) {
    Pass.Result = kAutoFillFailed;
    return TAutoFillStepResult::EndPass;
  }
  const TCurrency countryCurrency = GetCountryCurrency(c.Country(), Pass.TransactionDate);
  // When the currencies agree, the rate is left out of the values and no further value set is
  // asked for.
  const bool otherCurrency = countryCurrency != rateLine.FirstCurrency;

  TBoxAmounts amounts;
  amounts.FlowIn = Line.Flow == QLatin1String("IN");
  amounts.Before2014 = Pass.TransactionDate < k2014;
  amounts.Date = Pass.TransactionDate;
  amounts.Country = c.Country();
  const QString countryCode = CountryToReportingCode(c.Country());

  // Each new VAT-return line goes before the first one the document holds, which after the first
  // is the line written last; its children are new, so each is appended. The invoice line keeps
  // the lines it produced, in document order.
  auto writeLines = [&](const TBoxList& list, bool vatBoxes) {
    for (const TBoxListLine& box : list.Lines()) {
      // Spaces go first so that the minus is found at the start: " - 81" becomes box 81,
      // subtracted. A name that is only a minus is skipped.
      QString name = box.Name;
      name.remove(QLatin1Char(' '));
      const bool subtracted = name.startsWith(QLatin1Char('-'));
      if (subtracted) name.remove(0, 1);
      if (name.isEmpty()) continue;
      TDomNode line = Pass.Places.AddReportingElement(dom, QStringLiteral("VATReturn"));
      // Inserting at the front matches the document order. The merge keeps the first of equal
      // lines, so for boxes A, B, A the A written last stays and takes the sum.
      Line.VATReturnLines.insert(Line.VATReturnLines.begin(), line);
      AddChild(dom, line, QStringLiteral("VATReturnCountry"), countryCode);
      AddChild(dom, line, QStringLiteral("BoxName"), name);
      amounts.B = Line.LineAmount;
      amounts.V = Line.LineVATAmount;
      amounts.D = Line.LineDeductibleVAT;
      // The line's own VAT is replaced by one worked out from the base: 1000 at 21 percent gives
      // 210, of which 40 percent deductible gives 84.
      if (c.RecalculateVAT() == 1) {
        amounts.V = Line.LineAmount * c.VATRate() / 100;
        amounts.D = amounts.V * c.DeductibleVAT() / 100;
      }
      // The amounts come back unsigned, so this is the one place that sets the sign. A subtracted
      // box on a reversed line is positive again.
      double sign = subtracted ? -1 : 1;
      if (Line.ReverseSign) sign = -sign;
      // Code 42 gives rule digit 4, and so does -42; the last digit is left to DeclarationType.
      const int t = (std::abs(box.Code) / 10) % 10;
      double value = sign * (vatBoxes ? VATAmount(amounts, name, t) : BasisAmount(amounts, name, t));
      // The line is still written, with value 0, when the partner is not registered or the line's
      // ValueVAT is 0.
      if (IsRomanianPartnerBox(amounts, name) &&
          (!RomanianPartnerRegistered(Pass, name) || LineValue(Line.LineNode, QStringLiteral("ValueVAT")) == 0))
        value = 0;
      if (otherCurrency) value *= rate;
      AddChild(dom, line, QStringLiteral("BoxValue"), AmountText(value));
      AddChild(dom, line, QStringLiteral("BoxType"), vatBoxes ? QStringLiteral("2") : QStringLiteral("1"));
      AddChild(dom, line, QStringLiteral("DeclarationType"), DeclarationType(box.Code));
      AddChild(dom, line, QStringLiteral("ProducedByVATCode"), Line.LineVATCode);
      AddChild(dom, line, QStringLiteral("ProducedByInvoiceItem"), QString::number(Line.LineNumber));
    }
  };
  writeLines(Line.BasisBoxes, false);
  // Base lines alone do not call for the country's currency among the value sets; the check runs
  // once, before the VAT lines.
  if (otherCurrency && !Line.VATBoxes.IsEmpty()) CheckVATLineCurrency(Pass, Line, countryCurrency);
  writeLines(Line.VATBoxes, true);

  // Before 2014 equal boxes stay separate lines. From then on each combination's lines are merged
  // with those already gathered for the invoice line, so the sums build up over its combinations.
  if (Pass.TransactionDate >= k2014) MergeDuplicateVATReturnLines(Line.VATReturnLines, dom);
  return TAutoFillStepResult::Continue;
}
