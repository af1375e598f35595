/*
 * Fills in a missing reporter from one of the document's parties, stores reporter data as a
 * company and creates divisions for unknown reporter codes. The three functions share no state:
 * the first changes only the XML, while the other two write to the warehouse through the data
 * module they are given. Failures take different ways out, since a malformed type or missing
 * reporter data raises, whereas AutoCreateDivision records a finding in the document and returns
 * false.
 */
#include "document_processing/autofill/reporter_data.h"

#include "foundation/company_records.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"
#include "reporting_document/binding/reporting_company.h"
#include "reporting_document/binding/xml_node.h"
#include "document_processing/validation/error_recording.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_locks.h"
#include "warehouse/store/store_support.h"

#include <QRegularExpression>

bool AddMissingReporterData(TDomDocument& XMLDoc) {
  const TDomNode reporter = XMLDoc.SelectSingleNode(QStringLiteral("descendant::ReporterID"));
  // An empty ReporterID counts as missing. It is not removed; the new one is added as the first
  // child of the root.
  if (!reporter.IsNull() && !reporter.Text().isEmpty()) return false;
  const TDomNode typeNode = XMLDoc.SelectSingleNode(QStringLiteral("descendant::DocumentType"));
  if (typeNode.IsNull()) return false;
  bool numeric = false;
  const int type = typeNode.Text().trimmed().toInt(&numeric);
  // Raises only for a type that is there but is not a number. A number outside 0 to 3 returns
  // false and leaves the document unchanged.
  if (!numeric) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(typeNode.Text()));
  const bool sale = type == 0 || type == 2;
  const bool purchase = type == 1 || type == 3;
  if (!sale && !purchase) return false;

  TDomNode root = XMLDoc.DocumentElement();
  bool added = false;
  const TDomNode party =
      XMLDoc.SelectSingleNode(sale ? QStringLiteral("descendant::SupplierData") : QStringLiteral("descendant::CustomerData"));
  TDomNode reporterData;
  if (!party.IsNull()) {
    const TDomNode country = party.FirstChildElement(QStringLiteral("Country"));
    if (!country.IsNull() && !country.Text().trimmed().isEmpty()) {
      reporterData = XMLDoc.CreateElement(QStringLiteral("ReporterData"));
      // Clones are added, so the party keeps its own children and stays in the document as
      // supplier or customer.
      for (const TDomNode& child : party.ChildNodes()) reporterData.AppendChild(child.CloneNode(true));
      root.InsertBefore(reporterData, root.FirstChild());
      added = true;
    } else if (!country.IsNull()) {
      TDomNode properties = XMLDoc.SelectSingleNode(QStringLiteral("descendant::InvoiceProperties"));
      // Only a party directly under InvoiceProperties is taken out, and only when its Country
      // element is there but blank. The removal alone does not make the result true.
      if (!properties.IsNull() && party.ParentNode() == properties) properties.RemoveChild(party);
    }
  }
  const TDomNode code =
      XMLDoc.SelectSingleNode(sale ? QStringLiteral("descendant::SupplierID") : QStringLiteral("descendant::CustomerID"));
  if (!code.IsNull()) {
    TDomNode id = XMLDoc.CreateElement(QStringLiteral("ReporterID"));
    id.SetText(code.Text());
    // Inserted after ReporterData and again before the first child, so ReporterID ends up in front
    // of it.
    root.InsertBefore(id, root.FirstChild());
    added = true;
  }
  return added;
}

bool StoreReporterCompany(const std::shared_ptr<IXMLNode>& ReporterData, TEngineWarehouseDataModule& DataModule,
                          TDateTime Date) {
  if (!ReporterData) throw Exception(QStringLiteral("The document has no reporter data"));
  QString text = ReporterData->XML();
  // The company is loaded from a CompanyData element, so the reporter's XML is renamed as text
  // first.
  text.replace(QRegularExpression(QStringLiteral("ReporterData"), QRegularExpression::CaseInsensitiveOption),
               QStringLiteral("CompanyData"));
  TReportingCompany company;
  company.LoadFromXMLString(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + text);
  TCompanyStore(DataModule).StoreCompany(&company, Date, -1, false, true);
  return true;
}

bool AutoCreateDivision(TReportingDocument& Document, const QString& ReporterCode,
                        TEngineWarehouseDataModule& DataModule, TLog* Log, TDateTime Date) {
  const QString code = ReporterCode.trimmed();
  if (StoreSetting(rsAutocreatedivisions) != QLatin1String("1")) return false;
  TCompanyStore companies(DataModule);
  if (companies.GetCompanyID(code, Date, -1) != -1) return false;
  const QString separator = StoreSetting(rsAutocreatedivisionsseperator);
  // The first separator splits the code: with "-" as separator, 100-A-1 gives the parent 100 and
  // the name "100 - A-1". An empty separator is ruled out beforehand, because indexOf would find
  // it at position 0.
  const qsizetype at = separator.isEmpty() ? -1 : code.indexOf(separator);
  if (at < 0) return false;
  const QString parentCode = code.left(at).trimmed();
  const QString divisionName = code.left(at) + QStringLiteral(" - ") + code.mid(at + separator.size());

  const int parentID = companies.GetCompanyID(parentCode, Date, -1);
  if (parentID == -1) {
    AddError(Document, Log, etREPDATA, QString(), QString(), QStringLiteral("Unknown user: ") + parentCode, etError,
             QStringLiteral("Unknown user"));
    return false;
  }
  // The division, its link and its VAT numbers are made in one transaction, once against every
  // other copy of the program: one that made the division meanwhile leaves it known, as if it
  // had been known from the start.
  TWarehouseLocks locks;
  // The lock is on the new division's code, not on the parent's. The locks are declared before the
  // transaction and so are destroyed after it.
  locks.Add(TCompanyStore::CompanyIdentity(code));
  TWarehouseTransaction transaction(DataModule, locks);
  // Looked up again because the first answer dates from before the locks were taken.
  if (const int made = companies.FindCompanyID(code, Date, -1); made != -1) {
    transaction.Commit();
    companies.NoteCompanyID(code, Date, -1, made);
    return false;
  }
  TCompanyRecordStore records(DataModule);
  std::unique_ptr<TCompanies> division = records.GetCompany(parentID);
  if (!division) division = std::make_unique<TCompanies>();
  // The record is a copy of the parent's, so its ID must go before the save, or the division would
  // carry the parent's identity. Fields not set here carry over from the parent; without a parent
  // record they start from an empty TCompanies.
  division->ID = -1;
  division->Code = code;
  division->Name = divisionName;
  division->SetReporterType(ctAutomaticCreatedDivision);
  QString errorText;
  const int newID = records.SaveCompany(*division, errorText);
  if (newID < 0) {
    // Leaves without a Commit, and before a link or VAT numbers are made for a division that was
    // not saved.
    AddError(Document, Log, etREPDATA, QString(), QString(), QStringLiteral("Invalid company data: ") + errorText,
             etError, QStringLiteral("Invalid company data"));
    return false;
  }
  TCompanyCombinations link;
  link.ID = -1;
  link.CompanyID = parentID;
  // The link and the VAT number copy both need the ID that SaveCompany returned, so the save has
  // to come first; a single Commit then closes all three writes.
  link.DivisionID = newID;
  TCompanyCombinationStore(DataModule).SaveCompanyCombination(link);
  TVATNumberStore(DataModule).CopyVATNumberData(parentID, newID);
  transaction.Commit();
  return true;
}
