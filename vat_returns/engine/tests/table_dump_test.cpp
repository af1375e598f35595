// Diffs an exact-text dump of every combination and transaction ID of the Belgian, Danish, Dutch and
// French tables, at each threshold date and just before it, against the golden file.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include "vat_returns/engine/vat_return_combination.h"

namespace {

QString BoxText(const TBoxList& list) {
  QStringList parts;
  for (const auto& line : list.Lines()) parts << QStringLiteral("%1=%2").arg(line.Name).arg(line.Code);
  return parts.join(u'|');
}

TDateTime ParseMoment(const QString& text) {
  const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
  return DateTimeToSerial(moment);
}

// One section of the dump, computed through the dispatch.
QStringList DumpSection(TCountry country, const QString& kind, TDateTime moment) {
  QStringList lines;
  if (kind == QLatin1String("boxes")) {
    TVATReturnCombination combination;
    combination.Country = country;
    TBoxList basis, vat;
    for (int id = -5; id <= TVATReturnCombination::kLastWalkedCombinationID; ++id) {
      combination.CombinationID = id;
      combination.GetReturn(basis, vat, moment, 0, nullptr);
      if (basis.IsEmpty() && vat.IsEmpty()) continue;
      lines << QStringLiteral("%1: %2 / %3").arg(id).arg(BoxText(basis), BoxText(vat));
    }
  } else {
    TVATReturnTransaction transaction;
    transaction.Country = country;
    for (int id = -5; id <= 110000; ++id) {
      transaction.TransactionID = id;
      int combinationID = -1;
      transaction.GetCombination(combinationID, moment);
      if (combinationID != 0) lines << QStringLiteral("%1: %2").arg(id).arg(combinationID);
    }
  }
  return lines;
}

TEST(VatReturnTablesDump, MatchesGoldenFile) {
  QFile file(QStringLiteral(DOVRIN_ENGINE_TEST_DATA "/vat_return_tables_dump.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  const QStringList golden = in.readAll().split(u'\n', Qt::SkipEmptyParts);

  static const QRegularExpression header(QStringLiteral(R"(^\[([A-Z]+) (boxes|transactions) (.+)\]$)"));
  QStringList actual;
  int sections = 0;
  for (const QString& line : golden) {
    const auto match = header.match(line);
    if (!match.hasMatch()) continue;
    const TCountry country = CodeToCountry(match.captured(1));
    ASSERT_NE(country, laNoCountry) << line.toStdString();
    actual << line;
    actual << DumpSection(country, match.captured(2), ParseMoment(match.captured(3)));
    ++sections;
  }
  EXPECT_GT(sections, 0);

  const int common = std::min(golden.size(), actual.size());
  for (int i = 0; i < common; ++i)
    ASSERT_EQ(golden[i].toStdString(), actual[i].toStdString()) << "first difference at line " << i + 1;
  EXPECT_EQ(golden.size(), actual.size());
}

}  // namespace
