#pragma once
// The checks that bring a warehouse of the oldest layouts up to a common base: each probes
// whether a table or column can be read and creates it when it cannot. Probes run on a free
// pooled query, the DDL on the module's update query, all inside the step's transaction.

class TUpgradeStep;

namespace upgrade_checks {

void CheckForExtrastatTables(TUpgradeStep& S);
void CheckForAdditionalReferenceErrorTable(TUpgradeStep& S);
void CheckForXMLErrorTable(TUpgradeStep& S);
void CheckForInboxTable(TUpgradeStep& S);
void CheckForInvoiceLinesTable(TUpgradeStep& S);
void CheckForLedgersTable(TUpgradeStep& S);
void CheckForParentDocuments(TUpgradeStep& S);
void CheckForGoodType(TUpgradeStep& S);
void CheckForItemType(TUpgradeStep& S);
void CheckForTransactionType(TUpgradeStep& S);
void CheckForVATReversed(TUpgradeStep& S);
void CheckForDocumentTypeColumn(TUpgradeStep& S);
void CheckForIntrastatDataColumns(TUpgradeStep& S);
void CheckForProcessingDate(TUpgradeStep& S);
void CheckForErrorLogParentFileID(TUpgradeStep& S);
void CheckForReportingCombinations(TUpgradeStep& S);
void CheckForErrorPath(TUpgradeStep& S);
void CheckForReporterID(TUpgradeStep& S);
void CheckForReportingCombinationsFlowTypeAndZarnTansActionID(TUpgradeStep& S);
void CheckForAttachedDocumentsTable(TUpgradeStep& S);

}  // namespace upgrade_checks
