#include "foundation/additional_data.h"

QString AdditionalDataValue(const QStringList* AdditionalData, const QString& Name) {
  if (!AdditionalData) return QString();
  for (const QString& line : *AdditionalData) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    if (QStringView(line).left(eq).compare(Name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return QString();
}
