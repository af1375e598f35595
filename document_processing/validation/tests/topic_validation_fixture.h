#pragma once
// What the tests of the topic validators share: a warehouse file with a reporter company, the
// reporting settings in memory, small real auto-fill operations, a run log, and an Intrastat
// reference database of its own that the test fills with real goods codes, units and
// postcodes. Findings and field changes are read back from the warehouse.

#include "foundation/program_folders.h"
#include "intrastat/reference/intrastat_data_module.h"
#include "intrastat/reference/intrastat_data_module_installation.h"
#include "intrastat/reference/intrastat_item_buffer.h"
#include "intrastat/reference/tests/reference_database_fixture.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/tests/run_log.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"
#include "warehouse/store/tests/store_test_support.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>

#include <memory>

namespace validation_test {

// One row of the error log: error code, tag value, message, and whether it is a warning.
struct Finding {
  QString Code;
  QString Value;
  QString Message;
  bool Warning = false;
};

// One row of the change log.
struct Change {
  QString Tag;
  QString Old;
  QString New;
};

inline std::ostream& operator<<(std::ostream& out, const Finding& f) {
  return out << f.Code.toStdString() << (f.Warning ? " (warning) [" : " [") << f.Value.toStdString() << "] "
             << f.Message.toStdString();
}

class TopicValidation : public ::testing::Test {
 protected:
  void SetUp() override {
    m = warehouse_test::NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    Exec("INSERT INTO Companies (Code, Name, Country, ReporterType, NamespaceID) VALUES ('REP1', 'Reporter', 'BE', 1, -1)");
    reporterID = warehouse_test::Scalar(*m, QStringLiteral("SELECT ID FROM Companies WHERE Code = 'REP1'")).toInt();
    settings.Set(rsStoreNonUserChangesInLog, QStringLiteral("1"));
    // The validators' reference data: a new database made on first use.
    ReleaseIntrastatDataModule();
    dovrin::test::UseNewReferenceFile();
    reference = GlobalIntrastatDataModule();
    doc.SetXMLFileName(QStringLiteral("in/doc.xml"));
    doc.SetRunDataModule(m.get());
    doc.SetIntrastatItemBuffer(&buffer);
  }
  void TearDown() override {
    SetProgramFolder(QString());
    buffer.Clear();
    ReleaseIntrastatDataModule();
  }

  // Points the program folder at an empty folder until the test ends, so that the program's
  // schema is missing; answers the file the schema is looked for as.
  QString WithoutSchema() {
    const QString folder = dovrin::test::NewTempFolder(QStringLiteral("program")) + QLatin1Char('/');
    SetProgramFolder(folder);
    return folder + QStringLiteral("ReportingDocument.xsd");
  }

  void Exec(const char* sql) { ASSERT_TRUE(warehouse_test::Exec(*m, QString::fromUtf8(sql))) << sql; }

  // A goods code valid from 2000 to 2099 unless dates are given; unit "-" for none.
  void AddCode(const char* code, const char* unit, const char* english, TDateTime start = EncodeDate(2000, 1, 1),
               TDateTime end = EncodeDate(2099, 12, 31)) {
    dovrin::test::AddGoodsCode(*reference, code, unit, english, start, end);
  }
  void AddConversion(const char* from, const char* to, TDateTime activation) {
    TIntrastatCodeConversion conversion;
    conversion.SetOldIntrastatCode(QString::fromUtf8(from));
    conversion.SetNewIntrastatCode(QString::fromUtf8(to));
    conversion.SetActivationDate(activation);
    ASSERT_GT(reference->StoreIntrastatCodeConversion(conversion), 0);
  }
  void RunOnReference(const QString& sql) { reference->IntrastatConnection().Execute(sql); }

  void Load(const QString& xml) { doc.LoadFromXMLString(xml); }

  std::vector<Finding> Findings() {
    std::vector<Finding> rows;
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    q.exec(QStringLiteral("SELECT ErrorID, [Tag Value], Message, MessageType FROM [Error Log] ORDER BY ID"));
    while (q.next())
      rows.push_back({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString(),
                      q.value(3).toInt() == 1});
    return rows;
  }
  std::vector<Change> Changes() {
    std::vector<Change> rows;
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    q.exec(QStringLiteral("SELECT [Tag Name], [Old Value], [New Value] FROM [Changes Log] ORDER BY rowid"));
    while (q.next()) rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return rows;
  }
  // The messages of the findings, in order.
  QStringList Messages() {
    QStringList messages;
    for (const Finding& f : Findings()) messages << f.Message;
    return messages;
  }
  // The findings as "<code>: <message>", a warning as "<code> warning: <message>", in order.
  QStringList Errors() {
    QStringList errors;
    for (const Finding& f : Findings())
      errors << f.Code + (f.Warning ? QStringLiteral(" warning: ") : QStringLiteral(": ")) + f.Message;
    return errors;
  }
  // The text of the first element at the XPath of the bound document; empty when there is none.
  QString Bound(const char* xpath) {
    TDomDocument dom;
    dom.LoadXml(doc.GetInterface()->OwnerDocument()->XML());
    const TDomNode node = dom.SelectSingleNode(QString::fromUtf8(xpath));
    return node.IsNull() ? QStringLiteral("<none>") : node.Text();
  }

  store_test::SettingsScope settings;
  store_test::TestAutoFill autoFill;
  store_test::EngineParts parts{&autoFill};
  std::unique_ptr<TEngineWarehouseDataModule> m;
  int reporterID = 0;
  TIntrastatDataModule* reference = nullptr;
  TIntrastatItemBuffer buffer;
  TReportingDocument doc;
  RunLog run;
};

}  // namespace validation_test
