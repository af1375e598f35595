#include "document_processing/autofill/sap_extractor_corrections.h"

#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "document_processing/autofill/invoice_line_amounts.h"
#include "document_processing/validation/document_nodes.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/store/store_support.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kBaseCorrected = QStringLiteral("Auto corrected base amount for SAP Extractor - ");

// The working state of one call: the line, its combination and the working amounts.
class TLineCorrection {
 public:
  TLineCorrection(TLog* Log, const TDomNode& Line, const TReportingCombination* Combination, TDomDocument& Dom)
      : log(Log), line(Line), c(Combination), dom(Dom) {
    B = Amount(kValueExclVAT, 0);
    V = Amount(kValueVAT, 0);
    R = Amount(kVATReversed, 0);
    D = Amount(kValueDeductibleVAT, 0);
    N = Amount(kValueNonDeductibleVAT, 0);
    cV = LineValueCount(line, kValueVAT);
    cB = LineValueCount(line, kValueExclVAT);
    cR = LineValueCount(line, kVATReversed);
    rate = c ? c->VATRate() / 100 : 0;
  }

  // The amount at position k: 0 when the line lacks it; a text that is no number raises, but
  // for the deductible and non-deductible VAT, which then read as 0.
  double Amount(const QString& name, int k) const {
    const TDomNode node = LineValueNode(line, name, k);
    if (node.IsNull()) return 0;
    if (name != kValueDeductibleVAT && name != kValueNonDeductibleVAT) return StrToFloatLenient(node.Text());
    try {
      return StrToFloatLenient(node.Text());
    } catch (const Exception&) {
      return 0;
    }
  }

  // Writes the text into the element at position k; an element the line lacks is made when it is
  // the next one of its name, and left out otherwise.
  void WriteText(const QString& name, int k, const QString& text) {
    TDomNode node = LineValueNode(line, name, k);
    if (!node.IsNull()) {
      node.SetText(text);
    } else if (k == LineValueCount(line, name)) {
      AddLineValue(dom, line, name, text);
    }
  }
  void Write(const QString& name, int k, double value) {
    if (value == 0 && LineValueNode(line, name, k).IsNull()) return;
    WriteText(name, k, SixDecimals(value == 0 ? 0.0 : value));
  }
  // The one-character "0" of the sign rules.
  void WriteZeroText(const QString& name, int k) {
    if (!LineValueNode(line, name, k).IsNull()) WriteText(name, k, QStringLiteral("0"));
  }
  void Halve(int k) {
    B = Amount(kValueExclVAT, k);
    Write(kValueExclVAT, k, B / 2);
    Write(kValueTaxableBasis, k, B / 2);
  }

  // B, V, D and N (and R when asked) from the current texts at position 0.
  void ReadAfresh(bool WithReversed = false) {
    B = Amount(kValueExclVAT, 0);
    V = Amount(kValueVAT, 0);
    D = Amount(kValueDeductibleVAT, 0);
    N = Amount(kValueNonDeductibleVAT, 0);
    if (WithReversed) R = Amount(kVATReversed, 0);
  }
  void Log(const QString& text) {
    if (log) log->AddText(text, DataLog);
  }
  // Positions 0, then 1 and 2 as far as the line has base amounts.
  int FirstThree() const { return std::min(std::max(cB, 1), 3); }

  TLog* log;
  TDomNode line;
  const TReportingCombination* c;
  TDomDocument& dom;
  double B = 0, V = 0, R = 0, D = 0, N = 0;
  int cV = 0, cB = 0, cR = 0;
  double rate = 0;
};

bool Near(double A, double B, double Tolerance) { return IsWithinTolerance(A, B, Tolerance); }

// The DocumentType text of a credit switch: a purchase credit note becomes a sales invoice, a
// purchase invoice a sales credit note.
void SwitchDocumentType(TDocumentPlaces& Places, int& DocumentType) {
  TDomNode type = Places.Find(QStringLiteral("./ReportingDocument/InvoiceProperties/DocumentType"));
  if (type.IsNull()) return;
  if (type.Text() == QLatin1String("3")) {
    type.SetText(QStringLiteral("0"));
    DocumentType = 0;
  } else if (type.Text() == QLatin1String("1")) {
    type.SetText(QStringLiteral("2"));
    DocumentType = 2;
  }
}

