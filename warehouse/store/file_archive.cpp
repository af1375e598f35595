#include "warehouse/store/file_archive.h"

#include "foundation/compression.h"
#include "foundation/file_utils.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "platform/save_file.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kBase64LineLength = 76;

void WriteBytes(const QString& FileName, const QByteArray& Bytes) {
  QString reason;
  if (!SaveFileAtOnce(FileName, Bytes, reason))
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, reason));
}

}  // namespace

bool TFileArchive::Available() const { return Module.GetDatabaseType() == dt_SqlServer; }

QByteArray TFileArchive::ArchiveContent(const QByteArray& FileBytes) {
  const QByteArray base64 = FileBytes.toBase64();
  QString text;
  text.reserve(base64.size() + base64.size() / kBase64LineLength * 2 + 2);
  for (qsizetype at = 0; at < base64.size(); at += kBase64LineLength) {
    if (at > 0) text += QLatin1String("\r\n");
    text += QLatin1String(base64.mid(at, kBase64LineLength));
  }
  return CompressText(text);
}

QByteArray TFileArchive::ArchivedFileBytes(const QByteArray& Content) {
  QByteArray base64 = DecompressText(Content).toLatin1();
  base64.replace('\r', QByteArray()).replace('\n', QByteArray());
  return QByteArray::fromBase64(base64);
}

QString TFileArchive::ArchiveTarget(const QString& saveToFile, const QString& StoredFileName) {
  if (!QFileInfo(saveToFile).suffix().isEmpty()) return saveToFile;
  // The stored name may be a path of another system: its last part, whatever the separator.
  QString name = StoredFileName;
  name.replace(u'\\', u'/');
  return QDir(saveToFile).filePath(QFileInfo(name).fileName());
}

void TFileArchive::AddFileToArchive(const QString& FileName) {
  if (!Available()) return;
  const TDatabaseType db = Module.GetDatabaseType();
  const TDateTime created = GetFileCreationTime(FileName);
  const TDateTime started = Now();
  QElapsedTimer clock;
  clock.start();
  {
    TPooledQuery read(Module);
    const TWarehouseQuery& found =
        read.Open(QStringLiteral("SELECT ID FROM Archive WHERE FileName = ") +
                  TQueryField::FormatQueryUnicodeStringValue(FileName, db) + QStringLiteral(" AND ") +
                  QStringLiteral("FileCreationDate = ") + TQueryField::FormatQueryDateTimeValue(created, db));
    if (!found.IsEmpty()) {
      LogMessage(QStringLiteral("=A- File already in database archive: ") + FileName);
      return;
    }
  }
  TInsertQuery insert(QStringLiteral("Archive"), db);
  insert.AddDateTimeField(QStringLiteral("DateProcessed"), started);
  insert.AddUnicodeStringField(QStringLiteral("FileName"), FileName);
  insert.AddQueryParameterField(QStringLiteral("FileContent"), QStringLiteral("pFiledata"));
  insert.AddIntegerField(QStringLiteral("ProcessedP"), RowProgramType());
  insert.AddUnicodeStringField(QStringLiteral("ProcessedV"), RowProgramVersion());
  insert.AddUnicodeStringField(QStringLiteral("Owner"), RowOwner());
  insert.AddDateTimeField(QStringLiteral("FileCreationDate"), created);

  QFile in(FileName);
  if (!in.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, in.errorString()));
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError)
    throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, in.errorString()));

  TADOParameters parameters;
  parameters.SetValue(QStringLiteral("pFiledata"), ArchiveContent(bytes));
  TWarehouseQuery& update = Module.GenericEngineWarehouseUpdate();
  const bool check = update.ParamCheck();
  update.SetParamCheck(true);
  try {
    ExecuteOnUpdateQuery(Module, insert.GetQueryText(), &parameters);
  } catch (...) {
    update.SetParamCheck(check);
    throw;
  }
  update.SetParamCheck(check);

  const qint64 ms = clock.elapsed();
  LogMessage(QStringLiteral("=A+ Archiving \"%1\" took: %2 hours, %3 minutes, %4.%5 seconds")
                 .arg(FileName)
                 .arg(ms / 3600000)
                 .arg(ms / 60000 % 60)
                 .arg(ms / 1000 % 60)
                 .arg(ms % 1000));
}

void TFileArchive::GetFileFromArchive(int aID, const QString& saveToFile) {
  if (!Available()) return;
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT FileContent, FileName FROM Archive WHERE ID = ") +
                                 TQueryField::FormatQueryIntegerValue(aID, Module.GetDatabaseType()));
  if (q.IsEmpty()) return;
  WriteBytes(ArchiveTarget(saveToFile, q.Fields(1).AsString()), ArchivedFileBytes(q.Fields(0).AsBytes()));
}

void TFileArchive::GetFileFromArchive(const QString& parentFilename, const QString& saveToFile, int IsDebugInfo) {
  if (!Available()) return;
  const TDatabaseType db = Module.GetDatabaseType();
  auto find = [&](const QString& name) {
    TPooledQuery read(Module);
    const TWarehouseQuery& q = read.Open(QStringLiteral("SELECT ID FROM Archive WHERE FileName LIKE ") +
                                         TQueryField::FormatQuerySearchFieldWildcards(u'%' + name, db));
    return q.IsEmpty() ? -1 : q.Fields(0).AsInteger();
  };
  QString target = saveToFile;
  int id = find(parentFilename);
  if (id < 0) {
    const QString converted =
        TArchive::GetArchiveFilename(parentFilename, QFileInfo(saveToFile).path(), IsDebugInfo, target);
    // A name without a source gives no converted name, whose pattern would match every file.
    if (!converted.isEmpty()) id = find(converted);
  }
  if (id >= 0) GetFileFromArchive(id, target);
}

void TFileArchive::RemoveOldArchiveFiles(int xDays) {
  if (!Available()) return;
  TPooledQuery(Module).Execute(QStringLiteral("DELETE FROM Archive WHERE DateProcessed < ") +
                               TQueryField::FormatQueryDateValue(Now() - xDays, Module.GetDatabaseType()));
}

void TFileArchive::GetListOfAllArchivedFiles(TArchiveList& ArchiveList, const QStringList& Filter) {
  if (!Available()) return;
  const QString text = TEngineWarehouseDataModule::FilteredListStatement(
      Filter,
      QStringLiteral(
          "SELECT ID, DateProcessed, FileName, ProcessedP, ProcessedV, Owner, FileCreationDate FROM Archive"),
      QStringLiteral("DateProcessed"), QStringLiteral("FilterFilename"), QStringLiteral("Filename"),
      QStringLiteral("FileName"), QStringLiteral("DateProcessed DESC, FileName ASC, FileCreationDate DESC"),
      Module.GetDatabaseType());
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(text);
  for (q.First(); !q.Eof(); q.Next()) {
    auto row = std::make_unique<TArchive>();
    row->ID = q.Fields(0).AsInteger();
    row->DateProcessed = q.Fields(1).AsDateTime();
    row->FileName = q.Fields(2).AsString();
    row->ProcessedProgram = static_cast<TProgramType>(q.Fields(3).AsInteger());
    row->ProcessedVersion = q.Fields(4).AsString();
    row->Owner = q.Fields(5).AsString();
    row->FileCreationDate = q.Fields(6).AsDateTime();
    ArchiveList.push_back(std::move(row));
  }
}
