#pragma once
// 8-bit text of the family's Windows installations, kept as data (the older stored documents,
// binary registry values): it is in their ANSI code page, Windows-1252, whatever the locale of
// this machine.

#include <QByteArray>
#include <QString>

// One character per byte. The five bytes the code page leaves unassigned stand for the control
// characters of the same number, as on Windows, so that no byte is lost.
QString AnsiCodePageToText(const QByteArray& Bytes);
