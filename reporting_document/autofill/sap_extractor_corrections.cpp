/*
 * Repairs the amounts of one line from an SAP extractor by running a fixed series of numbered
 * rules over its XML values. A rule recognises a known pattern, such as a doubled base or VAT in
 * the wrong field, and writes the corrected amounts straight into the line. Later rules see what
 * earlier ones wrote, so their order is part of the result. Many rules test position 0 only and
 * then correct the other positions in the same way. The step at the end decides whether a document
 * qualifies, supplies the VAT combination and carries a changed flow back to the line.
 */
#include "reporting_document/autofill/sap_extractor_corrections.h"

#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "foundation/reporting_settings.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/store/store_support.h"

#include <algorithm>
#include <cmath>

namespace {

// The value elements of one line, by name and position.
class TLineValues {
 public:
  // Wraps the line node and looks the elements up again at each call, so a read returns what an
  // earlier rule has just written.
  explicit TLineValues(const TDomNode& Line) : line_(Line) {}

  int Count(const char* Name) const { return static_cast<int>(Nodes(Name).size()); }
  // A missing element reads as 0, so the rules cannot tell an absent amount from a zero one.
  double At(const char* Name, int K) const {
    const auto nodes = Nodes(Name);
    return K < static_cast<int>(nodes.size()) ? ReadAmount(nodes[static_cast<std::size_t>(K)].Text()) : 0;
  }
  QString TextAt(const char* Name, int K) const {
    const auto nodes = Nodes(Name);
    return K < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(K)].Text() : QString();
  }
  // Does nothing when the position does not exist. The rules can therefore write to a field the
  // line lacks, but no element is created and the value is dropped.
  void SetText(const char* Name, int K, const QString& Text) const {
    auto nodes = Nodes(Name);
    if (K < static_cast<int>(nodes.size())) nodes[static_cast<std::size_t>(K)].SetText(Text);
  }
  void Set(const char* Name, int K, double Value) const { SetText(Name, K, AmountText(Value)); }

 private:
  std::vector<TDomNode> Nodes(const char* Name) const { return line_.SelectNodes(QStringLiteral("./") + QLatin1String(Name)); }
  TDomNode line_;
};

// The letters after the k match the local variables B, V, D, N and R used in the rules.
constexpr const char* kB = "ValueExclVAT";
constexpr const char* kTB = "ValueTaxableBasis";
constexpr const char* kV = "ValueVAT";
constexpr const char* kD = "ValueDeductibleVAT";
constexpr const char* kN = "ValueNonDeductibleVAT";
constexpr const char* kR = "VATReversed";

bool Within(double A, double B, double Tolerance) { return IsWithinTolerance(A, B, Tolerance); }

}  // namespace

