#include "reporting_document/document/statutory_vat_rates.h"

#include "platform/exception.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace {

// One row per set of countries and regions with the same rates. Per letter its values, the first
// one undated (it applies from the beginning) or dated ("19 from 2001-01-01": on and after that
// day); a letter whose first value is dated has no rate before that date, and a dated -1 ends a
// rate. The table ends with the changes of 2015-01-01.
struct TRateRow {
  const char* Countries;
  const char* Rates;
};

constexpr TRateRow kRateRows[] = {
    {"BE", "S 21; R 6; M 12; Z 0"},
    {"DK", "S 25; Z 0"},
    {"NL", "S 17.5 from 2000-01-01, 19 from 2001-01-01, 21 from 2012-10-01; R 6"},
    {"FR MC FRMO",
     "S 20.6 from 2000-01-01, 19.6 from 2000-04-01, 20 from 2014-01-01; R 5.5; "
     "M 7 from 2012-01-01, 10 from 2014-01-01; L 2.1"},
    {"LU", "S 15, 17 from 2015-01-01; R 6, 8 from 2015-01-01; M 12, 14 from 2015-01-01; L 3"},
    {"IT", "S 20, 21 from 2011-09-17, 22 from 2013-10-01; R 10; L 4"},
    {"IE",
     "S 20 from 2000-01-01, 21 from 2002-03-01, 21.5 from 2008-12-01, 21 from 2010-01-01, 23 from 2012-01-01; "
     "R 12.5 from 2000-01-01, 13.5 from 2003-01-01; M 9 from 2011-07-01; "
     "L 4 from 2000-01-01, 4.2 from 2000-03-01, 4.3 from 2001-01-01, 4.4 from 2004-01-01, 4.8 from 2005-01-01; Z 0"},
    {"FI",
     "S 22, 23 from 2010-07-01, 24 from 2013-01-01; R 8, 9 from 2010-07-01, 10 from 2013-01-01; "
     "M 17, 12 from 2009-10-10, 13 from 2010-07-01, 14 from 2013-01-01; Z 0"},
    {"AT", "S 20; R 10; M 12"},
    {"GB", "S 17.5, 15 from 2008-12-01, 17.5 from 2010-01-01, 20 from 2011-01-04; R 5; Z 0"},
    {"PT",
     "S 17 from 2000-01-01, 19 from 2002-06-05, 21 from 2005-07-01, 20 from 2008-07-01, 21 from 2010-07-01, "
     "23 from 2011-01-01; R 5, 6 from 2010-07-01; M 12, 13 from 2010-07-01"},
    {"ES ESAN ESCM ESNV ESVZ ESGP ESLV",
     "S 16, 18 from 2010-07-01, 21 from 2012-09-01; "
     "R 7, 8 from 2010-07-01, 10 from 2012-09-01; L 4"},
    {"GR GRAT",
     "S 18, 19 from 2005-04-02, 21 from 2010-03-15, 23 from 2010-07-01; "
     "R 8, 9 from 2005-04-02, 10 from 2010-03-15, 11 from 2010-07-01, 13 from 2011-01-01; "
     "L 4, 4.5 from 2005-04-02, 5 from 2010-03-15, 5.5 from 2010-07-01, 6.5 from 2011-01-01"},
    {"DE", "S 16, 19 from 2007-01-01; R 7; X 16"},
    {"SE", "S 25; R 6; M 12; Z 0"},
    {"AL AM", "S 20; Z 0"},
    {"DZ", "S 17; R 7"},
    {"AG", "S 15; R 12.5"},
    {"AR", "S 21; R 10.5"},
    {"AU", "S 10; R 5.5; Z 0"},
    {"AZ BJ BF BI TD CI GE GN IL ML RW SN TZ TG UG", "S 18"},
    {"BD ET GW NA NI TT TM", "S 15"},
    {"BB", "S 17.5; R 7.5; Z 0"},
    {"BY", "S 20; R 10"},
    {"BO SV NP", "S 13"},
    {"BA KN", "S 17; Z 0"},
    {"BW EC GT PH LK", "S 12; Z 0"},
    {"BG", "S 20; R 7, 9 from 2011-04-01; Z 0"},
    {"KH EG ID LA LB MN SD SR", "S 10"},
    {"CM", "S 19.25"},
    {"CV", "S 15; L 6"},
    {"CF", "S 19; L 5"},
    {"CL NE", "S 19"},
    {"CN", "S 17; M 13; Z 0"},
    {"CO", "S 16; R 10; L 1.6; Z 0"},
    {"KM", "S 25; R 5"},
    {"CG GY JO KE", "S 16"},
    {"CR", "S 13; R 10; L 5"},
    {"HR",
     "S 22, 23 from 2009-08-01, 25 from 2012-03-01; R 5 from 2013-01-01, 10 from 2013-07-01, 13 from 2014-01-01; "
     "M 10 from 2006-01-01, -1 from 2013-07-01; L 5 from 2013-07-01; Z 0, -1 from 2013-07-01"},
    {"CY", "S 15, 17 from 2012-03-01, 18 from 2013-01-14, 19 from 2014-01-13; R 5; M 8, 9 from 2014-01-13; Z 0"},
    {"CZ",
     "S 22, 19 from 2004-05-01, 20 from 2010-01-01, 21 from 2013-01-01; "
     "R 5, 9 from 2008-01-01, 10 from 2010-01-01, 14 from 2012-01-01, 15 from 2013-01-01; M 10 from 2015-01-01"},
    {"DM", "S 15; R 10"},
    {"DO PE", "S 18; Z 0"},
    {"EE", "S 18, 20 from 2009-07-01; R 5, 9 from 2009-01-01"},
    {"FJ MU ZW", "S 15; Z 0"},
    {"GA", "S 18; L 10"},
    {"GH VU", "S 12.5"},
    {"GD", "S 15; L 10; Z 0"},
    {"HU",
     "S 25, 20 from 2006-01-10, 25 from 2009-07-01, 27 from 2012-01-01; R 12, 5 from 2004-05-01; "
     "M 15 from 2004-05-01, -1 from 2006-09-01, 18 from 2009-07-01"},
    {"IS", "S 24.5, 25.5 from 2013-01-01; R 14; L 7 from 2013-01-01; Z 0"},
    {"IN", "S 12.5; R 4; L 1; Z 0"},
    {"JM", "S 16.5; R 10; Z 0"},
    {"JP TW", "S 5; Z 0"},
    {"KZ", "S 12"},
    {"KR PG", "S 10; Z 0"},
    {"KG MG TJ UZ", "S 20"},
    {"LV",
     "S 18, 21 from 2009-01-01, 22 from 2011-01-01, 21 from 2012-07-01; "
     "R 9, 5 from 2004-05-01, 10 from 2009-01-01, 12 from 2011-01-01"},
    {"LS", "S 14; L 5"},
    {"LI", "S 8; R 3.8; L 2.5"},
    {"LT", "S 18, 19 from 2009-01-01, 21 from 2009-09-01; R 9; L 5"},
    {"MK", "S 18; L 5"},
    {"MW", "S 16.5"},
    {"MT", "S 15, 18 from 2005-01-10; R 5; M 7 from 2011-01-01; Z 0"},
    {"MR", "S 14"},
    {"MX", "S 16; R 11"},
    {"MD", "S 20; R 8; L 6; Z 0"},
    {"MA", "S 20; R 10; M 14; L 7; Z 0"},
    {"MZ", "S 17"},
    {"NO", "S 25; R 8; M 14, 15 from 2012-01-01; Z 0"},
    {"NZ", "S 15; M 13"},
    {"NG NU YE", "S 5"},
    {"OM", "S 25"},
    {"PK ZM", "S 16; Z 0"},
    {"PA SG", "S 7"},
    {"PY", "S 10; L 5"},
    {"PL", "S 22, 23 from 2011-01-01; R 7, 8 from 2011-01-01; L 3, 5 from 2011-01-01; Z 0"},
    {"RO", "S 19, 24 from 2010-07-01; R 9; L 5"},
    {"RU", "S 18; M 10; Z 0"},
    {"SC", "S 15; R 7; M 10; Z 0"},
    {"SK", "S 19, 20 from 2011-01-01; R 10 from 2007-01-01"},
    {"SI", "S 20, 22 from 2013-07-01; R 8.5, 9.5 from 2013-07-01"},
    {"ZA", "S 14; Z 0"},
    {"CH",
     "S 7.5 from 2000-01-01, 7.6 from 2001-01-01, 8 from 2011-01-01; "
     "R 2.3 from 2000-01-01, 2.4 from 2001-01-01, 2.5 from 2011-01-01; "
     "M 3.5 from 2000-01-01, 3.6 from 2001-01-01, 3.8 from 2011-01-01; Z 0"},
    {"TH", "S 7; Z 0"},
    {"TN", "S 18; R 6; M 12; Z 0"},
    {"TR", "S 18; R 8; L 1; Z 0"},
    {"UA", "S 20, 17 from 2015-01-01; Z 0"},
    {"UY", "S 22; R 10"},
    {"VE", "S 12; R 8"},
    {"VN", "S 10; L 5; Z 0"},
    {"ESGC",
     "S 20, 7 from 2014-01-01; R 9, 9.5 from 2012-07-01; M 13, 13.5 from 2012-07-01; "
     "L 5, 7 from 2012-07-01, -1 from 2014-01-01; T 35, 20 from 2014-01-01; U 2, 3 from 2012-07-01; Z 0"},
    {"FRCO", "S 19.6, 20 from 2014-01-01; R 5.5; M 13; L 2.1; T 8, 10 from 2014-01-01; U 0.9"},
    {"FRDO", "S 8.5; R 2.1; L 2.1; T 1.05; U 1.75"},
    {"PTMA",
     "S 15, 16 from 2011-01-01, 22 from 2012-04-01; R 4, 5 from 2012-04-01; "
     "M 8, 9 from 2010-07-01, 12 from 2012-04-01"},
    {"PTAZ",
     "S 15, 16 from 2011-01-01, 18 from 2014-01-01; R 4, 5 from 2014-01-01; "
     "M 8, 9 from 2010-07-01, 10 from 2014-01-01"},
    {"GREZ",
     "S 13, 16 from 2010-07-01; R 6, 8 from 2010-07-01, 9 from 2011-01-01; "
     "L 3, 4 from 2010-07-01, 5 from 2011-01-01"},
    {"CS", "S 18; R 8"},
    {"RS", "S 20; R 10; Z 0"},
    {"ME", "S 19; R 7; Z 0"},
};

