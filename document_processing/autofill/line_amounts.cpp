/*
 * Prepares the amounts of one invoice line and then checks them against its VAT codes.
 * LineAmountsAndCurrencies runs once per line: it settles dates, signs, source corrections and the
 * first currency in the XML, and only then copies the results into Line and the running sums of
 * Pass. CheckCombinationAmounts runs afterwards for a single combination, relies on those copied
 * amounts, and may still correct the base and the sum. Problems are recorded as warnings or errors
 * on the document, end the pass when no ledger currency can be provided, or raise an exception
 * when the VAT amount does not fit its code.
 */
#include "document_processing/autofill/line_amounts.h"

#include "foundation/currency.h"
#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "document_processing/autofill/additional_transaction_date.h"
#include "document_processing/autofill/clearing_date.h"
#include "document_processing/autofill/credit_document_signs.h"
#include "document_processing/autofill/document_accessors.h"
#include "document_processing/autofill/invoice_line_amounts.h"
#include "document_processing/autofill/value_set_conversion.h"
#include "document_processing/autofill/line_value_sets.h"
#include "document_processing/autofill/sap_extractor_corrections.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "reporting_document/document/reporting_document.h"
#include "reporting_document/document/statutory_vat_rates.h"
#include "document_processing/validation/error_recording.h"
#include "document_processing/validation/further_document_checks.h"
#include "vat_returns/engine/vat_return_combination.h"
#include "warehouse/store/store_support.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Values 0 and 1 both count as main; a combination from 2 upwards is treated as derived from the
// main one.
bool IsMain(const TReportingCombination& c) { return c.MainVATCode() <= 1; }
bool HasCombinationID(const TReportingCombination& c) {
  return c.CombinationIDInvoice() != 0 || c.CombinationIDCredit() != 0;
}
bool IsSetting(TReportingSetting setting, const char* value) { return StoreSetting(setting) == QLatin1String(value); }

// The line's element of that name, made when it is missing.
TDomNode LineElement(TAutoFillPass& Pass, const TAutoFillLine& Line, const QString& name) {
  // The lookup creates the element as a side effect, so calling this leaves an empty element
  // behind when the caller sets no text.
  TDomNode node;
  FindOrAddElement(Pass.WorkingDOM, Line.LineNode, node, name);
  return node;
}

// The currency name space of a country in the setting "country=name space|...".
QString CurrencyNameSpace(TCountry country) {
  const QString code = CountryToCode(country);
  // With the setting "AA=x|BB=y" and the code BB the result is "y". An entry without "=" or with
  // nothing before it is skipped, case does not matter, and a country that is not listed gives an
  // empty string.
  for (const QString& entry : StoreSetting(rsCountriesSpecialCurrencyNameSpaces).split(QLatin1Char('|'))) {
    const int at = entry.indexOf(QLatin1Char('='));
    if (at > 0 && entry.left(at).trimmed().compare(code, Qt::CaseInsensitive) == 0) return entry.mid(at + 1).trimmed();
  }
  return QString();
}

// A conversion or a move changes the value sets (and may leave them changed where it fails half
// way): the places are looked up anew after either.
bool Convert(TAutoFillPass& Pass, const TAutoFillLine& Line, int set, TCurrency to, const QString& nameSpace) {
  const bool converted = ConvertValuesToCurrency(Pass.Document, Pass.WorkingDOM, set, to, Line.ExchangeRateDate,
                                                 Pass.DataModule, Pass.Log, true, nameSpace);
  Pass.Places.Changed();
  return converted;
}

bool Move(TAutoFillPass& Pass, int set) {
  const bool moved = MoveValueSet(Pass.WorkingDOM, set, false);
  Pass.Places.Changed();
  return moved;
}

// Gives the zero-based index of the first value set in that currency, or -1 when no set has it.
int SetWithCurrency(TDocumentPlaces& places, TCurrency currency) {
  for (int k = 0; k < places.ValueSetCount(); ++k)
    if (CodeToCurrency(places.ValueSetCurrency(k)) == currency) return k;
  return -1;
}

