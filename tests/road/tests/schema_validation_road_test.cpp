// The road with "Do XML Schema Validation" on. Generated documents that pass the program's schema
// ReportingDocument.xsd, plain ones that auto-fill completes with VAT-return, ledger, listing,
// Intrastat and MOSS lines and completed ones, are validated with auto-fill: every document that
// comes out accepted passes the schema as auto-fill left it; and the same documents taken from
// the database inbox are stored with the schema check exactly as without it. Documents of every
// kind (listings, Intrastat, MOSS, reverse charge, refunds, comments) leave the same rows with the
// check as without it, and so do SAP extracts (with their line attributes, split per currency,
// dated by their tax date, with base and tax amounts) and the documents the program itself sends
// back to the inbox.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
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
#include "warehouse/store/redelivery.h"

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
  w.FileReportingLines();
  w.Module().ExecuteQuery(
      QStringLiteral("UPDATE ReportingCombinations SET MiniOneStopShop = 1 WHERE VATCode IN ('BESER', 'NLSER')"));
  NoteReportingCombinationsChanged();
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

// One kind of document: the generated document it starts from, the change made to it, and the
// tables that get rows of the reporting lines auto-fill writes into it.
struct TDocumentKind {
  const char* Name;
  bool Plain;
  int Lines;
  bool (*Takes)(const TGeneratedDocument&);
  QString (*Edit)(const TGeneratedDocument&);  // nullptr: as generated
  QStringList Tables;
};

bool AnyLine(const TGeneratedDocument& D, bool (*Test)(const dovrin::test::TGeneratedLine&)) {
  return std::any_of(D.Lines.begin(), D.Lines.end(), Test);
}
bool IsInvoice(const TGeneratedDocument& D) { return D.DocumentType <= 1; }
bool DomesticPartner(const TGeneratedDocument& D) { return D.Partner.Country == QLatin1String("BE"); }
bool EUPartner(const TGeneratedDocument& D) { return !DomesticPartner(D) && !D.Partner.VATNumber.isEmpty(); }
bool GoodsAcrossTheBorder(const TGeneratedDocument& D) {
  return IsInvoice(D) && EUPartner(D) && AnyLine(D, [](const auto& l) { return !l.IntrastatCode.isEmpty(); });
}

// Every line's VAT code replaced: refunds are claimed with a code of their own.
QString WithRefundCode(const TGeneratedDocument& D) {
  QString xml = D.XML;
  xml.replace(QRegularExpression(QStringLiteral("<LineVATCode>[^<]*</LineVATCode>")),
              QStringLiteral("<LineVATCode>DEREF</LineVATCode>"));
  return xml.replace(QRegularExpression(QStringLiteral("<CountryMainTransaction>[^<]*</CountryMainTransaction>")),
                     QStringLiteral("<CountryMainTransaction>DE</CountryMainTransaction>"));
}
// The exempt domestic lines made supplies whose VAT the customer owes.
QString WithDomesticReverseCharge(const TGeneratedDocument& D) {
  return QString(D.XML).replace(QStringLiteral("<LineVATCode>BEV00</LineVATCode>"),
                                QStringLiteral("<LineVATCode>BEDRC</LineVATCode>"));
}
QString WithComments(const TGeneratedDocument& D) {
  QString xml = QString(D.XML).replace(QLatin1String("<ReportingDocument>"),
                                       QLatin1String("<!-- sent by the test --><ReportingDocument>"));
  xml.replace(QLatin1String("</InvoiceLines>"), QLatin1String("<!-- end of the line --></InvoiceLines>"));
  return xml.replace(QLatin1String("</InvoiceProperties>"),
                     QLatin1String("<!-- end of the properties --></InvoiceProperties>"));
}

