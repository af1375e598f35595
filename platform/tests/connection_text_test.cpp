#include "platform/connection_text.h"

#include <gtest/gtest.h>

#include "platform/ado.h"
#include "tests/support/qt_printers.h"

namespace {

// The values that the MariaDB ODBC driver (3.1.15, with unixODBC 2.3.11) was found to connect
// with, read from texts written as users write them.
TEST(ConnectionText, ValuesAreReadAsTheDriverReadsThem) {
  const struct {
    const char* text;
    const char* key;
    const char* value;
  } cases[] = {
      {"DSN=x;PWD={ab;cd};UID=u", "PWD", "ab;cd"},
      {"DSN=x;PWD={ab}}cd};UID=u", "PWD", "ab}cd"},
      {"DSN=x;PWD={{x}}};UID=u", "PWD", "{x}"},
      {"DSN=x;PWD={a=b};UID=u", "PWD", "a=b"},
      {"DSN=x;PWD=a=b;UID=u", "PWD", "a=b"},
      {"Database={dovrin_test};UID=u", "Database", "dovrin_test"},
      {"Database={dovrin;c};UID=u", "Database", "dovrin;c"},
      {" uid = u2 ; pwd = {ab;cd} ; database = dovrin_b ", "DATABASE", "dovrin_b"},
      {" uid = u2 ; pwd = {ab;cd} ; database = dovrin_b ", "Pwd", "ab;cd"},
      {"PWD= {x y} ;UID=u", "PWD", "x y"},
      {"Database=dovrin b;UID=u", "Database", "dovrin b"},
      // The last of a repeated key, and of several names of one setting.
      {"Database=dovrin_test;Database=dovrin_b", "Database", "dovrin_b"},
      {"UID=u2;UID=u3", "UID", "u3"},
      {";;Database=dovrin_b;;", "Database", "dovrin_b"},
      // The quotes of the ADO texts, a quote doubled inside.
      {"Provider=MSDASQL;PWD=\"Sommer;2024!\";UID=u", "PWD", "Sommer;2024!"},
      {"Provider=MSDASQL;PWD='Sommer;2024!';UID=u", "PWD", "Sommer;2024!"},
      {"Provider=MSDASQL;PWD=\"Som\"\"mer\";UID=u", "PWD", "Som\"mer"},
      {"Provider=MSDASQL;PWD=Som\"mer;UID=u", "PWD", "Som\"mer"},
      {"Provider=MSDASQL.1;Extended Properties=\"DRIVER={MariaDB Unicode};PWD={a;b}}c};OPTION=3\"", "PWD", "a;b}c"},
  };
  for (const auto& c : cases) {
    const TADOConnectionString read(QString::fromUtf8(c.text));
    EXPECT_EQ(read.Value(QLatin1String(c.key)), QString::fromUtf8(c.value)) << c.text;
    EXPECT_TRUE(read.Malformed().isEmpty()) << c.text;
  }
  const TADOConnectionString aliases(QStringLiteral("PWD=wrong;Password={ab;cd};DATABASE=a;DB=b"));
  EXPECT_EQ(aliases.ValueOfAny({QStringLiteral("PWD"), QStringLiteral("Password")}), QStringLiteral("ab;cd"));
  EXPECT_EQ(aliases.ValueOfAny({QStringLiteral("DATABASE"), QStringLiteral("DB")}), QStringLiteral("b"));
}

TEST(ConnectionText, AValueLeftOpenMakesTheTextMalformed) {
  for (const char* text : {"DSN=x;Database={dovrin_b", "DSN=x;PWD=\"ab;UID=u", "DSN=x;Database={a}x;UID=u"}) {
    EXPECT_FALSE(TADOConnectionString(QString::fromUtf8(text)).Malformed().isEmpty()) << text;
  }
  EXPECT_EQ(TADOConnectionString(QStringLiteral("DSN=x;PWD={ab;UID=u")).Value(QStringLiteral("PWD")),
            QStringLiteral("ab;UID=u"));
}

// A value written for the driver, read back by the reader, is the value; values that need no
// enclosing go as they stand.
TEST(ConnectionText, WrittenValuesReadBackAsGiven) {
  const QString values[] = {QStringLiteral("ab;cd"), QStringLiteral("ab}cd"), QStringLiteral("{x}"),
                            QStringLiteral("Som\"mer'"), QStringLiteral(" blanks "), QStringLiteral("a=b"),
                            QStringLiteral("}}}{"), QStringLiteral("plain")};
  for (const QString& v : values) {
    EXPECT_EQ(TADOConnectionString(QStringLiteral("PWD=") + OdbcTextValue(v) + QStringLiteral(";UID=u")).Value("PWD"), v);
    EXPECT_EQ(TADOConnectionString(QStringLiteral("PWD=") + AdoTextValue(v) + QStringLiteral(";UID=u")).Value("PWD"), v);
  }
  EXPECT_EQ(OdbcTextValue(QStringLiteral("dovrin_test")), QStringLiteral("dovrin_test"));
  EXPECT_EQ(OdbcTextValue(QStringLiteral("/tmp/x.sock")), QStringLiteral("/tmp/x.sock"));
  EXPECT_EQ(AdoTextValue(QStringLiteral("C:\\Data\\w.mdb")), QStringLiteral("C:\\Data\\w.mdb"));
}

// The ODBC text of an ADO text hands each value to the driver as the ADO text means it.
TEST(ConnectionText, TheOdbcTextCarriesTheValuesAsMeant) {
  EXPECT_EQ(TADOConnectionString(QStringLiteral("Provider=MSDASQL;UID=u;DSN=W;PWD=\"Sommer;2024!\";AUTO_RECONNECT={1}"))
                .OdbcConnectionText(),
            QStringLiteral("DSN=W;UID=u;PWD={Sommer;2024!};AUTO_RECONNECT=1"));
  EXPECT_EQ(TADOConnectionString(QStringLiteral("DSN=W;PWD={ab}}cd};Database=a;Database=b")).OdbcConnectionText(),
            QStringLiteral("DSN=W;PWD={ab}}cd};Database=a;Database=b"));
}

}  // namespace
