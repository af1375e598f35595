/*
 * Finds the reporting combinations behind a line's VAT code and tests them against the document.
 * ResolveLineVATCode reads the code, sets the classification date, classifies the code directly or
 * through the generic schemes, falls back on replacements when that raises, and picks the main
 * combination. CheckCreditNotesWithoutCertificate walks the combinations it left in the line, and
 * the other checks judge one combination handed to them, so the resolution has to come first.
 * Findings go to the line's errors or to the log, and a returned EndPass stops the pass.
 */
#include "document_processing/autofill/line_vat_code_resolution.h"

#include "foundation/date_format.h"
#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "document_processing/autofill/document_accessors.h"
#include "document_processing/autofill/generic_tax_codes.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "reporting_document/document/reporting_document.h"
#include "warehouse/store/return_histories.h"
#include "warehouse/store/store_support.h"
#include "warehouse/store/vat_code_classification.h"

#include <QStringList>

#include <exception>
#include <memory>

namespace {

QString Quoted(const QString& Code) { return QLatin1Char('"') + Code + QLatin1Char('"'); }

// Positions count from 1, so 3 is the third letter. Behind the end comes a null QChar, which
// equals no letter, so callers need no length check of their own.
QChar CharAt(const QString& Code, int Position) {
  return Code.size() >= Position ? Code.at(Position - 1) : QChar();
}

TEngineWarehouseDataModule& Module(TAutoFillPass& Pass) {
  if (!Pass.DataModule) throw Exception(QStringLiteral("No warehouse data module for the classification"));
  return *Pass.DataModule;
}

void Classify(TAutoFillPass& Pass, TAutoFillLine& Line, int UserID, const QString& Code) {
  TVATCodeClassification(Module(Pass)).GetCombinationID(UserID, Code, &Line.Combinations, Line.ClassificationDate);
}

bool FlowOut(const TAutoFillLine& Line) { return Line.Flow == QLatin1String("OUT"); }

// The first ValueVAT of the line as a number.
double FirstValueVAT(const TAutoFillLine& Line) {
  return ReadAmount(NodeText(Line.LineNode.SelectSingleNode(QStringLiteral("./ValueVAT"))));
}

// Uses the line's VATCodeErrorType and LineVATCode, so it may only be called once
// ResolveLineVATCode has filled both.
void CodeFinding(TAutoFillPass& Pass, TAutoFillLine& Line, const QString& Text, TErrorMessageType Type,
                 const QString& ShortText = QString()) {
  AddLineError(Pass, Line, Line.VATCodeErrorType, QString(), Line.LineVATCode, Text, Type, ShortText);
}

// The letters of a code of the "GEN" scheme against the document type.
void CheckGenericLetters(TAutoFillPass& Pass, TAutoFillLine& Line, const QString& Code) {
  const QChar third = CharAt(Code, 3);
  const QChar fourth = CharAt(Code, 4);
  auto among = [&](const char* letters) { return !third.isNull() && QLatin1String(letters).contains(third); };
  const int type = Pass.DocumentType;
  QString message;
  bool toggle = true;
  // A K in fourth place marks a refund code, which needs document type 1 with I, P or U in third
  // place, or type 3 with A, J or Q. Other codes are compared by invoice or credit note: with C in
  // third place, types 2 and 3 pass and types 0 and 1 give the first message.
  if (fourth != QLatin1Char('K')) {
    if ((type == 0 || type == 1) && among("ACEIKLQRVWXYZ"))
      message = QStringLiteral("This VAT code (%1) is for a credit note, while the documenttype is an invoice.");
    else if ((type == 2 || type == 3) && !among("ACEIKLQRVWXYZ"))
      message = QStringLiteral("This VAT code (%1) is for a normal document, while the documenttype is credit note.");
  } else if ((type == 1 && !among("IPU")) || (type == 3 && !among("AJQ"))) {
    message = QStringLiteral("This VAT code (%1) is not valid for refund.");
  } else if (type == 0 || type == 2) {
    message = QStringLiteral("DocumentType not valid for a refund VAT Code (%1).");
    toggle = false;
  }
  if (message.isEmpty()) return;
  // Flipped, not set, so a reversal already in force is undone. A refund code on type 0 or 2 gets
  // the error but keeps the sign.
  if (toggle) Line.ReverseSign = !Line.ReverseSign;
  AddLineError(Pass, Line, Line.VATCodeErrorType, QString(), Code, message.arg(Quoted(Code)), etError);
}

// A code of a generic scheme: the company's own set-up first, then the generic code.
void ClassifyGeneric(TAutoFillPass& Pass, TAutoFillLine& Line, const QString& Code) {
  // When the company's own set-up knows the code, nothing below runs: no generic code is stored
  // and the letters are not checked. Without GenericTaxCodes the first exception goes on to
  // ResolveLineVATCode, which tries the replacements.
  try {
    Classify(Pass, Line, Pass.CompanyID, Code);
    return;
  } catch (const Exception&) {
    if (!GenericTaxCodes()) throw;
  }
  IGenericTaxCodes& generic = *GenericTaxCodes();
  const QString schema = Pass.SourceText.toUpper();
  const QString genericCode = generic.ConvertToGenericTaxCode(schema, Code, Line.ClassificationDate);
  TDomNode genericNode = Line.LineNode.SelectSingleNode(QStringLiteral("./LineGenericVATCode"));
  if (!genericNode.IsNull()) genericNode.SetText(genericCode);
  const bool coda = schema == QLatin1String("CODA OCS");
  const bool refund = CharAt(Code, 4) == QLatin1Char('K');
  // CODA OCS codes are classified under -100, others under -101 unless they are refund codes;
  // those skip this classification and are completed from the original code, not the generic one.
  // An exception from either classification leaves this method.
  if (coda)
    Classify(Pass, Line, -100, genericCode);
  else if (!refund)
    Classify(Pass, Line, -101, genericCode);
  if (!coda && refund) {
    generic.CompleteRefundTransaction(Code, Line.Combinations);
  } else {
    try {
      generic.CompleteTransactions_CODAGeneric(
          schema, Pass.CompanyID, &Pass.WorkingDOM, Code, genericCode, Line.Combinations, Line.ClassificationDate,
          GetCountryOfUsedVATNumber(FlowOut(Line), Pass.Places, Pass.CompanyID, Pass.DataModule, true));
    } catch (const Exception& e) {
      // Kept as an error of the line, so the exception does not reach the replacements for unknown
      // codes.
      AddLineError(Pass, Line, etIMPTRANS, QString(), Code, e.Message(), etError);
    }
  }
  if (schema == QLatin1String("GEN")) CheckGenericLetters(Pass, Line, Code);
  if (coda && (Pass.DocumentType == 2 || Pass.DocumentType == 3) && CharAt(Code, 4) == QLatin1Char('I')) {
    Line.ReverseSign = !Line.ReverseSign;
    CodeFinding(Pass, Line,
                QStringLiteral("This VAT code (%1) is for an invoice, while the documenttype is a credit.").arg(Quoted(Code)),
                etWarning, QStringLiteral("This VAT code is for an invoice, while the documenttype is a credit."));
  }
}

std::unique_ptr<TReportingCombination> Replacement(TCountry Country, int Invoice, int Credit) {
  auto combination = std::make_unique<TReportingCombination>();
  combination->SetCountry(Country);
  combination->SetLineFlowType(QStringLiteral("POC"));
  combination->SetDeductibleVAT(100);
  combination->SetGoodType(0);
  combination->SetCombinationIDInvoice(Invoice);
  combination->SetCombinationIDCredit(Credit);
  // ResolveLineVATCode takes the first combination with a main VAT code of at most 1, so this
  // value makes the replacement eligible as main combination.
  combination->SetMainVATCode(1);
  combination->SetZarnTransactionID(0);
  return combination;
}

// The fall-backs for a code the classification did not know; raises E again when none applies.
void ReplaceUnknownCode(TAutoFillPass& Pass, TAutoFillLine& Line, const QString& Code, const Exception& E) {
  const QString reporter = NodeText(Pass.Places.Find(QStringLiteral("//ReporterID")));
  const TCountry codeCountry = Code.size() >= 2 ? CodeToCountry(Code.left(2), laNoCountry) : laNoCountry;
  static const QList<TCountry> kHomeCountries{laBE, laDK, laNL, laFR, laIT, laGB, laES, laDE, laSE};
  // An unknown prefix or a code shorter than two letters yields laNoCountry, which is not in the
  // list and so counts as foreign.
  const bool foreignCode = !kHomeCountries.contains(codeCountry);
  if (Code.size() >= 3) {
    static const QStringList kBelgianReporters{QStringLiteral("006"), QStringLiteral("011"), QStringLiteral("012"),
                                               QStringLiteral("013"), QStringLiteral("018"), QStringLiteral("020"),
                                               QStringLiteral("021"), QStringLiteral("022"), QStringLiteral("025"),
                                               QStringLiteral("028"), QStringLiteral("005")};
    static const QStringList kBelgianGroupReporters{QStringLiteral("029"), QStringLiteral("032"),
                                                    QStringLiteral("031"), QStringLiteral("034"),
                                                    QStringLiteral("500")};
    static const QStringList kGermanReporters{QStringLiteral("092"), QStringLiteral("033"), QStringLiteral("156")};
    const QChar third = Code.at(2);
    // The first group needs a code from outside all the home countries, the second only one that
    // is not laBE. A laNL code can thus be replaced for reporter "029" but not for "006".
    if ((foreignCode && kBelgianReporters.contains(reporter)) ||
        (codeCountry != laBE && kBelgianGroupReporters.contains(reporter))) {
      int invoice = 0, credit = 0;
      QString kind, suffix;
      if (third == QLatin1Char('S')) {
        // A sale with VAT on it is not replaced. This raises at once, so the combined country code
        // below is not tried either.
        if (FirstValueVAT(Line) != 0) throw E;
        invoice = 8, credit = 11, kind = QStringLiteral("sales"), suffix = QStringLiteral(".");
      } else if (third == QLatin1Char('P')) {
        kind = QStringLiteral("purchase");
        // CG is tested before MG, so it wins where a code has both. "USPCG" for reporter "006" has
        // P in third place and contains CG, which gives 32 for an invoice and 52 for a credit
        // note.
        if (Code.contains(QLatin1String("CG")))
          invoice = 32, credit = 52, suffix = QStringLiteral(". (Capital Goods)");
        else if (Code.contains(QLatin1String("MG")))
          invoice = 26, credit = 46, suffix = QStringLiteral(". (Miscelaneous Goods)");
        else
          invoice = 20, credit = 40, suffix = QStringLiteral(". (Trade Goods).");
      }
      if (!kind.isEmpty()) {
        Line.Combinations.push_back(Replacement(laBE, invoice, credit));
        const QString tail = QStringLiteral(" replaced by standard %1 transaction outside BE%2").arg(kind, suffix);
        CodeFinding(Pass, Line, QStringLiteral("Unknown code ") + Quoted(Code) + tail, etWarning,
                    QStringLiteral("Unknown code") + tail);
      }
    }
    if (foreignCode && kGermanReporters.contains(reporter) && third == QLatin1Char('S') && FirstValueVAT(Line) == 0) {
      Line.Combinations.push_back(Replacement(laDE, 30, 70));
      AddLogLine(Pass, QStringLiteral("Unknown code ") + Quoted(Code) +
                           QStringLiteral(" replaced by standard sales transaction outside DE."));
    }
  }
  if (StoreSetting(rsConcatenateUsedCountryToVATCode) == QLatin1String("1")) {
    const TCountry used = GetCountryOfUsedVATNumber(FlowOut(Line), Pass.Places, Pass.CompanyID, Pass.DataModule, false);
    if (used != laNoCountry) {
      // Into a list of its own, so that an unknown combined code does not drop a replacement.
      TReportingCombinationList combined;
      TVATCodeClassification(Module(Pass))
          .GetCombinationID(Pass.CompanyID, CountryToCode(used) + Code, &combined, Line.ClassificationDate, false);
      if (!combined.empty()) Line.Combinations = std::move(combined);
    }
  }
  if (Line.Combinations.empty()) throw E;
}

}  // namespace

