#pragma once
// Shared pieces of the auto-fill tests: a warehouse file with a reporter company and its VAT-code
// set-up, the program's auto-fill and pass steps installed, closed periods read from the history
// table, a run log, the findings of the error log, and reporting documents written from a few
// facts.

#include "foundation/date_utils.h"
#include "document_processing/autofill/autofill_pass.h"
#include "document_processing/autofill/autofill_step_list.h"
#include "document_processing/autofill/reporting_document_autofill_installation.h"
#include "reporting_document/document/reporting_document.h"
#include "reporting_document/document/reporting_document_autofill.h"
#include "document_processing/validation/tests/run_log.h"
#include "tests/support/qt_printers.h"
#include "warehouse/store/tests/store_test_support.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>

#include <memory>

namespace autofill_test {

// One finding of the error log.
struct Finding {
  QString ErrorID;
  QString TagValue;
  QString Message;
  QString ShortMessage;
  int MessageType = 0;
};

// One invoice line of a test document.
struct LineFacts {
  LineFacts(QString Code, QString Excl = QStringLiteral("100.00"), QString VAT = QStringLiteral("21.00"),
            QString More = QString())
      : VATCode(std::move(Code)), ValueExclVAT(std::move(Excl)), ValueVAT(std::move(VAT)), Extra(std::move(More)) {}
  QString VATCode;  // null: the line has no LineVATCode
  QString ValueExclVAT;
  QString ValueVAT;
  QString Extra;  // further elements of the line, as XML text
};

// A plain invoice document of reporter "REP" dated 2024-02-15.
inline QString DocumentXml(const QString& DocumentType, const std::vector<LineFacts>& Lines,
                           const QString& ExtraProperties = QString(), const QString& Reporter = QStringLiteral("REP")) {
  QString lines;
  for (const LineFacts& line : Lines) {
    lines += QStringLiteral("<InvoiceLines>");
    if (!line.VATCode.isNull()) lines += QStringLiteral("<LineVATCode>%1</LineVATCode>").arg(line.VATCode);
    lines += QStringLiteral("<ValueExclVAT>%1</ValueExclVAT><ValueVAT>%2</ValueVAT>%3</InvoiceLines>")
                 .arg(line.ValueExclVAT, line.ValueVAT, line.Extra);
  }
  const QString type =
      DocumentType.isNull() ? QString() : QStringLiteral("<DocumentType>%1</DocumentType>").arg(DocumentType);
  return QStringLiteral(
             "<?xml version=\"1.0\"?><ReportingDocument><ReporterID>%1</ReporterID>"
             "<TransactionDate>2024-02-15</TransactionDate><InvoiceProperties><InvoiceNumber>INV-1</InvoiceNumber>"
             "%2<SupplierID>REP</SupplierID><CustomerID>CUST</CustomerID>"
             "<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>100</TotalValueExclVAT></InvoiceValues>"
             "%3%4</InvoiceProperties></ReportingDocument>")
      .arg(Reporter, type, ExtraProperties, lines);
}

class AutoFillFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m = warehouse_test::NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    Company(10, "REP", "BE");
    InstallReportingDocumentAutoFill();
    SetReturnHistories(&histories);
  }
  void TearDown() override {
    SetReturnHistories(nullptr);
    SetReportingDocumentAutoFill(nullptr);
    SetAutoFillSteps(TAutoFillSteps());
  }

  void Company(int id, const char* code, const char* country) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (ID, Code, Name, Country, ReporterType) "
                                   "VALUES (%1, '%2', '%2', '%3', 1)")
                        .arg(id)
                        .arg(QLatin1String(code), QLatin1String(country)));
  }
  // A VAT-code set-up row with its VATCodeFlow.
  void Combination(int id, int user, const char* code, const char* country, int combination, int flow, int main = 1,
                   int transaction = 0) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO ReportingCombinations (ID, UserID, VATCode, MainVATCode, Country, "
                                   "CombinationID, CombinationIDCredit, VATRate, VATCodeFlow, ZarnTransactionID) "
                                   "VALUES (%1, %2, '%3', %4, '%5', %6, %6 + 1, 21, %7, %8)")
                        .arg(id)
                        .arg(user)
                        .arg(QLatin1String(code))
                        .arg(main)
                        .arg(QLatin1String(country))
                        .arg(combination)
                        .arg(flow)
                        .arg(transaction));
  }
  void VATNumber(int company, const char* number, const char* country, int type) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country, [VAT Number Type]) "
                                   "VALUES (%1, '%2', '%3', %4)")
                        .arg(company)
                        .arg(QLatin1String(number), QLatin1String(country))
                        .arg(type));
  }
  // A filed VAT return of the company for the country over the period.
  void FiledReturn(int company, const char* country, const char* start, const char* end) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO VATReturnHistory (UserID, DateSaved, Country, BoxName, BoxValue, "
                                   "BoxType, VATReturnStartDate, VATReturnEndDate) "
                                   "VALUES (%1, #2024-06-01#, '%2', '01', 0, 0, #%3#, #%4#)")
                        .arg(company)
                        .arg(QLatin1String(country), QLatin1String(start), QLatin1String(end)));
  }

  std::unique_ptr<TReportingDocument> Load(const QString& xml) {
    auto document = std::make_unique<TReportingDocument>();
    document->LoadFromXMLString(xml);
    document->SetRunDataModule(m.get());
    // The countries in which the set-up rows of these tests report, as the general validation
    // gives them to a reporter registered there.
    for (TCountry country : {laBE, laNL, laFR, laIT, laDE}) document->AllowAutoFillInCountries.AddIfNotContains(country);
    return document;
  }
  int Fill(TReportingDocument& document, int company = 10) {
    return AutoFillReporting(document, company, &log.log, m.get());
  }

  std::vector<Finding> Findings() {
    std::vector<Finding> found;
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    q.exec(QStringLiteral("SELECT ErrorID, [Tag Value], Message, SubType, MessageType FROM [Error Log] ORDER BY ID"));
    while (q.next())
      found.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toInt()});
    return found;
  }
  QStringList Messages() {
    QStringList messages;
    for (const Finding& f : Findings()) messages << f.Message;
    return messages;
  }

  // The texts of all nodes that the XPath selects in the bound document.
  static QStringList Texts(const TReportingDocument& document, const QString& xpath) {
    QStringList texts;
    for (const TDomNode& node : document.GetInterface()->DOMNode().OwnerDocument().SelectNodes(xpath))
      texts << node.Text();
    return texts;
  }

  store_test::SettingsScope settings;
  std::unique_ptr<TEngineWarehouseDataModule> m;
  validation_test::RunLog log;
  store_test::TestReturnHistories histories;
};

}  // namespace autofill_test
