// The road with "Do XML Schema Validation" on. Generated documents that pass the program's schema
// ReportingDocument.xsd, plain ones that auto-fill completes with VAT-return, ledger, listing,
// Intrastat and MOSS lines and completed ones, are validated with auto-fill: every document that
// comes out accepted passes the schema as auto-fill left it; and the same documents taken from
// the database inbox are stored with the schema check exactly as without it.

#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include "document_processing/validation/content_validation.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "reporting_document/document/reporting_document.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/qt_printers.h"
#include "tests/support/reporting_document_generator.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

using dovrin::test::TGeneratedDocument;
using dovrin::test::TReportingDocumentGenerator;

constexpr unsigned kSeed = 5505;
constexpr int kDocuments = 60;

// The parser's reason when the XML does not pass the program's schema; empty when it does.
QString SchemaFindings(const QString& XML) {
  TDomDocument dom;
  if (!dom.LoadXml(XML)) return QStringLiteral("not well-formed: ") + dom.ParseError().Reason;
  TDomSchemaCache schemas;
  schemas.Add(QString(), ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
  dom.SetSchemas(schemas);
  const TDomParseError result = dom.Validate();
  return result.ErrorCode == 0 ? QString() : result.Reason;
}

// A road whose reporter lists its intra-EU supplies, declares its goods movements and reports
// its services to consumers under the mini one-stop shop, so that auto-fill writes every kind of
// reporting line it makes from the road's VAT codes.
std::unique_ptr<road::TRoadWarehouse> NewRoad(TReportingDocumentGenerator& Generator, bool SchemaCheck) {
  auto road = std::make_unique<road::TRoadWarehouse>();
  road::TRoadWarehouse& w = *road;
  w.AddReporter(Generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  w.Module().ExecuteQuery(QStringLiteral(
      "UPDATE ReportingCombinations SET QuarterlySalesListing = 1 WHERE VATCode IN ('BEICS', 'BESER', 'NLICS', 'NLSER')"));
  w.Module().ExecuteQuery(
      QStringLiteral("UPDATE ReportingCombinations SET IntrastatOutgoing = 1 WHERE VATCode IN ('BEICS', 'NLICS')"));
  w.Module().ExecuteQuery(
      QStringLiteral("UPDATE ReportingCombinations SET IntrastatIncoming = 1 WHERE VATCode IN ('BEICA', 'NLICA')"));
  w.Module().ExecuteQuery(
      QStringLiteral("UPDATE ReportingCombinations SET MiniOneStopShop = 1 WHERE VATCode IN ('BESER', 'NLSER')"));
  NoteReportingCombinationsChanged();
  w.SetSetting(rsAutoFillReportingIntrastat, QStringLiteral("1"));
  w.SetSetting(rsCheckCountryVATNumberForQSL, QStringLiteral("0"));
  w.SetSetting(rsDoXMLSchemaValidation, SchemaCheck ? QStringLiteral("1") : QStringLiteral("0"));
  return road;
}

// Plain documents and completed ones of a quarter, from one to twelve lines each; some carry
// comments at the end of their first line and of their invoice properties, where auto-fill adds
// elements behind them.
std::vector<TGeneratedDocument> Documents(TReportingDocumentGenerator& Generator) {
  std::vector<TGeneratedDocument> documents;
  Generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  for (int i = 0; i < kDocuments; ++i) {
    Generator.SetPlainDocuments(i % 4 != 3);
    TGeneratedDocument document = Generator.Next(i % 12 + 1);
    if (i % 5 == 0) {
      const qsizetype line = document.XML.indexOf(QLatin1String("</InvoiceLines>"));
      if (line >= 0) document.XML.insert(line, QStringLiteral("<!-- end of the line -->"));
      document.XML.replace(QLatin1String("</InvoiceProperties>"),
                           QLatin1String("<!-- end of the properties --></InvoiceProperties>"));
    }
    documents.push_back(document);
  }
  return documents;
}

bool SkipWithoutTheRoad(road::TRoadWarehouse& w) {
  const QStringList missing = w.MissingParts();
  if (missing.isEmpty()) return false;
  std::cout << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString() << "\n";
  return true;
}

TEST(SchemaValidationRoad, AcceptedDocumentsPassTheSchemaAsAutoFillLeavesThem) {
  TReportingDocumentGenerator generator(kSeed);
  const auto road = NewRoad(generator, false);
  if (SkipWithoutTheRoad(*road)) GTEST_SKIP();
  int accepted = 0;
  std::set<QString> elements;
  TLog log;
  for (const TGeneratedDocument& generated : Documents(generator)) {
    ASSERT_EQ(SchemaFindings(generated.XML), QString()) << generated.InvoiceNumber.toStdString();
    TReportingDocument document;
    document.SetXMLFileName(generated.InvoiceNumber);
    document.LoadFromXMLString(generated.XML);
    if (ValidateContent(document, &log, nullptr, &road->Module()) != 1) continue;
    ++accepted;
    const QString xml = document.GetInterface()->OwnerDocument()->XML();
    EXPECT_EQ(SchemaFindings(xml), QString()) << generated.InvoiceNumber.toStdString() << "\n" << xml.toStdString();
    if (generated.XML.contains(QLatin1String("<VATReturn>"))) continue;
    TDomDocument dom;
    ASSERT_TRUE(dom.LoadXml(xml));
    for (const TDomNode& child : dom.DocumentElement().ChildNodes()) elements.insert(child.NodeName());
  }
  EXPECT_GT(accepted, kDocuments * 3 / 4);
  // Auto-fill wrote each kind of root element the road's VAT codes give.
  for (const char* name : {"IncomingPostingDate", "VATReturn", "Ledger", "IntrastatReturn", "QuarterlySalesListing",
                           "CutomerListing", "MossReturn", "ZarnUUID"})
    EXPECT_TRUE(elements.count(QLatin1String(name))) << name;
}

// The documents of the inbox that are not stored, by name.
QStringList NotStored(bool SchemaCheck) {
  TReportingDocumentGenerator generator(kSeed + 1);
  const auto road = NewRoad(generator, SchemaCheck);
  if (SkipWithoutTheRoad(*road)) return {QStringLiteral("(no road)")};
  int number = 0;
  for (const TGeneratedDocument& generated : Documents(generator)) {
    EXPECT_EQ(SchemaFindings(generated.XML), QString()) << generated.InvoiceNumber.toStdString();
    EXPECT_TRUE(road->Queue(generated, QStringLiteral("doc%1.xml").arg(++number)));
  }
  const road::TInboxRun run = road->ProcessInbox();
  EXPECT_EQ(run.Claimed, kDocuments);
  EXPECT_GT(run.Stored, kDocuments * 3 / 4) << run.NotStored.join(u'\n').toStdString();
  QStringList names;
  for (const QString& line : run.NotStored) names << line.section(QStringLiteral(": "), 0, 0);
  return names;
}

TEST(SchemaValidationRoad, TheInboxStoresTheSameDocumentsWithTheSchemaCheck) {
  const QStringList without = NotStored(false);
  if (without == QStringList{QStringLiteral("(no road)")}) GTEST_SKIP();
  EXPECT_EQ(NotStored(true), without);
}

}  // namespace
