#include "foundation/program_folders.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "foundation/constants.h"
#include "foundation/health_check_paths.h"
#include "foundation/program_data.h"
#include "platform/registry.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"

namespace {

void SetMachineString(const QString& name, const QString& value) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenlo"), true));
  reg.WriteString(name, value);
}

TEST(ProgramFolders, ProgramFolderIsTheExecutablesFolder) {
  EXPECT_EQ(ProgramFolder(), QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/'));
}

TEST(ProgramFolders, SharedAndDataFolders) {
  EXPECT_EQ(GetSharedFolder(), QStringLiteral("/opt/quenlo/shared/"));
  SetMachineString(QStringLiteral("Shared Folder"), QStringLiteral("/srv/shared"));
  EXPECT_EQ(GetSharedFolder(), QStringLiteral("/srv/shared/"));
  SetMachineString(QStringLiteral("Shared Folder"), QString());
  EXPECT_EQ(GetSharedFolder(), QStringLiteral("/opt/quenlo/shared/"));
  SetMachineString(QStringLiteral("Data Folder"), QStringLiteral("/srv/data/"));
  EXPECT_EQ(GetDataFolder(), QStringLiteral("/srv/data/"));
}

TEST(ProgramFolders, DefaultBaseReturnsFolder) {
  EXPECT_EQ(GetDefaultBaseReturnsFolder(), ProgramFolder() + QStringLiteral("BaseReturns/"));
  ProgramData().SetProgramType(ptSX);
  const QString root = dovrin::test::NewTempFolder(QStringLiteral("prog"));
  SetProgramFolder(root + QStringLiteral("/Vintrel/Sentrix"));
  EXPECT_EQ(GetDefaultBaseReturnsFolder(), QString());
  QDir().mkpath(root + QStringLiteral("/Talvik/BaseReturns"));
  EXPECT_EQ(GetDefaultBaseReturnsFolder(), root + QStringLiteral("/Talvik/BaseReturns/"));
  QDir().mkpath(root + QStringLiteral("/Vintrel/Talvik/BaseReturns"));
  EXPECT_EQ(GetDefaultBaseReturnsFolder(), root + QStringLiteral("/Vintrel/Talvik/BaseReturns/"));
  SetProgramFolder(QString());
  ProgramData().SetProgramType(ptTalvik);
}

TEST(HealthCheck, TestFiles) {
  const THealthCheckTestFile fresh;
  EXPECT_TRUE(fresh.IsHealthCheckTestFile());
  EXPECT_TRUE(fresh.FileName().startsWith(QStringLiteral("SENTRIX HEALTH CHECK {")));
  EXPECT_TRUE(fresh.Content().startsWith(QStringLiteral("Sentrix health check test file with ID : {")));
  EXPECT_TRUE(fresh.Content().contains(QStringLiteral(". Send: ")));
  const THealthCheckTestFile lower(fresh.FileName().toLower(), QString());
  EXPECT_TRUE(lower.IsEqual(fresh));
  EXPECT_TRUE(lower.IsHealthCheckTestFile());
  EXPECT_FALSE(
      THealthCheckTestFile(QStringLiteral("SENTRIX HEALTH CHECK not-a-guid"), QString()).IsHealthCheckTestFile());
  EXPECT_FALSE(THealthCheckTestFile(QStringLiteral("OTHER {00000000-0000-0000-0000-000000000001}"), QString())
                   .IsHealthCheckTestFile());
}

TEST(HealthCheck, BaseReturnPicturePaths) {
  SetProgramFolder(QStringLiteral("/opt/prog"));
  EXPECT_EQ(GetBaseReturnsFileName(1, laFR, -1, QStringLiteral("FR.bmp"), false),
            QStringLiteral("/opt/prog/BaseReturns/Intrastat/FR/FR.bmp"));
  EXPECT_EQ(GetBaseReturnsFileName(2, laFR, 2007, QStringLiteral("x.bmp"), false),
            QStringLiteral("/opt/prog/BaseReturns/ICListing/FR/2007/x.bmp"));
  EXPECT_EQ(GetBaseReturnsFileName(9, laFR, -1, QStringLiteral("x.bmp"), false),
            QStringLiteral("/opt/prog/BaseReturns//FR/x.bmp"));
  SetProgramFolder(QStringLiteral("/media/c:/Prog"));
  EXPECT_EQ(GetBaseReturnsFileName(1, laFR, -1, QStringLiteral("sub\\FR.bmp"), true),
            QStringLiteral("/media/c/Prog/BaseReturns/Intrastat/FR/sub/FR.bmp"));
  SetProgramFolder(QString());
}

TEST(Constants, SmallHelpers) {
  EXPECT_EQ(FormatFloatPoint(1234.5, 2), QStringLiteral("1234.50"));
  EXPECT_EQ(FormatFloatPoint(3, 0), QStringLiteral("3"));
  EXPECT_EQ(FormatFloatPoint(-1234567.3, 1), QStringLiteral("-1234567.3"));
  EXPECT_EQ(DBSortToStr(0), QStringLiteral("Production Database"));
  EXPECT_EQ(DBSortToStr(7), QStringLiteral("Test Database"));
  EXPECT_EQ(XMLFieldToName(xfSupplierID), QStringLiteral("SupplierID"));
  EXPECT_EQ(XMLFieldToName(xfAdditionalTransactionType), QStringLiteral("AdditionalTransactionType"));
  EXPECT_EQ(WithTrailingBackslash(QString()), QStringLiteral("\\"));
  EXPECT_EQ(WithTrailingBackslash(QStringLiteral("a\\")), QStringLiteral("a\\"));
  EXPECT_DOUBLE_EQ(MinimumDate(), EncodeDate(1800, 1, 1));
  EXPECT_DOUBLE_EQ(MaximumDate(), EncodeDate(9999, 12, 31));
}

}  // namespace
