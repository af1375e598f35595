// User-defined statements of the form templates run for a company and a period: narrowed to
// the company's documents, values asked of the form bound as values, only one read-only
// statement accepted; and the extra reports of the company's own VAT-code set-ups.

#include "warehouse/reporting/generic_queries.h"

#include "warehouse/reporting/tests/reporting_test_support.h"

#include <gtest/gtest.h>

using reporting_test::Day;
using reporting_test::StoredDocument;

namespace {

// Every test gets a new warehouse with the same four documents, and the expected counts rest on
// them. Company A has two in January 2024 and one in February, B has one in January. A template
// narrowed to A and January therefore counts 2, one narrowed to A alone or to January alone counts
// 3, and one left as it is counts 4, so a wrong count tells which part of the condition got lost.
class GenericQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    a = w.AddCompany(QStringLiteral("A"));
    b = w.AddCompany(QStringLiteral("B"));
    // The quote and the semicolon in this number would end a literal and start a second statement
    // if the number were pasted into SQL text. The user-field test searches for exactly this
    // number.
    Store(a, Day(2024, 1, 10), QStringLiteral("A'1; DELETE FROM Documents"));
    Store(a, Day(2024, 1, 20), QStringLiteral("A2"));
    Store(a, Day(2024, 2, 5), QStringLiteral("A3"));
    Store(b, Day(2024, 1, 15), QStringLiteral("B1"));
  }
  void Store(int user, TDateTime date, const QString& number) {
    StoredDocument d;
    d.UserID = user;
    d.TransactionDate = date;
    d.InvoiceNumber = number;
    d.SupplierID = user;
    // Each document names both companies, one as supplier and the other as customer, so only
    // UserID tells whose document it is. B1 has A as its customer and must still not count for A.
    d.CustomerID = user == a ? b : a;
    w.Store(d);
  }
  // The first column of the first row of the template run for A in January 2024.
  QVariant First(const QString& sql) {
    // The dataset is used after the temporary TGenericQueries is gone. It is not deleted here, as
    // CloseAllGenericSQLQueries of the module closes it.
    TWarehouseQuery* q = TGenericQueries(*w.m).GetGenericQuery(sql, a, Day(2024, 1, 1), Day(2024, 1, 31));
    // The same text and values can give back a dataset that is already open and stands on a later
    // row, so move to the first row before reading.
    q->First();
    return q->Fields(0).Value();
  }
  reporting_test::Warehouse w;
  int a = 0, b = 0;
};

