#pragma once
// Names of the cases of the parameterized table tests: what a row checks, as country or region code,
// ID and date, in letters, digits and "_" only, and each name once.

#include <QDate>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "foundation/country.h"
#include "foundation/date_time.h"

namespace case_names {

// A number in a name: "Minus1" for -1.
inline std::string Number(long long n) { return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n); }

inline std::string Country(TCountry country) { return CountryToCode(country).toStdString(); }

// A date in a name: "20100401", with "T2359" where the time is not midnight; "Day0" and "DayMinus1000"
// for serials outside the calendar years the tables know.
inline std::string Date(TDateTime date) {
  const long long minutes = std::llround(date * 1440);
  const long long days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
  const long long minuteOfDay = minutes - days * 1440;
  std::string out;
  if (days < 2)
    out = "Day" + Number(days);
  else
    out = SerialEpoch().addDays(days).toString(QStringLiteral("yyyyMMdd")).toStdString();
  if (minuteOfDay != 0) {
    const int h = int(minuteOfDay / 60), m = int(minuteOfDay % 60);
    out += "T" + std::string(h < 10 ? "0" : "") + std::to_string(h) + (m < 10 ? "0" : "") + std::to_string(m);
  }
  return out;
}

// Only letters, digits and "_": anything else becomes "_".
inline std::string Clean(std::string name) {
  for (char& ch : name)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) ch = '_';
  return name;
}

// The name of every row; where rows share a name, the second and later ones end in "_2", "_3", ...
template <typename Row>
std::vector<std::string> Unique(std::span<const Row> rows, const std::function<std::string(const Row&)>& name) {
  std::vector<std::string> names;
  std::map<std::string, int> seen;
  for (const Row& row : rows) {
    std::string n = Clean(name(row));
    const int count = ++seen[n];
    names.push_back(count == 1 ? n : n + "_" + std::to_string(count));
  }
  return names;
}

}  // namespace case_names
