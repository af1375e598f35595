// Reading stored documents back: what the store wrote comes back into the engine's records,
// also for a document of an unknown party, and the record types that are not served are
// refused after the message and the log line.

#include "warehouse/store/stored_document_reader.h"

#include "foundation/error_codes.h"
#include "tests/support/scripted_user_interface.h"
#include "warehouse/store/tests/document_store_fixture.h"

#include <gtest/gtest.h>

using namespace warehouse_test;
using store_test::BaseDocument;
using store_test::Replace;

namespace {

class StoredDocumentReader : public store_test::StoreFixture {};

TEST_F(StoredDocumentReader, TheDocumentComesBackAsItWasStored) {
  QString xml = Replace(store_test::FullDocument(), QStringLiteral("<SupplierInvoiceNumber>SUP-77</SupplierInvoiceNumber>"),
                        QStringLiteral("<SupplierInvoiceNumber>SUP-77</SupplierInvoiceNumber><BookingInformation><AccountNumber>700000"
                                       "</AccountNumber><Description>Sales</Description></BookingInformation><BookingInformation>"
                                       "<AccountNumber>451000</AccountNumber></BookingInformation>"));
  xml = Replace(xml, QStringLiteral("<InvoiceDate>2021-05-04</InvoiceDate>"),
                QStringLiteral("<InvoiceDate>2021-05-04</InvoiceDate><ExchangeRateDate>2021-05-03</ExchangeRateDate>"));
  xml = Replace(xml, QStringLiteral("<Flow>OUT</Flow>"), QStringLiteral("<Flow>OUT</Flow><ExtraDocumentData><Cost centre=\"7\"/></ExtraDocumentData>"));
  ASSERT_EQ(Store(xml), QString());
  const int id = LastDocumentID();
  TStoredDocumentReader reader(*m);

  const std::unique_ptr<TDocument> d = reader.GetDocumentData(id, true);
  EXPECT_EQ(d->DocumentID, id);
  EXPECT_EQ(d->UserID, reporter);
  EXPECT_EQ(d->TransactionDate, EncodeDate(2021, 5, 6));
  EXPECT_EQ(d->ProcessingDate, EncodeDate(2021, 6, 1));
  EXPECT_EQ(d->ParentDocumentID, 17);
  EXPECT_EQ(d->DatabaseVersion, TargetDatabaseVersion);
  EXPECT_EQ(d->UUID, QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556666}"));
  EXPECT_EQ(d->SituationDate, xml);
  EXPECT_EQ(reader.GetDocumentData(id, false)->SituationDate, QString());
  const std::unique_ptr<TDocument> missing = reader.GetDocumentData(id + 1, true);
  EXPECT_EQ(missing->DocumentID, -1);
  EXPECT_EQ(missing->UUID, QLatin1String(kZeroGUID));

  TInvoiceProperties p;
  ASSERT_TRUE(reader.GetInvoiceProperties(id, p));
  EXPECT_EQ(p.InvoiceNumber, QStringLiteral("INV-2021-0042"));
  EXPECT_EQ(p.InvoiceDate, EncodeDate(2021, 5, 4));
  EXPECT_EQ(p.Supplier, QStringLiteral("Reporter NV (Code: REP1)"));
  EXPECT_EQ(p.Customer, QStringLiteral("Customer One (Code: CUST1)"));
  EXPECT_EQ(p.Currency, cuEUR);
  EXPECT_DOUBLE_EQ(p.TotalExcl, 150);
  EXPECT_DOUBLE_EQ(p.Total, 171);
  EXPECT_EQ(p.SupplierVATNumberUsed, QStringLiteral("BE-VAT"));
  EXPECT_EQ(p.CustomerVATNumberUsed, QStringLiteral("DE123456789"));
  EXPECT_EQ(p.SupplierInvoiceNumber, QStringLiteral("SUP-77"));
  EXPECT_EQ(p.ExchangeRateDate, EncodeDate(2021, 5, 3));
  EXPECT_EQ(p.DocumentType, 0);
  EXPECT_FALSE(reader.GetInvoiceProperties(id + 1, p));
  EXPECT_EQ(p.InvoiceNumber, QStringLiteral("INV-2021-0042"));  // left untouched

  std::vector<std::unique_ptr<TBookingInformation>> bookings;
  ASSERT_TRUE(reader.GetBookingInformation(id, bookings));
  ASSERT_EQ(bookings.size(), 2u);
  EXPECT_EQ(bookings[0]->AccountNumber, QStringLiteral("700000"));
  EXPECT_EQ(bookings[0]->Description, QStringLiteral("Sales"));
  EXPECT_EQ(bookings[1]->AccountNumber, QStringLiteral("451000"));
  EXPECT_FALSE(reader.GetBookingInformation(id + 1, bookings));
  EXPECT_EQ(bookings.size(), 2u);  // appended to, never cleared

  std::vector<std::unique_ptr<TInvoiceLine>> lines;
  lines.push_back(std::make_unique<TInvoiceLine>());
  reader.GetInvoiceLines(id, lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->Description, QStringLiteral("Bolts"));
  EXPECT_DOUBLE_EQ(lines[0]->ValueExclVAT, 100);
  EXPECT_DOUBLE_EQ(lines[0]->ValueVAT, 21);
  EXPECT_DOUBLE_EQ(lines[0]->ValueDeductibleVAT, 21);
  EXPECT_DOUBLE_EQ(lines[0]->AppliedVATRate, 21);
  EXPECT_EQ(lines[0]->LineVATCode, QStringLiteral("V21"));
  EXPECT_EQ(lines[0]->TransactionType, QStringLiteral("SAL"));
  ASSERT_TRUE(lines[0]->ExtraDocumentData);
  EXPECT_EQ(lines[0]->ExtraDocumentData->DocumentElement().NodeName(), QStringLiteral("ExtraDocumentData"));
  EXPECT_EQ(lines[1]->Description, QStringLiteral("V00"));
  EXPECT_DOUBLE_EQ(lines[1]->ValueTaxableBasis, 50);
  EXPECT_EQ(lines[1]->InvoicePropertiesID, lines[0]->InvoicePropertiesID);
  ASSERT_TRUE(lines[1]->ExtraDocumentData);
  EXPECT_TRUE(lines[1]->ExtraDocumentData->DocumentElement().IsNull());
  const int firstLine = lines[0]->ID;
  EXPECT_EQ(firstLine, Scalar(*m, QStringLiteral("SELECT MIN(ID) FROM [Invoice Lines]")).toInt());
  reader.GetInvoiceLines(id + 1, lines);
  EXPECT_TRUE(lines.empty());

  std::vector<std::unique_ptr<TVATReturnRecord>> boxes;
  reader.GetVATReturnBoxesForDocument(id, &boxes);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->Country, laBE);
  EXPECT_EQ(boxes[0]->BoxName, QStringLiteral("03"));
  EXPECT_EQ(boxes[0]->BoxType, btTaxableBasis);
  EXPECT_EQ(boxes[0]->ProducedByInvoiceLineID, firstLine);
  EXPECT_EQ(boxes[0]->ProducedByVATCode, QStringLiteral("V21"));
  EXPECT_EQ(boxes[1]->BoxType, btVAT);
  EXPECT_EQ(boxes[1]->BoxTimeType, vrpttMonthly);  // no DeclarationType: 1

