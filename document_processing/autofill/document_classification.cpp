/*
 * Sorts a document into a type by the elements it holds, and reads reporting and trade countries
 * from its content. DetermineDocumentType works on the bound nodes and may write into them to
 * repair an SAP document. The hold check works on the filled DOM instead and gathers its countries
 * through CollectNodeTexts. GetPurchaseAndSaleCountries needs only the VAT codes of the lines and
 * the combinations of the company.
 */
#include "document_processing/autofill/document_classification.h"

#include "foundation/date_utils.h"
#include "reporting_document/binding/xml_node.h"
#include "reporting_document/document/reporting_document.h"
#include "warehouse/store/documents_on_hold.h"
#include "warehouse/store/vat_code_classification.h"

namespace {

// One of these under the root is enough to show that the document brings its own reporting lines;
// DocumentType is then not looked at.
const char* const kGeneratedNodes[] = {"VATReturn",   "IntrastatReturn",      "ExtrastatReturn",      "Ledger",
                                       "CutomerListing", "ReverseChargeListing", "QuarterlySalesListing"};

}  // namespace

void DetermineDocumentType(TReportingDocument& Document) {
  TReportingDocumentType type = rdtUnknown;
  const auto root = Document.GetInterface();
  if (!root) {
    Document.SetReportingDocumentType(rdtWrongDocument);
    return;
  }
  auto has = [&](const char* name) { return root->FindChildNode(QLatin1String(name)) != nullptr; };
  const auto properties = root->FindChildNode(QStringLiteral("InvoiceProperties"));
  // This one reference decides both whether the document is from SAP and which clearing number it
  // has.
  const auto firstReference = properties ? properties->FindChildNode(QStringLiteral("AdditionalDocumentReference")) : nullptr;
  const bool hasSAPType = firstReference && !firstReference->GetAttribute(QStringLiteral("SAPDocumentType")).isEmpty();
  const bool hasLines = properties && properties->FindChildNode(QStringLiteral("InvoiceLines")) != nullptr;

  bool generated = false;
  for (const char* name : kGeneratedNodes) generated = generated || has(name);
  if (!generated) {
    type = rdtLevel2;
    const auto typeNode = properties ? properties->FindChildNode(QStringLiteral("DocumentType")) : nullptr;
    bool numeric = false;
    int d = -1;
    if (typeNode && typeNode->IsTextElement()) d = typeNode->Text().trimmed().toInt(&numeric);
    // Reached when DocumentType is missing, holds more than text or is no integer, such as "A1".
    // Only an SAP document is repaired; any other is wrong.
    if (!numeric) {
      if (hasSAPType && properties) {
        properties->ChildNodeByName(QStringLiteral("DocumentType"))->SetText(QStringLiteral("70"));
        const auto customer = properties->FindChildNode(QStringLiteral("CustomerID"));
        // The supplier stands in for the customer only in this repair; an SAP document with a
        // readable type keeps an empty CustomerID.
        if (!customer || customer->Text().isEmpty()) {
          const auto supplier = properties->FindChildNode(QStringLiteral("SupplierID"));
          properties->ChildNodeByName(QStringLiteral("CustomerID"))->SetText(supplier ? supplier->Text() : QString());
        }
        d = 70;
      } else {
        type = rdtWrongDocument;
        d = -1;
      }
    }
    // Type 90 needs a clearing number and no invoice lines to be a clearing document. Without the
    // number it is wrong; with both number and lines it stays rdtUnknown.
    if (d == 90) {
      type = rdtUnknown;
      const QString clearing =
          firstReference ? firstReference->GetAttribute(QStringLiteral("ClearingDocumentNumber")).trimmed() : QString();
      if (!firstReference) type = rdtWrongDocument;
      if (!hasLines && !clearing.isEmpty()) {
        type = rdtLevel2SAPClearing;
      } else if (clearing.isEmpty()) {
        type = rdtWrongDocument;
      }
    } else if (hasSAPType && !hasLines) {
      // This also catches a document whose type was just set to 70 but which has no lines.
      type = rdtWrongDocument;
    }
  } else if (!has("VATReturn") && !has("Ledger") && !has("CutomerListing") && !has("ReverseChargeListing") &&
             !has("QuarterlySalesListing")) {
    // A document with both returns counts as Intrastat. If a VAT return, ledger or listing stands
    // beside them, this branch is not reached and the type stays rdtUnknown.
    if (has("IntrastatReturn")) {
      type = rdtLevel1Intrastat;
    } else if (has("ExtrastatReturn")) {
      type = rdtLevel1Extrastat;
    }
  }
  Document.SetReportingDocumentType(type);
}

