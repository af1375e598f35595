#pragma once
// Companies as company-data XML, the road of the document store and of company-data files: a
// company code, a namespace and a date resolve to one Companies row; incoming company data is
// compared with the version that applies and stored as an update or as a new version, with its
// VAT registrations; a stored company is read back into company-data XML.
//
// A company code may have several rows: reporters (ReporterType above 0) in namespace -1, and
// per reporter a namespace of its suppliers and customers (the reporter's company ID), each with
// versions that apply from their activation dates.

#include "foundation/date_time.h"
#include "reporting_document/binding/company_data_document.h"
#include "reporting_document/binding/reporting_company.h"
#include "sql/lock_identity.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QString>

class TCompanyStore {
 public:
  explicit TCompanyStore(TEngineWarehouseDataModule& Module) : fModule(Module) {}

  // The company ID of the code on the date in the namespace, preferring a reporter; -1 when the
  // code is empty or unknown or the lookup failed (a failure of resources passes on: another copy's
  // lock, no room). Answers are kept in the module's company-ID cache.
  int GetCompanyID(const QString& UserCode, TDateTime aDate, int Namespace);
  // The same, except that a failing lookup raises: storing a document must not take a database
  // failure for an unknown party.
  int FindCompanyID(const QString& UserCode, TDateTime aDate, int Namespace);
  // Stores the company data in one transaction (joining the caller's when one is open): as an
  // update of the version that applies when the data are the same, else as a new version that
  // takes over the registrations, due dates and refund data of the former one. The row ID; -1
  // for a null company, a company without code, or a stored reporter (which is never changed).
  // The lookup and what it makes are one step against every other copy of the program that
  // stores the same code (the lock of "company <code>", see warehouse_locks.h): of two copies
  // that bring the same new company at once, the second finds the first one's row. A stored
  // reporter that the lookup finds answers the code from then on, also where another copy made it.
  int StoreCompany(const TReportingCompany* Company, TDateTime aDate, int NamespaceID, bool deleteIrrelevantVATNumbers,
                   bool IsReporter);
  // Stores every company of the document in namespace -1 without date; False for null.
  bool StoreCompanyDataDocument(const TCompanyDataDocument* Document);
  // Fills the company-data node from the stored company and its registrations.
  void GetCompany(int ID, TReportingCompany* Company);
  // True when the twelve company fields match after normalisation (NormalizeCompanyText).
  static bool CompareCompany(const TReportingCompany& Company1, const TReportingCompany& Company2);
  // True when the company's ReporterType is above 0; answers are kept by the module.
  bool CompanyIsReporter(int ID);
  // Notes that the code resolves to the company ID on the date in the namespace, as a lookup of
  // committed rows found it: later lookups through the module answer with it, also where the
  // module had kept that the code was unknown.
  void NoteCompanyID(const QString& UserCode, TDateTime aDate, int Namespace, int ID);
  // The identity (warehouse_locks.h) of what is decided on the code: whether its company exists.
  static TLockIdentity CompanyIdentity(const QString& UserCode);

 private:
  // One attempt of StoreCompany. The ID of the first company of a warehouse is taken from the
  // rows stored (10001): without NumbersLocked, where that number would be taken, nothing is
  // written and NeedsNumbers is set, for an attempt that also holds the lock of the numbers.
  int StoreCompanyOnce(const TReportingCompany* Company, TDateTime aDate, int NamespaceID,
                       bool deleteIrrelevantVATNumbers, bool IsReporter, bool NumbersLocked, bool& NeedsNumbers);

  TEngineWarehouseDataModule& fModule;
};
