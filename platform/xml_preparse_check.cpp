#include "platform/xml_preparse_check.h"

#include "platform/out_of_memory.h"

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/encoding.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The document's bytes read as code units of one width: bytes, UTF-16 or UCS-4 in either order.
template <int Width, bool BigEndian>
struct Units {
  const unsigned char* data;
  std::size_t count;
  unsigned At(std::size_t i) const {
    if constexpr (Width == 1) {
      return data[i];
    } else if constexpr (Width == 2) {
      const unsigned char* p = data + 2 * i;
      return BigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
    } else {
      const unsigned char* p = data + 4 * i;
      return BigEndian ? (unsigned{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3])
                       : (unsigned{p[3]} << 24 | p[2] << 16 | p[1] << 8 | p[0]);
    }
  }
  // The first position from `from` before `to` holding the character, `to` when there is none.
  std::size_t Find(unsigned c, std::size_t from, std::size_t to) const {
    if constexpr (Width == 1) {
      if (from >= to) return to;
      const void* hit = std::memchr(data + from, static_cast<int>(c), to - from);
      return hit ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - data) : to;
    } else {
      while (from < to && At(from) != c) ++from;
      return from;
    }
  }
  std::size_t Find(unsigned c, std::size_t from) const { return Find(c, from, count); }
  // The position just after the first occurrence of the ASCII text from `from`, `count` when none.
  std::size_t After(const char* text, std::size_t from) const {
    const std::size_t length = std::strlen(text);
    for (std::size_t at = Find(static_cast<unsigned char>(text[0]), from); at < count;
         at = Find(static_cast<unsigned char>(text[0]), at + 1)) {
      std::size_t k = 1;
      while (k < length && at + k < count && At(at + k) == static_cast<unsigned char>(text[k])) ++k;
      if (k == length) return at + length;
    }
    return count;
  }
  // The first position from `from` that holds a character that matters inside a tag: a quote,
  // "=", "<" or ">"; `count` when there is none.
  std::size_t TagStop(std::size_t from) const {
    static constexpr struct Table {
      bool stop[256] = {};
      constexpr Table() {
        for (const char c : {'"', '\'', '=', '<', '>'}) stop[static_cast<unsigned char>(c)] = true;
      }
    } table;
    if constexpr (Width == 1) {
      while (from < count && !table.stop[data[from]]) ++from;
    } else {
      for (; from < count; ++from) {
        const unsigned c = At(from);
        if (c < 256 && table.stop[c]) break;
      }
    }
    return from;
  }
  bool StartsWith(const char* text, std::size_t at) const {
    for (std::size_t k = 0; text[k]; ++k)
      if (at + k >= count || At(at + k) != static_cast<unsigned char>(text[k])) return false;
    return true;
  }
};

// The position of the first start tag with more than `limit` attributes, `count` when none has.
// Markup the parser would refuse anyway is only skipped, never judged.
template <typename U>
std::size_t FirstCrowdedTag(const U& u, int limit) {
  std::size_t i = 0;
  while ((i = u.Find('<', i)) < u.count) {
    const std::size_t tag = i++;
    if (u.StartsWith("!--", i)) {
      i = u.After("-->", i + 3);
    } else if (u.StartsWith("![CDATA[", i)) {
      i = u.After("]]>", i + 8);
    } else if (u.StartsWith("?", i)) {
      i = u.After("?>", i + 1);
    } else if (u.StartsWith("!", i)) {
      // A declaration (DOCTYPE with its internal subset): its end is the ">" outside quotes,
      // comments, processing instructions and brackets.
      int depth = 0;
      for (; i < u.count; ++i) {
        const unsigned c = u.At(i);
        if (c == '<' && u.StartsWith("!--", i + 1)) {
          i = u.After("-->", i + 4) - 1;
        } else if (c == '<' && u.StartsWith("?", i + 1)) {
          i = u.After("?>", i + 2) - 1;
        } else if (c == '"' || c == '\'') {
          i = u.Find(c, i + 1);
          if (i >= u.count) break;
        } else if (c == '[') {
          ++depth;
        } else if (c == ']') {
          --depth;
        } else if (c == '>' && depth <= 0) {
          break;
        }
      }
    } else {
      // A start or end tag: each attribute has the one "=" outside the quoted values.
      int attributes = 0;
      for (; (i = u.TagStop(i)) < u.count; ++i) {
        const unsigned c = u.At(i);
        if (c == '"' || c == '\'') {
          i = u.Find(c, i + 1);
          if (i >= u.count) break;
        } else if (c == '=') {
          if (++attributes > limit) return tag;
        } else if (c == '>' || c == '<') {
          break;
        }
      }
    }
  }
  return u.count;
}

template <typename U>
int LineAt(const U& u, std::size_t position) {
  int line = 1;
  for (std::size_t i = u.Find('\n', 0); i < position; i = u.Find('\n', i + 1)) ++line;
  return line;
}

template <typename U>
int LineOfCrowdedTag(const U& u, int limit) {
  // A crowded start tag holds more "=" than the limit with no "<" among them (an attribute value
  // may not hold "<"): a document without such a run of "=" has none, and nearly every document
  // is let through by this quick look alone.
  int run = 0;
  bool crowded = false;
  for (std::size_t last = 0, i = u.Find('=', 0); i < u.count && !crowded; last = i, i = u.Find('=', i + 1)) {
    run = run > 0 && u.Find('<', last, i) < i ? 1 : run + 1;
    crowded = run > limit;
  }
  if (!crowded) return 0;
  const std::size_t at = FirstCrowdedTag(u, limit);
  return at < u.count ? LineAt(u, at) : 0;
}

