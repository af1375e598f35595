// The version-435 DDL of each database system, compared with the reviewed golden files.

#include "warehouse/schema/warehouse_ddl.h"

#include "platform/exception.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString DataFolder() { return QStringLiteral(DOVRIN_WAREHOUSE_SCHEMA_SOURCE "/tests/data"); }

QString Script(TDatabaseType dt) { return WarehouseCreateStatements(dt).join(QStringLiteral(";\n")) + QStringLiteral(";\n"); }

struct GoldenCase {
  const char* name;
  TDatabaseType dialect;
  const char* file;
};

class WarehouseGoldenDdl : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(WarehouseGoldenDdl, MatchesGoldenFile) {
  const auto& c = GetParam();
  const QString path = DataFolder() + u'/' + QLatin1String(c.file);
  warehouse_test::ExpectMatchesGoldenFile(path, Script(c.dialect));
}

INSTANTIATE_TEST_SUITE_P(Dialects, WarehouseGoldenDdl,
                         ::testing::Values(GoldenCase{"Access", dt_Access, "warehouse_435_access.sql"},
                                           GoldenCase{"SqlServer", dt_SqlServer, "warehouse_435_sqlserver.sql"},
                                           GoldenCase{"Oracle", dt_Oracle, "warehouse_435_oracle.sql"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WarehouseDdl, MySqlAndDb2HaveNoVersion435Layout) {
  EXPECT_THROW(WarehouseCreateStatements(dt_MySQL), Exception);
  EXPECT_THROW(WarehouseCreateStatements(dt_DB2), Exception);
}

TEST(WarehouseDdl, ArchiveExistsOnSqlServerOnly) {
  const TWarehouseTable* archive = FindWarehouseTable(QStringLiteral("archive"));
  ASSERT_NE(archive, nullptr);
  EXPECT_TRUE(WarehouseCreateTableStatements(*archive, dt_Access).isEmpty());
  EXPECT_FALSE(WarehouseCreateTableStatements(*archive, dt_SqlServer).isEmpty());
}

TEST(WarehouseDdl, BaseTablesHoldOnlyTheirBaseColumns) {
  const QStringList base = WarehouseBaseTableStatements(dt_Access);
  const QString all = base.join(u'\n');
  EXPECT_TRUE(all.contains(QStringLiteral("CREATE TABLE Documents (")));
  EXPECT_TRUE(all.contains(QStringLiteral("[Transaction Date]")));
  EXPECT_FALSE(all.contains(QStringLiteral("UUID")));  // added by version 414
  EXPECT_FALSE(all.contains(QStringLiteral("CREATE TABLE Inbox")));
  // SQL Server's companies keep their first ID until the re-keying step.
  EXPECT_TRUE(WarehouseBaseTableStatements(dt_SqlServer).join(u'\n').contains(QStringLiteral("CREATE TABLE [dbo].Companies (ID ")));
}

TEST(WarehouseColumnType, ParsesTheTypesOfTheColumnTables) {
  struct Row {
    const char* text;
    TWarehouseColumnKind kind;
    int length;
    int scale;
  } rows[] = {
      {"integer", TWarehouseColumnKind::Integer, 0, 0},
      {"nvarchar(MAX)", TWarehouseColumnKind::NVarChar, -1, 0},
      {"varchar(12)", TWarehouseColumnKind::VarChar, 12, 0},
      {"decimal(20,8)", TWarehouseColumnKind::Decimal, 20, 8},
      {"varbinary(MAX)", TWarehouseColumnKind::VarBinary, -1, 0},
      {"auto-increment", TWarehouseColumnKind::AutoIncrement, 0, 0},
  };
  for (const auto& r : rows) {
    const auto t = ParseWarehouseColumnType(QLatin1String(r.text));
    EXPECT_EQ(t.Kind, r.kind) << r.text;
    EXPECT_EQ(t.Length, r.length) << r.text;
    EXPECT_EQ(t.Scale, r.scale) << r.text;
  }
  EXPECT_THROW(ParseWarehouseColumnType(QStringLiteral("varchar(MAX)")), Exception);
  EXPECT_THROW(ParseWarehouseColumnType(QStringLiteral("text")), Exception);
}

// Every type text in the description parses, and no table or column appears twice on a system.
TEST(WarehouseTables, DescriptionIsConsistent) {
  for (const auto& t : WarehouseTables()) {
    for (TDatabaseType dt : {dt_Access, dt_SqlServer, dt_Oracle}) {
      QStringList names;
      for (const auto* c : t.ColumnsFor(dt)) {
        EXPECT_NO_THROW(ParseWarehouseColumnType(QLatin1String(c->Type))) << t.Name << "." << c->Name;
        EXPECT_FALSE(names.contains(QLatin1String(c->Name), Qt::CaseInsensitive)) << t.Name << "." << c->Name;
        names << QLatin1String(c->Name);
      }
      for (const auto* ix : t.IndexesFor(dt))
        for (const auto& col : QString::fromLatin1(ix->Columns).split(u','))
          EXPECT_TRUE(names.contains(col.trimmed())) << t.Name << " index " << (ix->Name ? ix->Name : "PK") << " " << col.toStdString();
    }
  }
}

}  // namespace
