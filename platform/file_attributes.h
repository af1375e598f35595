#pragma once
// File attributes and times in the platform's terms. Read-only is the absence of write
// permission for the owner; hidden is a name that starts with "."; the system and archive bits
// are not kept by Linux file systems and read as clear.

#include <QDateTime>
#include <QString>
#include <cstdint>

constexpr std::uint32_t faReadOnly = 0x01;
constexpr std::uint32_t faHidden = 0x02;
constexpr std::uint32_t faSysFile = 0x04;
constexpr std::uint32_t faDirectory = 0x10;
constexpr std::uint32_t faArchive = 0x20;
constexpr std::uint32_t faNormal = 0x80;

// The attribute word of a file or folder; -1 (all bits) when it does not exist.
std::int64_t FileGetAttr(const QString& fileName);
// Applies the read-only bit (the others cannot be changed here). False when the file is missing.
bool FileSetAttr(const QString& fileName, std::uint32_t attributes);
// The creation (birth) time of a file in local time; where the file system keeps none, the
// time of the last status change. Invalid when the file cannot be examined.
QDateTime FileCreationTime(const QString& fileName);
// Opens the file for reading and writing with an exclusive lock and closes it again; false
// when it cannot be opened or another process holds a lock on it.
bool CanOpenExclusively(const QString& fileName);
