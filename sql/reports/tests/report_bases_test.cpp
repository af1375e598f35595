#include <gtest/gtest.h>

#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "platform/exception.h"
#include "sql/reports/ledger_report.h"
#include "sql/reports/reconciliation_revision_export.h"
#include "foundation/tests/fake_profile_warehouse.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"

namespace {

QString InvoiceFilter(const char* filter, bool inverse, TDatabaseType type) {
  const QStringList settings{QStringLiteral("ApplyFilter=1"),
                             QStringLiteral("InverseFilter=") + (inverse ? u'1' : u'0'),
                             QStringLiteral("Filter=") + QLatin1String(filter)};
  return TReportBasis(nullptr, &settings).ReturnFilterValuesFormatted(type);
}

TEST(ReportBasis, InvoiceNumberFilter) {
  EXPECT_EQ(InvoiceFilter("1001*; 2002", false, dt_SqlServer),
            QStringLiteral("([Invoice Properties].[Invoice Number]  LIKE '1001%')  OR ([Invoice Properties].[Invoice "
                           "Number]  LIKE '%2002%') "));
  // Excluding: an invoice is left out when it matches any pattern, so the NOT LIKE terms go with AND.
  EXPECT_EQ(InvoiceFilter("1001*; 2002", true, dt_SqlServer),
            QStringLiteral("([Invoice Properties].[Invoice Number]  NOT  LIKE '1001%')  AND ([Invoice "
                           "Properties].[Invoice Number]  NOT  LIKE '%2002%') "));
  EXPECT_EQ(InvoiceFilter("a-1", false, dt_Access),
            QStringLiteral("([Invoice Properties].[Invoice Number]  LIKE '%a[-]1%') "));
  EXPECT_EQ(InvoiceFilter("O'Brien", false, dt_Access),
            QStringLiteral("([Invoice Properties].[Invoice Number]  LIKE '%O''Brien%') "));

  const QStringList off{QStringLiteral("ApplyFilter=0")};
  TReportBasis basis(nullptr, &off);
  EXPECT_FALSE(basis.FilterApplied());
  EXPECT_FALSE(basis.InverseFilter());
  TReportBasis none(nullptr, nullptr);
  EXPECT_EQ(none.GetAppliedFilterValue(), QString());
  EXPECT_THROW(none.FilterApplied(), Exception);
}

// A profile of company 5 in the Netherlands for the first quarter of 2013.
class ReportProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserProfileWarehouseFactory([] { return std::make_unique<dovrin::test::FakeProfileWarehouse>(); });
    profile_ = std::make_unique<TActualUserProfile>();
    profile_->SetCompanyID(5);
    profile_->SetCountry(laNL);
    profile_->StartDate = EncodeDate(2013, 1, 1);
    profile_->EndDate = EncodeDate(2013, 3, 31);
    company_ = static_cast<dovrin::test::FakeProfileReportingCompany*>(profile_->ReportingCompany());
    company_->Name = QStringLiteral("Smit & Zonen <BV>");
    company_->Address = QStringLiteral("Kade 1");
    company_->ZIP = QStringLiteral("1011 AB");
    company_->City = QStringLiteral("Amsterdam");
    company_->VATNumbers[laNL] = QStringLiteral("NL001234567B01");
  }
  void TearDown() override {
    profile_.reset();
    SetUserProfileWarehouseFactory(nullptr);
  }
  std::unique_ptr<TActualUserProfile> profile_;
  dovrin::test::FakeProfileReportingCompany* company_ = nullptr;
};