const std::vector<TDocumentKind>& DocumentKinds() {
  static const std::vector<TDocumentKind> kinds = {
      {"plain domestic sale", true, 3,
       [](const TGeneratedDocument& D) { return D.Sale && IsInvoice(D) && DomesticPartner(D); }, nullptr,
       {QStringLiteral("VAT Returns"), QStringLiteral("Ledgers"), QStringLiteral("Customer Listing")}},
      {"intra-EU sale of goods", true, 3, [](const TGeneratedDocument& D) { return D.Sale && GoodsAcrossTheBorder(D); },
       nullptr, {QStringLiteral("Quarterly Sales Listing"), QStringLiteral("Intrastat")}},
      {"intra-EU purchase of goods", true, 3,
       [](const TGeneratedDocument& D) { return !D.Sale && GoodsAcrossTheBorder(D); }, nullptr,
       {QStringLiteral("VAT Returns"), QStringLiteral("Intrastat")}},
      {"services to another member state", true, 2,
       [](const TGeneratedDocument& D) {
         return D.Sale && IsInvoice(D) && AnyLine(D, [](const auto& l) { return l.VATCode.endsWith(QLatin1String("SER")); });
       },
       // The store keeps no rows of the MOSS lines: the binding gives no list of them.
       nullptr, {QStringLiteral("VAT Returns")}},
      {"reverse-charge purchase", true, 2,
       [](const TGeneratedDocument& D) {
         return IsInvoice(D) && AnyLine(D, [](const auto& l) { return l.VATCode.endsWith(QLatin1String("RCS")); });
       },
       nullptr, {QStringLiteral("VAT Returns")}},
      {"domestic reverse-charge sale", true, 3,
       [](const TGeneratedDocument& D) {
         return D.Sale && IsInvoice(D) && DomesticPartner(D) &&
                AnyLine(D, [](const auto& l) { return l.VATCode == QLatin1String("BEV00"); });
       },
       WithDomesticReverseCharge, {QStringLiteral("ReverseChargeListing")}},
      {"refund", true, 1,
       [](const TGeneratedDocument& D) {
         return !D.Sale && IsInvoice(D) && D.Currencies.size() == 1 && D.Lines.front().Rate == 21;
       },
       WithRefundCode, {QStringLiteral("RefundListing")}},
      {"completed document", false, 3, [](const TGeneratedDocument& D) { return D.Sale && IsInvoice(D); }, nullptr,
       {QStringLiteral("VAT Returns")}},
      {"comments", true, 2, [](const TGeneratedDocument& D) { return IsInvoice(D); }, WithComments,
       {QStringLiteral("VAT Returns")}},
  };
  return kinds;
}

// The road with the set-up the kinds need besides the road's own: a domestic reverse-charge
// code and a code whose VAT is claimed back from Germany, where the reporter has no number.
std::unique_ptr<road::TRoadWarehouse> NewRoadForEveryKind(TReportingDocumentGenerator& Generator, bool SchemaCheck) {
  auto road = NewRoad(Generator, SchemaCheck);
  TEngineWarehouseDataModule& m = road->Module();
  const QString columns = QStringLiteral(
      "ID, UserID, VATCode, Country, VATRate, CombinationID, CombinationIDCredit, IntrastatIncoming, IntrastatOutgoing, "
      "QuarterlySalesListing, FlowType, MainVATCode, DeductibleVAT, VATCodeFlow, ZarnTransactionID, RefundVATCode, Refund_Type");
  m.ExecuteQuery(QStringLiteral("INSERT INTO ReportingCombinations (%1) SELECT ID + 100, UserID, 'BEDRC', Country, 0, 7, 13, "
                                "0, 0, 0, 'DRC', 1, 100, 0, 0, 0, NULL FROM ReportingCombinations WHERE VATCode = 'BEV00'")
                     .arg(columns));
  m.ExecuteQuery(QStringLiteral("INSERT INTO ReportingCombinations (%1) SELECT ID + 200, UserID, 'DEREF', 'DE', 21, 0, 0, "
                                "0, 0, 0, 'PUR', 1, 100, 1, 0, 1, '030000' FROM ReportingCombinations WHERE VATCode = 'BEP21'")
                     .arg(columns));
  NoteReportingCombinationsChanged();
  return road;
}

// The tables that hold rows of the document whose invoice number is Number, of those that the
// reporting lines go to.
QStringList TablesWithRows(road::TRoadWarehouse& Road, const QString& Number) {
  QSqlDatabase db = Road.Module().EngineWarehouseConnection().Database();
  QSqlQuery document(db);
  document.prepare(QStringLiteral("SELECT [Document ID] FROM [Invoice Properties] WHERE [Invoice Number] = ?"));
  document.addBindValue(Number);
  if (!document.exec() || !document.next()) return {};
  const int id = document.value(0).toInt();
  QStringList tables;
  for (const char* table : {"VAT Returns", "Ledgers", "Intrastat", "Quarterly Sales Listing", "Customer Listing"}) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Document ID] = %2").arg(QLatin1String(table)).arg(id)) &&
        q.next() && q.value(0).toInt() > 0)
      tables << QLatin1String(table);
  }
  for (const char* table : {"ReverseChargeListing", "RefundListing"}) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE DocumentID = %2").arg(QLatin1String(table)).arg(id)) &&
        q.next() && q.value(0).toInt() > 0)
      tables << QLatin1String(table);
  }
  return tables;
}

