#include "intrastat/reference/intrastat_data_location.h"

#include "foundation/engine_registry.h"
#include "foundation/reporting_settings_secrets.h"
#include "foundation/program_folders.h"

QString DefaultIntrastatDataFile() { return ProgramDataFolder() + QStringLiteral("Talvik/IntrastatData.mdb"); }

QString DefaultIntrastatConnectionString() {
  return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + DefaultIntrastatDataFile() +
         QStringLiteral(";Persist Security Info=False");
}

QString ConfiguredIntrastatConnectionString(const QString& Default) {
  const QString stored = ReadAppSettingString(GetSentrixRegistryRoot(), QStringLiteral("IntrastatData"),
                                              QStringLiteral("ConnectionString"), Default, false);
  return RevealConnectionStringPassword(stored);
}

QString IntrastatJetFile(const QString& ConnectionString) {
  if (!ConnectionString.contains(QLatin1String("jet.oledb"), Qt::CaseInsensitive)) return QString();
  const qsizetype at = ConnectionString.indexOf(QLatin1String("Data Source="), 0, Qt::CaseInsensitive);
  if (at < 0) return QString();
  const qsizetype start = at + 12;
  const qsizetype end = ConnectionString.indexOf(u';', start);
  return ConnectionString.mid(start, end < 0 ? -1 : end - start);
}