TAutoFillStepResult ResolveLineVATCode(TAutoFillPass& Pass, TAutoFillLine& Line) {
  TDomDocument& dom = Pass.WorkingDOM;
  QString code;
  if (Pass.LinesCarryVATCodes) {
    TDomNode codeNode = Line.LineNode.SelectSingleNode(QStringLiteral("./LineVATCode"));
    code = NodeText(codeNode);
    if (Pass.IsSAPDocument() && StoreSetting(rsCombineTaxCountryAndVATCode) == QLatin1String("1")) {
      QString country = codeNode.IsNull() ? QString() : codeNode.GetAttribute(QStringLiteral("TaxCountry"));
      if (country.isEmpty())
        country = NodeText(
            Pass.Places.Find(QStringLiteral("ReportingDocument/InvoiceProperties/AdditionalDocumentReference/@TaxCountry")));
      country = country.trimmed();
      if (!country.isEmpty()) {
        // The combined code is also written back to the XML: "FR" and "V1" give "FRV1". A second
        // run on the same line would prefix it again, so this step has to run once per line.
        code = country + code;
        if (!codeNode.IsNull()) codeNode.SetText(code);
      }
    }
    Line.VATCodeErrorType = etTAXCODEUS2;
  } else {
    code = NodeText(Pass.Places.Find(QStringLiteral("./ReportingDocument/VATCode")));
    Line.VATCodeErrorType = etTAXCODEUS1;
  }
  Line.LineVATCode = code;

  TDomNode generic;
  // Emptied before the classification, so that it holds a value only when ClassifyGeneric converts
  // the code.
  AddChildElement(dom, Line.LineNode, generic, QStringLiteral("LineGenericVATCode"));
  generic.SetText(QString());

  // The hook is optional. Any result but Continue leaves here, before this method has set a
  // classification date or a main combination.
  if (code.isEmpty() && AutoFillSteps().EmptyVATCode)
    if (const auto r = AutoFillSteps().EmptyVATCode(Pass, Line); r != TAutoFillStepResult::Continue) return r;

  // An original transaction date above 0 takes the place of the pass's date, so the code is
  // resolved as of the original transaction.
  Line.ClassificationDate = Pass.TransactionDate;
  if (const TDateTime original = OriginalTransactionDate(Pass); original > 0) Line.ClassificationDate = original;

  try {
    const QString& source = Pass.SourceText;
    if (source == QLatin1String("CODA OCS") || source == QLatin1String("JDE") || source == QLatin1String("GEN")) {
      ClassifyGeneric(Pass, Line, code);
    } else if (Pass.Document.PossibleTransferDocument) {
      // The transfer variant goes first, "V1_TRA" for "V1". An exception from the plain attempt in
      // the handler is caught by the outer catch, which tries the replacements.
      try {
        Classify(Pass, Line, Pass.CompanyID, code + QStringLiteral("_TRA"));
      } catch (const Exception&) {
        Classify(Pass, Line, Pass.CompanyID, code);
      }
    } else {
      Classify(Pass, Line, Pass.CompanyID, code);
    }
  } catch (const Exception& e) {
    ReplaceUnknownCode(Pass, Line, code, e);
  }

  // Chosen last because the fall-backs can swap the whole list, and the pointer refers to an
  // element that Line.Combinations owns. Main VAT codes 2, 1, 0 give the second entry; 2, 3 has no
  // match and gives the last.
  Line.MainCombination = nullptr;
  for (const auto& combination : Line.Combinations)
    if (combination->MainVATCode() <= 1) {
      Line.MainCombination = combination.get();
      break;
    }
  if (!Line.MainCombination && !Line.Combinations.empty()) Line.MainCombination = Line.Combinations.back().get();
  return TAutoFillStepResult::Continue;
}

