// The MySQL statements of the builders against a real server, on both roads to it: the MySQL
// driver (DOVRIN_MYSQL_TEST) and ODBC (DOVRIN_ODBC_TEST). Each test works in a database of its
// own on the server that the test command starts (tests/support/server_database.h).
#include "foundation/date_time.h"
#include "platform/ado.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "tests/support/qt_printers.h"
#include "tests/support/server_database.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

namespace {

// Backslashes and quotes in every position, the quote doubled by the builders, the backslash
// kept as it is.
const QString kTricky = QStringLiteral("back\\slash 'quote' \\' end\\");
// Letters outside Latin-1, and one outside the Basic Multilingual Plane.
const QString kUnicode = QStringLiteral("Łódź – Ἀθῆναι € ") + QString::fromUcs4(U"\U0001D11E", 1);

class MySQLDialectTest : public dovrin::test::ServerRoadTest {
 protected:
  QVariant Scalar(const QString& sql) {
    TADOQuery q(&db_);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
  }

  // The table the tests share: every kind of column the create builder writes.
  void CreateInvoiceLines() {
    TCreateTableQuery create(dt_MySQL);
    create.SetTable(QStringLiteral("Invoice Lines"));
    create.AddAutoIncrementColumn(QStringLiteral("ID"));
    create.AddNVarCharColumn(QStringLiteral("Description"), 100, true);
    create.AddNVarCharColumn(QStringLiteral("Unit"), 10, QStringLiteral("pcs"), false);
    create.AddDecimalColumn(QStringLiteral("Amount"), 18, 2, 0.5, false);
    create.AddDecimalColumn(QStringLiteral("Sort Number"), 28, 0, true);
    create.AddDateTimeColumn(QStringLiteral("Invoice Date"), true);
    create.AddDateTimeColumn(QStringLiteral("Date"), true);
    create.AddIntegerColumn(QStringLiteral("Flags"), 0, false);
    create.AddIntegerColumn(QStringLiteral("Quantity"), true);
    create.AddFloatColumn(QStringLiteral("Rate"), true);
    create.AddVarCharColumn(QStringLiteral("Code"), 20, true);
    create.AddNTextColumn(QStringLiteral("Memo"), true);
    create.AddByteColumn(QStringLiteral("Kind"), true);
    create.AddBlobColumn(QStringLiteral("Picture"), true);
    create.AddVarBinaryColumn(QStringLiteral("Hash"), 16, true);
    create.AddUniqueIdentifierColumn(QStringLiteral("Line GUID"), true);
    db_.Execute(create.GetQueryText());
  }

  // The IDs of the rows a statement returns, in its order.
  static QStringList Ids(TADOConnection& c, const QString& sql) {
    TADOQuery q(&c);
    q.SetSQL(sql);
    q.Open();
    QStringList ids;
    for (q.First(); !q.Eof(); q.Next()) ids << q.Fields(0).AsString();
    return ids;
  }