// FlowOut and DocumentType are both input and output: rules 8 and 10 may change them, and later
// rules already use the new values. Log and Combination may be null.
void ApplySAPExtractorCorrections(TLog* Log, int DocumentTypeCode, TDomNode LineNode,
                                  const TReportingCombination* Combination, TDomDocument& WorkingDOM, bool& FlowOut,
                                  int& DocumentType, const QString& SAPDocumentType) {
  const TLineValues x(LineNode);
  auto log = [&](const char* Text) {
    if (Log) Log->AddText(QLatin1String(Text), DataLog);
  };
  const TReportingCombination* c = Combination;
  // The rate is kept twice, as a fraction and as a percentage: 0.21 and 21. Without a combination
  // both are 0 and the rate type is -1, so the test for a nonzero rate guards the divisions and
  // also keeps those rules away from a line without a combination.
  const double rate = c ? c->VATRate() / 100 : 0;
  const double vatRate = c ? c->VATRate() : 0;
  const double deductible = c ? c->DeductibleVAT() : 0;
  const int rateType = c ? c->VATRateType() : -1;
  // These are copies of position 0. Writing through x does not change them, and loops reuse them
  // for other positions, so many rules below read them again first.
  double B = x.At(kB, 0), V = x.At(kV, 0), R = x.At(kR, 0), D = x.At(kD, 0), N = x.At(kN, 0);
  // The counts stay right throughout, because the rules change texts but never add or remove
  // elements.
  const int cV = x.Count(kV), cB = x.Count(kB), cR = x.Count(kR);
  // Position 0, then 1 and 2 as far as the line has them.
  const int firstThree = std::max(1, std::min(cB, 3));
  // Sets both base fields to half of ValueExclVAT and leaves the VAT alone. B ends up with the
  // unhalved base of the last position and has to be read again before further use.
  auto halveBases = [&] {
    for (int k = 0; k < cB; ++k) {
      B = x.At(kB, k);
      x.Set(kB, k, B / 2);
      x.Set(kTB, k, B / 2);
    }
  };

  // 1. Sign conflict.
  if (FloatSign(V) != FloatSign(B) && R != 0 && V != 0 && x.At(kB, 1) != B) {
    // Clears the VAT when its sign contradicts the base and there is self-assessed VAT as well, as
    // with a base of -100, VAT 21 and self-assessed VAT 21.
    for (int k = 0; k < std::min(cV, 3); ++k) x.SetText(kV, k, QStringLiteral("0"));
  }
  // 2. CORR10: the base holds the self-assessed VAT.
  if (R != 0 && Within(B, R, std::max(std::fabs(R), std::fabs(B)) / 100) && rate != 0) {
    // The base is taken for the VAT when the two differ by 1% at most. With 21% and both fields at
    // 21, the base becomes 21 / 0.21 = 100.
    for (int k = 0; k < (cV > 1 ? 2 : 1); ++k) {
      R = x.At(kR, k);
      x.Set(kB, k, R / rate);
      x.Set(kTB, k, R / rate);
    }
    log("Auto corrected base amount for SAP Extractor - CORR10");
  }
  // 3. CORR20130625.
  if (DocumentTypeCode == 50 && R != 0 && R == V && N == 0 && D == 0 && FloatSign(R) != FloatSign(B) && c &&
      rateType == 1 && rate != 0) {
    for (int k = 0; k < cV; ++k) x.Set(kV, k, 0);
    // The copy must follow the cleared field, because rule 4 requires V to be 0. This lets rule 4
    // fill in the deductible part of the same line.
    V = 0;
    log("Auto corrected base amount for SAP Extractor - CORR20130625");
  }
  // 4. CORR20130110.
  if (DocumentTypeCode == 50 && R != 0 && V == 0 && N == 0 && D == 0 && FloatSign(R) != FloatSign(B) && c &&
      rate != 0) {
    // Splits the self-assessed VAT by the deductible percentage and turns its sign to that of the
    // base. With 21 and 50% deductible, both parts become -10.5.
    for (int k = 0; k < cV; ++k) {
      R = x.At(kR, k);
      x.Set(kD, k, -deductible * R / 100);
      x.Set(kN, k, (1 - deductible / 100) * -R);
    }
    log("Auto corrected base amount for SAP Extractor - CORR20130110");
  }
  // 5. CORR11: no base, the VAT in the non-deductible field.
  if (N != 0 && V != 0 && B == 0 && rate != 0) {
    // Derives the base from the non-deductible VAT: 21 at 21% gives 100.
    for (int k = 0; k < cV; ++k) {
      N = x.At(kN, k);
      x.Set(kB, k, N / rate);
      x.Set(kTB, k, N / rate);
    }
    // Rule 7 tests B, so it must see the base just written.
    B = x.At(kB, 0);
    log("Auto corrected base amount for SAP Extractor - CORR11");
  }
  // 6. CORR6: a doubled base of an incoming line.
  if (StoreSetting(rsActivateSAPCorrection6) == QLatin1String("1") && !FlowOut && rate != 0 && R != 0) {
    B = x.At(kB, 0);
    R = x.At(kR, 0);
    // The tolerance is 0.4 or a thousandth of the base, whichever is larger. With a base of 200
    // and self-assessed VAT of 21 at 21%, the VAT implies 100, exactly half, so the base is
    // halved.
    const double t = std::max(0.4, std::fabs(B * 0.001));
    if (Within(std::fabs(R / rate), std::fabs(B) / 2, t)) {
      halveBases();
      log("Auto corrected double Taxable basis for SAP Extractor - CORR6");
    }
  }
  // 7. No negative self-assessed VAT on outgoing lines.
  if (DocumentTypeCode == 50 && FlowOut && R < 0 && B != 0) {
    for (int k = 0; k < cR; ++k) x.SetText(kR, k, QStringLiteral("0"));
  }
  if (SAPDocumentType == QLatin1String("ST")) {
    // 8a. Only deductible VAT: a purchase whose base follows from it.
    if (rate != 0) {
      B = x.At(kB, 0), V = x.At(kV, 0), D = x.At(kD, 0), N = x.At(kN, 0);
      // The VAT is twice the deductible amount and there is no base. With D = 21 and V = 42 at
      // 21%, the line becomes incoming with base 100 and both VAT and self-assessed VAT at 21. The
      // absolute values drop a negative sign.
      if (Within(2 * D, V, 0.1) && B == 0 && N == 0) {
        DocumentType = 1;
        FlowOut = false;
        for (int k = 0; k < cB; ++k) {
          D = x.At(kD, k);
          x.Set(kB, k, std::fabs(D) / rate);
          x.Set(kTB, k, std::fabs(D) / rate);
          x.Set(kV, k, std::fabs(D));
          x.Set(kR, k, std::fabs(D));
        }
      }
    }
    // 8b.
    B = x.At(kB, 0), V = x.At(kV, 0), D = x.At(kD, 0), N = x.At(kN, 0);
    // The same pattern on a line that has a base, which is kept. The values are read again first:
    // after 8a the VAT equals the deductible amount instead of twice that, so ordinary amounts do
    // not match a second time.
    if (D != 0 && Within(2 * D, V, 0.1) && B != 0 && N == 0) {
      DocumentType = 1;
      FlowOut = false;
      for (int k = 0; k < cB; ++k) {
        B = x.At(kB, k), V = x.At(kV, k), D = x.At(kD, k), N = x.At(kN, k);
        x.Set(kV, k, std::fabs(D));
        x.Set(kR, k, std::fabs(D));
      }
    }
  } else {
    // 9. A VAT trace beside self-assessed VAT.
    V = x.At(kV, 0), D = x.At(kD, 0), N = x.At(kN, 0), R = x.At(kR, 0);
    // A VAT amount below 0.05 beside self-assessed VAT above 1, such as 0.01 beside 21, is treated
    // as a remainder and set to 0.
    if (std::fabs(V) > 0 && std::fabs(V) < 0.05 && std::fabs(R) > 1) {
      for (int k = 0; k < cB; ++k) x.Set(kV, k, 0);
    }
  }
  // 10. C1 to C4 on a sales code.
  if ((SAPDocumentType == QLatin1String("C1") || SAPDocumentType == QLatin1String("C2") ||
       SAPDocumentType == QLatin1String("C3") || SAPDocumentType == QLatin1String("C4")) &&
      c && c->VATCodeFlow() == 2) {
    // The invoice totals stand outside the line, one set per position: position K of the line is
    // compared with set K. A missing set counts as a total of 0.
    const auto sets = WorkingDOM.SelectNodes(QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceValues"));
    auto totalOf = [&](std::size_t Set) {
      return Set < sets.size() ? ReadAmount(sets[Set].FirstChildElement(QStringLiteral("TotalValue")).Text()) : 0.0;
    };
    // Changes type 3 to 0 and 1 to 2, in the XML and in DocumentType together, so that both stay
    // equal. The new types 0 and 2 are not changed again, so a second call has no effect.
    auto switchType = [&] {
      TDomNode type = WorkingDOM.SelectSingleNode(QStringLiteral("./ReportingDocument/InvoiceProperties/DocumentType"));
      if (type.IsNull()) return;
      if (type.Text() == QLatin1String("3")) {
        type.SetText(QStringLiteral("0"));
        DocumentType = 0;
      } else if (type.Text() == QLatin1String("1")) {
        type.SetText(QStringLiteral("2"));
        DocumentType = 2;
      }
    };
    // The first case finds only self-assessed VAT that explains the invoice total: with 21 at 21%,
    // 21 + 100 = 121 matches a total of 121, so the base becomes 100 and the 21 moves to the VAT.
    // The second case has no amounts at all and takes the total as a base without VAT. They
    // exclude each other, since one needs R to be nonzero and the other zero.
    auto apply = [&](int K, bool SwitchOnA) {
      const double T = totalOf(static_cast<std::size_t>(K));
      B = x.At(kB, K), V = x.At(kV, K), D = x.At(kD, K), N = x.At(kN, K), R = x.At(kR, K);
      if (B == 0 && D == 0 && N == 0 && V == 0 && R != 0 && vatRate != 0 &&
          Within(std::fabs(T), std::fabs(R + R * 100 / vatRate), std::max(1.0, std::fabs(T * 0.01)))) {
        if (SwitchOnA) switchType();
        x.Set(kB, K, R * 100 / vatRate);
        x.Set(kV, K, R);
        x.Set(kR, K, 0);
      }
      if (T != 0 && B == 0 && V == 0 && D == 0 && N == 0 && R == 0) {
        switchType();
        x.Set(kB, K, T);
        x.Set(kV, K, 0);
        x.Set(kR, K, 0);
      }
    };
    // In the first case only position 0 decides on the document type; position 1 just gets its
    // amounts.
    apply(0, true);
    if (cB > 1) apply(1, false);
  }
  // 11. KV and KW: no base, the VAT beside a non-deductible amount.
  if ((SAPDocumentType == QLatin1String("KV") || SAPDocumentType == QLatin1String("KW")) && rate != 0) {
    // Here each position is tested by itself, so a later one can get its base even when position 0
    // already has one. VAT of 21 at 21% gives 100.
    for (int k = 0; k < firstThree; ++k) {
      B = x.At(kB, k), V = x.At(kV, k), D = x.At(kD, k), N = x.At(kN, k);
      if (B == 0 && D == 0 && N != 0 && V != 0) {
        x.Set(kB, k, V / rate);
        x.Set(kTB, k, V / rate);
      }
    }
  }
  // 12. CORR12: no base, the deductible VAT against the self-assessed VAT.
  if (B == 0 && Within(D, -R, std::max(std::fabs(R), std::fabs(D)) / 10000)) {
    if (rate != 0 && rateType == 1) {
      for (int k = 0; k < firstThree; ++k) {
        D = x.At(kD, k);
        // The old self-assessed VAT is kept in X, because three fields are derived from it and its
        // own field is overwritten last. With -21 at 21%, the base becomes 100 and the deductible
        // and self-assessed VAT both 21.
        const double X = x.At(kR, k);
        x.Set(kV, k, 0);
        x.Set(kB, k, -X / rate);
        x.Set(kD, k, -X);
        x.Set(kR, k, -X);
      }
    }
    log("Auto corrected base amount for SAP Extractor - CORR12");
  }
  // 13. CORR13: the self-assessed VAT with the wrong sign.
  if (B != 0 && (Within(V, -R, std::max(std::fabs(R), std::fabs(V)) / 10000) ||
                 Within(D + N, -R, std::max(std::fabs(R), std::fabs(D + N)) / 10000))) {
    // The self-assessed VAT is the exact opposite of the VAT, or of the deductible and
    // non-deductible parts together: 10.5 + 10.5 against -21 gives 21.
    for (int k = 0; k < cB; ++k) x.Set(kR, k, -x.At(kR, k));
    log("Auto corrected VAT Reversed for SAP Extractor - CORR13");
  }
  // 14. CORR15 and CORR16: the VAT only in the deductible field.
  if (c && B != 0 && V == 0 && R == 0 && D != 0 && deductible == 100 && (rateType == 0 || rateType == 1)) {
    // The rate type decides where the deductible amount is copied to: the VAT field for type 0,
    // the self-assessed VAT for type 1. The deductible field keeps its value.
    for (int k = 0; k < firstThree; ++k) {
      D = x.At(kD, k);
      x.Set(rateType == 0 ? kV : kR, k, D);
    }
    log(rateType == 0 ? "Auto corrected VAT for SAP Extractor - CORR15" : "Auto corrected VAT for SAP Extractor - CORR16");
  }
  // The rules from here on need the rate, the deductible percentage and the rate type of a
  // combination.
  if (!c) return;
  // 15. CORR17: a reverse-charge purchase code on a sale without self-assessed VAT.
  B = x.At(kB, 0), V = x.At(kV, 0), D = x.At(kD, 0);
  double X = x.At(kR, 0);
  // DocumentType may already have been changed by rule 8 or 10. A base of 100 at 21% gets 21 as
  // self-assessed VAT and 21 as deductible VAT.
  if (B != 0 && V == 0 && X == 0 && D == 0 && rateType == 1 && DocumentType == 0 && c->VATCodeFlow() == 1 &&
      deductible == 100) {
    for (int k = 0; k < cB; ++k) {
      B = x.At(kB, k);
      x.Set(kR, k, B * vatRate / 100);
      x.Set(kD, k, B * vatRate / 100);
    }
    log("Auto corrected VAT Reversed for SAP Extractor - CORR17");
  }
  // 16. CORR18: only the deductible part delivered as VAT.
  B = x.At(kB, 0), V = x.At(kV, 0), D = x.At(kD, 0);
  X = x.At(kR, 0);
  if (B != 0 && V != 0 && X == 0 && V == D && rateType == 0 && deductible < 100 &&
      Within(D, B * (deductible / 100 * vatRate / 100), std::fabs(D) / 10000)) {
    // With a base of 100, 21% and half deductible, the line holds 10.5 as both VAT and deductible
    // VAT. The VAT becomes 21 and the non-deductible part 10.5, while the deductible field is
    // already right.
    for (int k = 0; k < cB; ++k) {
      B = x.At(kB, k);
      x.Set(kV, k, B * vatRate / 100);
      x.Set(kN, k, B * vatRate / 100 * (1 - deductible / 100));
    }
    log("Auto corrected VAT  for SAP Extractor - CORR18");
  }
  // 17. CORR19: the VAT split in two equal halves.
  B = x.At(kB, 0), V = x.At(kV, 0), D = x.At(kD, 0), N = x.At(kN, 0);
  if (B != 0 && V != 0 && D != 0 && D == N && rateType == 0 && deductible == 0 &&
      Within(2 * D, V, std::fabs(D) / 10000)) {
    // With nothing deductible, a VAT of 42 beside 21 deductible and 21 non-deductible becomes 21,
    // all of it non-deductible.
    for (int k = 0; k < cB; ++k) {
      N = x.At(kN, k);
      x.Set(kV, k, N);
      x.Set(kD, k, 0);
    }
    log("Auto corrected VAT  for SAP Extractor - CORR19");
  }
  // 18. CORR20: a doubled base, fully deductible.
  B = x.At(kB, 0), V = x.At(kV, 0), D = x.At(kD, 0);
  // Twice the VAT equals what the base should yield: VAT of 21 on a base of 200 at 21%, so the
  // base becomes 100. Rules 18 to 20 need a deductible percentage of 100, 0 or in between, so at
  // most one of them halves the base.
  if (B != 0 && V != 0 && D != 0 && rateType == 0 && deductible == 100 &&
      Within(2 * V, B * vatRate / 100, std::fabs(V / 2) / 1000)) {
    halveBases();
    log("Auto corrected VAT  for SAP Extractor - CORR20");
  }
  // 19. CORR20bis: a doubled base, not deductible.
  B = x.At(kB, 0), V = x.At(kV, 0), D = x.At(kD, 0);
  if (B != 0 && V != 0 && D == 0 && rateType == 0 && deductible == 0 &&
      Within(2 * V, B * vatRate / 100, std::fabs(2 * V) / 1000)) {
    halveBases();
    log("Auto corrected VAT  for SAP Extractor - CORR20bis");
  }
  // 20. CORR20tres: a doubled base, partly deductible.
  B = x.At(kB, 0), V = x.At(kV, 0), D = x.At(kD, 0), N = x.At(kN, 0);
  if (B != 0 && V != 0 && Within(D + N, V, std::fabs(V) / 100) && rateType == 0 && deductible > 0 &&
      deductible < 100 && Within(2 * V, B * vatRate / 100, std::fabs(2 * V) / 100)) {
    halveBases();
    log("Auto corrected VAT  for SAP Extractor - CORR20tres");
  }
  // 21. CORR21: the whole VAT delivered as deductible.
  B = x.At(kB, 0), V = x.At(kV, 0), D = x.At(kD, 0), N = x.At(kN, 0);
  if (B != 0 && V != 0 && D != 0 && N != 0 && rateType == 0 && deductible < 100 &&
      Within(D, B * vatRate / 100, std::fabs(D) / 1000) &&
      Within(N, B * vatRate / 100 * (1 - deductible / 100), std::fabs(N) / 1000)) {
    for (int k = 0; k < cB; ++k) {
      B = x.At(kB, k);
      // The text is copied before the deductible field is overwritten in the next statement; the
      // other way round the full VAT would be lost. With a base of 100, 21% and half deductible,
      // the 21 moves to the VAT and 10.5 stays deductible.
      x.SetText(kV, k, x.TextAt(kD, k));
      x.Set(kD, k, B * vatRate / 100 * deductible / 100);
    }
    log("Auto corrected VAT  for SAP Extractor - CORR21");
  }
}

TAutoFillStepResult SAPExtractorCorrectionsStep(TAutoFillPass& Pass, TAutoFillLine& Line) {
  // Documents that are not from SAP, or that are marked as SAPFIExtract, pass through unchanged.
  if (!Pass.IsSAPDocument() || Pass.SAPFIExtract) return TAutoFillStepResult::Continue;
  bool flowOut = Line.Flow == QLatin1String("OUT");
  ApplySAPExtractorCorrections(Pass.Log, Pass.DocumentTypeCode, Line.LineNode, Line.MainCombination, Pass.WorkingDOM,
                               flowOut, Pass.DocumentType, Pass.SAPDocumentType);
  const QString flow = flowOut ? QStringLiteral("OUT") : QStringLiteral("IN");
  // Any flow other than OUT counts as incoming, so an empty flow is written back as IN. The XML
  // element is updated only if the line has one, while Line.Flow is set in either case, so that
  // the steps after this one see the new direction.
  if (flow != Line.Flow) {
    Line.Flow = flow;
    TDomNode element = Line.LineNode.FirstChildElement(QStringLiteral("Flow"));
    if (!element.IsNull()) element.SetText(flow);
  }
  return TAutoFillStepResult::Continue;
}
