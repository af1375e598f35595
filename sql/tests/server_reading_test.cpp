// The reading of statement texts by the database layer and the MySQL rewrite held against the
// test command's server itself: a table of generated texts, each run raw on the server through
// its client library (tests/support/raw_server_session.h) and through the layer, on both drivers,
// on an ODBC data source that runs several statements to a text and on one in latin1, in the
// sql_modes that read a literal otherwise. The texts hold what decides where a literal, a comment
// or a statement ends: versioned comments of versions below, at and above the server's, "#" and
// "--" before every control character, literals with backslashes, TOP, LIMIT, ":Name" placeholders
// and comments after a closing ";".
#include "platform/ado.h"
#include "platform/mysql_session.h"
#include "sql/query.h"
#include "tests/support/qt_printers.h"
#include "tests/support/raw_server_session.h"
#include "tests/support/server_database.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using dovrin::test::RawServerRun;
using dovrin::test::RawServerSession;

// One generated text: the statement as the program writes it (with its TOP and its :a and :b),
// and the same statement for the raw session, without the TOP and with the user variables @a and
// @b for the placeholders; `top` is the number of rows the TOP keeps (0: no TOP).
struct TGeneratedText {
  QString layer;
  QString raw;
  int top = 0;
};

// What the server's reading may differ in, as pieces that stand between the words of a statement;
// where they are statement text, they change no value and no order of rows.
std::vector<QString> Pieces(int serverVersion, bool latin1) {
  std::vector<QString> pieces;
  const QString below = QString::number(serverVersion - 1), at = QString::number(serverVersion),
                above = QString::number(serverVersion + 1);
  // Versioned comments: 6 digits (MariaDB's own mark and MySQL's), 5 digits, no version; "m" is
  // no mark; nested comments and comments left open.
  const QStringList versions{below, at, above, QStringLiteral("50699"), QStringLiteral("50700"),
                             QStringLiteral("99999"), QStringLiteral("10111"), QStringLiteral("10112")};
  const QStringList contents{QStringLiteral(" + 1 "),   QStringLiteral(" ; "),          QStringLiteral(" it's "),
                             QStringLiteral(" + :b "),  QStringLiteral(" /* n */ + 2 "), QStringLiteral(" -- \n "),
                             QStringLiteral(" + 0 * (A > 4) ")};
  for (const QString& version : versions) {
    for (const QString& mark : {QStringLiteral("/*!"), QStringLiteral("/*M!"), QStringLiteral("/*m!")}) {
      for (const QString& content : contents) pieces.push_back(mark + version + content + QStringLiteral("*/"));
      pieces.push_back(mark + version + QStringLiteral(" + 3 "));  // left open
    }
  }
  pieces.push_back(QStringLiteral("/*! + 1 */"));
  pieces.push_back(QStringLiteral("/* x ; 'y */"));
  // "#", and "--" before every control character (and before a blank of latin1).
  pieces.push_back(QStringLiteral("# ; it's\n"));
  for (char16_t c = 1; c < 0x20; ++c) {
    if (c == u'\n') continue;
    pieces.push_back(QStringLiteral("--") + QChar(c) + QStringLiteral(" + :b ; 'x\n"));
  }
  pieces.push_back(QStringLiteral("--\x7F + :b ; 'x\n"));
  pieces.push_back(QStringLiteral("--\u00A0 + :b ; 'x\n"));
  pieces.push_back(QStringLiteral("-- + :b\n"));
  pieces.push_back(QStringLiteral("--1"));
  // Literals with backslashes, which the sql_mode reads as escapes or as characters.
  for (const char* literal : {"'a\\'", "'\\''", "'x\\' , :b , '\\''", "\"a\\\"\"", "\"\\\"\" , :b , \"\\\"\"",
                              "'C:\\'", "'it''s :a'", "\"q:b\""}) {
    pieces.push_back(QStringLiteral("+ 0 * (") + QString::fromLatin1(literal) + QStringLiteral(" IS NOT NULL)"));
  }
  pieces.push_back(QStringLiteral("+ :b - :b"));
  if (!latin1) pieces.push_back(QStringLiteral("+ 0 * ('Ł' = 'Ł')"));
  return pieces;
}

