/*
 * Writes a MossReturn element with a declaring and a transaction country for each combination
 * flagged tmYes. MossReturnStep passes in the places of the running pass, while the shorter
 * overload builds its own from the document; both end in the same loop.
 */
#include "document_processing/autofill/moss_return_lines.h"

#include "foundation/country.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "reporting_document/document/reporting_document.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/master_data/company_record_store.h"

void AddMossReturns(const TReportingCombinationList& Combinations, TDomDocument& XMLDoc,
                    TEngineWarehouseDataModule* DataModule, int ReporterCompanyID) {
  TDocumentPlaces places(XMLDoc);
  AddMossReturns(Combinations, XMLDoc, places, DataModule, ReporterCompanyID);
}

void AddMossReturns(const TReportingCombinationList& Combinations, TDomDocument& XMLDoc, TDocumentPlaces& Places,
                    TEngineWarehouseDataModule* DataModule, int ReporterCompanyID) {
  for (const auto& combination : Combinations) {
    // Empty pointers are skipped, as is every flag value other than tmYes.
    if (!combination || combination->MiniOneStopShop() != tmYes) continue;
    const TDomNode moss = Places.AddReportingElement(XMLDoc, QStringLiteral("MossReturn"));
    const TDomNode supplierCountry = Places.Find(QStringLiteral("./ReportingDocument/InvoiceProperties/SupplierData/Country"));
    TCountry declaring = supplierCountry.IsNull() ? laNoCountry : CodeToCountry(supplierCountry.Text(), laNoCountry);
    // The company record is read only when the supplier's country is missing or unknown. Without a
    // data module the country stays laNoCountry, and the element is still written with whatever
    // code that gives.
    if (declaring == laNoCountry && DataModule)
      declaring = TCompanyRecordStore(*DataModule).GetCompanyCountry(ReporterCompanyID);
    TDomNode node;
    AddChildElement(XMLDoc, moss, node, QStringLiteral("MOSSReturnCountry"));
    node.SetText(CountryToCode(declaring));
    AddChildElement(XMLDoc, moss, node, QStringLiteral("TransactionCountry"));
    node.SetText(CountryToCode(combination->Country()));
  }
}

TAutoFillStepResult MossReturnStep(TAutoFillPass& Pass, TAutoFillLine& Line) {
  // The document's own reporter wins when its ID is positive: with ReporterID 0 and CompanyID 12,
  // company 12 is used.
  const int reporter = Pass.Document.ReporterID() > 0 ? Pass.Document.ReporterID() : Pass.CompanyID;
  AddMossReturns(Line.Combinations, Pass.WorkingDOM, Pass.Places, Pass.DataModule, reporter);
  return TAutoFillStepResult::Continue;
}
