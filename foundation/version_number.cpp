#include "foundation/version_number.h"

#include "foundation/delimited_text.h"
#include "foundation/number_utils.h"

TVersionNumber StrToVersion(const QString& Text) {
  TVersionNumber v;
  const QStringList parts = ReadDelimitedText(Text, QLatin1Char('.'));
  int* fields[] = {&v.Major, &v.Minor, &v.Release, &v.Build};
  for (int i = 0; i < 4; ++i) {
    if (i >= parts.size() || !TryStrToInt(parts[i], *fields[i])) break;
  }
  return v;
}

bool VersionIsNewer(const TVersionNumber& A, const TVersionNumber& B) {
  if (A.Major != B.Major) return A.Major > B.Major;
  if (A.Minor != B.Minor) return A.Minor > B.Minor;
  if (A.Release != B.Release) return A.Release > B.Release;
  return A.Build > B.Build;
}
