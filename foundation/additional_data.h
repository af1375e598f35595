#pragma once
// The values of a caller's input dialog as the national writers receive them: a list of lines
// "name=value", one per control, the name being the control's name.

#include <QString>
#include <QStringList>

// The value of the first line whose name equals Name without regard to case (all that follows
// its first "="); empty when the list is absent or has no such line.
QString AdditionalDataValue(const QStringList* AdditionalData, const QString& Name);
