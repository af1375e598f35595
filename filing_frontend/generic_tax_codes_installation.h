#pragma once
// The generic tax codes of the "CODA OCS", "JDE" and "GEN" sources as the program installs them
// for auto-fill, which classifies such codes through the generic set-ups of the warehouse.

// Installs the program's generic tax codes; UninstallGenericTaxCodes removes them again.
void InstallGenericTaxCodes();
void UninstallGenericTaxCodes();
