#pragma once
// The named upgrade steps that the numbered steps call: whole tables, keys and indexes;
// values of the reporting combinations; rewrites of documents, returns and listings; and the
// master data, settings, logs and exchange rates that retired tables hand over to their
// successors. Each runs inside the transaction of the step that calls it.

#include "foundation/date_time.h"

#include <QString>

class TEngineWarehouseDataModule;
class TUpgradeStep;

namespace upgrade_named {

// --- tables, keys and indexes
void CheckForExchangeRateConversionsID(TUpgradeStep& S);
void CreateTableExtraReport(TUpgradeStep& S);
void CreateTableReportingSettings(TUpgradeStep& S);
void AddPrimaryKeyToLedgersTable(TUpgradeStep& S);
void UpdateInvoiceLinesDataTypesOnAccess(TUpgradeStep& S);
void AddIntrastatIndexes(TUpgradeStep& S);
bool VATNumbersRefundPropertiesTableExists(TUpgradeStep& S);
void CreateVATNumbersRefundPropertiesTable(TUpgradeStep& S);
void CreateDocumentIDIndexes(TUpgradeStep& S);

// --- reporting combinations
void FillReportingCombinationsFixedAsset(TUpgradeStep& S);
void UpdateReportingCombinationsStartDate(TUpgradeStep& S);
void AddRefundFieldToReportingCombinations(TUpgradeStep& S);
void FillVATCodeForVATUnitField(TUpgradeStep& S);
void ChangeRefundTypeDataType(TUpgradeStep& S);
void SetDefaultProRata(TUpgradeStep& S);
void FillRecalculateVATField(TUpgradeStep& S);
void FillDocumentClearanceField(TUpgradeStep& S);
void Move_ReportingCombinations_To_History_Initial_Setup(TUpgradeStep& S);

// --- documents, returns and listings
void ConvertInvoiceNumberToSortInvoiceNumber(TUpgradeStep& S);
void UpdateVATReturnHistoryTable(TUpgradeStep& S);
void UpdateBEVATNumbersInCustomerListingTo10Digits(TUpgradeStep& S);
void RemoveEstVATBoxesUnderBelgianVATReturn(TUpgradeStep& S);
void FillICListingLineTypeField(TUpgradeStep& S);
void FillICListingLineTypeFieldHistory(TUpgradeStep& S);
void RemoveSpacesFromVATBoxNames(TUpgradeStep& S);
void UpdateCountryCodeGR2EL4Refund(TUpgradeStep& S);
void UpdateCountryCodeEL2GR4Refund(TUpgradeStep& S);
void UpdateVATBoxNamesDK(TUpgradeStep& S);
void Update_EC_Listing_CorrectionType(TUpgradeStep& S);
void Update_Intrastat_ItemType(TUpgradeStep& S);
// A check that writes nothing: walks the ledger rows without an invoice line beside the invoice
// lines in document order and shows "nok" for every position whose documents differ.
void CorrectMissingFieldInLedgerTabel(TEngineWarehouseDataModule& Module);

// --- companies, VAT numbers, settings, logs and exchange rates
void FillExchangeRateConversionsID(TUpgradeStep& S);
void AddDueDatesForExistingVATNumbers(TUpgradeStep& S);
void FillReporterTypeField(TUpgradeStep& S);
void SetExistingVATNumbersECListingFrequency(TUpgradeStep& S);
void Add_Import_Intrastat_Codes_Setting(TUpgradeStep& S, int Year);
void SetExistingVATNumbersLocalListingFrequency(TUpgradeStep& S);
void Move_Data_FromDelete_Log_To_DeleteLog(TUpgradeStep& S);
void SetExistingVATNumbersIntrastatFrequency(TUpgradeStep& S);
void Move_Data_From_ExchangeRateConversions_To_ExchangeRates(TUpgradeStep& S);
void ConvertExistingVATNumbersIntrastatFrequency(TUpgradeStep& S);
void MoveAttachedDocumentsToAttachments(TUpgradeStep& S);
// The countries on hold as the upgrade keeps them: every country gets the date (2014-01-01
// leaves twelve out); a date of 0 takes one country off hold.
void SetAllCountriesOnHold(TUpgradeStep& S, TDateTime HoldDate);
void SetOnHoldDateForCountry(TUpgradeStep& S, int Country, TDateTime HoldDate);

}  // namespace upgrade_named
