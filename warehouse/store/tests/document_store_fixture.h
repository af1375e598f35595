#pragma once
// The fixture of the tests that store reporting documents on a real warehouse file: the
// reporter REP1 registered in BE and NL, a small document and one with a row of every kind, the
// store called as the engine calls it, the count of a document's rows in every table the store
// writes, and a fingerprint of every table.

#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "warehouse/store/document_store.h"
#include "warehouse/store/tests/store_test_support.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>
#include <memory>

namespace store_test {

// A small document of the reporter REP1 with two invoice lines, boxes and ledger lines; the
// tests change one thing in it at a time.
inline QString BaseDocument() {
  return QStringLiteral(
      "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2021-05-06</TransactionDate>"
      "<InvoiceProperties><InvoiceNumber>INV-2021-0042</InvoiceNumber><InvoiceDate>2021-05-04</InvoiceDate>"
      "<SupplierID>REP1</SupplierID><CountryVATNumberUsedBySupplier>BE</CountryVATNumberUsedBySupplier>"
      "<CustomerID>CUST1</CustomerID><CustomerData><UserID>CUST1</UserID><Name>Customer One</Name><Country>DE</Country>"
      "<VATNumber><VATNumber>DE123456789</VATNumber><VATNumberCountry>DE</VATNumberCountry></VATNumber></CustomerData>"
      "<CountryVATNumberUsedByCustomer>DE</CountryVATNumberUsedByCustomer><DocumentType>0</DocumentType>"
      "<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>150</TotalValueExclVAT><TotalValue>171</TotalValue></InvoiceValues>"
      "<InvoiceLines><Description>Bolts</Description><ValueExclVAT>100</ValueExclVAT><ValueTaxableBasis>100</ValueTaxableBasis>"
      "<ValueVAT>21</ValueVAT><AppliedVATRate>21</AppliedVATRate><LineFlowType>SAL</LineFlowType><LineVATCode>V21</LineVATCode>"
      "<Flow>OUT</Flow></InvoiceLines>"
      "<InvoiceLines><ValueExclVAT>50</ValueExclVAT><ValueTaxableBasis>50</ValueTaxableBasis><ValueVAT>0</ValueVAT>"
      "<LineVATCode>V00</LineVATCode></InvoiceLines></InvoiceProperties>"
      "<VATReturn><VATReturnCountry>BE</VATReturnCountry><BoxName>03</BoxName><BoxValue>100</BoxValue><BoxType>B</BoxType>"
      "<DeclarationType>1</DeclarationType><ProducedByInvoiceItem>1</ProducedByInvoiceItem><ProducedByVATCode>V21</ProducedByVATCode></VATReturn>"
      "<VATReturn><VATReturnCountry>BE</VATReturnCountry><BoxName>54</BoxName><BoxValue>21</BoxValue><BoxType>V</BoxType>"
      "<ProducedByInvoiceItem>1</ProducedByInvoiceItem></VATReturn>"
      "<Ledger><LedgerCountry>BE</LedgerCountry><LedgerType>S</LedgerType><ProducedByInvoiceItem>2</ProducedByInvoiceItem></Ledger>"
      "<ZarnUUID>{5D1C4A2E-1111-4222-8333-444455556666}</ZarnUUID></ReportingDocument>");
}

inline QString Replace(QString text, const QString& from, const QString& to) {
  EXPECT_TRUE(text.contains(from)) << from.toStdString();
  return text.replace(from, to);
}

// The base document with a row of every other kind: goods data on the first invoice line and an
// IntrastatReturn naming it, one naming the second line with goods lines of its own, an
// Extrastat return with two goods lines, the three listings, a refund line and a scanned file
// named by the first additional document reference.
inline QString FullDocument(const QString& ScannedFile = QStringLiteral("scan-0042.pdf")) {
  QString xml = BaseDocument();
  xml = Replace(xml, QStringLiteral("<AppliedVATRate>21</AppliedVATRate>"),
                QStringLiteral("<AppliedVATRate>21</AppliedVATRate><IntrastatData><IntrastatCode>7318.15</IntrastatCode>"
                               "<Quantity1>12.5</Quantity1><Unit1>KGM</Unit1><DetailValues><CommercialValue>100</CommercialValue>"
                               "<StatisticalValue>104</StatisticalValue></DetailValues><ModeOfTransport>3</ModeOfTransport>"
                               "<DeliveryConditions>DAP</DeliveryConditions><CountryOrigin>BE</CountryOrigin></IntrastatData>"));
  xml = Replace(xml, QStringLiteral("<InvoiceLines><Description>Bolts"),
                QStringLiteral("<AdditionalDocumentReference ScannedDocumentFileName=\"%1\" "
                               "ScannedDocumentFileDescription=\"Scanned invoice\">REF-1</AdditionalDocumentReference>"
                               "<InvoiceLines><Description>Bolts")
                    .arg(ScannedFile));
  xml = Replace(xml, QStringLiteral("</InvoiceLines></InvoiceProperties>"),
                QStringLiteral("</InvoiceLines><SupplierInvoiceNumber>SUP-77</SupplierInvoiceNumber></InvoiceProperties>"));
  return Replace(
      xml, QStringLiteral("<ZarnUUID>"),
      QStringLiteral(
          "<IntrastatReturn><IntrastatCountry>BE</IntrastatCountry><ReportingType>D</ReportingType><TransactionType>11</TransactionType>"
          "<CountryDispatch>BE</CountryDispatch><CountryArrival>DE</CountryArrival><VATNumberCustomer>DE123456789</VATNumberCustomer>"
          "<IntrastatDetails><IntrastatCode>99999999</IntrastatCode><DetailValues><CommercialValue>1</CommercialValue></DetailValues>"
          "</IntrastatDetails><ProducedByInvoiceItem>1</ProducedByInvoiceItem></IntrastatReturn>"
          "<IntrastatReturn><IntrastatCountry>BE</IntrastatCountry><ReportingType>D</ReportingType><TransactionType>11</TransactionType>"
          "<IntrastatDetails><IntrastatCode>8471 30 00</IntrastatCode><Quantity1>3</Quantity1><DetailValues><CommercialValue>50</CommercialValue>"
          "<StatisticalValue>52</StatisticalValue></DetailValues></IntrastatDetails>"
          "<IntrastatDetails><IntrastatCode>84713000</IntrastatCode><DetailValues><CommercialValue>-5</CommercialValue></DetailValues>"
          "</IntrastatDetails><ProducedByInvoiceItem>2</ProducedByInvoiceItem></IntrastatReturn>"
          "<QuarterlySalesListing><QuarterlySalesListingCountry>BE</QuarterlySalesListingCountry><Amount>100</Amount>"
          "<ProducedByInvoiceItem>1</ProducedByInvoiceItem><ListingType>0</ListingType><ListingLineType>1</ListingLineType>"
          "</QuarterlySalesListing>"
          "<CutomerListing><CustomerListingCountry>BE</CustomerListingCountry><VATNumberCustomer>BE0999999999</VATNumberCustomer>"
          "<ProducedByInvoiceItem>2</ProducedByInvoiceItem><ListingType>0</ListingType></CutomerListing>"
          "<ReverseChargeListing><ReverseChargeListingCountry>BE</ReverseChargeListingCountry><VATNumberCustomer>BE0888888888"
          "</VATNumberCustomer><ProducedByInvoiceItem>2</ProducedByInvoiceItem><ListingType>1</ListingType><Currency>EUR</Currency>"
          "<TaxableBasis>50</TaxableBasis><VATReversed>10.5</VATReversed></ReverseChargeListing>"
          "<ExtrastatReturn><ExtrastatCountry>BE</ExtrastatCountry><Direction>1</Direction><TransactionType>11</TransactionType>"
          "<ExtrastatDetails><ExtrastatCode>73181500</ExtrastatCode><Quantity1>4</Quantity1><ExtrastatDetailValues>"
          "<CommercialValue>40</CommercialValue><StatisticalValue>41</StatisticalValue></ExtrastatDetailValues>"
          "<ModeOfTransport>4</ModeOfTransport></ExtrastatDetails>"
          "<ExtrastatDetails><ExtrastatCode>73181600</ExtrastatCode><ExtrastatDetailValues><CommercialValue>10</CommercialValue>"
          "</ExtrastatDetailValues></ExtrastatDetails><ProducedByInvoiceItem>1</ProducedByInvoiceItem>"
          "<EORINRPSI>BEEORI1</EORINRPSI></ExtrastatReturn>"
          "<RefundReturn><RefundCountry>DE</RefundCountry><NatureOfItem>10</NatureOfItem><Description>Hotel</Description>"
          "<TaxableBasis>100</TaxableBasis><VAT>19</VAT><VATAmount>19</VATAmount><VATDeductible>19</VATDeductible>"
          "<Currency>EUR</Currency><DeductionRate>100</DeductionRate><SupplierVATNumberIssuedBy>DE</SupplierVATNumberIssuedBy>"
          "<RefundDocumentType>1</RefundDocumentType><RefundingCountry>BE</RefundingCountry><ProRata>100</ProRata>"
          "<ProducedByVATCode>R19</ProducedByVATCode></RefundReturn><ZarnUUID>"));
}

// Every table that holds rows of a stored document.
inline const char* const kDocumentTables[] = {
    "Documents",       "Invoice Properties", "Invoice Lines",           "BookingInformation", "VAT Returns",
    "Ledgers",         "Intrastat",          "Intrastat Lines",         "Extrastat",          "Extrastat Lines",
    "Customer Listing", "ReverseChargeListing", "Quarterly Sales Listing", "Reconciliation",   "RefundListing",
    "MossReturn",      "Attachments"};

class StoreFixture : public ::testing::Test {
 public:
  void SetUp() override {
    m = warehouse_test::NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (Code, Name, Country, ReporterType, NamespaceID) VALUES "
                                   "('REP1', 'Reporter NV', 'BE', 1, -1)"));
    reporter = warehouse_test::Scalar(*m, QStringLiteral("SELECT ID FROM Companies WHERE Code = 'REP1'")).toInt();
    for (const char* country : {"BE", "NL"})
      m->ExecuteQuery(QStringLiteral("INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country, TaxNumber) VALUES "
                                     "(%1, '%2-VAT', '%2', '%2-TAX')")
                          .arg(reporter)
                          .arg(QLatin1String(country)));
  }
  // Stores the text; the exception's message, empty when it was stored.
  QString Store(const QString& xml, int parentFileID = 17) {
    doc = std::make_unique<TReportingDocument>();
    doc->SetXMLFileName(QStringLiteral("inbox/doc.xml"));
    doc->SetXMLErrorFileName(QStringLiteral("errors/doc.xml"));
    doc->SetParentFileID(parentFileID);
    doc->LoadFromXMLString(xml);
    try {
      EXPECT_TRUE(TDocumentStore(*m).StoreReportingDocument(doc.get(), false, 0, EncodeDate(2021, 6, 1), false));
      return QString();
    } catch (const EDocumentNotStored& e) {
      return e.Message();
    }
  }
  int Documents() { return Count(*m, QStringLiteral("Documents")); }
  int DocumentRows() {
    int n = 0;
    for (const char* table : kDocumentTables) n += Count(*m, QString::fromLatin1(table));
    return n;
  }
  int LastDocumentID() { return warehouse_test::Scalar(*m, QStringLiteral("SELECT MAX(ID) FROM Documents")).toInt(); }
  // Every table's rows as a fingerprint.
  std::map<QString, QByteArray> Snapshot() {
    std::map<QString, QByteArray> tables;
    QSqlQuery list(m->EngineWarehouseConnection().Database());
    list.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (list.next()) {
      const QString name = list.value(0).toString();
      QSqlQuery rows(m->EngineWarehouseConnection().Database());
      rows.exec(QStringLiteral("SELECT * FROM [%1]").arg(name));
      QCryptographicHash hash(QCryptographicHash::Sha1);
      int n = 0;
      while (rows.next()) {
        ++n;
        for (int i = 0; i < rows.record().count(); ++i) hash.addData(rows.value(i).toString().toUtf8() + '\x1f');
      }
      tables[name] = QByteArray::number(n) + ':' + hash.result().toHex();
    }
    return tables;
  }

  EngineParts parts;
  std::unique_ptr<TEngineWarehouseDataModule> m;
  std::unique_ptr<TReportingDocument> doc;
  int reporter = 0;
};

}  // namespace store_test
