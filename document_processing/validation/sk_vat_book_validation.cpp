/*
 * Checks the invoice lines whose main transaction country is SK for the data the Slovak VAT book
 * needs, and records what is wrong through AddError. ValidateSKVATBook walks the lines and chooses
 * the checks by flow, flow type and document type: line elements for outgoing reverse charge, the
 * document indicator, and the reference to another invoice. On each line the indicator check comes
 * before the reference check, because it may write a default into the document that the latter
 * reads. The document itself is the only state the checks share.
 */
#include "document_processing/validation/sk_vat_book_validation.h"

#include "foundation/error_codes.h"
#include "reporting_document/binding/xml_number_text.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/error_recording.h"
#include "warehouse/store/store_support.h"

#include <QStringList>

namespace {

// Matched as whole, case-sensitive strings: "DRC12" selects the reverse-charge checks, a bare
// "DRC" does not.
const QStringList kDomesticReverseCharge = {"DRC12", "DRC13", "DRC18", "DRC19"};
const QStringList kCreditNoteReference = {"LOC", "SSU", "INL", "DIL", "DRC12", "DRC13", "DRC18", "DRC19"};
const QStringList kDebitNoteReference = {"PRC", "ICS", "ICO", "TRC", "DRC", "CRC",
                                         "NRC", "TRA", "LOC", "SSU", "INL", "DIL"};
// Applied VAT codes that free a line from the reference check, for credit and debit notes alike.
const QStringList kExemptFromReference = {"Z", "0", "E"};

// Bit n stands for indicator n, so 1, 2 and 3 pass while 0, the value an unusable default ends in,
// is refused.
std::bitset<256> InvoiceOrTicket() {
  std::bitset<256> allowed;
  allowed.set(1).set(2).set(3);
  return allowed;
}

// Line is the position among all InvoiceLines elements, counted from 1 as XPath does.
QString LinePath(int Line, const char* Element) {
  return QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceLines[%1]/%2").arg(Line).arg(QLatin1String(Element));
}

// The three elements of an outgoing domestic reverse-charge line. Those that exist are judged
// at once; those missing are added to the original text and reported when the three are done,
// also when reading one of them raised.
void CheckReverseChargeLine(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Line, int r) {
  bool quantityMissing = false, unitMissing = false, itemMissing = false;
  // Captures by reference, so it sees the flags as they stand when it is called, not as they were
  // here.
  auto reportMissing = [&] {
    if (quantityMissing)
      AddError(Document, Log, etVBQUANTITY, QStringLiteral("Quantity"), SixDecimals(0),
               QStringLiteral("A quantity different from 0 is needed for the VAT Book completion in SK"), etError,
               QString());
    if (unitMissing)
      AddError(Document, Log, etVBUNIT, QStringLiteral("Unit"), QString(),
               QStringLiteral("A unit value is needed for the VAT Book completion in SK"), etError, QString());
    if (itemMissing)
      AddError(Document, Log, etVBITEMID, QStringLiteral("ItemIdentifier"), QString(),
               QStringLiteral("An ItemIdentifier value is needed for the VAT Book completion in SK"), etError,
               QString());
  };
  // Findings on existing elements are recorded before those on missing ones: with no Quantity and
  // an empty Unit, the unit error comes first.
  try {
    if (const auto quantity = Line->FindChildNode(QStringLiteral("Quantity"))) {
      const double value = XMLTextToFloat(quantity);
      // Only zero is refused; a negative quantity, such as -5, passes.
      if (value == 0)
        AddError(Document, Log, etVBQUANTITY, QStringLiteral("Quantity"), SixDecimals(value),
                 QStringLiteral("A quantity different from 0 is needed for the VAT Book completion in SK"), etError,
                 QString());
    } else {
      quantityMissing = true;
      Document.SetValueInOriginalXML(LinePath(r, "Quantity"), QStringLiteral("0"));
    }
    if (const auto unit = Line->FindChildNode(QStringLiteral("Unit"))) {
      const QString text = unit->Text();
      if (text.isEmpty())
        AddError(Document, Log, etVBUNIT, QStringLiteral("Unit"), text,
                 QStringLiteral("A unit value is needed for the VAT Book completion in SK"), etError, QString());
    } else {
      unitMissing = true;
      Document.SetValueInOriginalXML(LinePath(r, "Unit"), QString());
    }
    if (const auto item = Line->FindChildNode(QStringLiteral("ItemIdentifier"))) {
      const QString text = item->Text();
      if (text.isEmpty())
        AddError(Document, Log, etVBITEMID, QStringLiteral("ItemIdentifier"), text,
                 QStringLiteral("An ItemIdentifier value is needed for the VAT Book completion in SK"), etError,
                 QString());
    } else {
      itemMissing = true;
      Document.SetValueInOriginalXML(LinePath(r, "ItemIdentifier"), QString());
    }
  } catch (...) {
    // If reading Unit raises after Quantity was found missing, the quantity error is still
    // recorded here; ItemIdentifier is then never looked at. The exception goes on to the caller
    // unchanged.
    reportMissing();
    throw;
  }
  reportMissing();
}

}  // namespace

