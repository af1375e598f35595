#include "reporting_document/document/reporting_document.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "platform/guid.h"
#include "platform/save_file.h"
#include "reporting_document/document/reporting_document_autofill.h"
#include "platform/per_thread.h"

namespace {

constexpr const char* kRootName = "ReportingDocument";

}  // namespace

std::shared_ptr<IXMLReportingDocument> ReportingDocumentFromXMLText(const QString& XMLString) {
  auto document = TXMLDocument::Create();
  document->RegisterDocBinding(kRootName, &NewXMLNode<TXMLReportingDocument>);
  document->LoadFromXML(XMLString);
  std::shared_ptr<IXMLNode> root = document->DocumentElement();
  auto* bound = root ? dynamic_cast<IXMLReportingDocument*>(root.get()) : nullptr;
  if (bound == nullptr) throw InterfaceNotSupported();
  return std::shared_ptr<IXMLReportingDocument>(root, bound);
}

std::shared_ptr<IXMLReportingDocument> ReportingDocumentFromDOM(TDomDocument& Dom) {
  auto document = TXMLDocument::Create();
  if (!document->ShareDOM(Dom)) return ReportingDocumentFromXMLText(Dom.Xml());
  document->RegisterDocBinding(kRootName, &NewXMLNode<TXMLReportingDocument>);
  std::shared_ptr<IXMLNode> root = document->DocumentElement();
  auto* bound = root ? dynamic_cast<IXMLReportingDocument*>(root.get()) : nullptr;
  if (bound == nullptr) throw InterfaceNotSupported();
  return std::shared_ptr<IXMLReportingDocument>(root, bound);
}

QString ReportingDocumentSchemaFileName() { return ProgramFolder() + QStringLiteral("ReportingDocument.xsd"); }

void LoadReportingDocumentSchema(TDomDocument& Schema) {
  const QString fileName = ReportingDocumentSchemaFileName();
  const QString what = QStringLiteral("The reporting-document schema \"%1\"").arg(fileName);
  if (!QFileInfo(fileName).isFile()) throw Exception(what + QStringLiteral(" does not exist"));
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw Exception(what + QStringLiteral(" cannot be read: ") + file.errorString());
  file.close();
  if (!Schema.Load(fileName)) {
    const TDomParseError error = Schema.ParseError();
    // A load that found no room in memory is no fault of the schema, and says so first.
    if (error.OutOfMemory())
      throw EOutOfMemory(error.Reason + QStringLiteral(" (the reporting-document schema \"%1\")").arg(fileName));
    throw Exception(what + QStringLiteral(" cannot be loaded: ") + error.Reason);
  }
  const TDomNode root = Schema.DocumentElement();
  if (root.IsNull() || root.LocalName() != QLatin1String("schema") ||
      root.NamespaceURI() != QLatin1String("http://www.w3.org/2001/XMLSchema"))
    throw Exception(what + QStringLiteral(" holds no XML schema"));
}

QString ReportingDocumentSchemaProblem() {
  try {
    TDomDocument schema;
    LoadReportingDocumentSchema(schema);
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

TReportingDocument::TReportingDocument() = default;

TReportingDocument::~TReportingDocument() = default;

void TReportingDocument::LoadFromXMLFile(const QString& FileName, const QString& PossibleErrorPath) {
  if (!QFileInfo(FileName).isFile()) return;
  // What the parser read is what is kept: the characters of the very bytes it parsed.
  QString text;
  std::shared_ptr<IXMLReportingDocument> bound = LoadReportingDocument(FileName, &text);
  FReportingInterface = bound;
  fXMLFileName = FileName;
  fXMLErrorFileName = PossibleErrorPath;
  fOriginalXMLString = text;
  fTextWithoutUUID.clear();
}

void TReportingDocument::LoadFromXMLString(const QString& XMLString) {
  fOriginalXMLString = XMLString;
  fTextWithoutUUID.clear();
  if (XMLString.isEmpty()) return;
  try {
    FReportingInterface = ReportingDocumentFromXMLText(XMLString);
  } catch (...) {
    FReportingInterface = ReportingDocumentFromXMLText(QStringLiteral("<ReportingDocument/>"));
    throw;
  }
}

void TReportingDocument::LoadAgainForValidation(const QString& XMLString) {
  LoadFromXMLString(XMLString);
  SAPIntrastat = false;
  FActualDomDoc.reset();
  ErrorsInValidation = false;
  LastCalculatedTransactionDate.clear();
  _ExchangeRatesBuffer.clear();
  _ExchangeDatesBuffer.clear();
  AllowAutoFillInCountries.Clear();
  PossibleTransferDocument = false;
  SupplierCode.clear();
  CustomerCode.clear();
  CountryVATNumberUsed = laBE;
  ReplacedCopies.clear();
  DoubleInvoiceFinding.reset();
  DoubleSupplierInvoiceFinding.reset();
  FindingsFileState = 0;
  fReporterID = 0;
  fReportingDocumentType = rdtUnknown;
}

void TReportingDocument::LoadFromDatabase(int) {
  FReportingInterface = NewReportingDocument();
  FReportingInterface->ReporterID();
}

void TReportingDocument::LoadFromXMLInterface(const std::shared_ptr<IXMLReportingDocument>& XMLInterface) {
  fOriginalXMLString = XMLInterface ? XMLInterface->OwnerDocument()->XML() : QString();
  fTextWithoutUUID.clear();
  FReportingInterface = XMLInterface;
}

void TReportingDocument::SaveToXMLFile(const QString& FileName) const {
  QByteArray bytes;
  if (FReportingInterface) bytes = FReportingInterface->OwnerDocument()->DOMDocument().SaveToBytes(false);
  bytes.replace("\r\n", "\n");
  bytes.replace('\r', '\n');
  if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes.append('\n');
  bytes.replace("\n", "\r\n");
  QString reason;
  if (!SaveFileAtOnce(FileName, bytes, reason))
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, reason));
}

