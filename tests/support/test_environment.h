#pragma once
// Every test program runs in its own temporary environment: the registry, the user's
// configuration, state and runtime folders point into a fresh temporary directory
// that is removed when the program ends. Nothing a test does touches the real user.

#include <QByteArray>
#include <QString>

namespace dovrin::test {

// Creates the temporary root and points DOVRIN_REGISTRY_DIR, XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR, XDG_STATE_HOME, XDG_DATA_HOME, DOVRIN_DATA_DIR and TMPDIR into it. Called once
// by the test main.
void SetUpTestEnvironment();

// The temporary root of this test program (with no trailing slash).
QString TestRoot();

// A new empty folder below the temporary root, unique within the run.
QString NewTempFolder(const QString& hint = QStringLiteral("t"));

// Writes the contents into the file (made anew, or emptied first); true when all were written.
bool WriteFileBytes(const QString& path, const QByteArray& contents);

// Writes a file only its owner may read, write and run (a script standing in for a program);
// true when it was written.
bool WriteExecutableFile(const QString& path, const QByteArray& contents);

}  // namespace dovrin::test