// Judges the indicator of the whole document, though it is called for single lines, so a refused
// value is recorded again for each line that asks. Allowed holds the accepted values as bits, and
// Message is the error text for the caller's side.
void CheckVATBookDocumentIndicator(TReportingDocument& Document, const std::shared_ptr<IXMLNode>& InvoiceProperties,
                                   const QString& Message, TLog* Log, const std::bitset<256>& Allowed) {
  int indicator = 0;
  if (const auto element = InvoiceProperties->FindChildNode(QStringLiteral("DocumentIndicator"))) {
    indicator = IntegerValue(element->Text());
  } else {
    // A missing element takes the default from the settings, or 0 where that setting holds no
    // number. The value is written into the document too, where the reference check finds it.
    indicator = IntegerValueDef(StoreSetting(rsVATBookDefaultDocumentIndicator), 0);
    try {
      InvoiceProperties->ChildNodeByName(QStringLiteral("DocumentIndicator"))->SetText(QString::number(indicator));
    } catch (const Exception&) {
      // A default that could not be written does not count: 0 is judged instead.
      indicator = 0;
    }
  }
  // The range is tested first because bitset::test throws for positions above 255, and a negative
  // number would become a huge one in the cast. An indicator of 4 is in range but refused by
  // InvoiceOrTicket's bits.
  if (indicator < 0 || indicator > 255 || !Allowed.test(static_cast<std::size_t>(indicator))) {
    Document.SetValueInOriginalXML(QStringLiteral("./ReportingDocument/InvoiceProperties/DocumentIndicator"),
                                   QString::number(indicator));
    AddError(Document, Log, etVBDOCIND, QStringLiteral("DocumentIndicator"), QStringLiteral("0"), Message, etError,
             QString());
  }
}

void ValidateSKVATBook(TReportingDocument& Document, TLog* Log) {
  const auto root = Document.GetInterface();
  const std::shared_ptr<IXMLNode> properties = root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
  if (!properties) return;
  const std::shared_ptr<IXMLNode> reference = properties->FindChildNode(QStringLiteral("ReferenceInvoiceNumber"));
  // An element that exists but is empty counts as no reference.
  const bool referenced = reference && !reference->Text().isEmpty();

  int r = 0;
  for (const auto& line : ChildElements(properties, QStringLiteral("InvoiceLines"))) {
    // Counted before the country filter, so that r fits LinePath: with a DE line followed by an SK
    // line, the SK line is 2.
    ++r;
    if (ChildText(line, QStringLiteral("CountryMainTransaction")) != QLatin1String("SK")) continue;
    const QString flowType = ChildText(line, QStringLiteral("LineFlowType"));
    const QString flow = ChildText(line, QStringLiteral("Flow"));
    if (kDomesticReverseCharge.contains(flowType) && flow == QLatin1String("OUT")) {
      CheckReverseChargeLine(Document, Log, line, r);
      CheckVATBookDocumentIndicator(
          Document, properties,
          QStringLiteral("A document indicator with value 1 (Invoice), 2 (Simplified Invoice) or 3 (Ticket) is needed "
                         "for the VAT Book completion in SK (outgoing side)"),
          Log, InvoiceOrTicket());
    }
    if (flow == QLatin1String("IN"))
      CheckVATBookDocumentIndicator(
          Document, properties,
          QStringLiteral("A document indicator with value 1 (Invoice), 2 (Simplified Invoice) or 3 (Ticket) is needed "
                         "for the VAT Book completion in SK (incoming side)"),
          Log, InvoiceOrTicket());

    // Without a document type the reference check is skipped, but the indicator checks above have
    // already run.
    const auto documentType = properties->FindChildNode(QStringLiteral("DocumentType"));
    if (!documentType) continue;
    const int type = IntegerValue(documentType->Text());
    const bool exempt = kExemptFromReference.contains(ChildText(line, QStringLiteral("AppliedVATCode")));
    // Type 2 uses the credit note list and gives only a warning; type 3 uses the debit note list
    // and gives an error.
    if (type == 2) {
      if (!referenced && kCreditNoteReference.contains(flowType) && !exempt)
        AddError(Document, Log, etVBREFINV, QStringLiteral("ReferenceInvoiceNumber"), QString(),
                 QStringLiteral("No reference number was provided for the Slovakian VAT book"), etWarning, QString());
    } else if (type == 3) {
      // Read anew for each line, as the check above may just have written the default. Text that
      // gives no number counts as 2, a simplified invoice, which needs no reference.
      const int indicator = IntegerValueDef(ChildText(properties, QStringLiteral("DocumentIndicator")), 2);
      if (indicator == 2 || referenced) continue;
      if (kDebitNoteReference.contains(flowType) && !exempt) {
        if (!reference)
          Document.SetValueInOriginalXML(QStringLiteral("./ReportingDocument/InvoiceProperties/ReferenceInvoiceNumber"),
                                         QString());
        AddError(Document, Log, etVBREFINV, QStringLiteral("ReferenceInvoiceNumber"), QString(),
                 QStringLiteral("A reference to the original invoice is needed fot the VAT Book completion in SK"),
                 etError, QString());
      }
    }
  }
}