// An EBCDIC document's bytes with the characters of an XML declaration read as ASCII (they are
// the same in every EBCDIC code page), anything else as 0.
struct EbcdicUnits {
  const unsigned char* data;
  std::size_t count;
  unsigned At(std::size_t i) const {
    const unsigned c = data[i];
    if (c >= 0x81 && c <= 0x89) return 'a' + (c - 0x81);
    if (c >= 0x91 && c <= 0x99) return 'j' + (c - 0x91);
    if (c >= 0xA2 && c <= 0xA9) return 's' + (c - 0xA2);
    if (c >= 0xC1 && c <= 0xC9) return 'A' + (c - 0xC1);
    if (c >= 0xD1 && c <= 0xD9) return 'J' + (c - 0xD1);
    if (c >= 0xE2 && c <= 0xE9) return 'S' + (c - 0xE2);
    if (c >= 0xF0 && c <= 0xF9) return '0' + (c - 0xF0);
    switch (c) {
      case 0x40:
        return ' ';
      case 0x4B:
        return '.';
      case 0x4C:
        return '<';
      case 0x60:
        return '-';
      case 0x6D:
        return '_';
      case 0x6E:
        return '>';
      case 0x6F:
        return '?';
      case 0x7D:
        return '\'';
      case 0x7E:
        return '=';
      case 0x7F:
        return '"';
      default:
        return 0;
    }
  }
};

