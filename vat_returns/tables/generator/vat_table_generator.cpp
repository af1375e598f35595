// Build-time generator of the VAT-return tables: reads the CSV data of every country and region
// listed in countries.csv (each folder holds boxes.csv and transactions.csv), the legacy French box
// layout and the VAT-code letters, checks them, and writes one C++ source with the tables as sorted
// constant arrays plus a header declaring the per-country table functions.
//
// Usage: vat_table_generator <tables source folder> <output folder>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kFromBeginning = INT32_MIN;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CsvRow {
  int Line = 0;
  std::vector<std::string> Cells;
};

struct CsvFile {
  std::string Path;
  std::string Title;  // the first line: what the file holds
  std::vector<CsvRow> Rows;
};

[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
  throw Failure(path + ":" + std::to_string(line) + ": " + what);
}

// Splits one CSV line; double quotes group a cell and "" stands for one quote inside it.
std::vector<std::string> SplitCsvLine(const std::string& text, const std::string& path, int line) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  bool wasQuoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cell += c;
      }
    } else if (c == '"') {
      if (!cell.empty() || wasQuoted) Fail(path, line, "a quote inside an unquoted cell");
      quoted = true;
      wasQuoted = true;
    } else if (c == ',') {
      cells.push_back(cell);
      cell.clear();
      wasQuoted = false;
    } else {
      if (wasQuoted) Fail(path, line, "text after a closing quote");
      cell += c;
    }
  }
  if (quoted) Fail(path, line, "an unclosed quote");
  cells.push_back(cell);
  return cells;
}

// Reads a data file: the first line starts with "#" and says what the file holds, the second line
// is the column header; further lines starting with "#" and empty lines are skipped.
CsvFile ReadCsv(const fs::path& file, const std::vector<std::string>& header) {
  CsvFile result;
  result.Path = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(result.Path, 0, "cannot be opened");
  std::string text;
  int line = 0;
  bool headerSeen = false;
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (line == 1) {
      if (text.rfind("# ", 0) != 0 || text.size() < 3)
        Fail(result.Path, line, "the first line must say what the file holds (\"# ...\")");
      result.Title = text.substr(2);
      continue;
    }
    if (text.empty() || text[0] == '#') continue;
    auto cells = SplitCsvLine(text, result.Path, line);
    if (!headerSeen) {
      if (cells != header) {
        std::string expected;
        for (const auto& h : header) expected += (expected.empty() ? "" : ",") + h;
        Fail(result.Path, line, "the column header must be " + expected);
      }
      headerSeen = true;
      continue;
    }
    if (cells.size() != header.size()) Fail(result.Path, line, "expected " + std::to_string(header.size()) + " cells");
    result.Rows.push_back({line, std::move(cells)});
  }
  if (!headerSeen) Fail(result.Path, line, "no column header");
  return result;
}

std::int32_t ParseInt(const std::string& text, const CsvFile& file, int line, const char* what) {
  if (text.empty()) Fail(file.Path, line, std::string("empty ") + what);
  std::size_t i = 0;
  if (text[0] == '-') i = 1;
  if (i == text.size()) Fail(file.Path, line, std::string("bad ") + what + ": " + text);
  for (std::size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') Fail(file.Path, line, std::string("bad ") + what + ": " + text);
  const long long value = std::stoll(text);
  if (value < INT32_MIN || value > INT32_MAX) Fail(file.Path, line, std::string(what) + " out of range");
  return static_cast<std::int32_t>(value);
}

std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// "yyyy-mm-dd" to the whole-day serial counted from 1899-12-30; the empty text is the beginning.
std::int64_t ParseFrom(const std::string& text, const CsvFile& file, int line) {
  if (text.empty()) return kFromBeginning;
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 ||
      d < 1 || d > 31)
    Fail(file.Path, line, "bad date (yyyy-mm-dd expected): " + text);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] || (m == 2 && d == 29 && !leap)) Fail(file.Path, line, "no such day: " + text);
  return DaysFromCivil(y, m, d) - DaysFromCivil(1899, 12, 30);
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

struct Box {
  std::string Name;
  std::int32_t Code;
};

