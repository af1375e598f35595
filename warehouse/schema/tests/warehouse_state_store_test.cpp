// Settings rows, the settings version, the database log, the state counter and the health-check
// file on a new SQLite warehouse.

#include "warehouse/schema/warehouse_data_module.h"

#include "foundation/program_data.h"
#include "platform/exception.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace warehouse_test;

namespace {

class StateStore : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
  }
  void TearDown() override { StartDatabaseVersion = 435; }
  int Rows(const QString& where) {
    return Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM ReportingSettings WHERE ") + where).toInt();
  }
  std::unique_ptr<TEngineWarehouseDataModule> m;
};

TEST_F(StateStore, ReplacingASettingLeavesOneRowWithTheLastValue) {
  TReportingSettingsLine line(QStringLiteral("Some Setting"), QStringLiteral("first"));
  line.SetReportingSettingOwner(QStringLiteral("anna"));
  line.SetReportingSettingType(stUser);
  EXPECT_TRUE(m->AddReportingSettingToDatabase(&line));
  line.SetReportingSettingValue(QStringLiteral("sec'ond"));
  EXPECT_TRUE(m->AddReportingSettingToDatabase(&line));
  EXPECT_EQ(Rows(QStringLiteral("ReportingSettingsName = 'Some Setting'")), 1);
  TReportingSettingsList list;
  m->GetAllReportingSettingsFromDataBase(&list);
  auto it = std::find_if(list.begin(), list.end(),
                         [](const auto& l) { return l->ReportingSettingName() == QStringLiteral("Some Setting"); });
  ASSERT_NE(it, list.end());
  EXPECT_EQ((*it)->ReportingSettingValue(), QStringLiteral("sec'ond"));
  EXPECT_EQ((*it)->ReportingSettingOwner(), QStringLiteral("anna"));
  EXPECT_EQ((*it)->ReportingSettingType(), stUser);
  EXPECT_TRUE(m->DeleteReportingSettingFromDatabase(&line));
  EXPECT_EQ(Rows(QStringLiteral("ReportingSettingsName = 'Some Setting'")), 0);
  EXPECT_FALSE(m->AddReportingSettingToDatabase(nullptr));
  EXPECT_FALSE(m->DeleteReportingSettingFromDatabase(nullptr));
}

// The delete and the insert of a replacement are one transaction: a failing insert keeps the old row.
TEST_F(StateStore, FailedReplacementKeepsTheOldRow) {
  TReportingSettingsLine line(QStringLiteral("Kept"), QStringLiteral("old"));
  ASSERT_TRUE(m->AddReportingSettingToDatabase(&line));
  ASSERT_TRUE(Exec(*m, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ReportingSettings WHEN NEW.ReportingSettingsValue = 'bad' "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  line.SetReportingSettingValue(QStringLiteral("bad"));
  EXPECT_THROW(m->AddReportingSettingToDatabase(&line), Exception);
  EXPECT_EQ(Rows(QStringLiteral("ReportingSettingsName = 'Kept' AND ReportingSettingsValue = 'old'")), 1);
  EXPECT_FALSE(m->EngineWarehouseConnection().InTransaction());
}

TEST_F(StateStore, SettingsVersionBeforeAndFrom272) {
  EXPECT_EQ(m->GetReportingSettingsDatabaseState(), 0);
  m->SetReportingSettingsDatabaseState(14);
  EXPECT_EQ(m->GetReportingSettingsDatabaseState(), 14);
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT ReportingSettingsVersion FROM [Database State]")).toInt(), 14);

  StartDatabaseVersion = 271;  // an older schema keeps the version in a settings row
  EXPECT_EQ(m->GetReportingSettingsDatabaseState(), 0);
  EXPECT_EQ(Rows(QStringLiteral("ReportingSettingsName = 'ReportingSettingsState' AND ReportingSettingsValue = '0'")), 1);
  m->SetReportingSettingsDatabaseState(9);
  EXPECT_EQ(m->GetReportingSettingsDatabaseState(), 9);
  ASSERT_TRUE(Exec(*m, QStringLiteral("UPDATE ReportingSettings SET ReportingSettingsValue = 'x' WHERE ReportingSettingsName = 'ReportingSettingsState'")));
  EXPECT_EQ(m->GetReportingSettingsDatabaseState(), 0);
}

TEST_F(StateStore, DatabaseLogKeepsTheLast255CharactersOnAccessAndIsTrimmedByAge) {
  const QString text = QString(45, u'a') + QString(255, u'b');
  m->LogDBMessage(text);
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT Message FROM LogMessages")).toString(), QString(255, u'b'));
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM LogMessages WHERE ProcessedV <> '' AND DateTimeStamp IS NOT NULL")).toInt(), 1);
  m->RemoveOldDBLoggingMessages(0);  // before today: today's row stays
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM LogMessages")).toInt(), 1);
  m->RemoveOldDBLoggingMessages(-1);  // before tomorrow: every row so far
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM LogMessages")).toInt(), 0);
  ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE LogMessages")));
  EXPECT_NO_THROW(m->LogDBMessage(QStringLiteral("lost quietly")));
}

TEST_F(StateStore, DatabaseLogCutsALongProgramVersionToItsColumn) {
  const QString kept = ProgramData().ProgramVersion();
  ProgramData().SetProgramVersion(QStringLiteral("12.34.56.7890-build-2026-12-26"));
  m->LogDBMessage(QStringLiteral("long version"));
  ProgramData().SetProgramVersion(kept);
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT ProcessedV FROM LogMessages")).toString(),
            QStringLiteral("12.34.56.7890-build-2026-"));
}

TEST_F(StateStore, CounterNeverGoesBelowZero) {
  m->ReportingStateChangeCounter(3);
  EXPECT_EQ(m->ReportingStateGetCounterValue(), 3);
  m->ReportingStateChangeCounter(-5);
  EXPECT_EQ(m->ReportingStateGetCounterValue(), 0);
  m->ReportingStateChangeCounter(2);
  m->ReportingStateResetCounter();
  EXPECT_EQ(m->ReportingStateGetCounterValue(), 0);
}

TEST_F(StateStore, CurrentPeriodCountsCompaniesWithDocuments) {
  const TDateTime jan1 = DateToSerial(QDate(2024, 1, 1)), jan31 = DateToSerial(QDate(2024, 1, 31));
  EXPECT_TRUE(m->ReportingStateCurrentPeriodOK(jan1, jan31, 0));
  EXPECT_FALSE(m->ReportingStateCurrentPeriodOK(jan1, jan31, 1));
  m->ExecuteQuery(QStringLiteral("INSERT INTO Documents ([User ID], [Transaction Date]) VALUES (7, #2024-01-15#)"));
  m->ExecuteQuery(QStringLiteral("INSERT INTO Documents ([User ID], [Transaction Date]) VALUES (7, #2024-01-16#)"));
  m->ExecuteQuery(QStringLiteral("INSERT INTO Documents ([User ID], [Transaction Date]) VALUES (8, #2024-02-01#)"));
  EXPECT_TRUE(m->ReportingStateCurrentPeriodOK(jan1, jan31, 1));
  EXPECT_FALSE(m->ReportingStateCurrentPeriodOK(jan1, jan31, 2));
}

TEST_F(StateStore, HealthCheckFileOfTheCurrentVersion) {
  m->RegisterArrivalOfSentrixHealthCheckFile({QStringLiteral("health-0815.xml"), QString()});
  auto file = m->GetLatestProcessedSentrixHealthCheckFile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->FileName, QStringLiteral("health-0815.xml"));
  StartDatabaseVersion = 434;
  EXPECT_EQ(m->GetLatestProcessedSentrixHealthCheckFile(), nullptr);
}

