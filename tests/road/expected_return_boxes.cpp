/*
 * Works out VAT-return box totals from generated invoice lines without calling the engine. A
 * line's VAT code gives a country and a combination number, the country's CSV table turns that
 * combination and the transaction date into lists of "name=code" items, and the digits of each
 * code choose the formula for the amount. AddExpectedBoxes joins these steps and adds signed
 * amounts to totals that the caller keeps across documents. A tens digit without an amount rule
 * raises an exception instead of counting as zero.
 */
#include "tests/road/expected_return_boxes.h"

#include <QFile>
#include <QTextStream>
#include <cmath>
#include <stdexcept>

namespace road {

namespace {

// Feeds the deductible VAT D of each line. At 100, D equals V apart from rounding, so the
// non-deductible part of a purchase comes to zero: with V 21, V - D is 0.
constexpr double kDeductiblePercent = 100;

// Only builds the exception; the caller has to write throw in front of it, or nothing is raised.
std::runtime_error Failure(const QString& text) { return std::runtime_error(text.toStdString()); }

// The amount of a basis box for transactions from 2014: B the line's amount, V its VAT, D its
// deductible VAT, t the tens digit of the box code.
double BasisAmount(int t, bool In, double B, double V, double D) {
  if (t == 3) return std::fabs(B + V);
  // Purchases split the basis by the deductible share D / V. A line without VAT has no such share
  // and would divide by zero, so it falls through to the plain rules below. With B 100, V 21 and D
  // 21, digit 4 gives 100 and digits 5 and 6 give 0; with D 10.5 they would give 50, 50 and 60.5.
  if ((t == 4 || t == 5 || t == 6) && V != 0 && In) {
    if (t == 4) return std::fabs(B * D / V);
    if (t == 5) return std::fabs((1 - D / V) * B);
    return std::fabs((1 - D / V) * B + (V - D));
  }
  if (t == 4) return std::fabs(B);
  if (t == 5 || t == 6) return 0;
  if (t == 0 || t == 1) return std::fabs(B);
  throw Failure(QStringLiteral("no amount rule for basis boxes of tens digit %1").arg(t));
}

// On a purchase, digits 4 and 5 divide V between them, as D and V - D; on a sale digit 4 takes all
// of V. The result carries no sign, as in BasisAmount: the minus comes from the box list.
double VATAmount(int t, bool In, double V, double D) {
  if (t == 2 && In) return std::fabs(D);
  if (t == 4) return In ? std::fabs(D) : std::fabs(V);
  if (t == 5) return In ? std::fabs(V - D) : 0;
  if (t == 0 || t == 1 || t == 2) return std::fabs(V);
  throw Failure(QStringLiteral("no amount rule for VAT boxes of tens digit %1").arg(t));
}

}  // namespace

const std::vector<TRoadVATCode>& RoadVATCodes() {
  // The combinations are those of the Belgian and Dutch tables for each kind of transaction:
  // for example Belgian domestic sales at 21 % fill boxes 03 and 54 (combination 4), their credit
  // notes 49 and 64 (12); Dutch intra-EU acquisitions fill 4b and 5b (23), their credits the same
  // boxes negated (43).
  static const std::vector<TRoadVATCode> codes = {
      {"BEV21", "BE", "SAL", 21, 0, 4, 12},  {"BEV06", "BE", "SAL", 6, 0, 2, 12},
      {"BEV00", "BE", "EXE", 0, 0, 1, 101},  {"BEICS", "BE", "ICS", 0, 0, 6, 13},
      {"BESER", "BE", "ICS", 0, 0, 9, 13},   {"BEEXP", "BE", "EXP", 0, 0, 8, 11},
      {"BEP21", "BE", "PUR", 21, 1, 21, 41}, {"BEP06", "BE", "PUR", 6, 1, 21, 41},
      {"BEICA", "BE", "ICA", 21, 1, 22, 42}, {"BERCS", "BE", "ICA", 21, 1, 63, 83},
      {"BEIMP", "BE", "IMP", 21, 1, 24, 44}, {"NLV21", "NL", "SAL", 21, 0, 1, 11},
      {"NLV06", "NL", "SAL", 6, 0, 2, 12},   {"NLV00", "NL", "EXE", 0, 0, 5, 15},
      {"NLICS", "NL", "ICS", 0, 0, 7, 17},   {"NLSER", "NL", "ICS", 0, 0, 7, 17},
      {"NLEXP", "NL", "EXP", 0, 0, 6, 16},   {"NLP21", "NL", "PUR", 21, 1, 20, 40},
      {"NLP06", "NL", "PUR", 6, 1, 20, 40},  {"NLICA", "NL", "ICA", 21, 1, 23, 43},
      {"NLRCS", "NL", "ICA", 21, 1, 23, 43}, {"NLIMP", "NL", "IMP", 21, 1, 22, 42},
  };
  return codes;
}

// The pointer leads into the static table of RoadVATCodes, so it stays valid until the program
// ends and must not be freed.
const TRoadVATCode* FindRoadVATCode(const QString& Code) {
  for (const TRoadVATCode& c : RoadVATCodes())
    if (c.Code == Code) return &c;
  return nullptr;
}

TCountryBoxTables::TCountryBoxTables(const QString& TablesFolder) {
  for (const char* country : {"be", "nl"}) {
    QFile file(TablesFolder + u'/' + QString::fromLatin1(country) + QStringLiteral("/boxes.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
      throw Failure(QStringLiteral("cannot read ") + file.fileName());
    QTextStream in(&file);
    // Starts anew for each file: the first line that is neither a "#" line nor blank holds the
    // column names.
    bool header = true;
    while (!in.atEnd()) {
      const QString line = in.readLine();
      if (line.startsWith(u'#') || line.trimmed().isEmpty()) continue;
      if (header) {
        header = false;
        continue;
      }
      // combination,from,special,basis,vat
      const QStringList cells = line.split(u',');
      // The split keeps empty cells, so a row without a date or without boxes still counts five.
      if (cells.size() != 5)
        throw Failure(QStringLiteral("unexpected line in ") + file.fileName() + QStringLiteral(": ") + line);
      // Rows of a special layout (VAT groups) are not the road company's.
      if (!cells[2].isEmpty()) continue;
      TRow row;
      row.From = cells[1].isEmpty() ? QDate() : QDate::fromString(cells[1], Qt::ISODate);
      row.Basis = cells[3].split(u'|', Qt::SkipEmptyParts);
      row.VAT = cells[4].split(u'|', Qt::SkipEmptyParts);
      // The key has the country in upper case, as the VAT codes spell it, while the folders are in
      // lower case. Rows of one combination keep the order of the file, which Boxes relies on.
      rows_[{QString::fromLatin1(country).toUpper(), cells[0].toInt()}].push_back(row);
    }
  }
}

bool TCountryBoxTables::Boxes(const QString& Country, int Combination, const QDate& Day, QStringList& Basis,
                              QStringList& VAT) const {
  const auto it = rows_.find({Country, Combination});
  if (it == rows_.end()) return false;
  const TRow* valid = nullptr;
  // The last row that has begun by the day wins, so the file must list a combination's rows from
  // oldest to newest. With rows of no date, 2014 and 2022, a day in 2021 ends on the one of 2014.
  for (const TRow& row : it->second)
    if (!row.From.isValid() || row.From <= Day) valid = &row;
  if (!valid) return false;
  Basis = valid->Basis;
  VAT = valid->VAT;
  return true;
}

void AddExpectedBoxes(const dovrin::test::TGeneratedDocument& Document, const TCountryBoxTables& Tables,
                      TBoxTotals& Totals) {
  const QDate day = QDate::fromString(Document.TransactionDate, Qt::ISODate);
  // A date that cannot be read is invalid and sorts before every real day, so it is refused here
  // too.
  if (day < QDate(2014, 1, 1)) throw Failure(QStringLiteral("the amount rules here are those from 2014 on"));
  const bool credit = Document.DocumentType == 2 || Document.DocumentType == 3;
  for (const dovrin::test::TGeneratedLine& line : Document.Lines) {
    const TRoadVATCode* code = FindRoadVATCode(line.VATCode);
    if (!code) throw Failure(QStringLiteral("no set-up for VAT code ") + line.VATCode);
    const bool in = line.Flow == QLatin1String("IN");
    const double B = line.ExclVAT.at(0);
    const double V = line.VAT.at(0);
    const double D = V * kDeductiblePercent / 100;
    // The generated amounts are positive, so no line is a cancellation with its signs turned.
    if (B < 0 || V < 0) throw Failure(QStringLiteral("negative generated line amounts are not expected"));
    QStringList basis, vat;
    const int combination = credit ? code->CreditCombination : code->InvoiceCombination;
    if (!Tables.Boxes(code->Country, combination, day, basis, vat))
      throw Failure(QStringLiteral("no combination %1 in the table of %2").arg(combination).arg(code->Country));
    // Books one item of a list. Take "- 5b=121" among the VAT boxes of a purchase with V 21: the
    // blanks go, the minus becomes the sign and leaves the name, 121 / 10 is 12 and so the tens
    // digit is 2, and box 5b goes down by 21.
    auto add = [&](const QString& item, bool vatBox) {
      const int at = item.indexOf(u'=');
      QString name = item.left(at).remove(u' ');
      const int boxCode = item.mid(at + 1).toInt();
      // Boxes of VAT groups (period digit 5) are not the road company's.
      if (boxCode % 10 == 5) return;
      const double sign = name.startsWith(u'-') ? -1 : 1;
      if (sign < 0) name.remove(0, 1);
      const int t = (boxCode / 10) % 10;
      const double amount = vatBox ? VATAmount(t, in, V, D) : BasisAmount(t, in, B, V, D);
      // A box met for the first time starts at zero. When a later item or line raises an
      // exception, what was added before it stays in Totals.
      Totals[{code->Country, name, vatBox}] += sign * amount;
    };
    for (const QString& item : basis) add(item, false);
    for (const QString& item : vat) add(item, true);
  }
}

}  // namespace road
