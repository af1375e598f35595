#pragma once
// The split of an SAP document whose invoice lines name different third currencies (the
// ThirdSAPCurrency attribute of each line) while the document has room for one: it is cut at
// the first line whose third currency differs from the first line's, and both pieces go back
// into the database inbox as new documents, in one transaction, each with the totals of its own
// lines. A piece that still mixes currencies is split again when it comes back.

#include "platform/xml_dom.h"

class TEngineWarehouseDataModule;
class TLog;
class TReportingDocument;
struct TAutoFillPass;

// True when the document was split and both pieces are in the inbox. False when its lines
// agree, and also when the pieces could not be queued: the document then carries an error (the
// inbox is left as it was), so that it fails instead of going lost.
bool SplitDocumentPerCurrency(TReportingDocument& Document, const TDomDocument& WorkingDOM,
                              TEngineWarehouseDataModule* DataModule, TLog* Log);
// The same for the auto-fill pass, whose result becomes 0 when the pieces could not be queued.
bool SplitDocumentPerCurrency(TAutoFillPass& Pass);