TAutoFillStepResult CheckCreditNotesWithoutCertificate(TAutoFillPass& Pass, TAutoFillLine& Line) {
  // Only document type 2 is checked; without a data module the check is skipped instead of raising
  // as Module does.
  if (Pass.DocumentType != 2 || !Pass.DataModule) return TAutoFillStepResult::Continue;
  TCountryCollection forbidden;
  TVATCodeClassification(*Pass.DataModule).GetForbiddenCreditCountries(forbidden);
  const bool certified =
      NodeText(Pass.Places.Find(QStringLiteral("./ReportingDocument/InvoiceProperties/CreditNoteCertificate"))) ==
      QLatin1String("1");
  for (const auto& combination : Line.Combinations) {
    if (combination->MainVATCode() > 1 || FirstValueVAT(Line) == 0 || !forbidden.Contains(combination->Country(), false))
      continue;
    if (!certified)
      AddLineError(Pass, Line, etUCCSFSCN, QString(), QString(),
                   QStringLiteral("Credit notes not allowed for this country without certificate"), etError);
  }
  return TAutoFillStepResult::Continue;
}

TAutoFillStepResult CheckClosedPeriod(TAutoFillPass& Pass, TAutoFillLine& Line, TReportingCombination& Combination) {
  TDateTime start = 0, end = 0;
  // The history is asked for the transaction date itself, not for the line's ClassificationDate,
  // which may be that of an original transaction.
  if (!ReturnHistories().VATReturnHistoryExistsOnDate(Module(Pass), Pass.CompanyID, Combination.Country(),
                                                      Pass.TransactionDate, start, end))
    return TAutoFillStepResult::Continue;
  const QString format = QStringLiteral("yyyy-mm-dd");
  const QString date = FormatDateTime(format, Pass.TransactionDate);
  const QString message =
      QStringLiteral("This period is already closed (%1) since a VAT Return was already made in %2 (used VAT Code: "
                     "%3) between %4 and %5")
          .arg(date, CountryToCode(Combination.Country()), Combination.VATCode(), FormatDateTime(format, start),
               FormatDateTime(format, end));
  if (StoreSetting(rsPeriodalreadyblocked_Showerror) == QLatin1String("1")) {
    AddLineError(Pass, Line, etPERCLOSED, QString(), date, message, etError,
                 QStringLiteral("This period is already closed"));
  } else {
    // Not shown as an error, but a document of a closed period is never stored.
    AddLogLine(Pass, TAutoFillPass::LinePrefix(Line.LineNumber) + message);
    Pass.Result = kAutoFillStop;
  }
  return TAutoFillStepResult::EndPass;
}