// A box cell: entries "name=code" separated by "|", the name being the text before the first "=".
std::vector<Box> ParseBoxes(const std::string& text, const CsvFile& file, int line) {
  std::vector<Box> boxes;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('|', start);
    if (end == std::string::npos) end = text.size();
    const std::string piece = Trim(text.substr(start, end - start));
    if (!piece.empty()) {
      const auto eq = piece.find('=');
      if (eq == std::string::npos || eq == 0) Fail(file.Path, line, "box entry without name=code: " + piece);
      const std::int32_t code = ParseInt(Trim(piece.substr(eq + 1)), file, line, "box code");
      if (code < 0) Fail(file.Path, line, "negative box code: " + piece);
      boxes.push_back({piece.substr(0, eq), code});
    }
    start = end + 1;
  }
  return boxes;
}

struct BoxLayout {
  std::int64_t From;
  std::string SpecialType;
  std::vector<Box> Basis;
  std::vector<Box> VAT;
};

using BoxTable = std::map<std::int32_t, std::map<std::int64_t, BoxLayout>>;
using TransactionTable = std::map<std::int32_t, std::map<std::int64_t, std::int32_t>>;

BoxTable ReadBoxes(const fs::path& file) {
  const CsvFile csv = ReadCsv(file, {"combination", "from", "special", "basis", "vat"});
  BoxTable table;
  for (const auto& row : csv.Rows) {
    const std::int32_t id = ParseInt(row.Cells[0], csv, row.Line, "combination ID");
    const std::int64_t from = ParseFrom(row.Cells[1], csv, row.Line);
    BoxLayout layout{from, row.Cells[2], ParseBoxes(row.Cells[3], csv, row.Line),
                     ParseBoxes(row.Cells[4], csv, row.Line)};
    if (!table[id].emplace(from, std::move(layout)).second)
      Fail(csv.Path, row.Line, "combination " + std::to_string(id) + " has two layouts from the same date");
  }
  return table;
}

TransactionTable ReadTransactions(const fs::path& file) {
  const CsvFile csv = ReadCsv(file, {"transaction", "from", "combination"});
  TransactionTable table;
  for (const auto& row : csv.Rows) {
    const std::int32_t id = ParseInt(row.Cells[0], csv, row.Line, "transaction ID");
    const std::int64_t from = ParseFrom(row.Cells[1], csv, row.Line);
    const std::int32_t combination = ParseInt(row.Cells[2], csv, row.Line, "combination ID");
    if (!table[id].emplace(from, combination).second)
      Fail(csv.Path, row.Line, "transaction " + std::to_string(id) + " has two values from the same date");
  }
  return table;
}

// Decodes UTF-8 into code points; the generated literals escape everything outside printable ASCII.
std::vector<char32_t> DecodeUtf8(const std::string& s, const std::string& where) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      throw Failure(where + ": invalid UTF-8 in \"" + s + "\"");
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) throw Failure(where + ": truncated UTF-8 in \"" + s + "\"");
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) throw Failure(where + ": invalid UTF-8 in \"" + s + "\"");
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::string Literal(const std::string& utf8, const std::string& where) {
  std::string out = "u\"";
  char buffer[16];
  for (char32_t cp : DecodeUtf8(utf8, where)) {
    if (cp == '"' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp >= 0x20 && cp < 0x7F) {
      out += static_cast<char>(cp);
    } else if (cp <= 0xFFFF) {
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(cp));
      out += buffer;
    } else {
      std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(cp));
      out += buffer;
    }
  }
  return out + "\"";
}

std::string FromText(std::int64_t from) { return from == kFromBeginning ? "kFromBeginning" : std::to_string(from); }

// Writes the arrays of one box table under the given name prefix and returns the initialiser of
// its TBoxTable value.
std::string EmitBoxTable(std::ostream& out, const std::string& prefix, const BoxTable& table,
                         const std::string& where) {
  std::ostringstream combinations, layouts, boxes;
  std::size_t layoutCount = 0, boxCount = 0;
  for (const auto& [id, byDate] : table) {
    combinations << "    TBoxCombination{" << id << ", " << layoutCount << ", " << byDate.size() << "},\n";
    for (const auto& [from, layout] : byDate) {
      layouts << "    TBoxLayout{" << FromText(from) << ", " << Literal(layout.SpecialType, where) << ", " << boxCount
              << ", " << layout.Basis.size() << ", " << boxCount + layout.Basis.size() << ", " << layout.VAT.size()
              << "},\n";
      for (const auto* list : {&layout.Basis, &layout.VAT})
        for (const auto& box : *list) {
          boxes << "    TTableBox{" << Literal(box.Name, where) << ", " << box.Code << "},\n";
          ++boxCount;
        }
      ++layoutCount;
    }
  }
  out << "constexpr std::array<TBoxCombination, " << table.size() << "> k" << prefix << "Combinations{{\n"
      << combinations.str() << "}};\n";
  out << "constexpr std::array<TBoxLayout, " << layoutCount << "> k" << prefix << "Layouts{{\n"
      << layouts.str() << "}};\n";
  out << "constexpr std::array<TTableBox, " << boxCount << "> k" << prefix << "Boxes{{\n" << boxes.str() << "}};\n";
  return "TBoxTable{k" + prefix + "Combinations, k" + prefix + "Layouts, k" + prefix + "Boxes}";
}

