// A generic form declaration filled end to end: the periodic VAT return template of three pages
// filled from a warehouse, the return's box lists and the EC sales listing, with its data fields,
// answers, SQL and listing boxes, formulas, choice group and validation rules;
// circular and failing formulas; the after-save event; data fields and periods.

#include "foundation/date_time.h"
#include "foundation/silent_mode.h"
#include "generic_forms/generic_form_declaration.h"
#include "generic_forms/tests/form_test_support.h"
#include "generic_forms/tests/periodic_return_fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

using formtest::TBoxValues;

struct TFilled {
  QMap<QString, QString> Values;
  QMap<QString, bool> Hidden;
};

TFilled FillAll(TGenericFormDeclaration& d) {
  TFilled f;
  for (int p = 0; p < d.PageCount(); ++p) {
    d.CurrentPageNumber = p + 1;
    for (int b = 0; b < d.BoxesOnPageCount(p); ++b) {
      TFormXMLDataDetailsBoxObject* box = d.GetBox(p, b);
      bool numeric = false, hidden = false;
      QString value;
      d.GetBoxValue(box, numeric, false, hidden, value);
      f.Values[box->BoxID] = value;
      f.Hidden[box->BoxID] = hidden;
    }
  }
  return f;
}

class PeriodicReturn : public ::testing::Test {
 protected:
  void SetUp() override { declaration = sources.NewDeclaration(); }

  formtest::TPeriodicReturnSources sources;
  TBoxValues& vat = sources.vat;
  std::unique_ptr<TGenericFormDeclaration> declaration;
};

TEST_F(PeriodicReturn, TemplateHasThreePagesAndOverAHundredBoxes) {
  ASSERT_EQ(declaration->PageCount(), 3);
  int boxes = 0;
  for (int p = 0; p < 3; ++p) boxes += declaration->BoxesOnPageCount(p);
  EXPECT_GE(boxes, 100);
  EXPECT_EQ(declaration->GetFormXMLDetails()->DeclarationCountry, laBE);
  EXPECT_EQ(declaration->Get_Default_Filename(), QStringLiteral("vat return_ BE_periodic"));
  EXPECT_EQ(declaration->GetHelpFile(), QStringLiteral("vat_be.html"));
  EXPECT_EQ(declaration->Get_Available_Languages(), (QStringList{QStringLiteral("NL"), QStringLiteral("FR")}));
  EXPECT_EQ(declaration->GetFieldCount(fbtDatabase), 7);  // the page numbers are not counted
  EXPECT_EQ(declaration->GetFieldCount(fbtUser), 4);
}

