#pragma once
// A temporary warehouse for the tests of the history, analysis and reconciliation queries: the
// rows each test reads back are written by plain statements with bound values, so that every
// test states exactly what it stores.

#include "foundation/date_time.h"
#include "platform/exception.h"
#include "warehouse/reporting/tests/reporting_test_support.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QStringList>

#include <memory>

namespace query_test {

using reporting_test::Day;

class Warehouse : public reporting_test::Warehouse {
 public:
  using reporting_test::Warehouse::Scalar;

  // Runs a statement with its values bound in order; the new row's ID for an insert.
  int Run(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    if (!q.prepare(sql)) throw Exception(QStringLiteral("Test SQL failed: ") + q.lastError().text() + QStringLiteral(": ") + sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw Exception(QStringLiteral("Test SQL failed: ") + q.lastError().text() + QStringLiteral(": ") + sql);
    return q.lastInsertId().toInt();
  }
  int Count(const QString& table, const QString& where = QString()) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]%2").arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)).toInt();
  }
  // A company with its name; its ID.
  int AddCompany(const QString& code, const QString& name, const QString& country = QStringLiteral("BE"),
                 int reporterType = 1) {
    return Run(QStringLiteral("INSERT INTO Companies (Code, Name, Country, ReporterType, NamespaceID) VALUES (?, ?, ?, ?, -1)"),
               {code, name, country, reporterType});
  }

  // Inserts a row with the given columns, and 0 or an empty text in every other column that
  // needs a value; its new ID.
  int Insert(const QString& table, const QVariantMap& given) {
    QVariantMap columns = given;
    QSqlQuery info(m->EngineWarehouseConnection().Database());
    info.exec(QStringLiteral("PRAGMA table_info([%1])").arg(table));
    while (info.next()) {
      const QString name = info.value(1).toString();
      const bool required = info.value(3).toInt() != 0 && info.value(4).isNull() && info.value(5).toInt() == 0;
      if (!required || columns.contains(name)) continue;
      columns[name] = info.value(2).toString().startsWith(QLatin1String("TEXT"), Qt::CaseInsensitive) ? QVariant(QString())
                                                                                                        : QVariant(0);
    }
    QStringList names, marks;
    QVariantList values;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
      names << QStringLiteral("[%1]").arg(it.key());
      marks << QStringLiteral("?");
      values << it.value();
    }
    return Run(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')), values);
  }
  // A stored document of the company (reporting-document type 1) with its invoice header; the
  // header's columns are the defaults below overridden by Properties. The document's ID; the
  // header's ID in PropertiesID when asked.
  int AddInvoice(int user, TDateTime transactionDate, const QVariantMap& properties = {}, int* propertiesID = nullptr,
                 const QVariantMap& document = {}) {
    QVariantMap d{{QStringLiteral("User ID"), user},
                  {QStringLiteral("Transaction Date"), transactionDate},
                  {QStringLiteral("ReportingDocumentType"), 1},
                  {QStringLiteral("ParentDocumentID"), 1}};
    for (auto it = document.begin(); it != document.end(); ++it) d[it.key()] = it.value();
    const int id = Insert(QStringLiteral("Documents"), d);
    QVariantMap p{{QStringLiteral("Document ID"), id},
                  {QStringLiteral("Invoice Number"), QStringLiteral("INV-%1").arg(id)},
                  {QStringLiteral("Invoice Date"), transactionDate},
                  {QStringLiteral("Currency"), QStringLiteral("EUR")},
                  {QStringLiteral("DocumentType"), 0}};
    for (auto it = properties.begin(); it != properties.end(); ++it) p[it.key()] = it.value();
    const int pid = Insert(QStringLiteral("Invoice Properties"), p);
    if (propertiesID) *propertiesID = pid;
    return id;
  }
  // An invoice line of the header with the given columns; its ID.
  int AddLine(int propertiesID, const QVariantMap& columns) {
    QVariantMap c = columns;
    c[QStringLiteral("Invoice properties ID")] = propertiesID;
    return Insert(QStringLiteral("Invoice Lines"), c);
  }
  // A VAT-return box row of the document.
  void AddBox(int documentID, const QString& country, const QString& box, double value, int boxType, int line = 0,
              const QVariant& declarationType = 2) {
    Insert(QStringLiteral("VAT Returns"), {{QStringLiteral("Document ID"), documentID},
                                           {QStringLiteral("Country"), country},
                                           {QStringLiteral("Box Name"), box},
                                           {QStringLiteral("Box Value"), value},
                                           {QStringLiteral("Box Type"), boxType},
                                           {QStringLiteral("DeclarationType"), declarationType},
                                           {QStringLiteral("ProducedByInvoiceLineID"), line == 0 ? QVariant() : QVariant(line)}});
  }

  // A VAT-code set-up row with the given ID; further columns in Columns.
  void AddCombination(int id, int user, const QString& code, const QString& country, const QVariantMap& columns = {}) {
    QVariantMap c{{QStringLiteral("ID"), id},           {QStringLiteral("UserID"), user},
                  {QStringLiteral("VATCode"), code},    {QStringLiteral("Country"), country},
                  {QStringLiteral("MainVATCode"), 1},   {QStringLiteral("StartDate"), 0.0},
                  {QStringLiteral("MiniOneStopShop"), 0}};
    for (auto it = columns.begin(); it != columns.end(); ++it) c[it.key()] = it.value();
    Insert(QStringLiteral("ReportingCombinations"), c);
  }
};

}  // namespace query_test
