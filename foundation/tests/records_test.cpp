#include "foundation/company_records.h"
#include "foundation/history_records.h"
#include "foundation/warehouse_rows.h"

#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(CompanyRecords, WritersStoreSafeDefaults) {
  TCompanies company;
  company.SetBookYearStartMonth(13);
  company.SetBookYearStartDay(0);
  company.SetOperatesInVATGroup(2);
  company.SetReporterType(5);
  EXPECT_EQ(company.BookYearStartMonth(), 1);
  EXPECT_EQ(company.BookYearStartDay(), 1);
  EXPECT_EQ(company.OperatesInVATGroup(), 0);
  EXPECT_EQ(company.ReporterType(), ctNormal);
  company.ClosingDay = 12;
  company.ActivationDate = 45000;
  company.SetBookYearStartMonth(7);
  TCompanies copy;
  copy.Assign(&company);
  EXPECT_EQ(copy.ClosingDay, 12);
  EXPECT_EQ(copy.ActivationDate, 45000);
  EXPECT_EQ(copy.BookYearStartMonth(), 7);
  copy.Assign(nullptr);
  EXPECT_EQ(copy.ClosingDay, 12);
  TVATNumbers number;
  EXPECT_EQ(number.StartDate, -1.0);
  EXPECT_EQ(number.VATNumberType, vntUnknown);
}

TEST(WarehouseRows, ArchiveFileName) {
  QString saveTo = QStringLiteral("unchanged");
  EXPECT_EQ(TArchive::GetArchiveFilename(QStringLiteral("Sales 2014.xml"), QStringLiteral("/arch"), 0, saveTo),
            QString());
  EXPECT_EQ(saveTo, QStringLiteral("unchanged"));
  const QString converted = QStringLiteral("Sales 2014 (Source=input.xml)_1.xml");
  EXPECT_EQ(TArchive::GetArchiveFilename(converted, QStringLiteral("/arch"), 0, saveTo),
            QStringLiteral("Sales 2014.input.xml"));
  EXPECT_EQ(saveTo, QStringLiteral("/arch/Sales 2014.input.xml"));
  EXPECT_EQ(TArchive::GetArchiveFilename(converted, QStringLiteral("/arch"), 1, saveTo),
            QStringLiteral("DataFile_Sales 2014.input.xml"));
  EXPECT_EQ(TArchive::GetArchiveFilename(QStringLiteral("T (Source=a.csv).xml"), QStringLiteral("/x"), 0, saveTo),
            QStringLiteral("T.a.csv"));
}

TEST(WarehouseRows, DeleteLogUUIDAndAttachmentLoad) {
  TDeleteLog row;
  row.SetUUID(QString());
  EXPECT_EQ(row.UUID(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
  EXPECT_GT(row.DeletionDate, 0);

  const QString path = dovrin::test::NewTempFolder() + QStringLiteral("/empty.bin");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  TAttachment attachment;
  attachment.AttachmentData = "old";
  attachment.LoadAttachment(path, true);
  EXPECT_TRUE(attachment.AttachmentData.isEmpty());
  EXPECT_FALSE(QFile::exists(path));
  attachment.AttachmentData = "kept";
  attachment.LoadAttachment(path, true);  // missing file: nothing changes
  EXPECT_EQ(attachment.AttachmentData, QByteArray("kept"));
}

TEST(HistoryRecords, CompanyStatusesAggregate) {
  TCompanyStatus status(7);
  status.SetIntrastatStatus(laDE, rsMade);
  status.SetIntrastatStatus(laDE, rsTooEarly);
  EXPECT_EQ(status.GetIntrastatStatus(laDE), rsTooEarly);
  EXPECT_EQ(status.GetAllStatussesInOneList().size(), 1u);
  EXPECT_THROW(status.GetICListingStatus(laDE), Exception);

  status.SetVATReturnResult(laDE, QStringLiteral("71"), 10, vrrVATToPay);
  EXPECT_FALSE(status.HasVATReturnResult(laDE));

  TCompanyStatus company(1);
  company.SetVATReturnStatus(laDE, rsMade);
  company.SetIntrastatStatus(laDE, rsTooEarly);
  EXPECT_EQ(company.GetAggregatedStatus(), rsTooEarly);
  company.SetICListingStatus(laDE, rsOverdue);
  EXPECT_EQ(company.GetAggregatedStatus(), rsOverdue);

  dovrin::test::ScriptedUserInterface ui;
  TCompanyStatus empty(2);
  EXPECT_EQ(empty.GetAggregatedStatus(), rsNotNeeded);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].Text, QStringLiteral("No Status found"));
}

TEST(HistoryRecords, CorrectionIdIsUpperCaseAndRecordsCopyTheirBase) {
  TECListingCorrectionLine line;
  line.SetVATNr_EC_Corr_ID(QStringLiteral("be0123abc"));
  EXPECT_EQ(line.VATNr_EC_Corr_ID(), QStringLiteral("BE0123ABC"));

  TVATReturnRecord a, b;
  a.DocumentID = 5;
  a.Country = laNL;
  a.ParentFileID = 9;
  a.BoxName = QStringLiteral("54");
  a.BoxValue = 100;
  b.Assign(a);
  EXPECT_EQ(b.DocumentID, 5);
  EXPECT_EQ(b.Country, laNL);
  EXPECT_EQ(b.ParentFileID, 9);
  EXPECT_TRUE(b.BoxName.isEmpty());
  EXPECT_EQ(b.BoxValue, 0);
}
