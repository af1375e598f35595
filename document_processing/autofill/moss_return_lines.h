#pragma once
// The mini one-stop-shop lines of an invoice line: one MossReturn element per combination of
// the line that is flagged for the one-stop shop, naming the declaring country (the supplier's,
// else the reporter company's) and the country of consumption.

#include "document_processing/autofill/autofill_pass.h"

class TEngineWarehouseDataModule;

// Adds the MossReturn elements of the combinations to the document root of XMLDoc;
// ReporterCompanyID gives the declaring country when the supplier has none.
void AddMossReturns(const TReportingCombinationList& Combinations, TDomDocument& XMLDoc,
                    TEngineWarehouseDataModule* DataModule, int ReporterCompanyID);
// The same, with the supplier's country and the place of the new elements among the places of a
// pass.
void AddMossReturns(const TReportingCombinationList& Combinations, TDomDocument& XMLDoc, TDocumentPlaces& Places,
                    TEngineWarehouseDataModule* DataModule, int ReporterCompanyID);
// The last reporting step of a line.
TAutoFillStepResult MossReturnStep(TAutoFillPass& Pass, TAutoFillLine& Line);
