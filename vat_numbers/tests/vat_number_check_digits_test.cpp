/*
 * Runs CheckVATNumberCheckDigits over a table of accepted and refused numbers per country, then
 * over empty, overlong and non-ASCII texts. One table function feeds two tests: the first expects
 * True for the valid list, the second False for the invalid one. A new rule or branch is covered
 * by adding numbers to its country's row, with no change to the loops.
 */
#include "vat_numbers/vat_number_check_digits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Numbers of each country: valid ones first, then a wrong check digit or letter, a wrong
// length, a bad character in place of a digit and a doubled prefix. The valid numbers are
// published numbers of companies and the examples of the national descriptions, each
// confirmed with the national rule independently of this code.
struct CountryCases {
  // Only a label for the failure messages. The function under test takes the prefix from the
  // number itself, so the Greek row can mix EL and GR.
  const char* country;
  std::vector<const char*> valid;
  std::vector<const char*> invalid;
};

// Some entries hang on one branch. BG7523169263 has the weighted sum 158 and would need the check
// digit 7, but its personal-number sum 234 leaves 3 modulo 11, which matches. NL000099998B57 fails
// the modulo-11 test, 5 against 8, and passes MOD 97-10. IT00000000000 has a correct check digit
// and is refused for its zero groups; CZ95123890 has one too and is refused for its leading 9.
const std::vector<CountryCases>& Countries() {
  // A function-local static is built once, on the first call, so both tests share one table.
  // CH123456 stands among the refused numbers because six digits pass only while the current date
  // lies before 2013.
  static const std::vector<CountryCases> cases = {
      {"AT", {"ATU13585627", "ATU12345675", "atu12345675", "ATu12345675"},
       {"ATU13585628", "ATU1358562", "ATU1358S627", "ATATU13585627", "AT013585627"}},
      {"BE", {"BE0403019261", "BE 0776.091.951", "BE1000000021"},
       {"BE0403019262", "BE040301926", "BE04030I9261", "BEBE0403019261", "BE2000000042"}},
      {"BG", {"BG175074752", "BG7523169263"},
       {"BG7523169264", "BG17507475", "BG17507475A", "BGBG175074752"}},
      {"CY", {"CY10259033P", "CY10000000D", "CY10000000d"},
       {"CY10259033Q", "CY1025903P", "CY20000000D", "CY1025A033P", "CY102590331", "CYCY10259033P"}},
      {"CZ", {"CZ25123891", "CZ7103192745", "CZ0301010006", "CZ640903926", "CZ521231123"},
       {"CZ25123892", "CZ95123890", "CZ7103192746", "CZ7102302744", "CZ2512389", "CZ2512389A", "CZCZ25123891"}},
      {"DE", {"DE136695976", "DE123456788"},
       {"DE136695977", "DE123456789", "DE13669597", "DE1366959O6", "DEDE136695976"}},
      {"DK", {"DK13585628", "DK 13 58 56 28"}, {"DK13585629", "DK1358562", "DK1358562B", "DKDK13585628"}},
      {"EE", {"EE100931558"}, {"EE100931559", "EE10093155", "EE10093I558", "EEEE100931558"}},
      {"EL", {"EL094259216", "GR094259216"},
       {"EL094259217", "GR094259217", "EL09425921", "GR09425921", "EL0942S9216", "ELEL094259216"}},
      {"ES", {"ESA13585625", "ES12345678Z", "es12345678z", "ESX2482300W", "ESY1234567X", "ESB58378431"},
       {"ESA13585626", "ES12345678A", "ESX2482300X", "ESA1358562", "ESA1358S625", "ESESA13585625", "ESL1234567A"}},
      {"FI", {"FI20774740"}, {"FI20774741", "FI2077474", "FI2077474O", "FIFI20774740"}},
      {"FR", {"FR40303265045", "FR32123456789", "FR K7399859412", "FR4Z123456782"},
       {"FR41303265045", "FR4030326504", "FRI7399859412", "FR40303Z65045", "FRFR40303265045"}},
      {"GB", {"GB980780684", "GB980 7806 84", "GBGD001", "GBHA500", "GB980780684001"},
       {"GB980780685", "GB98078068", "GBGD500", "GBHA499", "GB0980780684", "GB98078O684", "GBGB980780684"}},
      {"HR", {"HR33392005961", "HR12345678903"},
       {"HR33392005962", "HR3339200596", "HR3339200S961", "HRHR33392005961"}},
      {"HU", {"HU12892312", "HU10000070"},
       {"HU12892313", "HU10000075", "HU02892312", "HU1289231", "HU1289Z312", "HUHU12892312"}},
      {"IE", {"IE6433435F", "IE8D79739I", "ie8d79739i", "IE1234567FA"},
       {"IE6433435G", "IE8D79739J", "IE643343F", "IE6433A35F", "IEIE6433435F"}},
      {"IT", {"IT00743110157"}, {"IT00743110158", "IT0074311015", "IT0074311O157", "ITIT00743110157",
                                  "IT00000000000"}},
      {"LT", {"LT119511515", "LT100001919017"},
       {"LT119511516", "LT100001919018", "LT11951151", "LT11951I515", "LTLT119511515"}},
      {"LU", {"LU15027442"}, {"LU15027443", "LU1502744", "LU1502744Z", "LULU15027442"}},
      {"LV", {"LV40003521600", "LV40000000000", "LV15038512345", "LV32503511782"},
       {"LV40003521601", "LV31028512345", "LV4000352160", "LV4000352160O", "LVLV40003521600"}},
      {"MT", {"MT11679112"}, {"MT11679113", "MT1167911", "MT1167911Z", "MTMT11679112"}},
      {"NL", {"NL004495445B01", "nl004495445b01", "NL000099998B57"},
       {"NL004495446B01", "NL000099998B58", "NL004495445C01", "NL004495445B0", "NL00449544SB01", "NLNL004495445B01"}},
      {"PL", {"PL8567346215"}, {"PL8567346216", "PL856734621", "PL856734621S", "PLPL8567346215"}},
      {"PT", {"PT501964843"}, {"PT501964844", "PT50196484", "PT5O1964843", "PTPT501964843"}},
      {"RO", {"RO18547290", "RO1234567897", "RO12"},
       {"RO1234567898", "RO1", "RO12345678901", "RO1854729O", "RORO1234567897"}},
      {"SE", {"SE123456789701"},
       {"SE123456789801", "SE123456789702", "SE12345678970", "SE1234567897O1", "SESE123456789701"}},
      {"SI", {"SI50223054"}, {"SI50223055", "SI5022305", "SI5022305A", "SISI50223054"}},
      {"SK", {"SK2022749619", "SK0012345679", "SK7512311234"},
       {"SK0012345676", "SK7502301234", "SK202274961", "SK202274961A", "SKSK2022749619"}},
      {"CH", {"CHE123456789", "CHe123456789", "CHE123456789mwst", "CHE123456789TVA", "CHE123456789iva"},
       {"CH123456", "CHE12345678", "CHE123456789MWS", "CHX123456789", "CHE12345678A"}},
      {"NO", {"NO123456789", "NO 123 456 789 mva", "NO123456789MVA"}, {"NO12345678", "NO12345678A", "NONO123456789"}},
      {"SG", {"SGM12345678X", "SGMR12345678", "SG123456789A", "SGf123456789"},
       {"SG1234567890", "SGX12345678A", "SGM1234567"}},
      {"others", {"AL J12345678A", "AU12345678901", "CA123456789RT0001", "RU12AB56CD90", "RSABCDEFGH", "XX12A",
                  "XI123456789", "US123"},
       {"ALJ123456789", "AU1234567890A", "CA123456789R10001", "RU123", "XXABC", "XX1", "X"}},
  };
  return cases;
}

