#include "intrastat/reference/intrastat_data_location.h"

#include "foundation/engine_registry.h"
#include "foundation/reporting_settings_secrets.h"
#include "foundation/program_folders.h"
#include "platform/connection_text.h"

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
  QString file;
  for (const TConnectionTextItem& item : ReadConnectionText(ConnectionString).Items)
    if (item.Key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0) file = item.Value;
  return file;
}
