#pragma once
// Classification of VAT codes: a company's VAT code at a transaction date resolves, through the
// set-up rows of ReportingCombinations and their fall-backs (the master companies of a division,
// the rate-less template of a generic code), to the reporting combinations that an invoice line
// of that code books. The rows found per company and code are buffered in the data module until
// set-ups or company combinations change. Also the reading of one set-up row, a code's flow and
// the countries in which sales credit notes are forbidden.

#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"
#include "platform/ado.h"
#include "vat_returns/engine/reporting_combination.h"

#include <QChar>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

using TReportingCombinationList = std::vector<std::unique_ptr<TReportingCombination>>;

// The rows read per key (company ID, a blank and the VAT code, compared without regard to case),
// before any date filter, with the change counts at which they were read.
class TCombinationBuffer {
 public:
  // The buffered rows of the key; null when the key is not buffered.
  const TReportingCombinationList* Find(const QString& Key) const;
  void Add(const QString& Key, const TReportingCombinationList& Rows);
  // Forgets every key when reporting or company combinations changed since it was filled.
  void ForgetWhenChanged();
  int Count() const { return static_cast<int>(fEntries.size()); }

 private:
  std::map<QString, TReportingCombinationList> fEntries;
  quint64 fReportingChanges = 0;
  quint64 fCompanyChanges = 0;
};

class TVATCodeClassification {
 public:
  explicit TVATCodeClassification(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Fills TransactionCombinations (cleared first) with new records of the combinations that the
  // company's VAT code books on TransactionDate (-1: any date), ordered by MainVATCode. Raises
  // "Empty tax code, cannot match combination code." for a blank code; "Unknown VAT Code: ..."
  // when no set-up row exists and RaiseException is set (else the list stays empty); "This tax
  // code (...) is not available yet on ..." / "... is no longer available on ..." when every row
  // lies outside its validity. A null list does nothing after the blank-code check.
  void GetCombinationID(int UserID, const QString& VATCode, TReportingCombinationList* TransactionCombinations,
                        TDateTime TransactionDate, bool RaiseException = true);
  // Reads the current row of a ReportingCombinations selection (with the joined UserCode).
  void AddDataSetFieldsToTReportingCombination(const TADOQuery& dataSetToUse, TReportingCombination& RepComb);
  // 'P' (purchase) or 'S' (sale) for the main row of the code among the company and its
  // divisions (UserID -1: all companies), with InCountry its country; QChar() when there is no
  // such row or its flow is neither.
  QChar GetReportingCombinationFlow(int UserID, const QString& VATCode, TCountry& InCountry);
  // Adds the countries of the setting "Unknown customer certificate status for sales credit
  // note" (";"-separated codes; blank pieces add nothing, an unknown code adds laNoCountry).
  void GetForbiddenCreditCountries(TCountryCollection& Countries);

 private:
  TCombinationBuffer& Buffer();
  void ReadRows(const QString& Statement, TReportingCombinationList& Rows);
  QString RowQuery(const QString& Code, int UserID, bool Restricted) const;

  TEngineWarehouseDataModule& Module;
};