namespace {

// The schema as last parsed on this thread, with the bytes of the file it was parsed from. The
// tree is shared read-only by the documents that ask for it; a file whose bytes changed is
// parsed anew. Kept per thread, since a selection on a tree uses the tree's own context.
struct TParsedSchema {
  QString FileName;
  QByteArray Bytes;
  std::optional<TDomDocument> Schema;
};

TDomDocument SharedReportingDocumentSchema() {
  static TPerThread<TParsedSchema> parsedOfThreads;
  TParsedSchema& parsed = parsedOfThreads.Get();
  const QString fileName = ReportingDocumentSchemaFileName();
  QFile file(fileName);
  QByteArray bytes;
  if (QFileInfo(fileName).isFile() && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  file.close();
  if (parsed.Schema && parsed.FileName == fileName && !bytes.isEmpty() && parsed.Bytes == bytes) return *parsed.Schema;
  parsed.Schema.reset();
  TDomDocument schema;
  LoadReportingDocumentSchema(schema);
  parsed.FileName = fileName;
  parsed.Bytes = bytes;
  parsed.Schema.emplace(schema);
  return schema;
}

}  // namespace

const TDomDocument& TReportingDocument::XMLSchema() {
  if (!FXMLSchema) FXMLSchema.emplace(SharedReportingDocumentSchema());
  return *FXMLSchema;
}

QString TReportingDocument::AddAdditionalDocumentReference(const QString& XML, const QString& ReferenceName,
                                                           const QString& Value) {
  TDomDocument dom;
  if (!dom.LoadXml(XML)) return QString();
  const TDomNode root = dom.DocumentElement();
  if (root.IsNull() || root.NodeName() != QLatin1String(kRootName)) return QString();
  TDomNode properties = root.FirstChildElement(QStringLiteral("InvoiceProperties"));
  if (properties.IsNull()) return QString();
  // The name is compared as a value, so that no character in it can change the search.
  TDomNode reference;
  for (const TDomNode& child : properties.ChildNodes()) {
    if (child.IsElement() && child.NodeName() == QLatin1String("AdditionalDocumentReference") &&
        child.HasAttribute(QStringLiteral("ReferenceType")) &&
        child.GetAttribute(QStringLiteral("ReferenceType")) == ReferenceName) {
      reference = child;
      break;
    }
  }
  if (reference.IsNull()) {
    reference = properties.AppendChild(dom.CreateElement(QStringLiteral("AdditionalDocumentReference")));
    reference.SetAttribute(QStringLiteral("ReferenceType"), ReferenceName);
  }
  reference.SetText(Value);
  return dom.Xml();
}

int TReportingDocument::GetValueSetCount() const {
  if (!FReportingInterface) return 0;
  return FReportingInterface->InvoiceProperties()->InvoiceValues()->Count();
}

void TReportingDocument::DetermineDocumentType() { ReportingDocumentAutoFill().DetermineDocumentType(*this); }

void TReportingDocument::ProcessSAPClearingDocument(TLog* Log, TEngineWarehouseDataModule* DataModuleToUse) {
  ReportingDocumentAutoFill().ProcessSAPClearingDocument(*this, Log, DataModuleToUse);
}

int TReportingDocument::AutoFillReporting(int CompanyID, TLog* Log, TEngineWarehouseDataModule* DataModuleToUse) {
  return ReportingDocumentAutoFill().AutoFillReporting(*this, CompanyID, Log, DataModuleToUse);
}

void TReportingDocument::SchemaValidation(TLog* Log) { ReportingDocumentAutoFill().SchemaValidation(*this, Log); }

void TReportingDocument::RefundValidation(TLog* Log,
                                          const std::shared_ptr<IXMLReportingDocument_RefundReturn>& RefundReturn,
                                          TEngineWarehouseDataModule* DataModuleToUse) {
  ReportingDocumentAutoFill().RefundValidation(*this, Log, RefundReturn, DataModuleToUse);
}

void TReportingDocument::ReverseSignsOfCreditDocument() { ReportingDocumentAutoFill().ReverseSignsOfCreditDocument(*this); }

QString TReportingDocument::GetZarnUUID() { return ReportingDocumentAutoFill().GetZarnUUID(*this); }

void TReportingDocument::CheckZarnUUID() {
  const QString before = fOriginalXMLString;
  ReportingDocumentAutoFill().CheckZarnUUID(*this);
  // A new UUID is written into the text too, which is then a new string.
  if (fTextWithoutUUID.isNull() && fOriginalXMLString.constData() != before.constData()) fTextWithoutUUID = before;
}

QString TReportingDocument::DeliveredTextUUID() const {
  if (fTextWithoutUUID.isNull()) return QString();
  return UUIDOfDeliveredText(fTextWithoutUUID);
}

QString TReportingDocument::UUIDOfDeliveredText(const QString& Text) {
  static const QUuid kDeliveredTexts(QStringLiteral("{BCBEC0A8-EE81-4148-A00D-ABE59FA09AC4}"));
  return GuidToRegistryText(QUuid::createUuidV5(kDeliveredTexts, Text));
}

bool TReportingDocument::TakeDeliveredTextUUID() {
  const QString uuid = DeliveredTextUUID();
  if (uuid.isEmpty() || !FReportingInterface) return false;
  FReportingInterface->SetZarnUUID(uuid);
  SetValueInOriginalXML(QStringLiteral("./ReportingDocument/ZARNUUID"), uuid);
  return true;
}

TDateTime TReportingDocument::GetTransactionDate() { return ReportingDocumentAutoFill().GetTransactionDate(*this); }

void TReportingDocument::GetXMLReporterID(QString& Text) { ReportingDocumentAutoFill().GetXMLReporterID(*this, Text); }

bool TReportingDocument::SetValueInOriginalXML(const QString& Path, const QString& Value) {
  return ReportingDocumentAutoFill().SetValueInOriginalXML(*this, Path, Value);
}

int TReportingDocument::CheckDetailSigns(
    const std::shared_ptr<IXMLIntrastatDetail>& IntrastatDetail,
    const std::shared_ptr<IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails>& ExtrastatDetail) {
  return ReportingDocumentAutoFill().CheckDetailSigns(*this, IntrastatDetail, ExtrastatDetail);
}

bool TReportingDocument::ConvertValuesToCurrency(TDomDocument& XMLDoc, int SetIndex, TCurrency ToCurrency,
                                                 TDateTime ExchangeDate, TEngineWarehouseDataModule* DataModule,
                                                 TLog* Log, bool KeepOriginal, const QString& NameSpace) {
  return ReportingDocumentAutoFill().ConvertValuesToCurrency(*this, XMLDoc, SetIndex, ToCurrency, ExchangeDate,
                                                             DataModule, Log, KeepOriginal, NameSpace);
}

bool TReportingDocument::MoveValueSet(TDomDocument& XMLDoc, int SetIndex, bool ToEnd, TLog* Log) {
  return ReportingDocumentAutoFill().MoveValueSet(*this, XMLDoc, SetIndex, ToEnd, Log);
}

bool TReportingDocument::AddMissingReporterData(TDomDocument& XMLDoc) {
  return ReportingDocumentAutoFill().AddMissingReporterData(*this, XMLDoc);
}

bool TReportingDocument::AutoCreateDivision(const QString& ReporterCode, TEngineWarehouseDataModule* DataModule,
                                            TDateTime Date, TLog* Log) {
  return ReportingDocumentAutoFill().AutoCreateDivision(*this, ReporterCode, DataModule, Date, Log);
}

void TReportingDocument::StoreReporterCompany(const std::shared_ptr<IXMLNode>& ReporterData,
                                              TEngineWarehouseDataModule* DataModule, TDateTime Date, TLog* Log) {
  ReportingDocumentAutoFill().StoreReporterCompany(*this, ReporterData, DataModule, Date, Log);
}

std::vector<std::shared_ptr<IWarehouseFinding>> TReportingDocument::WarehouseFindings() const {
  std::vector<std::shared_ptr<IWarehouseFinding>> findings;
  for (const auto& finding : {DoubleInvoiceFinding, DoubleSupplierInvoiceFinding})
    if (finding) findings.push_back(finding);
  return findings;
}

bool TReportingDocument::IsDoubleSupplierInvoiceNumber(const QString& ReporterCode, const QString& SupplierCode,
                                                       const QString& SupplierInvoiceNumber, TDateTime InvoiceDate,
                                                       TEngineWarehouseDataModule* DataModule) {
  return ReportingDocumentAutoFill().IsDoubleSupplierInvoiceNumber(*this, ReporterCode, SupplierCode,
                                                                  SupplierInvoiceNumber, InvoiceDate, DataModule);
}