// The endings after the statement's own words: nothing, a LIMIT, and a closing ";" with comments,
// a comment left open or a second statement after it.
const char* const kEndings[] = {"",          "", " LIMIT 3", ";", "; -- done", "; # done", "; /* done */",
                                "; /* open", "; SET @s = 7", " ; ; ", "; --\x7F x", ";\n"};

// The heads: SELECT with and without a TOP (after every kind of blank and a comment), and SET.
struct THead {
  const char* layer;
  const char* raw;
  int top;
};
const THead kHeads[] = {{"SELECT", "SELECT", 0},
                        {"SELECT", "SELECT", 0},
                        {"SELECT TOP 2", "SELECT", 2},
                        {"SELECT\nTOP 2", "SELECT\n", 2},
                        {"SELECT\tTOP\t2", "SELECT\t\t", 2},
                        {"SELECT /*!100000 */ TOP 2", "SELECT /*!100000 */", 2},
                        {"SELECT/* c */TOP 2", "SELECT/* c */", 2},
                        {"SET @h = 10 +", "SET @h = 10 +", 0}};

std::vector<TGeneratedText> GeneratedTexts(int serverVersion, bool latin1, unsigned seed, int count) {
  const std::vector<QString> pieces = Pieces(serverVersion, latin1);
  std::mt19937 random(seed);
  auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::vector<TGeneratedText> texts;
  for (int i = 0; i < count; ++i) {
    const THead& head = kHeads[pick(std::size(kHeads))];
    const bool set = QByteArray(head.layer).startsWith("SET");
    // The words of the statement, between which the pieces go.
    QStringList words = set ? QStringList{QStringLiteral(":a"), QStringLiteral("+ :b")}
                            : QStringList{QStringLiteral("A, 'p:a' AS p, :b AS b"), QStringLiteral("FROM T"),
                                          QStringLiteral("WHERE A >= :a"), QStringLiteral("AND A <> :b"),
                                          QStringLiteral("ORDER BY A")};
    for (std::size_t n = 1 + pick(3); n > 0; --n) {
      const std::size_t at = 1 + pick(static_cast<std::size_t>(words.size()));
      words.insert(static_cast<qsizetype>(at), pieces[pick(pieces.size())]);
    }
    // A TOP with a LIMIT of its own is no statement of the program's.
    QString ending = QString::fromLatin1(kEndings[pick(std::size(kEndings))]);
    if (head.top > 0 && ending.contains(QLatin1String("LIMIT"))) ending.clear();
    QString body = u' ' + words.join(u' ') + ending;
    TGeneratedText text;
    text.layer = QString::fromLatin1(head.layer) + body;
    body.replace(QLatin1String(":a"), QLatin1String("@a")).replace(QLatin1String(":b"), QLatin1String("@b"));
    text.raw = QString::fromLatin1(head.raw) + body;
    text.top = head.top;
    texts.push_back(text);
  }
  return texts;
}

// What the layer gave: rows, or a refusal with its reason.
struct TLayerRun {
  bool refused = false;
  QString reason;
  std::vector<QStringList> rows;
};

class ServerReadingTest : public dovrin::test::ServerRoadTest {
 protected:
  void SetUp() override {
    ServerRoadTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db_.Execute(QStringLiteral("CREATE TABLE T (A int)"));
    for (int a = 1; a <= 10; ++a) db_.Execute(QStringLiteral("INSERT INTO T VALUES (%1)").arg(a));
    const QString version = Client(QStringLiteral("SELECT VERSION()")).at(0).at(0);
    const QStringList parts = version.section(u'-', 0, 0).split(u'.');
    ASSERT_EQ(parts.size(), 3) << version.toStdString();
    serverVersion_ = parts[0].toInt() * 10000 + parts[1].toInt() * 100 + parts[2].toInt();
  }

  static TLayerRun RunThroughTheLayer(TADOConnection& c, const TGeneratedText& text) {
    TLayerRun run;
    try {
      const QString sql = text.top > 0 ? TQuery::FormatQuery(text.layer, dt_MySQL) : text.layer;
      TADOQuery q(&c);
      q.SetSQL(sql);
      q.Parameters().SetValue(QStringLiteral("a"), 3);
      q.Parameters().SetValue(QStringLiteral("b"), 1000);
      q.Open();
      for (q.First(); !q.Eof(); q.Next()) {
        QStringList row;
        for (int i = 0; i < q.FieldCount(); ++i) row << q.Fields(i).AsString();
        run.rows.push_back(row);
      }
    } catch (const Exception& e) {
      run.refused = true;
      run.reason = e.Message();
    }
    return run;
  }

