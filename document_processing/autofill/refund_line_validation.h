#pragma once
// The checks of one refund line of a reporting document: the refunding country, the currency,
// the kind of document and the language of the description, which some countries restrict.
// Also the test that two countries are both member states at the document's date, and whether
// a supplier's invoice number was already used.

#include "foundation/country.h"
#include "foundation/date_time.h"

#include <QString>

#include <memory>

class IXMLReportingDocument_RefundReturn;
class TEngineWarehouseDataModule;
class TLog;
class TReportingDocument;

// Raises Exception with the reason at the first rule the line breaks; may clear its
// description. Does nothing without a log or a line.
void RefundValidation(TReportingDocument& Document, TLog* Log,
                      const std::shared_ptr<IXMLReportingDocument_RefundReturn>& RefundLine,
                      TEngineWarehouseDataModule& DataModule);
// True when both countries are EU members at the document's transaction date.
bool AreBothEUMembers(TReportingDocument& Document, TCountry CountryA, TCountry CountryB);
// False for an empty number, or when reporter and supplier are the same company; else whether a
// stored document of the supplier carries that supplier invoice number in the calendar year of
// the invoice date. Without a data module one is made for the call.
bool IsDoubleSupplierInvoiceNumber(const QString& ReporterCode, const QString& SupplierCode,
                                   const QString& SupplierInvoiceNumber, TDateTime InvoiceDate,
                                   TEngineWarehouseDataModule* DataModule);
