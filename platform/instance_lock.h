#pragma once
// Named instance locks: the stand-in for named mutexes. A lock is an exclusive flock on a file
// named after the lock in $XDG_RUNTIME_DIR (or /tmp), held by this process until released or
// until the process ends. Another process (or another handle in this process) asking for the
// same name finds it taken.

#include <QString>

// Takes the lock of that name. Returns the descriptor of the held lock (>= 0), or -1 when the
// name is already held (by this or another process) or the lock file cannot be made.
// alreadyExists tells the two apart: true when the name was held.
int AcquireNamedLock(const QString& name, bool& alreadyExists);
// Releases a lock returned by AcquireNamedLock.
void ReleaseNamedLock(int handle);
// The file that carries the lock of a name (names are encoded so that any text is safe).
QString NamedLockFileName(const QString& name);
