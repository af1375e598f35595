#pragma once
// The health-check test file that proves inbox processing runs end to end, and the paths of
// the background pictures of the national paper forms under "BaseReturns" beside the program.

#include <QString>

#include "foundation/country.h"

class THealthCheckTestFile {
 public:
  // A new test file named "SENTRIX HEALTH CHECK " + a new GUID, with a content text that
  // carries the GUID and the time it was made.
  THealthCheckTestFile();
  THealthCheckTestFile(const QString& FileName, const QString& Content);

  QString FileName() const { return fFileName; }
  void SetFileName(const QString& value) { fFileName = value; }
  QString Content() const { return fContent; }
  void SetContent(const QString& value) { fContent = value; }

  // The file names are equal ignoring case.
  bool IsEqual(const THealthCheckTestFile& CompareWith) const;
  // The name is the prefix followed by a GUID.
  bool IsHealthCheckTestFile() const;

 private:
  QString fFileName;
  QString fContent;
};

// The folder of the program's executable with a trailing "/".
QString GetModuleFolder();
// <module folder>BaseReturns/<kind folder>/<country code>[/<year>]/<FileName>; kinds 0 to 3 are
// "VAT", "Intrastat", "ICListing", "LocalListing", any other an empty folder name; Year -1
// leaves the year out. AsURL deletes ":" and writes "/" for "\".
QString GetBaseReturnsFileName(int Kind, TCountry Country, int Year, const QString& FileName, bool AsURL);