// Each kind of document goes through auto-fill and is stored with the schema check as without
// it, and the rows of the warehouse are the same.
TEST(SchemaValidationRoad, EveryKindOfDocumentIsStoredTheSameWithTheSchemaCheck) {
  QString rows[2];
  for (const bool check : {false, true}) {
    SCOPED_TRACE(check ? "with the schema check" : "without the schema check");
    TReportingDocumentGenerator generator(kSeed + 2);
    generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
    const auto road = NewRoadForEveryKind(generator, check);
    if (SkipWithoutTheRoad(*road)) GTEST_SKIP();
    std::vector<QString> numbers;
    for (const TDocumentKind& kind : DocumentKinds()) {
      generator.SetPlainDocuments(kind.Plain);
      TGeneratedDocument document = generator.Next(kind.Lines);
      for (int tries = 0; !kind.Takes(document) && tries < 500; ++tries) document = generator.Next(kind.Lines);
      ASSERT_TRUE(kind.Takes(document)) << kind.Name;
      if (kind.Edit) document.XML = kind.Edit(document);
      ASSERT_TRUE(road->Queue(document, QLatin1String(kind.Name) + QStringLiteral(".xml")));
      numbers.push_back(document.InvoiceNumber);
    }
    const road::TInboxRun run = road->ProcessInbox();
    EXPECT_EQ(run.Stored, static_cast<int>(DocumentKinds().size())) << run.NotStored.join(u'\n').toStdString();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const TDocumentKind& kind = DocumentKinds()[i];
      const QStringList tables = TablesWithRows(*road, numbers[i]);
      for (const QString& table : kind.Tables)
        EXPECT_TRUE(tables.contains(table)) << kind.Name << ": no row in " << table.toStdString();
    }
    rows[check ? 1 : 0] = road->StoredRows();
  }
  // The rows that only one of the runs stored.
  const QStringList without = rows[0].split(u'\n'), with = rows[1].split(u'\n');
  QStringList differences;
  for (const QString& row : without)
    if (!with.contains(row)) differences << QStringLiteral("only without: ") + row;
  for (const QString& row : with)
    if (!without.contains(row)) differences << QStringLiteral("only with: ") + row;
  EXPECT_TRUE(rows[1] == rows[0]) << differences.mid(0, 20).join(u'\n').toStdString();
}

// The documents of an SAP extract carry a reference with the SAP document type, the tax country
// of the document and of each line's VAT code, and each line's third currency.
QString AsSAPExtract(const QString& XML, const QStringList& ThirdCurrencies) {
  QString xml = XML;
  xml.replace(QRegularExpression(QStringLiteral("<ZarnUUID>[^<]*</ZarnUUID>")), QString());
  xml.insert(xml.indexOf(QLatin1String("<InvoiceLines>")),
             QStringLiteral("<AdditionalDocumentReference ReferenceType=\"FIDocument\" SAPDocumentType=\"KR\" "
                            "ReferenceDocument=\"5100000123\" TaxCountry=\"BE\">5100000123</AdditionalDocumentReference>"));
  for (const QString& currency : ThirdCurrencies)
    xml.replace(xml.indexOf(QLatin1String("<InvoiceLines>")), 14,
                QStringLiteral("<InvoiceLines ThirdSAPCurrency=\"%1\">").arg(currency));
  return xml.replace(QLatin1String("<LineVATCode>"), QLatin1String("<LineVATCode TaxCountry=\"BE\">"));
}

