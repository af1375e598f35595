#pragma once
// The one-off import of a service firm's customers and suppliers from its Access database (the
// tables "KLANTEN TERVANE" and "LEVRANCIERS TERVANE") into the company master data: customers
// as reporters with their VAT registration and refund properties, the service firm as their
// representative; suppliers as ordinary companies with their VAT registration.

#include <QString>
#include <QStringList>

class TEngineWarehouseDataModule;

// The service firm that represents the customers in their refund applications. The import is
// made for one firm; its data are the caller's configuration.
struct TTervaneServiceFirm {
  QString Name;
  QString Street;
  QString HouseNumber;
  QString PostCode;
  QString Town;
  QString EMail;
  QString EnterpriseNumber;
};

class TTervaneImport {
 public:
  explicit TTervaneImport(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Reads both tables and checks every row first: a supplier whose country is not known, or a
  // company the master data would refuse, is listed with its table and row number and nothing is
  // written. Otherwise every company is written in one transaction. Bad rows are shown in one
  // message box that says nothing was imported and why, then every bad row on a line of its own;
  // the result is whether the companies were written. A missing file, a missing table and
  // database errors raise (nothing is written then either).
  bool ImportTervaneData(const QString& DatabasePath, const TTervaneServiceFirm& ServiceFirm);
  // The problems of the last import.
  const QStringList& Problems() const { return fProblems; }

 private:
  TEngineWarehouseDataModule& Module;
  QStringList fProblems;
};