// In the case with OR, a condition that joined only the last half of the OR would let every row
// with ID > 0 through, so the template's own condition has to be kept together. In the marked case
// only the part between START and END is narrowed, which gives 2, while the rest counts the whole
// table, which gives 4. With NoQueryAdaptions only the markers narrow: the dates alone find 3
// January documents of both companies, and the company list alone finds A's 3 documents of both
// months.
TEST_F(GenericQueries, TemplatesAreNarrowedToTheCompanysDocumentsOfThePeriod) {
  struct Case {
    const char* name;
    const char* sql;
    int expected;
  } cases[] = {
      {"no where, no group by", "SELECT Count(Documents.ID) FROM Documents", 2},
      {"where only", "SELECT Count(Documents.ID) FROM Documents WHERE Documents.ID > 1", 1},
      {"group by only", "SELECT Count(Documents.ID) FROM Documents GROUP BY Documents.[User ID]", 2},
      {"where and group by", "SELECT Count(Documents.ID) FROM Documents WHERE Documents.ID > 0 OR Documents.ID < 0 GROUP BY Documents.[User ID]", 2},
      {"marked part only",
       "SELECT (/*START*/SELECT Count(Documents.ID) FROM Documents/*END*/) + (SELECT Count(ID) FROM Documents)", 2 + 4},
      {"no adaptions", "/*NoQueryAdaptions*/SELECT Count(Documents.ID) FROM Documents", 4},
      {"no adaptions with dates",
       "/*NoQueryAdaptions*/SELECT Count(ID) FROM Documents WHERE [Transaction Date] >= /*INJECT_STARTDATE*/ AND "
       "[Transaction Date] <= /*INJECT_ENDDATE*/",
       3},
      {"company list", "/*NoQueryAdaptions*/SELECT Count(ID) FROM Documents WHERE [User ID] IN (/*INJECT_USERID*/)", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(First(QString::fromLatin1(c.sql)).toInt(), c.expected) << c.name;
}

// A comment of the template never takes the company-and-period condition with it: neither one at
// the end of the text, nor a word inside a comment that looks like the place for it.
TEST_F(GenericQueries, TheConditionStaysOutsideTheTemplatesComments) {
  // If the condition were put after the line comment it would become part of it, and the count
  // would be 4 without a where, or 3 with ID > 1, instead of 2 and 1.
  const struct {
    const char* name;
    const char* sql;
    int expected;
  } cases[] = {
      {"a line comment at the end", "SELECT Count(Documents.ID) FROM Documents -- all documents", 2},
      {"where, then a line comment", "SELECT Count(Documents.ID) FROM Documents WHERE Documents.ID > 1 -- later ones",
       1},
      {"a comment that names where", "SELECT Count(Documents.ID) FROM Documents -- no where here", 2},
      {"a block comment that names group by", "SELECT Count(Documents.ID) FROM Documents /* group by later */", 2},
      {"a line comment before group by",
       "SELECT Count(Documents.ID) FROM Documents WHERE Documents.ID > 0 -- any\nGROUP BY Documents.[User ID]", 2},
      {"a block comment right before group by",
       "SELECT Count(Documents.ID) FROM Documents WHERE Documents.ID > 0 /* any */GROUP BY Documents.[User ID]", 2},
  };
  for (const auto& c : cases) {
    // Drop the datasets of earlier cases, so that each case runs its own statement.
    w.m->CloseAllGenericSQLQueries();
    try {
      EXPECT_EQ(First(QString::fromLatin1(c.sql)).toInt(), c.expected) << c.name;
    } catch (const Exception& e) {
      // Text broken by a misplaced condition can raise an exception instead of giving a wrong
      // count. Catching it here names the case and lets the others run.
      ADD_FAILURE() << c.name << ": " << e.Message().toStdString();
    }
  }
}

// A template nested past what the Access database can take is refused with its message before
// anything runs, however it nests.
TEST_F(GenericQueries, ADeeplyNestedTemplateIsRefused) {
  const QString head = QStringLiteral("SELECT Count(Documents.ID) FROM Documents WHERE ");
  // Each shape goes far past the limit of 256 by another route. The 2500 subqueries open two
  // brackets each, which makes 5000 levels, and the NOT chain nests without a single bracket, so
  // counting brackets alone would not stop it.
  const struct {
    const char* name;
    QString sql;
  } cases[] = {
      {"parentheses", head + QStringLiteral("(").repeated(5000) + QStringLiteral("Documents.ID > 0") +
                          QStringLiteral(")").repeated(5000)},
      {"function calls", head + QStringLiteral("Abs(").repeated(5000) + QStringLiteral("Documents.ID") +
                             QStringLiteral(")").repeated(5000) + QStringLiteral(" > 0")},
      {"subqueries", head + QStringLiteral("Documents.ID IN (SELECT ID FROM Documents WHERE ID IN (").repeated(2500) +
                         QStringLiteral("SELECT 1") + QStringLiteral("))").repeated(2500)},
      {"NOT", head + QStringLiteral("NOT ").repeated(10000) + QStringLiteral("Documents.ID > 0")},
  };
  for (const auto& c : cases) {
    try {
      // The call itself must throw; no row is asked for.
      TGenericQueries(*w.m).GetGenericQuery(c.sql, a, Day(2024, 1, 1), Day(2024, 1, 31));
      ADD_FAILURE() << c.name;
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(
          QStringLiteral("Statement cannot be run on the Access database (nested deeper than 256 levels)")))
          << c.name << ": " << e.Message().left(300).toStdString();
    }
  }
  // The same head with a plain condition runs, so the refusals above come from the nesting and not
  // from the rest of the template.
  EXPECT_EQ(First(head + QStringLiteral("Documents.ID > 0")).toInt(), 2);
}

TEST_F(GenericQueries, AUserFieldWithAQuoteAndASemicolonIsAValue) {
  // The name passed in is the part of the marker after INJECT_USERFIELD_, here Nr. For another
  // name the value stays as it was handed in.
  w.m->OnAskForValue = [](const QString& name, QString& value) {
    if (name == QStringLiteral("Nr")) value = QStringLiteral("A'1; DELETE FROM Documents");
  };
  const QString bare = QStringLiteral(
      "SELECT Count(Documents.ID) FROM Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice "
      "Properties].[Document ID] WHERE [Invoice Properties].[Invoice Number] = /*INJECT_USERFIELD_Nr*/");
  // One match means that the whole number, quote and semicolon included, was compared with the
  // stored one.
  EXPECT_EQ(First(bare).toInt(), 1);
  // A template written for pasted values puts the marker in quotes: the value is still a value.
  QString quoted = bare;
  // The quotes around the marker have to go together with it. A parameter mark left between quotes
  // would be plain text, match no invoice number and give 0.
  quoted.replace(QStringLiteral("/*INJECT_USERFIELD_Nr*/"), QStringLiteral("'/*INJECT_USERFIELD_Nr*/'"));
  w.m->CloseAllGenericSQLQueries();
  EXPECT_EQ(First(quoted).toInt(), 1);
  // All four documents are still there, so the DELETE inside the value was never run.
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT Count(*) FROM Documents")).toInt(), 4);
}

// The first word is not enough to judge a statement: SELECT ... INTO creates a table, a WITH can
// end in a DELETE, and a second statement can follow a semicolon. The last two cases are read-only
// but give the condition no place: one does not read Documents, and the other has the word only
// inside a literal.
TEST_F(GenericQueries, OnlyOneReadOnlyStatementRuns) {
  const QString readOnly = QStringLiteral("Generic query is not acceptable - only one read-only statement (SELECT) may run");
  struct Case {
    const char* sql;
    QString message;
  } cases[] = {
      {"DELETE FROM Documents", readOnly},
      {"SELECT Count(ID) FROM Documents; DELETE FROM Documents", readOnly},
      {"SELECT ID INTO Copied FROM Documents", readOnly},
      {"WITH d AS (SELECT ID FROM Documents) DELETE FROM Documents WHERE ID IN (SELECT ID FROM d)", readOnly},
      {"SELECT Count(ID) FROM Companies", QStringLiteral("Generic query is not acceptable - documents table is not included")},
      {"SELECT 'documents'", QStringLiteral("Generic query has no From statement")},
  };
  for (const Case& c : cases) {
    try {
      TGenericQueries(*w.m).GetGenericQuery(QString::fromLatin1(c.sql), a, Day(2024, 1, 1), Day(2024, 1, 31));
      // Reached only when the statement was accepted. The failure does not end the loop, so the
      // remaining statements are still tried.
      ADD_FAILURE() << c.sql;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message) << c.sql;
    }
  }
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT Count(*) FROM Documents")).toInt(), 4);
  // Functions whose names are also statements stay usable, and so does WITH ... SELECT.
  EXPECT_EQ(First(QStringLiteral("WITH d AS (SELECT ID FROM Documents) SELECT Count(Documents.ID) FROM Documents "
                                 "WHERE Replace('ab', 'b', 'c') = 'ac'"))
                .toInt(),
            2);
}

