#pragma once
// The warehouse's file archive: whole processed files kept in the table Archive, written back to
// disk, listed and purged after a retention period. The archive exists on SQL Server only; on
// the other database systems every operation does nothing.
//
// A file is kept as its bytes in Base64 (lines of 76 characters separated by CR LF), taken as
// UTF-16LE text and compressed as one zlib stream.

#include "foundation/warehouse_rows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

using TArchiveList = std::vector<std::unique_ptr<TArchive>>;

class TFileArchive {
 public:
  explicit TFileArchive(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Archives the file unless a row with its name and creation time is there already (then only
  // logged). Reading the file and database errors reach the caller.
  void AddFileToArchive(const QString& FileName);
  // Writes the archived file of that ID to saveToFile, or, when saveToFile has no extension,
  // into that folder under the archived file's own name; an existing file is overwritten.
  // Nothing is written when there is no such row. A failing write raises.
  void GetFileFromArchive(int aID, const QString& saveToFile);
  // Finds the archived file whose name ends with parentFilename, else the one named after the
  // source of a converted file (see TArchive::GetArchiveFilename), and writes it back as above.
  void GetFileFromArchive(const QString& parentFilename, const QString& saveToFile, int IsDebugInfo);
  // Deletes the rows archived before the day that lies xDays days back.
  void RemoveOldArchiveFiles(int xDays);
  // Appends the archive rows (without content), newest first. The filter's lines "StartDate=",
  // "EndDate=" (day numbers; -1 for no range) and "FilterFilename=1" with "Filename=" select.
  void GetListOfAllArchivedFiles(TArchiveList& ArchiveList, const QStringList& Filter);

  // The stored form of a file's bytes, and the bytes of a stored form (a form that cannot be
  // inflated gives none).
  static QByteArray ArchiveContent(const QByteArray& FileBytes);
  static QByteArray ArchivedFileBytes(const QByteArray& Content);
  // Where GetFileFromArchive writes the file archived under StoredFileName.
  static QString ArchiveTarget(const QString& saveToFile, const QString& StoredFileName);

 private:
  bool Available() const;

  TEngineWarehouseDataModule& Module;
};
