#pragma once
// The VAT code of an invoice line and the reporting combinations it resolves to, with the checks
// that judge the code against the document: invoice or credit-note codes of the generic schemes,
// refund codes, replacements of unknown codes for a few reporters, sales credit notes that need a
// certificate, closed periods, transactions a country's tables forbid and sales reported where
// the reporter is not established.

#include "document_processing/autofill/autofill_pass.h"

class TReportingCombination;

// The line's VAT code, its classification into the line's combinations (with the fall-backs for
// unknown codes) and its main combination. An unknown code without fall-back raises the
// classification's message.
TAutoFillStepResult ResolveLineVATCode(TAutoFillPass& Pass, TAutoFillLine& Line);
// Sales credit notes in countries that ask for a certificate must carry CreditNoteCertificate 1.
TAutoFillStepResult CheckCreditNotesWithoutCertificate(TAutoFillPass& Pass, TAutoFillLine& Line);
// Ends the pass when a VAT return of the company already covers the transaction date in the
// combination's country: with an error under rsPeriodalreadyblocked_Showerror, else the document
// stops without being stored.
TAutoFillStepResult CheckClosedPeriod(TAutoFillPass& Pass, TAutoFillLine& Line, TReportingCombination& Combination);
// Ends the pass with an error when the chosen combination ID is -9999 (the country's tables do
// not allow the transaction).
TAutoFillStepResult CheckTransactionPossible(TAutoFillPass& Pass, TAutoFillLine& Line,
                                             const TReportingCombination& Combination, int CombinationID);
// An error when the line reports a sale of a main combination of transaction 1300, 1301, 2026
// or 2027 from a country where the reporter is not established; the line goes on.
void CheckEstablishment(TAutoFillPass& Pass, TAutoFillLine& Line, const TReportingCombination& Combination);