// An SAP FI extract gives each line its base and tax amounts instead of its value elements.
QString AsSAPFIExtract(const QString& XML) {
  QString xml = AsSAPExtract(XML, {});
  xml.replace(QLatin1String("ReferenceType=\"FIDocument\""), QLatin1String("ReferenceType=\"SOURCE\""));
  xml.replace(QLatin1String(">5100000123</AdditionalDocumentReference>"),
              QLatin1String(">SAP_FI_Extract_V3</AdditionalDocumentReference>"));
  static const QRegularExpression base(QStringLiteral("<ValueExclVAT>([^<]*)</ValueExclVAT>"));
  static const QRegularExpression basis(QStringLiteral("<ValueTaxableBasis>[^<]*</ValueTaxableBasis>"));
  static const QRegularExpression tax(QStringLiteral("<ValueVAT>([^<]*)</ValueVAT>"));
  return xml.replace(base, QStringLiteral("<BaseAmount>\\1</BaseAmount>"))
      .replace(basis, QString())
      .replace(tax, QStringLiteral("<TaxAmount>\\1</TaxAmount>"));
}

// The date of a document moved by a day within its quarter.
QString NextDay(const QString& Date) {
  const QDate date = QDate::fromString(Date, Qt::ISODate);
  return (date.month() % 3 == 0 && date.addDays(1).month() != date.month() ? date.addDays(-1) : date.addDays(1))
      .toString(Qt::ISODate);
}

struct TSAPKind {
  const char* Name;
  bool (*Takes)(const TGeneratedDocument&);
  QString (*Edit)(const TGeneratedDocument&);
  QStringList Stored;  // the invoice numbers stored, "%1" standing for the document's own
};

bool DomesticPurchase(const TGeneratedDocument& D) {
  return !D.Sale && IsInvoice(D) && DomesticPartner(D) && D.Currencies.size() == 1 &&
         AnyLine(D, [](const auto& l) { return l.VATCode == QLatin1String("BEP21"); });
}

// Every line reported in Belgium, whose transactions are dated by their tax date: the pass sends
// the document back before the first line has any reporting lines.
bool BelgianPurchase(const TGeneratedDocument& D) {
  return DomesticPurchase(D) && std::all_of(D.Lines.begin(), D.Lines.end(), [](const auto& l) {
           return l.VATCode.startsWith(QLatin1String("BE"));
         });
}

const std::vector<TSAPKind>& SAPKinds() {
  static const std::vector<TSAPKind> kinds = {
      {"SAP extract", DomesticPurchase,
       [](const TGeneratedDocument& D) { return AsSAPExtract(D.XML, QStringList(D.Lines.size(), QStringLiteral("USD"))); },
       {QStringLiteral("%1")}},
      // Its pieces: the line of the first third currency, and the lines of the second.
      {"SAP extract in two third currencies", DomesticPurchase,
       [](const TGeneratedDocument& D) {
         QStringList currencies(D.Lines.size(), QStringLiteral("GBP"));
         currencies.front() = QStringLiteral("USD");
         return AsSAPExtract(D.XML, currencies);
       },
       {QStringLiteral("%1|1"), QStringLiteral("%1|2")}},
      // The pass sends it back to the inbox with the tax date as its transaction date.
      {"SAP extract dated by its tax date", BelgianPurchase,
       [](const TGeneratedDocument& D) {
         return AsSAPExtract(D.XML, {}).replace(
             QLatin1String("<TransactionDate>"),
             QStringLiteral("<TransactionDate AdditionalTransactionDate=\"%1\">").arg(NextDay(D.TransactionDate)));
       },
       {QStringLiteral("%1")}},
      {"SAP FI extract", DomesticPurchase, [](const TGeneratedDocument& D) { return AsSAPFIExtract(D.XML); },
       {QStringLiteral("%1")}},
      // Reported in both countries of the reporter: a transaction for each.
      {"VAT code with two main combinations", DomesticPurchase,
       [](const TGeneratedDocument& D) {
         return QString(D.XML).replace(QLatin1String("<LineVATCode>BEP21</LineVATCode>"),
                                       QLatin1String("<LineVATCode>BEP2N</LineVATCode>"));
       },
       {QStringLiteral("%1")}},
  };
  return kinds;
}

// The invoice numbers of the stored documents, each with the number of its VAT-return rows.
QStringList StoredDocuments(road::TRoadWarehouse& Road) {
  QSqlQuery q(Road.Module().EngineWarehouseConnection().Database());
  q.exec(QStringLiteral("SELECT p.[Invoice Number], (SELECT COUNT(*) FROM [VAT Returns] r WHERE r.[Document ID] = "
                        "p.[Document ID]) FROM [Invoice Properties] p ORDER BY p.[Invoice Number]"));
  QStringList documents;
  while (q.next()) documents << q.value(0).toString() + QStringLiteral(": ") + q.value(1).toString();
  return documents;
}