TEST_F(StateStore, SettingHistoryRow) {
  TReportingSettingsHistoryLine line;
  line.SetReportingSettingName(QStringLiteral("S"));
  line.SetReportingSettingOwner(QString(60, u'o'));
  line.SetReportingSettingValueOld(QStringLiteral("1"));
  line.SetReportingSettingValueNew(QStringLiteral("2"));
  line.SetChangedBy(QStringLiteral("anna"));
  line.SetChangedOn(DateTimeToSerial(QDateTime(QDate(2024, 3, 10), QTime(15, 0))));
  EXPECT_TRUE(m->AddReportingSettingHistoryToDatabase(&line));
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT Owner FROM ReportingSettingsHistory")).toString(), QString(50, u'o'));
  EXPECT_FALSE(m->AddReportingSettingHistoryToDatabase(nullptr));
}

}  // namespace

namespace {

TEST(LoggingMessagesStatement, FilterLines) {
  const QString head = QStringLiteral("SELECT ID, DateTimeStamp, Message, ProcessedP, ProcessedV, Owner FROM LogMessages ");
  struct Row {
    QStringList filter;
    QString tail;
  } rows[] = {
      {{QStringLiteral("StartDate=-1"), QStringLiteral("EndDate=-1"), QStringLiteral("FilterMessage=1"), QStringLiteral("Message=")},
       QStringLiteral(" ORDER BY ID")},
      {{QStringLiteral("StartDate=45000"), QStringLiteral("EndDate=45001")},
       QStringLiteral(" WHERE  DateTimeStamp >= '20230315' AND DateTimeStamp <= '20230316' ORDER BY ID")},
      {{QStringLiteral("StartDate=45000"), QStringLiteral("EndDate=45001"), QStringLiteral("FilterMessage=1"), QStringLiteral("Message=fail")},
       QStringLiteral(" WHERE  DateTimeStamp >= '20230315' AND DateTimeStamp <= '20230316' AND  Message LIKE '%fail%' ORDER BY ID")},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TEngineWarehouseDataModule::LoggingMessagesStatement(r.filter, dt_SqlServer).toStdString(),
              (head + r.tail).toStdString());
  EXPECT_THROW(TEngineWarehouseDataModule::LoggingMessagesStatement({QStringLiteral("StartDate=1")}, dt_SqlServer), Exception);
}

}  // namespace
