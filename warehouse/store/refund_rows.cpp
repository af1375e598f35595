#include "warehouse/store/refund_rows.h"

#include "foundation/country.h"
#include "foundation/documents_inbox.h"
#include "foundation/error_codes.h"
#include "foundation/number_utils.h"
#include "reporting_document/binding/reporting_company.h"
#include "sql/query.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/attachments.h"
#include "warehouse/store/document_store.h"
#include "warehouse/store/stored_document_rows.h"

#include <QDir>
#include <QFileInfo>

namespace {

using TInvoiceProperties = IXMLReportingDocument_InvoiceProperties;

// The first of the texts that applies, as a normalised country code: a non-empty text as it is,
// a VAT or tax number of more than two characters by its first two.
QString IssuingCountry(std::initializer_list<std::pair<QString, bool>> Candidates) {
  QString chosen;
  for (const auto& [text, isNumber] : Candidates) {
    if (isNumber ? text.size() > 2 : !text.isEmpty()) {
      chosen = isNumber ? text.left(2) : text;
      break;
    }
  }
  return TDocumentStore::NormalizeCountryCode(chosen);
}

// The file that the name leads to inside the folder; empty for an absolute name, a name that
// leads out of the folder (also through a link) or a file that does not exist.
QString FileInsideFolder(const QString& Folder, QString Name) {
  Name.replace(u'\\', u'/');
  if (Name.isEmpty() || QDir::isAbsolutePath(Name) || Name.contains(QChar(0))) return QString();
  const QString folder = QFileInfo(Folder).canonicalFilePath();
  const QFileInfo file(QDir(Folder).filePath(Name));
  const QString path = file.canonicalFilePath();
  if (folder.isEmpty() || path.isEmpty() || !file.isFile() || !path.startsWith(folder + u'/')) return QString();
  return path;
}

}  // namespace

void WriteRefundRows(TStoredDocumentRows& Rows) {
  if (!HasChildElement(Rows.Root, "RefundReturn")) return;
  const TDatabaseType db = Rows.Module.GetDatabaseType();
  auto invoiceText = [&](const char* name) { return Rows.HeaderText(QString::fromLatin1(name)); };
  const auto list = Rows.Root->RefundReturn();
  for (int i = 0; i < list->Count(); ++i) {
    const auto line = list->Items(i);
    auto text = [&](const char* name) { return ChildElementText(line, QString::fromLatin1(name)); };
    auto number = [&](const char* name, double (IXMLReportingDocument_RefundReturn::*read)()) {
      return ChildNumber(line, name, [&] { return (line.get()->*read)(); });
    };
    if (CodeToCountry(text("RefundCountry"), laNoCountry) == laNoCountry) continue;

    TInsertQuery insert(QStringLiteral("RefundListing"), db);
    insert.AddIntegerField(QStringLiteral("DocumentID"), Rows.DocumentID);
    insert.AddStringField(QStringLiteral("RefundCountry"), text("RefundCountry"));
    insert.AddUnicodeStringField(QStringLiteral("SupplierInvoiceNumber"), invoiceText("SupplierInvoiceNumber"));
    QString taxNumber, taxCountry;
    {
      TReportingCompany supplier;
      TCompanyStore(Rows.Module).GetCompany(Rows.SupplierCompanyID, &supplier);
      const auto data = supplier.GetInterface();
      insert.AddUnicodeStringField(QStringLiteral("SupplierCode"), data->UserID());
      insert.AddUnicodeStringField(QStringLiteral("SupplierName"), data->Name());
      insert.AddUnicodeStringField(QStringLiteral("SupplierAddress"), data->Address());
      insert.AddUnicodeStringField(QStringLiteral("SupplierAddress_Nr"), data->HouseNumber());
      insert.AddUnicodeStringField(QStringLiteral("SupplierAddress_POBox"), data->POBox());
      insert.AddUnicodeStringField(QStringLiteral("SupplierAddress_Zip"), data->ZIP());
      insert.AddUnicodeStringField(QStringLiteral("SupplierAddress_City"), data->City());
      insert.AddUnicodeStringField(QStringLiteral("SupplierCountry"), data->Country());
      TCompanyRecordStore(Rows.Module)
          .GetCompanyTaxNumberDetails(Rows.SupplierCompanyID, CodeToCountry(invoiceText("CountryVATNumberUsedBySupplier").left(2), laNoCountry),
                                      taxNumber, taxCountry);
      // What the invoice leaves open comes from the supplier's first registration.
      if (data->VATNumber()->Count() > 0) {
        const auto first = data->VATNumber()->Items(0);
        if (Rows.SupplierVATNumber.trimmed().isEmpty()) Rows.SupplierVATNumber = first->VATNumber();
        if (taxNumber.trimmed().isEmpty()) taxNumber = first->TaxNumber();
        if (taxCountry.trimmed().isEmpty()) taxCountry = first->TaxNumberCountry();
      }
    }
    const QString vatNumber = Rows.SupplierVATNumber;
    insert.AddUnicodeStringField(QStringLiteral("SupplierVATNumber"), vatNumber);
    insert.AddUnicodeStringField(QStringLiteral("SupplierTaxNumber"), taxNumber);
    insert.AddUnicodeStringField(QStringLiteral("SupplierTAXNumberIssuedBy"),
                                 IssuingCountry({{taxCountry, false}, {vatNumber, true}, {taxNumber, true},
                                                 {text("SupplierVATNumberIssuedBy"), false}}));
    insert.AddDateField(QStringLiteral("InvoiceDate"), YearMonthDayDate(invoiceText("InvoiceDate")));
    insert.AddUnicodeStringField(QStringLiteral("InvoiceNumber"), invoiceText("InvoiceNumber"));
    using R = IXMLReportingDocument_RefundReturn;
    insert.AddDoubleField(QStringLiteral("TaxableBasis"), number("TaxableBasis", &R::TaxableBasis), 4);
    insert.AddDoubleField(QStringLiteral("VAT"), number("VAT", &R::VAT), 4);
    insert.AddDoubleField(QStringLiteral("VATAmount"), number("VATAmount", &R::VATAmount), 4);
    insert.AddDoubleField(QStringLiteral("VATDeductible"), number("VATDeductible", &R::VATDeductible), 4);
    insert.AddUnicodeStringField(QStringLiteral("Currency"), text("Currency"));
    insert.AddDoubleField(QStringLiteral("DeductionRate"), number("DeductionRate", &R::DeductionRate), 4);
    insert.AddUnicodeStringField(QStringLiteral("NatureOfItem"), text("NatureOfItem"));
    insert.AddUnicodeStringField(QStringLiteral("VATCode"), text("ProducedByVATCode"));
    insert.AddUnicodeStringField(QStringLiteral("Description"), text("Description"));
    insert.AddUnicodeStringField(QStringLiteral("SupplierVATNumberIssuedBy"),
                                 IssuingCountry({{text("SupplierVATNumberIssuedBy"), false}, {vatNumber, true}, {taxNumber, true},
                                                 {taxCountry, false}}));
    insert.AddIntegerField(QStringLiteral("RefundDocumentType"), line->RefundDocumentType());
    insert.AddUnicodeStringField(QStringLiteral("DescriptionLanguage"), text("DescriptionLanguage"));
    insert.AddUnicodeStringField(QStringLiteral("ImportDocumentNumber"), text("ImportDocumentNumber"));
    insert.AddUnicodeStringField(QStringLiteral("ImportReferenceInformation"), text("ImportReferenceInformation"));
    insert.AddDoubleField(QStringLiteral("ProRata"), number("ProRata", &R::ProRata), 2);
    insert.AddUnicodeStringField(QStringLiteral("RefundingCountry"), text("RefundingCountry"));
    Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
  }
}

