/*
 * Writes an IntrastatReturn element into the working document for each combination of a line that
 * is flagged for Intrastat, out or in, while the store setting for it is on. A combination whose
 * direction the reporter does not file is dropped first, with a warning. Otherwise the line's
 * goods details are completed, and the new element gets its country, the types that the document
 * lacks, the two transport countries and the line number.
 */
#include "document_processing/autofill/intrastat_lines.h"

#include "platform/exception.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "document_processing/validation/error_recording.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/store/store_support.h"

namespace {

const QString kDocumentData = QStringLiteral("./ReportingDocument/InvoiceProperties/IntrastatDocumentData/");

// The reporter's registration in the country files no Intrastat in the combination's direction:
// a warning, and the combination gets no element.
bool WithoutFiling(TAutoFillPass& Pass, const TReportingCombination& Combination) {
  // Without a data module, or without a registration in the combination's country, no filing
  // frequency can be consulted and the combination keeps its element.
  if (!Pass.DataModule) return false;
  const auto registration = TVATNumberStore(*Pass.DataModule).GetVATNumber(Pass.CompanyID, Combination.Country());
  if (!registration) return false;
  // Out is tested first, so a combination flagged both ways is reported as "out" when neither
  // direction is filed. It is also dropped when just one of its directions is not filed.
  const char* direction = nullptr;
  if (Combination.IntrastatOut() && registration->IntrastatFrequencyOut == vnisfNoFiling)
    direction = "out";
  else if (Combination.IntrastatIn() && registration->IntrastatFrequencyIn == vnisfNoFiling)
    direction = "in";
  if (!direction) return false;
  AddError(Pass.Document, Pass.Log, etINTRASTAT, QString(), QString(),
           QStringLiteral("Intrastat data is ignored, VAT Number %1 has no intrastat %2 filing.")
               .arg(registration->VATNumber, QLatin1String(direction)),
           etWarning, QString());
  return true;
}

// A goods detail with a commercial value but no statistical value takes the commercial one.
void CompleteStatisticalValues(TAutoFillPass& Pass, const TAutoFillLine& Line) {
  for (const TDomNode& detail : Line.LineNode.SelectNodes(QStringLiteral("./IntrastatData/DetailValues"))) {
    const TDomNode commercial = detail.SelectSingleNode(QStringLiteral("./CommercialValue"));
    // A detail that already has a StatisticalValue keeps it, so a second combination of the same
    // line adds no second node.
    if (commercial.IsNull() || !detail.SelectSingleNode(QStringLiteral("./StatisticalValue")).IsNull()) continue;
    TDomNode statistical;
    AddChildElement(Pass.WorkingDOM, detail, statistical, QStringLiteral("StatisticalValue"));
    statistical.SetText(commercial.Text());
    AddLogLine(Pass, QStringLiteral("IntrastatData - StatisticalValue node added based upon CommercialValue node."));
  }
}

// A child of the element with the text that the path gives; empty when it cannot be read.
void AddCopiedText(TAutoFillPass& Pass, const TDomNode& Parent, const QString& Name, const TDomNode& From,
                   const QString& Path) {
  TDomNode child;
  AddChildElement(Pass.WorkingDOM, Parent, child, Name);
  // The child is added before its text is read, so a read that raises an Exception leaves an empty
  // element instead of stopping the pass.
  try {
    child.SetText(NodeText(From.SelectSingleNode(Path)));
  } catch (const Exception&) {
  }
}

// The same with a text of the document as a whole.
void AddDocumentText(TAutoFillPass& Pass, const TDomNode& Parent, const QString& Name, const QString& Path) {
  TDomNode child;
  AddChildElement(Pass.WorkingDOM, Parent, child, Name);
  try {
    child.SetText(NodeText(Pass.Places.Find(Path)));
  } catch (const Exception&) {
  }
}

}  // namespace

TAutoFillStepResult AddIntrastatLines(TAutoFillPass& Pass, TAutoFillLine& Line) {
  TDomDocument& dom = Pass.WorkingDOM;
  for (const auto& combination : Line.Combinations) {
    if (StoreSetting(rsAutoFillReportingIntrastat) != QLatin1String("1")) continue;
    if (!combination->IntrastatOut() && !combination->IntrastatIn()) continue;
    // This check comes before any change to the document, so a dropped combination adds nothing to
    // it but the warning.
    if (WithoutFiling(Pass, *combination)) continue;
    CompleteStatisticalValues(Pass, Line);

    TDomNode child;
    const TDomNode element = Pass.Places.AddReportingElement(dom, QStringLiteral("IntrastatReturn"));
    AddChildElement(dom, element, child, QStringLiteral("IntrastatCountry"));
    child.SetText(CountryToReportingCode(combination->Country()));

    // A TransactionType of the document itself wins and is not copied into the return. Either way
    // the variable ends up on the node that applies, because the reporting type below depends on
    // its text.
    TDomNode transactionType = Pass.Places.Find(kDocumentData + QStringLiteral("TransactionType"));
    if (transactionType.IsNull()) {
      AddChildElement(dom, element, transactionType, QStringLiteral("TransactionType"));
      transactionType.SetText(QStringLiteral("11"));
    }
    if (Pass.Places.Find(kDocumentData + QStringLiteral("ReportingType")).IsNull()) {
      AddChildElement(dom, element, child, QStringLiteral("ReportingType"));
      const bool out = combination->IntrastatOut();
      const bool arrival = transactionType.Text() == QLatin1String("21") ? out : !out;
      child.SetText(arrival ? QStringLiteral("I") : QStringLiteral("D"));
    }
    // Lines with their own VAT codes also bring their own countries; otherwise the lines share
    // those of the document.
    if (Pass.LinesCarryVATCodes) {
      AddCopiedText(Pass, element, QStringLiteral("CountryDispatch"), Line.LineNode,
                    QStringLiteral("./IntrastatData/LineCountryDispatch"));
      AddCopiedText(Pass, element, QStringLiteral("CountryArrival"), Line.LineNode,
                    QStringLiteral("./IntrastatData/LineCountryArrival"));
    } else {
      AddDocumentText(Pass, element, QStringLiteral("CountryDispatch"), kDocumentData + QStringLiteral("CountryDispatch"));
      AddDocumentText(Pass, element, QStringLiteral("CountryArrival"), kDocumentData + QStringLiteral("CountryArrival"));
    }
    AddChildElement(dom, element, child, QStringLiteral("ProducedByInvoiceItem"));
    child.SetText(QString::number(Line.LineNumber));
  }
  return TAutoFillStepResult::Continue;
}
