#include "foundation/health_check_paths.h"

#include <QUuid>

#include "foundation/date_time.h"
#include "foundation/program_folders.h"
#include "foundation/text_utils.h"

namespace {
const QString kPrefix = QStringLiteral("SENTRIX HEALTH CHECK ");
}

THealthCheckTestFile::THealthCheckTestFile() {
  const QString guid = NewGUIDText(false, false);
  fFileName = kPrefix + guid;
  fContent = QStringLiteral("Sentrix health check test file with ID : ") + guid + QStringLiteral(". Send: ") +
             SerialToDateTime(Now()).toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

THealthCheckTestFile::THealthCheckTestFile(const QString& FileName, const QString& Content)
    : fFileName(FileName), fContent(Content) {}

bool THealthCheckTestFile::IsEqual(const THealthCheckTestFile& CompareWith) const {
  return QString::compare(fFileName, CompareWith.fFileName, Qt::CaseInsensitive) == 0;
}

bool THealthCheckTestFile::IsHealthCheckTestFile() const {
  if (!fFileName.startsWith(kPrefix, Qt::CaseInsensitive)) return false;
  const QString rest = fFileName.mid(kPrefix.size());
  // A GUID in its usual text form, with braces and dashes.
  if (rest.size() != 38 || !rest.startsWith(QLatin1Char('{'))) return false;
  return !QUuid::fromString(rest).isNull() || rest == QStringLiteral("{00000000-0000-0000-0000-000000000000}");
}

QString GetModuleFolder() { return ProgramFolder(); }

QString GetBaseReturnsFileName(int Kind, TCountry Country, int Year, const QString& FileName, bool AsURL) {
  static const char* const kinds[] = {"VAT", "Intrastat", "ICListing", "LocalListing"};
  const QString kind = (Kind >= 0 && Kind <= 3) ? QString::fromLatin1(kinds[Kind]) : QString();
  QString path = GetModuleFolder() + QStringLiteral("BaseReturns/") + kind + QLatin1Char('/') + CountryToCode(Country) +
                 QLatin1Char('/');
  if (Year != -1) path += QString::number(Year) + QLatin1Char('/');
  path = DelphiTrim(path + FileName);
  if (AsURL) {
    path.remove(QLatin1Char(':'));
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  }
  return path;
}
