#pragma once
// Documents dated by a second (tax) date: for the combinations of company and country that the
// reporting setting names, the date carried in the header text of the first additional document
// reference, or in the AdditionalTransactionDate attribute of the transaction date, replaces the
// transaction date, and the changed document goes back into the database inbox to be processed
// again. Also the two helpers that bring a date text into the form "yyyy-mm-dd".

#include "platform/xml_dom.h"
#include "document_processing/autofill/autofill_pass.h"

#include <QString>

class TEngineWarehouseDataModule;
class TReportingCombination;
class TReportingDocument;

// True for a text of exactly ten characters "yyyy-mm-dd" that is a valid date.
bool IsISODate(const QString& Text);
// The date as "yyyy-mm-dd": an ISO date unchanged, "dd?mm?yyyy" (nine characters or more) and
// "ddmmyyyy" (eight) read by position; empty for any other text or an invalid date.
QString NormaliseDateText(const QString& Text);

// True when the combination's company and country ("<company code>-<country>", compared as a
// whole key, without regard to case) are named in rsCompCountryCombinationForTaxDateUse and the
// document's additional date replaced its transaction date; the changed document is then in the
// inbox. A document that cannot be put back raises, so that it fails instead of going lost.
bool ApplyAdditionalTransactionDate(TReportingDocument& Document, TDomDocument& XMLDoc,
                                    TEngineWarehouseDataModule& DataModule, const TReportingCombination* Combination);
// Whether Key stands in Setting as a whole key: not as part of a longer code.
bool SettingNamesKey(const QString& Setting, const QString& Key);

// Puts the XML back into the database inbox under the document's name and collection; raises
// when the inbox refuses it, so that the document is kept by its failure.
void RedeliverToInbox(TReportingDocument& Document, TEngineWarehouseDataModule& DataModule, const QString& XML);

// The step of a line of an SAP document, with its main combination: a redelivered document ends
// the pass with result 2 ("Document redeliverd, due changed transaction date" in the run log).
TAutoFillStepResult AdditionalTransactionDateStep(TAutoFillPass& Pass, TAutoFillLine& Line);
