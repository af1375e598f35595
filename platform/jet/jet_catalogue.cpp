#include "platform/jet/jet_catalogue.h"

TJetKind JetKindOfDeclaredType(const QString& declaredType) {
  const QString t = declaredType.trimmed().toUpper();
  if (t.isEmpty()) return TJetKind::Unknown;
  if (t.contains(QLatin1String("DATETIME")) || t.startsWith(QLatin1String("DATE")) ||
      t.startsWith(QLatin1String("TIME"))) {
    return TJetKind::Date;
  }
  if (t.contains(QLatin1String("INT"))) return TJetKind::Number;
  if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT"))) {
    return TJetKind::Text;
  }
  if (t.contains(QLatin1String("BLOB"))) return TJetKind::Binary;
  return TJetKind::Number;  // REAL, FLOAT, DOUBLE and SQLite's NUMERIC affinity
}