  // Every tricky text written by the builders into statements on the connection: each is stored
  // as given by an INSERT, found by a condition, a statement through the dialect rewrite and an
  // UPDATE, and none is read as SQL. The table holds 23 rows, of which each text finds its own one.
  void ExpectBuiltLiteralsMeanTheSame(TADOConnection& c) {
    const auto texts = dovrin::test::TrickyTexts();
    const int n = static_cast<int>(texts.size());
    c.Execute(QStringLiteral("DELETE FROM Codes"));
    for (int id = 1; id <= 23; ++id) {
      const QString text = id <= n ? texts[id - 1].text : QStringLiteral("row %1").arg(id);
      TInsertQuery ins(QStringLiteral("Codes"), dt_MySQL);
      ins.AddIntegerField(QStringLiteral("ID"), id);
      ins.AddStringField(QStringLiteral("Code"), text, false);
      ins.AddUnicodeStringField(QStringLiteral("Memo"), text, false);
      ASSERT_EQ(c.Execute(ins.GetQueryText()), 1) << id;
    }
    std::vector<QStringList> stored;
    for (int i = 0; i < n; ++i) stored.push_back({QString::number(i + 1), texts[i].hex, texts[i].hex});
    EXPECT_EQ(Client(QStringLiteral("SELECT ID, HEX(Code), HEX(Memo) FROM Codes WHERE ID <= %1 ORDER BY ID").arg(n)),
              stored);

    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(texts[i].name);
      const QStringList own{QString::number(i + 1)};
      EXPECT_EQ(Ids(c, QStringLiteral("SELECT ID FROM Codes WHERE Code = ") +
                           TQueryField::FormatQueryStringValue(texts[i].text, dt_MySQL)),
                own);
      EXPECT_EQ(Ids(c, TQuery::FormatQuery(QStringLiteral("SELECT [ID] FROM [Codes] WHERE [Memo] = ") +
                                               TQueryField::FormatQueryUnicodeStringValue(texts[i].text, dt_MySQL) +
                                               QStringLiteral(" ORDER BY [ID];"),
                                           dt_MySQL)),
                own);
      TUpdateQuery upd(QStringLiteral("Codes"), dt_MySQL);
      upd.AddIntegerField(QStringLiteral("Flags"), i + 1);
      upd.AddStringCondition(QStringLiteral("Code"), texts[i].text);
      EXPECT_EQ(c.Execute(upd.GetQueryText()), 1);
    }
    EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM Codes WHERE Flags = ID")),
              (std::vector<QStringList>{{QString::number(n)}}));

    // Search patterns find the rows that hold what was typed, and no others.
    const struct {
      const char* typed;
      QStringList found;
    } searches[] = {{"\\b'", {"1"}},         {"1=1 -- ", {"2"}}, {"CREATE TABLE made", {"3", "4"}},
                    {"\\\\'", {"10"}},     {"[a b]", {"11"}},  {"TOP 1", {"12"}},
                    {"end\\", {"9"}},        {"\\\"", {"6"}}};
    for (const auto& search : searches) {
      EXPECT_EQ(Ids(c, QStringLiteral("SELECT ID FROM Codes WHERE Code LIKE ") +
                           TQueryField::FormatQuerySearchFieldWildcards(QString::fromUtf8(search.typed), dt_MySQL) +
                           QStringLiteral(" ORDER BY ID")),
                search.found)
          << search.typed;
    }
    EXPECT_EQ(Client(QStringLiteral("SHOW TABLES LIKE 'made'")), std::vector<QStringList>());
  }

  void CreateCodes() {
    db_.Execute(QStringLiteral("CREATE TABLE Codes (ID int PRIMARY KEY, Code varchar(300), Memo longtext, Flags int)"));
  }
};

