#pragma once
// The numbered upgrade steps, one function per range of versions, which the program's step
// table is filled from; and the base tables a new warehouse starts from before the steps run.

#include "platform/database_type.h"
#include "warehouse/schema/upgrade_step_table.h"

#include <QStringList>

void AddUpgradeSteps0To89(TUpgradeStepTable& Table);
void AddUpgradeSteps90To179(TUpgradeStepTable& Table);
void AddUpgradeSteps180To299(TUpgradeStepTable& Table);
void AddUpgradeSteps300To400(TUpgradeStepTable& Table);
void AddUpgradeSteps401To434(TUpgradeStepTable& Table);

// Every numbered step written so far (the program's table holds them once they reach 435).
const TUpgradeStepTable& WrittenUpgradeSteps();
// The last version whose step is written: a warehouse at this version or above is carried to
// the next one by the table of WrittenUpgradeSteps.
int LastWrittenUpgradeStep();

// The tables a warehouse holds before its first step: the base tables of the version-435
// description (their base columns only) and the base tables that later steps retire.
QStringList UpgradeBaseTableStatements(TDatabaseType DatabaseType);
