/*
 * Works out which VAT boxes a stored document would get from the set-ups of its VAT codes, and can
 * replace the stored boxes. The simulation reads the document's boxes and lines, turns each line's
 * set-ups into box lists and fills in amounts; the report prints the stored and simulated boxes
 * one after the other. Filtering narrows both lists to one country and periodicity, which is also
 * the scope in which ChangeVATBoxes deletes old rows before it inserts new ones.
 */
#include "warehouse/reporting/vat_box_simulation.h"

#include "foundation/currency.h"
#include "foundation/number_text.h"
#include "foundation/reporting_types.h"
#include "sql/query.h"
#include "vat_returns/engine/additional_combination_rules.h"
#include "vat_returns/engine/vat_return_combination.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/stored_document_reader.h"
#include "warehouse/store/vat_code_classification.h"

using namespace master_data;

namespace {

// The periodicity digit of a box code; a code of 0 counts as monthly.
int Periodicity(int Code) { return Code == 0 ? 1 : PeriodDigit(Code); }

// Compares periodicities, not box names: the question is whether the list books anything in the
// period type of the stored box.
bool HasEntry(const TBoxList& List, const TVATReturnRecord& Box) {
  for (const TBoxListLine& line : List.Lines())
    if (Periodicity(line.Code) == static_cast<int>(Box.BoxTimeType)) return true;
  return false;
}

QString BoxLine(const TVATReturnRecord& Box) {
  return QStringLiteral("    ") + CountryToCode(Box.Country) + QStringLiteral(" - ") + Box.BoxName + u' ' +
         VATReturnPeriodTimeTypeToStr(Box.BoxTimeType, false, true) + QStringLiteral(": ") +
         GeneralNumberText(Box.BoxValue) + u' ' + VATReturnBoxTypeToStr(Box.BoxType, true);
}

}  // namespace