TEST_F(PeriodicReturn, FillsEveryBoxWithItsExpectedValue) {
  const TFilled f = FillAll(*declaration);
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"Name", "Brouwerij Klaas NV"}, {"VATNr", "BE0123456789"}, {"Street", "Kaai 4"}, {"ZIPCity", ""},
      {"Period", "03/2024"}, {"Page1", "1"}, {"Page2", "2"}, {"Page3", "3"}, {"Repayment", "Ja"}, {"Annual", ""},
      {"Signature", "Signed electronically"}, {"Advance", "250,00"},
      {"B00", "1000,00"}, {"B02", "3000,50"}, {"B02_int", "3000"}, {"B02_e", "300050"}, {"B03_int", "1500"},
      {"B44", ""}, {"B48", "-100,00"}, {"B48_int", "-100"}, {"V54", "630,11"}, {"V54_e", "63011"}, {"V56", ""},
      {"Sales", "8100,75"}, {"Purchases", "7450,00"}, {"XX", "822,61"}, {"YY", "1455,75"},
      {"V71", ""}, {"V72", "633,14"}, {"Balance", "633"}, {"Ratio", "10.2"}, {"Kilo", "8"}, {"AdvanceLeft", ""},
      {"PayText", ""}, {"ReceiveText", "VAT to receive"}, {"PayAccount", ""}, {"ReceiveAccount", "Repayment to the account on file"},
      // From the warehouse: the reporter's and its division's invoices of March, not February's
      // nor the other company's; the large ones from the answered amount on, by number.
      {"LargeInvoice", "500"}, {"Invoices", "3"}, {"InvoiceTotal", "2057,50"}, {"InvoiceAverage", "685,83"},
      {"Large1", "F-001"}, {"Large1Date", "28.03.2024"}, {"Large1Amount", "605,50"}, {"Large2", "F-003"},
      {"Large2Amount", "1210,00"}, {"Large3", ""}, {"Large3Amount", ""},
      // From the EC sales listing rows of the period: two customers, one on two invoices.
      {"ICTotal", "350,00"}, {"ICCustomers", "2"}, {"ICGap", "50,00"}};
  for (const auto& [id, value] : expected) {
    EXPECT_EQ(f.Values.value(QLatin1String(id)), QString::fromUtf8(value)) << id;
  }
  EXPECT_TRUE(f.Hidden.value(QStringLiteral("Ratio")));
  EXPECT_TRUE(f.Hidden.value(QStringLiteral("PayText")));
  EXPECT_TRUE(f.Hidden.value(QStringLiteral("PayAccount")));
  EXPECT_FALSE(f.Hidden.value(QStringLiteral("ReceiveAccount")));
  // Computed boxes are written back into the return's VAT boxes under their names, once.
  EXPECT_DOUBLE_EQ(vat.Value(QStringLiteral("Total sales")), 8100.75);
  EXPECT_DOUBLE_EQ(vat.Value(QStringLiteral("72")), 633.14);
  EXPECT_FALSE(vat.HasValue(QStringLiteral("71")));
  EXPECT_DOUBLE_EQ(vat.Value(QStringLiteral("Kilo")), 8000);
  EXPECT_TRUE(declaration->FillFindings().isEmpty()) << declaration->FillFindings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PeriodicReturn, ValidationReportsRulesTagsAndTheDefaultWarnings) {
  FillAll(*declaration);
  QStringList reported;
  declaration->SetOnValidationErrors([&reported](const QStringList& e) { reported = e; });
  declaration->Validate();
  EXPECT_EQ(reported, (QStringList{QStringLiteral("Grid 46 exceeds the EC sales listing by 50,00"),
                                   QStringLiteral("Grid 55 is more than 6% of grid 01:130.000000"),
                                   QStringLiteral("Balance to receive: 633,14 EUR"),
                                   QStringLiteral("Warning: The value of taxable basis box 48 is negative.")}));
}

TEST_F(PeriodicReturn, ASecondFillingAfterClearCacheGivesTheSameValues) {
  const TFilled first = FillAll(*declaration);
  declaration->ClearCache();
  declaration->DisplayedChoiceBoxes.clear();
  EXPECT_EQ(FillAll(*declaration).Values, first.Values);
}

TEST_F(PeriodicReturn, TheAfterSaveAddressIsAskedForAndNotOpenedOnNo) {
  dovrin::test::ScriptedUserInterface ui;
  ui.QueueDialogAnswer(mrNo);
  EXPECT_FALSE(declaration->AfterSave(QString()));
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].Text, QStringLiteral("Would you like to go to the website to send the return?"));
}

// On Yes the address goes to the desktop's opener; one that ends finding no program for the
// address (its exit code 3) is reported as the shell's "no association" (31), as a missing opener is.
TEST_F(PeriodicReturn, AnAfterSaveAddressWithoutAProgramIsReported) {
  const QString bin = dovrin::test::NewTempFolder(QStringLiteral("afterbin"));
  ASSERT_TRUE(dovrin::test::WriteExecutableFile(bin + QStringLiteral("/xdg-open"), "#!/bin/sh\nexit 3\n"));
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(bin));
  dovrin::test::ScriptedUserInterface ui;
  ui.QueueDialogAnswer(mrYes);
  EXPECT_TRUE(declaration->AfterSave(QString()));
  const bool reported = dovrin::test::WaitFor([&] { return ui.Dialogs.size() == 2; });
  qputenv("PATH", path);
  ASSERT_TRUE(reported);
  EXPECT_EQ(ui.Dialogs[1].Text, QStringLiteral("The website could not be opened : 31"));
  EXPECT_EQ(ui.Dialogs[1].DlgType, mtError);
}

