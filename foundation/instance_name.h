#pragma once
// The name under which this running copy of the program identifies itself: the host name,
// made unique among the copies running on this computer ("WS01", "WS01(2)", ...). It is the
// owner of the warehouse rows this copy writes and part of the log file name.

#include <QString>

// The instance name; made unique on first use when MakeInstanceNameUnique has not run yet.
QString InstanceName();
// Takes the first free name of host, host(2), host(3), ... and keeps its instance mutex held
// until ReleaseInstanceName or the end of the process. Runs once; later calls keep the name.
void MakeInstanceNameUnique();
// Releases the held name (module shut-down); the next InstanceName call chooses anew.
void ReleaseInstanceName();
