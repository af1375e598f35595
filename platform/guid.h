#pragma once
// GUIDs in their registry text form.

#include <QString>
#include <QUuid>

// A new random GUID; false when none can be made.
bool CreateGuid(QUuid& guid);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
QString GuidToRegistryText(const QUuid& guid);