bool IsBlank(unsigned c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsAsciiLetter(unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(unsigned c) { return c >= '0' && c <= '9'; }

template <typename U>
bool HasAt(const U& u, const char* text, std::size_t at) {
  for (std::size_t k = 0; text[k]; ++k)
    if (at + k >= u.count || u.At(at + k) != static_cast<unsigned char>(text[k])) return false;
  return true;
}

// Whether the XML declaration begins at `at`: "<?xml" and a blank (XML 1.0 [23]), as the parser
// tells it. An instruction whose target merely begins with "xml" (xml-stylesheet, xmlfoo) is an
// instruction, whatever its data holds; one whose target is "xml" in another case is an error of
// the parser's.
template <typename U>
bool DeclarationAt(const U& u, std::size_t at) {
  return HasAt(u, "<?xml", at) && at + 5 < u.count && IsBlank(u.At(at + 5));
}

// The encoding names of the XML declaration that begins at `at`. Every "encoding" before the
// declaration's first ">" is read, wherever the parser takes the name from: it reads on after
// faults in the declaration.
template <typename U>
std::vector<std::string> DeclaredEncodings(const U& u, std::size_t at) {
  std::vector<std::string> names;
  if (!DeclarationAt(u, at)) return names;
  for (std::size_t i = at + 5; i < u.count && u.At(i) != '>'; ++i) {
    if (!HasAt(u, "encoding", i)) continue;
    std::size_t j = i + 8;
    while (j < u.count && IsBlank(u.At(j))) ++j;
    if (j >= u.count || u.At(j) != '=') continue;
    for (++j; j < u.count && IsBlank(u.At(j));) ++j;
    if (j >= u.count || (u.At(j) != '"' && u.At(j) != '\'')) continue;
    const unsigned quote = u.At(j++);
    std::string name;
    for (; j < u.count; ++j) {
      const unsigned c = u.At(j);
      const bool nameChar =
          IsAsciiLetter(c) || (!name.empty() && (IsAsciiDigit(c) || c == '.' || c == '_' || c == '-'));
      if (!nameChar) break;
      name += static_cast<char>(c);
    }
    if (!name.empty() && j < u.count && u.At(j) == quote) names.push_back(name);
  }
  return names;
}

enum class EncodingKind { SingleByte, Utf8, Utf16, Utf16LE, Utf16BE, Other };

// What an encoding name stands for, its case, "-" and "_" aside: UTF-8, and the single-byte
// encodings ASCII, ISO-8859-x (also by the names Latin-1 to Latin-10, L1 to L10 and IBM819 that the
// converter knows) and Windows-125x. Each of them is read byte by byte (each is ASCII below 0x80
// and has no byte of a character that matters here inside another character).
EncodingKind KindOfEncoding(const std::string& name) {
  std::string n;
  for (const char c : name)
    if (c != '-' && c != '_') n += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  const auto numbered = [&n](const char* prefix, int low, int high) {
    const std::size_t length = std::strlen(prefix);
    if (n.compare(0, length, prefix) != 0 || n.size() == length || n.size() > length + 4) return false;
    int number = 0;
    for (std::size_t k = length; k < n.size(); ++k) {
      if (!IsAsciiDigit(static_cast<unsigned char>(n[k]))) return false;
      number = number * 10 + (n[k] - '0');
    }
    return number >= low && number <= high;
  };
  if (n == "UTF8") return EncodingKind::Utf8;
  if (n == "ASCII" || n == "USASCII" || numbered("ISO8859", 1, 16) || numbered("LATIN", 1, 10) ||
      numbered("L", 1, 10) || n == "IBM819" || n == "CP819" || numbered("WINDOWS", 1250, 1258) ||
      numbered("CP", 1250, 1258))
    return EncodingKind::SingleByte;
  if (n == "UTF16") return EncodingKind::Utf16;
  if (n == "UTF16LE") return EncodingKind::Utf16LE;
  if (n == "UTF16BE") return EncodingKind::Utf16BE;
  return EncodingKind::Other;
}

bool IsPubidChar(unsigned c) {
  return c == ' ' || c == '\r' || c == '\n' || IsAsciiLetter(c) || IsAsciiDigit(c) ||
         (c < 0x80 && c != 0 && std::strchr("-'()+,./:=?;!*#@$_%", static_cast<int>(c)) != nullptr);
}

// Whether the DOCTYPE whose "<!DOCTYPE" ends at `i` goes on into an internal subset as the parser
// reads it: blanks, a name, blanks, an optional external identifier (SYSTEM S SystemLiteral, or
// PUBLIC S PubidLiteral S SystemLiteral), blanks, then "[", or ">" followed by "[" (the parser
// takes a subset there too). Where the declaration holds a fault before that point (no name, a
// blank or a literal missing, a character a literal may not hold, anything else where "[" or ">"
// belongs), the parser stops at that fatal error, and the watched parse ends there: no subset is
// read, and the fault is the reason, as the parser names it. Every character from 0x80 counts as
// one of a name or a system literal (one that is not is the parser's fatal error, before any
// subset). One that ends with the document has no subset.
template <typename U>
bool MayOpenInternalSubset(const U& u, std::size_t i) {
  const auto blanks = [&u, &i] {
    const std::size_t from = i;
    while (i < u.count && IsBlank(u.At(i))) ++i;
    return i > from;
  };
  // Whether a whole literal stands at `i`, `i` then after its closing quote.
  const auto literal = [&u, &i](bool publicId) {
    if (i >= u.count) return false;
    const unsigned quote = u.At(i);
    if (quote != '"' && quote != '\'') return false;
    for (++i; i < u.count; ++i) {
      const unsigned c = u.At(i);
      if (c == quote) {
        ++i;
        return true;
      }
      if (publicId ? !IsPubidChar(c) : !(c == '\t' || c == '\n' || c == '\r' || c >= 0x20)) return false;
    }
    return false;
  };
  blanks();
  const auto nameStart = [](unsigned c) { return IsAsciiLetter(c) || c == '_' || c == ':' || c >= 0x80; };
  if (i >= u.count || !nameStart(u.At(i))) return false;
  while (i < u.count && (nameStart(u.At(i)) || IsAsciiDigit(u.At(i)) || u.At(i) == '.' || u.At(i) == '-')) ++i;
  blanks();
  if (HasAt(u, "SYSTEM", i) || HasAt(u, "PUBLIC", i)) {
    const bool publicId = u.At(i) == 'P';
    i += 6;
    if (!blanks() || !literal(publicId)) return false;
    if (publicId && (!blanks() || !literal(false))) return false;
    blanks();
  }
  if (i >= u.count) return false;
  if (u.At(i) == '[') return true;
  return u.At(i) == '>' && i + 1 < u.count && u.At(i + 1) == '[';
}

// Whether the encoding of that name reads the document's first `length` bytes as its byte-order
// mark or its bytes themselves tell them: a mark and "<?xm", the start of the declaration (the
// converter may keep the mark as U+FEFF or take it for the mark). So a declaration naming an
// encoding of the kind the bytes are written in (an EBCDIC code page for EBCDIC bytes) is told
// from one that the bytes contradict (KOI8-R after a mark of UTF-8), by libxml2's own converter of
// that name; false where it has none. What the converter reports of bytes it cannot convert is
// the check's own: none of it is shown.
bool ReadsTheStartAsTheBytesTell(const std::string& name, const unsigned char* data, std::size_t length) {
  const xmlStructuredErrorFunc formerHandler = xmlStructuredError;
  void* const formerContext = xmlStructuredErrorContext;
  xmlSetStructuredErrorFunc(nullptr, [](void*, xmlErrorPtr) {});
  bool reads = false;
  if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name.c_str())) {
    xmlBufferPtr in = xmlBufferCreateSize(length + 1);
    xmlBufferPtr out = xmlBufferCreateSize(4 * length + 16);
    if (in != nullptr && out != nullptr && xmlBufferAdd(in, data, static_cast<int>(length)) == 0 &&
        xmlCharEncInFunc(handler, out, in) >= 0) {
      const char* text = reinterpret_cast<const char*>(xmlBufferContent(out));
      const std::size_t size = static_cast<std::size_t>(xmlBufferLength(out));
      const std::size_t mark = size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
      reads = size - mark == 4 && std::memcmp(text + mark, "<?xm", 4) == 0;
    }
    if (in != nullptr) xmlBufferFree(in);
    if (out != nullptr) xmlBufferFree(out);
    xmlCharEncCloseFunc(handler);
  }
  xmlSetStructuredErrorFunc(formerContext, formerHandler);
  return reads;
}

// The position of the first DOCTYPE that may have an internal subset, `count` when none may. A
// "<!DOCTYPE" inside a comment, a processing instruction or a CDATA section is text; where one of
// them is not well-formed, the parse stops at its fault.
template <typename U>
std::size_t FirstDoctypeWithSubset(const U& u) {
  for (std::size_t at = u.Find('<', 0); at < u.count;) {
    std::size_t next = at + 1;
    if (HasAt(u, "<!--", at)) {
      next = u.After("-->", at + 4);
    } else if (HasAt(u, "<?", at)) {
      next = u.After("?>", at + 2);
    } else if (HasAt(u, "<![CDATA[", at)) {
      next = u.After("]]>", at + 9);
    } else if (HasAt(u, "<!DOCTYPE", at) && MayOpenInternalSubset(u, at + 9)) {
      return at;
    }
    at = u.Find('<', next);
  }
  return u.count;
}

}  // namespace