double TotalValue(TDocumentPlaces& Places, int k) {
  const std::vector<TDomNode>& sets = Places.ValueSets();
  if (k >= static_cast<int>(sets.size())) return 0;
  const TDomNode total = sets[static_cast<std::size_t>(k)].SelectSingleNode(QStringLiteral("./TotalValue"));
  return total.IsNull() ? 0 : StrToFloatLenient(total.Text());
}

bool IsCreditType(const QString& type) {
  return type == QLatin1String("C1") || type == QLatin1String("C2") || type == QLatin1String("C3") ||
         type == QLatin1String("C4");
}

}  // namespace

void ApplySAPExtractorCorrections(TLog* Log, int DocumentTypeCode, TDomNode LineNode,
                                  const TReportingCombination* Combination, TDomDocument& WorkingDOM, bool& FlowOut,
                                  int& DocumentType, const QString& SAPDocumentType, TDocumentPlaces* Places) {
  std::optional<TDocumentPlaces> own;
  if (!Places) Places = &own.emplace(WorkingDOM);
  TLineCorrection w(Log, LineNode, Combination, WorkingDOM);
  const TReportingCombination* c = Combination;
  double& B = w.B;
  double& V = w.V;
  double& R = w.R;
  double& D = w.D;
  double& N = w.N;
  const double rate = w.rate;

  // A VAT of the other sign than the base beside a self-assessed VAT.
  if (FloatSign(V) != FloatSign(B) && R != 0 && V != 0 && w.Amount(kValueExclVAT, 1) != B) {
    w.WriteZeroText(kValueVAT, 0);
    if (w.cV > 1) w.WriteZeroText(kValueVAT, 1);
    if (w.cV > 2) w.WriteZeroText(kValueVAT, 2);
  }

  // CORR10: the base holds the self-assessed VAT.
  if (R != 0 && Near(B, R, std::max(std::abs(R), std::abs(B)) / 100) && rate != 0) {
    for (int k = 0; k < (w.cV > 1 ? 2 : 1); ++k) {
      R = w.Amount(kVATReversed, k);
      w.Write(kValueExclVAT, k, R / rate);
      w.Write(kValueTaxableBasis, k, R / rate);
    }
    w.Log(kBaseCorrected + QStringLiteral("CORR10"));
  }

  // CORR20130625: the self-assessed VAT repeated as VAT.
  if (DocumentTypeCode == 50 && R != 0 && R == V && N == 0 && D == 0 && FloatSign(R) != FloatSign(B) && c &&
      c->VATRateType() == 1 && rate != 0) {
    for (int k = 0; k < w.cV; ++k) w.Write(kValueVAT, k, 0);
    V = 0;
    w.Log(kBaseCorrected + QStringLiteral("CORR20130625"));
  }

  // CORR20130110: the deductible split of a self-assessed VAT that came alone.
  if (DocumentTypeCode == 50 && R != 0 && V == 0 && N == 0 && D == 0 && FloatSign(R) != FloatSign(B) && c &&
      rate != 0) {
    for (int k = 0; k < w.cV; ++k) {
      R = w.Amount(kVATReversed, k);
      w.Write(kValueDeductibleVAT, k, -c->DeductibleVAT() * R / 100);
      w.Write(kValueNonDeductibleVAT, k, (1 - c->DeductibleVAT() / 100) * (-R));
    }
    w.Log(kBaseCorrected + QStringLiteral("CORR20130110"));
  }

  // CORR11: no base, the non-deductible VAT gives it.
  if (N != 0 && V != 0 && B == 0 && rate != 0) {
    for (int k = 0; k < w.cV; ++k) {
      N = w.Amount(kValueNonDeductibleVAT, k);
      w.Write(kValueExclVAT, k, N / rate);
      w.Write(kValueTaxableBasis, k, N / rate);
    }
    B = w.Amount(kValueExclVAT, 0);
    w.Log(kBaseCorrected + QStringLiteral("CORR11"));
  }

  // CORR6: an incoming base delivered twice over.
  if (StoreSetting(rsActivateSAPCorrection6) == QLatin1String("1") && !FlowOut && rate != 0 && R != 0) {
    B = w.Amount(kValueExclVAT, 0);
    R = w.Amount(kVATReversed, 0);
    const double tolerance = std::max(0.4, std::abs(B * 0.001));
    if (Near(std::abs(R / rate), std::abs(B) / 2, tolerance)) {
      for (int k = 0; k < w.cB; ++k) w.Halve(k);
      w.Log(QStringLiteral("Auto corrected double Taxable basis for SAP Extractor - CORR6"));
    }
  }

  // A negative self-assessed VAT on an outgoing line.
  if (DocumentTypeCode == 50 && FlowOut && R < 0 && B != 0)
    for (int k = 0; k < w.cR; ++k) w.WriteZeroText(kVATReversed, k);

  if (SAPDocumentType == QLatin1String("ST")) {
    // A purchase delivered as the deductible half of its VAT.
    if (rate != 0) {
      w.ReadAfresh();
      if (Near(2 * D, V, 0.1) && B == 0 && N == 0) {
        DocumentType = 1;
        FlowOut = false;
        for (int k = 0; k < w.cB; ++k) {
          D = w.Amount(kValueDeductibleVAT, k);
          w.Write(kValueExclVAT, k, std::abs(D) / rate);
          w.Write(kValueTaxableBasis, k, std::abs(D) / rate);
          w.Write(kValueVAT, k, std::abs(D));
          w.Write(kVATReversed, k, std::abs(D));
        }
      }
    }
    w.ReadAfresh();
    if (D != 0 && Near(2 * D, V, 0.1) && B != 0 && N == 0) {
      DocumentType = 1;
      FlowOut = false;
      for (int k = 0; k < w.cB; ++k) {
        B = w.Amount(kValueExclVAT, k);
        V = w.Amount(kValueVAT, k);
        D = w.Amount(kValueDeductibleVAT, k);
        N = w.Amount(kValueNonDeductibleVAT, k);
        w.Write(kValueVAT, k, std::abs(D));
        w.Write(kVATReversed, k, std::abs(D));
      }
    }
  } else {
    // A rounding rest left as VAT beside a self-assessed VAT.
    const double base = B;
    w.ReadAfresh(true);
    B = base;
    if (std::abs(V) > 0 && std::abs(V) < 0.05 && std::abs(R) > 1)
      for (int k = 0; k < w.cB; ++k) w.Write(kValueVAT, k, 0);
  }

  // Credit documents of sales codes that came without their amounts.
  if (IsCreditType(SAPDocumentType) && c && c->VATCodeFlow() == 2) {
    const double vatRate = c->VATRate();
    auto position = [&](int k, bool switchType) {
      const double T = TotalValue(*Places, k);
      B = w.Amount(kValueExclVAT, k);
      V = w.Amount(kValueVAT, k);
      D = w.Amount(kValueDeductibleVAT, k);
      N = w.Amount(kValueNonDeductibleVAT, k);
      R = w.Amount(kVATReversed, k);
      if (B == 0 && D == 0 && N == 0 && V == 0 && R != 0 && vatRate != 0 &&
          Near(std::abs(T), std::abs(R + R * 100 / vatRate), std::max(1.0, std::abs(T * 0.01)))) {
        if (switchType) SwitchDocumentType(*Places, DocumentType);
        w.Write(kValueExclVAT, k, R * 100 / vatRate);
        w.Write(kValueVAT, k, R);
        w.Write(kVATReversed, k, 0);
      }
      if (T != 0 && B == 0 && V == 0 && D == 0 && N == 0 && R == 0) {
        SwitchDocumentType(*Places, DocumentType);
        w.Write(kValueExclVAT, k, T);
        w.Write(kValueVAT, k, 0);
        w.Write(kVATReversed, k, 0);
      }
    };
    position(0, true);
    if (w.cB > 1) position(1, false);
  }

  // KV and KW: no base beside a non-deductible VAT.
  if ((SAPDocumentType == QLatin1String("KV") || SAPDocumentType == QLatin1String("KW")) && rate != 0) {
    for (int k = 0; k < w.FirstThree(); ++k) {
      B = w.Amount(kValueExclVAT, k);
      V = w.Amount(kValueVAT, k);
      D = w.Amount(kValueDeductibleVAT, k);
      N = w.Amount(kValueNonDeductibleVAT, k);
      if (B == 0 && D == 0 && N != 0 && V != 0) {
        w.Write(kValueExclVAT, k, V / rate);
        w.Write(kValueTaxableBasis, k, V / rate);
      }
    }
  }

  // CORR12: no base, the deductible VAT the negative of the self-assessed VAT.
  if (B == 0 && Near(D, -R, std::max(std::abs(R), std::abs(D)) / 10000)) {
    if (rate != 0 && c && c->VATRateType() == 1) {
      for (int k = 0; k < w.FirstThree(); ++k) {
        D = w.Amount(kValueDeductibleVAT, k);
        const double X = w.Amount(kVATReversed, k);
        w.Write(kValueVAT, k, 0);
        w.Write(kValueExclVAT, k, -X / rate);
        w.Write(kValueDeductibleVAT, k, -X);
        w.Write(kVATReversed, k, -X);
      }
    }
    w.Log(kBaseCorrected + QStringLiteral("CORR12"));
  }

  // CORR13: the self-assessed VAT with the sign opposite to the VAT.
  if (B != 0 && (Near(V, -R, std::max(std::abs(R), std::abs(V)) / 10000) ||
                 Near(D + N, -R, std::max(std::abs(R), std::abs(D + N)) / 10000))) {
    for (int k = 0; k < w.cB; ++k)
      if (!LineValueNode(LineNode, kVATReversed, k).IsNull()) w.Write(kVATReversed, k, -w.Amount(kVATReversed, k));
    w.Log(QStringLiteral("Auto corrected VAT Reversed for SAP Extractor - CORR13"));
  }

  // CORR15 and CORR16: a fully deductible VAT delivered only as deductible VAT.
  if (c && B != 0 && V == 0 && R == 0 && D != 0 && c->DeductibleVAT() == 100) {
    if (c->VATRateType() == 0 || c->VATRateType() == 1) {
      const QString target = c->VATRateType() == 0 ? kValueVAT : kVATReversed;
      for (int k = 0; k < w.FirstThree(); ++k) {
        D = w.Amount(kValueDeductibleVAT, k);
        w.Write(target, k, D);
      }
      w.Log(c->VATRateType() == 0 ? QStringLiteral("Auto corrected VAT for SAP Extractor - CORR15")
                                  : QStringLiteral("Auto corrected VAT for SAP Extractor - CORR16"));
    }
  }

  if (!c) return;
  const double vatRate = c->VATRate();
  const double deductible = c->DeductibleVAT();
  const QString vatCorrected = QStringLiteral("Auto corrected VAT  for SAP Extractor - ");

  // CORR17: a reverse-charge sale of a purchase code without its self-assessed VAT.
  {
    B = w.Amount(kValueExclVAT, 0);
    V = w.Amount(kValueVAT, 0);
    D = w.Amount(kValueDeductibleVAT, 0);
    const double X = w.Amount(kVATReversed, 0);
    if (B != 0 && V == 0 && X == 0 && D == 0 && c->VATRateType() == 1 && DocumentType == 0 && c->VATCodeFlow() == 1 &&
        deductible == 100) {
      for (int k = 0; k < w.cB; ++k) {
        B = w.Amount(kValueExclVAT, k);
        w.Write(kVATReversed, k, B * vatRate / 100);
        w.Write(kValueDeductibleVAT, k, B * vatRate / 100);
      }
      w.Log(QStringLiteral("Auto corrected VAT Reversed for SAP Extractor - CORR17"));
    }
  }

  // CORR18: the VAT delivered as its deductible part only.
  {
    B = w.Amount(kValueExclVAT, 0);
    V = w.Amount(kValueVAT, 0);
    D = w.Amount(kValueDeductibleVAT, 0);
    const double X = w.Amount(kVATReversed, 0);
    if (B != 0 && V != 0 && X == 0 && V == D && c->VATRateType() == 0 && deductible < 100 &&
        Near(D, B * (deductible / 100 * vatRate / 100), std::abs(D) / 10000)) {
      for (int k = 0; k < w.cB; ++k) {
        B = w.Amount(kValueExclVAT, k);
        w.Write(kValueVAT, k, B * vatRate / 100);
        w.Write(kValueNonDeductibleVAT, k, B * vatRate / 100 * (1 - deductible / 100));
      }
      w.Log(vatCorrected + QStringLiteral("CORR18"));
    }
  }

  // CORR19: a non-deductible VAT delivered half as deductible.
  w.ReadAfresh();
  if (B != 0 && V != 0 && D != 0 && D == N && c->VATRateType() == 0 && deductible == 0 &&
      Near(2 * D, V, std::abs(D) / 10000)) {
    for (int k = 0; k < w.cB; ++k) {
      N = w.Amount(kValueNonDeductibleVAT, k);
      w.Write(kValueVAT, k, N);
      w.Write(kValueDeductibleVAT, k, 0);
    }
    w.Log(vatCorrected + QStringLiteral("CORR19"));
  }

  // CORR20, CORR20bis and CORR20tres: the base delivered twice over.
  w.ReadAfresh();
  if (B != 0 && V != 0 && D != 0 && c->VATRateType() == 0 && deductible == 100 &&
      Near(2 * V, B * vatRate / 100, std::abs(V / 2) / 1000)) {
    for (int k = 0; k < w.cB; ++k) w.Halve(k);
    w.Log(vatCorrected + QStringLiteral("CORR20"));
  }
  w.ReadAfresh();
  if (B != 0 && V != 0 && D == 0 && c->VATRateType() == 0 && deductible == 0 &&
      Near(2 * V, B * vatRate / 100, std::abs(2 * V) / 1000)) {
    for (int k = 0; k < w.cB; ++k) w.Halve(k);
    w.Log(vatCorrected + QStringLiteral("CORR20bis"));
  }
  w.ReadAfresh();
  if (B != 0 && V != 0 && Near(D + N, V, std::abs(V) / 100) && c->VATRateType() == 0 && deductible > 0 &&
      deductible < 100 && Near(2 * V, B * vatRate / 100, std::abs(2 * V) / 100)) {
    for (int k = 0; k < w.cB; ++k) w.Halve(k);
    w.Log(vatCorrected + QStringLiteral("CORR20tres"));
  }

  // CORR21: the whole VAT delivered as deductible VAT.
  w.ReadAfresh();
  if (B != 0 && V != 0 && D != 0 && N != 0 && c->VATRateType() == 0 && deductible < 100 &&
      Near(D, B * vatRate / 100, std::abs(D) / 1000) &&
      Near(N, B * vatRate / 100 * (1 - deductible / 100), std::abs(N) / 1000)) {
    for (int k = 0; k < w.cB; ++k) {
      B = w.Amount(kValueExclVAT, k);
      const TDomNode deductibleNode = LineValueNode(LineNode, kValueDeductibleVAT, k);
      if (!deductibleNode.IsNull()) w.WriteText(kValueVAT, k, deductibleNode.Text());
      w.Write(kValueDeductibleVAT, k, B * vatRate / 100 * deductible / 100);
    }
    w.Log(vatCorrected + QStringLiteral("CORR21"));
  }
}

TAutoFillStepResult SAPExtractorCorrectionsStep(TAutoFillPass& Pass, TAutoFillLine& Line) {
  if (!Pass.IsSAPDocument() || Pass.SAPFIExtract) return TAutoFillStepResult::Continue;
  bool flowOut = Line.Flow == QLatin1String("OUT");
  ApplySAPExtractorCorrections(Pass.Log, Pass.DocumentTypeCode, Line.LineNode, Line.MainCombination, Pass.WorkingDOM,
                               flowOut, Pass.DocumentType, Pass.SAPDocumentType, &Pass.Places);
  const QString flow = flowOut ? QStringLiteral("OUT") : QStringLiteral("IN");
  if (flow != Line.Flow) {
    Line.Flow = flow;
    TDomNode element = Line.LineNode.FirstChildElement(QStringLiteral("Flow"));
    if (!element.IsNull()) element.SetText(flow);
  }
  return TAutoFillStepResult::Continue;
}
