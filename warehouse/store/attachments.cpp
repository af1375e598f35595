#include "warehouse/store/attachments.h"

#include "foundation/error_codes.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "platform/save_file.h"
#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kCommentType = static_cast<int>(atComment);

// Writes the bytes to the file whole, replacing it; a file that cannot be written raises.
void WriteBytes(const QString& FileName, const QByteArray& Bytes) {
  QString reason;
  if (!SaveFileAtOnce(FileName, Bytes, reason))
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, reason));
}

// Writes the bytes to a file in the folder whole, replacing whatever stands there under the name,
// never following it: a link planted in the folder under the name does not lead the bytes to a
// file outside it. A file that cannot be written raises.
void ReplaceFileInFolder(const QDir& Folder, const QString& Name, const QByteArray& Bytes) {
  const QString target = Folder.filePath(Name);
  QString reason;
  if (!SaveFileAtOnce(target, Bytes, reason, {}, TLinkAtName::Replace))
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(target, reason));
}

// A stored bytes value as a statement parameter; empty bytes stay an empty value, never NULL.
QVariant BytesParameter(const QByteArray& Bytes) { return Bytes.isNull() ? QVariant(QByteArray("", 0)) : QVariant(Bytes); }

}  // namespace

QString TAttachments::DocumentSelection(int DocumentID) const {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString id = TQueryField::FormatQueryIntegerValue(DocumentID, db);
  // Attachments taken over from the older table all carry the all-zero UUID: a document whose own
  // UUID is that text reaches only those tied to its ID.
  return QStringLiteral("((Attachments.UUID = (SELECT Documents.UUID FROM Documents WHERE Documents.ID = ") + id +
         QStringLiteral(") AND Attachments.UUID <> ") + TQueryField::FormatQueryStringValue(QString::fromLatin1(kZeroGUID), db) +
         QStringLiteral(")  OR (Attachments.OldRefID = ") + id + QStringLiteral(")) ");
}

bool TAttachments::SaveAttachmentToDatabase(const TAttachment& aAttachment) {
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    TWarehouseQuery* q = Module.FindAvailableGenericQuery();
    TInsertQuery insert(QStringLiteral("Attachments"), db);
    insert.AddIntegerField(QStringLiteral("OldRefID"),
                           aAttachment.AttachmentUUID != QLatin1String(kZeroGUID) ? -1 : aAttachment.OldRefID);
    insert.AddUnicodeStringField(QStringLiteral("UUID"), aAttachment.AttachmentUUID);
    insert.AddIntegerField(QStringLiteral("AttachmentType"), static_cast<int>(aAttachment.AttachmentType));
    insert.AddUnicodeStringField(QStringLiteral("AttachmentName"), aAttachment.AttachmentName);
    insert.AddUnicodeStringField(QStringLiteral("AttachmentDescription"), aAttachment.AttachmentDescription);
    insert.AddQueryParameterField(QStringLiteral("AttachmentData"), QStringLiteral("docData"));
    ExecuteWithParameter(Module, *q, insert.GetQueryText(), QStringLiteral("docData"), BytesParameter(aAttachment.AttachmentData));
    return true;
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("Error SaveAttachments: ") + e.Message());
    return false;
  }
}

bool TAttachments::HasAttachment(const QString& UUID, const QString& AttachmentName) {
  const TDatabaseType db = Module.GetDatabaseType();
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(
      QStringLiteral("SELECT ID FROM Attachments WHERE AttachmentType = ") + TQueryField::FormatQueryIntegerValue(atDocument, db) +
      QStringLiteral(" AND UUID = ") + TQueryField::FormatQueryStringValue(UUID, db) + QStringLiteral(" AND AttachmentName = ") +
      TQueryField::FormatQueryUnicodeStringValue(AttachmentName, db));
  const bool found = !q->IsEmpty();
  q->Close();
  return found;
}

