// Upgrade steps not yet carried over; their ranges add nothing to the table for now.

#include "warehouse/schema/upgrade_steps.h"

void AddUpgradeSteps401To434(TUpgradeStepTable&) {}
