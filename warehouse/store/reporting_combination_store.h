#pragma once
// Writing the VAT-code set-up of ReportingCombinations: one combination stored (inserted or
// updated) or deleted, all of a company or all of them deleted, and one company's set-up copied
// to another. Every store and every deletion leaves a dated copy in ReportingCombinationsHistory.

#include "foundation/reporting_types.h"
#include "vat_returns/engine/reporting_combination.h"

#include <QString>

#include <functional>

class TEngineWarehouseDataModule;

// The progress of a copy: called with the number of records to copy before the first, and then
// with the position after each record (0 again at the end).
struct TCopyProgress {
  std::function<void(int Maximum)> Start;
  std::function<void(int Position)> Step;
};

class TReportingCombinationStore {
 public:
  explicit TReportingCombinationStore(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Updates the row of the record's ID, or inserts it when the ID is 0 or below (a UserID of -1
  // is first looked up by UserCode), with the columns the schema version has, and writes its
  // history copy. The result, also set as the record's ID, is -1 when a new ID could not be
  // read. Database errors raise.
  int StoreReportingCombination(TReportingCombination& ReportingCombination, const QString& UserName);
  // Inserts the history row (History_ID -1) or updates it; its ID, -1 when it could not be read
  // or when the schema has no history yet.
  int StoreReportingCombinationHistory(const TReportingCombinationHistory& ReportingCombinationHistory);
  // Each writes a deletion copy of every row it removes first; false when the delete failed.
  bool DeleteReportingCombination(int ReportingCombinationID, const QString& UserName);
  bool DeleteReportingCombinationsForUser(int UserID, const QString& UserName);
  bool Delete_All_ReportingCombinations(const QString& UserName);
  // Copies the set-up of fromComp (with its divisions) to toComp as new rows, by the option;
  // statusMessage says what was done. False when a store failed (the rows stored before it
  // stay) or the target's rows could not be deleted first.
  bool CopyReportingCombinations(int fromComp, int toComp, TReportingCombinations_CopyOptions copyOptions,
                                 const QString& UserName, QString& statusMessage, const TCopyProgress* progBar = nullptr);

 private:
  void WriteDeletionCopy(const TReportingCombination& Combination, const QString& UserName);
  int ReadIdentity(const QString& Table);

  TEngineWarehouseDataModule& Module;
};
