#pragma once
// The SQL Server routines that compare what a company declared in its VAT returns with its
// Intrastat and Extrastat returns, invoice by invoice: the table function
// dbo.IntrastatReconciliation and the procedures SAPIntrastatReconciliation and
// SAPExtrastatReconciliation, with the named steps that create them.

#include <QString>

class TUpgradeStep;

// The CREATE texts of the routines, in T-SQL, as they are sent to the server.
QString IntrastatReconciliationFunctionText();
QString SAPIntrastatReconciliationProcedureText();
QString SAPExtrastatReconciliationProcedureText();

// Each executes "SET ANSI_NULLS ON", "SET QUOTED_IDENTIFIER ON" and the CREATE text, on SQL Server
// only (version 39 on the module's update query, 330 and 331 on the upgrade query).
void CreateReconciliationVAT_Intrastat(TUpgradeStep& S);
void CreateSAPIntrastatReconciliation(TUpgradeStep& S);
void CreateSAPExtrastatReconciliation(TUpgradeStep& S);
