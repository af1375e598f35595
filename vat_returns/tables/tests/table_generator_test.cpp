// The table generator on small data folders: what it writes from valid data, and that faulty data
// stops the build with the file and line of the fault.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>

#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace {

using Files = std::map<QString, QByteArray>;

const Files& ValidFiles() {
  static const Files files = {
      {"countries.csv", "# countries\ncountry,folder\nlaBE,be\n"},
      {"be/boxes.csv",
       "# Belgian boxes\ncombination,from,special,basis,vat\n"
       "5,2014-01-01,VG,\"a,b=1\",K\xc3\xb8"
       "b=41\n"
       "2,,,01=1|-02=11,54=11\n"
       "5,,,,\n"},
      {"be/transactions.csv", "# Belgian transactions\ntransaction,from,combination\n9,,3\n4,2010-01-01,7\n"},
      {"legacy_fr_boxes.csv", "# legacy\ncombination,from,special,basis,vat\n1,,,01=1,08=11\n"},
      {"vat_code_letters.csv", "# letters\nfirst,last,letter\n10,12,S\n5,5,x\n"},
  };
  return files;
}

struct GeneratorRun {
  int ExitCode = -1;
  QString Errors;
  QString Source;
};

GeneratorRun Generate(const Files& files) {
  const QString root = dovrin::test::NewTempFolder(QStringLiteral("tables"));
  for (const auto& [name, content] : files) {
    const QString path = root + u'/' + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QProcess process;
  process.start(QStringLiteral(DOVRIN_VAT_TABLE_GENERATOR), {root, root + QStringLiteral("/out")});
  EXPECT_TRUE(dovrin::test::WaitForEnd(process));
  GeneratorRun run;
  run.ExitCode = process.exitCode();
  run.Errors = QString::fromUtf8(process.readAllStandardError());
  QFile source(root + QStringLiteral("/out/country_tables_data.cpp"));
  if (source.open(QIODevice::ReadOnly)) run.Source = QString::fromUtf8(source.readAll());
  return run;
}

TEST(TableGenerator, WritesSortedTablesWithEscapedNames) {
  const GeneratorRun run = Generate(ValidFiles());
  ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
  const QString& s = run.Source;
  EXPECT_LT(s.indexOf("TBoxCombination{2, 0, 1}"), s.indexOf("TBoxCombination{5, 1, 2}"));
  EXPECT_LT(s.indexOf("TBoxLayout{kFromBeginning, u\"\", 3, 0, 3, 0}"), s.indexOf("TBoxLayout{41640, u\"VG\""));
  EXPECT_TRUE(s.contains("TTableBox{u\"a,b\", 1}"));
  EXPECT_TRUE(s.contains("TTableBox{u\"K\\u00F8b\", 41}"));
  EXPECT_LT(s.indexOf("TTransactionRow{4,"), s.indexOf("TTransactionRow{9,"));
  EXPECT_TRUE(s.contains("TTransactionLayout{40179, 7}"));
  EXPECT_TRUE(s.contains("TVATCodeLetter{5, u\"x\"[0]}"));
  EXPECT_TRUE(s.contains("TVATCodeLetter{12, u\"S\"[0]}"));
  EXPECT_TRUE(s.contains("void GetReturn_BE("));
}

struct FaultCase {
  const char* Name;
  const char* File;
  QByteArray Content;
  const char* Message;
};

class TableGeneratorFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TableGeneratorFaults, StopWithFileAndLine) {
  const FaultCase& c = GetParam();
  Files files = ValidFiles();
  if (c.Content.isNull())
    files.erase(QString::fromLatin1(c.File));
  else
    files[QString::fromLatin1(c.File)] = c.Content;
  const GeneratorRun run = Generate(files);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Errors.contains(QString::fromLatin1(c.Message))) << run.Errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Data, TableGeneratorFaults,
    ::testing::Values(
        FaultCase{"TwoLayoutsSameDay", "be/boxes.csv",
                  "# b\ncombination,from,special,basis,vat\n1,2010-01-01,,01=1,\n1,2010-01-01,,02=1,\n",
                  "be/boxes.csv:4: combination 1 has two layouts from the same date"},
        FaultCase{"NoSuchDay", "be/boxes.csv", "# b\ncombination,from,special,basis,vat\n1,2013-02-29,,01=1,\n",
                  "be/boxes.csv:3: no such day"},
        FaultCase{"BadCode", "be/boxes.csv", "# b\ncombination,from,special,basis,vat\n1,,,01=x,\n",
                  "be/boxes.csv:3: bad box code"},
        FaultCase{"EntryWithoutCode", "be/boxes.csv", "# b\ncombination,from,special,basis,vat\n1,,,01,\n",
                  "be/boxes.csv:3: box entry without name=code"},
        FaultCase{"NoTitleLine", "be/transactions.csv", "transaction,from,combination\n1,,2\n",
                  "be/transactions.csv:1: the first line must say what the file holds"},
        FaultCase{"WrongHeader", "be/transactions.csv", "# t\ntransaction,combination\n",
                  "be/transactions.csv:2: the column header must be transaction,from,combination"},
        FaultCase{"TwoValuesSameDay", "be/transactions.csv", "# t\ntransaction,from,combination\n1,,2\n1,,3\n",
                  "be/transactions.csv:4: transaction 1 has two values"},
        FaultCase{"MissingCountryFile", "be/transactions.csv", QByteArray(), "be/transactions.csv:0: cannot be opened"},
        FaultCase{"WrongFolder", "countries.csv", "# c\ncountry,folder\nlaBE,belgium\n",
                  "countries.csv:3: the folder of laBE must be be"},
        FaultCase{"OverlappingLetters", "vat_code_letters.csv", "# l\nfirst,last,letter\n1,5,S\n5,6,R\n",
                  "vat_code_letters.csv:4: transaction 5 has two letters"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