bool TAttachments::DeleteAttachmentForDocument(int DocumentID) {
  try {
    ExecutePooled(Module, TQuery::FormatQuery(QStringLiteral("DELETE FROM Attachments WHERE ") + DocumentSelection(DocumentID),
                                              Module.GetDatabaseType()));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void TAttachments::GetAttachmentDetails(int DocumentID, bool IncludeDocumentData, TAttachment& aAttachment) {
  aAttachment.Init();
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(
      QStringLiteral("SELECT [ID], [UUID], [AttachmentType], [AttachmentName], [AttachmentDescription], [OldRefID] ") +
      (IncludeDocumentData ? QStringLiteral(" , [AttachmentData] ") : QString()) + QStringLiteral("FROM Attachments ") +
      QStringLiteral("WHERE ") + DocumentSelection(DocumentID));
  try {
    if (!q->IsEmpty()) {
      aAttachment.AttachmentID = q->Fields(0).AsInteger();
      aAttachment.AttachmentUUID = q->Fields(1).AsString();
      const int type = q->Fields(2).AsInteger();
      aAttachment.AttachmentType = type == kCommentType ? atComment : atDocument;
      aAttachment.AttachmentName = q->Fields(3).AsString();
      aAttachment.AttachmentDescription = q->Fields(4).AsString();
      aAttachment.OldRefID = q->Fields(5).AsInteger();
      if (IncludeDocumentData) aAttachment.AttachmentData = q->Fields(6).AsBytes();
    }
  } catch (...) {
    q->Close();
    throw;
  }
  q->Close();
}

void TAttachments::SaveAttachmentsToFolder(int DocumentID, const QString& SaveToDirectory) {
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(
      QStringLiteral("SELECT [AttachmentType], [AttachmentName], [AttachmentData] FROM Attachments WHERE ") +
      DocumentSelection(DocumentID));
  try {
    const QDir folder(SaveToDirectory);
    for (q->First(); !q->Eof(); q->Next()) {
      // Only the name's last part is used, so that a stored name cannot lead out of the folder.
      QString name = q->Fields(1).AsString();
      name.replace(u'\\', u'/');
      name = QFileInfo(name).fileName();
      if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) continue;
      ReplaceFileInFolder(folder, name, q->Fields(2).AsBytes());
    }
  } catch (...) {
    q->Close();
    throw;
  }
  q->Close();
}

bool TAttachments::SaveAttachmentToFile(int attachmentID, const QString& aFileName) {
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT AttachmentData FROM Attachments WHERE ID = ") +
                                                         TQueryField::FormatQueryIntegerValue(attachmentID, Module.GetDatabaseType()));
  bool found = false;
  try {
    found = !q->IsEmpty();
    if (found) WriteBytes(aFileName, q->Fields(0).AsBytes());
  } catch (...) {
    q->Close();
    throw;
  }
  q->Close();
  return found;
}

QByteArray TAttachments::CommentBytes(const QStringList& Lines) {
  QByteArray bytes("\xFF\xFE", 2);
  for (const QString& line : Lines) {
    const QString text = line + QStringLiteral("\r\n");
    for (QChar c : text) {
      bytes.append(static_cast<char>(c.unicode() & 0xFF));
      bytes.append(static_cast<char>(c.unicode() >> 8));
    }
  }
  return bytes;
}

QStringList TAttachments::CommentLines(const QByteArray& Bytes) {
  QString text;
  qsizetype i = Bytes.startsWith(QByteArray("\xFF\xFE", 2)) ? 2 : 0;
  for (; i + 1 < Bytes.size(); i += 2)
    text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(Bytes[i]) | (static_cast<unsigned char>(Bytes[i + 1]) << 8))));
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QStringLiteral("\r\n"));
  if (text.endsWith(QStringLiteral("\r\n"))) lines.removeLast();
  return lines;
}

void TAttachments::SetComment(const QString& UUID, const QStringList& aComment) {
  const TDatabaseType db = Module.GetDatabaseType();
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(
      QStringLiteral("SELECT ID FROM Attachments WHERE AttachmentType = ") + TQueryField::FormatQueryIntegerValue(kCommentType, db) +
      QStringLiteral(" AND UUID = ") + TQueryField::FormatQueryStringValue(UUID, db));
  const bool exists = !q->IsEmpty();
  q->Close();
  QString statement;
  if (exists) {
    TUpdateQuery update(QStringLiteral("Attachments"), db);
    update.AddQueryParameterField(QStringLiteral("AttachmentData"), QStringLiteral("cmmt"));
    update.AddIntegerCondition(QStringLiteral("AttachmentType"), kCommentType);
    update.AddStringCondition(QStringLiteral("UUID"), UUID);
    statement = update.GetQueryText();
  } else {
    TInsertQuery insert(QStringLiteral("Attachments"), db);
    insert.AddStringField(QStringLiteral("UUID"), UUID);
    insert.AddIntegerField(QStringLiteral("AttachmentType"), kCommentType);
    insert.AddIntegerField(QStringLiteral("OldRefID"), -1);
    insert.AddUnicodeStringField(QStringLiteral("AttachmentName"), QStringLiteral("comment.txt"));
    insert.AddUnicodeStringField(QStringLiteral("AttachmentDescription"), QStringLiteral("comment"));
    insert.AddQueryParameterField(QStringLiteral("AttachmentData"), QStringLiteral("cmmt"));
    statement = insert.GetQueryText();
  }
  ExecuteWithParameter(Module, Module.GenericEngineWarehouseUpdate(), statement, QStringLiteral("cmmt"), CommentBytes(aComment));
}

void TAttachments::GetComment(const QString& UUID, QStringList& aComment) {
  aComment.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(
      QStringLiteral("SELECT AttachmentData FROM Attachments WHERE AttachmentType = ") +
      TQueryField::FormatQueryIntegerValue(kCommentType, db) + QStringLiteral(" AND UUID = ") +
      TQueryField::FormatQueryStringValue(UUID, db));
  if (!q->IsEmpty()) aComment = CommentLines(q->Fields(0).AsBytes());
  q->Close();
}

bool TAttachments::DeleteComment(const QString& UUID) {
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    ExecutePooled(Module, TQuery::FormatQuery(QStringLiteral("DELETE FROM Attachments WHERE AttachmentType = ") +
                                                  TQueryField::FormatQueryIntegerValue(kCommentType, db) + QStringLiteral(" AND UUID = ") +
                                                  TQueryField::FormatQueryStringValue(UUID, db),
                                              db));
    return true;
  } catch (const Exception&) {
    return false;
  }
}
