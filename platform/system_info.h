#pragma once
// Facts about the machine, the user and the running executable.

#include <QString>

// The host name as the system reports it; false when it cannot be read.
bool ReadHostName(QString& hostName);
// The logged-on user's login name, empty when it cannot be found.
QString LoggedOnUserName();
// The full path of the running executable (symbolic links resolved), fixed at the first call; where
// /proc is not mounted, found from the name the program was started by, which may be relative to
// the working folder of the start: the first call comes before the program changes its working
// folder.
QString ExecutableFilePath();
