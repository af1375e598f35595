#pragma once
// Opening a file or address with the desktop's handler.

#include <QString>

// Shell result codes as the engine tests them: a value above 32 is success.
constexpr int SE_ERR_OOM = 0;
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_NOASSOC = 31;
constexpr int SE_SUCCESS = 42;

// Asks the desktop to open fileName (a file, a folder or a URL such as mailto: or https:).
// parameters are appended to a URL's query as they stand; hidden has no effect here. A file or
// folder that does not exist gives SE_ERR_FNF or SE_ERR_PNF; a missing handler is not reported.
int ShellOpen(const QString& fileName, const QString& parameters, bool hidden);