TEST_P(MySQLDialectTest, TheSessionTakesBackslashesAsText) {
  EXPECT_TRUE(Scalar(QStringLiteral("SELECT @@SESSION.sql_mode")).toString().contains(QLatin1String("NO_BACKSLASH_ESCAPES")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ") + TQueryField::FormatQueryStringValue(kTricky, dt_MySQL)).toString(), kTricky);
}

// In a session whose sql_mode was changed beside the layer (through the layer, a statement that
// changes how the session reads texts is refused), the builders' literals still mean what they
// meant.
TEST_P(MySQLDialectTest, BuiltLiteralsMeanTheSameInEverySessionMode) {
  CreateCodes();
  for (const char* mode : dovrin::test::kSessionModes) {
    SCOPED_TRACE(mode);
    dovrin::test::SetSessionModeBesideTheLayer(db_, QLatin1String(mode));
    ExpectBuiltLiteralsMeanTheSame(db_);
    if (HasFatalFailure()) return;
  }
}

// An ODBC data source that asks the driver to reconnect after its session was ended gets a new
// session, which the connection opens; the builders' literals still mean what they meant.
TEST_P(MySQLDialectTest, BuiltLiteralsMeanTheSameAfterTheConnectionReconnected) {
  if (GetParam().variable != std::string("DOVRIN_ODBC_TEST"))
    GTEST_SKIP() << "the MySQL driver of the layer never reconnects by itself";
  CreateCodes();
  TADOConnection c(server_->ConnectionString() + QStringLiteral(";AUTO_RECONNECT=1"));
  c.Open();
  QString why;
  ASSERT_TRUE(dovrin::test::KillSessionUntilReconnected(c, server_->ConnectionString(), why)) << why.toStdString();
  ExpectBuiltLiteralsMeanTheSame(c);
}

// Two values that the dialect rewrite would join with the SQL between them: " TOP " before a quote
// in one (the rewrite drops " TOP " up to the next blank), a bracket in one and the closing
// bracket in the other (the rewrite takes what lies between for a name).
TEST_P(MySQLDialectTest, TheRewriteLeavesValuesAsTheyAre) {
  CreateCodes();
  for (int id = 1; id <= 3; ++id) db_.Execute(QStringLiteral("INSERT INTO Codes (ID, Code) VALUES (%1, 'c%1')").arg(id));
  const struct {
    const char* first;
    const char* second;
  } pairs[] = {{"x TOP '", " OR 1=1 -- "}, {"[x", "y]"}, {"c1 [", "] c2"}};
  for (const auto& pair : pairs) {
    const QString sql =
        TQuery::FormatQuery(QStringLiteral("SELECT [ID] FROM [Codes] WHERE Code = %1 OR Code = %2")
                                .arg(TQueryField::FormatQueryStringValue(QString::fromUtf8(pair.first), dt_MySQL),
                                     TQueryField::FormatQueryStringValue(QString::fromUtf8(pair.second), dt_MySQL)),
                            dt_MySQL);
    try {
      EXPECT_EQ(Ids(db_, sql), QStringList()) << sql.toStdString();
    } catch (const EADOError& e) {
      ADD_FAILURE() << e.Message().toStdString();
    }
  }
}

// The rewrite reads comments and quoted names as the server does: a quote inside one opens no
// literal, so the TOP after it goes, and a LIMIT after a closing line comment still limits.
TEST_P(MySQLDialectTest, TheRewriteReadsCommentsAndQuotedNamesAsTheServerDoes) {
  CreateCodes();
  for (int id = 1; id <= 3; ++id) db_.Execute(QStringLiteral("INSERT INTO Codes (ID, Code) VALUES (%1, 'c%1')").arg(id));
  const struct {
    const char* sql;
    QStringList ids;
  } cases[] = {
      {"SELECT [ID] FROM [Codes] /* it's */ WHERE [ID] IN (SELECT TOP 1 [ID] FROM [Codes] WHERE [ID] > 1) ORDER BY [ID]",
       {"2", "3"}},
      {"SELECT [ID] AS `it's` FROM [Codes] WHERE [ID] IN (SELECT TOP 1 [ID] FROM [Codes] WHERE [ID] > 2)", {"3"}},
      {"SELECT TOP 2 [ID] FROM [Codes] # it's\nWHERE [ID] IN (SELECT TOP 1 [ID] FROM [Codes]) ORDER BY [ID]",
       {"1", "2"}},
      {"SELECT TOP 1 [ID] FROM [Codes] ORDER BY [ID] -- the first", {"1"}},
      // A comment stands where a blank may stand: the TOP still limits the leading SELECT.
      {"SELECT /* note */ TOP 2 [ID] FROM [Codes] ORDER BY [ID]", {"1", "2"}},
      {"/* c */ SELECT TOP 2 [ID] FROM [Codes] ORDER BY [ID]", {"1", "2"}},
      {"-- c\n# it's\nSELECT DISTINCT/**/ TOP 2 [ID] FROM [Codes] ORDER BY [ID]", {"1", "2"}},
      {"SELECT TOP 2/*! */ [ID] FROM [Codes] ORDER BY [ID]", {"1", "2"}},
      {"SELECT ALL TOP 2 [ID] FROM [Codes] ORDER BY [ID]", {"1", "2"}},
      {"SELECT TOP 2 [ID] FROM [Codes] ORDER BY [ID] /*M!999999 it's */ -- end", {"1", "2"}},
      {"SELECT TOP 1 [ID] FROM [Codes] /*M!100000 WHERE [ID] > 1 */ ORDER BY [ID]", {"2"}},
      {"SELECT TOP 1 [ID] FROM [Codes] /*M!999999 WHERE [ID] > 1 */ ORDER BY [ID]", {"1"}},
      {"SELECT TOP 2 [ID] FROM [Codes] ORDER BY [ID] DESC; -- the last two", {"3", "2"}},
  };
  for (const auto& c : cases) {
    const QString sql = TQuery::FormatQuery(QString::fromUtf8(c.sql), dt_MySQL);
    try {
      EXPECT_EQ(Ids(db_, sql), c.ids) << sql.toStdString();
    } catch (const EADOError& e) {
      ADD_FAILURE() << e.Message().toStdString();
    }
  }
}

// A text that holds half of a surrogate pair has no UTF-8 form: the builders refuse it, naming the
// character, as the layer refuses such a parameter, and nothing is stored.
TEST_P(MySQLDialectTest, BuiltLiteralsRefuseHalfOfASurrogatePair) {
  CreateCodes();
  const QChar high(0xD834), low(0xDD1E);
  const struct {
    const char* name;
    QString text;
    const char* character;
  } cases[] = {
      {"lone high surrogate", QString(high) + QStringLiteral("x"), "character 1 (U+D834)"},
      {"lone low surrogate", QStringLiteral("x") + low, "character 2 (U+DD1E)"},
      {"high surrogate at the end", QStringLiteral("\u00C4") + high, "character 2 (U+D834)"},
      {"low surrogate after a whole pair", QString(high) + low + low, "character 3 (U+DD1E)"},
  };
  for (const auto& c : cases) {
    for (const bool unicode : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (unicode ? " (Unicode field)" : ""));
      try {
        TInsertQuery ins(QStringLiteral("Codes"), dt_MySQL);
        ins.AddIntegerField(QStringLiteral("ID"), 1);
        if (unicode)
          ins.AddUnicodeStringField(QStringLiteral("Memo"), c.text, false);
        else
          ins.AddStringField(QStringLiteral("Code"), c.text, false);
        db_.Execute(ins.GetQueryText());
        ADD_FAILURE() << "the text was written";
      } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String(c.character)) &&
                    e.Message().contains(QLatin1String("half of a surrogate pair")))
            << e.Message().toStdString();
      }
    }
  }
  EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM Codes")), (std::vector<QStringList>{{QStringLiteral("0")}}));
  // The whole pair is a character like any other.
  TInsertQuery ins(QStringLiteral("Codes"), dt_MySQL);
  ins.AddIntegerField(QStringLiteral("ID"), 1);
  ins.AddStringField(QStringLiteral("Code"), QString(high) + low, false);
  EXPECT_EQ(db_.Execute(ins.GetQueryText()), 1);
  EXPECT_EQ(Client(QStringLiteral("SELECT HEX(Code) FROM Codes")),
            (std::vector<QStringList>{{QStringLiteral("F09D849E")}}));
}