  // Holds every generated text of the session: where the raw session's server runs it as one
  // statement, the layer gives the rows that the server gives, or refuses the text with a reason
  // of its own; where the server refuses it (it reads more than one statement in it, or one it
  // cannot run), the layer refuses it. The layer never runs a second statement of a text (which
  // would set @s), and its connection answers on after each text.
  void ExpectTheServersReading(TADOConnection& c, RawServerSession& raw, bool latin1, unsigned seed) {
    ASSERT_TRUE(raw.Open()) << raw.Problem().toStdString();
    const std::vector<TGeneratedText> texts = GeneratedTexts(serverVersion_, latin1, seed, 600);
    // The sql_modes: the layer's own (NO_BACKSLASH_ESCAPES), none, and ANSI_QUOTES with and without
    // NO_BACKSLASH_ESCAPES, set beside the layer (which refuses a statement that changes them).
    TADOQuery own(&c);
    own.SetSQL(QStringLiteral("SELECT @@SESSION.sql_mode"));
    own.Open();
    int ran = 0, refused = 0;
    for (const QString& mode : {own.Fields(0).AsString(), QString(), QStringLiteral("ANSI_QUOTES"),
                                QStringLiteral("ANSI_QUOTES,NO_BACKSLASH_ESCAPES")}) {
      SCOPED_TRACE("sql_mode " + mode.toStdString());
      dovrin::test::SetSessionModeBesideTheLayer(c, mode);
      ASSERT_EQ(raw.Run(QStringLiteral("SET SESSION sql_mode = '%1', @a = 3, @b = 1000").arg(mode)).error, QString());
      for (const TGeneratedText& text : texts) {
        SCOPED_TRACE(text.layer.toStdString());
        const RawServerRun server = raw.Run(text.raw);
        const TLayerRun layer = RunThroughTheLayer(c, text);
        const RawServerRun rawH = raw.Run(QStringLiteral("SELECT @h"));
        ASSERT_EQ(rawH.results.size(), 1u) << rawH.error.toStdString();
        const std::vector<QStringList>& h = rawH.results.front();
        ASSERT_EQ(raw.Run(QStringLiteral("SET @h = NULL, @s = NULL")).error, QString());
        TADOQuery after(&c);
        after.SetSQL(QStringLiteral("SELECT @h, @s"));
        ASSERT_NO_THROW(after.Open()) << "the connection does not answer after the text";
        const QString layerH = after.Fields(0).AsString();
        EXPECT_TRUE(after.Fields(1).IsNull()) << "the layer ran a second statement of the text";
        c.Execute(QStringLiteral("SET @h = NULL, @s = NULL"));
        if (server.statements == 1 && server.error.isEmpty()) {
          if (layer.refused) {
            // A refusal of the layer's own, with its reason; not the server's failure on a text the
            // layer changed.
            EXPECT_FALSE(layer.reason.startsWith(QLatin1String("The statement failed")) ||
                         layer.reason.startsWith(QLatin1String("The statement cannot be prepared")))
                << "the server gave " << server.results.front().size() << " rows; the layer: "
                << layer.reason.toStdString();
            ++refused;
            continue;
          }
          ++ran;
          std::vector<QStringList> rows = server.results.front();
          if (text.top > 0 && rows.size() > static_cast<std::size_t>(text.top)) rows.resize(text.top);
          for (QStringList& row : rows) {
            for (QString& value : row) {
              if (value == QLatin1String("NULL")) value.clear();
              value.replace(QLatin1String("@a"), QLatin1String(":a")).replace(QLatin1String("@b"), QLatin1String(":b"));
            }
          }
          EXPECT_EQ(layer.rows, rows) << "raw: " << text.raw.toStdString();
          EXPECT_EQ(layerH, h.front().front() == QLatin1String("NULL") ? QString() : h.front().front());
        } else {
          EXPECT_TRUE(layer.refused) << "the server refused the text (" << server.error.toStdString()
                                     << "); the layer gave " << layer.rows.size() << " rows";
          ++refused;
        }
      }
    }
    // Both answers occur.
    EXPECT_GT(ran, 0);
    EXPECT_GT(refused, 0);
  }

