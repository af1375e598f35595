#pragma once
// The running program as the warehouse's own rows record it (the update history, the database
// log, the scripts that take the program's type, version and owner): what cannot be had is
// left at its default instead of failing the row.

#include <QString>

// The program's type and version, the version cut to the 25 characters its columns hold; 0 and
// "0.0.0.0" when they cannot be had (an empty version counts as none).
void ProgramIdentity(int& Type, QString& Version);

// This copy's instance name, its last 255 characters; empty when it cannot be had.
QString InstanceOwner();
