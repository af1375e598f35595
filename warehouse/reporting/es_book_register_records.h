#pragma once
// The detail records (record type 2) of the Spanish book-register declaration, form 340, read
// from the stored invoices: one fixed-width record of 500 characters per invoice line of the
// issued-invoice and received-invoice books, a record of its own for each transfer, and the
// totals of basis, VAT and invoice value. The caller writes the header record and the file.

#include "foundation/date_time.h"

#include <QString>
#include <QStringList>

class TEngineWarehouseDataModule;

class TESBookRegisterRecords {
 public:
  explicit TESBookRegisterRecords(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends the records of the company and its divisions for the transactions dated within the
  // dates. Tipo2Fixed fills positions 1 to 17. The sums start at 0 and hold what the records
  // added, also when a failure raises (the records appended before stay). An amount whose whole
  // part has more than the form's 11 digits raises instead of being cut.
  void GetModelo340(int UserID, TDateTime StartDate, TDateTime EndDate, const QString& Tipo2Fixed,
                    QStringList& Return, double& SumVAT, double& SumTaxableBasis, double& SumTotalValue);

  // A signed amount of the record: "N" or a blank, 11 digits of the whole part, 2 decimals.
  static QString Amount(double Value);

 private:
  TEngineWarehouseDataModule& Module;
};
