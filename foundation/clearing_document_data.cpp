#include "foundation/clearing_document_data.h"

#include "foundation/xml_text.h"
#include "platform/xml_dom.h"

void TClearingDocumentData::Clear() {
  ReporterID.clear();
  ClearingDocumentNumber.clear();
  DocumentDate = 0;
  ClearingDocumentDate = 0;
  PaymentMethod = cdpmNone;
  AccountInformation.clear();
  DocumentNumber.clear();
  ClearingAmount = 0;
  ClearingCurrency = cuNoCurrency;
}

QString WriteClearingDocumentData(const QString& text, const TClearingDocumentData* data) {
  if (!data || text.trimmed().isEmpty()) return text;
  try {
    TDomDocument doc;
    if (!doc.LoadXml(text)) return text;
    TDomNode element = doc.SelectSingleNode(QStringLiteral("ReportingDocument/InvoiceProperties/AdditionalDocumentReference"));
    if (element.IsNull()) {
      TDomNode properties = doc.SelectSingleNode(QStringLiteral("ReportingDocument/InvoiceProperties"));
      if (properties.IsNull()) return text;
      AppendDOMElement(doc, QStringLiteral("AdditionalDocumentReference"), QString(), properties, element);
    }
    const QString attributes[][2] = {
        {QStringLiteral("ClearingDocumentNumber"), data->ClearingDocumentNumber},
        {QStringLiteral("ClearingDocumentDate"), SerialToDate(data->ClearingDocumentDate).toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("ClearingDocumentAmount"), QString::asprintf("%.6f", data->ClearingAmount)},
        {QStringLiteral("ClearingDocumentCurrency"), CurrencyToCode(data->ClearingCurrency)},
        {QStringLiteral("ClearingDocumentAccountInformation"), data->AccountInformation},
        {QStringLiteral("ClearingDocumentPayementMethod"), QString::number(static_cast<int>(data->PaymentMethod))}};
    for (const auto& attribute : attributes) {
      if (element.HasAttribute(attribute[0])) {
        element.SetAttribute(attribute[0], attribute[1]);
      } else {
        TDomNode added;
        AppendDOMAttribute(doc, attribute[0], attribute[1], element, added);
      }
    }
    return doc.Xml();
  } catch (...) {
    return text;
  }
}