// Rows of (document, amount) on a scratch file, as a concrete ledger reads them.
class TestLedgerRequest : public ILedgerDataRequest {
 public:
  TestLedgerRequest()
      : connection_(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                    dovrin::test::NewTempFolder(QStringLiteral("ledger")) + QStringLiteral("/l.mdb")),
        query_(&connection_) {
    connection_.Execute(
        QStringLiteral("CREATE TABLE L (ID AUTOINCREMENT(1, 1), Doc integer, Amount FLOAT, Nr nvarchar(20))"));
    for (const char* row : {"7, 10.0, 'A&1'", "7, 5.5, 'ignored'", "8, 3.0, 'B'"})
      connection_.Execute(QStringLiteral("INSERT INTO L (Doc, Amount, Nr) VALUES (") + QLatin1String(row) + u')');
  }
  TADOQuery* GetLedgerDataSet(const QString& SQL) override {
    query_.SetSQL(SQL);
    return &query_;
  }
  TADOConnection connection_;
  TADOQuery query_;
};

class TestLedger : public TLedger {
 public:
  using TLedger::TLedger;
  int GetColumnCount() override { return 3; }
  QString GetColumnID(int Index) override { return QStringList{"Doc", "Amount", "Nr"}.value(Index - 1); }
  QString GetLedgerSQL() override { return QStringLiteral("SELECT Doc, Amount, Nr FROM L ORDER BY ID"); }
  QVariant GetColumnValue(int Index) override { return FDataSet->Fields(Index - 1).Value(); }
  int GetColumnType(int Index) override { return Index == 1 ? ctInteger : Index == 2 ? ctNumber : ctText; }
  bool IsTotalledColumn(int Index) override { return Index == 2; }
  void SetReadLevel(int Level) override { levels << Level; }
  void AfterDataSetOpened() override { opened = FDataSet && FDataSet->Active(); }
  QList<int> levels;
  bool opened = false;
};

TEST_F(ReportProfile, LedgerReportSumsTheTotalledColumnsPerDocument) {
  const QStringList filter;
  auto ledger = TLedger::Make<TestLedger>(std::make_shared<TestLedgerRequest>(), profile_.get(), &filter);
  EXPECT_TRUE(ledger->opened);
  EXPECT_EQ(
      ledger->GetLineDataXML(),
      QStringLiteral("<LineData><Lines><Value ColumnID=\"Doc\">7</Value><Value ColumnID=\"Amount\">15.500000</Value>"
                     "<Value ColumnID=\"Nr\">A&amp;1</Value></Lines><Lines><Value ColumnID=\"Doc\">8</Value><Value "
                     "ColumnID=\"Amount\">3.000000</Value><Value ColumnID=\"Nr\">B</Value></Lines></LineData>"));
  EXPECT_EQ(ledger->levels, (QList<int>{2, 2, 1, 1}));
  EXPECT_EQ(
      ledger->GetReportXML(),
      QStringLiteral("<Report><Data><HeaderData><Fields HeaderID=\"Name\" HeaderText=\"Name:\">Smit &amp; Zonen "
                     "&lt;BV&gt;</Fields><Fields HeaderID=\"Adress1\" HeaderText=\"Address:\">Kade 1</Fields><Fields "
                     "HeaderID=\"Adress2\">1011 AB Amsterdam</Fields><Fields HeaderID=\"VATNumber\" HeaderText=\"VAT "
                     "Number:\">NL001234567B01</Fields><Fields HeaderID=\"Period\" HeaderText=\"Period:\">2013-01-01 "
                     "- 2013-03-31</Fields></HeaderData>") +
          ledger->GetLineDataXML() + QStringLiteral("<CurrencyUsed>EUR</CurrencyUsed></Data></Report>"));
}

TEST_F(ReportProfile, HeaderFailsWithoutAVATNumberInTheCountry) {
  profile_->SetCountry(laBE);
  const QStringList filter;
  auto ledger = TLedger::Make<TestLedger>(std::make_shared<TestLedgerRequest>(), profile_.get(), &filter);
  EXPECT_THROW(ledger->GetHeaderDataXML(), Exception);
}