TXmlPosition BlankMissingAfterDeclaredEncoding(const char* data, std::size_t size) {
  const Units<1, false> u{reinterpret_cast<const unsigned char*>(data), size};
  // The parser steps over a byte-order mark without counting it as a column.
  const std::size_t start = HasAt(u, "\xEF\xBB\xBF", 0) ? 3 : 0;
  std::size_t i = start;
  const auto blanks = [&u, &i] {
    const std::size_t from = i;
    while (i < u.count && IsBlank(u.At(i))) ++i;
    return i > from;
  };
  const auto equals = [&u, &i, &blanks] {
    blanks();
    if (i >= u.count || u.At(i) != '=') return false;
    ++i;
    blanks();
    return true;
  };
  // A quoted value from `i`, `i` then after its closing quote.
  const auto quoted = [&u, &i](std::string& value) {
    if (i >= u.count || (u.At(i) != '"' && u.At(i) != '\'')) return false;
    const std::size_t end = u.Find(u.At(i), i + 1);
    if (end >= u.count) return false;
    value.assign(reinterpret_cast<const char*>(u.data) + i + 1, end - i - 1);
    i = end + 1;
    return true;
  };
  std::string version;
  std::string encoding;
  if (!DeclarationAt(u, i)) return {};
  i += 5;
  blanks();
  if (!HasAt(u, "version", i)) return {};
  i += 7;
  if (!equals() || !quoted(version) || !blanks() || !HasAt(u, "encoding", i)) return {};
  i += 8;
  if (!equals() || !quoted(encoding)) return {};
  // The parser reads UTF-8 and UTF-16 itself and asks for no blank after their names.
  std::string name;
  for (const char c : encoding) name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (name == "UTF-8" || name == "UTF8" || name == "UTF-16" || name == "UTF16") return {};
  if (i < u.count && (IsBlank(u.At(i)) || HasAt(u, "?>", i))) return {};
  TXmlPosition position{1, 1};
  for (std::size_t k = start; k < i; ++k) {
    if (u.At(k) == '\n') {
      ++position.Line;
      position.Column = 1;
    } else {
      ++position.Column;
    }
  }
  return position;
}

std::string XmlTooLargeMessage(std::size_t limit) {
  return "The document is larger than the limit of " + std::to_string(limit) + " bytes.";
}