// The list is added to and not cleared, so the hold check can gather six country elements into one
// list without duplicates.
void CollectNodeTexts(QStringList& List, const std::vector<TDomNode>& Nodes) {
  for (const TDomNode& node : Nodes) {
    const QString text = node.Text();
    if (text.trimmed().isEmpty() || List.contains(text, Qt::CaseInsensitive)) continue;
    List << text;
  }
}

bool CheckIfAReportingCountryIsOnHold(TReportingDocument& Document, TEngineWarehouseDataModule& DataModule,
                                      TDateTime& MaxHoldDate, TCountry& aCountry) {
  // Reset first, so that each return of False leaves laNoCountry. MaxHoldDate is written only
  // together with True.
  aCountry = laNoCountry;
  if (!Document.FActualDomDoc) return false;
  const TDomDocument& dom = *Document.FActualDomDoc;
  const TDomNode dateNode = dom.SelectSingleNode(QStringLiteral("./ReportingDocument/TransactionDate"));
  const TDateTime date = ParseISOOrDottedDate(dateNode.IsNull() ? QString() : dateNode.Text());
  QStringList countries;
  for (const char* name : {"VATReturnCountry", "LedgerCountry", "IntrastatCountry", "QuarterlySalesListingCountry",
                           "CustomerListingCountry", "ExtrastatCountry"})
    CollectNodeTexts(countries, dom.SelectNodes(QStringLiteral("descendant::") + QLatin1String(name)));
  if (countries.isEmpty()) return false;
  TDateTime holdDate = 0;
  TCountry heldCountry = laNoCountry;
  if (!TDocumentsOnHold(DataModule).IsOneOfCountriesOnHold(date, countries, holdDate, heldCountry)) return false;
  MaxHoldDate = holdDate;
  aCountry = heldCountry;
  return true;
}

bool GetPurchaseAndSaleCountries(int UserID, const TDomDocument& XMLDoc, TCountry& SaleCountry,
                                 TCountry& PurchaseCountry, TEngineWarehouseDataModule& DataModule) {
  bool sawPurchase = false, sawSale = false;
  TVATCodeClassification classification(DataModule);
  for (const TDomNode& code : XMLDoc.SelectNodes(QStringLiteral("descendant::LineVATCode"))) {
    TCountry inCountry = laNoCountry;
    // When several lines have the same flow, the country of the last one read is kept.
    const QChar flow = classification.GetReportingCombinationFlow(UserID, code.Text(), inCountry);
    const bool other = code.HasAttribute(QStringLiteral("OtherTaxCountry"));
    const TCountry otherCountry = other ? CodeToCountry(code.GetAttribute(QStringLiteral("OtherTaxCountry")), laNoCountry)
                                        : laNoCountry;
    if (flow == QLatin1Char('P')) {
      PurchaseCountry = inCountry;
      sawPurchase = true;
      // Piece sets OtherTaxCountry when it splits a document per currency, because the lines of
      // the other side may be in the other piece. The first such line settles both countries.
      if (other) {
        SaleCountry = otherCountry;
        return true;
      }
    } else if (flow == QLatin1Char('S')) {
      SaleCountry = inCountry;
      sawSale = true;
      if (other) {
        PurchaseCountry = otherCountry;
        return true;
      }
    }
  }
  // The country parameters may have been changed even when this is False, so callers must look at
  // the result first.
  return sawPurchase && sawSale;
}