// The three data sources are read once for the declaration, however often their boxes are filled.
TEST_F(PeriodicReturn, EachDataSourceRunsOnceForAllItsBoxes) {
  int selects = 0;
  sources.Module().EngineWarehouseConnection().SetStatementHook([&selects](const QString& sql) {
    if (sql.contains(QLatin1String("INNER JOIN"))) ++selects;
  });
  FillAll(*declaration);
  FillAll(*declaration);
  sources.Module().EngineWarehouseConnection().SetStatementHook({});
  EXPECT_EQ(selects, 3);
}

TEST_F(PeriodicReturn, ADataSourceThatWritesIsRefusedWithAFindingAndChangesNothing) {
  const QString path = formtest::WriteTemplate(
      QStringLiteral("writing.xml"),
      QStringLiteral("<Declaration Type=\"VATReturn\"><FormPage><FormBox ID=\"Count\"><SQLBoxContent Datasource=\"0\" "
                     "FieldName=\"N\"/></FormBox></FormPage><Datasources><Datasource><SQL>SELECT Count(*) AS N FROM Documents; "
                     "DELETE FROM Documents</SQL></Datasource></Datasources></Declaration>"));
  TGenericFormDeclaration d(sources.profile.get());
  d.SetGenericXMLFormFileName(path);
  SetSilentMode(true);
  bool numeric = false, hidden = false;
  QString value;
  d.GetBoxValue(d.FindBox(QStringLiteral("Count")), numeric, false, hidden, value);
  SetSilentMode(false);
  EXPECT_EQ(value, QString());
  // The refusal itself is the warehouse's message; the finding names the box.
  ASSERT_EQ(d.FillFindings().size(), 1);
  EXPECT_TRUE(d.FillFindings()[0].startsWith(QStringLiteral("Error: box Count: invalid query: "))) << d.FillFindings()[0].toStdString();
  EXPECT_FALSE(sources.Module().OnAskForValue);
  EXPECT_EQ(warehouse_test::Scalar(sources.Module(), QStringLiteral("SELECT COUNT(*) FROM Documents")).toInt(), 5);
}

// A template whose data source nests 5,000 parentheses deep (a file of 10 KB) gets a finding with
// the warehouse's refusal instead of running the stack out.
TEST_F(PeriodicReturn, ADeeplyNestedDataSourceIsRefusedWithAFinding) {
  const QString path = formtest::WriteTemplate(
      QStringLiteral("nested.xml"),
      QStringLiteral("<Declaration Type=\"VATReturn\"><FormPage><FormBox ID=\"Count\"><SQLBoxContent Datasource=\"0\" "
                     "FieldName=\"N\"/></FormBox></FormPage><Datasources><Datasource><SQL>SELECT Count(*) AS N FROM "
                     "Documents WHERE ") +
          QStringLiteral("(").repeated(5000) + QStringLiteral("Documents.ID &gt; 0") + QStringLiteral(")").repeated(5000) +
          QStringLiteral("</SQL></Datasource></Datasources></Declaration>"));
  TGenericFormDeclaration d(sources.profile.get());
  d.SetGenericXMLFormFileName(path);
  SetSilentMode(true);
  bool numeric = false, hidden = false;
  QString value;
  d.GetBoxValue(d.FindBox(QStringLiteral("Count")), numeric, false, hidden, value);
  SetSilentMode(false);
  EXPECT_EQ(value, QString());
  ASSERT_EQ(d.FillFindings().size(), 1);
  EXPECT_TRUE(d.FillFindings()[0].startsWith(QStringLiteral(
      "Error: box Count: invalid query: Statement cannot be run on the Access database (nested deeper than 256 levels)")))
      << d.FillFindings()[0].left(300).toStdString();
}

using formtest::WriteTemplate;

QString OnePage(const QString& boxes, const QString& attributes = QStringLiteral("Type=\"VATReturn\"")) {
  return QStringLiteral("<Declaration %1><FormPage>%2</FormPage></Declaration>").arg(attributes, boxes);
}

QString Formula(const char* id, const char* formula, const char* type = "Formula") {
  return QStringLiteral("<FormBox ID=\"%1\"><VATReturnBoxContent BoxName=\"%2\" BoxType=\"%3\"/></FormBox>")
      .arg(QLatin1String(id), QLatin1String(formula), QLatin1String(type));
}