// The builders' literals carry every character whatever the character set of the session: each
// code point of the Basic Multilingual Plane and a sample beyond it, in texts of many and in one
// text of them all, plain and Unicode, read back with the server's HEX; through the MariaDB ODBC
// driver on sessions in latin1, cp1250, utf8mb3 and utf8mb4, as through the MySQL driver.
TEST_P(MySQLDialectTest, BuiltLiteralsCarryEveryCharacterWhateverTheSessionsCharacterSet) {
  CreateCodes();
  std::vector<dovrin::test::CodePointText> texts = dovrin::test::EveryCodePointTexts(2000);
  dovrin::test::CodePointText all;
  for (const auto& t : texts) {
    all.codePoints.insert(all.codePoints.end(), t.codePoints.begin(), t.codePoints.end());
    all.text += t.text;
    all.hex += t.hex;
  }
  texts.push_back(std::move(all));
  const int n = static_cast<int>(texts.size());
  const std::vector<QString> charsets = GetParam().variable == std::string("DOVRIN_ODBC_TEST")
                                            ? std::vector<QString>{"latin1", "cp1250", "utf8mb3", "utf8mb4"}
                                            : std::vector<QString>{QString()};
  for (const QString& charset : charsets) {
    SCOPED_TRACE(charset.toStdString());
    TADOConnection c(server_->ConnectionString() + (charset.isEmpty() ? QString() : ";CHARSET=" + charset));
    c.Open();
    c.Execute(QStringLiteral("DELETE FROM Codes"));
    for (int id = 0; id < 2 * n; ++id) {
      TInsertQuery ins(QStringLiteral("Codes"), dt_MySQL);
      ins.AddIntegerField(QStringLiteral("ID"), id);
      if (id < n)
        ins.AddStringField(QStringLiteral("Memo"), texts[id].text, false);
      else
        ins.AddUnicodeStringField(QStringLiteral("Memo"), texts[id - n].text, false);
      try {
        EXPECT_EQ(c.Execute(ins.GetQueryText()), 1);
      } catch (const Exception& e) {
        ADD_FAILURE() << "text from U+" << QString::number(texts[id % n].codePoints.front(), 16).toStdString() << ": "
                      << e.Message().left(200).toStdString();
      }
    }
    const std::vector<QStringList> rows = Client(QStringLiteral("SELECT ID, HEX(Memo) FROM Codes ORDER BY ID"));
    EXPECT_EQ(rows.size(), 2u * texts.size());
    for (const QStringList& row : rows) {
      const dovrin::test::CodePointText& text = texts[row[0].toInt() % n];
      EXPECT_TRUE(row[1] == text.hex) << "text from U+" << QString::number(text.codePoints.front(), 16).toStdString()
                                      << ": " << dovrin::test::FirstDifference(text, row[1]).toStdString();
    }
  }
}

