#pragma once
// System utilities: host and user names, file versions, the build tag and the instance mutexes
// through which running copies of the program tell each other apart.

#include <QString>

// The host name; "Startup error!" when the name cannot be read.
QString GetComputerHostName();
// The four numbers of a file's version. Raises "Can't get file version information for "
// followed by fileName when the file has none.
void GetFileVersionNumbers(const QString& fileName, int& Major, int& Minor, int& Release, int& Build);
// Three characters naming the toolchain release the program was built with.
QString GetBuildTag();
// The logged-on user's name, empty when it cannot be found.
QString GetWindowsUserName();
// Takes the instance mutex of that name for this process. True means the name is in use
// (held already, here or by another running copy) or the mutex could not be made.
bool CreateInstanceMutex(const QString& name);
// The same, telling a name in use from a mutex that cannot be made at all.
enum class TInstanceMutexResult { Taken, InUse, Failed };
TInstanceMutexResult TakeInstanceMutex(const QString& name);
// Releases every instance mutex taken by CreateInstanceMutex, newest first.
void ReleaseInstanceMutexes();
