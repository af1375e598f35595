#pragma once
// What the filing window takes from the engine around it: the program folder, its
// remembered values under HKEY_CURRENT_USER (the PIN protected for this user), the log
// folder setting and the place of the print file.

#include <QString>

// A remembered value of the window; a missing value is created empty.
QString ReadRememberedValue(const QString& name);
void WriteRememberedValue(const QString& name, const QString& value);

// The PIN in its stored form and back; a value stored in clear by an earlier version reads as is.
// Neither raises: a PIN that cannot be protected is stored empty, one that cannot be opened reads
// as empty.
QString ProtectPin(const QString& pin);
QString UnprotectPin(const QString& stored);
// True when a stored PIN is in its protected form (or empty, with nothing to protect).
bool IsPinProtected(const QString& stored);

// The engine's log folder setting for this program ("Log File Directory Talvik"), the user's own
// log folder when not set (the program folder may be read-only).
QString ReadLogFolderSetting();

// The print file ERiC writes for this copy of the program: "ericprint.pdf" in a folder of this
// instance below the user's own folder, so that two copies never show each other's file.
QString PrintFileName();
