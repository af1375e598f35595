#pragma once
// What the auto-fill tests share: a warehouse file with a reporter company and its exchange
// rates, the reporting settings in memory, a run log that keeps its lines, a reporting document
// bound to the run, and the findings read back from the warehouse's error log.

#include "reporting_document/document/reporting_document.h"
#include "reporting_document/validation/tests/run_log.h"
#include "tests/support/qt_printers.h"
#include "warehouse/store/tests/store_test_support.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>

#include <memory>

namespace autofill_test {

// One row of the error log.
struct Finding {
  QString Code;
  QString Value;
  QString Message;
  bool Warning = false;
};

class AutoFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = warehouse_test::NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    Exec(QStringLiteral("INSERT INTO Companies (Code, Name, Country, ReporterType, NamespaceID) "
                        "VALUES ('REP1', 'Reporter', 'BE', 1, -1)"));
    reporterID = warehouse_test::Scalar(*m, QStringLiteral("SELECT ID FROM Companies WHERE Code = 'REP1'")).toInt();
    settings.Set(rsAutomaticexchangerateconversion, QStringLiteral("1"));
    // The age check of rates is on by default; the tests that are about it switch it on.
    settings.Set(rsCheckexchangeratedate, QStringLiteral("0"));
    doc.SetXMLFileName(QStringLiteral("in/doc.xml"));
    doc.SetRunDataModule(m.get());
  }

  void Exec(const QString& sql) { ASSERT_TRUE(warehouse_test::Exec(*m, sql)) << sql.toStdString(); }
  // A stored rate of the pair from that day on.
  void Rate(const char* from, const char* to, TDateTime day, double rate) {
    Exec(QStringLiteral("INSERT INTO ExchangeRates (ExchangeDate, Currency1, Currency2, ExchangeRate, NameSpace) "
                        "VALUES (%1, '%2', '%3', %4, '')")
             .arg(static_cast<int>(day))
             .arg(QLatin1String(from), QLatin1String(to))
             .arg(rate, 0, 'g', 17));
  }

  // Binds the document and loads the same text into the working DOM.
  void Load(const QString& xml) {
    doc.LoadFromXMLString(xml);
    ASSERT_TRUE(dom.LoadXml(xml)) << xml.toStdString();
  }
  QString Text(const char* xpath) const {
    const TDomNode node = dom.SelectSingleNode(QString::fromUtf8(xpath));
    return node.IsNull() ? QStringLiteral("<none>") : node.Text();
  }
  QStringList Texts(const char* xpath) const {
    QStringList texts;
    for (const TDomNode& node : dom.SelectNodes(QString::fromUtf8(xpath))) texts << node.Text();
    return texts;
  }

  std::vector<Finding> Findings() {
    std::vector<Finding> rows;
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    q.exec(QStringLiteral("SELECT ErrorID, [Tag Value], Message, MessageType FROM [Error Log] ORDER BY ID"));
    while (q.next())
      rows.push_back({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString(),
                      q.value(3).toInt() == 1});
    return rows;
  }
  QStringList Messages() {
    QStringList messages;
    for (const Finding& f : Findings()) messages << f.Message;
    return messages;
  }

  store_test::SettingsScope settings;
  store_test::EngineParts parts;
  std::unique_ptr<TEngineWarehouseDataModule> m;
  int reporterID = 0;
  TReportingDocument doc;
  TDomDocument dom;
  validation_test::RunLog run;
};

}  // namespace autofill_test