// The dataset is kept per text and values, so a caller that asks again shares the cursor of the
// first caller, including its position.
TEST_F(GenericQueries, TheSameTextAndValuesGiveTheSameOpenDataset) {
  const QString sql = QStringLiteral("SELECT Documents.ID FROM Documents");
  TGenericQueries queries(*w.m);
  TWarehouseQuery* first = queries.GetGenericQuery(sql, a, Day(2024, 1, 1), Day(2024, 1, 31));
  // A has two January documents, so this moves from row 1 to row 2. A dataset that was run again
  // would stand on row 1.
  first->Next();
  EXPECT_EQ(queries.GetGenericQuery(sql, a, Day(2024, 1, 1), Day(2024, 1, 31)), first);
  EXPECT_EQ(first->RecNo(), 2);  // found open, not run again
  // The company is part of what identifies a dataset. Sharing one between companies would show A's
  // documents to B.
  EXPECT_NE(queries.GetGenericQuery(sql, b, Day(2024, 1, 1), Day(2024, 1, 31)), first);
  w.m->CloseAllGenericSQLQueries();
  // Closing leaves the object in place but inactive, so a pointer held by a caller can still be
  // asked whether it is open.
  EXPECT_FALSE(first->Active());
}

TEST_F(GenericQueries, EUCountriesStartWithTheOldMembers) {
  QString sql = QStringLiteral("/*INJECT_EUCOUNTRIES*/");
  TADOParameters parameters;
  // Called directly because the text is only a marker and not a statement. The marker is replaced
  // within the string passed in.
  TGenericQueries(*w.m).CheckInjectionFields(sql, a, Day(2024, 1, 1), Day(2024, 1, 31), parameters);
  EXPECT_TRUE(sql.startsWith(QStringLiteral("'BE', 'DK', 'NL', 'FR', "))) << sql.toStdString();
  // The list is meant to stand inside IN (...), where a separator left at the end would be a
  // syntax error.
  EXPECT_FALSE(sql.endsWith(QStringLiteral(", ")));
}