TEST(Declaration, ACircularFormulaIsReportedWithItsBoxesInsteadOfRecursing) {
  const auto profile = formtest::NewProfile();
  TGenericFormDeclaration d(profile.get());
  dovrin::test::ScriptedUserInterface ui;
  d.SetGenericXMLFormFileName(WriteTemplate(QStringLiteral("circle.xml"),
                                            OnePage(Formula("P1", "P2+1") + Formula("P2", "P3+1") + Formula("P3", "P1+1"))));
  const TFilled f = FillAll(d);
  EXPECT_EQ(f.Values.value(QStringLiteral("P1")), QStringLiteral("2.00"));
  EXPECT_EQ(f.Values.value(QStringLiteral("P3")), QStringLiteral("3.00"));
  ASSERT_EQ(d.FillFindings().size(), 1);
  EXPECT_EQ(d.FillFindings()[0], QStringLiteral("Error: box P3: Circular box reference: P1 -> P2 -> P3 -> P1"));
  ASSERT_FALSE(ui.Dialogs.empty());
  EXPECT_TRUE(ui.Dialogs[0].Text.startsWith(QStringLiteral("Failed to process formula: P1+1 Circular box reference")));
}

TEST(Declaration, FormulaCases) {
  const auto profile = formtest::NewProfile();
  TBoxValues basis, vat;
  basis.SetBoxValue(QStringLiteral("01"), 100, false, false, false);
  vat.SetBoxValue(QStringLiteral("01"), 21, false, false, false);
  vat.SetBoxValue(QStringLiteral("02"), 0, false, false, false);
  vat.SetBoxValue(QStringLiteral("05"), 12, false, false, false);
  vat.SetBoxValue(QStringLiteral("1"), 4, false, false, false);
  vat.SetBoxValue(QStringLiteral("10"), 10, false, false, false);
  vat.SetBoxValue(QStringLiteral("55"), 525, false, false, false);
  vat.SetBoxValue(QStringLiteral("59"), -40, false, false, false);
  const QString boxes = Formula("F1", "bas_01-vat_01") + Formula("F2", "BAS_01-VAT_01") + Formula("F3", "-vat_05") +
                        Formula("F4", "vat_10-vat_1") + Formula("F5", "MIN(vat_01,vat_05)") + Formula("F6", "nowhere+1") +
                        Formula("F7", "x+2") + Formula("F8", "vat_01/vat_02") + Formula("F9", "F1*2") +
                        Formula("x", "100") + Formula("F10", "(F9)+AC1") + Formula("AC1", "1") +
                        Formula("F11", "Txt+1") + Formula("F12", "vat_55MOD-vat_59") + Formula("F13", "1/EXP(1000)") +
                        Formula("F14", "vat_01+*2") + QStringLiteral("<FormBox ID=\"Txt\"><FixedValueBoxContent Text=\"abc\"/></FormBox>");
  TGenericFormDeclaration d(profile.get());
  d.SetGenericXMLFormFileName(WriteTemplate(QStringLiteral("formulas.xml"), OnePage(boxes)));
  d.SetTaxBasisBoxes(&basis);
  d.SetVATBoxes(&vat);
  dovrin::test::ScriptedUserInterface ui;
  const TFilled f = FillAll(d);
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"F1", "79.00"}, {"F2", "79.00"}, {"F3", "-12.00"}, {"F4", "6.00"}, {"F5", "12.00"}, {"F6", "1.00"},
      {"F7", "2.00"},  {"F8", ""},      {"F9", "158.00"}, {"F10", "159.00"}, {"F11", ""},
      {"F12", "5.00"}, {"F13", ""},     {"F14", ""}};
  for (const auto& [id, value] : expected) EXPECT_EQ(f.Values.value(QLatin1String(id)), QLatin1String(value)) << id;
  ASSERT_EQ(d.FillFindings().size(), 4);
  EXPECT_EQ(d.FillFindings()[0], QStringLiteral("Error: box F8: Failed to process formula: vat_01/vat_02 Floating point division by zero"));
  EXPECT_TRUE(d.FillFindings()[1].startsWith(QStringLiteral("Error: box F11: Failed to process formula: Txt+1 Error parsing expression:")));
  EXPECT_EQ(d.FillFindings()[2], QStringLiteral("Error: box F13: Failed to process formula: 1/EXP(1000) Floating point overflow"));
  EXPECT_EQ(d.FillFindings()[3], QStringLiteral("Error: box F14: Failed to process formula: vat_01+*2 Error parsing expression:\r*2"));
}