// Returns the verdict of the last set-up examined, or false if no line had one. The simulated list
// can already hold boxes of earlier lines when the result is false, so callers must look at the
// result first.
bool TVATBoxSimulation::GetSimulatedVATReturnBoxesForDocument(int DocID, int UserID,
                                                               TVATReturnRecordList& CurrentVATBoxes,
                                                               TVATReturnRecordList& SimulatedVATBoxes) {
  CurrentVATBoxes.clear();
  SimulatedVATBoxes.clear();
  TStoredDocumentReader reader(Module);
  reader.GetVATReturnBoxesForDocument(DocID, &CurrentVATBoxes);
  TInvoiceProperties properties;
  reader.GetInvoiceProperties(DocID, properties);
  std::vector<std::unique_ptr<TInvoiceLine>> lines;
  reader.GetInvoiceLines(DocID, lines);
  const TDateTime date = reader.GetDocumentData(DocID, false)->TransactionDate;
  const bool credit = properties.DocumentType == 2 || properties.DocumentType == 3;
  TCompanyRecordStore companies(Module);
  bool result = false;
  for (const auto& line : lines) {
    TReportingCombinationList setUps;
    TVATCodeClassification(Module).GetCombinationID(UserID, line->LineVATCode, &setUps, date);
    TBoxList basis;
    TBoxList vat;
    // Points into this line's set-up list, which owns the object, so it must not be used beyond
    // this pass of the loop.
    const TReportingCombination* last = nullptr;
    for (const auto& R : setUps) {
      TVATReturnCombination combination;
      combination.Country = R->Country();
      combination.CombinationID = R->CombinationIDInvoice();
      // Document types from 2 upwards use the credit combination. Where that is 0 but an invoice
      // combination exists, the invoice one is used: invoice 11 with credit 0 gives 11.
      if (properties.DocumentType >= 2)
        combination.CombinationID = (R->CombinationIDCredit() == 0 && R->CombinationIDInvoice() != 0)
                                        ? R->CombinationIDInvoice()
                                        : R->CombinationIDCredit();
      // Emptied for each set-up, so that after the loop the lists hold the boxes of the set-up
      // that last points to.
      basis.Clear();
      vat.Clear();
      combination.GetReturn(basis, vat, date, UserID, &companies);
      // The three sets of rules work on the same two lists in turn. The additional rules read the
      // whole set-up, while the old ones get the combination number chosen above.
      TAdditionalVATReturnCombination additional;
      additional.SetReportingCombination(R.get());
      additional.GetReturn(basis, vat, date, credit);
      TOldVATReturnCombination old;
      old.SetCombinationID(combination.CombinationID);
      old.SetCountry(R->Country());
      old.GetReturn(basis, vat, date);
      last = R.get();
      result = true;
      // The set-up holds if its lists cover the periodicity of each stored box of its own country,
      // VAT boxes against the VAT list and others against the basis list. Boxes of other countries
      // are passed over, and a document without stored boxes has nothing to contradict it.
      for (const auto& stored : CurrentVATBoxes) {
        if (stored->Country != R->Country()) continue;
        if (!HasEntry(stored->BoxType == btVAT ? vat : basis, *stored)) {
          result = false;
          break;
        }
      }
    }
    // A line without a set-up, or whose last set-up did not fit, adds no simulated boxes.
    if (!result || !last) continue;
    double basisValue = 0;
    double vatValue = 0;
    if (CurrentVATBoxes.empty()) {
      // Without stored boxes the amounts come from the line. If the document is not in the
      // country's currency on that date, the line's second set of amounts is taken: a dollar
      // invoice for a euro country uses ValueExclVAT2 and ValueVAT2.
      const bool otherCurrency = GetCountryCurrency(last->Country(), date) != properties.Currency;
      basisValue = otherCurrency ? line->ValueExclVAT2 : line->ValueExclVAT;
      vatValue = otherCurrency ? line->ValueVAT2 : line->ValueVAT;
    } else {
      for (const auto& stored : CurrentVATBoxes) {
        // Amounts are assigned, not added: a line booked with 100 in two basis boxes has a basis
        // of 100, not 200. If no stored box belongs to the line, both amounts stay 0.
        if (stored->Country != last->Country() || stored->ProducedByInvoiceLineID != line->ID) continue;
        (stored->BoxType == btVAT ? vatValue : basisValue) = stored->BoxValue;
      }
    }
    // Each entry of the list gets the full amount, since one basis can be reported in several
    // boxes and periodicities.
    auto add = [&](const TBoxList& List, TVATReturnBoxType Type, double Value) {
      for (const TBoxListLine& entry : List.Lines()) {
        auto box = std::make_unique<TVATReturnRecord>();
        box->Country = last->Country();
        box->BoxName = entry.Name;
        box->BoxValue = Value;
        box->BoxType = Type;
        box->BoxTimeType = static_cast<TVATReturnPeriodTimeType>(Periodicity(entry.Code));
        box->ProducedByVATCode = last->VATCode();
        box->ProducedByInvoiceLineID = line->ID;
        SimulatedVATBoxes.push_back(std::move(box));
      }
    };
    add(basis, btTaxableBasis, basisValue);
    add(vat, btVAT, vatValue);
  }
  return result;
}

void TVATBoxSimulation::SimulateCurrentVATBoxes(int DocID, int UserID, QStringList& Report) {
  Report.clear();
  TVATReturnRecordList current;
  TVATReturnRecordList simulated;
  // On failure the warning is the whole report; neither list is printed.
  if (!GetSimulatedVATReturnBoxesForDocument(DocID, UserID, current, simulated)) {
    Report << QStringLiteral("Warning: No VAT Return Boxes found, simulation failed.");
    return;
  }
  Report << QStringLiteral("Simulation successful") << QStringLiteral("  Original situation:");
  for (const auto& box : current) Report << BoxLine(*box);
  Report << QStringLiteral(" ") << QStringLiteral("  Simulated situation:");
  for (const auto& box : simulated) Report << BoxLine(*box);
}