  bool IsOdbc() const { return GetParam().variable == std::string("DOVRIN_ODBC_TEST"); }

  int serverVersion_ = 0;
};

TEST_P(ServerReadingTest, EveryTextGivesTheServersRowsOrIsRefused) {
  RawServerSession raw(server_->Name());
  ExpectTheServersReading(db_, raw, false, 73);
}

// An ODBC data source that would run every statement of a text (the MULTI_STATEMENTS bit in its
// OPTION) still runs one; on a session in latin1 the server takes "--" before U+00A0 for a
// comment.
TEST_P(ServerReadingTest, EveryTextGivesTheServersRowsOrIsRefusedOnOtherOdbcSources) {
  if (!IsOdbc()) GTEST_SKIP() << "the items belong to the ODBC driver";
  const struct {
    const char* item;
    const char* charset;
    unsigned seed;
  } sources[] = {{";OPTION=67108864", "utf8mb4", 74}, {";CHARSET=latin1", "latin1", 75}};
  for (const auto& source : sources) {
    SCOPED_TRACE(source.item);
    TADOConnection c(server_->ConnectionString() + QLatin1String(source.item));
    c.Open();
    RawServerSession raw(server_->Name(), QLatin1String(source.charset));
    ExpectTheServersReading(c, raw, QByteArray(source.charset) == "latin1", source.seed);
  }
}

// The names that the layer takes for the server's own before "(", after which a statement calls no
// stored function and needs no look at the session after it, are that on the server itself: made a
// stored function with none to three arguments, each still calls the server's own function, or
// none. The names come from the server's lists of its functions and of the words of its grammar.
TEST_P(ServerReadingTest, NamesTakenForTheServersOwnCallNoStoredFunction) {
  if (IsOdbc()) GTEST_SKIP() << "the names are the server's, whatever the road";
  RawServerSession raw(server_->Name());
  ASSERT_TRUE(raw.Open()) << raw.Problem().toStdString();
  const RawServerRun names = raw.Run(QStringLiteral(
      "SELECT FUNCTION FROM information_schema.SQL_FUNCTIONS UNION SELECT WORD FROM information_schema.KEYWORDS"));
  ASSERT_EQ(names.results.size(), 1u) << names.error.toStdString();
  QStringList taken;
  for (const QStringList& row : names.results.front()) {
    if (MySqlNeverCallsAStoredFunction(row.front())) taken << row.front();
  }
  EXPECT_TRUE(taken.contains(QLatin1String("COUNT")) && taken.contains(QLatin1String("LEFT")));
  for (const QString& name : taken) {
    QStringList parameters, arguments;
    for (int arity = 0; arity <= 3; ++arity) {
      ASSERT_EQ(raw.Run(QStringLiteral("DROP FUNCTION IF EXISTS `%1`").arg(name)).error, QString());
      // A value that none of the server's functions gives for these arguments (RANDOM_BYTES(1)
      // gives "7" once in 256 calls).
      ASSERT_EQ(raw.Run(QStringLiteral("CREATE FUNCTION `%1`(%2) RETURNS int RETURN -7654321")
                            .arg(name, parameters.join(QLatin1String(", "))))
                    .error,
                QString())
          << name.toStdString();
      const RawServerRun call = raw.Run(QStringLiteral("SELECT %1(%2)").arg(name, arguments.join(QLatin1String(", "))));
      EXPECT_FALSE(call.error.isEmpty() && call.results.size() == 1 && call.results.front().size() == 1 &&
                   call.results.front().front() == QStringList{QStringLiteral("-7654321")})
          << name.toStdString() << " with " << arity << " arguments calls the stored function";
      parameters << QStringLiteral("a%1 int").arg(arity);
      arguments << QStringLiteral("1");
    }
    ASSERT_EQ(raw.Run(QStringLiteral("DROP FUNCTION `%1`").arg(name)).error, QString());
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, ServerReadingTest, ::testing::ValuesIn(dovrin::test::kServerRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