// Makes the first value set carry the currency of every country in which the line needs a
// ledger. False, with the finding recorded, when that is not possible.
bool BringLedgerCurrencyToFront(TAutoFillPass& Pass, TAutoFillLine& Line) {
  // Works in two rounds. Derived combinations only need their currency to be present in some value
  // set, while the main combination that carries the ledger needs its currency in the first set.
  // The second round comes last because it decides the final order of the sets.
  TDocumentPlaces& places = Pass.Places;
  auto failure = [&](TCurrency currency, TCountry country) {
    AddLineError(Pass, Line, etCURRENCY, QString(), places.ValueSetCurrency(0),
                QStringLiteral("First currency must be ") + CurrencyToCode(currency) +
                    QStringLiteral(", because a ledger is needed in ") + CountryToCode(country) + QLatin1Char('.'),
                etError);
    return false;
  };
  const TCountryCollection& autoFill = Pass.Document.AllowAutoFillInCountries;

  // Derived lines in a country whose currency the document does not carry.
  for (const auto& c : Line.Combinations) {
    // A flow type shorter than three characters means that the combination has no real flow, so it
    // asks for no currency. Main combinations are left to the second round.
    if (c->LineFlowType().size() < 3 || !autoFill.Contains(c->Country(), true) || IsMain(*c) || !HasCombinationID(*c))
      continue;
    const TCurrency currency = GetCountryCurrency(c->Country(), Pass.TransactionDate);
    QString nameSpace;
    // The name space comes from a main combination whose country shares the wanted currency;
    // without such a combination it stays empty.
    for (const auto& m : Line.Combinations)
      if (IsMain(*m) && GetCountryCurrency(m->Country(), Pass.TransactionDate) == currency) {
        nameSpace = CurrencyNameSpace(m->Country());
        break;
      }
    // The conversion is attempted only when no set has the currency yet, so a second derived
    // combination with the same currency does not convert again.
    if (SetWithCurrency(places, currency) < 0 && !Convert(Pass, Line, 0, currency, nameSpace))
      return failure(currency, c->Country());
  }

  // The country of the line's ledger.
  const TReportingCombination* ledger = nullptr;
  // The first match decides. A refund VAT code qualifies a combination even when its country is
  // not among the auto-fill countries.
  for (const auto& c : Line.Combinations)
    if (c->LineFlowType().size() >= 3 && (autoFill.Contains(c->Country(), true) || c->RefundVATCode() != 0) &&
        IsMain(*c)) {
      ledger = c.get();
      break;
    }
  // Without a ledger there is no demand on the first currency, and the sets stay in the order they
  // have now.
  if (!ledger) return true;
  const QString nameSpace = CurrencyNameSpace(ledger->Country());
  // The company's currency options matter only to a document with several value sets.
  const int sets = places.ValueSetCount();
  // The priority counts value sets from 1, whereas Move counts from 0: priority 2 brings the set
  // with index 1 to the front. Priority 0 or 1, or one beyond the number of sets, moves nothing.
  int priority = 0;
  bool useFirst = false;
  if (sets > 1 && Pass.DataModule && Pass.CompanyID != -1) {
    priority = GetCurrencyPriority(Pass.CompanyID, *Pass.DataModule);
    useFirst = GetUseFirstCurrencyIfValid(Pass.CompanyID, *Pass.DataModule) != 0;
  }
  if (!useFirst && priority > 1 && priority <= sets && !Move(Pass, priority - 1))
    return failure(GetCountryCurrency(ledger->Country(), Pass.TransactionDate), ledger->Country());
  const TCurrency currency = GetCountryCurrency(ledger->Country(), Pass.TransactionDate);
  // Checked after the move by priority, because that move may already have put the right currency
  // first.
  if (CodeToCurrency(places.ValueSetCurrency(0)) == currency) return true;
  if (sets > 1) {
    std::vector<int> order;
    for (int k = 1; k < sets; ++k) order.push_back(k);
    // With three sets the search order 1, 2 becomes 2, 1, so the third set is preferred over the
    // second when both carry the currency. The check on three sets guarantees that order has the
    // two elements being swapped.
    if (sets >= 3 && useFirst && priority == 3) std::swap(order[0], order[1]);
    for (int k : order)
      if (CodeToCurrency(places.ValueSetCurrency(k)) == currency)
        return Move(Pass, k) || failure(currency, ledger->Country());
    // No set has the currency, so one must be converted. The first set is tried in place, then the
    // second and the third, each of which is moved to the front only after its conversion
    // succeeded.
    if (Convert(Pass, Line, 0, currency, nameSpace)) return true;
    if (Convert(Pass, Line, 1, currency, nameSpace) && Move(Pass, 1)) return true;
    if (sets >= 3 && Convert(Pass, Line, 2, currency, nameSpace) && Move(Pass, 2)) return true;
    return failure(currency, ledger->Country());
  }
  return Convert(Pass, Line, 0, currency, nameSpace) || failure(currency, ledger->Country());
}