void TVATBoxSimulation::ApplyFiltersToVATBoxes(const QStringList& Filters, TVATReturnRecordList& CurrentVATBoxes,
                                               TVATReturnRecordList& SimulatedVATBoxes) {
  QString countryCode;
  QString timeType;
  // Filters have the form name=value. Lines without an equals sign and unknown names are ignored,
  // letter case in names does not matter, and a repeated name takes its last value.
  for (const QString& line : Filters) {
    const int at = line.indexOf(u'=');
    if (at < 0) continue;
    const QString name = line.left(at);
    if (name.compare(QStringLiteral("Country"), Qt::CaseInsensitive) == 0) countryCode = line.mid(at + 1);
    if (name.compare(QStringLiteral("BoxTimeType"), Qt::CaseInsensitive) == 0) timeType = line.mid(at + 1);
  }
  const TCountry country = CodeToCountry(countryCode);
  bool ok = false;
  const int periodicity = timeType.trimmed().toInt(&ok);
  // The periodicity is required: a missing or non-numeric value throws here, before either list
  // has been changed.
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(timeType));
  auto filter = [&](TVATReturnRecordList& List) {
    // Goes backwards, so that erasing an entry does not shift those still to be visited.
    for (int i = static_cast<int>(List.size()) - 1; i >= 0; --i)
      if (List[i]->Country != country || static_cast<int>(List[i]->BoxTimeType) != periodicity)
        List.erase(List.begin() + i);
  };
  filter(CurrentVATBoxes);
  filter(SimulatedVATBoxes);
}

void TVATBoxSimulation::ChangeVATBoxes(int DocID, const TVATReturnRecordList& OriginalVATBoxes,
                                       const TVATReturnRecordList& NewVATBoxes) {
  const TDatabaseType db = Module.GetDatabaseType();
  // The old rows go and the new ones come in one transaction: a failure leaves the document's
  // boxes as they were.
  TWarehouseTransaction transaction(Module);
  // The first original box decides the country and declaration type to delete, so the list should
  // hold one such pair, as it does after filtering. With an empty list nothing is deleted and the
  // new boxes are added to the stored ones.
  if (!OriginalVATBoxes.empty()) {
    const TVATReturnRecord& first = *OriginalVATBoxes.front();
    ExecuteOnUpdateQuery(Module, TQuery::FormatQuery(QStringLiteral("DELETE FROM [VAT Returns] WHERE ((([VAT "
                                                                    "Returns].[Document ID])=") +
                                                         Int(DocID) + QStringLiteral(") AND (([VAT Returns].Country)=") +
                                                         Unicode(CountryToReportingCode(first.Country), db) +
                                                         QStringLiteral(") AND (([VAT Returns].DeclarationType)=") +
                                                         Int(first.BoxTimeType) + QStringLiteral("))"),
                                                     db));
  }
  // Each new box is written with its own country and declaration type. An empty list makes the
  // call a plain delete.
  for (const auto& box : NewVATBoxes) {
    TInsertQuery insert(QStringLiteral("VAT Returns"), db);
    insert.AddIntegerField(QStringLiteral("Document ID"), DocID);
    insert.AddUnicodeStringField(QStringLiteral("Country"), CountryToReportingCode(box->Country));
    insert.AddUnicodeStringField(QStringLiteral("Box Name"), box->BoxName);
    insert.AddDoubleField(QStringLiteral("Box Value"), box->BoxValue, 6);
    insert.AddIntegerField(QStringLiteral("Box Type"), box->BoxType);
    insert.AddIntegerField(QStringLiteral("DeclarationType"), box->BoxTimeType);
    insert.AddStringField(QStringLiteral("ProducedByVATCode"), box->ProducedByVATCode);
    insert.AddIntegerField(QStringLiteral("ProducedByInvoiceLineID"), box->ProducedByInvoiceLineID);
    ExecuteOnUpdateQuery(Module, insert.GetQueryText());
  }
  transaction.Commit();
}