TAutoFillStepResult CheckTransactionPossible(TAutoFillPass& Pass, TAutoFillLine& Line,
                                             const TReportingCombination& Combination, int CombinationID) {
  if (CombinationID != -9999) return TAutoFillStepResult::Continue;
  AddLineError(Pass, Line, etIMPTRANS, QString(), QString(),
               QStringLiteral("This transaction (%1) is not possible in %2")
                   .arg(Line.LineVATCode, CountryToCode(Combination.Country())),
               etError);
  return TAutoFillStepResult::EndPass;
}

void CheckEstablishment(TAutoFillPass& Pass, TAutoFillLine& Line, const TReportingCombination& Combination) {
  static const QList<int> kTransactions{1300, 1301, 2026, 2027};
  if (!FlowOut(Line) || Combination.MainVATCode() != 1 || !kTransactions.contains(Combination.ZarnTransactionID()))
    return;
  const TCountry used = GetCountryOfUsedVATNumber(true, Pass.Places, Pass.CompanyID, Pass.DataModule, false);
  if (used == laNoCountry) return;
  // The two lookups differ only in their last argument, and the error is added when their
  // countries disagree. With no country of a used VAT number there is nothing to compare, hence
  // the return above.
  if (used != GetCountryOfUsedVATNumber(true, Pass.Places, Pass.CompanyID, Pass.DataModule, true))
    AddLineError(Pass, Line, etIMPTRANS, QStringLiteral("LineVATCode"), QString(),
                 QStringLiteral("Cannot report this transaction in a country where not established"), etError);
}