// Two calls cancel each other out, and the sign steps of LineAmountsAndCurrencies rely on that.
void NegateLine(const TAutoFillLine& Line) { NegateLineAmounts(Line.LineNode, false); }

// ERP sources that deliver their amounts in their own way.
void CorrectSourceAmounts(TAutoFillPass& Pass, TAutoFillLine& Line) {
  const TDomNode line = Line.LineNode;
  const TReportingCombination* main = Line.MainCombination;
  const int sets = Pass.Places.ValueSetCount();

  // SAP split VAT: the VAT of the first set repeats the reversed VAT of the first two.
  if (Pass.IsSAPDocument() && !Pass.SAPFIExtract && sets >= 2) {
    const double vat = LineValue(line, kValueVAT);
    const double reversed1 = LineValue(line, kVATReversed, 0);
    const double reversed2 = LineValue(line, kVATReversed, 1);
    // Example: VAT 42 with reversed amounts 21 and -21 gives 21 - (-21) = 42, so the VAT is only a
    // repetition and becomes 0. Left in place, it would later take precedence over the reversed
    // VAT as the VAT amount of the line.
    if (vat != 0 && reversed1 != 0 && std::abs(vat - (reversed1 - reversed2)) < 0.01)
      LineValueNode(line, kValueVAT).SetText(QStringLiteral("0"));
  }

  // JDE purchases deliver the deductible part of the VAT and a base holding the rest of it.
  if (Pass.JDESource && (Pass.DocumentType == 1 || Pass.DocumentType == 3)) {
    // Rate and deductible share as fractions. Both must be non-zero below, since the test and the
    // correction divide by them; without a main combination they are 0 and nothing is changed.
    const double r = main ? main->VATRate() / 100 : 0;
    const double d = main ? main->DeductibleVAT() / 100 : 0;
    const double base = LineValue(line, kValueExclVAT);
    const double vat = LineValue(line, kValueVAT);
    // Example with 21% VAT, half of it deductible: a base of 100 arrives as VAT 10.5 and base
    // 110.5. The formula gives 10.5 + 100 = 110.5, which matches, so the base becomes 100 and the
    // VAT 21. The match allows 0.1 or 0.1% of the base, whichever is larger.
    if (r != 0 && d != 0 && std::abs(base - (vat / d * (1 - d) + vat / d / r)) < std::max(0.1, std::abs(base * 0.001))) {
      for (int i = 0; i < 3; ++i) {
        const double v = LineValue(line, kValueVAT, i);
        SetLineValue(line, kValueExclVAT, i, v / d / r);
        SetLineValue(line, kValueTaxableBasis, i, v / d / r);
        SetLineValue(line, kValueVAT, i, v / d);
      }
    }
  }

  // MFG Pro writes the reversed VAT with the sign opposite to the base.
  if (Pass.SourceText == QLatin1String("BELMFG") && HasLineValue(line, kVATReversed)) {
    AddLogLine(Pass, QStringLiteral("Auto corrected VAT Reversed for MFG Pro"));
    const double base = LineValue(line, kValueExclVAT);
    const double reversed = LineValue(line, kVATReversed);
    // The first value set decides for the three sets together: base 100 with reversed VAT -21
    // turns the sign of the reversed VAT in each of them. A zero on either side has no sign to
    // compare and changes nothing.
    if (base != 0 && reversed != 0 && (base < 0) != (reversed < 0))
      for (int i = 0; i < 3; ++i) SetLineValue(line, kVATReversed, i, -LineValue(line, kVATReversed, i));
  }
}

