#pragma once
// A small warehouse for the tests of lists, look-ups, deletion, holds and the inbox: companies,
// delivered files, stored documents with their child rows and error-log rows, written as plain
// Access-dialect statements so that the expected answers never come from the code under test.

#include "foundation/date_time.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

#include <QString>

namespace store_test {

class StoredRows : public ::testing::Test {
 protected:
  void SetUp() override {
    m = warehouse_test::NewWarehouseModule(&file);
    m->EngineWarehouseConnection().Open();
  }
  void TearDown() override { StartDatabaseVersion = TargetDatabaseVersion; }

  static QString Day(TDateTime date) { return QStringLiteral("#%1#").arg(SerialToDate(date).toString(Qt::ISODate)); }
  static QString Text(const QString& value) { return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\''; }

  void Sql(const QString& statement) { m->ExecuteQuery(statement); }
  int Last() { return m->GetLastInsertedID(); }
  int Count(const QString& table, const QString& condition = QString()) {
    return warehouse_test::Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [%1]%2")
                                          .arg(table, condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
        .toInt();
  }

  void AddCompany(int id, const QString& code, int reporterType = 1) {
    Sql(QStringLiteral("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (%1, %2, %3, %4)")
            .arg(id)
            .arg(Text(code), Text(QStringLiteral("Name of ") + code))
            .arg(reporterType));
  }
  // A delivered file; status 2 is done.
  int AddParentFile(const QString& name, double insertion, int status, int docType = 2, int found = 0,
                    int processed = 0, const QString& table = QString()) {
    Sql(QStringLiteral("INSERT INTO ParentFiles (Filename, [Insertion date], Owner, Status, DocType, xFound, xProcessed, "
                       "TableName) VALUES (%1, %2, 'HOST', %3, %4, %5, %6, %7)")
            .arg(Text(name))
            .arg(insertion, 0, 'f', 4)
            .arg(status)
            .arg(docType)
            .arg(found)
            .arg(processed)
            .arg(table.isEmpty() ? QStringLiteral("NULL") : Text(table)));
    return Last();
  }
  // A stored document with its invoice header; the document ID.
  int AddDocument(int company, const QString& invoice, TDateTime transaction, int parent = 0,
                  const QString& uuid = QStringLiteral("{00000000-0000-0000-0000-000000000001}"),
                  TDateTime processing = 0, int reportingType = 0) {
    Sql(QStringLiteral("INSERT INTO Documents ([User ID], [Transaction Date], ParentDocumentID, ProcessingDate, UUID, "
                       "ReportingDocumentType) VALUES (%1, %2, %3, %4, %5, %6)")
            .arg(company)
            .arg(Day(transaction))
            .arg(parent)
            .arg(processing == 0 ? QStringLiteral("NULL") : Day(processing))
            .arg(Text(uuid))
            .arg(reportingType));
    const int id = Last();
    Sql(QStringLiteral("INSERT INTO [Invoice Properties] ([Document ID], [Invoice Number], [Invoice Date], [Supplier ID], "
                       "[Customer ID], Currency, [Total Value]) VALUES (%1, %2, %3, %4, 99, 'EUR', 121.5)")
            .arg(id)
            .arg(Text(invoice), Day(transaction))
            .arg(company));
    return id;
  }
  int InvoicePropertiesID(int document) {
    return warehouse_test::Scalar(*m, QStringLiteral("SELECT ID FROM [Invoice Properties] WHERE [Document ID] = %1").arg(document))
        .toInt();
  }
  // An error-log row (an error unless messageType is 1); the row ID.
  int AddError(const QString& reporter, const QString& invoice, TDateTime transaction, int parent = 0,
               const QString& document = QStringLiteral("doc.xml"), int messageType = 0, int status = 0,
               const QString& xml = QStringLiteral("<ReportingDocument/>"), const QString& errorID = QStringLiteral("INVNR"),
               const QString& tagValue = QString()) {
    Sql(QStringLiteral("INSERT INTO [Error Log] ([Reporter ID], [Invoice Number], [Transaction Date], ParentFileID, "
                       "[Document Name], MessageType, ErrorStatus, XML, ErrorID, [Tag Value], CountryUsedByReporter, "
                       "UUID) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, 'BE', "
                       "'{00000000-0000-0000-0000-0000000000E1}')")
            .arg(Text(reporter), Text(invoice), Day(transaction))
            .arg(parent)
            .arg(Text(document))
            .arg(messageType)
            .arg(status)
            .arg(Text(xml), Text(errorID), Text(tagValue)));
    return Last();
  }

  // A filed VAT return or Extrastat return of the company for the country (a reporting code)
  // over the period, as the return histories keep them.
  void FileVATReturn(int company, const char* country, TDateTime start, TDateTime end) {
    Sql(QStringLiteral("INSERT INTO VATReturnHistory (UserID, DateSaved, Country, BoxName, BoxValue, BoxType, "
                       "VATReturnStartDate, VATReturnEndDate) VALUES (%1, %2, '%3', '01', 0, 'B', %4, %5)")
            .arg(company)
            .arg(Day(end), QLatin1String(country), Day(start), Day(end)));
  }
  void FileExtrastat(int company, const char* country, TDateTime start, TDateTime end) {
    Sql(QStringLiteral("INSERT INTO ExtrastatHistory (UserID, Country, ReturnYear, ReturnPeriod, ReturnPeriodType, "
                       "DateSaved, SavedBy, ReturnStartDate, ReturnEndDate) VALUES (%1, '%2', 2014, 1, 1, %3, 'test', %4, %5)")
            .arg(company)
            .arg(QLatin1String(country), Day(end), Day(start), Day(end)));
  }

  std::unique_ptr<TEngineWarehouseDataModule> m;
  QString file;
  SettingsScope settings;
};

}  // namespace store_test
