/*
 * Turns a refund document held in memory into one XML string. GenerateManualRefundDocumentXML
 * checks the supplier, sums the lines, picks the invoice number and then appends the elements in
 * document order to a TRefundXMLText. For each line it calls ManualRefundLineVATCode, which joins
 * the parts of the refund code and raises when one of them cannot be written. Since the text is
 * returned at the very end, an exception leaves the caller with no partial document.
 */
#include "warehouse/imports/manual_refund_document_xml.h"

#include "foundation/constants.h"
#include "foundation/currency.h"
#include "foundation/language.h"
#include "foundation/returns_formatting.h"
#include "foundation/xml_text.h"
#include "platform/exception.h"
#include "refunds/nature_of_item_codes.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Appends one element on its own depth: tabs, the tag, the text (escaped) and the closing tag.
class TRefundXMLText {
 public:
  // The closing tag follows the text directly, without tabs, because whitespace there would become
  // part of the value.
  void Element(int Tabs, const char* Tag, const QString& Text) {
    Open(Tabs, Tag);
    text_ += EscapeXMLText(Text) + QStringLiteral("</") + QLatin1String(Tag) + u'>';
  }
  // An element whose text is made here (amounts, dates, fixed values): not escaped.
  void Value(int Tabs, const char* Tag, const QString& Text) {
    // Callers must pass text free of markup characters such as & and <, since it goes in
    // unchanged.
    Open(Tabs, Tag);
    text_ += Text + QStringLiteral("</") + QLatin1String(Tag) + u'>';
  }
  void Open(int Tabs, const char* Tag) { text_ += QString(Tabs, u'\t') + u'<' + QLatin1String(Tag) + u'>'; }
  // The closing tag gets tabs here because it follows child elements and not a text. The caller
  // has to pair it with an Open of the same tag and depth; nothing in the class checks that.
  void Close(int Tabs, const char* Tag) { text_ += QString(Tabs, u'\t') + QStringLiteral("</") + QLatin1String(Tag) + u'>'; }
  void Raw(const QString& Text) { text_ += Text; }
  const QString& Text() const { return text_; }

 private:
  QString text_;
};

// Six decimals with the decimal separator of the settings; only amounts take it, so that no text
// of the document is changed.
QString Amount(double Value) {
  // Adding 0.0 turns a negative zero into a plain zero, so that it prints as 0.000000 and not as
  // -0.000000.
  QString text = QString::number(Value + 0.0, 'f', 6);
  const QString separator = UsedDecimalSeparator();
  // The number has one point and no group separators, so the replacement touches just the decimal
  // point: with a comma set, 12.5 becomes 12,500000. An empty setting keeps the point.
  if (!separator.isEmpty() && separator != QLatin1String(".")) text.replace(u'.', separator);
  return text;
}

QString Day(TDateTime Date) { return SerialToDate(Date).toString(QStringLiteral("yyyy-MM-dd")); }

// An empty result stands for a document without a type; ManualRefundLineVATCode turns it into an
// exception.
QString DocumentLetter(TRefundType Type) {
  switch (Type) {
    case rftInvoice: return QStringLiteral("P");
    case rftImportDocument: return QStringLiteral("U");
    case rftSimplifiedInvoice: return QStringLiteral("I");
    case rftNone: break;
  }
  return QString();
}

// The nature-of-item code in the six places of a refund code, read as the code tables read it.
QString NatureOfItemPlaces(const QString& NatureOfItem) {
  const QString code = NatureOfItemInSixPlaces(NatureOfItem);
  // Tested on the code as entered, because filling up to six places could hide that nothing was
  // there. all_of is also true for a text without characters, so an empty code and one of blanks
  // are both refused.
  const bool empty = std::all_of(NatureOfItem.begin(), NatureOfItem.end(), [](QChar c) { return c.unicode() <= 32; });
  if (empty || code.size() > 6)
    throw Exception(QStringLiteral("The nature-of-item code \"%1\" of a refund line cannot be written in a refund "
                                   "code: it needs one to six characters")
                        .arg(NatureOfItem));
  return code;
}

}  // namespace

QString ManualRefundLineVATCode(const TManualRefundDocument& Document, const TManualRefundDocumentLine& Line) {
  const QString letter = DocumentLetter(Document.DocumentType);
  if (letter.isEmpty())
    throw Exception(QStringLiteral("The refund document has no document type: its refund codes cannot be written"));
  // For refunding country BE, an invoice, a rate of 21, nature of item "06" and a pro rata of 50
  // the parts are BE, P, K, 210, E, 060000 and 5000, giving BEPK210E0600005000. Rounding before
  // the conversion keeps a product that lies just below a whole number from losing one to
  // truncation.
  QString code = CountryToCode(Document.RefundingCountry) + letter + u'K' +
                 TReturnsFormattingUtils::SetStringLength(
                     QString::number(static_cast<long long>(std::nearbyint(Line.VATRate * 10))), u'0', 3, true) +
                 u'E' + NatureOfItemPlaces(Line.NatureOfItem);
  // Two decimals of the percentage survive: 33.33 is written as 3333.
  if (Line.ProRata != 100) code += QString::number(static_cast<long long>(std::nearbyint(Line.ProRata * 100)));
  return code;
}