// The VAT elements that purchase lines need and the document did not give.
void CompletePurchaseVAT(TAutoFillPass& Pass, TAutoFillLine& Line) {
  TDomDocument& dom = Pass.WorkingDOM;
  const TDomNode line = Line.LineNode;
  // At least one set is assumed, so that the loops below also run for a document in which no value
  // set is counted.
  const int sets = std::max(1, Pass.Places.ValueSetCount());
  for (const auto& c : Line.Combinations) {
    if (!IsMain(*c)) continue;
    const double r = c->VATRate() / 100;
    const double d = c->DeductibleVAT() / 100;
    if (!HasLineValue(line, kValueDeductibleVAT)) {
      for (int i = 0; i < sets; ++i) {
        // The later assignments win: the VAT on the line goes before the reversed VAT, and that
        // before base times rate. With base 100, rate 21% and half deductible, and neither VAT
        // amount present, the value is 10.5.
        double value = LineValue(line, kValueExclVAT, i) * r * d;
        if (LineValue(line, kVATReversed, i) != 0) value = LineValue(line, kVATReversed, i) * d;
        if (LineValue(line, kValueVAT, i) != 0) value = LineValue(line, kValueVAT, i) * d;
        AddLineValue(dom, line, kValueDeductibleVAT, AmountText(value));
      }
    }
    if (!HasLineValue(line, kValueNonDeductibleVAT)) {
      for (int i = 0; i < sets; ++i) {
        // A set without a base gets no element. When that holds for each set, the check after the
        // loop still finds nothing and records the error.
        if (LineValueNode(line, kValueExclVAT, i).IsNull()) continue;
        const double base = LineValue(line, kValueExclVAT, i);
        const double vat = LineValue(line, kValueVAT, i);
        // A line that consists of VAT only has base 0, so the share is taken from the VAT itself:
        // VAT 21 with half deductible gives 10.5.
        AddLineValue(dom, line, kValueNonDeductibleVAT,
                     AmountText(base == 0 && vat != 0 ? (1 - d) * vat : base * r * (1 - d)));
      }
      if (!HasLineValue(line, kValueNonDeductibleVAT))
        AddError(Pass.Document, Pass.Log, etDEDUCVAT, QString(), QString(),
                 QStringLiteral("Tag ValueNonDeductible VAT not available"), etError,
                 QStringLiteral("Tag ValueNonDeductible VAT not available"));
    }
    // Rate type 1 stands for reversed VAT. VAT already on the invoice rules out calculating it, so
    // a zero element is written with a warning; otherwise it is the rate times Line.LineAmount,
    // which the caller must have set before.
    if (!HasLineValue(line, kVATReversed) && c->VATRateType() == 1) {
      if (LineValue(line, kValueVAT) != 0) {
        AddLineValue(dom, line, kVATReversed, QStringLiteral("0.000000"));
        const QString message = QStringLiteral(
            "Cannot calculate VAT reversed, directed by Tax code, because there is already VAT on the invoice.");
        AddError(Pass.Document, Pass.Log, etVATREVERS, QStringLiteral("VATReversed"), QString(), message, etWarning,
                 message);
      } else {
        AddLineValue(dom, line, kVATReversed, AmountText(r * Line.LineAmount));
      }
    }
  }
  // Read after the loop, so that values added just above are included.
  Line.LineNonDeductibleVAT += LineValue(line, kValueNonDeductibleVAT);
  Line.LineVATReversed += LineValue(line, kVATReversed);
}

}  // namespace

