#pragma once
// Smaller checks and corrections of a reporting document that the validation driver, the general
// validation, auto-fill and the Intrastat checks call at their own places: the service code of
// Italian EC-listing lines, the exchange rate between two value sets against the warehouse's,
// Intrastat data taken from referenced documents, tax codes of fiscal units, the payment method
// of clearing information, taxable amounts that count as VAT, and a country's low-value limit.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "platform/xml_dom.h"
#include "reporting_document/binding/reporting_document_binding.h"

#include <memory>

class TDocumentPlaces;
class TLog;
class TEngineWarehouseDataModule;
class TReportingDocument;
class TReportingCombination;

// Raises "A Servicecode for EC listing services is required in Italy." for an Italian service
// line (listing line type 3 or 4) without service code, when the check is switched on.
void ValidateQuarterlySalesListing(TReportingDocument& Document, TLog* Log,
                                   const std::shared_ptr<IXMLReportingDocument_QuarterlySalesListing>& Line,
                                   TEngineWarehouseDataModule* DataModuleToUse);
// Warns when the rate between the totals of two value sets of different currencies deviates
// more than allowed from the warehouse's rate, or when the warehouse has no rate.
void CheckAbnormalExchangeRate(TReportingDocument& Document,
                               const std::shared_ptr<IXMLReportingDocument_InvoiceProperties_InvoiceValues>& ValueSet,
                               const std::shared_ptr<IXMLReportingDocument_InvoiceProperties_InvoiceValues>& OtherValueSet,
                               TLog* Log, TEngineWarehouseDataModule& DataModuleToUse);
// Takes the Intrastat data of every detail that names a reference document from the reporter's
// stored line, logging each replaced value in the change log. A module of its own is made when
// none is given.
void UseIntrastatDataFromReferenceDocument(TReportingDocument& Document, TEngineWarehouseDataModule* DataModuleToUse);
// Warns about a fiscal-unit tax code between parties outside one group (and, when asked, about a
// normal code inside one), and about a "|" in Spanish invoice numbers.
void CheckFiscalUnitTaxCode(TReportingDocument& Document, const TReportingCombination& Combination,
                            TDomDocument& XMLDoc, TEngineWarehouseDataModule& DataModuleToUse, TDateTime Date,
                            TLog* Log);
// The same, with the parties and the invoice number looked up among the places of a pass.
void CheckFiscalUnitTaxCode(TReportingDocument& Document, const TReportingCombination& Combination,
                            TDocumentPlaces& Places, TEngineWarehouseDataModule& DataModuleToUse, TDateTime Date,
                            TLog* Log);
// Completes the payment method of clearing information from its default; false (with an error
// recorded) for a Spanish line without one. Raises for a missing document, invoice header or
// line.
bool ClearingInfoValidation(TReportingDocument& Document, TLog* Log, TDomDocument* XMLDoc, int InvoiceLineIndex);
// The same for the invoice line itself, with the invoice header looked up among the places of a
// pass (told when a reference is added to it).
bool ClearingInfoValidation(TReportingDocument& Document, TLog* Log, TDocumentPlaces& Places, const TDomNode& Line);
// For a combination whose taxable amount counts as VAT: moves the line's taxable amounts into
// its VAT (fully deductible), and fills an empty deductible VAT.
void ApplyTaxBaseConvertedToVAT(TReportingDocument& Document, TLog* Log, TDomNode Line,
                                const TReportingCombination* Combination);
// 180 for Great Britain, 200 for euro countries on the date, else 0.
double GetLowValueThreshold(TCountry Country, TDateTime Date);
