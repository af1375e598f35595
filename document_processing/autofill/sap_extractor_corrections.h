#pragma once
// The repairs of invoice-line amounts that SAP extractors other than the FI extractor deliver in
// recurring wrong patterns: the base holding the VAT, the VAT in the deductible or
// non-deductible field, a doubled base, an inverted sign. A fixed sequence of rules; each tests
// the line's amounts, its main combination and the SAP document type, rewrites some of the
// line's value elements and names itself in the run log ("... - CORR10").
//
// Where a rule reads a value set the line does not have, it reads 0. A write to an amount the
// line lacks makes the element when it is the next of its name (a zero, or a negated missing
// amount, is not written: a missing amount already reads as 0); so a line that came without its
// deductible or self-assessed VAT still gets the corrected amounts. Amounts are read leniently;
// a deductible or non-deductible VAT that cannot be read counts as 0. The rule of the document
// types "N0" to "NZ" is not applied: the document text it would test is not known.

#include "platform/xml_dom.h"
#include "document_processing/autofill/autofill_pass.h"

#include <QString>

class TLog;
class TReportingCombination;

// Repairs the line in place. FlowOut and DocumentType carry the switches of the "ST" and
// "C1" to "C4" rules back to the caller. Places, when given, are those of WorkingDOM in a pass,
// where the document type and the value-set totals are looked up.
void ApplySAPExtractorCorrections(TLog* Log, int DocumentTypeCode, TDomNode LineNode,
                                  const TReportingCombination* Combination, TDomDocument& WorkingDOM, bool& FlowOut,
                                  int& DocumentType, const QString& SAPDocumentType,
                                  TDocumentPlaces* Places = nullptr);
// The step of a line of an SAP document that is not an SAP FI extract; a switched flow is
// written to the line's Flow element.
TAutoFillStepResult SAPExtractorCorrectionsStep(TAutoFillPass& Pass, TAutoFillLine& Line);