QString GenerateManualRefundDocumentXML(const TManualRefundDocument& RefundDocumentData) {
  const TManualRefundDocument& d = RefundDocumentData;
  if (!d.Supplier || !d.SupplierVATNumber)
    throw Exception(QStringLiteral("The refund document has no supplier or no supplier VAT number"));
  const TCompanies& supplier = *d.Supplier;
  const TVATNumbers& vat = *d.SupplierVATNumber;

  // Summed ahead of the writing because InvoiceValues stands before InvoiceLines in the document.
  // Lines count from 1. Two lines of 100 plus 21 VAT and 50 plus 3 VAT give 150 and 174; a
  // document without lines gives zeros.
  double taxable = 0, total = 0;
  for (int i = 1; i <= d.LineCount(); ++i) {
    taxable += d.GetLine(i)->TaxableBasis;
    total += d.GetLine(i)->TaxableBasis + d.GetLine(i)->VAT;
  }

  QString invoiceNumber;
  bool hasInvoiceNumber = true;
  if (!d.OwnDocumentNumber.trimmed().isEmpty()) {
    invoiceNumber = d.OwnDocumentNumber;
  } else if (d.DocumentType != rftImportDocument) {
    invoiceNumber = d.SupplierInvoiceNumber;
  } else if (d.LineCount() > 0 && !d.GetLine(1)->ImportDocumentNumber.isEmpty()) {
    invoiceNumber = d.GetLine(1)->ImportDocumentNumber;
  } else if (d.LineCount() > 0 && !d.GetLine(1)->ImportReferenceInformation.isEmpty()) {
    invoiceNumber = d.GetLine(1)->ImportReferenceInformation;
  } else {
    hasInvoiceNumber = false;
  }

  TRefundXMLText x;
  x.Open(0, "ReportingDocument");
  x.Element(1, "ReporterID", d.ReporterID);
  x.Value(1, "TransactionDate", Day(d.TransactionDate));
  x.Open(1, "InvoiceProperties");
  if (hasInvoiceNumber) x.Element(2, "InvoiceNumber", invoiceNumber);
  x.Value(2, "InvoiceDate", Day(d.InvoiceDate));
  x.Element(2, "SupplierID", supplier.Code);
  x.Open(2, "SupplierData");
  x.Element(3, "UserID", supplier.Code);
  x.Element(3, "Name", supplier.Name);
  x.Element(3, "Address", supplier.Address);
  x.Element(3, "HouseNumber", supplier.HouseNumber);
  // Raw does no escaping, so the text is escaped before it is handed over.
  x.Raw(QStringLiteral("      <POBox>") + EscapeXMLText(supplier.POBox) + QStringLiteral("</POBox>"));
  x.Element(3, "ZIP", supplier.ZIP);
  x.Element(3, "City", supplier.City);
  x.Element(3, "Country", supplier.Country);
  x.Open(3, "VATNumber");
  x.Element(4, "VATNumber", vat.VATNumber);
  x.Element(4, "VATNumberCountry", vat.Country);
  x.Value(4, "VATNumberType", QStringLiteral("1"));
  x.Element(4, "TaxNumber", vat.TaxNumber);
  x.Element(4, "TaxNumberCountry", supplier.Country);
  x.Close(3, "VATNumber");
  x.Close(2, "SupplierData");
  x.Element(2, "CountryVATNumberUsedBySupplier", vat.Country);
  x.Element(2, "CustomerID", d.ReporterID);
  x.Element(2, "CountryVATNumberUsedByCustomer", CountryToCode(d.ReporterCountry));
  x.Value(2, "DocumentType", QStringLiteral("1"));
  x.Open(2, "InvoiceValues");
  x.Element(3, "Currency", CurrencyToCode(d.Currency));
  x.Value(3, "TotalValueExclVAT", Amount(taxable));
  x.Value(3, "TotalValue", Amount(total));
  x.Close(2, "InvoiceValues");
  QString reference = QStringLiteral("\t\t<AdditionalDocumentReference");
  // Both attributes are written together or not at all. fileName() drops the folder, so
  // "scans/a.pdf" is written as "a.pdf".
  if (!d.DocumentFileName.isEmpty())
    reference += QStringLiteral(" ScannedDocumentFileName=\"") + EscapeXMLText(QFileInfo(d.DocumentFileName).fileName()) +
                 QStringLiteral("\" ScannedDocumentFileDescription=\"") + EscapeXMLText(d.DocumentDescription) +
                 u'"';
  x.Raw(reference + QStringLiteral(" ReferenceType=\"SOURCE\">GEN</AdditionalDocumentReference>"));
  for (int i = 1; i <= d.LineCount(); ++i) {
    const TManualRefundDocumentLine& line = *d.GetLine(i);
    x.Open(2, "InvoiceLines");
    x.Raw(QStringLiteral("\t\t\t<Description/>"));
    x.Value(3, "ValueExclVAT", Amount(line.TaxableBasis));
    x.Value(3, "ValueTaxableBasis", Amount(line.TaxableBasis));
    x.Value(3, "ValueVAT", Amount(line.VAT));
    x.Value(3, "ValueDeductibleVAT", Amount(line.DeductibleVAT));
    x.Element(3, "LineVATCode", ManualRefundLineVATCode(d, line));
    x.Open(3, "RefundData");
    // Written as entered, while LineVATCode above holds the same code in its six places.
    x.Element(4, "RefundNatureOfitem", line.NatureOfItem);
    x.Element(4, "DescriptionLanguage", LanguageToCode(line.Language));
    x.Element(4, "RefundDescription", line.Description);
    x.Element(4, "ImportDocumentNumber", line.ImportDocumentNumber);
    x.Element(4, "ImportReferenceInformation", line.ImportReferenceInformation);
    x.Value(4, "DeductionRate", Amount(line.PercentageDeductibleVAT));
    x.Close(3, "RefundData");
    x.Close(2, "InvoiceLines");
  }
  // Written whichever number was chosen for InvoiceNumber, so the supplier's number stays in the
  // document when the own number took that place.
  x.Element(2, "SupplierInvoiceNumber", d.SupplierInvoiceNumber);
  x.Close(1, "InvoiceProperties");
  x.Close(0, "ReportingDocument");
  return x.Text();
}