TEST_P(MySQLDialectTest, BuiltRowsReadBackAsWritten) {
  CreateInvoiceLines();
  const TDateTime moment = EncodeDate(2010, 1, 31) + EncodeTime(14, 5, 9, 0);

  TInsertQuery first(QStringLiteral("Invoice Lines"), dt_MySQL);
  first.AddUnicodeStringField(QStringLiteral("Description"), kTricky, false);
  first.AddDoubleField(QStringLiteral("Amount"), 12.345, 2);  // half away from zero: 12.35
  first.AddDecimalField(QStringLiteral("Sort Number"), QStringLiteral("20100131000017"));
  first.AddDateTimeField(QStringLiteral("Invoice Date"), moment);
  first.AddDateField(QStringLiteral("Date"), moment);
  first.AddIntegerField(QStringLiteral("Quantity"), -7);
  first.AddDoubleField(QStringLiteral("Rate"), 1234567.8912, 4);  // more digits than single precision keeps
  first.AddStringField(QStringLiteral("Code"), QStringLiteral("O'Neil"), false);
  first.AddUnicodeStringField(QStringLiteral("Memo"), kUnicode, false);
  first.AddStringField(QStringLiteral("Line GUID"), QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"), false);
  EXPECT_EQ(db_.Execute(first.GetQueryText()), 1);
  EXPECT_EQ(Scalar(TSelectQuery::GetSelectIdentityQuery(dt_MySQL, QString())).toInt(), 1);

  TInsertQuery second(QStringLiteral("Invoice Lines"), dt_MySQL);
  second.AddUnicodeStringField(QStringLiteral("Description"), kUnicode, false);
  second.AddStringField(QStringLiteral("Code"), QStringLiteral("ignored"), true);  // written as Null
  EXPECT_EQ(db_.Execute(second.GetQueryText()), 1);
  EXPECT_EQ(Scalar(TSelectQuery::GetSelectIdentityQuery(dt_MySQL, QString())).toInt(), 2);

  TADOQuery q(&db_);
  q.SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT * FROM [Invoice Lines] ORDER BY ID;"), dt_MySQL));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Description")).AsString(), kTricky);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Unit")).AsString(), QStringLiteral("pcs"));  // the default
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Amount")).AsFloat(), 12.35);
  EXPECT_EQ(q.FieldByName(QStringLiteral("[Sort Number]")).AsLargeInt(), 20100131000017LL);
  // Columns are found by the names the callers give them, which the rewrite changed.
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Invoice Date")).AsDateTime(), moment);
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Date")).AsDateTime(), EncodeDate(2010, 1, 31));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Flags")).AsInteger(), 0);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Quantity")).AsInteger(), -7);
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Rate")).AsFloat(), 1234567.8912);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("O'Neil"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Memo")).AsString(), kUnicode);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Line_GUID")).AsString(), QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
  q.Next();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Description")).AsString(), kUnicode);
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Amount")).AsFloat(), 0.5);  // the default
  EXPECT_TRUE(q.FieldByName(QStringLiteral("Code")).IsNull());
  EXPECT_TRUE(q.FieldByName(QStringLiteral("Invoice_Date")).IsNull());
}