TEST(Declaration, ChoiceGroupsRawRequestsAndHiddenFields) {
  const auto profile = formtest::NewProfile();
  const QString choice = QStringLiteral(
      "<FormBox ID=\"%1\" ChoiceGroup=\"G\"><FixedValueBoxContent Text=\"%1 text\"/><ChoiceLogic><Logic><SetResult Value=\"%2\"/>"
      "</Logic></ChoiceLogic></FormBox>");
  const QString boxes = choice.arg(QStringLiteral("M1"), QStringLiteral("0")) + choice.arg(QStringLiteral("M2"), QStringLiteral("1")) +
                        choice.arg(QStringLiteral("M3"), QStringLiteral("0")) +
                        QStringLiteral("<FormBox ID=\"D2\" ParentChoiceNode=\"M2\"><FixedValueBoxContent Text=\"shown\"/></FormBox>"
                                       "<FormBox ID=\"D1\" ParentChoiceNode=\"M1\"><FixedValueBoxContent Text=\"not shown\"/></FormBox>"
                                       "<FormBox ID=\"H\" IsHiddenDataField=\"TRUE\"><FixedValueBoxContent Text=\"kept\"/></FormBox>");
  TGenericFormDeclaration d(profile.get());
  d.SetGenericXMLFormFileName(WriteTemplate(QStringLiteral("choice.xml"), OnePage(boxes)));
  auto value = [&](const char* id, bool raw, bool& hidden) {
    bool numeric = false;
    QString v;
    d.GetBoxValue(d.FindBox(QLatin1String(id)), numeric, raw, hidden, v);
    return v;
  };
  bool hidden = false;
  EXPECT_EQ(value("M1", false, hidden), QString());
  EXPECT_TRUE(hidden);
  EXPECT_EQ(value("M2", false, hidden), QStringLiteral("M2 text"));
  EXPECT_FALSE(hidden);
  EXPECT_EQ(value("D2", false, hidden), QStringLiteral("shown"));
  EXPECT_FALSE(hidden);
  EXPECT_EQ(value("D1", false, hidden), QString());
  EXPECT_TRUE(hidden);
  EXPECT_EQ(value("M3", true, hidden), QStringLiteral("M3 text"));
  EXPECT_EQ(value("H", false, hidden), QStringLiteral("kept"));
  EXPECT_TRUE(hidden);
}

TEST(Declaration, StoredBoxValuesKeepTheirDecimalsAndAreNotOverwritten) {
  const auto profile = formtest::NewProfile();
  TBoxValues vat;
  const QString boxes = QStringLiteral(
      "<FormBox ID=\"Amount\" FriendlyBoxName=\"Total\"><UserContent FieldType=\"Number\"/></FormBox>"
      "<FormBox ID=\"S1\" FriendlyBoxName=\"Total\"><VATReturnBoxContent BoxName=\"Amount\" BoxType=\"Formula\"/></FormBox>"
      "<FormBox ID=\"S2\" FriendlyBoxName=\"Cents\"><VATReturnBoxContent BoxName=\"Amount\" BoxType=\"Formula\" HideDecimalSeparator=\"TRUE\"/></FormBox>"
      "<FormBox ID=\"S3\" FriendlyBoxName=\"Mills\"><VATReturnBoxContent BoxName=\"Amount\" BoxType=\"Formula\" NumberOfDecimals=\"3\" HideDecimalSeparator=\"TRUE\"/></FormBox>");
  QStringList answers{QStringLiteral("Amount=1234.5")};
  TGenericFormDeclaration d(profile.get());
  d.SetGenericXMLFormFileName(WriteTemplate(QStringLiteral("store.xml"), OnePage(boxes)));
  d.SetGenericFormData(&answers);
  d.SetVATBoxes(&vat);
  FillAll(d);
  EXPECT_DOUBLE_EQ(vat.Value(QStringLiteral("Total")), 1234.5);
  EXPECT_DOUBLE_EQ(vat.Value(QStringLiteral("Cents")), 1234.5);
  EXPECT_DOUBLE_EQ(vat.Value(QStringLiteral("Mills")), 1234.5);
  answers = {QStringLiteral("Amount=99")};
  d.ClearCache();
  FillAll(d);
  EXPECT_DOUBLE_EQ(vat.Value(QStringLiteral("Total")), 1234.5);
}

