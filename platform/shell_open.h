#pragma once
// Opening a file or address with the desktop: its opener xdg-open, found on PATH, is started
// apart from this program (see detached_process.h), so that neither closing a window nor the
// program's end stops it or the viewer it starts.

#include <QString>

#include <functional>

// Shell result codes as the engine tests them: a value above 32 is success.
constexpr int SE_ERR_OOM = 0;
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_NOASSOC = 31;
constexpr int SE_SUCCESS = 42;

// Told why the desktop did not open the file: on the main thread, after ShellOpen has returned.
using TShellOpenFailed = std::function<void(const QString& reason)>;

// Asks the desktop to open fileName (a file, a folder or a URL such as mailto: or https:), with
// the opener in workingFolder when that is not empty. parameters are appended to a URL's query as
// they stand; hidden has no effect here. A file or folder that does not exist gives SE_ERR_FNF or
// SE_ERR_PNF, an opener that is not installed or cannot be started SE_ERR_NOASSOC, and each of
// these is told to failed with its reason too. Otherwise the result is SE_SUCCESS, and failed is
// told when the opener ends saying that it could not open the file while the application object
// lives. Needs the application object; without one nothing is started (SE_ERR_NOASSOC).
int ShellOpen(const QString& fileName, const QString& parameters, bool hidden,
              const QString& workingFolder = QString(), const TShellOpenFailed& failed = {});

// Told a failure to open by the shell result it amounts to (at most 32).
using TShellOpenRefused = std::function<void(int result)>;

// ShellOpen (no working folder) for a caller that answers every failure by its shell result:
// refused is told before the return when the result is a failure, and after SE_SUCCESS was
// returned, while the application object lives, when the opener ends saying that no program for
// this kind of file is installed (its exit code 3: SE_ERR_NOASSOC, as for a missing opener) or
// that the file does not exist (2: SE_ERR_FNF). Any other end of the opener counts as opened.
int ShellOpenReporting(const QString& fileName, const QString& parameters, bool hidden,
                       const TShellOpenRefused& refused);