void WriteMossReturnRows(TStoredDocumentRows& Rows) {
  const std::shared_ptr<IXMLReportingDocument_MossReturnList> list = Rows.Root ? Rows.Root->MossReturn() : nullptr;
  if (!list) return;
  const TDatabaseType db = Rows.Module.GetDatabaseType();
  for (int i = 0; i < list->Count(); ++i) {
    const auto entry = list->Nodes(i);
    const QString country = ChildElementText(entry, QStringLiteral("MOSSReturnCountry"));
    if (CodeToCountry(country, laNoCountry) == laNoCountry) continue;
    TInsertQuery insert(QStringLiteral("MossReturn"), db);
    insert.AddIntegerField(QStringLiteral("DocumentID"), Rows.DocumentID);
    insert.AddStringField(QStringLiteral("MossReturnCountry"), country);
    insert.AddStringField(QStringLiteral("TransactionCountry"), ChildElementText(entry, QStringLiteral("TransactionCountry")));
    Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
  }
}

void WriteScannedDocumentAttachment(TStoredDocumentRows& Rows) {
  const auto properties = ChildElementAs<TInvoiceProperties>(Rows.Root, QStringLiteral("InvoiceProperties"));
  if (!HasChildElement(properties, "AdditionalDocumentReference")) return;
  const auto reference = properties->AdditionalDocumentReference()->Items(0);
  if (!reference->HasAttribute(QStringLiteral("ScannedDocumentFileName"))) return;
  const QString name = reference->GetAttribute(QStringLiteral("ScannedDocumentFileName"));

  TAttachment attachment;
  attachment.AttachmentUUID = Rows.UUID;
  attachment.AttachmentType = atDocument;
  attachment.AttachmentName = QFileInfo(QString(name).replace(u'\\', u'/')).fileName();
  attachment.AttachmentDescription = reference->GetAttribute(QStringLiteral("ScannedDocumentFileDescription"));
  const QString file = FileInsideFolder(GetDocumentsInboxFolder(), name);
  bool read = false;
  if (!file.isEmpty()) {
    const qint64 size = QFileInfo(file).size();
    attachment.LoadAttachment(file, false);
    read = attachment.AttachmentData.size() == size && QFileInfo::exists(file);
    if (!read) attachment.AttachmentData.clear();
  }
  TAttachments attachments(Rows.Module);
  // A document delivered again (redelivered) keeps the attachment of its first delivery, tied by
  // its UUID, while its file has left the folder: no empty copy of it is added.
  if (!read && attachments.HasAttachment(attachment.AttachmentUUID, attachment.AttachmentName)) return;
  Rows.LastStatement = QStringLiteral("SaveAttachmentToDatabase");
  // An attachment that is not stored does not stop the store; its file then stays.
  if (attachments.SaveAttachmentToDatabase(attachment) && read) Rows.FilesToRemoveAfterCommit << file;
}