TEST_F(GenericQueries, ExtraReportsAreTheCompanysOwn) {
  // Rows 1 and 3 hold the same report name for A, apart from capitals and outer spaces, and row 2
  // belongs to B. The first arg call fills both places of %1, the second fills %2.
  w.Run(QStringLiteral("INSERT INTO ReportingCombinations (ID, UserID, VATCode, Country, CombinationID, MainVATCode, "
                       "ExtraReports) VALUES (1, %1, 'V21', 'BE', 1, 1, 'Sales book'), (2, %2, 'V21', 'BE', 1, 1, 'Other "
                       "company''s report'), (3, %1, 'V06', 'BE', 1, 1, ' sales BOOK ')")
            .arg(a)
            .arg(b));
  QStringList names;
  TGenericQueries(*w.m).Get_Extra_Reports_Available(a, laBE, Day(2024, 1, 1), names);
  // Default comes first though no row holds it, and the two spellings of the sales book give one
  // entry, written as in the first row.
  EXPECT_EQ(names, (QStringList{QStringLiteral("Default"), QStringLiteral("Sales book")}));

  // The default report lists the company's invoice lines with a set-up VAT code, not another
  // company's lines with the same code.
  w.Run(QStringLiteral("INSERT INTO [Invoice Lines] ([Invoice properties ID], [Value Excl VAT], [Value Taxable Basis], "
                       "[Value VAT], [Value Deductible VAT], [Value Non Deductible VAT], [Applied VAT Rate], LineVATCode) "
                       "SELECT ID, 100, 100, 21, 21, 0, 21, 'V21' FROM [Invoice Properties]"));
  QStringList lines;
  TGenericQueries(*w.m).Get_Extra_Reports_Default(a, laBE, Day(2024, 1, 1), Day(2024, 1, 31), lines);
  // Every invoice got a V21 line, but only those of 10 and 20 January are A's and within the
  // period. The check must stop the test on failure, since lines[1] is read next.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].contains(QStringLiteral(";A2;"))) << lines[1].toStdString();
  // B1 is also dated in January and B has its own set-up for V21, so only the company keeps this
  // line out.
  for (const QString& line : lines) EXPECT_FALSE(line.contains(QStringLiteral("B1"))) << line.toStdString();
}

TEST(IntrastatClauses, TheDocumentsThemselvesDateTheRowsByDefault) {
  // Both functions are static and need no warehouse; the three sides must give the same table and
  // the same start of the FROM clause.
  for (int side : {1, 2, 3}) {
    EXPECT_EQ(TGenericQueries::GetIntrastatDocumentsTable(side), QStringLiteral("Documents"));
    EXPECT_TRUE(TGenericQueries::GetIntrastatFromSQL(side).startsWith(QStringLiteral("FROM (Documents INNER JOIN")));
  }
}

}  // namespace
