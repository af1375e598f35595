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

// The additional date that dates the document for the combination's company and country
// ("<company code>-<country>", compared as a whole key, without regard to case, named in
// rsCompCountryCombinationForTaxDateUse); empty when the key is not named or the document has no
// transaction date or no additional date. TransactionDate is the document's transaction-date
// element in XMLDoc. A DocHeadText read as the date is left normalised in XMLDoc.
QString AdditionalTransactionDate(TDomDocument& XMLDoc, const TReportingCombination* Combination,
                                  TDomNode& TransactionDate);
// The same, with the dates looked up among the places of a pass.
QString AdditionalTransactionDate(TDocumentPlaces& Places, const TReportingCombination* Combination,
                                  TDomNode& TransactionDate);
// True when the document's additional date replaced its transaction date in XMLDoc; the document
// is then in the inbox with that date. A document that cannot be put back raises, so that it
// fails instead of going lost.
bool ApplyAdditionalTransactionDate(TReportingDocument& Document, TDomDocument& XMLDoc,
                                    TEngineWarehouseDataModule& DataModule, const TReportingCombination* Combination);
// Whether Key stands in Setting as a whole key: not as part of a longer code.
bool SettingNamesKey(const QString& Setting, const QString& Key);

// Puts the document back into the database inbox, under its name and collection, as it was
// delivered (its original text) with Date as the text of the transaction date that DatePath
// selects, so that auto-fill completes the copy from its first line. Of what the pass wrote into
// its working DOM only the incoming posting date goes with it: the date the document came in
// with. Raises when the delivered text has no such transaction date or the inbox refuses the
// copy, so that the document is kept by its failure.
void RedeliverWithTransactionDate(TReportingDocument& Document, TEngineWarehouseDataModule& DataModule,
                                  const TDomDocument& WorkingDOM, const QString& DatePath, const QString& Date);

// Records that the line's rule wants another transaction date than the one an earlier rule of the
// pass gave the document.
void AddConflictingTransactionDate(TAutoFillPass& Pass, const QString& Date);

// The step of a line of an SAP document, with its main combination: a redelivered document ends
// the pass with result 2 ("Document redeliverd, due changed transaction date" in the run log).
// An additional date that differs from the date an earlier line's rule gave the document is a
// conflict: recorded, and the document is not sent round again.
TAutoFillStepResult AdditionalTransactionDateStep(TAutoFillPass& Pass, TAutoFillLine& Line);
