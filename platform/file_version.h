#pragma once
// The file version of our own executable. Linux executables carry no version resource: the
// version is compiled in from the build's project version. A build without a version, and
// any file other than the running executable, has no version information.

#include <QString>
#include <array>
#include <cstdint>

// The four 16-bit parts of the version (major, minor, release, build) of fileName. False when
// the file has no version information.
bool ReadFileVersion(const QString& fileName, std::array<std::uint16_t, 4>& parts);
// The compiled-in version text ("a.b.c.d"), empty when the build has none.
QString CompiledFileVersion();
