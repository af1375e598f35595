#pragma once
// The reconciliations of a period's Intrastat (or Extrastat) return with its VAT return: for one
// company, period and country, the invoices that the VAT return carries in chosen boxes beside
// those that the statistical return carries, so that a user sees what stands on one side only.
// The comparison itself is database code that the schema upgrade installs on SQL Server; on any
// other database these raise their "not implemented" error.

#include <QString>
#include <memory>
#include <vector>

#include "foundation/country.h"
#include "foundation/date_time.h"

class TEngineWarehouseDataModule;

// One compared invoice: its VAT-return side and its Intrastat side (a side without a match has
// an empty number and 0).
class TVAT_Intrastat_Diff {
 public:
  TVAT_Intrastat_Diff(const QString& VatReturn_InvoiceNr, double VatReturn_AmountExclVAT,
                      const QString& Intrastat_InvoiceNumber, double Intrastat_StatisticalValue)
      : FVatReturnAmountExclVAT(VatReturn_AmountExclVAT),
        FIntrastatStatisticalValue(Intrastat_StatisticalValue),
        FIntrastatInvoiceNumber(Intrastat_InvoiceNumber),
        FVatReturnInvoiceNumber(VatReturn_InvoiceNr) {}

  double VatReturnAmountExclVAT() const { return FVatReturnAmountExclVAT; }
  double IntrastatStatisticalValue() const { return FIntrastatStatisticalValue; }
  const QString& IntrastatInvoiceNumber() const { return FIntrastatInvoiceNumber; }
  const QString& VatReturnInvoiceNumber() const { return FVatReturnInvoiceNumber; }

 private:
  double FVatReturnAmountExclVAT;
  double FIntrastatStatisticalValue;
  QString FIntrastatInvoiceNumber;
  QString FVatReturnInvoiceNumber;
};

using TVAT_Intrastat_DiffList = std::vector<std::unique_ptr<TVAT_Intrastat_Diff>>;

class TIntrastatReconciliations {
 public:
  explicit TIntrastatReconciliations(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends every compared invoice to the list of its sides: the VAT side only, the Intrastat
  // side only, or both (the lists are not cleared). Does nothing when the configured database is
  // Access or a list is missing; raises "Reconciliation queries are not yet implemented for this
  // database type (<number>)" on a connection that is not SQL Server.
  void GetIntrastatReconciliation(TVAT_Intrastat_DiffList* VATOnly, TVAT_Intrastat_DiffList* IntrastatOnly,
                                  TVAT_Intrastat_DiffList* Both, int UserID, TDateTime StartDate, TDateTime EndDate,
                                  int ReportingType, TCountry Country, const QString& VATBox,
                                  const QString& VATBoxCorrection);
  // The HTML page of the documents on one side only, on both sides in the same period and in
  // different periods, from the database's reconciliation procedure. ReportingType is the
  // Intrastat reporting type, for Extrastat the direction.
  QString GenerateSAPIntrastatReconciliation(TDateTime StartDate, TDateTime EndDate, int UserID,
                                             const QString& BoxName1, const QString& BoxName2, int ReportingType,
                                             TCountry Country, const QString& CompanyName);
  QString GenerateSAPExtrastatReconciliation(TDateTime StartDate, TDateTime EndDate, int UserID,
                                             const QString& BoxName1, const QString& BoxName2, int ReportingType,
                                             TCountry Country, const QString& CompanyName);

  // The statements as the database receives them.
  QString IntrastatReconciliationStatement(int UserID, TDateTime StartDate, TDateTime EndDate, int ReportingType,
                                           TCountry Country, const QString& VATBox,
                                           const QString& VATBoxCorrection) const;
  static QString SAPReconciliationStatement(bool Extrastat, TDateTime StartDate, TDateTime EndDate, int UserID,
                                            const QString& BoxName1, const QString& BoxName2, int ReportingType,
                                            TCountry Country);

 private:
  QString SAPReconciliation(bool Extrastat, TDateTime StartDate, TDateTime EndDate, int UserID, const QString& BoxName1,
                            const QString& BoxName2, int ReportingType, TCountry Country, const QString& CompanyName);

  TEngineWarehouseDataModule& Module;
};
