#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

#include "foundation/instance_name.h"
#include "foundation/program_data.h"
#include "foundation/system_utils.h"
#include "platform/exception.h"
#include "platform/instance_lock.h"
#include "platform/system_info.h"
#include "tests/support/qt_printers.h"
#include "tests/support/wait_for.h"

namespace {

TEST(ProgramData, TypeFromThePath) {
  struct Case {
    const char* path;
    TProgramType type;
  } cases[] = {
      {"/opt/x/sentrix", ptSX},     {"/opt/x/SeNtRiX.exe", ptSX},     {"/opt/x/SXCL", ptSXCL},
      {"/opt/x/sxcl.exe", ptSXCL},  {"/opt/x/fenwycl", ptFenwyCL},    {"/opt/halvo/x", ptHalvo},
      {"/opt/Halvo/sentrix", ptSX}, {"/opt/kestwold/tool", ptDunmar}, {"/opt/x/DUNMARCL.EXE", ptDunmarCL},
      {"/opt/x/dovrin", ptTalvik},  {"/opt/x/sentrix.bin", ptTalvik}, {"/opt/sentrix.d/dovrin", ptTalvik},
  };
  for (const Case& c : cases) EXPECT_EQ(TProgramData::ProgramTypeOfPath(QString::fromLatin1(c.path)), c.type) << c.path;
}

TEST(ProgramData, NamesAndVersionText) {
  TProgramData data(QStringLiteral("/nowhere/dovrin"));
  EXPECT_EQ(data.ProgramVersion(), QString());  // not the running executable: no version information
  EXPECT_EQ(data.Major1 + data.Major2 + data.Minor1 + data.Minor2, 0);
  EXPECT_EQ(data.GetApplicationVersion(), QStringLiteral("Zarn Reporting  -  V  -  ") + GetBuildTag());
  data.SetProgramVersion(QStringLiteral("3.2.10.7"));
  EXPECT_EQ(data.GetApplicationVersion(), QStringLiteral("Zarn Reporting  -  V3.2.10.7  -  ") + GetBuildTag());
  data.SetProgramType(ptDunmarCL);
  EXPECT_EQ(data.Get_App_Name(), QStringLiteral("DunmarCL"));
  EXPECT_EQ(GetBuildTag().size(), 3);
}

TEST(ProgramData, RunningExecutableHasTheBuildVersion) {
  const TProgramData& data = ProgramData();
  EXPECT_EQ(data.ProgramType(), ptTalvik);
  EXPECT_FALSE(data.ProgramVersion().isEmpty());
  EXPECT_EQ(data.ProgramVersion(),
            QStringLiteral("%1.%2.%3.%4").arg(data.Major1).arg(data.Major2).arg(data.Minor1).arg(data.Minor2));
  int a, b, c, d;
  EXPECT_THROW(GetFileVersionNumbers(QStringLiteral("/bin/sh"), a, b, c, d), Exception);
}

TEST(InstanceMutex, SecondTakeOfANameFindsItInUse) {
  EXPECT_FALSE(CreateInstanceMutex(QStringLiteral("mutex-probe")));
  EXPECT_TRUE(CreateInstanceMutex(QStringLiteral("mutex-probe")));
  ReleaseInstanceMutexes();
  EXPECT_FALSE(CreateInstanceMutex(QStringLiteral("mutex-probe")));
  ReleaseInstanceMutexes();
}

// Run as a child process: prints the instance name this copy chooses.
TEST(InstanceNameChild, Print) {
  if (!qEnvironmentVariableIsSet("DOVRIN_INSTANCE_PROBE_DIR")) GTEST_SKIP();
  // Use the parent's lock folder, not the fresh test environment of this process.
  setenv("XDG_RUNTIME_DIR", std::getenv("DOVRIN_INSTANCE_PROBE_DIR"), 1);
  std::printf("INSTANCE=%s\n", InstanceName().toUtf8().constData());
  std::fflush(stdout);
}

QString ChildInstanceName() {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DOVRIN_INSTANCE_PROBE_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InstanceNameChild.Print")});
  dovrin::test::WaitForEnd(child);
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  const int at = out.indexOf(QStringLiteral("INSTANCE="));
  return at < 0 ? QString() : out.mid(at + 9).section(QLatin1Char('\n'), 0, 0);
}

TEST(InstanceName, CopiesRunningTogetherGetNumberedNames) {
  const QString host = GetComputerHostName();
  ReleaseInstanceName();
  EXPECT_EQ(InstanceName(), host);
  EXPECT_EQ(ChildInstanceName(), host + QStringLiteral("(2)"));
  bool held = false;
  const int second = AcquireNamedLock(host + QStringLiteral("(2)"), held);  // another copy holds (2)
  ASSERT_GE(second, 0);
  EXPECT_EQ(ChildInstanceName(), host + QStringLiteral("(3)"));
  ReleaseNamedLock(second);
  ReleaseInstanceName();  // the first copy ends
  EXPECT_EQ(ChildInstanceName(), host);
  EXPECT_EQ(InstanceName(), host);
  ReleaseInstanceName();
}

}  // namespace