TEST(Ledger, DateFieldOfTheCountry) {
  auto table = dovrin::test::InstallFakeSettingsWarehouse();
  EXPECT_EQ(TLedger::GetLedgerDateField(laBG), QStringLiteral("Documents.[Transaction Date]"));
  EXPECT_EQ(TLedger::GetLedgerDateField(laSI), QStringLiteral("Documents.[Transaction Date]"));
  EXPECT_EQ(TLedger::GetLedgerDateField(laNL), QStringLiteral("[Invoice Properties].[Invoice Date]"));
  TReportingSettings settings;
  ASSERT_TRUE(settings.SetReportingSetting(rsLedgerBasedUponDate, QStringLiteral("1")));
  SetGlobalReportingSettings(&settings);
  EXPECT_EQ(TLedger::GetLedgerDateField(laNL), QStringLiteral("Documents.[Transaction Date]"));
  SetGlobalReportingSettings(nullptr);
  FreeGlobalWarehouseDataModule();
  SetWarehouseDataModuleFactory({});
}

TEST(ReconciliationRevisionExport, HeaderAndOneLinePerRow) {
  TADOConnection connection(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                            dovrin::test::NewTempFolder(QStringLiteral("rev")) + QStringLiteral("/r.mdb"));
  connection.Execute(QStringLiteral(
      "CREATE TABLE E (ID AUTOINCREMENT(1, 1), [Invoice Date] datetime, [Invoice Number] nvarchar(50), SupplierName "
      "nvarchar(50), Description nvarchar(50), SupplierInvoiceNumber nvarchar(50), AccountNumber nvarchar(50), [Value "
      "Taxable Basis] FLOAT, [Applied VAT Rate] FLOAT, [Value VAT] FLOAT, VATReversed FLOAT, [Value Deductible VAT] "
      "FLOAT, [Value Non Deductible VAT] FLOAT)"));
  TADOQuery q(&connection);
  q.SetSQL(QStringLiteral("SELECT * FROM E ORDER BY ID"));
  q.Open();
  QStringList lines{QStringLiteral("old")};
  TReconciliationToRevisionExport().ExportToRevision(lines, q);
  const QString header = QStringLiteral(
      "Datum van aankoop\tFactuurnummer\tLeverancier\tOmschrijving\tIdentificatienummer\tGrootboekrekening\tTotaal "
      "bedrag factuur\tBedrag zonder BTW\tBTW tarief\tBTW op factuur\tBTW verlegd\tAftrekbare BTW\tNiet-aftrekbare "
      "BTW");
  EXPECT_EQ(lines, QStringList{header});

  connection.Execute(QStringLiteral(
      "INSERT INTO E ([Invoice Date], [Invoice Number], SupplierName, Description, SupplierInvoiceNumber, "
      "AccountNumber, [Value Taxable Basis], [Applied VAT Rate], [Value VAT], VATReversed, [Value Deductible VAT], "
      "[Value Non Deductible VAT]) VALUES (#2013-02-28#, 'F-1', 'Lev', 'Laptop', 'S1', '0230', 100, 21, 21, Null, "
      "15.755, 5.245)"));
  connection.Execute(QStringLiteral("INSERT INTO E ([Invoice Number]) VALUES ('F-2')"));
  q.Close();
  q.Open();
  TReconciliationToRevisionExport().ExportToRevision(lines, q);
  EXPECT_EQ(lines, (QStringList{header,
                                QStringLiteral("28-02-2013\tF-1\tLev\tLaptop\tS1\t0230\t121.00\t100.00\t21.00\t"
                                               "21.00\t0.00\t15.76\t5.25"),
                                QStringLiteral("\tF-2\t\t\t\t\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00")}));

  TADOQuery partial(&connection);
  partial.SetSQL(QStringLiteral("SELECT [Invoice Number] FROM E"));
  partial.Open();
  EXPECT_THROW(TReconciliationToRevisionExport().ExportToRevision(lines, partial), EADOError);
  EXPECT_EQ(lines, QStringList{header});
}

}  // namespace
