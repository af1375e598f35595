/*
 * Builds a one-page PDF as a string and writes it out. Body text runs through a fixed chain: UTF-8
 * to Latin-1, wrapping, then escaping for a PDF string. Wrapping needs one byte per character to
 * count columns, and escaping last keeps a backslash from being parted from its bracket. The
 * objects are then appended one by one while their byte positions are noted, since the closing
 * table must give each position exactly.
 */
#include "filing_frontend/eric_standin/standin_pdf.h"

#include <cstdio>

#include "filing_frontend/eric_standin/standin_files.h"

namespace eric_standin {
namespace {

constexpr std::size_t kMaxLineLength = 90;
constexpr std::size_t kMaxLines = 58;

// UTF-8 to Latin-1 (which WinAnsi matches for every letter German needs); others become "?".
std::string ToLatin1(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned code = 0;
    std::size_t length = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      // For example, ü is C3 BC: 3 << 6 gives C0, and 3C from the second byte makes it FC.
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      length = 2;
    } else if ((c & 0xF0) == 0xE0) {
      // Beyond Latin-1 in any case, so the value just forces one "?" for the whole sequence.
      code = 0xFFFF;
      length = 3;
    } else if ((c & 0xF8) == 0xF0) {
      code = 0xFFFF;
      length = 4;
    } else {
      code = 0xFFFF;
    }
    if (code == '\t') code = ' ';
    out.push_back(code <= 0xFF && (code >= 0x20 || code == 0) ? static_cast<char>(code) : '?');
    i += length;
  }
  return out;
}

std::string Escape(const std::string& latin1) {
  std::string out;
  for (char c : latin1) {
    if (c == '\\' || c == '(' || c == ')') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

void AppendWrapped(const std::string& line, std::vector<std::string>& out) {
  std::string rest = ToLatin1(line);
  // Runs at least once, so an empty line still takes up a row; 200 characters give rows of 90, 90
  // and 20.
  do {
    out.push_back(rest.substr(0, kMaxLineLength));
    rest = rest.size() > kMaxLineLength ? rest.substr(kMaxLineLength) : std::string();
  } while (!rest.empty());
}

}  // namespace

std::string BuildSummaryPdf(const std::string& title, const std::vector<std::string>& lines,
                            const std::string& footer) {
  std::vector<std::string> body;
  for (const std::string& line : lines) AppendWrapped(line, body);
  if (body.size() > kMaxLines) body.resize(kMaxLines);

  std::string content = "BT\n/F1 14 Tf\n50 790 Td\n(" + Escape(ToLatin1(title)) + ") Tj\n/F1 10 Tf\n0 -28 Td\n";
  for (const std::string& line : body) content += "(" + Escape(line) + ") Tj\n0 -12 Td\n";
  content += "ET\n";
  if (!footer.empty()) content += "BT\n/F1 8 Tf\n50 40 Td\n(" + Escape(ToLatin1(footer)) + ") Tj\nET\n";

  // The position in this array fixes the object number that the references use: the page, third,
  // names 4 as its contents and 5 as its font.
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> "
      "/Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};

  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  int number = 1;
  for (const std::string& object : objects) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(number++) + " 0 obj\n" + object + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f\r\n";
  char entry[32];
  for (std::size_t offset : offsets) {
    // Each entry must be exactly 20 bytes: 18 characters and a two-byte line end.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

int WriteSummaryPdf(const std::string& path, const std::string& title, const std::vector<std::string>& lines,
                    const std::string& footer) {
  const std::string pdf = BuildSummaryPdf(title, lines, footer);
  // The print holds the tax data: readable by the user only.
  return WriteWholePrivateFile(path, pdf);
}

}  // namespace eric_standin