TEST(CheckVATNumberCheckDigits, AcceptsValidNumbersOfEveryCountry) {
  // EXPECT lets the loop go on after a mismatch where ASSERT would end the test, so one run
  // reports every misjudged number of the list.
  for (const auto& country : Countries())
    for (const char* number : country.valid)
      EXPECT_TRUE(CheckVATNumberCheckDigits(QString::fromUtf8(number))) << country.country << ": " << number;
}

TEST(CheckVATNumberCheckDigits, RefusesWrongCheckDigitsLengthsCharactersAndDoubledPrefixes) {
  for (const auto& country : Countries())
    for (const char* number : country.invalid)
      EXPECT_FALSE(CheckVATNumberCheckDigits(QString::fromUtf8(number))) << country.country << ": " << number;
}

TEST(CheckVATNumberCheckDigits, EmptyAndSeparatorOnlyTextsAreValid) {
  EXPECT_TRUE(CheckVATNumberCheckDigits(QString()));
  // The outer blanks are trimmed and the rest are separators, so nothing is left and the text
  // counts as empty, not as a number with a bad prefix.
  EXPECT_TRUE(CheckVATNumberCheckDigits(QStringLiteral(" ./-:; ")));
}

TEST(CheckVATNumberCheckDigits, NeverRaisesOnOddInput) {
  // The texts probe the buffer and index limits: DE and GBGD are too short for the fixed positions
  // of their rules, the number parts of 498, 80 and 63 characters exceed the 40 that are kept, and
  // the accented letters are neither digits nor key letters.
  const QString odd[] = {QStringLiteral("DE"), QStringLiteral("FR\u00e9\u00e9123456789"), QString(500, u'9'),
                         QStringLiteral("ES") + QString(80, u'Z'), QStringLiteral("NO") + QString(60, u'M') + "MVA",
                         QStringLiteral("LV99999999999"), QStringLiteral("GBGD")};
  for (const QString& text : odd) EXPECT_NO_THROW(CheckVATNumberCheckDigits(text)) << text.left(20).toStdString();
  // Eleven characters satisfy the French length, so the refusal comes from the two key characters,
  // whose value is -1.
  EXPECT_FALSE(CheckVATNumberCheckDigits(QStringLiteral("FR\u00e9\u00e9123456789")));
  // An unknown prefix has no upper length limit, and digits are noted while the text is read, so
  // 500 characters pass although the buffer keeps 40.
  EXPECT_TRUE(CheckVATNumberCheckDigits(QStringLiteral("XX") + QString(500, u'9')));
}

}  // namespace
