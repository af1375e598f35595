#include "platform/jet/jet_collations.h"

#include <sqlite3.h>

#include <QString>

#include <algorithm>
#include <utility>

namespace {

int Collate16(void*, int n1, const void* a, int n2, const void* b) {
  return JetCompareText(QStringView(static_cast<const QChar*>(a), n1 / 2), QStringView(static_cast<const QChar*>(b), n2 / 2));
}

// The UTF-16 units of a UTF-8 text one after the other, as QString::fromUtf8 gives them (a byte
// order mark at its start dropped, a byte that begins no valid sequence read as U+FFFD), without
// taking any memory: SQLite calls a collation where no exception may pass and no failure can be
// told.
class TUtf8Units {
 public:
  TUtf8Units(const unsigned char* text, int bytes) : at_(text), end_(text + bytes) {
    if (bytes >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) at_ += 3;
  }
  bool AtEnd() const { return low_ == 0 && at_ == end_; }
  char16_t Next() {
    if (low_ != 0) return std::exchange(low_, char16_t(0));
    const char32_t c = Decode();
    if (!QChar::requiresSurrogates(c)) return static_cast<char16_t>(c);
    low_ = QChar::lowSurrogate(c);
    return QChar::highSurrogate(c);
  }

 private:
  char32_t Decode() {
    const unsigned lead = *at_++;
    if (lead < 0x80) return lead;
    int following = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      following = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      following = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      following = 3, c = lead & 0x07, least = 0x10000;
    } else {
      return QChar::ReplacementCharacter;
    }
    if (end_ - at_ < following) return QChar::ReplacementCharacter;
    for (int i = 0; i < following; ++i) {
      if ((at_[i] & 0xC0) != 0x80) return QChar::ReplacementCharacter;
      c = (c << 6) | (at_[i] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || QChar::isSurrogate(c)) return QChar::ReplacementCharacter;
    at_ += following;
    return c;
  }

  const unsigned char* at_;
  const unsigned char* end_;
  char16_t low_ = 0;
};

// One unit folded as the comparison without regard to case folds it: the low half of a surrogate
// pair as the whole character it completes.
char32_t FoldedUnit(char16_t unit, char16_t& last) {
  char32_t c = unit;
  if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(last)) c = QChar::surrogateToUcs4(last, unit);
  last = unit;
  return QChar::toCaseFolded(c);
}

// The same over UTF-8 text, the encoding of the files: ASCII compares directly, the rest unit by
// unit as JetCompareText compares the texts QString::fromUtf8 makes of it.
int Collate8(void*, int n1, const void* a, int n2, const void* b) {
  const auto* pa = static_cast<const unsigned char*>(a);
  const auto* pb = static_cast<const unsigned char*>(b);
  const int n = std::min(n1, n2);
  int i = 0;
  for (; i < n; ++i) {
    if (pa[i] >= 0x80 || pb[i] >= 0x80) break;
    const int ca = (pa[i] >= 'A' && pa[i] <= 'Z') ? pa[i] + 32 : pa[i];
    const int cb = (pb[i] >= 'A' && pb[i] <= 'Z') ? pb[i] + 32 : pb[i];
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i == n && (i == n1 || pa[i] < 0x80) && (i == n2 || pb[i] < 0x80)) return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
  TUtf8Units ua(pa + i, n1 - i);
  TUtf8Units ub(pb + i, n2 - i);
  char16_t lastA = 0;
  char16_t lastB = 0;
  while (!ua.AtEnd() && !ub.AtEnd()) {
    const char32_t fa = FoldedUnit(ua.Next(), lastA);
    const char32_t fb = FoldedUnit(ub.Next(), lastB);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  if (ua.AtEnd()) return ub.AtEnd() ? 0 : -1;
  return 1;
}

}  // namespace

int JetCompareText(QStringView a, QStringView b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool JetLikeMatch(QStringView pattern, QStringView text, QChar escape) {
  qsizetype p = 0, t = 0, starP = -1, starT = 0;
  auto fold = [](QChar c) { return c.toCaseFolded(); };
  while (t < text.size()) {
    if (p < pattern.size()) {
      const QChar pc = pattern[p];
      if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
        if (fold(pattern[p + 1]) == fold(text[t])) {
          p += 2;
          ++t;
          continue;
        }
      } else if (pc == u'%') {
        starP = p++;
        starT = t;
        continue;
      } else if (pc == u'_' || fold(pc) == fold(text[t])) {
        ++p;
        ++t;
        continue;
      }
    }
    if (starP < 0) return false;
    p = starP + 1;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == u'%') ++p;
  return p == pattern.size();
}

int RegisterJetCollations(void* sqliteHandle) {
  auto* db = static_cast<sqlite3*>(sqliteHandle);
  if (!db) return SQLITE_MISUSE;
  // Without room for one, SQLite's own NOCASE, which folds ASCII only, would stay in its place.
  if (const int rc = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, Collate8, nullptr); rc != SQLITE_OK)
    return rc;
  return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF16, nullptr, Collate16, nullptr);
}