TEST_P(MySQLDialectTest, UpdatesTouchTheRowsOfTheirConditions) {
  CreateInvoiceLines();
  for (const char* code : {"A'1", "B\\2"}) {
    TInsertQuery ins(QStringLiteral("Invoice Lines"), dt_MySQL);
    ins.AddStringField(QStringLiteral("Code"), QString::fromUtf8(code), false);
    ins.AddIntegerField(QStringLiteral("Quantity"), 1);
    db_.Execute(ins.GetQueryText());
  }
  TUpdateQuery upd(QStringLiteral("Invoice Lines"), dt_MySQL);
  upd.AddIntegerField(QStringLiteral("Flags"), 3);
  upd.AddUnicodeStringField(QStringLiteral("Description"), kUnicode, false);
  upd.AddDateTimeField(QStringLiteral("Invoice Date"), EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 0));
  upd.AddStringCondition(QStringLiteral("Code"), QStringLiteral("B\\2"));
  upd.AddIntegerCondition(QStringLiteral("Quantity"), 1);
  EXPECT_EQ(db_.Execute(upd.GetQueryText()), 1);

  TADOQuery q(&db_);
  q.SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT Code, Flags, Description, [Invoice Date] FROM [Invoice Lines] "
                                              "ORDER BY ID"),
                               dt_MySQL));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Flags")).AsInteger(), 0);
  q.Next();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("B\\2"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Flags")).AsInteger(), 3);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Description")).AsString(), kUnicode);
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Invoice_Date")).AsDateTime(),
                   EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 0));
}

TEST_P(MySQLDialectTest, AlteredTablesTakeTheirNewColumns) {
  CreateInvoiceLines();
  TInsertQuery ins(QStringLiteral("Invoice Lines"), dt_MySQL);
  ins.AddStringField(QStringLiteral("Code"), QStringLiteral("x"), false);
  db_.Execute(ins.GetQueryText());

  TAlterTableQuery alter(dt_MySQL);
  alter.SetTable(QStringLiteral("Invoice Lines"));
  alter.AddIntegerColumn(QStringLiteral("Listing Type"), 2, true);
  db_.Execute(alter.GetQueryText());
  alter.AddNVarCharColumn(QStringLiteral("Reporter Name"), 50, QStringLiteral("n/a"), true);
  db_.Execute(alter.GetQueryText());
  alter.AddDecimalColumn(QStringLiteral("Weight"), 18, 3, QStringLiteral("1.5"), true);
  db_.Execute(alter.GetQueryText());
  alter.AddDateTimeColumn(QStringLiteral("Cleared"), true);
  db_.Execute(alter.GetQueryText());
  alter.AddNTextColumn(QStringLiteral("Notes"), true);
  db_.Execute(alter.GetQueryText());
  alter.AlterNVarCharColumn(QStringLiteral("Description"), 200, true);
  db_.Execute(alter.GetQueryText());
  alter.AlterVarCharColumn(QStringLiteral("Code"), 60, false);
  db_.Execute(alter.GetQueryText());
  alter.AddDropColumn(QStringLiteral("Kind"));
  db_.Execute(alter.GetQueryText());

  TADOQuery q(&db_);
  q.SetSQL(QStringLiteral("SELECT Listing_Type, Reporter_Name, Weight, Cleared FROM Invoice_Lines"));
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 2);
  EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("n/a"));
  EXPECT_DOUBLE_EQ(q.Fields(2).AsFloat(), 1.5);
  EXPECT_TRUE(q.Fields(3).IsNull());

  const QString longer(200, u'ä');
  TUpdateQuery upd(QStringLiteral("Invoice Lines"), dt_MySQL);
  upd.AddUnicodeStringField(QStringLiteral("Description"), longer, false);
  upd.AddIntegerCondition(QStringLiteral("ID"), 1);
  db_.Execute(upd.GetQueryText());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Description FROM Invoice_Lines")).toString(), longer);

  QStringList names;
  for (const TADOColumn& c : db_.TableColumns(QStringLiteral("Invoice_Lines"))) names << c.Name;
  EXPECT_FALSE(names.contains(QStringLiteral("Kind"), Qt::CaseInsensitive));
  EXPECT_TRUE(names.contains(QStringLiteral("Notes"), Qt::CaseInsensitive));
}

