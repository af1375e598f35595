#pragma once
// The one global Intrastat data module that the reporting-field conversion and the
// reporting-document validation share: made on first use, from then on answering the
// foundation's reference-data questions, freed at the end of the run.

class TIntrastatDataModule;

// Lets the foundation's first question make the global data module. Called once at start-up.
void InstallIntrastatDataModule();
// The global data module, made on first use (its creation raises what the creation raises).
TIntrastatDataModule* GlobalIntrastatDataModule();
// Frees the global data module; the next question makes a new one.
void ReleaseIntrastatDataModule();