TXmlPreparseFinding CheckXmlBeforeParsing(const char* data, std::size_t size, const char* forcedEncoding, int limit) {
  const auto* b = reinterpret_cast<const unsigned char*>(data);
  TXmlPreparseFinding finding;
  const auto unreadable = [&finding](const std::string& name) {
    finding.Kind = TXmlPreparseFinding::xpUnreadableEncoding;
    finding.Encoding = name;
    return finding;
  };
  // The encoding named for bytes in UTF-32 that the checks cannot read: the declaration's name
  // where it names an encoding of that kind (it may name a byte order or UCS-4), else the bytes'
  // own; a declaration naming UTF-8 does not make UTF-32 bytes UTF-8.
  const auto first = [](const std::vector<std::string>& names, const char* bytesEncoding) {
    if (names.empty()) return std::string(bytesEncoding);
    const std::string& declared = names.front();
    std::string n;
    for (const char c : declared)
      if (c != '-' && c != '_') n += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const bool fourBytes = n.find("UCS4") != std::string::npos || n.compare(0, 5, "UTF32") == 0;
    return fourBytes ? declared : std::string(bytesEncoding);
  };
  // How the bytes are read: SingleByte for UTF-8 or a single-byte encoding, which the
  // declaration tells apart; Utf8 where a byte-order mark or the forced encoding says UTF-8.
  EncodingKind reading = EncodingKind::SingleByte;
  std::size_t declarationAt = 0;  // in code units, after a byte-order mark
  if (forcedEncoding != nullptr) {
    reading = KindOfEncoding(forcedEncoding);
    if (reading == EncodingKind::Other || reading == EncodingKind::Utf16) return unreadable(forcedEncoding);
  } else if (size >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
    // The marks of UCS-4, which the parser does not know: it would read them as UTF-16 or UTF-8.
    return unreadable(first(DeclaredEncodings(Units<4, true>{b, size / 4}, 1), "UTF-32BE"));
  } else if (size >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) {
    return unreadable(first(DeclaredEncodings(Units<4, false>{b, size / 4}, 1), "UTF-32LE"));
  } else if (size >= 4 && ((b[0] == 0 && b[1] == 0 && b[2] == 0xFF && b[3] == 0xFE) ||
                           (b[0] == 0xFE && b[1] == 0xFF && b[2] == 0 && b[3] == 0))) {
    return unreadable("UCS-4");
  } else if (size >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == '<') {
    return unreadable(first(DeclaredEncodings(Units<4, true>{b, size / 4}, 0), "UTF-32BE"));
  } else if (size >= 4 && b[0] == '<' && b[1] == 0 && b[2] == 0 && b[3] == 0) {
    return unreadable(first(DeclaredEncodings(Units<4, false>{b, size / 4}, 0), "UTF-32LE"));
  } else if (size >= 4 && ((b[0] == 0 && b[1] == 0 && b[2] == '<' && b[3] == 0) ||
                           (b[0] == 0 && b[1] == '<' && b[2] == 0 && b[3] == 0))) {
    return unreadable("UCS-4");
  } else if (size >= 4 && b[0] == 0x4C && b[1] == 0x6F && b[2] == 0xA7 && b[3] == 0x94) {
    // EBCDIC, whose code pages go by many names, none of them one the checks read: the declared
    // one where it reads these bytes as EBCDIC does.
    const std::vector<std::string> declared = DeclaredEncodings(EbcdicUnits{b, size}, 0);
    return unreadable(!declared.empty() && ReadsTheStartAsTheBytesTell(declared.front(), b, 4) ? declared.front()
                                                                                               : "EBCDIC");
  } else if (size >= 4 && b[0] == '<' && b[1] == 0 && b[2] == '?' && b[3] == 0) {
    reading = EncodingKind::Utf16LE;
  } else if (size >= 4 && b[0] == 0 && b[1] == '<' && b[2] == 0 && b[3] == '?') {
    reading = EncodingKind::Utf16BE;
  } else if (size >= 4 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    reading = EncodingKind::Utf8;
    declarationAt = 3;
  } else if (size >= 4 && b[0] == 0xFE && b[1] == 0xFF) {
    reading = EncodingKind::Utf16BE;
    declarationAt = 1;
  } else if (size >= 4 && b[0] == 0xFF && b[1] == 0xFE) {
    reading = EncodingKind::Utf16LE;
    declarationAt = 1;
  }
  const auto check = [&](const auto& u) {
    const std::vector<std::string> declared =
        forcedEncoding == nullptr ? DeclaredEncodings(u, declarationAt) : std::vector<std::string>();
    if (forcedEncoding == nullptr) {
      for (const std::string& name : declared) {
        const EncodingKind kind = KindOfEncoding(name);
        // A byte-order mark names the encoding: a declaration naming another one contradicts it,
        // which the parser would read over (after a mark of UTF-8 it decodes what it takes for
        // UTF-8 as the single-byte encoding declared).
        bool readable = false;
        switch (reading) {
          case EncodingKind::SingleByte:
            readable = kind == EncodingKind::SingleByte || kind == EncodingKind::Utf8;
            break;
          case EncodingKind::Utf8:
            readable = kind == EncodingKind::Utf8;
            break;
          default:
            readable = kind == EncodingKind::Utf16 || kind == reading;
            break;
        }
        if (readable) continue;
        // An encoding the checks do not read is the document's own unless a mark or the first
        // four bytes tell another, which it does not read them as.
        const std::size_t unit = reading == EncodingKind::Utf16LE || reading == EncodingKind::Utf16BE ? 2 : 1;
        if (kind == EncodingKind::Other &&
            (reading == EncodingKind::SingleByte ||
             ReadsTheStartAsTheBytesTell(name, b, std::min(size, (declarationAt + 4) * unit))))
          return unreadable(name);
        finding.Kind = TXmlPreparseFinding::xpEncodingDisagrees;
        finding.Encoding = name;
        finding.BytesEncoding = reading == EncodingKind::Utf16LE   ? "UTF-16LE"
                                : reading == EncodingKind::Utf16BE ? "UTF-16BE"
                                : reading == EncodingKind::Utf8    ? "UTF-8"
                                                                   : "";
        return finding;
      }
    }
    // Past these checks the parser reads the bytes in the forced encoding, else in the one a mark
    // or the first four bytes name, else in the declared one (which agrees with them).
    if (forcedEncoding != nullptr) {
      finding.ReadIn = reading == EncodingKind::Utf8 ? "UTF-8" : forcedEncoding;
    } else if (reading == EncodingKind::Utf16LE || reading == EncodingKind::Utf16BE) {
      finding.ReadIn = reading == EncodingKind::Utf16LE ? "UTF-16LE" : "UTF-16BE";
    } else if (reading == EncodingKind::Utf8 || declared.empty() ||
               KindOfEncoding(declared.front()) == EncodingKind::Utf8) {
      finding.ReadIn = "UTF-8";
    } else {
      finding.ReadIn = declared.front();
    }
    const std::size_t doctype = FirstDoctypeWithSubset(u);
    if (doctype < u.count) {
      finding.Kind = TXmlPreparseFinding::xpInternalSubset;
      finding.Line = LineAt(u, doctype);
    } else if (const int line = LineOfCrowdedTag(u, limit)) {
      finding.Kind = TXmlPreparseFinding::xpTooManyAttributes;
      finding.Line = line;
    }
    return finding;
  };
  if (reading == EncodingKind::Utf16LE) return check(Units<2, false>{b, size / 2});
  if (reading == EncodingKind::Utf16BE) return check(Units<2, true>{b, size / 2});
  return check(Units<1, false>{b, size});
}

