#include "platform/file_version.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/system_info.h"

QString CompiledFileVersion() {
#ifdef DOVRIN_FILE_VERSION
  return QStringLiteral(DOVRIN_FILE_VERSION);
#else
  return QString();
#endif
}

bool ReadFileVersion(const QString& fileName, std::array<std::uint16_t, 4>& parts) {
  const QString version = CompiledFileVersion();
  if (version.isEmpty()) return false;
  const QString own = ExecutableFilePath();
  const QString asked = QFileInfo(fileName).canonicalFilePath();
  if (asked.isEmpty() || asked != own) return false;
  const QStringList items = version.split(QLatin1Char('.'));
  parts = {0, 0, 0, 0};
  for (int i = 0; i < 4 && i < items.size(); ++i)
    parts[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(items[i].toUInt());
  return true;
}
