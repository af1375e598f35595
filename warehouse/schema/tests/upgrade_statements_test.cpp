// The statements that a sample of upgrade steps sends on the server systems, recorded without a
// server (every probe then reads "missing") and compared with reviewed golden files; and the
// steps that refuse a system.

#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

#include "platform/exception.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

QString DataFolder() { return QStringLiteral(DOVRIN_WAREHOUSE_SCHEMA_SOURCE "/tests/data/upgrade"); }

// The versions whose statements are kept: creations with and without Oracle sequences, the
// per-system index rows, keys, renames, the renumbering of IDs, the SQL Server-only steps and
// the role grants.
const int kSampleVersions[] = {-1, 0,   1,   12,  29,  40,  53,  54,  74,  83,  92,  93,  108, 132, 137, 150, 182,
                               190, 200, 229, 237, 268, 277, 285, 330, 331, 352, 373, 374, 382, 389, 395, 397, 409, 411, 423, 433};

QStringList Record(TDatabaseType dt, int version) {
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule module(dt, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere;Initial Catalog=none"));
  TUpgradeStatementRecorder recorder;
  const TUpgradeStepFunction* step = WrittenUpgradeSteps().Find(version, dt);
  if (!step) return {};
  TUpgradeStepContext context{module, *module.FindAvailableGenericQuery(), dt};
  (*step)(context);
  return recorder.Statements;
}

QString Script(TDatabaseType dt) {
  QString text;
  for (int v : kSampleVersions) {
    text += QStringLiteral("-- version %1\n").arg(v);
    try {
      for (const QString& s : Record(dt, v)) text += s + QStringLiteral(";\n");
    } catch (const Exception& e) {
      text += QStringLiteral("-- raises: ") + e.Message() + u'\n';
    }
  }
  return text;
}

struct GoldenCase {
  const char* name;
  TDatabaseType dialect;
  const char* file;
};

class UpgradeGoldenStatements : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(UpgradeGoldenStatements, MatchGoldenFile) {
  const auto& c = GetParam();
  const QString path = DataFolder() + u'/' + QLatin1String(c.file);
  warehouse_test::ExpectMatchesGoldenFile(path, Script(c.dialect));
}

INSTANTIATE_TEST_SUITE_P(Dialects, UpgradeGoldenStatements,
                         ::testing::Values(GoldenCase{"SqlServer", dt_SqlServer, "steps_sqlserver.sql"},
                                           GoldenCase{"Oracle", dt_Oracle, "steps_oracle.sql"},
                                           GoldenCase{"DB2", dt_DB2, "steps_db2.sql"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Systems that cannot pass a version: the step raises, so the driver rolls it back and stops.
TEST(UpgradeSteps, RefuseTheSystemsTheyAreNotWrittenFor) {
  struct Case {
    TDatabaseType dt;
    int version;
    const char* message;
  } cases[] = {
      {dt_DB2, 40, "Adding primary key to the table Ledgers is not yet implemented for this database type: 4"},
      {dt_MySQL, 40, "Adding primary key to the table Ledgers is not yet implemented for this database type: 3"},
      {dt_MySQL, 75, "UpdateBEVATNumbersInCustomerListingTo10Digits is not yet implemented for the current database type"},
      {dt_DB2, 136, "RemoveSpacesFromVATBoxNames not yet implemented for the current database type"},
      {dt_MySQL, 144, "UpdateVATBoxNamesDK not yet implemented for the current database type"},
  };
  for (const auto& c : cases) {
    try {
      Record(c.dt, c.version);
      ADD_FAILURE() << "version " << c.version << " passed on " << c.dt;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().toStdString(), c.message) << "version " << c.version;
    }
  }
}

// Steps written for one system send nothing on the others.
TEST(UpgradeSteps, SystemOnlyStepsSendNothingElsewhere) {
  for (int v : {29, 53, 150, 155, 202, 329, 335, 360, 375, 381, 389, 411}) {
    EXPECT_TRUE(Record(dt_Oracle, v).isEmpty() || v == 389) << v;
    EXPECT_FALSE(Record(dt_SqlServer, v).isEmpty()) << v;
  }
  EXPECT_TRUE(Record(dt_SqlServer, 76).isEmpty());
  EXPECT_EQ(Record(dt_Oracle, 389).size(), 1);  // the clean-up of CompanyCombinations only
  EXPECT_TRUE(Record(dt_SqlServer, 168).isEmpty());
  EXPECT_EQ(Record(dt_Oracle, 168).size(), 2);  // sequence and trigger of ReverseChargeListing
}

}  // namespace
