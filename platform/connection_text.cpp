#include "platform/connection_text.h"

#include <algorithm>

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

qsizetype TrimmedEnd(const QString& text, qsizetype begin, qsizetype end) {
  while (end > begin && IsBlank(text[end - 1])) --end;
  return end;
}

const QString kMask = QStringLiteral("*****");

}  // namespace

TConnectionText ReadConnectionText(const QString& text) {
  TConnectionText result;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    while (i < n && IsBlank(text[i])) ++i;
    if (i >= n) break;
    if (text[i] == u';') {
      ++i;
      continue;
    }
    const qsizetype begin = i;
    qsizetype j = i;
    while (j < n && text[j] != u'=' && text[j] != u';') ++j;
    if (j >= n || text[j] == u';') {
      result.Stray.emplace_back(begin, TrimmedEnd(text, begin, j));
      i = j + 1;
      continue;
    }
    TConnectionTextItem item;
    item.Begin = begin;
    item.Key = text.mid(begin, TrimmedEnd(text, begin, j) - begin);
    ++j;
    while (j < n && IsBlank(text[j])) ++j;
    item.ValueBegin = j;
    qsizetype next;  // the ";" after the item, or the end
    if (j < n && (text[j] == u'{' || text[j] == u'"' || text[j] == u'\'')) {
      item.Enclosure = text[j];
      const QChar close = text[j] == u'{' ? QChar(u'}') : text[j];
      ++j;
      bool closed = false;
      while (j < n) {
        if (text[j] == close) {
          if (j + 1 < n && text[j + 1] == close) {
            item.Value += close;
            j += 2;
            continue;
          }
          ++j;
          closed = true;
          break;
        }
        item.Value += text[j++];
      }
      item.ValueEnd = j;
      next = j;
      while (next < n && text[next] != u';') ++next;
      item.End = TrimmedEnd(text, j, next);
      item.Open = !closed;
      if (!closed || item.End > j) {
        if (result.Malformed.isEmpty()) result.Malformed = item.Key;
      }
    } else {
      next = j;
      while (next < n && text[next] != u';') ++next;
      item.ValueEnd = TrimmedEnd(text, j, next);
      item.End = item.ValueEnd;
      item.Value = text.mid(j, item.ValueEnd - j);
    }
    if (item.Key.isEmpty()) {
      // "=value" names nothing.
      result.Stray.emplace_back(item.Begin, item.End);
    } else {
      result.Items.push_back(std::move(item));
    }
    i = next + 1;
  }
  return result;
}

bool IsConnectionPasswordKey(const QString& key, bool anyEnding) {
  if (anyEnding) {
    return key.endsWith(QLatin1String("PASSWORD"), Qt::CaseInsensitive) ||
           key.endsWith(QLatin1String("PWD"), Qt::CaseInsensitive);
  }
  return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
         key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
}

QString OdbcTextValue(const QString& value) {
  bool plain = true;
  for (const QChar c : value) {
    const char16_t u = c.unicode();
    const bool ordinary = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                          u == u'.' || u == u'_' || u == u'-' || u == u':' || u == u'/' || u == u'\\' || u == u'@';
    if (!ordinary) {
      plain = false;
      break;
    }
  }
  if (plain) return value;
  QString braced = value;
  braced.replace(u'}', QLatin1String("}}"));
  return u'{' + braced + u'}';
}

QString AdoTextValue(const QString& value) {
  bool quote = !value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()));
  for (const QChar c : value) {
    if (c == u';' || c == u'"' || c == u'\'' || c == u'{' || c == u'}' || c == u'=') quote = true;
  }
  if (!quote) return value;
  QString quoted = value;
  quoted.replace(u'"', QLatin1String("\"\""));
  return u'"' + quoted + u'"';
}

namespace {

// The value written in the enclosure `enclosure` ("{", a quote, or none: then as AdoTextValue).
QString Enclosed(const QString& value, QChar enclosure) {
  if (enclosure == u'{') {
    QString braced = value;
    braced.replace(u'}', QLatin1String("}}"));
    return u'{' + braced + u'}';
  }
  if (enclosure == u'"' || enclosure == u'\'') {
    QString quoted = value;
    quoted.replace(enclosure, QString(2, enclosure));
    return enclosure + quoted + enclosure;
  }
  return AdoTextValue(value);
}

}  // namespace

QString MapConnectionTextValues(const QString& text, const std::function<bool(const TConnectionTextItem&)>& which,
                                const std::function<QString(const QString&)>& fn) {
  const TConnectionText read = ReadConnectionText(text);
  QString result;
  qsizetype copied = 0;
  for (const TConnectionTextItem& item : read.Items) {
    if (!which(item)) continue;
    result += QStringView(text).mid(copied, item.ValueBegin - copied);
    result += Enclosed(fn(item.Value), item.Enclosure);
    copied = item.Enclosure.isNull() ? item.ValueEnd : item.End;
  }
  result += QStringView(text).mid(copied);
  return result;
}

QString MaskedConnectionText(const QString& text) {
  const TConnectionText read = ReadConnectionText(text);
  // The items and the pieces without "=" in the order of the text.
  std::vector<std::pair<qsizetype, QString>> pieces;
  for (const auto& [begin, end] : read.Stray) pieces.emplace_back(begin, kMask);
  for (const TConnectionTextItem& item : read.Items) {
    const QString upper = item.Key.toUpper();
    QString shown;
    if (item.Key.compare(QLatin1String("Extended Properties"), Qt::CaseInsensitive) == 0 &&
        item.Value.contains(u'=')) {
      shown = item.Key + u'=' + Enclosed(MaskedConnectionText(item.Value), u'"');
    } else if (upper.endsWith(QLatin1String("PASSWORD")) || item.Value.toUpper().contains(QLatin1String("PASSWORD="))) {
      shown = QStringLiteral("PASSWORD=") + kMask;
    } else if (upper.endsWith(QLatin1String("PWD")) || item.Value.toUpper().contains(QLatin1String("PWD="))) {
      shown = QStringLiteral("PWD=") + kMask;
    } else if (item.Open) {
      // A value left open: what follows it may be anything.
      shown = item.Key + u'=' + kMask;
    } else {
      shown = text.mid(item.Begin, item.End - item.Begin);
    }
    pieces.emplace_back(item.Begin, shown);
  }
  std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QString result;
  for (const auto& piece : pieces) result += piece.second + u';';
  return result;
}