  std::vector<int> ids;
  reader.GetRecordIDsForDocument(id, rtLeger, 1, ids);
  ASSERT_EQ(ids.size(), 1u);
  reader.GetRecordIDsForDocument(id, rtLeger, 2, ids);
  EXPECT_TRUE(ids.empty());
  reader.GetRecordIDsForDocument(id, rtLeger, 1, ids);
  TLedgerRecord ledger;
  reader.GetReportingRecord(ids[0], rtLeger, ledger);
  EXPECT_EQ(ledger.DocumentID, id);
  EXPECT_EQ(ledger.Country, laBE);
  EXPECT_EQ(ledger.LedgerType, lt_Sales);
  EXPECT_EQ(ledger.DocumentNumber, QStringLiteral("0"));
  try {
    reader.GetReportingRecord(ids[0] + 100, rtLeger, ledger);
    ADD_FAILURE() << "a missing ledger row raises";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("No valid reporting record, ID = %1").arg(ids[0] + 100));
  }

  EXPECT_EQ(reader.GetUUID(id), QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556666}"));
  EXPECT_EQ(reader.GetUUID(id + 1), QLatin1String(kZeroGUID));
}

TEST_F(StoredDocumentReader, ADocumentOfAnUnknownCustomerIsReadBack) {
  QString xml = Replace(BaseDocument(), QStringLiteral("<CustomerID>CUST1</CustomerID>"), QStringLiteral("<CustomerID>NOBODY</CustomerID>"));
  xml.remove(xml.indexOf(QStringLiteral("<CustomerData>")),
             xml.indexOf(QStringLiteral("</CustomerData>")) + 15 - xml.indexOf(QStringLiteral("<CustomerData>")));
  ASSERT_EQ(Store(xml), QString());
  TInvoiceProperties p;
  ASSERT_TRUE(TStoredDocumentReader(*m).GetInvoiceProperties(LastDocumentID(), p));
  EXPECT_EQ(p.InvoiceNumber, QStringLiteral("INV-2021-0042"));
  EXPECT_EQ(p.Supplier, QStringLiteral("Reporter NV (Code: REP1)"));
  EXPECT_EQ(p.Customer, QStringLiteral(" (Code: )"));
}