namespace {

// The names the parser has taken so far (its dictionary holds each once).
std::size_t NamesOf(const xmlParserCtxtPtr parser) {
  return parser->dict != nullptr ? static_cast<std::size_t>(xmlDictSize(parser->dict)) : 0;
}

// One watched parse: the parser and a fault of the decoder that the parser has not yet reached.
struct WatchedParse {
  WatchedParse(TXmlParseWatch& watch, xmlParserCtxtPtr parser) : watch(watch), parser(parser) {}
  TXmlParseWatch& watch;
  xmlParserCtxtPtr parser;
  // The decoder meets a byte it cannot decode ahead of the parser, which reads the text decoded
  // before it first and may find an earlier fault there: the decoder's is the document's first
  // fault once the parser reaches the end of what was decoded.
  bool decoderFault = false;
  int decoderLevel = 0;
  // Where the parse was ended from inside: the names taken by then.
  bool endedInside = false;
  std::size_t namesAtStop = 0;
  int decoderCode = 0;
  std::string decoderMessage;
  // A report that could not be kept for want of memory (nothing of C++ may leave a callback into
  // libxml2): the parse was ended there, and the fault is kept once the parser has let go.
  bool reportLost = false;
};

WatchedParse& ParseOf(void* context) {
  return *static_cast<WatchedParse*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

std::string Trimmed(const char* text) {
  std::string result = text != nullptr ? text : "";
  const auto first = result.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return result.substr(first, result.find_last_not_of(" \t\r\n") - first + 1);
}

// The message of a report, trimmed. libxml2 names a failed allocation of its tree builder by the
// function alone ("xmlSAX2TextNode"), its others as "Memory allocation failed : growing buffer":
// each names the cause in the latter form.
std::string MessageOf(const xmlError* error) {
  std::string message = Trimmed(error->message);
  if (error->code != XML_ERR_NO_MEMORY) return message;
  // Without room libxml2 may give no message at all, or the bare "Memory allocation failed".
  if (message.empty() || message == "Memory allocation failed") return MemoryAllocationFailed("parsing the document");
  if (!NamesMemoryAllocationFailed(message)) return MemoryAllocationFailed(message.c_str());
  return message;
}

// Whether the parser has read all the text it has been given.
bool AtEndOfInput(const xmlParserCtxtPtr parser) {
  return parser->input != nullptr && parser->input->cur != nullptr && parser->input->cur >= parser->input->end;
}

void KeepFault(TXmlParseWatch& watch, int level, int code, int line, int column, const std::string& message) {
  watch.Level = level;
  watch.Code = code;
  watch.Line = line;
  watch.Column = column;
  watch.Message = message;
}

// Ends the parse where it stands, as libxml2's own stop does, but without freeing its input: the
// function that met the fault may still read the text it holds. The state set to the end is not
// enough alone. Several of libxml2's functions set their own state again after a fault (those of
// a comment, a processing instruction, a CDATA section, an attribute value and a literal of the
// DOCTYPE, and the prolog and epilog) and parse on from their cursor, inside the very item that
// the checks before parsing read as one; a function may also set its cursor back to where it
// began to read, or step on by the character it holds. So every character of the parser's own
// copy of the document becomes the NUL that ends its input, and what the decoder has not decoded
// yet is dropped: the text stays where it is, each cursor stays inside it, and wherever a
// function reads on, it reads the end of the input at once.
void EndTheParse(WatchedParse& parse) {
  if (parse.watch.Stopped) return;
  parse.watch.Stopped = true;
  xmlParserCtxtPtr parser = parse.parser;
  parse.endedInside = true;
  parse.namesAtStop = NamesOf(parser);
  parser->instate = XML_PARSER_EOF;
  parser->disableSAX = 1;
  for (int i = 0; i < parser->inputNr; ++i) {
    xmlParserInputPtr input = parser->inputTab[i];
    // Only an input with a buffer of its own holds a copy of the parser's; the text of an entity
    // belongs to the entity (none is ever declared here).
    if (input == nullptr || input->buf == nullptr) continue;
    if (input->base != nullptr && input->end > input->base)
      std::memset(const_cast<xmlChar*>(input->base), 0, static_cast<std::size_t>(input->end - input->base));
    if (input->buf->raw != nullptr) xmlBufShrink(input->buf->raw, xmlBufUse(input->buf->raw));
  }
}

// The structured error handler, of the parser context and (for what libxml2 reports without one,
// as its decoders do) of the thread for the length of the parse.
void NoteErrorHeld(void* context, xmlErrorPtr error) {
  WatchedParse& parse = ParseOf(context);
  TXmlParseWatch& watch = parse.watch;
  ++watch.Errors;
  if (watch.Stopped) return;
  if (error->ctxt == nullptr) {
    // The decoder's: held until the parser reaches the byte.
    if (error->level == XML_ERR_FATAL && !parse.decoderFault) {
      parse.decoderFault = true;
      parse.decoderLevel = error->level;
      parse.decoderCode = error->code;
      parse.decoderMessage = MessageOf(error);
    }
    return;
  }
  // Besides the fatal errors, the tree builder's report that it ran out of room (also where a text
  // passes its limit) ends the parse, as the undeclared entity does here.
  const bool stops =
      error->level == XML_ERR_FATAL || error->code == XML_ERR_NO_MEMORY || error->code == XML_WAR_UNDECLARED_ENTITY;
  if (stops && parse.decoderFault && AtEndOfInput(parse.parser)) {
    KeepFault(watch, parse.decoderLevel, parse.decoderCode, error->line, error->int2, parse.decoderMessage);
  } else if (error->level > watch.Level || stops) {
    KeepFault(watch, error->level, error->code, error->line, error->int2, MessageOf(error));
  }
  if (stops) EndTheParse(parse);
}

void NoteError(void* context, xmlErrorPtr error) {
  if (error == nullptr || context == nullptr) return;
  try {
    NoteErrorHeld(context, error);
  } catch (const std::bad_alloc&) {
    ParseOf(context).reportLost = true;
    EndTheParse(ParseOf(context));
  }
}

void StopAtEntity(void* context) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  WatchedParse& parse = ParseOf(context);
  if (parse.watch.Stopped) return;
  parse.watch.EntityLine = parser->input != nullptr && parser->input->line > 0 ? parser->input->line : 1;
  EndTheParse(parse);
}

void OnEntityDecl(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  StopAtEntity(context);
}

void OnUnparsedEntityDecl(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
  StopAtEntity(context);
}

// A text of the document. libxml2's tree builder bounds a text by XML_MAX_TEXT_LENGTH bytes
// where the parser hands it over in several pieces, but not where one piece holds more, as a text
// of ASCII characters read from memory comes: such a piece ends the parse as the bound does.
void OnCharacters(void* context, const xmlChar* text, int length) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  if (length > XML_MAX_TEXT_LENGTH && (parser->options & XML_PARSE_HUGE) == 0) {
    WatchedParse& parse = ParseOf(context);
    if (!parse.watch.Stopped) {
      try {
        KeepFault(parse.watch, XML_ERR_FATAL, XML_ERR_NO_MEMORY, parser->input != nullptr ? parser->input->line : 0,
                  parser->input != nullptr ? parser->input->col : 0,
                  "Memory allocation failed : xmlSAX2Characters: huge text node");
      } catch (const std::bad_alloc&) {
        parse.reportLost = true;
      }
    }
    parser->errNo = XML_ERR_NO_MEMORY;
    parser->wellFormed = 0;
    EndTheParse(parse);
    return;
  }
  xmlSAX2Characters(context, text, length);
}