// The order of the steps matters: amounts are completed and signed first, then corrected per
// source, then converted, and only after that read into Line. A step that returns something other
// than Continue leaves before the sums are touched, so such a line does not count in SumExclVAT
// and SumVAT. The main combination may be absent, and the steps that need it are then skipped.
TAutoFillStepResult LineAmountsAndCurrencies(TAutoFillPass& Pass, TAutoFillLine& Line) {
  TDomDocument& dom = Pass.WorkingDOM;
  const TDomNode line = Line.LineNode;
  TReportingCombination* main = Line.MainCombination;

  if (main) SetReverseChargeDocument(dom, line, *main);
  TDomNode country = LineElement(Pass, Line, QStringLiteral("CountryMainTransaction"));
  // Without a main combination the element is emptied, so that no earlier country stays behind.
  country.SetText(main ? CountryToReportingCode(main->Country()) : QString());

  // A document dated at its clearing is held back, or redated and sent round again.
  if (const auto r = ClearingDateStep(Pass, Line); r != TAutoFillStepResult::Continue) return r;

  if (Pass.SAPFIExtract) {
    if (main) {
      std::vector<double> base, tax;
      GetBaseAndTaxAmounts(line, Line.LineNumber, Pass.Log, true, base, tax);
      AddVATValueNodes(dom, line, Pass.Log, true, base, tax, main->DeductibleVAT(), main->VATRateType(),
                       Line.LineNumber);
    }
  } else if (main && LineValue(line, kValueVAT) == 0 && LineValue(line, kValueTaxableBasis) == 0 &&
             LineValue(line, kValueDeductibleVAT) == 0 && LineValue(line, kValueNonDeductibleVAT) == 0 &&
             LineValue(line, kVATReversed) == 0) {
    // Reached only when the five amounts are zero, as an attempt to derive them from the line. A
    // failure is logged and the line carries on, because a line may truly be zero.
    try {
      std::vector<double> base, tax;
      GetBaseAndTaxAmounts(line, Line.LineNumber, Pass.Log, false, base, tax);
      AddVATValueNodes(dom, line, Pass.Log, false, base, tax, main->DeductibleVAT(), main->VATRateType(),
                       Line.LineNumber);
    } catch (const Exception& e) {
      AddLogLine(Pass, QStringLiteral("Exception while checking sets of VAT amounts for all zero values. Exception error "
                               "raised, with message : ") +
                    e.Message());
    }
  }

  // An SAP document dated by an additional date goes back into the inbox with that date.
  if (const auto r = AdditionalTransactionDateStep(Pass, Line); r != TAutoFillStepResult::Continue) return r;

  // Signs: SAP and JDE deliver sales invoices and purchase credits negative; credit documents
  // turn negative under their setting.
  if ((Pass.IsSAPDocument() || Pass.JDESource) && (Pass.DocumentType == 0 || Pass.DocumentType == 3))
    NegateLine(Line);
  // An SAP or JDE purchase credit (type 3) is negated by the step above as well: delivered as -100
  // it becomes 100 there and -100 again here.
  if (IsSetting(rsChangeSignsForCreditDocuments, "1") && (Pass.DocumentType == 2 || Pass.DocumentType == 3))
    NegateLine(Line);

  // A fiscal-unit code between parties outside one group (and the like) is only warned about.
  if (main && Pass.DataModule)
    CheckFiscalUnitTaxCode(Pass.Document, *main, Pass.Places, *Pass.DataModule, Pass.TransactionDate, Pass.Log);

  // A VAT code of the other flow than the document's: the line follows its code.
  if (main && ((main->VATCodeFlow() == 1 && (Pass.DocumentType == 0 || Pass.DocumentType == 2)) ||
               (main->VATCodeFlow() == 2 && (Pass.DocumentType == 1 || Pass.DocumentType == 3)))) {
    // The sign convention follows the flow. An SAP sales invoice was already negated above, so
    // this restores the delivered sign once the line counts as a purchase; a purchase invoice that
    // becomes a sale is negated here for the first time.
    if (Pass.IsSAPDocument()) NegateLine(Line);
    // The new flow decides further down whether the purchase VAT elements are completed.
    Line.Flow = main->VATCodeFlow() == 1 ? QStringLiteral("IN") : QStringLiteral("OUT");
    LineElement(Pass, Line, QStringLiteral("Flow")).SetText(Line.Flow);
  }

  CorrectSourceAmounts(Pass, Line);
  SAPExtractorCorrectionsStep(Pass, Line);
  // Codes whose taxable amount counts as VAT move the base into the VAT elements.
  ApplyTaxBaseConvertedToVAT(Pass.Document, Pass.Log, line, main);

  // The document type may differ from the code the document came with; the element is then brought
  // in line with it.
  if (Pass.DocumentType != Pass.DocumentTypeCode) {
    TDomNode type = Pass.Places.Find(QStringLiteral("./ReportingDocument/InvoiceProperties/DocumentType"));
    if (!type.IsNull()) type.SetText(QString::number(Pass.DocumentType));
  }

  if (!BringLedgerCurrencyToFront(Pass, Line)) {
    // The reason is already recorded on the document, so only the result is set here. The whole
    // pass ends, not just this line.
    Pass.Result = kAutoFillFailed;
    return TAutoFillStepResult::EndPass;
  }
  // Read only now, since a conversion or move can put other amounts and another currency in the
  // first set. Reading earlier would mix amounts of two currencies in the sums.
  Line.FirstCurrency = Pass.Places.ValueSetCurrency(0);
  Line.LineAmount = LineValue(line, kValueExclVAT);

  // The first main combination adds the element and later ones then find it. A non-zero rate type
  // gives 0, because such a code puts no ordinary VAT on the line.
  for (const auto& c : Line.Combinations)
    if (IsMain(*c) && !HasLineValue(line, kValueVAT))
      AddLineValue(dom, line, kValueVAT,
                   c->VATRateType() != 0 ? QStringLiteral("0") : AmountText(Line.LineAmount * c->VATRate() / 100));

  // SAP BSET extraction gives the whole tax in ValueVAT.
  const TDomNode bset = Pass.Places.Find(
      QStringLiteral("./ReportingDocument/InvoiceProperties/AdditionalDocumentReference[@ReferenceType='Source']"));
  if (!bset.IsNull() && bset.Text() == QLatin1String("SAPBSETExtraction")) {
    for (const auto& c : Line.Combinations) {
      if (!IsMain(*c)) continue;
      for (int i = 0; i < LineValueCount(line, kValueVAT); ++i) {
        // The amount is kept in a local variable because ValueVAT is overwritten below. Example:
        // VAT 21 under a reverse-charge code with full deduction becomes reversed VAT 21, VAT 0,
        // deductible 21 and non-deductible 0.
        const double vat = LineValue(line, kValueVAT, i);
        const bool reverse = c->VATRateType() == 1;
        // SetLineValue reports false when there is no element at this index to write to, and one
        // is then added.
        if (!SetLineValue(line, kVATReversed, i, reverse ? vat : 0))
          AddLineValue(dom, line, kVATReversed, AmountText(reverse ? vat : 0));
        SetLineValue(line, kValueVAT, i, reverse ? 0 : vat);
        SetLineValue(line, kValueDeductibleVAT, i, vat * c->DeductibleVAT() / 100);
        SetLineValue(line, kValueNonDeductibleVAT, i, (1 - c->DeductibleVAT() / 100) * vat);
      }
    }
  }

  // Comes after the BSET split, so that the elements set there are kept and only missing ones are
  // calculated.
  if (Line.Flow == QLatin1String("IN")) CompletePurchaseVAT(Pass, Line);

  const double vat = LineValue(line, kValueVAT);
  // Reversed VAT stands in when there is no ordinary VAT, so the later check against the VAT code
  // also works for reverse-charge lines.
  Line.LineVATAmount = vat != 0 ? vat : LineValue(line, kVATReversed);
  Line.LineDeductibleVAT = LineValue(line, kValueDeductibleVAT);
  Pass.SumExclVAT += Line.LineAmount;
  Pass.SumVAT += Line.LineVATAmount;
  return TAutoFillStepResult::Continue;
}

