/*
 * Turns the base and tax amounts of an invoice line into its value elements. GetBaseAndTaxAmounts
 * reads the amounts into two parallel vectors, in which one index stands for one value set;
 * AddVATValueNodes takes such vectors, has CalculateVATValues split each tax amount and writes the
 * results into the DOM. SetReverseChargeDocument works apart from them and sets a single element.
 * Lines are handles onto the document, so changes through a local copy reach the tree. A null log
 * only silences the messages.
 */
#include "document_processing/autofill/line_value_sets.h"

#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "document_processing/autofill/autofill_pass.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/store/store_support.h"

#include <QString>

#include <array>

namespace {

void Note(TLog* Log, const QString& Text) {
  if (Log) Log->AddText(Text, DataLog);
}

QString ExceptionClass(const Exception& E) {
  return dynamic_cast<const EConvertError*>(&E) ? QStringLiteral("EConvertError") : QStringLiteral("Exception");
}

QString ReadFailure(const Exception& E, int Node) {
  return ExceptionClass(E) + QStringLiteral(" error raised, with message : ") + E.Message() +
         QStringLiteral(" (node %1 in procedure GetBaseAndTaxAmounts)").arg(Node);
}

std::vector<TDomNode> Select(const TDomNode& Line, const QString& XPath) { return Line.SelectNodes(XPath); }

QString InfoPath(const char* InfoType) {
  return QStringLiteral("./AdditionalLineInfo[@InfoType = \"%1\"]").arg(QLatin1String(InfoType));
}

// The value elements in the order in which their groups are written.
const std::array<const char*, 6> kValueNames{"ValueExclVAT",          "ValueTaxableBasis", "ValueVAT",
                                             "ValueDeductibleVAT", "ValueNonDeductibleVAT", "VATReversed"};

}  // namespace

void GetBaseAndTaxAmounts(const TDomNode& Line, int LineNumber, TLog* Log, bool FromExtractor,
                          std::vector<double>& BaseAmounts, std::vector<double>& TaxAmounts) {
  // Cleared before the first check, so an early return cannot leave the amounts of a previous line
  // in the caller's vectors.
  BaseAmounts.clear();
  TaxAmounts.clear();
  if (Line.IsNull()) {
    Note(Log, QStringLiteral("InvoiceLine not assigned in procedure GetBaseAndTaxAmounts"));
    return;
  }
  if (FromExtractor) {
    const auto bases = Select(Line, QStringLiteral("./BaseAmount"));
    const auto taxes = Select(Line, QStringLiteral("./TaxAmount"));
    if (bases.size() != taxes.size()) {
      Note(Log, QStringLiteral("Procedure GetBaseAndTaxAmounts: number of BaseAmount nodes (%1) differs from number of "
                               "TaxAmount nodes (%2) in invoiceline %3.")
                    .arg(bases.size())
                    .arg(taxes.size())
                    .arg(LineNumber));
      return;
    }
    // Full length is set before reading, so both vectors stay equally long when a text fails to
    // convert. The loop stops there: with three pairs and a bad second TaxAmount, the bases are
    // {b1, b2, 0} and the taxes {t1, 0, 0}.
    BaseAmounts.assign(bases.size(), 0);
    TaxAmounts.assign(taxes.size(), 0);
    std::size_t i = 0;
    try {
      for (; i < bases.size(); ++i) {
        BaseAmounts[i] = StrToFloatLenient(bases[i].Text());
        TaxAmounts[i] = StrToFloatLenient(taxes[i].Text());
      }
    } catch (const Exception& e) {
      Note(Log, ReadFailure(e, static_cast<int>(i) - 1));
    }
    return;
  }
  const auto bases = Select(Line, InfoPath("Base curr"));
  const auto taxes = Select(Line, InfoPath("Tax curr"));
  if (bases.size() != taxes.size()) {
    Note(Log, QStringLiteral("Procedure GetBaseAndTaxAmounts: amount of AdditionalLineInfo[@InfoType = \"Base curr\"] "
                             "nodes (%1) is different from amount of AdditionalLineInfo[@InfoType = \"Tax curr\"] "
                             "nodes (%2)")
                  .arg(bases.size())
                  .arg(taxes.size()));
    return;
  }
  const std::array<std::pair<const char*, const char*>, 3> singles{std::pair{"Base doc curr", "Tax doc curr"},
                                                                   std::pair{"Base loc curr", "Tax loc curr"},
                                                                   std::pair{"base ctry curr", "Tax ctry cuRR"}};
  std::vector<TDomNode> singleBases, singleTaxes;
  int found = 0;
  for (const auto& [base, tax] : singles) {
    singleBases.push_back(Line.SelectSingleNode(InfoPath(base)));
    singleTaxes.push_back(Line.SelectSingleNode(InfoPath(tax)));
    // Counts the nodes present among the three pairs: 6 is a complete line, 1 to 5 is logged and 0
    // returns without a message. In the last two cases the "Base curr" and "Tax curr" nodes go
    // unused too.
    found += (singleBases.back().IsNull() ? 0 : 1) + (singleTaxes.back().IsNull() ? 0 : 1);
  }
  if (found == 0) return;
  if (found < 6) {
    Note(Log, QStringLiteral("Not all \"AdditionalLineInfo\" nodes found in procedure GetBaseAndTaxAmounts"));
    return;
  }
  // The single currencies take indexes 0 to 2 and the repeated nodes follow. Two "Base curr" nodes
  // with their taxes thus give five sets, the repeated ones at 3 and 4.
  std::vector<TDomNode> allBases = singleBases, allTaxes = singleTaxes;
  allBases.insert(allBases.end(), bases.begin(), bases.end());
  allTaxes.insert(allTaxes.end(), taxes.begin(), taxes.end());
  BaseAmounts.assign(allBases.size(), 0);
  TaxAmounts.assign(allTaxes.size(), 0);
  std::size_t i = 0;
  try {
    for (; i < allBases.size(); ++i) {
      BaseAmounts[i] = StrToFloatLenient(allBases[i].Text());
      TaxAmounts[i] = StrToFloatLenient(allTaxes[i].Text());
    }
  } catch (const Exception& e) {
    Note(Log, ReadFailure(e, static_cast<int>(i)));
  }
}

