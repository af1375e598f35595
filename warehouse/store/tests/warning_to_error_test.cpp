// A warning of a stored document turned into an error on a real warehouse file: the document
// leaves the store and its XML goes into a new error row with the change logged, all at once;
// refusals change nothing.

#include "warehouse/store/warning_to_error.h"

#include "foundation/error_codes.h"
#include "warehouse/store/tests/document_store_fixture.h"

#include <gtest/gtest.h>

using store_test::BaseDocument;
using store_test::Count;
using store_test::Row;

namespace {

class WarningToError : public store_test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_EQ(Store(BaseDocument(), 17), QString());
    warning.ErrorMessageType = etWarning;
    warning.ReporterID = QStringLiteral("REP1");
    warning.InvoiceNumber = QStringLiteral("INV-2021-0042");
    warning.TransactionDate = EncodeDate(2021, 5, 6);
    warning.ParentFileID = 17;
    warning.DocumentName = QStringLiteral("doc.xml");
    warning.ErrorMessage = QStringLiteral("Exchange rate differs");
    warning.ErrorID = etEXRATE;
  }
  TErrorLogObject warning;
};

TEST_F(WarningToError, TheDocumentLeavesAndTheErrorCarriesItsXML) {
  QString message = QStringLiteral("left over");
  EXPECT_TRUE(TWarningToError(*m).ConvertWarningToError(&warning, QStringLiteral("anna"), message));
  EXPECT_EQ(message, QString());
  EXPECT_EQ(Documents(), 0);
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT MessageType, [Invoice Number] FROM [Error Log]")), (QVariantList{0, "INV-2021-0042"}));
  EXPECT_TRUE(warehouse_test::Scalar(*m, QStringLiteral("SELECT XML FROM [Error Log]")).toString().contains(QStringLiteral("<LineVATCode>V21")));
  EXPECT_EQ(Count(*m, QStringLiteral("DeleteLog")), 1);
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT Reason FROM DeleteLog")).toString(), "Warning converted to error");
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [Changes Log] WHERE [Tag Name] = 'MessageType' AND "
                                                      "[Old Value] = '1' AND [New Value] = '0'"))
                .toInt(),
            1);
  EXPECT_EQ(warning.ErrorMessageType, etError);
}

TEST_F(WarningToError, RefusalsChangeNothing) {
  QString message;
  TWarningToError conversion(*m);
  EXPECT_FALSE(conversion.ConvertWarningToError(nullptr, QStringLiteral("anna"), message));
  EXPECT_EQ(message, QString());

  TErrorLogObject unknown;
  unknown.Assign(warning);
  unknown.InvoiceNumber = QStringLiteral("NOT-STORED");
  EXPECT_FALSE(conversion.ConvertWarningToError(&unknown, QStringLiteral("anna"), message));
  EXPECT_EQ(message, "ConvertWarning2Error: Unable to convert ::: Document data not found for this warning");

  m->ExecuteQuery(QStringLiteral("INSERT INTO VATReturnHistory (UserID, DateSaved, Country, BoxName, BoxValue, BoxType, "
                                 "VATReturnStartDate, VATReturnEndDate) VALUES (%1, #2021-07-10#, 'BE', '03', 0, 0, #2021-04-01#, "
                                 "#2021-06-30#)")
                      .arg(reporter));
  EXPECT_FALSE(conversion.ConvertWarningToError(&warning, QStringLiteral("anna"), message));
  EXPECT_EQ(message, "Unable to ConvertWarning2Error. Period already closed for country BE.");
  EXPECT_EQ(warning.ErrorMessageType, etWarning);
  EXPECT_EQ(Documents(), 1);
  EXPECT_EQ(Count(*m, QStringLiteral("Error Log")), 0);
  EXPECT_EQ(Count(*m, QStringLiteral("DeleteLog")), 0);
}

TEST_F(WarningToError, AFailingErrorRowKeepsTheDocument) {
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER NoErrors BEFORE INSERT ON [Error Log] BEGIN SELECT RAISE(ABORT, 'locked'); END")));
  QString message;
  EXPECT_THROW(TWarningToError(*m).ConvertWarningToError(&warning, QStringLiteral("anna"), message), Exception);
  EXPECT_EQ(Documents(), 1);
  EXPECT_EQ(Count(*m, QStringLiteral("DeleteLog")), 0);
}

}  // namespace