std::string EmitTransactionTable(std::ostream& out, const std::string& prefix, const TransactionTable& table) {
  std::ostringstream rows, layouts;
  std::size_t layoutCount = 0;
  for (const auto& [id, byDate] : table) {
    rows << "    TTransactionRow{" << id << ", " << layoutCount << ", " << byDate.size() << "},\n";
    for (const auto& [from, combination] : byDate) {
      layouts << "    TTransactionLayout{" << FromText(from) << ", " << combination << "},\n";
      ++layoutCount;
    }
  }
  out << "constexpr std::array<TTransactionRow, " << table.size() << "> k" << prefix << "Rows{{\n"
      << rows.str() << "}};\n";
  out << "constexpr std::array<TTransactionLayout, " << layoutCount << "> k" << prefix << "Layouts{{\n"
      << layouts.str() << "}};\n";
  return "TTransactionTable{k" + prefix + "Rows, k" + prefix + "Layouts}";
}

struct Country {
  std::string Enumerator;  // laBE, lrFRMO
  std::string Code;        // BE, FRMO
  std::string Folder;      // be, frmo
};

std::vector<Country> ReadCountries(const fs::path& file) {
  const CsvFile csv = ReadCsv(file, {"country", "folder"});
  std::vector<Country> countries;
  std::set<std::string> seen;
  for (const auto& row : csv.Rows) {
    const std::string& e = row.Cells[0];
    if (e.size() < 4 || (e.rfind("la", 0) != 0 && e.rfind("lr", 0) != 0))
      Fail(csv.Path, row.Line, "country enumerators start with la or lr: " + e);
    const std::string code = e.substr(2);
    for (char c : code)
      if (c < 'A' || c > 'Z') Fail(csv.Path, row.Line, "bad country enumerator: " + e);
    std::string folder = row.Cells[1];
    std::string lower = code;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(c - 'A' + 'a'); });
    if (folder != lower) Fail(csv.Path, row.Line, "the folder of " + e + " must be " + lower);
    if (!seen.insert(e).second) Fail(csv.Path, row.Line, "listed twice: " + e);
    countries.push_back({e, code, folder});
  }
  return countries;
}

struct LetterRange {
  std::int32_t First, Last;
  std::string Letter;
};

