#include "foundation/program_data.h"

#include <QFileInfo>

#include "foundation/system_utils.h"
#include "platform/system_info.h"

TProgramData::TProgramData() : TProgramData(ExecutableFilePath()) {}

TProgramData::TProgramData(const QString& executablePath) {
  ReadVersion(executablePath);
  fProgramType = ProgramTypeOfPath(executablePath);
}

void TProgramData::ReadVersion(const QString& executablePath) {
  try {
    int major1 = 0, major2 = 0, minor1 = 0, minor2 = 0;
    GetFileVersionNumbers(executablePath, major1, major2, minor1, minor2);
    Major1 = major1;
    Major2 = major2;
    Minor1 = minor1;
    Minor2 = minor2;
    fProgramVersion = QStringLiteral("%1.%2.%3.%4").arg(Major1).arg(Major2).arg(Minor1).arg(Minor2);
  } catch (...) {
    // No version information: the version stays empty with zero parts.
  }
}

TProgramType TProgramData::ProgramTypeOfPath(const QString& executablePath) {
  QString path = executablePath.toUpper();
  // Linux executables carry no ".EXE": test the name as if it had one.
  const QString fileName = executablePath.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
  if (!fileName.contains(QLatin1Char('.'))) path += QStringLiteral(".EXE");
  struct Rule {
    const char* text;
    TProgramType type;
  };
  static const Rule rules[] = {{"SXCL.EXE", ptSXCL}, {"SENTRIX.EXE", ptSX},  {"FENWYCL.EXE", ptFenwyCL},
                               {"HALVO", ptHalvo},   {"KESTWOLD", ptDunmar}, {"DUNMARCL", ptDunmarCL}};
  for (const Rule& rule : rules)
    if (path.contains(QLatin1String(rule.text))) return rule.type;
  return ptTalvik;
}

QString TProgramData::Get_App_Name() const {
  switch (fProgramType) {
    case ptSXCL:
      return QStringLiteral("SXCL");
    case ptSX:
      return QStringLiteral("Sentrix");
    case ptFenwyCL:
      return QStringLiteral("FenwyCL");
    case ptHalvo:
      return QStringLiteral("Halvo");
    case ptDunmar:
      return QStringLiteral("Dunmar");
    case ptDunmarCL:
      return QStringLiteral("DunmarCL");
    default:
      return QStringLiteral("Zarn Reporting");
  }
}

QString TProgramData::GetApplicationVersion() const {
  return QStringLiteral("%1  -  V%2  -  %3").arg(Get_App_Name(), fProgramVersion, GetBuildTag());
}

TProgramData& ProgramData() {
  static TProgramData data;
  return data;
}
