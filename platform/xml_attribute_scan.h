#pragma once
// The bound on the attributes of one element, checked by one pass over a document's bytes before
// it is parsed: libxml2 compares each attribute of an element with all the others, so a document
// with tens of thousands of attributes on one element takes minutes to parse. No document this
// program reads comes near the bound: ReportingDocument.xsd gives no element more than 12
// attributes (AdditionalDocumentReference, which also takes a few free ones), and the elements
// of an ELSTER document carry a handful (version, art, id and namespace declarations).
//
// Free of Qt, so that the local ERiC stand-in uses it too.

#include <cstddef>
#include <cstring>

inline constexpr int kXmlMaxAttributesPerElement = 256;

namespace dovrin::xml_scan {

// The document's bytes read as code units of one width: bytes, or UTF-16 in either order.
template <int Width, bool BigEndian>
struct Units {
  const unsigned char* data;
  std::size_t count;
  unsigned At(std::size_t i) const {
    if constexpr (Width == 1) {
      return data[i];
    } else {
      const unsigned char* p = data + 2 * i;
      return BigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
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
int Check(const U& u, int limit) {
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

}  // namespace dovrin::xml_scan

// The line (from 1) of the first element in the document's bytes with more attributes than the
// limit, 0 when none has. The bytes are read as UTF-16 when they begin with its byte-order mark or
// with "<" as UTF-16, else byte by byte (UTF-8 and the single-byte encodings).
inline int XmlLineOfElementWithTooManyAttributes(const char* data, std::size_t size,
                                                 int limit = kXmlMaxAttributesPerElement) {
  using namespace dovrin::xml_scan;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  if (size >= 2) {
    const bool little = (bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == '<' && bytes[1] == 0);
    const bool big = (bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0 && bytes[1] == '<');
    if (little) return Check(Units<2, false>{bytes, size / 2}, limit);
    if (big) return Check(Units<2, true>{bytes, size / 2}, limit);
  }
  return Check(Units<1, false>{bytes, size}, limit);
}
