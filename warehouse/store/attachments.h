#pragma once
// Files attached to stored documents and each document's one free-text comment, kept in the
// Attachments table and tied to a document by its UUID (or, for attachments taken over from the
// older attachment table, by its ID): stored, read, written to files and deleted.

#include "foundation/warehouse_rows.h"

#include <QString>
#include <QStringList>

class TEngineWarehouseDataModule;

class TAttachments {
 public:
  explicit TAttachments(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Stores the attachment with its bytes as a statement parameter; False (logged as "Error
  // SaveAttachments: ") when the database refused it. One with a real UUID is tied by its UUID
  // only (OldRefID -1).
  bool SaveAttachmentToDatabase(const TAttachment& aAttachment);
  // True when an attachment file of that name is stored for the UUID.
  bool HasAttachment(const QString& UUID, const QString& AttachmentName);
  // Deletes the document's attachments and comment; False on a database error.
  bool DeleteAttachmentForDocument(int DocumentID);
  // The document's first attachment (its bytes when asked); the object as Init leaves it when
  // the document has none.
  void GetAttachmentDetails(int DocumentID, bool IncludeDocumentData, TAttachment& aAttachment);
  // Writes every attachment of the document, the comment too, into the folder under its own
  // file name, replacing what is there; neither a stored name nor a link already in the folder
  // leads out of it.
  void SaveAttachmentsToFolder(int DocumentID, const QString& SaveToDirectory);
  // Writes one attachment's bytes to the file; False when the row is missing.
  bool SaveAttachmentToFile(int attachmentID, const QString& aFileName);
  // Stores the lines as the comment of the UUID, replacing one stored before.
  void SetComment(const QString& UUID, const QStringList& aComment);
  // The comment's lines; empty when the UUID has none.
  void GetComment(const QString& UUID, QStringList& aComment);
  // False on a database error.
  bool DeleteComment(const QString& UUID);

  // The bytes a comment is stored as: byte-order mark FF FE, then the lines in UTF-16LE, each
  // followed by CR LF; and the lines read back from such bytes.
  static QByteArray CommentBytes(const QStringList& Lines);
  static QStringList CommentLines(const QByteArray& Bytes);

 private:
  // The condition that selects the document's attachments.
  QString DocumentSelection(int DocumentID) const;

  TEngineWarehouseDataModule& Module;
};