bool CalculateVATValues(int VATRateType, TLog* Log, double DeductibleVAT, double Amount, double& VAT,
                        double& NonDeductibleVAT, double& DeductibleVATAmount, double& ReversedVAT) {
  if (VATRateType > 1 || VATRateType < 0) {
    Note(Log, QStringLiteral("Invalid parameter \"VATRateType\" in procedure CalculateVATValues (VATRateType = %1)")
                  .arg(VATRateType));
    return false;
  }
  if (DeductibleVAT < 0 || DeductibleVAT > 100) {
    Note(Log, QStringLiteral("Invalid parameter \"DeductibleVAT\" in procedure CalculateVATValues (Deductible VAT = %1)")
                  .arg(DeductibleVAT));
    return false;
  }
  // The amount lands either in VAT or in ReversedVAT, while the deductible split is computed from
  // the full amount in both cases. An Amount of 21 with a share of 60 gives 12.6 deductible and
  // 8.4 non-deductible; type 0 has VAT 21 and reversed 0, type 1 the other way round. When a check
  // above fails, the outputs keep the values the caller gave them.
  VAT = VATRateType == 0 ? Amount : 0;
  ReversedVAT = VATRateType == 1 ? Amount : 0;
  DeductibleVATAmount = Amount * DeductibleVAT / 100;
  NonDeductibleVAT = Amount * (1 - DeductibleVAT / 100);
  return true;
}

