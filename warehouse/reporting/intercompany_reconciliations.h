#pragma once
// The reconciliations within a group of companies that all report through the warehouse
// (ReporterType 1): for every pair of their VAT numbers, what the seller declared in its EC
// sales listing against what the buyer declared as acquisitions (the EC reconciliation), or the
// invoices of both sides (the intercompany reconciliation), in one currency, with the invoices
// behind one pair. The pair and detail reports are SQL Server batches and run only there.

#include "foundation/currency.h"
#include "foundation/date_time.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;
class TWarehouseQuery;

// One pair of VAT numbers with the amounts that either side declared.
class TInterCompanyReconLine {
 public:
  void Assign(const TInterCompanyReconLine& aLine) { *this = aLine; }

  double AmountFrom = 0;
  TCurrency AmountFromCurrency = cuNoCurrency;
  double AmountTo = 0;
  TCurrency AmountToCurrency = cuNoCurrency;
  QString VATNumberFrom;
  QString VATNumberTo;
  QString CompanyCodeFrom;
  QString CompanyNameFrom;
  QString CompanyCodeTo;
  QString CompanyNameTo;
};

// One invoice (or EC-listing line) behind a pair.
class TInterCompanyReconDetails {
 public:
  void Assign(const TInterCompanyReconDetails& Details) { *this = Details; }

  QString InvoiceNumber;
  QString SupplierInvoiceNumber;
  double ValueExclVAT = 0;
  TDateTime TransactionDate = 0;
  TDateTime InvoiceDate = 0;
  int ListingType = 0;  // EC: 0 sales, 1 purchases; intercompany: the stored document type
  int CompanyID = 0;
};

using TInterCompanyReconLines = std::vector<std::unique_ptr<TInterCompanyReconLine>>;
using TInterCompanyReconDetailsList = std::vector<std::unique_ptr<TInterCompanyReconDetails>>;

class TIntercompanyReconciliations {
 public:
  explicit TIntercompanyReconciliations(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Append one line per pair; on any database but SQL Server they raise Exception.
  void GenerateECReconciliation(TInterCompanyReconLines& aReport, TDateTime StartDate, TDateTime EndDate,
                                TCurrency Currency);
  void GenerateIntercompanyReconciliation(TInterCompanyReconLines& aReport, TDateTime StartDate, TDateTime EndDate,
                                          TCurrency Currency);
  // Adds the ISO code of the currency, at the date, of every country in which a reporting
  // company holds a VAT number, each once.
  void GetCurrenciesForReconciliation(QStringList& Currencies, TDateTime StartDateTransactions);
  // Append the invoices behind one pair with the totals of the sales (types 0 and 2) and of the
  // purchases. SQL Server batches: other databases raise their error.
  void GetECReconciliationDetails(TInterCompanyReconDetailsList& ReconDetailsList, const QString& VATNumberFrom,
                                  const QString& VATNumberTo, const QString& Currency, TDateTime StartDate,
                                  TDateTime EndDate, double& TotalSales, double& TotalPurchase);
  void GetIntercompanyReconciliationDetails(TInterCompanyReconDetailsList& ReconDetailsList,
                                            const QString& VATNumberFrom, const QString& VATNumberTo,
                                            const QString& Currency, TDateTime StartDate, TDateTime EndDate,
                                            double& TotalSales, double& TotalPurchase);
  // A pooled query with the EC-listing totals per country and customer VAT number of one
  // listing type (0 sales, 1 purchases) towards reporting companies; set, not opened: the caller
  // opens and closes it.
  TWarehouseQuery* GetIntercompanyICData(int DataKind, TDateTime StartDate, TDateTime EndDate);

  // The batches as they are sent.
  QString ECReconciliationBatch(TDateTime StartDate, TDateTime EndDate, TCurrency Currency) const;
  QString IntercompanyReconciliationBatch(TDateTime StartDate, TDateTime EndDate, TCurrency Currency) const;
  QString ECReconciliationDetailsBatch(const QString& VATNumberFrom, const QString& VATNumberTo, const QString& Currency,
                                       TDateTime StartDate, TDateTime EndDate) const;
  QString IntercompanyReconciliationDetailsBatch(const QString& VATNumberFrom, const QString& VATNumberTo,
                                                 const QString& Currency, TDateTime StartDate, TDateTime EndDate) const;

 private:
  void ReadPairs(const QString& Batch, TInterCompanyReconLines& aReport);
  void ReadDetails(const QString& Batch, bool Intercompany, TInterCompanyReconDetailsList& List, double& TotalSales,
                   double& TotalPurchase);

  TEngineWarehouseDataModule& Module;
};