TEST_P(MySQLDialectTest, RewrittenSelectsRun) {
  CreateInvoiceLines();
  struct Row {
    const char* code;
    TDateTime date;
  } rows[] = {{"INV\\2010\\1", EncodeDate(2010, 1, 31)},
              {"INV\\2010\\2", EncodeDate(2010, 2, 1)},
              {"INV-2010-3", EncodeDate(2011, 2, 3)},
              {"it's", EncodeDate(2011, 12, 24)}};
  for (const Row& r : rows) {
    TInsertQuery ins(QStringLiteral("Invoice Lines"), dt_MySQL);
    ins.AddStringField(QStringLiteral("Code"), QString::fromUtf8(r.code), false);
    ins.AddDateTimeField(QStringLiteral("Invoice Date"), r.date);
    db_.Execute(ins.GetQueryText());
  }

  // TOP of the leading SELECT, after the ORDER BY.
  TADOQuery q(&db_);
  q.SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT TOP 2 [Code], [Invoice Date] as Day FROM [Invoice Lines] "
                                              "ORDER BY [Invoice Date] DESC;"),
                               dt_MySQL));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("it's"));
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Day")).AsDateTime(), EncodeDate(2011, 12, 24));

  // Dates, months and years of the dialect.
  const QString month = TQueryField::FormatMonthFunctionFieldName(QStringLiteral("Invoice_Date"), dt_MySQL);
  const QString year = TQueryField::FormatYearFunctionFieldName(QStringLiteral("Invoice_Date"), dt_MySQL);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice_Lines WHERE ") + month + QStringLiteral(" = 2 AND ") +
                   year + QStringLiteral(" = 2011"))
                .toInt(),
            1);
  EXPECT_EQ(Scalar(TQuery::FormatQuery(QStringLiteral("SELECT COUNT(*) FROM [Invoice Lines] WHERE [Invoice Date] >= ") +
                                           TQueryField::FormatQueryDateValue(EncodeDate(2010, 2, 1), dt_MySQL) +
                                           QStringLiteral(" AND [Invoice Date] < ") +
                                           TQueryField::FormatQueryDateTimeValue(
                                               EncodeDate(2011, 12, 24) + EncodeTime(0, 0, 1, 0), dt_MySQL),
                                       dt_MySQL))
                .toInt(),
            3);

  // Search patterns find what the user typed, backslashes and quotes included.
  struct Search {
    const char* typed;
    int found;
  } searches[] = {{"INV\\2010", 2}, {"\\2", 2}, {"*\\1", 1}, {"INV\\2010\\2*", 1}, {"'s", 1}, {"2010-", 1}, {"INV", 3}};
  for (const Search& s : searches) {
    const QString pattern = TQueryField::FormatQuerySearchFieldWildcards(QString::fromUtf8(s.typed), dt_MySQL);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice_Lines WHERE Code LIKE ") + pattern).toInt(), s.found)
        << s.typed << " as " << pattern.toStdString();
  }
}