// The document's start, after its declaration: every encoding switch is behind the parser. What
// the decoder has not yet decoded of the document (all but its first line, where the document is
// not in UTF-8) is decoded now, and the parser is told that its input holds the whole document,
// as the input of a document in UTF-8 read from memory does from the start. libxml2 2.9.14
// otherwise takes such an input, once its decoder has asked it for more, for one read from a
// file, and refuses a document of more than 10,000,000 bytes as soon as it looks ahead near the
// document's end ("Huge input lookup"), wherever the whole document lies in memory. The parser
// then neither asks for more nor drops what it has read; the bounds on each text, attribute
// value, comment, processing instruction, CDATA section and name stay.
void OnStartDocument(void* context) {
  xmlSAX2StartDocument(context);
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  xmlParserInputPtr input = parser->input;
  if (parser->instate == XML_PARSER_EOF || input == nullptr || input->buf == nullptr || parser->inputNr != 1) return;
  xmlParserInputBufferPtr buffer = input->buf;
  if (buffer->encoder != nullptr && buffer->raw != nullptr) {
    const std::ptrdiff_t read = input->cur - input->base;
    // Each call decodes what fits into twice the room the bytes left take, whatever the length
    // asked of the reader (which has nothing more to give). It ends at the document's end, at a
    // byte the decoder cannot decode (the decoder reports it), or before the incomplete
    // character that may end a document.
    for (std::size_t left = xmlBufUse(buffer->raw); left > 0 && buffer->error == 0;) {
      if (xmlParserInputBufferGrow(buffer, 4000) < 0) break;
      const std::size_t now = xmlBufUse(buffer->raw);
      if (now >= left) break;
      left = now;
    }
    const xmlChar* decoded = xmlBufContent(buffer->buffer);
    if (decoded == nullptr) {
      // The decoded text found no room (libxml2 has reported "growing buffer"): the buffer gives
      // nothing any more, and the text it held may have moved. The parser reads the end of its
      // input at once, and the parse ends on the lack of memory.
      static const xmlChar kNothing[1] = {0};
      input->base = kNothing;
      input->cur = kNothing;
      input->end = kNothing;
      parser->errNo = XML_ERR_NO_MEMORY;
      parser->wellFormed = 0;
      WatchedParse& parse = ParseOf(context);
      if (!parse.watch.Stopped) {
        parse.reportLost = true;
        EndTheParse(parse);
      }
      return;
    }
    input->base = decoded;
    input->cur = input->base + read;
    input->end = xmlBufEnd(buffer->buffer);
  }
  parser->progressive = 1;
}

// Whether a document the parser read in UTF-16 ends in the middle of a character: an odd byte
// left over, or a last code unit that is the first half of a surrogate pair. libxml2 2.9.14 drops
// such an end unread; in XML 1.0 an encoding that is not well-formed is a fatal error.
bool EndsInTheMiddleOfACharacter(const unsigned char* data, std::size_t size, const char* readIn) {
  if (readIn == nullptr || std::strcmp(readIn, "UTF-8") == 0) return false;
  const EncodingKind kind = KindOfEncoding(readIn);
  if (kind != EncodingKind::Utf16LE && kind != EncodingKind::Utf16BE) return false;
  if (size % 2 != 0) return true;
  if (size < 2) return false;
  const unsigned last =
      kind == EncodingKind::Utf16LE ? (data[size - 1] << 8 | data[size - 2]) : (data[size - 2] << 8 | data[size - 1]);
  return last >= 0xD800 && last <= 0xDBFF;
}

// What libxml2 2.9.14 holds when it decodes a document of `size` bytes as one piece, as measured
// by its allocations: its copy of the bytes, in a buffer of 8,193 bytes doubled until it holds them
// and one more (up to twice the bytes), and the buffer it decodes into, twice the bytes not yet
// decoded and 100. Beside them, until the decoding, the parser holds its context, its dictionary
// and the decoding of the first line: 2 to 20 kB, for which 1 MiB is asked.
std::size_t RoomToDecode(std::size_t size) {
  std::size_t copy = 8193;
  while (copy < size + 1) copy *= 2;
  return copy + 2 * size + 100 + (std::size_t{1} << 20);
}

