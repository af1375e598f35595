#pragma once
// The application log: one global call through which every unit reports what it does.

#include <QString>

enum TKindLog { AppLog = 0, DataLog = 1 };

// Writes one time-stamped line to the application log. Never raises for file problems.
void LogMessage(const QString& text);
