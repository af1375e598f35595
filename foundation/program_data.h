#pragma once
// The identity of the running program: which program of the family it is and its file
// version. Type and version are written with every row the program stores.

#include <QString>

#include "foundation/program_type.h"

class TProgramData {
 public:
  // Reads the version of the running executable, then determines the type from its path.
  TProgramData();
  // The same for the executable at that path (used to examine another path).
  explicit TProgramData(const QString& executablePath);

  TProgramType ProgramType() const { return fProgramType; }
  void SetProgramType(TProgramType value) { fProgramType = value; }
  QString ProgramVersion() const { return fProgramVersion; }
  void SetProgramVersion(const QString& value) { fProgramVersion = value; }

  // The display name of the type; "Zarn Reporting" for every type without a name of its own.
  QString Get_App_Name() const;
  // "<name>  -  V<version>  -  <build tag>".
  QString GetApplicationVersion() const;

  // The type that an executable at this path is: the first of the known names that the
  // upper-cased path contains. A file name without extension is tested as if it ended in ".EXE".
  static TProgramType ProgramTypeOfPath(const QString& executablePath);

  int Major1 = 0;
  int Major2 = 0;
  int Minor1 = 0;
  int Minor2 = 0;

 private:
  void ReadVersion(const QString& executablePath);

  QString fProgramVersion;
  TProgramType fProgramType = ptTalvik;
};

// The one program identity, made on first use (module start-up) and kept until the program ends.
TProgramData& ProgramData();
