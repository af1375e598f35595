/*
 * Gives tests a warehouse object that owns its data module, opens the connection on construction
 * and fills tables by SQL. Companies come first, since their returned IDs are what divisions, VAT
 * numbers and documents are stored under; storing a document returns the ID that ledger rows need.
 * The inserts share one check that throws when a statement fails, so a broken setup ends the test
 * instead of leaving rows out unnoticed.
 */
#pragma once
// A temporary warehouse for the reporting tests with companies, and stored documents written
// as the store writes their rows (document, invoice header, VAT-return boxes, ledger rows), so
// that each test states exactly the rows it reads back.

#include "foundation/date_time.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace reporting_test {

// Tests fill this by position, as in {"BE", "03", 100, 0, 2}, so the order of the fields must not
// change.
struct Box {
  QString Country;
  QString Name;
  double Value = 0;
  int Type = 0;         // 0 basis, 1 VAT
  QVariant Declaration = 2;  // null for none
};

struct StoredDocument {
  int UserID = 0;
  TDateTime TransactionDate = 0;
  TDateTime InvoiceDate = 0;  // the transaction date when 0
  int ParentID = 1;
  // Left null, both this date and the correction type are stored as NULL; when set, the correction
  // type is stored as 0.
  QVariant OriginalTransactionDate;  // a correction document when set
  std::vector<Box> Boxes;
  QString InvoiceNumber = QStringLiteral("INV");
  int SupplierID = 0;
  int CustomerID = 0;
};

inline TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

class Warehouse {
 public:
  Warehouse() {
    // The module must exist before its connection can be opened.
    m = warehouse_test::NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
  }

  // The code also forms the name: both places of %1 are filled by one argument, so code A gives
  // the name A NV.
  int AddCompany(const QString& code, const QString& country = QStringLiteral("BE"), int reporterType = 1) {
    Run(QStringLiteral("INSERT INTO Companies (Code, Name, Country, ReporterType, NamespaceID) VALUES ('%1', '%1 NV', "
                       "'%2', %3, -1)")
            .arg(code, country)
            .arg(reporterType));
    // Relies on IDs that grow, so the highest one belongs to the company just added.
    return warehouse_test::Scalar(*m, QStringLiteral("SELECT MAX(ID) FROM Companies")).toInt();
  }
  void AddDivision(int parent, int division) {
    Run(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (%1, %2)").arg(parent).arg(division));
  }
  void AddVATNumber(int company, const QString& country, const QString& number) {
    Run(QStringLiteral("INSERT INTO [VAT Numbers] ([Company ID], Country, [VAT Number]) VALUES (%1, '%2', '%3')")
            .arg(company)
            .arg(country, number));
  }

  // Writes the document's rows; its new ID.
  int Store(const StoredDocument& d) {
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    q.prepare(QStringLiteral("INSERT INTO Documents ([User ID], [Transaction Date], ParentDocumentID, "
                             "OriginalTransactionDate, CorrectionDocumentType, DocumentMustBeCleared) VALUES (?, ?, ?, ?, ?, 0)"));
    q.addBindValue(d.UserID);
    q.addBindValue(d.TransactionDate);
    q.addBindValue(d.ParentID);
    q.addBindValue(d.OriginalTransactionDate);
    q.addBindValue(d.OriginalTransactionDate.isNull() ? QVariant() : QVariant(0));
    Check(q.exec(), q);
    // Must be read before q is prepared again for the header, because the header and box rows are
    // stored under this ID.
    const int id = q.lastInsertId().toInt();
    // The totals are fixed at 121 and 100 and do not follow from the boxes, so a test must not
    // expect them to add up.
    q.prepare(QStringLiteral("INSERT INTO [Invoice Properties] ([Document ID], [Invoice Number], [Invoice Date], "
                             "[Supplier ID], [Customer ID], Currency, [Total Value], [Total Value excl VAT], DocumentType) "
                             "VALUES (?, ?, ?, ?, ?, 'EUR', 121, 100, 0)"));
    q.addBindValue(id);
    q.addBindValue(d.InvoiceNumber);
    q.addBindValue(d.InvoiceDate != 0 ? d.InvoiceDate : d.TransactionDate);
    q.addBindValue(d.SupplierID);
    q.addBindValue(d.CustomerID);
    Check(q.exec(), q);
    for (const Box& b : d.Boxes) {
      q.prepare(QStringLiteral("INSERT INTO [VAT Returns] ([Document ID], Country, [Box Name], [Box Value], [Box Type], "
                               "DeclarationType, ProducedByVATCode, ProducedByInvoiceLineID) VALUES (?, ?, ?, ?, ?, ?, 'V21', 1)"));
      q.addBindValue(id);
      q.addBindValue(b.Country);
      q.addBindValue(b.Name);
      q.addBindValue(b.Value);
      q.addBindValue(b.Type);
      q.addBindValue(b.Declaration);
      Check(q.exec(), q);
    }
    return id;
  }
  void AddLedger(int documentID, const QString& country, int type) {
    Run(QStringLiteral("INSERT INTO Ledgers ([Document ID], Country, [Ledger Type], [Document Number], "
                       "ProducedByInvoiceLineID) VALUES (%1, '%2', %3, 0, 1)")
            .arg(documentID)
            .arg(country)
            .arg(type));
  }
  void Run(const QString& sql) {
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    Check(q.exec(sql), q);
  }
  QVariant Scalar(const QString& sql) { return warehouse_test::Scalar(*m, sql); }

  // Public so that tests can build the classes they check on *w.m. It is destroyed with this
  // object, so those must not be used after it.
  std::unique_ptr<TEngineWarehouseDataModule> m;

 private:
  // The query is taken by reference, so its last error is read after the statement has run.
  static void Check(bool ok, const QSqlQuery& q) {
    if (!ok) throw Exception(QStringLiteral("Test SQL failed: ") + q.lastError().text());
  }
};

}  // namespace reporting_test
