/*
 * Reads the program's type, version and instance name, falling back to defaults on failure.
 */
#include "warehouse/schema/recorded_program_identity.h"

#include "foundation/instance_name.h"
#include "foundation/program_data.h"
#include "platform/exception.h"

void ProgramIdentity(int& Type, QString& Version) {
  Type = 0;
  Version = QStringLiteral("0.0.0.0");
  try {
    Type = static_cast<int>(ProgramData().ProgramType());
    const QString v = ProgramData().ProgramVersion();
    if (!v.isEmpty()) Version = v.left(25);  // the width of every version column
  } catch (const std::exception& e) {
    PassOnWantOfMemory(e);
  }
}

QString InstanceOwner() {
  try {
    return InstanceName().right(255);
  } catch (const std::exception& e) {
    PassOnWantOfMemory(e);
    return QString();
  }
}
