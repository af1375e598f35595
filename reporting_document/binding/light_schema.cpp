#include "reporting_document/binding/light_schema.h"

#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>

namespace {

const QString kOpen = QStringLiteral("<xs:simpleType>");
const QString kClose = QStringLiteral("</xs:simpleType>");
const QString kMarkedOpen = QStringLiteral("<xs:ZarnSimpleType>");
const QString kMarkedClose = QStringLiteral("</xs:ZarnSimpleType>");

QString Relax(QString text) {
  while (true) {
    const int from = text.indexOf(kOpen);
    if (from < 0) break;
    const int close = text.indexOf(kClose);
    if (close < from) {
      // A closing tag ahead of the first opening one belongs to a simple type written with
      // attributes: mark it seen so that the search moves on.
      text.replace(close, kClose.size(), kMarkedClose);
      continue;
    }
    const int to = close + kClose.size();
    if (text.mid(from, to - from).toUpper().contains(QLatin1String("LENGTH"))) {
      text.remove(from, to - from);
    } else {
      text.replace(from, kOpen.size(), kMarkedOpen);
      const int markedClose = text.indexOf(kClose, Qt::CaseInsensitive);
      if (markedClose >= 0) text.replace(markedClose, kClose.size(), kMarkedClose);
    }
  }
  text.replace(kMarkedOpen, kOpen);
  text.replace(kMarkedClose, kClose);
  // The exchange-rate date may hold any text: the element loses its date type, whether the
  // schema names the built-in date type or the format's own.
  for (const char* type : {"xs:date", "DateText"}) {
    text.replace(QStringLiteral("<xs:element name=\"ExchangeRateDate\" type=\"%1\" minOccurs=\"0\"/>").arg(QLatin1String(type)),
                 QStringLiteral("<xs:element name=\"ExchangeRateDate\" minOccurs=\"0\"/>"), Qt::CaseInsensitive);
  }
  return text;
}

}  // namespace

QString LightSchemaText(const QString& SchemaText) { return Relax(SchemaText); }

void WriteLightSchema(const QString& SchemaFileName, QString& LightFileName) {
  WriteLightSchema(SchemaFileName, LightFileName, ProgramFolder());
}

void WriteLightSchema(const QString& SchemaFileName, QString& LightFileName, const QString& ProgramFolder) {
  const QString folder = QDir(ProgramFolder).filePath(QStringLiteral("temp"));
  if (!QDir().mkpath(folder)) throw Exception(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
  LightFileName = QDir(folder).filePath(QStringLiteral("ReportingDocumentLight.xsd"));
  QFile::remove(LightFileName);

  QFile schema(SchemaFileName);
  if (!schema.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Cannot read the file \"%1\"").arg(SchemaFileName));
  const QString relaxed = Relax(QString::fromUtf8(schema.readAll()));

  QString reason;
  if (!SaveFileAtOnce(LightFileName, relaxed.toUtf8(), reason))
    throw Exception(QStringLiteral("Cannot write the file \"%1\": %2").arg(LightFileName, reason));
}
