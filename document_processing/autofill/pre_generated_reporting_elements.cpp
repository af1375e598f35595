/*
 * Handles documents whose reporting elements were delivered with them. The "Source" reference
 * decides the path: for "ISTAT_SAP" the other references are read and the document is either
 * refused or, when it has exactly one Intrastat element, completed. Completion settles the
 * transaction date first, because the membership tests, the currency and the conversion all depend
 * on it. Apart from a failed conversion, which ends the pass at once, every path, refusals
 * included, goes on to TidyDeliveredElements. Outcomes are shared through Pass: its Result, its
 * TransactionDate, the log and the working document.
 */
#include "document_processing/autofill/pre_generated_reporting_elements.h"

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_utils.h"
#include "foundation/eu_membership.h"
#include "foundation/language.h"
#include "foundation/warehouse_rows.h"
#include "platform/exception.h"
#include "document_processing/autofill/invoice_line_amounts.h"
#include "document_processing/autofill/value_set_conversion.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "reporting_document/binding/reporting_document_nodes.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/error_recording.h"
#include "warehouse/imports/intrastat_vat_reference.h"
#include "warehouse/store/store_support.h"

#include <algorithm>
#include <cstddef>

namespace {

const QString kIntrastat = QStringLiteral("./ReportingDocument/IntrastatReturn");

// Inserts Element into Parent, an element at Path of the reporting document, where the schema's
// sequence of Path places it: before the first child element that the sequence names after it,
// else last.
void InsertInSchemaPlace(TDomNode Parent, const TDomNode& Element, QStringView Path) {
  const auto order = ReportingDocumentChildOrder(Path);
  const auto place = [&](const QString& Name) {
    // Gives the position of a name in the sequence, or the size of the sequence when the name is
    // not in it.
    const auto found = std::find_if(order.begin(), order.end(), [&](const char* n) { return Name == QLatin1String(n); });
    return found - order.begin();
  };
  const auto own = place(Element.NodeName());
  for (TDomNode child = Parent.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    // Text between the elements has no place in the sequence and is passed over.
    if (child.NodeType() != TDomNodeType::Element) continue;
    const auto other = place(child.NodeName());
    // With a sequence A, B, C and a parent holding A and C, a new B has position 1: A at 0 is
    // passed and B goes before C at 2. Children unknown to the sequence get its size as position
    // and are skipped. A new element that is itself unknown finds nothing after it and is
    // appended.
    if (other > own && other < static_cast<std::ptrdiff_t>(order.size())) {
      Parent.InsertBefore(Element, child);
      return;
    }
  }
  Parent.AppendChild(Element);
}

// Only the exact text "1" switches a setting on; an empty or different value counts as off.
bool IsSetting(TReportingSetting Setting) { return StoreSetting(Setting) == QLatin1String("1"); }

// The AdditionalDocumentReference of the invoice properties with that ReferenceType; null when
// the document has none.
TDomNode Reference(const TDomDocument& Dom, const char* Type) {
  return Dom.SelectSingleNode(
      QStringLiteral("ReportingDocument/InvoiceProperties/AdditionalDocumentReference[@ReferenceType='%1']")
          .arg(QLatin1String(Type)));
}

QString Text(const TDomDocument& Dom, const QString& Path) { return NodeText(Dom.SelectSingleNode(Path)); }

// Missing, empty or one of the given texts.
bool MissingOr(const TDomNode& Node, const char* Value) {
  // The text is compared untrimmed, so "1" with a space around it does not match "1".
  return Node.IsNull() || Node.Text().isEmpty() || Node.Text() == QLatin1String(Value);
}

// The date that the member-state tests apply: the document's transaction date, today when it
// has none or it cannot be read.
TDateTime MembershipDate(const TDomDocument& Dom) {
  const TDomNode date = Dom.SelectSingleNode(QStringLiteral("//TransactionDate"));
  try {
    // A missing date becomes -1, which fails the test below just as a zero date does, so both fall
    // back to today.
    const TDateTime value = date.IsNull() ? -1 : ParseISOOrDottedDate(date.Text());
    return value > 0 ? value : Now();
  } catch (const Exception&) {
    return Now();
  }
}

void RemoveIntrastat(TAutoFillPass& Pass, const QString& LogLine) {
  AddLogLine(Pass, LogLine);
  TDomNode node = Pass.WorkingDOM.SelectSingleNode(kIntrastat);
  // Removes the first Intrastat element only, which is enough because CompleteDeliveredIntrastat
  // is called only for documents that have exactly one.
  if (!node.IsNull()) node.ParentNode().RemoveChild(node);
}

// A debit or credit indication makes an invoice a credit note of its side.
void ApplyDebitCredit(TAutoFillPass& Pass) {
  const QString indication = NodeText(Reference(Pass.WorkingDOM, "DebetCredit"));
  // Any other indication, or none, leaves the document type alone and unchecked.
  if (indication != QLatin1String("C") && indication != QLatin1String("H")) return;
  TDomNode type = Pass.WorkingDOM.SelectSingleNode(QStringLiteral("./ReportingDocument/InvoiceProperties/DocumentType"));
  bool whole = false;
  const int value = type.IsNull() ? -1 : type.Text().trimmed().toInt(&whole);
  // A missing node gives -1, and text that is no integer leaves whole false, so both end here. The
  // error is recorded but does not end the pass.
  if (!whole || value < 0 || value > 3) {
    const QString message = QStringLiteral("For intrastat, DocumentType must be 0, 1, 2 or 3.");
    AddError(Pass.Document, Pass.Log, etDOCTYPE, QString(), NodeText(type), message, etError, message);
    return;
  }
  // Only two pairs change anything: "C" turns 0 into 2 and "H" turns 1 into 3. "C" with type 1,
  // for example, stays as it is, and so do types 2 and 3.
  if (indication == QLatin1String("C") && value == 0) type.SetText(QStringLiteral("2"));
  if (indication == QLatin1String("H") && value == 1) type.SetText(QStringLiteral("3"));
}

// The one delivered Intrastat element of an accepted SAP document; false when the pass must end.
bool CompleteDeliveredIntrastat(TAutoFillPass& Pass, const TDomNode& ReportingCountry, const TDomNode& InvoiceDate) {
  TDomDocument& dom = Pass.WorkingDOM;
  const QString reportingType = Text(dom, kIntrastat + QStringLiteral("/ReportingType"));
  const TCountry dispatch = CodeToCountry(Text(dom, kIntrastat + QStringLiteral("/CountryDispatch")), laNoCountry);
  TCountry arrival = CodeToCountry(Text(dom, kIntrastat + QStringLiteral("/CountryArrival")), laNoCountry);
  // The reporting country replaces the delivered arrival country for the comparison below only;
  // the CountryArrival element itself is not changed.
  if (reportingType == QLatin1String("D") && IsSetting(rsIntrastatUseReportingCountryAsArrivalCountryForSales))
    arrival = CodeToCountry(NodeText(ReportingCountry), laNoCountry);

  TDomNode transactionDate = dom.SelectSingleNode(QStringLiteral("descendant::TransactionDate"));
  // The invoice date must be written before the transaction date is parsed below, since everything
  // after that uses the parsed value. Each side has its own setting, and an empty invoice date or
  // a missing TransactionDate node changes nothing.
  if (!NodeText(InvoiceDate).isEmpty() && !transactionDate.IsNull() &&
      ((reportingType == QLatin1String("D") && IsSetting(rsIntrastatUseInvoiceDateOnSaleSide)) ||
       (reportingType == QLatin1String("I") && IsSetting(rsIntrastatUseInvoiceDateOnPurchaseSide))))
    transactionDate.SetText(InvoiceDate.Text());
  // Stored in the pass and not just locally, so later steps work with the same date. A document
  // without the node gets 0, and an exception from the parser is not caught here.
  Pass.TransactionDate = transactionDate.IsNull() ? 0 : ParseISOOrDottedDate(transactionDate.Text());
  const TDateTime date = Pass.TransactionDate;

  // Membership is tested on the transaction date, so the same pair of countries can pass for one
  // document and fail for another with a different date.
  if (IsEUMember(dispatch, date) && IsEUMember(arrival, date) && dispatch != arrival) {
    const TCountry country = CodeToCountry(Text(dom, kIntrastat + QStringLiteral("/IntrastatCountry")), laNoCountry);
    const TCurrency currency = GetCountryCurrency(country, date);
    // Conversion is tried only for a document with exactly one value set whose currency differs
    // from that of the Intrastat country. With several sets the condition stops before the
    // conversion, and no error is recorded.
    if (CodeToCurrency(ValueSetCurrency(dom, 0)) != currency && ValueSetCount(dom) == 1 &&
        !ConvertValuesToCurrency(Pass.Document, dom, 0, currency, date, Pass.DataModule, Pass.Log, true, QString())) {
      const QString shortMessage = QStringLiteral("First currency must be ") + CurrencyToCode(currency) +
                                   QStringLiteral(", because intrastat is needed in ") + CountryToCode(country) +
                                   QLatin1Char('.');
      AddError(Pass.Document, Pass.Log, etINTRACURR, QString(), ValueSetCurrency(dom, 0),
               QStringLiteral("Currency: ") + shortMessage, etError, shortMessage);
      // The caller turns this into EndPass, so neither the debit or credit rule nor the tidying
      // runs.
      return false;
    }
    const QString code = Text(dom, QStringLiteral("descendant::IntrastatCode"));
    const double weight = ReadAmount(Text(dom, QStringLiteral("descendant::Quantity1")));
    const double units = ReadAmount(Text(dom, QStringLiteral("descendant::Quantity2")));
    // All three conditions must hold: with weight 0 and 2 units the element stays. With 0 units it
    // is removed only if the setting tested below is on.
    if (code == QLatin1String("00000000") && weight == 0 && units == 1)
      RemoveIntrastat(Pass, QStringLiteral("Zero weight and intrastat code is 00000000. This is freight."));
    else if (IsSetting(rsIgnoreIntrastatCode00000000WithZeroWeightAndUnit) && code == QLatin1String("00000000") &&
             weight == 0 && units == 0)
      RemoveIntrastat(Pass, QStringLiteral("Zero weight, zero unit and intrastat code is 00000000. This is ignored."));
  } else {
    // Two country codes that are both unknown compare as equal, so they are logged as equal
    // countries and not as extrastat.
    RemoveIntrastat(Pass, dispatch == arrival ? QStringLiteral("Country dispatch and country arrival are equal")
                                              : QStringLiteral("Extrastat"));
  }
  // Runs even when the Intrastat element has just been removed, so the document type is adjusted
  // in either case.
  ApplyDebitCredit(Pass);
  return true;
}

// A refused SAP document: a reconciliation entry when it is a material movement of its financial
// document, else the reason it is not processed. The pass stops for it.
void RefuseDocument(TAutoFillPass& Pass, const TDomNode& Movement, const TDomNode& Triangulation,
                    const TDomNode& GoodType, bool MemberState) {
  TDomDocument& dom = Pass.WorkingDOM;
  const QString movement = NodeText(Movement);
  // Tested first, so a movement of 2 or 3 is handled as a reconciliation even when triangulation
  // or the kind of goods would also refuse the document.
  if (movement == QLatin1String("2") || movement == QLatin1String("3")) {
    TDictionaryItem item;
    item.UserID = Pass.CompanyID;
    item.ParentFileID = Pass.Document.ParentFileID();
    item.IntrastatNumber = Text(dom, QStringLiteral("ReportingDocument/InvoiceProperties/InvoiceNumber")).trimmed();
    item.VATNumber = NodeText(Reference(dom, "FIDocument")).trimmed();
    const TDomNode fiscalYear = Reference(dom, "FiscalYear");
    item.FiscalYear = fiscalYear.IsNull() ? 0 : IntegerValue(fiscalYear.Text());
    // The logistical year equals the fiscal year unless the document gives one of its own.
    item.FiscalYearLogistical = item.FiscalYear;
    const TDomNode logistical = Reference(dom, "FiscalYearLogistical");
    if (!logistical.IsNull()) item.FiscalYearLogistical = IntegerValue(logistical.Text());
    // An entry needs both numbers. If one is empty nothing is stored, yet the document is still
    // stopped below. The warehouse is required only when there is an entry to store.
    if (!item.IntrastatNumber.isEmpty() && !item.VATNumber.isEmpty()) {
      if (!Pass.DataModule) throw Exception(QStringLiteral("The warehouse is not available"));
      TIntrastatVATReference(*Pass.DataModule).StoreInSAPIntrastatToVATReferenceDictionnary(item);
    }
    Pass.Result = kAutoFillStop;
    AddLogLine(Pass, QStringLiteral("SAP reconciliation dictionnary element."));
  } else if (NodeText(Triangulation) == QLatin1String("1")) {
    AddLogLine(Pass, QStringLiteral("Triangulation Documents are not processed."));
    Pass.Result = kAutoFillStop;
  } else if (!GoodType.IsNull() && GoodType.Text().toUpper() != QLatin1String("GOOD")) {
    AddLogLine(Pass, QStringLiteral("Services are not processed."));
    Pass.Result = kAutoFillStop;
  } else if (!MemberState) {
    AddLogLine(Pass, QStringLiteral("Line ignored - Haas rule: ReportingCountry is not a member state."));
    Pass.Result = kAutoFillStop;
  }
}

// A delivered Intrastat element without a transaction type, in a document that gives none for
// all its Intrastat data, is the standard transaction "11", as a generated element would be; the
// element goes where the reporting-document schema places it.
void CompleteTransactionTypes(TAutoFillPass& Pass) {
  TDomDocument& dom = Pass.WorkingDOM;
  // A type given for the whole document covers all its Intrastat elements, so none of them is
  // filled in.
  if (!dom.SelectSingleNode(QStringLiteral("ReportingDocument/InvoiceProperties/IntrastatDocumentData/TransactionType")).IsNull())
    return;
  for (TDomNode element : dom.SelectNodes(kIntrastat)) {
    if (!element.SelectSingleNode(QStringLiteral("./TransactionType")).IsNull()) continue;
    TDomNode type = dom.CreateElement(QStringLiteral("TransactionType"));
    type.AppendChild(dom.CreateTextNode(QStringLiteral("11")));
    InsertInSchemaPlace(element, type, u"ReportingDocument/IntrastatReturn");
    AddLogLine(Pass, QStringLiteral("IntrastatData - TransactionType node added with the standard transaction 11."));
  }
}

// Every document of the road: statistical values from the commercial values, the standard
// transaction type where none is given, and no listing lines of reporting indication 4.
void TidyDeliveredElements(TAutoFillPass& Pass) {
  TDomDocument& dom = Pass.WorkingDOM;
  CompleteTransactionTypes(Pass);
  for (const TDomNode& values : dom.SelectNodes(QStringLiteral("ReportingDocument/IntrastatReturn/IntrastatDetails/DetailValues"))) {
    const TDomNode commercial = values.SelectSingleNode(QStringLiteral("./CommercialValue"));
    // A delivered statistical value is never overwritten, and without a commercial value there is
    // nothing to copy.
    if (commercial.IsNull() || !values.SelectSingleNode(QStringLiteral("./StatisticalValue")).IsNull()) continue;
    TDomNode statistical = dom.CreateElement(QStringLiteral("StatisticalValue"));
    // The text is copied as it stands, without parsing or rounding, so both values read exactly
    // the same.
    statistical.AppendChild(dom.CreateTextNode(commercial.Text()));
    InsertInSchemaPlace(values, statistical, u"ReportingDocument/IntrastatReturn/IntrastatDetails/DetailValues");
    AddLogLine(Pass, QStringLiteral("IntrastatData - StatisticalValue node added based upon CommercialValue node."));
  }
  for (TDomNode listing : dom.SelectNodes(QStringLiteral("//QuarterlySalesListing")))
    if (NodeText(listing.SelectSingleNode(QStringLiteral("./ListingLineType"))) == QLatin1String("4"))
      listing.ParentNode().RemoveChild(listing);
  AddLogLine(Pass, QStringLiteral("Reporting indication is included, no calculation based on VAT code."));
}

}  // namespace

