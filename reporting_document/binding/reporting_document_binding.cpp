#include "reporting_document/binding/reporting_document_binding.h"

namespace {

constexpr const char* kRootName = "ReportingDocument";

std::shared_ptr<IXMLReportingDocument> BoundRoot(const std::shared_ptr<TXMLDocument>& document) {
  std::shared_ptr<IXMLNode> root = document->DocumentElement();
  if (!root) throw InterfaceNotSupported();
  auto* bound = dynamic_cast<IXMLReportingDocument*>(root.get());
  if (bound == nullptr) throw InterfaceNotSupported();
  return std::shared_ptr<IXMLReportingDocument>(root, bound);
}

}  // namespace

std::shared_ptr<IXMLReportingDocument> LoadReportingDocument(const QString& FileName, QString* Text) {
  auto document = TXMLDocument::Create();
  document->RegisterDocBinding(kRootName, &NewXMLNode<TXMLReportingDocument>);
  document->LoadFromFile(FileName, Text);
  return BoundRoot(document);
}

std::shared_ptr<IXMLReportingDocument> NewReportingDocument() {
  auto document = TXMLDocument::Create();
  document->DOMDocument().SetVersion(QStringLiteral("1.0"));
  document->RegisterDocBinding(kRootName, &NewXMLNode<TXMLReportingDocument>);
  document->AddDocumentElement(QString::fromLatin1(kRootName));
  return BoundRoot(document);
}