thread_local TXmlParseTally tallyOfThisThread;

// Hands what libxml2 reports without a parser context to the parse for as long as it runs.
class ThreadErrorsToParse {
 public:
  explicit ThreadErrorsToParse(xmlParserCtxtPtr parser)
      : formerHandler_(xmlStructuredError), formerContext_(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(parser, &NoteError);
  }
  ~ThreadErrorsToParse() { xmlSetStructuredErrorFunc(formerContext_, formerHandler_); }
  ThreadErrorsToParse(const ThreadErrorsToParse&) = delete;
  ThreadErrorsToParse& operator=(const ThreadErrorsToParse&) = delete;

 private:
  xmlStructuredErrorFunc formerHandler_;
  void* formerContext_;
};

}  // namespace

TXmlParseTally XmlParseTallyOfThisThread() { return tallyOfThisThread; }

xmlDocPtr ParseXmlWatched(const char* data, std::size_t size, const char* url, const char* forcedEncoding, int options,
                          TXmlParseWatch& watch, const char* readIn) {
  if (size > static_cast<std::size_t>(INT_MAX)) {
    KeepFault(watch, XML_ERR_FATAL, XML_ERR_INTERNAL_ERROR, 0, 0, XmlTooLargeMessage(INT_MAX));
    watch.Stopped = true;
    return nullptr;
  }
  // A document the parser decodes (any but one in UTF-8 read as it stands) is decoded as one piece,
  // the first time the parser looks ahead in its declaration: libxml2 2.9.14 asks for twice the
  // bytes at once there, and reads a null buffer where it cannot have them. The room for its copy of
  // the document and for that piece is asked for first, and given back at once; the parse is
  // refused where it cannot be had.
  if (forcedEncoding != nullptr || (readIn != nullptr && std::strcmp(readIn, "UTF-8") != 0)) {
    void* room = std::malloc(RoomToDecode(size));
    if (room == nullptr) {
      KeepFault(watch, XML_ERR_FATAL, XML_ERR_NO_MEMORY, 0, 0, MemoryAllocationFailed("decoding the document"));
      watch.Stopped = true;
      return nullptr;
    }
    std::free(room);
  }
  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  if (parser == nullptr) return nullptr;
  WatchedParse parse(watch, parser);
  parser->_private = &parse;
  parser->sax->serror = &NoteError;
  parser->sax->entityDecl = &OnEntityDecl;
  parser->sax->unparsedEntityDecl = &OnUnparsedEntityDecl;
  parser->sax->startDocument = &OnStartDocument;
  if (parser->sax->characters == &xmlSAX2Characters) parser->sax->characters = &OnCharacters;
  if (parser->sax->ignorableWhitespace == &xmlSAX2Characters) parser->sax->ignorableWhitespace = &OnCharacters;
  xmlDocPtr document = nullptr;
  const std::size_t namesAtStart = NamesOf(parser);
  {
    const ThreadErrorsToParse errors(parser);
    document = xmlCtxtReadMemory(parser, data, static_cast<int>(size), url, forcedEncoding, options);
    if (parse.decoderFault && !watch.Stopped) {
      // The parser found nothing wrong in the text decoded before the byte: it ended there.
      KeepFault(watch, parse.decoderLevel, parse.decoderCode, parser->input != nullptr ? parser->input->line : 0,
                parser->input != nullptr ? parser->input->col : 0, parse.decoderMessage);
      watch.Stopped = true;
    }
  }
  if (document != nullptr && parser->wellFormed != 0 && !watch.Stopped &&
      EndsInTheMiddleOfACharacter(reinterpret_cast<const unsigned char*>(data), size, readIn)) {
    const std::string encoding = KindOfEncoding(readIn) == EncodingKind::Utf16LE ? "UTF-16LE" : "UTF-16BE";
    KeepFault(
        watch, XML_ERR_FATAL, XML_ERR_INVALID_ENCODING, parser->input != nullptr ? parser->input->line : 0,
        parser->input != nullptr ? parser->input->col : 0,
        "The document ends in the middle of a character: its last bytes are no whole character in " + encoding + ".");
    watch.Stopped = true;
  }
  const bool wellFormed = parser->wellFormed != 0;
  const std::size_t names = NamesOf(parser);
  ++tallyOfThisThread.Parses;
  tallyOfThisThread.Names += static_cast<long long>(names - namesAtStart);
  if (parse.endedInside) tallyOfThisThread.NamesAfterStop += static_cast<long long>(names - parse.namesAtStop);
  xmlFreeParserCtxt(parser);
  if (document != nullptr && (!wellFormed || watch.Stopped || parse.reportLost)) {
    xmlFreeDoc(document);
    document = nullptr;
  }
  if (parse.reportLost) {
    // With the parser and its tree gone there is room for the reason.
    const bool decoder = parse.decoderFault && parse.decoderCode == XML_ERR_NO_MEMORY && !parse.decoderMessage.empty();
    KeepFault(watch, XML_ERR_FATAL, XML_ERR_NO_MEMORY, watch.Line, watch.Column,
              decoder ? parse.decoderMessage : MemoryAllocationFailed("parsing the document"));
    watch.Stopped = true;
  }
  // A report of no room whose text itself found none.
  if (watch.Code == XML_ERR_NO_MEMORY && !NamesMemoryAllocationFailed(watch.Message))
    watch.Message = MemoryAllocationFailed("parsing the document");
  return document;
}