TAutoFillStepResult PreGeneratedReportingElements(TAutoFillPass& Pass) {
  TDomDocument& dom = Pass.WorkingDOM;
  const TDomNode source = Reference(dom, "Source");
  if (!source.IsNull() && source.Text() == QLatin1String("ISTAT_SAP")) {
    // Set before the document is judged, so refused documents carry the mark too.
    Pass.Document.SAPIntrastat = true;
    const TDomNode movement = Reference(dom, "MMIndication");
    const TDomNode triangulation = Reference(dom, "Triangulation");
    const TDomNode reportingCountry = Reference(dom, "ReportingCountry");
    const TDomNode goodType = Reference(dom, "GoodType");
    const TDomNode invoiceDate = Reference(dom, "InvoiceDate");

    // Stays true when the setting is off or no reporting country is given; only a named country
    // can fail the test.
    bool memberState = true;
    const QString country = NodeText(reportingCountry).trimmed();
    if (IsSetting(rsIntrastatReportingCountryMustBeMemberState) && !country.isEmpty()) {
      // Two characters are read as a code, such as "DE", and anything else as a country name. A
      // text that matches neither counts as no member state.
      const TCountry named = country.size() == 2 ? CodeToCountry(country, laNoCountry) : CountryNameToCountry(country);
      memberState = named != laNoCountry && IsEUMember(named, MembershipDate(dom));
    }
    const bool accepted = MissingOr(movement, "1") && MissingOr(triangulation, "0") && memberState &&
                          (goodType.IsNull() || goodType.Text().toUpper() == QLatin1String("GOOD"));
    if (!accepted) {
      // Several Intrastat elements, or none, skip the completion: an accepted document then keeps
      // its elements, dates and document type as delivered.
      RefuseDocument(Pass, movement, triangulation, goodType, memberState);
    } else if (dom.SelectNodes(kIntrastat).size() == 1 &&
               !CompleteDeliveredIntrastat(Pass, reportingCountry, invoiceDate)) {
      return TAutoFillStepResult::EndPass;
    }
  }
  TidyDeliveredElements(Pass);
  return TAutoFillStepResult::Continue;
}
