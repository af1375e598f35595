#pragma once
// Single values that auto-fill, validation and the store read of a reporting document or of its
// reporter company: the transaction and exchange-rate dates, the reporter code, the document's
// UUID, two currency options of the company and the country of the VAT number the reporter
// uses on the document. Apart from the two company options, failures give a fixed value.

#include "foundation/country.h"
#include "foundation/date_time.h"

#include <QString>

class TDocumentPlaces;
class TDomDocument;
class TEngineWarehouseDataModule;
class TReportingDocument;

// Companies.CurrencyPriority and Companies.UseFirstCurrencyIfValid of the company; a failing
// query raises.
int GetCurrencyPriority(int CompID, TEngineWarehouseDataModule& DataModule);
int GetUseFirstCurrencyIfValid(int CompID, TEngineWarehouseDataModule& DataModule);

// The date of the TransactionDate text: -1 for an empty text, 0 when the element cannot be read
// or its text is no date.
TDateTime GetTransactionDate(TReportingDocument& Document);
// The date of InvoiceProperties/ExchangeRateDate; -1 when it is empty, missing, unreadable or
// no date.
TDateTime GetExchangeRateDate(TReportingDocument& Document);
// Text := the text of ReporterID; empty when it cannot be read.
void GetXMLReporterID(TReportingDocument& Document, QString& Text);
// The trimmed text of ZarnUUID, else of a root child "ZARNUUID"; empty when there is none.
QString GetZarnUUID(TReportingDocument& Document);

// The country of the VAT number that the reporter uses on the document: from
// CountryVATNumberUsedBySupplier when it sells (FlowOut), else CountryVATNumberUsedByCustomer.
// With CheckCompany the company's home country wins unless the company is registered in that
// country with a registration of type "1", or that country is its home. A failure gives the
// company's stored country (when CompanyID is not -1).
TCountry GetCountryOfUsedVATNumber(bool FlowOut, const TDomDocument& XMLDoc, int CompanyID,
                                   TEngineWarehouseDataModule* DataModule, bool CheckCompany);
// The same, with the used-number element looked up among the places of a pass.
TCountry GetCountryOfUsedVATNumber(bool FlowOut, TDocumentPlaces& Places, int CompanyID,
                                   TEngineWarehouseDataModule* DataModule, bool CheckCompany);
