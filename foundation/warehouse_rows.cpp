#include "foundation/warehouse_rows.h"

#include "foundation/error_codes.h"
#include "foundation/instance_name.h"
#include "foundation/file_utils.h"
#include "foundation/program_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TDocument::TDocument() : UUID(QString::fromLatin1(kZeroGUID)) {}

TDocumentOnHold::TDocumentOnHold()
    : ProcessedProgram(ProgramData().ProgramType()),
      ProcessedVersion(ProgramData().ProgramVersion().isEmpty() ? QStringLiteral("0.0.0.0")
                                                                : ProgramData().ProgramVersion()),
      Owner(InstanceName()) {}

TDeleteLog::TDeleteLog()
    : DeletionDate(Now()),
      ProcessedProgram(ProgramData().ProgramType()),
      ProcessedVersion(ProgramData().ProgramVersion()),
      Owner(InstanceName()),
      uuid_(QString::fromLatin1(kZeroGUID)) {}

void TDeleteLog::SetUUID(const QString& value) { uuid_ = value.isEmpty() ? QString::fromLatin1(kZeroGUID) : value; }

void TAttachment::Init() {
  AttachmentType = atDocument;
  AttachmentName.clear();
  AttachmentID = -1;
  OldRefID = -1;
  AttachmentUUID = QString::fromLatin1(kZeroGUID);
  AttachmentDescription.clear();
  AttachmentData.clear();
}

void TAttachment::LoadAttachment(const QString& aFilename, bool deleteFile) {
  QFile file(aFilename);
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) return;
  AttachmentData.clear();
  const qint64 size = file.size();
  AttachmentData = file.readAll();
  const bool complete = file.error() == QFileDevice::NoError && AttachmentData.size() == size;
  file.close();
  if (complete && deleteFile) ForceDeleteFile(aFilename);
}

QString TArchive::GetArchiveFilename(const QString& aConvertedFilename, const QString& aDirectory, int IsDebugInfo,
                                     QString& saveToFilename) {
  static const QString kMarker = QStringLiteral(" (Source=");
  const qsizetype L = kMarker.size();
  const qsizetype markerPos = aConvertedFilename.indexOf(kMarker);
  if (markerPos < 0) return QString();
  QString result = aConvertedFilename.left(markerPos).trimmed() + QLatin1Char('.');
  const QString rest = aConvertedFilename.mid(markerPos);
  qsizetype p = rest.indexOf(QLatin1String(")_"));
  if (p < 0) p = rest.indexOf(QLatin1String(")."));
  if (p >= 0)
    result += rest.mid(L, p - L);
  else
    result += rest;
  if (IsDebugInfo == 1 && !result.contains(QLatin1String("DataFile_"))) {
    const qsizetype sep = std::max(result.lastIndexOf(QLatin1Char('/')), result.lastIndexOf(QLatin1Char('\\')));
    result = result.left(sep + 1) + QStringLiteral("DataFile_") + result.mid(sep + 1);
  }
  saveToFilename = QDir(aDirectory).filePath(result);
  return result;
}
