#include "foundation/delimited_text.h"

#include <algorithm>

namespace {
bool IsSpace(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// Reads a quoted item starting at the opening quote; i ends behind the closing one.
QString ExtractQuoted(const QString& text, qsizetype& i, QChar quote) {
  QString result;
  ++i;
  while (i < text.size()) {
    if (text[i] == quote) {
      if (i + 1 < text.size() && text[i + 1] == quote) {
        result += quote;
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    result += text[i++];
  }
  return result;
}

QChar FoldAscii(QChar c) {
  if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return QChar(c.unicode() + 32);
  return c;
}
}  // namespace

QStringList ReadDelimitedText(const QString& Text, QChar Delimiter, QChar QuoteChar) {
  QStringList items;
  qsizetype i = 0;
  const qsizetype n = Text.size();
  while (i < n && IsSpace(Text[i])) ++i;
  while (i < n) {
    if (Text[i] == QuoteChar) {
      items << ExtractQuoted(Text, i, QuoteChar);
    } else {
      const qsizetype start = i;
      while (i < n && Text[i].unicode() > 32 && Text[i] != Delimiter) ++i;
      items << Text.mid(start, i - start);
    }
    while (i < n && IsSpace(Text[i])) ++i;
    if (i < n && Text[i] == Delimiter) {
      if (i + 1 == n) items << QString();
      do {
        ++i;
      } while (i < n && IsSpace(Text[i]));
    }
  }
  return items;
}

QString WriteDelimitedText(const QStringList& Items, QChar Delimiter, QChar QuoteChar) {
  if (Items.size() == 1 && Items[0].isEmpty()) return QString(2, QuoteChar);
  QStringList out;
  for (const QString& item : Items) {
    const bool quote = std::any_of(item.begin(), item.end(),
                                   [&](QChar c) { return c.unicode() <= 32 || c == QuoteChar || c == Delimiter; });
    if (quote) {
      QString inner = item;
      inner.replace(QuoteChar, QString(2, QuoteChar));
      out << QuoteChar + inner + QuoteChar;
    } else {
      out << item;
    }
  }
  return out.join(Delimiter);
}

int TNonUnicodeStringList::Compare(const QString& a, const QString& b) const {
  return QString::compare(a, b, caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void TNonUnicodeStringList::SortLines() {
  std::stable_sort(begin(), end(), [this](const QString& a, const QString& b) { return Compare(a, b) < 0; });
}

void TNonUnicodeStringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    sorted_ = true;
    SortLines();
  }
  sorted_ = sorted;
}

void TNonUnicodeStringList::SetCaseSensitive(bool caseSensitive) {
  caseSensitive_ = caseSensitive;
  if (sorted_) SortLines();
}

int TNonUnicodeStringList::Add(const QString& S) {
  if (!sorted_) {
    append(S);
    return static_cast<int>(size() - 1);
  }
  int index = 0;
  Find(S, index);
  insert(index, S);
  return index;
}

bool TNonUnicodeStringList::Find(const QString& S, int& Index) const {
  int low = 0, high = static_cast<int>(size()) - 1;
  bool found = false;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int c = Compare(at(mid), S);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) found = true;
    }
  }
  Index = low;
  return found;
}

int TNonUnicodeStringList::IndexOf(const QString& S) const {
  if (sorted_) {
    int index = -1;
    return Find(S, index) ? index : -1;
  }
  for (qsizetype i = 0; i < size(); ++i) {
    const QString& line = at(i);
    if (line.size() != S.size()) continue;
    bool equal = true;
    for (qsizetype k = 0; k < S.size() && equal; ++k) equal = FoldAscii(line[k]) == FoldAscii(S[k]);
    if (equal) return static_cast<int>(i);
  }
  return -1;
}