TEST_F(StoredDocumentReader, BoxLinesOfOneCountry) {
  QString xml = BaseDocument();
  xml.replace(QStringLiteral("<BoxName>54</BoxName><BoxValue>21</BoxValue>"), QStringLiteral("<BoxName>-55</BoxName><BoxValue>10</BoxValue>"));
  xml.replace(QStringLiteral("<BoxName>03</BoxName><BoxValue>100</BoxValue>"), QStringLiteral("<BoxName>+3</BoxName><BoxValue>7.5</BoxValue>"));
  ASSERT_EQ(Store(xml), QString());
  TStoredDocumentReader reader(*m);
  QStringList boxes{QStringLiteral("old")};
  reader.GetVATReturnBoxes(LastDocumentID(), laBE, &boxes);
  EXPECT_EQ(boxes, (QStringList{"3=7.5", "b55=10"}));
  reader.GetVATReturnBoxes(LastDocumentID(), laNL, &boxes);
  EXPECT_TRUE(boxes.isEmpty());
  reader.GetVATReturnBoxes(LastDocumentID(), laBE, nullptr);
}

TEST_F(StoredDocumentReader, OtherRecordTypesAreRefusedAfterTheMessage) {
  dovrin::test::ScriptedUserInterface ui;
  LogCapture log;
  TStoredDocumentReader reader(*m);
  TLedgerRecord record;
  std::vector<int> ids;
  EXPECT_THROW(reader.GetReportingRecord(1, rtIntrastat, record), Exception);
  EXPECT_THROW(reader.GetRecordIDsForDocument(1, rtVATReturn, 1, ids), Exception);
  ASSERT_EQ(ui.Dialogs.size(), 2u);
  EXPECT_EQ(ui.Dialogs[0].Text, QStringLiteral("ReportingType 0 not yet supported in procedure 'GetReportingRecord'"));
  EXPECT_EQ(ui.Dialogs[1].Text, QStringLiteral("ReportingType 3 not yet supported in procedure 'GetRecordIDsForDocument'"));
  EXPECT_EQ(log.Count(QStringLiteral(" - !! - ReportingType 0 not yet supported in procedure 'GetReportingRecord'")), 1);
}

}  // namespace
