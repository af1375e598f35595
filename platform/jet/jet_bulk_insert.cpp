#include "platform/jet/jet_bulk_insert.h"

#include "platform/jet/jet_date_serial.h"
#include "platform/jet/jet_ddl.h"
#include "platform/jet/jet_parser.h"
#include "platform/jet/jet_tokenizer.h"
#include "platform/jet/jet_yes_no.h"
#include "platform/per_thread.h"


#include <charconv>
#include <unordered_map>
#include <limits>

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsWordStart(QChar c) { return JetIsWordStart(c); }
bool IsWordChar(QChar c) { return JetIsWordChar(c); }

class Scanner {
 public:
  explicit Scanner(const QString& sql) : s_(sql.constData()), n_(static_cast<int>(sql.size())) {}
  int At() const { return i_; }
  bool End() const { return i_ >= n_; }
  QChar Peek(int ahead = 0) const { return i_ + ahead < n_ ? s_[i_ + ahead] : QChar(); }
  void Skip(int k = 1) { i_ += k; }
  void Spaces() {
    while (i_ < n_ && (s_[i_] == u' ' || (s_[i_] >= u'\t' && s_[i_] <= u'\r'))) ++i_;
  }
  bool Take(QChar c) {
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  // An ASCII keyword, in any letter case, not followed by a word character.
  bool Word(const char* w) {
    int k = 0;
    for (; w[k]; ++k) {
      if (i_ + k >= n_) return false;
      char16_t c = s_[i_ + k].unicode();
      if (c >= u'a' && c <= u'z') c -= 32;
      if (c != static_cast<char16_t>(w[k])) return false;
    }
    if (i_ + k < n_ && IsWordChar(s_[i_ + k])) return false;
    i_ += k;
    return true;
  }
  // A bracketed name or a word, without its brackets.
  bool Name(QStringView& name) {
    if (Peek() == u'[') {
      int k = i_ + 1;
      while (k < n_ && s_[k] != u']' && s_[k] != QChar(0)) ++k;
      if (k >= n_ || s_[k] != u']') return false;
      name = QStringView(s_ + i_ + 1, k - i_ - 1);
      i_ = k + 1;
      return true;
    }
    if (!IsWordStart(Peek())) return false;
    int k = i_;
    while (k < n_ && IsWordChar(s_[k])) ++k;
    name = QStringView(s_ + i_, k - i_);
    i_ = k;
    return true;
  }
  // A text in single or double quotes; a doubled quote stands for one.
  bool Text(QString& value) {
    const QChar q = Peek();
    int k = i_ + 1;
    bool doubled = false;
    while (true) {
      if (k >= n_ || s_[k] == QChar(0)) return false;
      if (s_[k] == q) {
        if (k + 1 < n_ && s_[k + 1] == q) {
          doubled = true;
          k += 2;
          continue;
        }
        break;
      }
      ++k;
    }
    if (!doubled) {
      value = QString(s_ + i_ + 1, k - i_ - 1);
    } else {
      value.clear();
      value.reserve(k - i_);
      for (int j = i_ + 1; j < k; ++j) {
        value += s_[j];
        if (s_[j] == q) ++j;
      }
    }
    i_ = k + 1;
    return true;
  }
  // The content of a #…# literal on one line.
  bool Date(QString& content) {
    int k = i_ + 1;
    while (k < n_ && s_[k] != u'#' && s_[k] != u'\n' && s_[k] != QChar(0)) ++k;
    if (k >= n_ || s_[k] != u'#') return false;
    content = QString(s_ + i_ + 1, k - i_ - 1);
    i_ = k + 1;
    return true;
  }
  QStringView Span(int from, int to) const { return QStringView(s_ + from, to - from); }

 private:
  const QChar* s_;
  int n_;
  int i_ = 0;
};

// A statement shape: the text from the table name up to the end of the column list.
struct Shape {
  QString raw;
  quint64 stamp = 0;
  QString head;  // "INSERT INTO … (…) VALUES ("
  std::vector<TJetKind> kinds;
  int values = -1;
  QString sql;
};

// The shapes of a thread: the last one used and those known by their text.
struct TShapes {
  Shape last;
  std::unordered_map<QString, Shape> shapes;
};

bool ReadNumber(Scanner& sc, bool negative, QVariant& value) {
  const int from = sc.At();
  bool whole = true;
  while (IsDigit(sc.Peek().unicode())) sc.Skip();
  if (sc.Peek() == u'.') {
    whole = false;
    sc.Skip();
    while (IsDigit(sc.Peek().unicode())) sc.Skip();
  }
  if (sc.Peek() == u'e' || sc.Peek() == u'E') {
    int k = 1;
    if (sc.Peek(k) == u'+' || sc.Peek(k) == u'-') ++k;
    if (IsDigit(sc.Peek(k).unicode())) {
      whole = false;
      sc.Skip(k);
      while (IsDigit(sc.Peek().unicode())) sc.Skip();
    }
  }
  const QStringView text = sc.Span(from, sc.At());
  if (text.isEmpty() || text == u".") return false;
  if (whole) {
    // A whole number is an integer of any number of digits within 64 bits (down to
    // -9223372036854775808), as SQLite reads it. Beyond them SQLite reads such a literal as a
    // double: the statement is then left to the general translation, which keeps the literal in
    // its text, so that the value stored is the one SQLite reads for it in a condition.
    constexpr quint64 kMax = quint64(std::numeric_limits<qint64>::max());
    const quint64 limit = negative ? kMax + 1 : kMax;
    quint64 v = 0;
    for (QChar c : text) {
      const quint64 digit = c.unicode() - u'0';
      if (v > (limit - digit) / 10) return false;
      v = v * 10 + digit;
    }
    value = negative ? qint64(0 - v) : qint64(v);
    return true;
  }
  char buf[64];
  if (text.size() >= static_cast<qsizetype>(sizeof buf)) return false;
  for (qsizetype k = 0; k < text.size(); ++k) buf[k] = static_cast<char>(text[k].unicode());
  double d = 0;
  const auto r = std::from_chars(buf, buf + text.size(), d);
  if (r.ec != std::errc() || r.ptr != buf + text.size()) return false;
  value = negative ? -d : d;
  return true;
}

}  // namespace

