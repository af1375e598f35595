#pragma once
// The SAP reconciliation of one purchase-order number or one financial-document (FI) number of
// a fiscal year: an HTML page with the company's Intrastat documents on one side and its VAT
// invoices on the other, tied together by the cross-reference table IntrastatToVATReference.
// An invoice is listed only when it produced a taxable-basis box in the VAT country (and, when
// box names are given, one of those boxes). Every text of the page is escaped; dates are ISO.

#include "foundation/country.h"

#include <QString>

class TEngineWarehouseDataModule;

class TSAPNumberReconciliation {
 public:
  explicit TSAPNumberReconciliation(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The fiscal year runs from 1 January to 31 December of FiscalYear. Database errors raise.
  QString GenerateSAPReconciliationForPONumber(int UserID, const QString& PONumber, int FiscalYear, TCountry VATCountry,
                                               const QString& BoxVAT, const QString& BoxVATCorrections);
  QString GenerateSAPReconciliationForFINumber(int UserID, const QString& FINumber, int FiscalYear, TCountry VATCountry,
                                               const QString& BoxVAT, const QString& BoxVATCorrections);

  // The statements of the two sides (in the house style, before the dialect's rewrite).
  QString PONumberIntrastatStatement(int UserID, const QString& PONumber, int FiscalYear);
  QString PONumberInvoiceStatement(int UserID, const QString& PONumber, int FiscalYear, TCountry VATCountry,
                                   const QString& BoxVAT, const QString& BoxVATCorrections);
  QString FINumberIntrastatStatement(int UserID, const QString& FINumber, int FiscalYear);
  QString FINumberInvoiceStatement(int UserID, const QString& FINumber, int FiscalYear, TCountry VATCountry,
                                   const QString& BoxVAT, const QString& BoxVATCorrections);

 private:
  QString CompanyTitle(int UserID);
  QString BoxCountCondition(TCountry VATCountry, const QString& BoxVAT, const QString& BoxVATCorrections) const;
  QString Page(int UserID, const QString& Number, int FiscalYear, bool PONumber, const QString& IntrastatStatement,
               const QString& InvoiceStatement);

  TEngineWarehouseDataModule& Module;
};
