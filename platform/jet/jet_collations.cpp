#include "platform/jet/jet_collations.h"

#include <sqlite3.h>

#include <QString>

#include <algorithm>

namespace {

int Collate16(void*, int n1, const void* a, int n2, const void* b) {
  return JetCompareText(QStringView(static_cast<const QChar*>(a), n1 / 2), QStringView(static_cast<const QChar*>(b), n2 / 2));
}

// The same over UTF-8 text, the encoding of the files: ASCII compares directly.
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
  const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(pa + i), n1 - i);
  const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(pb + i), n2 - i);
  return JetCompareText(sa, sb);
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

void RegisterJetCollations(void* sqliteHandle) {
  auto* db = static_cast<sqlite3*>(sqliteHandle);
  if (!db) return;
  sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, Collate8, nullptr);
  sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF16, nullptr, Collate16, nullptr);
}