TEST(Declaration, TemplatesThatDoNotLoadWholeLeaveAFinding) {
  const auto profile = formtest::NewProfile();
  TGenericFormDeclaration d(profile.get());
  d.SetGenericXMLFormFileName(QStringLiteral("/no/such/template.xml"));
  EXPECT_EQ(d.GetFormXMLDetails(), nullptr);
  EXPECT_TRUE(d.FillFindings().isEmpty());
  d.SetGenericXMLFormFileName(WriteTemplate(QStringLiteral("broken.xml"), QStringLiteral("<Declaration><FormPage>")));
  EXPECT_EQ(d.GetFormXMLDetails(), nullptr);
  EXPECT_EQ(d.PageCount(), 0);
  ASSERT_EQ(d.FillFindings().size(), 1);
  EXPECT_TRUE(d.FillFindings()[0].contains(QStringLiteral("is not well-formed XML")));
  TGenericFormDeclaration e(profile.get());
  e.SetGenericXMLFormFileName(WriteTemplate(QStringLiteral("unknown.xml"), OnePage(QStringLiteral("<FormBox ID=\"Q\"/>"))));
  ASSERT_EQ(e.FillFindings().size(), 1);
  EXPECT_TRUE(e.FillFindings()[0].endsWith(QStringLiteral("Generic forms, unknown box type found!")));
}

TEST(Declaration, OnlyWebAddressesAreOpenedAfterSaving) {
  const auto profile = formtest::NewProfile();
  for (const char* address : {"file:///etc/passwd", "calc.exe", "mailto:tax@example.org", "javascript:alert(1)"}) {
    TGenericFormDeclaration d(profile.get());
    d.SetGenericXMLFormFileName(WriteTemplate(
        QStringLiteral("save.xml"),
        QStringLiteral("<Declaration><AfterSaveEvent><Event>url</Event><EventParameter>%1</EventParameter></AfterSaveEvent></Declaration>")
            .arg(QLatin1String(address))));
    dovrin::test::ScriptedUserInterface ui;
    EXPECT_FALSE(d.AfterSave(QString())) << address;
    ASSERT_EQ(ui.Dialogs.size(), 1u) << address;
    EXPECT_TRUE(ui.Dialogs[0].Text.contains(QStringLiteral("only http and https addresses are opened"))) << address;
  }
}

TEST(Declaration, ValidationTagsAreEscapedAndNotReplacedAgain) {
  const auto profile = formtest::NewProfile();
  QStringList answers{QStringLiteral("Firm=Smith & <Sons>")};
  TGenericFormDeclaration d(profile.get());
  d.SetGenericXMLFormFileName(WriteTemplate(
      QStringLiteral("rules.xml"),
      QStringLiteral("<Declaration><FormPage><FormBox ID=\"Firm\"><UserContent/></FormBox><FormBox ID=\"Loop\"><UserContent/></FormBox>"
                     "</FormPage><ValidationRules><Rule><SetResult Value=\"Firm: @/Firm\\@\"/></Rule>"
                     "<Rule><SetResult Value=\"@/Loop\\@ and @/Loop\\@\"/></Rule>"
                     "</ValidationRules></Declaration>")));
  answers << QStringLiteral("Loop=@/Loop\\@");
  d.SetGenericFormData(&answers);
  d.Validate();
  const QStringList& found = d.ValidationExceptions();
  ASSERT_EQ(found.size(), 2);
  EXPECT_EQ(found[0], QStringLiteral("Firm: Smith & <Sons>"));
  EXPECT_EQ(found[1], QStringLiteral("@/Loop\\@ and @/Loop\\@"));
}

