#pragma once
// Signs of credit documents: credit notes arrive with positive amounts and a document type that
// says they are credits, and the engine turns their amounts negative; the amounts of one
// statistical detail must not mix signs.

#include <memory>

class TDomNode;
class TReportingDocument;
class IXMLIntrastatDetail;
class IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails;

// With Sign -1 the node's amount is negated (six decimals) and the result is True; otherwise
// nothing happens.
bool NegateNodeValue(int Sign, TDomNode Node);
// A credit document (DocumentType 2 or 3) is bound again with its totals, line values and the
// Intrastat quantities and values of its lines negated; any other document is left alone.
// Always 1; raises when DocumentType is no integer.
int ReverseSignsOfCreditDocument(TReportingDocument& Document);
// Negates the six value lists of one invoice line and the detail values of its Intrastat data
// (with NegateQuantities also the quantities), in place.
void NegateLineAmounts(const TDomNode& Line, bool NegateQuantities);
// For the detail given (the Intrastat one when both are): 0 when its non-zero amounts share one
// sign, -1 when the quantities differ in sign, -2 when the values do, -3 when quantities and
// values do.
int CheckDetailSigns(const std::shared_ptr<IXMLIntrastatDetail>& IntrastatDetail,
                     const std::shared_ptr<IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails>& ExtrastatDetail);
