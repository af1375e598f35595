#pragma once
// The general validation: the first content check of every document that is neither a clearing
// document nor of a wrong type. It makes sure the document has readable dates, a known reporter
// company and an invoice number; carries out delete tasks and handles invoice numbers the
// warehouse already knows; completes the parties from the reporter; checks double supplier
// invoice numbers, currency codes and the exchange rate between value sets; prepares the
// countries for auto-fill and marks possible transfer documents.

class TLog;
class TEngineWarehouseDataModule;
class TReportingDocument;
struct TContentValidationSteps;

// 0 failed or refused, 1 valid so far, 2 stop (not stored, no failure). Findings are recorded
// through the error recording; most end the validation at once. A data module of its own is made
// when none is given.
int GeneralValidation(TReportingDocument& Document, TLog* Log, TEngineWarehouseDataModule* DataModuleToUse);

// Puts the general validation, the reference-document step and the EC-listing check into the
// steps (the other steps are left as they are).
void AddGeneralValidationSteps(TContentValidationSteps& Steps);
// Adds them to the validation driver's installed steps; the program calls it at start-up.
void InstallGeneralValidation();
