#pragma once
// The boxes that the current VAT-code set-up would give one stored document, beside the boxes
// stored for it: the simulation with its text report, the filter of both lists by country and
// periodicity, and the replacement of the stored boxes by the simulated ones.

#include "foundation/history_records.h"

#include <QStringList>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

using TVATReturnRecordList = std::vector<std::unique_ptr<TVATReturnRecord>>;

class TVATBoxSimulation {
 public:
  explicit TVATBoxSimulation(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Clears both lists; CurrentVATBoxes gets the stored boxes, SimulatedVATBoxes the boxes of
  // each invoice line under its set-up rows. False when a stored box has no counterpart among
  // the set-up's boxes of its country and periodicity, or the document has no lines.
  bool GetSimulatedVATReturnBoxesForDocument(int DocID, int UserID, TVATReturnRecordList& CurrentVATBoxes,
                                             TVATReturnRecordList& SimulatedVATBoxes);
  // Clears the report and writes both situations, or the warning that the simulation failed.
  void SimulateCurrentVATBoxes(int DocID, int UserID, QStringList& Report);
  // Keeps in both lists only the boxes of the filter's "Country" and "BoxTimeType".
  static void ApplyFiltersToVATBoxes(const QStringList& Filters, TVATReturnRecordList& CurrentVATBoxes,
                                     TVATReturnRecordList& SimulatedVATBoxes);
  // Deletes the document's stored boxes of the country and declaration type of the first
  // original box and inserts the new ones, all in one transaction (joining the caller's).
  void ChangeVATBoxes(int DocID, const TVATReturnRecordList& OriginalVATBoxes, const TVATReturnRecordList& NewVATBoxes);

 private:
  TEngineWarehouseDataModule& Module;
};