void Generate(const fs::path& source, const fs::path& output) {
  const auto countries = ReadCountries(source / "countries.csv");
  fs::create_directories(output);

  std::ostringstream data;
  data << "// Generated from the CSV files of vat_returns/tables by the table generator. Do not edit.\n"
       << "#include \"vat_returns/tables/country_table_functions.h\"\n"
       << "#include \"vat_returns/tables/table_lookup.h\"\n\n"
       << "#include <array>\n\n"
       << "namespace {\n\n";
  std::vector<std::string> tableValues;
  for (const auto& country : countries) {
    const fs::path folder = source / country.Folder;
    const std::string where = (folder / "boxes.csv").string();
    const auto boxes = ReadBoxes(folder / "boxes.csv");
    const auto transactions = ReadTransactions(folder / "transactions.csv");
    data << "// " << country.Enumerator << "\n";
    const std::string boxValue = EmitBoxTable(data, country.Code + "Box", boxes, where);
    const std::string transactionValue = EmitTransactionTable(data, country.Code + "Transaction", transactions);
    data << "constexpr TCountryTables k" << country.Code << "Tables{" << country.Enumerator << ", u\"" << country.Code
         << "\", " << boxValue << ", " << transactionValue << "};\n\n";
    tableValues.push_back("k" + country.Code + "Tables");
  }

  const fs::path legacyPath = source / "legacy_fr_boxes.csv";
  const auto legacy = ReadBoxes(legacyPath);
  const std::string legacyValue = EmitBoxTable(data, "LegacyFR", legacy, legacyPath.string());
  data << "constexpr TBoxTable kLegacyFRTable = " << legacyValue << ";\n\n";

  // VAT-code letters: ranges expanded to one sorted entry per transaction ID.
  const CsvFile letters = ReadCsv(source / "vat_code_letters.csv", {"first", "last", "letter"});
  std::map<std::int32_t, std::string> letterOf;
  for (const auto& row : letters.Rows) {
    const auto first = ParseInt(row.Cells[0], letters, row.Line, "transaction ID");
    const auto last = ParseInt(row.Cells[1], letters, row.Line, "transaction ID");
    const auto cps = DecodeUtf8(row.Cells[2], letters.Path);
    if (cps.size() != 1 || cps[0] > 0xFFFF) Fail(letters.Path, row.Line, "a letter is one character");
    if (last < first) Fail(letters.Path, row.Line, "a range ends before it starts");
    for (std::int64_t id = first; id <= last; ++id)
      if (!letterOf.emplace(static_cast<std::int32_t>(id), row.Cells[2]).second)
        Fail(letters.Path, row.Line, "transaction " + std::to_string(id) + " has two letters");
  }
  data << "constexpr std::array<TVATCodeLetter, " << letterOf.size() << "> kLetters{{\n";
  for (const auto& [id, letter] : letterOf)
    data << "    TVATCodeLetter{" << id << ", " << Literal(letter, letters.Path) << "[0]},\n";
  data << "}};\n\n";

  data << "constexpr std::array<TCountryTables, " << countries.size() << "> kAllTables{{\n";
  for (const auto& value : tableValues) data << "    " << value << ",\n";
  data << "}};\n\n";
  data << "constexpr std::array<const TCountryTables*, kCountryCount> kRegistry = [] {\n"
       << "  std::array<const TCountryTables*, kCountryCount> registry{};\n"
       << "  for (const auto& tables : kAllTables) registry[tables.Country] = &tables;\n"
       << "  return registry;\n"
       << "}();\n\n"
       << "}  // namespace\n\n"
       << "std::span<const TCountryTables> AllCountryTables() { return kAllTables; }\n"
       << "const TCountryTables* FindCountryTables(TCountry Country) {\n"
       << "  return static_cast<unsigned>(Country) < kRegistry.size() ? kRegistry[Country] : nullptr;\n"
       << "}\n"
       << "const TBoxTable& LegacyFrenchBoxTable() { return kLegacyFRTable; }\n"
       << "std::span<const TVATCodeLetter> VATCodeLetterTable() { return kLetters; }\n\n";

  std::ostringstream header;
  header << "#pragma once\n"
         << "// Generated by the table generator: the box table and the transaction table of every country\n"
         << "// and region with a VAT return, as plain functions named after the country code.\n\n"
         << "#include \"foundation/date_time.h\"\n"
         << "#include \"vat_returns/tables/box_list.h\"\n\n"
         << "#include <QString>\n\n";
  for (const auto& country : countries) {
    const std::string& c = country.Code;
    header << "void GetReturn_" << c
           << "(TBoxList* BasisBoxes, TBoxList* VATBoxes, int CombinationID, TDateTime StartDate, "
              "QString& SpecialType);\n"
           << "void GetCombination_" << c << "(int TransactionID, int& CombinationID, TDateTime StartDate);\n";
    data << "void GetReturn_" << c
         << "(TBoxList* BasisBoxes, TBoxList* VATBoxes, int CombinationID, TDateTime StartDate, QString& SpecialType) "
            "{\n"
         << "  GetReturnFromTable(k" << c
         << "Tables.Boxes, BasisBoxes, VATBoxes, CombinationID, StartDate, SpecialType);\n"
         << "}\n"
         << "void GetCombination_" << c << "(int TransactionID, int& CombinationID, TDateTime StartDate) {\n"
         << "  GetCombinationFromTable(k" << c << "Tables.Transactions, TransactionID, CombinationID, StartDate);\n"
         << "}\n";
  }

  auto write = [](const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw Failure(path.string() + ": cannot be written");
  };
  write(output / "country_tables_data.cpp", data.str());
  write(output / "country_table_functions.h", header.str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <tables source folder> <output folder>\n", argv[0]);
    return 2;
  }
  try {
    Generate(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vat table generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