void AddVATValueNodes(TDomDocument& XMLDoc, const TDomNode& Line, TLog* Log, bool CreateNew,
                      const std::vector<double>& BaseAmounts, const std::vector<double>& TaxAmounts,
                      double DeductibleVAT, int VATRateType, int LineNumber) {
  if (Line.IsNull()) {
    Note(Log, QStringLiteral("InvoiceLinesNode not assigned in procedure AddVATValueNodes"));
    return;
  }
  // One index reads both vectors below, so unequal lengths are refused before the line is changed.
  if (BaseAmounts.size() != TaxAmounts.size()) {
    Note(Log, QStringLiteral("AddVATValueNodes: length of BaseAmount array (%1) is different from length of TaxAmount "
                             "array (%2) in invoiceline %3.")
                  .arg(BaseAmounts.size())
                  .arg(TaxAmounts.size())
                  .arg(LineNumber));
    return;
  }
  TDomNode line = Line;
  if (CreateNew) {
    const auto taxNodes = line.SelectNodes(QStringLiteral("./TaxAmount"));
    if (taxNodes.empty()) {
      Note(Log, QStringLiteral("No \"TaxAmount\" node in XML (procedure AddVATValueNodes)."));
      return;
    }
    // One group per value name, each in set order.
    std::array<std::vector<TDomNode>, 6> groups;
    for (std::size_t i = 0; i < BaseAmounts.size(); ++i) {
      double vat = 0, nonDeductible = 0, deductible = 0, reversed = 0;
      if (!CalculateVATValues(VATRateType, Log, DeductibleVAT, TaxAmounts[i], vat, nonDeductible, deductible, reversed))
        continue;
      // The order must be that of kValueNames, as k pairs the two. The base fills both
      // ValueExclVAT and ValueTaxableBasis.
      const double values[6] = {BaseAmounts[i], BaseAmounts[i], vat, deductible, nonDeductible, reversed};
      for (std::size_t k = 0; k < kValueNames.size(); ++k) {
        TDomNode element = XMLDoc.CreateElement(QLatin1String(kValueNames[k]));
        element.SetText(AmountText(values[k]));
        groups[k].push_back(element);
      }
    }
    for (const char* name : kValueNames) {
      const auto existing = line.SelectNodes(QStringLiteral("./") + QLatin1String(name));
      for (std::size_t i = 0; i < BaseAmounts.size() && i < existing.size(); ++i) line.RemoveChild(existing[i]);
    }
    // Behind the last TaxAmount, once the former value elements are gone.
    const TDomNode before = taxNodes.back().NextSibling();
    // Written name by name, not set by set: two sets give two ValueExclVAT, then two
    // ValueTaxableBasis, and so on. The position among elements of the same name is what ties a
    // value to its set.
    for (const auto& group : groups)
      for (const TDomNode& element : group) line.InsertBefore(element, before);
    return;
  }
  const QString dc = NodeText(line.SelectSingleNode(InfoPath("d/c")));
  // The setting and the d/c letter must both ask for the change; a lower-case h counts as well.
  // Base 100 and tax 21 then become -100 and -21, and since the sign is applied before the split,
  // the VAT parts change with them.
  const double sign =
      StoreSetting(rsChangeSignsWhenDCEqualsH) != QLatin1String("0") && dc.toUpper() == QLatin1String("H") ? -1 : 1;
  std::array<std::vector<TDomNode>, 6> existing;
  for (std::size_t k = 0; k < kValueNames.size(); ++k)
    existing[k] = line.SelectNodes(QStringLiteral("./") + QLatin1String(kValueNames[k]));
  for (std::size_t i = 0; i < BaseAmounts.size(); ++i) {
    const double base = BaseAmounts[i] * sign;
    double vat = 0, nonDeductible = 0, deductible = 0, reversed = 0;
    if (!CalculateVATValues(VATRateType, Log, DeductibleVAT, TaxAmounts[i] * sign, vat, nonDeductible, deductible,
                            reversed))
      continue;
    const double values[6] = {base, base, vat, deductible, nonDeductible, reversed};
    // Set i goes to the i-th element of each name. Nothing is created here: where a name has fewer
    // elements than there are sets, the values of the later sets are not written for it.
    for (std::size_t k = 0; k < kValueNames.size(); ++k)
      if (i < existing[k].size()) existing[k][i].SetText(AmountText(values[k]));
  }
}

void SetReverseChargeDocument(TDomDocument& XMLDoc, const TDomNode& Line, const TReportingCombination& Combination) {
  if (Line.IsNull()) return;
  TDomNode line = Line;
  TDomNode element = line.SelectSingleNode(QStringLiteral("./ReverseChargeDocument"));
  // An existing element is reused, so a repeated call overwrites the number and does not add a
  // second element.
  if (element.IsNull()) element = line.AppendChild(XMLDoc.CreateElement(QStringLiteral("ReverseChargeDocument")));
  element.SetText(QString::number(Combination.ReverseChargeDocument()));
}