// A main combination goes through the full set of completions and checks. A derived one can at
// most fill the applied rate and code for a zero rate, and then returns. Must run after
// LineAmountsAndCurrencies, whose LineAmount, LineVATAmount and FirstCurrency it uses.
void CheckCombinationAmounts(TAutoFillPass& Pass, TAutoFillLine& Line, TReportingCombination& c) {
  const TDomNode line = Line.LineNode;
  const bool main = IsMain(c);
  const QString prefix = TAutoFillPass::LinePrefix(Line.LineNumber);

  if (c.VATRate() != 0 && main) {
    TDomNode vatNode = LineElement(Pass, Line, kValueVAT);
    // Only an empty element is filled; a delivered "0" counts as an amount and is kept.
    if (vatNode.Text().isEmpty()) {
      const double vat = c.VATRate() * Line.LineAmount / 100;
      vatNode.SetText(AmountText(vat));
      Line.LineVATAmount = vat;
      Line.LineDeductibleVAT = vat;
      AddLogLine(Pass, prefix + QStringLiteral("VAT amount is calculated based on the VAT Code, and not taken from document."));
    }
    // SAP purchases whose base was delivered as the negative of the reversed VAT.
    if (Line.Flow == QLatin1String("IN") && Pass.IsSAPDocument()) {
      for (int i = 0; i < LineValueCount(line, kValueExclVAT); ++i) {
        if (LineValueNode(line, kVATReversed, i).IsNull()) continue;
        const double base = LineValue(line, kValueExclVAT, i);
        const double reversed = LineValue(line, kVATReversed, i);
        // The base is replaced when it cancels out the reversed VAT within 0.1, or when it is
        // zero.
        if (reversed == 0 || !(std::abs(base + reversed) < 0.1 || base == 0)) continue;
        // The base is worked back from the reversed VAT: 21 at 21% gives 100.00. The division is
        // possible because this branch requires a non-zero rate.
        const QString text = QString::asprintf("%.2f", reversed / c.VATRate() * 100);
        LineValueNode(line, kValueExclVAT, i).SetText(text);
        if (TDomNode basis = LineValueNode(line, kValueTaxableBasis, i); !basis.IsNull()) basis.SetText(text);
        if (i == 0) {
          const double amount = StrToFloatLenient(text);
          // The line is already in the sum with its old amount, so only the difference is added:
          // from -21 to 100 adds 121. Only the first value set feeds the sums, hence the test on
          // index 0.
          Pass.SumExclVAT += amount - Line.LineAmount;
          Line.LineAmount = amount;
          Line.ReverseSign = amount < 0;
        }
        AddLogLine(Pass, QStringLiteral("Auto corrected base amount for SAP Extractor - CORR01"));
      }
    }
    TDomNode rate = LineElement(Pass, Line, QStringLiteral("AppliedVATRate"));
    if (rate.Text().isEmpty()) {
      rate.SetText(AmountText(c.VATRate()));
    } else if (!IsWithinTolerance(StrToFloatLenient(rate.Text()), c.VATRate(), 1.0)) {
      // A delivered rate that differs by more than one percentage point is reported but not
      // replaced.
      AddLineError(Pass, Line, etAPPVATRATE, QString(), QString(),
                  QString::asprintf("The applied VAT rate mentioned in the data (%s) doesn't match the VAT code (%.2f)",
                                    rate.Text().toUtf8().constData(), c.VATRate()),
                  etWarning, QStringLiteral("The applied VAT rate mentioned in the data doesn't match the VAT code"));
    }
    TDomNode letter = LineElement(Pass, Line, QStringLiteral("AppliedVATCode"));
    if (letter.Text().isEmpty()) letter.SetText(QString(DetectVATRateType(c.Country(), c.VATRate(), Pass.TransactionDate, 0.01)));
  } else if (c.VATRate() == 0 && (main || c.CombinationIDInvoice() == 0)) {
    // Zero-rate codes fill the same two elements. The letter starts as "0" and is replaced only
    // when the combination has a transaction number that yields a letter; a letter from the
    // document is left alone.
    TDomNode rate = LineElement(Pass, Line, QStringLiteral("AppliedVATRate"));
    if (rate.Text().isEmpty()) rate.SetText(QStringLiteral("0"));
    TDomNode letter = LineElement(Pass, Line, QStringLiteral("AppliedVATCode"));
    if (letter.Text().isEmpty()) {
      letter.SetText(QStringLiteral("0"));
      if (c.ZarnTransactionID() != 0) {
        TVATReturnTransaction transaction;
        transaction.Country = c.Country();
        transaction.TransactionID = c.ZarnTransactionID();
        const QString code = transaction.GetVATCodeLetter();
        if (!code.isEmpty()) letter.SetText(code);
      }
    }
  }
  // What follows describes the line as a whole, so a derived combination must not overwrite it.
  if (!main) return;

  TDomNode flowType = LineElement(Pass, Line, QStringLiteral("LineFlowType"));
  // An element that already has text is kept, so with several main combinations the first one sets
  // the flow type.
  if (flowType.Text().isEmpty())
    flowType.SetText(c.LineFlowType().size() >= 3 ? c.LineFlowType() : QStringLiteral("N/A"));
  if (flowType.Text() != QLatin1String("N/A")) {
    // Opens the way for LedgerLines, which skips lines without this flag.
    Line.LineHasFlowType = true;
    const TCurrency currency = GetCountryCurrency(c.Country(), Pass.TransactionDate);
    // Compares with the currency that LineAmountsAndCurrencies left in front. A main combination
    // from another currency area than the ledger country can still differ; that is recorded as an
    // error without stopping the checks.
    if (CodeToCurrency(Line.FirstCurrency) != currency)
      AddLineError(Pass, Line, etCURRENCY, QString(), Pass.Places.ValueSetCurrency(0),
                  QStringLiteral("First currency must be ") + CurrencyToCode(currency) +
                      QStringLiteral(", according the AutoFillReporting procedure"),
                  etError);
    if (flowType.Text().toUpper() == QLatin1String("IMP")) ++Pass.ImportationLines;
  }
  // Values 1 to 3 replace what the document gave. The value 0 becomes 1 only for a code without
  // combination numbers; in the remaining cases the element is not touched.
  if (c.GoodType() >= 1 && c.GoodType() <= 3)
    LineElement(Pass, Line, QStringLiteral("GoodType")).SetText(QString::number(c.GoodType()));
  else if (c.GoodType() == 0 && !HasCombinationID(c))
    LineElement(Pass, Line, QStringLiteral("GoodType")).SetText(QStringLiteral("1"));
  if (c.ItemType() == 1 || c.ItemType() == 2)
    LineElement(Pass, Line, QStringLiteral("ItemType")).SetText(QString::number(c.ItemType()));

  // The VAT amount of the line against the rate of its code.
  const bool disabled = HasAdditionalReferenceFlag(Pass.Places, QStringLiteral("DISABLEVATRATECHECK"));
  // Uses the amount after the base correction above, so a corrected SAP line is tested with its
  // new base.
  const double expected = Line.LineAmount * c.VATRate() / 100;
  const double vat = Line.LineVATAmount;
  if (IsSetting(rsCheckAppliedVATAmountInData, "1") && c.RecalculateVAT() == 0) {
    const QByteArray code = Line.LineVATCode.toUtf8();
    if (IsSetting(rsCheckReversedVAT, "1") && Pass.TransactionDate >= EncodeDate(2014, 1, 1) &&
        c.VATRateType() == 1 && c.VATRate() != 0 && LineValue(line, kVATReversed) == 0) {
      const QString message = QString::asprintf(
          "There is no reversed VAT, while the tax code requires reversed VAT (%s = %.2f%%)", code.constData(), c.VATRate());
      AddError(Pass.Document, Pass.Log, etAPPVATRATE, QString(), QString(), message, disabled ? etWarning : etError,
               message);
    }
    const QString skip = StoreSetting(rsSkipSmallAmounts);
    // Without the setting, VAT 1000 allows 30, or 60 in Belgium, and VAT 21 allows the minimum of
    // 1. With the setting at 2, VAT 1000 allows 20, and the minimum is the smallest unit of the
    // currency, such as 0.01 with two decimals.
    const double tolerance =
        !skip.isEmpty()
            ? std::max(StrToFloatLenient(skip) * std::abs(vat) / 100,
                       1 / std::pow(10.0, GetCurrencyDecimals(GetCountryCurrency(c.Country(), c.StartDate()))))
            : std::max(1.0, std::abs(vat) * (c.Country() == laBE ? 0.06 : 0.03));
    // Signs are dropped on both sides, so a VAT amount with the opposite sign of the base still
    // matches.
    const double difference = std::abs(std::abs(expected) - std::abs(vat));
    const bool matches = difference < tolerance || Line.LineAmount == 0;
    // A mismatch counts only for a code that has a combination number or a flow type other than
    // "0".
    if (!matches && (HasCombinationID(c) || c.LineFlowType() != QLatin1String("0"))) {
      const QString longForm = QString::asprintf(
          "The applied VAT amount in the data (%.2f) doesn't match the VAT Rate of the TAX Code (%s = %.2f%%). "
          "Difference is: %.2f",
          vat, code.constData(), c.VATRate(), expected - vat);
      if (disabled) {
        AddLineError(Pass, Line, etAPPVATRATE, QString(), QString(), longForm, etWarning,
                    QString::asprintf("The applied VAT amount in the data doesn't match the VAT Rate of the TAX Code "
                                      "(%s = %.2f%%)",
                                      code.constData(), c.VATRate()));
      } else if (c.Country() == laLU && skip.isEmpty() && difference < std::max(0.1, std::abs(vat) * 0.06)) {
        // Example for Luxembourg: VAT 1000 against an expected 1050 differs by 50, which is above
        // the tolerance of 30 but below 60, so it is a warning. A difference of 70 raises the
        // exception instead.
        AddLineError(Pass, Line, etAPPVATRATE, QString(), QString(), longForm, etWarning,
                    QString::asprintf("The applied VAT amount in the data doesn't match the VAT Rate of the TAX Code "
                                      "(%s = %.2f%%), but is in between a normal disconto margin. Please check this, "
                                      "if this is legal for this country",
                                      code.constData(), c.VATRate()));
      } else {
        // Leaves the method at once: the deductible check below is not reached, while the elements
        // already written to the line stay.
        throw Exception(prefix + longForm);
      }
    }
  }

  // Deductible plus non-deductible VAT may differ from the line's VAT by less than 1.0, signs
  // ignored. For a reverse-charge line that VAT is the reversed amount, so 10.5 + 10.5 against
  // reversed VAT 21 passes.
  if (IsSetting(rsCheckSumOfDeductibleAndNonDeductibleVAT, "1") && Line.Flow == QLatin1String("IN") &&
      HasLineValue(line, kValueDeductibleVAT) && HasLineValue(line, kValueNonDeductibleVAT) && HasCombinationID(c) &&
      !(std::abs(std::abs(LineValue(line, kValueDeductibleVAT) + LineValue(line, kValueNonDeductibleVAT)) -
                 std::abs(vat)) < 1.0))
    AddLineError(Pass, Line, etDEDUCVAT, QString(), QString(),
                QStringLiteral("Sum of deductible and non deductible VAT doesn't match the total VAT"), etWarning);
}