// SAP extracts, and the documents that the pass and the store send back to the inbox, are stored
// with the schema check as without it.
TEST(SchemaValidationRoad, SAPExtractsAndDocumentsSentBackAreStoredTheSameWithTheSchemaCheck) {
  QStringList stored[2];
  for (const bool check : {false, true}) {
    SCOPED_TRACE(check ? "with the schema check" : "without the schema check");
    TReportingDocumentGenerator generator(kSeed + 3);
    generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
    generator.SetPlainDocuments(true);
    const auto road = NewRoadForEveryKind(generator, check);
    if (SkipWithoutTheRoad(*road)) GTEST_SKIP();
    TEngineWarehouseDataModule& m = road->Module();
    road->SetSetting(rsCompCountryCombinationForTaxDateUse, QStringLiteral("REP1-BE"));
    const QString columns = QStringLiteral(
        "ID, UserID, VATCode, Country, VATRate, CombinationID, CombinationIDCredit, IntrastatIncoming, IntrastatOutgoing, "
        "QuarterlySalesListing, FlowType, MainVATCode, DeductibleVAT, VATCodeFlow, ZarnTransactionID");
    m.ExecuteQuery(QStringLiteral("INSERT INTO ReportingCombinations (%1) SELECT ID + 300, UserID, 'BEP2N', Country, VATRate, "
                                  "CombinationID, CombinationIDCredit, 0, 0, 0, FlowType, 1, 100, VATCodeFlow, 0 FROM "
                                  "ReportingCombinations WHERE VATCode IN ('BEP21', 'NLP21')")
                       .arg(columns));
    NoteReportingCombinationsChanged();

    QStringList expected;
    for (const TSAPKind& kind : SAPKinds()) {
      TGeneratedDocument document = generator.Next(3);
      for (int tries = 0; !kind.Takes(document) && tries < 500; ++tries) document = generator.Next(3);
      ASSERT_TRUE(kind.Takes(document)) << kind.Name;
      document.XML = kind.Edit(document);
      ASSERT_TRUE(road->Queue(document, QLatin1String(kind.Name) + QStringLiteral(".xml")));
      for (const QString& number : kind.Stored) expected << number.arg(document.InvoiceNumber);
    }
    // A document without a UUID of its own, which the store keeps with the one it was given.
    TGeneratedDocument plain = generator.Next(2);
    plain.XML.replace(QRegularExpression(QStringLiteral("<ZarnUUID>[^<]*</ZarnUUID>")), QString());
    ASSERT_TRUE(road->Queue(plain, QStringLiteral("without UUID.xml")));
    expected << plain.InvoiceNumber;

    const road::TInboxRun run = road->ProcessInbox();
    EXPECT_EQ(run.Failed, 0) << run.NotStored.join(u'\n').toStdString();
    // The split document and the first run of the one dated by its tax date stop.
    EXPECT_EQ(run.Stopped, 2) << run.NotStored.join(u'\n').toStdString();
    QStringList numbers;
    for (const QString& document : StoredDocuments(*road)) numbers << document.section(QStringLiteral(": "), 0, 0);
    expected.sort();
    EXPECT_EQ(numbers, expected);

    // The stored document sent back to the inbox is stored again.
    QSqlQuery id(m.EngineWarehouseConnection().Database());
    id.prepare(QStringLiteral("SELECT [Document ID] FROM [Invoice Properties] WHERE [Invoice Number] = ?"));
    id.addBindValue(plain.InvoiceNumber);
    ASSERT_TRUE(id.exec() && id.next());
    QString message;
    ASSERT_TRUE(TRedelivery(m).RedeliverDocument(id.value(0).toInt(), rdVATCode, message, true, 0))
        << message.toStdString();
    const road::TInboxRun again = road->ProcessInbox();
    EXPECT_EQ(again.Stored, 1) << again.NotStored.join(u'\n').toStdString();
    stored[check ? 1 : 0] = StoredDocuments(*road);
  }
  EXPECT_EQ(stored[1], stored[0]);
}

}  // namespace