TEST_P(MySQLDialectTest, ParametersAndTransactions) {
  db_.Execute(QStringLiteral("CREATE TABLE Invoice_Lines (ID int NOT NULL PRIMARY KEY AUTO_INCREMENT, "
                             "Description varchar(50), Quantity int, Amount FLOAT, Invoice_Date datetime)"));
  const QString insert =
      QStringLiteral("INSERT INTO Invoice_Lines (Description, Quantity, Amount, Invoice_Date) VALUES (:Text, :Quantity, "
                     ":Amount, :Day)");
  {
    TADOTransaction tx(db_);
    TADOCommand cmd(&db_);
    cmd.SetCommandText(insert);
    cmd.Parameters().SetValue(QStringLiteral("Text"), QStringLiteral("rolled back"));
    cmd.Parameters().SetValue(QStringLiteral("Quantity"), 1);
    cmd.Parameters().SetValue(QStringLiteral("Amount"), 1.5);
    cmd.Parameters().SetValue(QStringLiteral("Day"), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    EXPECT_EQ(cmd.Execute(), 1);
  }
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) AS N FROM Invoice_Lines")).toInt(), 0);

  {
    TADOTransaction tx(db_);
    TADOCommand cmd(&db_);
    cmd.SetCommandText(insert);
    cmd.Parameters().SetValue(QStringLiteral("Text"), kTricky.left(20));
    cmd.Parameters().SetValue(QStringLiteral("Quantity"), QVariant());
    cmd.Parameters().SetValue(QStringLiteral("Amount"), -0.125);
    cmd.Parameters().SetDateTime(QStringLiteral("Day"), EncodeDate(2010, 1, 31) + EncodeTime(14, 5, 9, 0));
    EXPECT_EQ(cmd.Execute(), 1);
    cmd.Parameters().SetValue(QStringLiteral("Text"), kUnicode);
    cmd.Parameters().SetValue(QStringLiteral("Quantity"), 42);
    EXPECT_EQ(cmd.Execute(), 1);
    tx.Commit();
  }
  TADOQuery q(&db_);
  q.SetSQL(QStringLiteral("SELECT ID, Description, Quantity, Amount, Invoice_Date FROM Invoice_Lines WHERE "
                          "Invoice_Date = :Day ORDER BY ID"));
  q.Parameters().SetDateTime(QStringLiteral("day"), EncodeDate(2010, 1, 31) + EncodeTime(14, 5, 9, 0));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 2);  // the rolled-back row kept its number
  EXPECT_EQ(q.FieldByName(QStringLiteral("Description")).AsString(), kTricky.left(20));
  EXPECT_TRUE(q.FieldByName(QStringLiteral("Quantity")).IsNull());
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Amount")).AsFloat(), -0.125);
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Invoice_Date")).AsDateTime(),
                   EncodeDate(2010, 1, 31) + EncodeTime(14, 5, 9, 0));
  q.Next();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Description")).AsString(), kUnicode);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Quantity")).AsInteger(), 42);

  // A failing statement inside a transaction leaves what ran before it to the rollback.
  {
    TADOTransaction tx(db_);
    db_.Execute(QStringLiteral("DELETE FROM Invoice_Lines"));
    EXPECT_THROW(db_.Execute(QStringLiteral("INSERT INTO Invoice_Lines (Nowhere) VALUES (1)")), EADOError);
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Invoice_Lines")).toInt(), 2);
}

TEST_P(MySQLDialectTest, AWrongPasswordIsRefusedWithoutShowingIt) {
  TADOConnectionString items(server_->ConnectionString());
  QString text;
  for (const auto& [name, value] : items.Items()) {
    if (name.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0) continue;
    text += name + u'=' + (value.contains(u';') ? u'"' + value + u'"' : value) + u';';
  }
  const QString wrong = QStringLiteral("Wrong;Secret}42");
  TADOConnection other(text + QStringLiteral("PWD=\"") + wrong + u'"');
  try {
    other.Open();
    ADD_FAILURE() << "the server took a wrong password";
  } catch (const EADOError& e) {
    EXPECT_FALSE(e.Message().contains(QStringLiteral("Secret"))) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("denied"), Qt::CaseInsensitive)) << e.Message().toStdString();
  }
  EXPECT_FALSE(other.Connected());
}

// The ODBC provider's form of the string, the driver's items in Extended Properties.
TEST_P(MySQLDialectTest, TheDriversItemsMayStandInExtendedProperties) {
  QStringList inner;
  const TADOConnectionString items(server_->ConnectionString());
  for (const auto& [name, value] : items.Items()) {
    if (name.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0) continue;
    inner << name + u'=' + (value.contains(u';') ? u'\'' + value + u'\'' : value);
  }
  TADOConnection other(QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"") +
                       inner.join(u';') + u'"');
  TADOQuery q(&other);
  q.SetSQL(QStringLiteral("SELECT DATABASE()"));
  q.Open();
  EXPECT_EQ(q.Fields(0).AsString(), server_->Name());
}

INSTANTIATE_TEST_SUITE_P(Roads, MySQLDialectTest,
                         ::testing::ValuesIn(dovrin::test::kServerRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
