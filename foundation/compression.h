#pragma once
// Compression of stored texts as one zlib stream at zlib's default level.

#include <QByteArray>
#include <QString>

// The UTF-16 little-endian bytes of Text (no byte-order mark), compressed; a text that finds no
// room in memory raises EOutOfMemory with the reason (out_of_memory.h).
QByteArray CompressText(const QString& Text);
// Inflates and reads UTF-16 little-endian; any error gives the empty text, but a text that finds no
// room in memory raises EOutOfMemory with the reason (out_of_memory.h).
QString DecompressText(const QByteArray& Data);
// Inflates the older stored form, 8-bit text in the Windows installations' code page
// (Windows-1252); any error gives the empty text, lack of memory as in DecompressText.
QString DecompressAnsiText(const QByteArray& Data);