TEST(DataFields, PeriodsReferencesAndCounters) {
  const auto profile = formtest::NewProfile();
  profile->ReturnType = ptVATReturn;
  profile->VATReturnPeriod = vrpttMonthly;
  profile->StartDate = EncodeDate(2024, 3, 1);
  profile->EndDate = EncodeDate(2024, 3, 31);
  profile->SetCountry(laRO);
  const QString boxes = QStringLiteral(
      "<FormBox ID=\"P\"><DatabaseContent FieldName=\"Return_PeriodFormatted\" Param_DateFormat=\"M_mm_yyyy|Q_qq_yyyy\"/></FormBox>"
      "<FormBox ID=\"BB\"><DatabaseContent FieldName=\"Return_PeriodFormattedEndDate\" Param_DateFormat=\"M_bb\"/></FormBox>"
      "<FormBox ID=\"RO\"><DatabaseContent FieldName=\"Return_CustomFunction1\"/></FormBox>"
      "<FormBox ID=\"C1\"><FixedValueBoxContent Text=\"Page 1\" Counter=\"TRUE\"/></FormBox>"
      "<FormBox ID=\"C2\"><FixedValueBoxContent Text=\"A007\" Counter=\"TRUE\"/></FormBox>"
      "<FormBox ID=\"D\"><DatabaseContent FieldName=\"Return_EndDate\" Param_DateFormat=\"dd.mm.yyyy\"/></FormBox>"
      "<FormBox ID=\"Drop\"><UserContent DropDownValues=\"a;b\"/></FormBox>"
      "<FormBox ID=\"BarCode1\"><UserContent/></FormBox>"
      "<FormBox ID=\"Total\"><DatabaseContent FieldName=\"Form_TotalNumberOfPages\" Param_SpecificPageNumbersToCount=\"1,3\"/></FormBox>");
  QStringList answers{QStringLiteral("Return_EndDate___D=45382"), QStringLiteral("Drop=wrong"), QStringLiteral("Dropvalue=b"),
                      QStringLiteral("BarCode1=12/34")};
  TGenericFormDeclaration d(profile.get());
  d.SetGenericXMLFormFileName(WriteTemplate(QStringLiteral("fields.xml"), OnePage(boxes)));
  d.SetGenericFormData(&answers);
  d.SimulatedArrayOfPageCounters = {{1, 2}, {2, 5}, {3, 1}};
  auto value = [&](const char* id) {
    bool numeric = false, hidden = false;
    QString v;
    d.GetBoxValue(d.FindBox(QLatin1String(id)), numeric, false, hidden, v);
    return v;
  };
  EXPECT_EQ(value("P"), QStringLiteral("032024"));
  EXPECT_EQ(value("BB"), QStringLiteral("bb"));
  EXPECT_EQ(value("RO"), QStringLiteral("10" "301" "01" "0324" "250424" "0000" "32"));
  EXPECT_EQ(value("C1"), QStringLiteral("Page 1"));
  EXPECT_EQ(value("C1"), QStringLiteral("Page 2"));
  EXPECT_EQ(value("C2"), QStringLiteral("A7"));
  EXPECT_EQ(value("C2"), QStringLiteral("A8"));
  EXPECT_EQ(value("D"), QStringLiteral("31.03.2024"));
  EXPECT_EQ(value("Drop"), QStringLiteral("b"));
  EXPECT_EQ(value("BarCode1"), QStringLiteral("{-C}"));
  EXPECT_EQ(value("Total"), QStringLiteral("3"));
  profile->VATReturnPeriod = vrpttQuarterly;
  profile->StartDate = EncodeDate(2024, 1, 1);
  EXPECT_EQ(value("P"), QStringLiteral("012024"));
}

TEST(DataFields, LuxembourgReferenceCarriesNoTimeInSilentMode) {
  const auto profile = formtest::NewProfile();
  profile->SetCountry(laLU);
  QStringList answers{QStringLiteral("Box_Fiduc=F123")};
  TGenericFormDeclaration d(profile.get());
  d.SetGenericXMLFormFileName(WriteTemplate(
      QStringLiteral("lu.xml"), OnePage(QStringLiteral("<FormBox ID=\"Ref\"><DatabaseContent FieldName=\"Return_CustomFunction1\"/></FormBox>"
                                                       "<FormBox ID=\"Box_Fiduc\"><UserContent/></FormBox>"))));
  d.SetGenericFormData(&answers);
  SetSilentMode(true);
  bool numeric = false, hidden = false;
  QString v;
  d.GetBoxValue(d.FindBox(QStringLiteral("Ref")), numeric, false, hidden, v);
  SetSilentMode(false);
  EXPECT_EQ(v, QStringLiteral("F123_"));
}

}  // namespace
