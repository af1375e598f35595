#pragma once
// Temporary files: the temporary folder and unique names created in it.

#include <QString>

// The temporary folder with its trailing "/" ($TMPDIR or /tmp).
QString TemporaryFolder();
// Creates a new empty file folder/<prefix><unique>.tmp and returns its full name; empty on failure.
QString CreateUniqueTempFile(const QString& folder, const QString& prefix);