std::optional<TJetStatement> TranslateJetBulkInsert(const QString& sql, IJetSchema* schema, quint64 stamp) {
  Scanner sc(sql);
  sc.Spaces();
  if (!sc.Word("INSERT")) return std::nullopt;
  sc.Spaces();
  if (!sc.Word("INTO")) return std::nullopt;
  sc.Spaces();
  const int tableAt = sc.At();
  QStringView table;
  if (!sc.Name(table)) return std::nullopt;
  sc.Spaces();
  if (!sc.Take(u'(')) return std::nullopt;
  std::vector<QStringView> names;
  names.reserve(64);
  while (true) {
    sc.Spaces();
    QStringView name;
    if (!sc.Name(name)) return std::nullopt;
    names.push_back(name);
    sc.Spaces();
    if (sc.Take(u',')) continue;
    if (sc.Peek() == u')') break;
    return std::nullopt;
  }
  const QStringView raw = sc.Span(tableAt, sc.At());
  sc.Skip();
  sc.Spaces();
  if (!sc.Word("VALUES")) return std::nullopt;
  sc.Spaces();
  if (!sc.Take(u'(')) return std::nullopt;

  static TPerThread<TShapes> shapesOfThreads;
  TShapes& ofThisThread = shapesOfThreads.Get();
  Shape& last = ofThisThread.last;
  std::unordered_map<QString, Shape>& shapes = ofThisThread.shapes;
  if (raw != last.raw || stamp != last.stamp) {
    const QString key = raw.toString();
    auto it = shapes.find(key);
    if (it == shapes.end() || it->second.stamp != stamp) {
      if (shapes.size() > 256) shapes.clear();
      Shape shape;
      shape.raw = key;
      shape.stamp = stamp;
      const std::vector<TJetColumn>* columns = schema ? schema->Columns(table.toString()) : nullptr;
      QStringList quoted;
      for (const QStringView name : names) {
        quoted << JetQuotedName(name.toString());
        TJetKind kind = TJetKind::Unknown;
        if (columns) {
          for (const TJetColumn& c : *columns) {
            if (c.Name.compare(name, Qt::CaseInsensitive) == 0) kind = c.Kind;
          }
        }
        shape.kinds.push_back(kind);
      }
      shape.head = QLatin1String("INSERT INTO ") + JetQuotedName(table.toString()) + QLatin1String(" (") + quoted.join(u',') +
                   QLatin1String(") VALUES (");
      it = shapes.insert_or_assign(key, shape).first;
    }
    last = it->second;
    last.values = -1;
  }

  TJetStatement st;
  st.Bindings.reserve(last.kinds.size());
  while (true) {
    sc.Spaces();
    const size_t column = st.Bindings.size();
    const TJetKind kind = column < last.kinds.size() ? last.kinds[column] : TJetKind::Unknown;
    const bool toDate = kind == TJetKind::Date;
    const bool toYesNo = kind == TJetKind::Boolean;
    TJetBinding b;
    bool negative = false;
    if (sc.Peek() == u'-' || sc.Peek() == u'+') {
      negative = sc.Peek() == u'-';
      sc.Skip();
      sc.Spaces();
      if (!IsDigit(sc.Peek().unicode()) && sc.Peek() != u'.') return std::nullopt;
    }
    if ((sc.Peek() == u'N' || sc.Peek() == u'n') && sc.Peek(1) == u'\'') sc.Skip();
    const QChar c = sc.Peek();
    if (c == u'\'' || c == u'"') {
      QString text;
      if (!sc.Text(text)) return std::nullopt;
      if (toDate) {
        double serial = 0;
        if (!JetTextToDateSerial(text, serial)) {
          throw TJetRefusal{JetNoDateReason(text)};
        }
        b.Value = serial;
      } else if (toYesNo) {
        qint64 value = 0;
        if (!JetYesNoOfText(text, value)) throw TJetRefusal{JetNoYesNoReason(text)};
        b.Value = value;
      } else {
        b.Value = text;
      }
    } else if (IsDigit(c.unicode()) || c == u'.') {
      if (!ReadNumber(sc, negative, b.Value)) return std::nullopt;
      if (toYesNo) b.Value = JetYesNoOfNumber(b.Value.toDouble());
    } else if (c == u'#') {
      QString content;
      double serial = 0;
      if (!sc.Date(content) || !JetTextToDateSerial(content, serial)) return std::nullopt;
      b.Value = toYesNo ? QVariant(JetYesNoOfNumber(serial)) : QVariant(serial);
    } else if ((c == u':' || c == u'?') && IsWordStart(sc.Peek(1))) {
      sc.Skip();
      QStringView name;
      if (!sc.Name(name)) return std::nullopt;
      b.ParameterName = name.toString();
      b.AsDate = toDate;
      b.AsYesNo = toYesNo;
    } else if (sc.Word("NULL")) {
      b.Value = QVariant();
    } else if (sc.Word("TRUE")) {
      b.Value = qint64(-1);
    } else if (sc.Word("FALSE")) {
      b.Value = qint64(0);
    } else {
      return std::nullopt;
    }
    st.Bindings.push_back(std::move(b));
    sc.Spaces();
    if (sc.Take(u',')) continue;
    if (sc.Take(u')')) break;
    return std::nullopt;
  }
  sc.Spaces();
  sc.Take(u';');
  sc.Spaces();
  if (!sc.End()) return std::nullopt;

  const int count = static_cast<int>(st.Bindings.size());
  if (last.values != count) {
    last.values = count;
    QString marks;
    for (int k = 0; k < count; ++k) marks += k == 0 ? QLatin1String("?") : QLatin1String(",?");
    last.sql = last.head + marks + u')';
  }
  st.Sql = last.sql;  // shared, not copied
  return st;
}
