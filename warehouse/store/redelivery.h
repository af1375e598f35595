#pragma once
// Sending stored documents through the whole processing again: a document's stored XML
// (optionally first changed by XPath) goes back into the database inbox and the document leaves
// the store with a delete-log entry, both in one transaction; a whole collection is redelivered
// with its stored documents and its error-log documents.

#include "foundation/reporting_types.h"

#include <QString>

#include <vector>

class TEngineWarehouseDataModule;

// One change of the stored XML: every node the expression selects gets the value as its text.
struct TXpathValueRec {
  QString XPath;
  QString Value;
};

class TRedelivery {
 public:
  explicit TRedelivery(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The document back into the inbox, with the current user's name as initials and the time
  // and the origin of the redelivery as reason. True when it is in the inbox; otherwise False
  // with the reason in outMessage and the document still stored. Volgnummer is the position
  // of the document within a redelivered collection (0 for a single document), added to the
  // inbox name as "_[Item<n>]". flagSkipValidationTests skips the checks of the filed period
  // and of the schema version the document was stored under.
  bool RedeliverDocument(int DocumentID, TRedeliverOptions aRedeliverOption, QString& outMessage,
                         bool flagSkipValidationTests, int Volgnummer);
  // The same with the deletion's reason and initials given; an empty InvoiceNumber takes the
  // stored invoice number. The deletion and the inbox row are one transaction: the document
  // leaves the store only when its inbox row is written. When the caller already runs a
  // transaction, a False answer leaves rolling it back to the caller.
  bool RedeliverDocument(int DocumentID, const QString& TxtReason, const QString& TxtInitials, QString& outMessage,
                         const QString& InvoiceNumber, bool flagSkipValidationTests, int Volgnummer);
  // Applies the changes to the stored XML and stores it as the document's XML (it stays changed
  // when the redelivery is then refused), then redelivers the document.
  bool RedeliverDocumentWithChanges(int DocumentID, const QString& TxtReason, const QString& TxtInitials, QString& outMessage,
                                    const std::vector<TXpathValueRec>& Changes, const QString& InvoiceNumber,
                                    bool flagSkipValidationTests, int Volgnummer);
  // Every stored document of the collection and every document of its error rows back into the
  // inbox; stops at the first that cannot be redelivered (those before it are in the inbox).
  // A collection still being processed is redelivered only when the user confirms it.
  bool RedeliverCollectionDocument(int CollectionDocumentID, TRedeliverOptions aRedeliverOption, QString& outMessage);

  // The reason suffix of the place a redelivery was started from.
  static QString RedeliverOptionText(TRedeliverOptions Option);

 private:
  TEngineWarehouseDataModule& Module;
};