constexpr char kLetters[] = "SRMLZTUX";
constexpr int kLetterCount = 8;

// One value of a letter from a day on (MinDate when it applies from the beginning).
struct TRateStep {
  TDateTime From;
  double Rate;
};

constexpr TDateTime kBeginning = -1.0e9;

using TCountryRates = std::array<std::vector<TRateStep>, kLetterCount>;

int LetterIndex(QChar Letter) {
  for (int i = 0; i < kLetterCount; ++i)
    if (Letter == QLatin1Char(kLetters[i])) return i;
  return -1;
}

TDateTime ParseStepDate(const QString& Text) {
  const QStringList p = Text.split(u'-');
  return EncodeDate(p.value(0).toInt(), p.value(1).toInt(), p.value(2).toInt());
}

// The rates of every country, by ordinal; built from the rows once.
const std::vector<TCountryRates>& RatesByCountry() {
  static const std::vector<TCountryRates> table = [] {
    std::vector<TCountryRates> t(kCountryCount + 1);
    for (const TRateRow& row : kRateRows) {
      TCountryRates rates;
      for (const QString& part : QString::fromLatin1(row.Rates).split(u';', Qt::SkipEmptyParts)) {
        const QString entry = part.trimmed();
        const int letter = LetterIndex(entry.at(0));
        if (letter < 0) throw Exception(QStringLiteral("Unknown VAT rate type in ") + entry);
        for (const QString& step : entry.mid(1).split(u',')) {
          const QStringList words = step.trimmed().split(u' ', Qt::SkipEmptyParts);
          const bool dated = words.size() == 3 && words.at(1) == QLatin1String("from");
          if (!dated && words.size() != 1) throw Exception(QStringLiteral("Unreadable VAT rate step: ") + step);
          // An undated value (only ever the first) holds from the beginning of time.
          rates[letter].push_back({dated ? ParseStepDate(words.at(2)) : kBeginning, words.at(0).toDouble()});
        }
      }
      for (const QString& code : QString::fromLatin1(row.Countries).split(u' ', Qt::SkipEmptyParts)) {
        const TCountry country = CodeToCountry(code);
        if (country == laNoCountry) throw Exception(QStringLiteral("Unknown country in the VAT rates: ") + code);
        t[country] = rates;
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

double GetStatutoryVATRate(TCountry Country, QChar RateType, TDateTime Date) {
  const int letter = LetterIndex(RateType);
  if (letter < 0 || Country >= kCountryCount) return -1;
  double rate = -1;
  for (const TRateStep& step : RatesByCountry()[Country][letter]) {
    if (step.From > Date) break;
    rate = step.Rate;
  }
  return rate;
}

QChar DetectVATRateType(TCountry Country, double VATRate, TDateTime Date, double Tolerance) {
  auto within = [&](double r) { return r - Tolerance < VATRate && VATRate < r + Tolerance; };
  for (const char letter : {'Z', 'L', 'R', 'M', 'T', 'U', 'S'}) {
    const double r = GetStatutoryVATRate(Country, QLatin1Char(letter), Date);
    // -1 means that no such rate is known, not a rate of -1 %.
    if (r >= 0 && within(r)) return QLatin1Char(letter);
  }
  if (Country == laDE && (within(19) || within(16) || within(3))) return QLatin1Char('S');
  return QChar(0);
}
