#include "platform/jet/jet_ddl.h"

#include "platform/jet/jet_date_serial.h"
#include "platform/jet/jet_parser.h"
#include "platform/jet/jet_yes_no.h"
#include "platform/sql_literal.h"

#include <QList>

#include <algorithm>
#include <map>
#include <set>

namespace {

class Definitions {
 public:
  Definitions(const QString& sql, const std::vector<TJetToken>& tokens, IJetSchema* schema)
      : sql_(sql), schema_(schema), tokens_(tokens) {
    int last = static_cast<int>(tokens_.size()) - 1;
    while (last >= 0 && (tokens_[last].kind == TJetToken::Space || tokens_[last].kind == TJetToken::Comment)) --last;
    end_ = last + 1;
  }

  bool Run(TJetTranslation& out) {
    const int first = NextSolid(0);
    if (first >= end_) return true;
    const int second = NextSolid(first + 1);
    const QString head = Upper(first);
    const QString head2 = second < end_ ? Upper(second) : QString();
    if (head == QLatin1String("SELECT") || head == QLatin1String("INSERT") || head == QLatin1String("UPDATE") ||
        head == QLatin1String("DELETE") || IsSymbol(first, u'(') ||
        (head == QLatin1String("CREATE") && head2 == QLatin1String("VIEW"))) {
      return false;
    }
    if (head == QLatin1String("TRANSFORM") || head == QLatin1String("PARAMETERS")) {
      throw TJetRefusal{head + QStringLiteral(", which the Access database here does not run")};
    }
    out.ChangesSchema = true;
    if (head == QLatin1String("CREATE") && head2 == QLatin1String("TABLE")) {
      out.Statements.push_back({CreateTable(NextSolid(second + 1)), {}});
    } else if (head == QLatin1String("ALTER") && head2 == QLatin1String("TABLE")) {
      AlterTable(NextSolid(second + 1), out);
    } else if (head == QLatin1String("DROP") && head2 == QLatin1String("INDEX")) {
      // DROP INDEX x ON t: SQLite names indexes per database.
      const int name = NextSolid(second + 1);
      if (name >= end_) throw TJetRefusal{QStringLiteral("index name missing")};
      const int on = NextSolid(name + 1);
      if (on < end_ && Upper(on) != QLatin1String("ON")) throw TJetRefusal{QStringLiteral("DROP INDEX form")};
      out.Statements.push_back({QLatin1String("DROP INDEX ") + JetQuotedName(Unquoted(name)), {}});
    } else {
      if (head == QLatin1String("CREATE")) StripIndexWithClause(first);
      out.Statements.push_back({Emit(0, end_), {}});
    }
    return true;
  }

 private:
  // --- token helpers ---
  QStringView Text(int i) const { return QStringView(sql_).mid(tokens_[i].start, tokens_[i].length); }
  QString Upper(int i) const { return tokens_[i].kind == TJetToken::Word ? Text(i).toString().toUpper() : QString(); }
  bool IsSymbol(int i, QChar c) const {
    return i < static_cast<int>(tokens_.size()) && tokens_[i].kind == TJetToken::Symbol && tokens_[i].length == 1 &&
           sql_[tokens_[i].start] == c;
  }
  bool IsWord(int i, const char* w) const {
    return i < end_ && tokens_[i].kind == TJetToken::Word && Text(i).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  int NextSolid(int i) const {
    while (i < end_ && (tokens_[i].kind == TJetToken::Space || tokens_[i].kind == TJetToken::Comment)) ++i;
    return i;
  }
  QString Unquoted(int i) const { return JetUnquotedName(sql_, tokens_[i]); }
  // The matching ")" of the "(" at i, or -1.
  int Matching(int i) const {
    int depth = 0;
    for (int j = i; j < end_; ++j) {
      if (IsSymbol(j, u'(')) ++depth;
      if (IsSymbol(j, u')') && --depth == 0) return j;
    }
    return -1;
  }

  // The tokens [from, to) for SQLite: names quoted, strings in single quotes, dates as serials,
  // True and False as -1 and 0, and a blank between two tokens that would otherwise make "--" or
  // "/*"; nothing else changes.
  QString Emit(int from, int to) {
    QString out;
    for (int i = from; i < to; ++i) {
      if (auto it = insertBefore_.find(i); it != insertBefore_.end()) JetAppendSqlite(out, it->second);
      if (skip_.count(i) != 0) continue;
      const TJetToken& t = tokens_[i];
      switch (t.kind) {
        case TJetToken::Space:
        case TJetToken::Comment:
          if (!out.isEmpty() && !out.endsWith(u' ')) out += u' ';
          break;
        case TJetToken::Name: JetAppendSqlite(out, JetQuotedName(Unquoted(i))); break;
        case TJetToken::String: {
          const QStringView v = Text(i);
          if (v[0] == u'\'') {
            JetAppendSqlite(out, v);
          } else {
            QString inner = v.mid(1, v.size() - 2).toString();
            inner.replace(QLatin1String("\"\""), QLatin1String("\""));
            JetAppendSqlite(out, JetQuotedString(inner));
          }
          break;
        }
        case TJetToken::Date: {
          double serial = 0;
          const QString content = Text(i).mid(1, t.length - 2).toString();
          if (!JetTextToDateSerial(content, serial)) throw TJetRefusal{QStringLiteral("#%1# is no date").arg(content)};
          JetAppendSqlite(out, JetNumberLiteral(serial));
          break;
        }
        case TJetToken::Parameter: throw TJetRefusal{QStringLiteral("a parameter in a definition")};
        case TJetToken::Variable: throw TJetRefusal{Text(i).toString()};
        case TJetToken::Word: {
          const QString upper = Upper(i);
          const bool call = IsSymbol(NextSolid(i + 1), u'(');
          if (!call && upper == QLatin1String("TRUE")) {
            JetAppendSqlite(out, u"-1");
          } else if (!call && upper == QLatin1String("FALSE")) {
            out += u'0';
          } else {
            JetAppendSqlite(out, Text(i));
          }
          break;
        }
        default: JetAppendSqlite(out, Text(i)); break;
      }
    }
    if (auto it = insertBefore_.find(to); it != insertBefore_.end()) JetAppendSqlite(out, it->second);
    return out.trimmed();
  }

  void StripIndexWithClause(int first) {
    // CREATE [UNIQUE] INDEX … ON t (…) WITH PRIMARY | DISALLOW NULL | IGNORE NULL
    int k = NextSolid(first + 1);
    const bool unique = IsWord(k, "UNIQUE");
    if (unique) k = NextSolid(k + 1);
    if (!IsWord(k, "INDEX")) return;
    for (int i = k; i < end_; ++i) {
      if (IsWord(i, "WITH")) {
        const bool primary = IsWord(NextSolid(i + 1), "PRIMARY");
        for (int j = i; j < end_; ++j) skip_.insert(j);
        if (primary && !unique) insertBefore_[k] += QLatin1String("UNIQUE ");
        break;
      }
    }
  }

  // --- definitions ---
  struct ColumnDef {
    QString name;
    QString sql;
    bool autoinc = false;
    bool primaryKey = false;
    bool plainAdd = true;  // can be added by SQLite's own ALTER TABLE ADD COLUMN
  };

  static QString MapType(const QString& upper, const QStringList& args, bool& text, bool& known) {
    known = true;
    text = false;
    static const std::set<QString> ints = {"INT", "INTEGER", "LONG", "SMALLINT", "SHORT", "BYTE", "TINYINT", "INTEGER1",
                                       "INTEGER2", "INTEGER4", "BIGINT"};
    static const std::set<QString> reals = {"FLOAT", "DOUBLE", "REAL", "SINGLE", "FLOAT4", "FLOAT8", "IEEEDOUBLE",
                                        "IEEESINGLE", "NUMBER"};
    static const std::set<QString> decimals = {"DECIMAL", "NUMERIC", "DEC", "MONEY", "CURRENCY"};
    static const std::set<QString> dates = {"DATETIME", "DATE", "TIME", "TIMESTAMP", "SMALLDATETIME"};
    static const std::set<QString> chars = {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "TEXT", "CHARACTER", "STRING",
                                        "ALPHANUMERIC", "VARCHAR2", "NVARCHAR2"};
    static const std::set<QString> memos = {"MEMO", "NTEXT", "LONGTEXT", "LONGCHAR", "NOTE", "CLOB", "XML",
                                        "UNIQUEIDENTIFIER", "GUID"};
    static const std::set<QString> blobs = {"IMAGE", "LONGBINARY", "OLEOBJECT", "GENERAL", "BINARY", "VARBINARY",
                                        "BLOB", "LONGBLOB"};
    const bool sized = !args.isEmpty() && args.first().compare(QLatin1String("MAX"), Qt::CaseInsensitive) != 0;
    if (JetIsYesNoTypeName(upper)) return JetYesNoDeclaredType();  // -1 and 0
    if (ints.contains(upper)) return QStringLiteral("INTEGER");
    if (reals.contains(upper)) return QStringLiteral("REAL");
    if (decimals.contains(upper)) return sized ? QStringLiteral("NUMERIC(%1)").arg(args.join(u',')) : QStringLiteral("NUMERIC");
    if (dates.contains(upper)) return QStringLiteral("DATETIME REAL");  // a day serial
    if (chars.contains(upper)) {
      text = true;
      return sized ? QStringLiteral("TEXT(%1)").arg(args.first()) : QStringLiteral("TEXT");
    }
    if (memos.contains(upper)) {
      text = true;
      return QStringLiteral("TEXT");
    }
    if (blobs.contains(upper)) return sized ? QStringLiteral("BLOB(%1)").arg(args.first()) : QStringLiteral("BLOB");
    known = false;
    return QString();
  }

  static bool IsAutoIncWord(const QString& upper) {
    return upper == QLatin1String("COUNTER") || upper == QLatin1String("AUTOINCREMENT") ||
           upper == QLatin1String("IDENTITY");
  }

  // The number default of a Yes/No column in [from, to) is kept as Access keeps it: -1 or 0.
  void YesNoDefault(int from, int to, QList<int>& hidden) {
    for (int k = from; k < to; ++k) {
      if (!IsWord(k, "DEFAULT")) continue;
      const int first = NextSolid(k + 1);
      int number = first;
      if (IsSymbol(number, u'-') || IsSymbol(number, u'+')) number = NextSolid(number + 1);
      if (number >= to || tokens_[number].kind != TJetToken::Number) return;
      for (int h = first; h <= number; ++h) hidden << h;
      insertBefore_[first] = QString::number(JetYesNoOfNumber(Text(number).toDouble()));
      return;
    }
  }

  // One column definition in the range [from, to).
  ColumnDef Column(int from, int to) {
    ColumnDef def;
    int i = NextSolid(from);
    if (i >= to || (tokens_[i].kind != TJetToken::Word && tokens_[i].kind != TJetToken::Name)) {
      throw TJetRefusal{QStringLiteral("column definition")};
    }
    def.name = Unquoted(i);
    i = NextSolid(i + 1);
    QString type;
    bool text = false;
    auto skipParens = [&](int at, QStringList* args) {
      if (at < to && IsSymbol(at, u'(')) {
        const int close = Matching(at);
        if (close < 0 || close >= to) throw TJetRefusal{QStringLiteral("type arguments")};
        for (int k = at + 1; k < close; ++k) {
          if (args && (tokens_[k].kind == TJetToken::Number || tokens_[k].kind == TJetToken::Word)) {
            *args << Text(k).toString();
          }
        }
        return NextSolid(close + 1);
      }
      return at;
    };
    if (i < to && tokens_[i].kind == TJetToken::Word) {
      const QString upper = Upper(i);
      if (IsAutoIncWord(upper)) {
        def.autoinc = true;
        i = skipParens(NextSolid(i + 1), nullptr);
      } else {
        QStringList args;
        const int afterName = NextSolid(i + 1);
        int afterArgs = skipParens(afterName, &args);
        // "double precision", "character varying"
        if (upper == QLatin1String("DOUBLE") && IsWord(afterArgs, "PRECISION")) afterArgs = NextSolid(afterArgs + 1);
        bool known = false;
        type = MapType(upper, args, text, known);
        if (!known) throw TJetRefusal{QStringLiteral("column type ") + Text(i).toString()};
        i = afterArgs;
        if (i < to && tokens_[i].kind == TJetToken::Word && IsAutoIncWord(Upper(i))) {
          if (type != QLatin1String("INTEGER")) throw TJetRefusal{QStringLiteral("identity of a non-integer column")};
          def.autoinc = true;
          i = skipParens(NextSolid(i + 1), nullptr);
        }
      }
    }
    // The clauses after the type: the key is written by this translation, the rest as it stands.
    QString constraintName;
    bool notNull = false, hasDefault = false;
    QList<int> hidden;
    for (int k = i; k < to; ++k) {
      if (IsWord(k, "WITH") && (IsWord(NextSolid(k + 1), "COMP") || IsWord(NextSolid(k + 1), "COMPRESSION"))) {
        const int w = NextSolid(k + 1);
        for (int h = k; h <= w; ++h) hidden << h;
        k = w;
      } else if (IsWord(k, "CONSTRAINT") && IsWord(NextSolid(NextSolid(k + 1) + 1), "PRIMARY")) {
        const int n = NextSolid(k + 1);
        constraintName = Unquoted(n);
        for (int h = k; h <= n; ++h) hidden << h;
        k = n;
      } else if (IsWord(k, "PRIMARY") && IsWord(NextSolid(k + 1), "KEY")) {
        def.primaryKey = true;
        const int w = NextSolid(k + 1);
        for (int h = k; h <= w; ++h) hidden << h;
        k = w;
      } else if (IsWord(k, "NOT") && IsWord(NextSolid(k + 1), "NULL")) {
        notNull = true;
      } else if (IsWord(k, "DEFAULT")) {
        hasDefault = true;
      } else if (IsWord(k, "UNIQUE") || IsWord(k, "REFERENCES") || IsWord(k, "CONSTRAINT") || IsWord(k, "CHECK")) {
        def.plainAdd = false;
      }
    }
    if (type == JetYesNoDeclaredType()) YesNoDefault(i, to, hidden);
    for (int h : hidden) skip_.insert(h);
    QString rest = i < to ? Emit(i, to) : QString();
    for (int h : hidden) skip_.erase(h);
    if (!rest.isEmpty()) rest.prepend(u' ');
    const QString named = constraintName.isEmpty() ? QString() : QLatin1String(" CONSTRAINT ") + JetQuotedName(constraintName);
    if (def.autoinc) {
      def.primaryKey = true;
      def.plainAdd = false;
      def.sql = JetQuotedName(def.name) + QLatin1String(" INTEGER") + named + QLatin1String(" PRIMARY KEY AUTOINCREMENT") + rest;
    } else {
      if (type.isEmpty()) throw TJetRefusal{QStringLiteral("column without type")};
      def.sql = JetQuotedName(def.name) + u' ' + type + (text ? QLatin1String(" COLLATE NOCASE") : QLatin1String("")) +
                (def.primaryKey ? named + QLatin1String(" PRIMARY KEY") : QString()) + rest;
      if (def.primaryKey || (notNull && !hasDefault)) def.plainAdd = false;
    }
    return def;
  }

  struct TableConstraint {
    QString name;
    QString sql;
    bool primaryKey = false;
    QStringList columns;
  };

  bool StartsConstraint(int i) const {
    return IsWord(i, "CONSTRAINT") || IsWord(i, "PRIMARY") || IsWord(i, "UNIQUE") || IsWord(i, "FOREIGN") ||
           IsWord(i, "CHECK");
  }

  TableConstraint Constraint(int from, int to) {
    TableConstraint c;
    int i = NextSolid(from);
    if (IsWord(i, "CONSTRAINT")) {
      const int n = NextSolid(i + 1);
      c.name = Unquoted(n);
      i = NextSolid(n + 1);
    }
    c.primaryKey = IsWord(i, "PRIMARY");
    const int open = [&] {
      for (int k = i; k < to; ++k) {
        if (IsSymbol(k, u'(')) return k;
      }
      return -1;
    }();
    if (open >= 0) {
      const int close = Matching(open);
      for (int k = open + 1; k < close; ++k) {
        if (tokens_[k].kind == TJetToken::Word || tokens_[k].kind == TJetToken::Name) c.columns << Unquoted(k);
      }
    }
    c.sql = (c.name.isEmpty() ? QString() : QLatin1String("CONSTRAINT ") + JetQuotedName(c.name) + u' ') + Emit(i, to);
    return c;
  }

  // The comma-separated parts of (…) at open.
  std::vector<std::pair<int, int>> Parts(int open, int close) const {
    std::vector<std::pair<int, int>> parts;
    int depth = 0, start = open + 1;
    for (int k = open + 1; k < close; ++k) {
      if (IsSymbol(k, u'(')) ++depth;
      if (IsSymbol(k, u')')) --depth;
      if (depth == 0 && IsSymbol(k, u',')) {
        parts.emplace_back(start, k);
        start = k + 1;
      }
    }
    parts.emplace_back(start, close);
    return parts;
  }

  QString CreateTable(int nameAt) {
    if (nameAt >= end_) throw TJetRefusal{QStringLiteral("table name missing")};
    const QString table = Unquoted(nameAt);
    const int open = NextSolid(nameAt + 1);
    if (!IsSymbol(open, u'(')) throw TJetRefusal{QStringLiteral("CREATE TABLE form")};
    const int close = Matching(open);
    if (close < 0 || NextSolid(close + 1) != end_) throw TJetRefusal{QStringLiteral("CREATE TABLE form")};
    std::vector<ColumnDef> columns;
    std::vector<TableConstraint> constraints;
    for (auto [from, to] : Parts(open, close)) {
      if (StartsConstraint(NextSolid(from))) {
        constraints.push_back(Constraint(from, to));
      } else {
        columns.push_back(Column(from, to));
      }
    }
    // An identity column is SQLite's row key: a separate key over that column merges into it.
    for (const ColumnDef& col : columns) {
      if (!col.autoinc) continue;
      for (auto it = constraints.begin(); it != constraints.end(); ++it) {
        if (!it->primaryKey) continue;
        if (it->columns.size() != 1 || it->columns.first().compare(col.name, Qt::CaseInsensitive) != 0) {
          throw TJetRefusal{QStringLiteral("primary key beside an identity column")};
        }
        constraints.erase(it);
        break;
      }
    }
    QStringList defs;
    for (const ColumnDef& col : columns) defs << col.sql;
    for (const TableConstraint& c : constraints) defs << c.sql;
    return QLatin1String("CREATE TABLE ") + JetQuotedName(table) + QLatin1String(" (") + defs.join(QLatin1String(", ")) + u')';
  }

  // --- ALTER TABLE ---
  struct StoredDef {
    QString sql;
    QString name;  // column name or constraint name
    bool constraint = false;
    bool primaryKey = false;
  };

  // Splits the stored CREATE TABLE text (SQLite syntax, as this translation wrote it).
  static std::vector<StoredDef> StoredDefs(const QString& createSql) {
    const std::vector<TJetToken> t = TokenizeJetSql(createSql, TJetSqlText::Sqlite);
    auto text = [&](int i) { return QStringView(createSql).mid(t[i].start, t[i].length); };
    auto unquote = [&](int i) {
      QStringView v = text(i);
      if (t[i].kind == TJetToken::Name) {
        if (v.startsWith(u'[')) return v.mid(1, v.size() - 2).toString();
        QString inner = v.mid(1, v.size() - 2).toString();
        inner.replace(QString(2, v[0]), QString(1, v[0]));
        return inner;
      }
      return v.toString();
    };
    auto isWord = [&](int i, const char* w) {
      return i < static_cast<int>(t.size()) && t[i].kind == TJetToken::Word &&
             text(i).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    };
    auto solid = [&](int i) {
      while (i < static_cast<int>(t.size()) && (t[i].kind == TJetToken::Space || t[i].kind == TJetToken::Comment)) ++i;
      return i;
    };
    std::vector<StoredDef> defs;
    int open = -1;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
      if (t[i].kind == TJetToken::Symbol && text(i) == u"(") {
        open = i;
        break;
      }
    }
    if (open < 0) return defs;
    int depth = 0, start = open + 1;
    auto flush = [&](int from, int to) {
      const int a = solid(from);
      if (a >= to) return;
      StoredDef d;
      d.sql = createSql.mid(t[a].start, t[to - 1].start + t[to - 1].length - t[a].start).trimmed();
      d.constraint = isWord(a, "CONSTRAINT") || isWord(a, "PRIMARY") || isWord(a, "UNIQUE") || isWord(a, "FOREIGN") ||
                     isWord(a, "CHECK");
      if (d.constraint) {
        if (isWord(a, "CONSTRAINT")) d.name = unquote(solid(a + 1));
        d.primaryKey = isWord(a, "PRIMARY") || (isWord(a, "CONSTRAINT") && isWord(solid(solid(a + 1) + 1), "PRIMARY"));
      } else {
        d.name = unquote(a);
        for (int k = a; k < to; ++k) {
          if (isWord(k, "PRIMARY")) d.primaryKey = true;
        }
      }
      defs.push_back(d);
    };
    for (int i = open + 1; i < static_cast<int>(t.size()); ++i) {
      if (t[i].kind != TJetToken::Symbol) continue;
      if (text(i) == u"(") ++depth;
      if (text(i) == u")") {
        if (depth == 0) {
          flush(start, i);
          break;
        }
        --depth;
      }
      if (depth == 0 && text(i) == u",") {
        flush(start, i);
        start = i + 1;
      }
    }
    return defs;
  }

  void AlterTable(int nameAt, TJetTranslation& out) {
    if (nameAt >= end_) throw TJetRefusal{QStringLiteral("table name missing")};
    const QString table = Unquoted(nameAt);
    int op = NextSolid(nameAt + 1);
    if (op >= end_) throw TJetRefusal{QStringLiteral("ALTER TABLE without operation")};
    const bool add = IsWord(op, "ADD");
    const bool alter = IsWord(op, "ALTER");
    const bool drop = IsWord(op, "DROP");
    if (!add && !alter && !drop) throw TJetRefusal{QStringLiteral("ALTER TABLE operation")};
    int what = NextSolid(op + 1);
    if (drop && IsWord(what, "CONSTRAINT")) {
      const int n = NextSolid(what + 1);
      if (n >= end_) throw TJetRefusal{QStringLiteral("constraint name missing")};
      DropConstraint(table, Unquoted(n), out);
      return;
    }
    if (drop) {
      if (IsWord(what, "COLUMN")) what = NextSolid(what + 1);
      if (what >= end_ || NextSolid(what + 1) != end_) throw TJetRefusal{QStringLiteral("DROP COLUMN form")};
      out.Statements.push_back(
          {QLatin1String("ALTER TABLE ") + JetQuotedName(table) + QLatin1String(" DROP COLUMN ") + JetQuotedName(Unquoted(what)), {}});
      return;
    }
    if (add && StartsConstraint(what)) {
      const TableConstraint c = Constraint(what, end_);
      if (c.primaryKey && c.columns.size() == 1 && schema_) {
        // An identity column is already the table's key here: the key asked for is that one.
        for (const StoredDef& d : StoredDefs(schema_->TableSql(table))) {
          if (d.constraint || !d.primaryKey || d.name.compare(c.columns.first(), Qt::CaseInsensitive) != 0) continue;
          if (c.name.isEmpty() || d.sql.contains(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive)) return;
          Rebuild(table, out, [&](std::vector<StoredDef>& defs) {
            for (StoredDef& x : defs) {
              if (!x.constraint && x.name.compare(d.name, Qt::CaseInsensitive) == 0) {
                x.sql.replace(QLatin1String(" PRIMARY KEY"), QLatin1String(" CONSTRAINT ") + JetQuotedName(c.name) +
                                                                 QLatin1String(" PRIMARY KEY"), Qt::CaseInsensitive);
              }
            }
          });
          return;
        }
      }
      Rebuild(table, out, [&](std::vector<StoredDef>& defs) {
        for (const StoredDef& d : defs) {
          if (c.primaryKey && d.primaryKey) throw TJetRefusal{QStringLiteral("a second primary key")};
          if (!c.name.isEmpty() && d.name.compare(c.name, Qt::CaseInsensitive) == 0 && d.constraint) {
            throw TJetRefusal{QStringLiteral("constraint exists: ") + c.name};
          }
        }
        defs.push_back({c.sql, c.name, true, c.primaryKey});
      });
      return;
    }
    if (IsWord(what, "COLUMN")) what = NextSolid(what + 1);
    const ColumnDef col = Column(what, end_);
    if (add && col.plainAdd) {
      out.Statements.push_back({QLatin1String("ALTER TABLE ") + JetQuotedName(table) + QLatin1String(" ADD COLUMN ") + col.sql, {}});
      return;
    }
    Rebuild(table, out, [&](std::vector<StoredDef>& defs) {
      auto found = std::find_if(defs.begin(), defs.end(), [&](const StoredDef& d) {
        return !d.constraint && d.name.compare(col.name, Qt::CaseInsensitive) == 0;
      });
      if (add) {
        if (found != defs.end()) throw TJetRefusal{QStringLiteral("column exists: ") + col.name};
        if (col.primaryKey) {
          for (const StoredDef& d : defs) {
            if (d.primaryKey) throw TJetRefusal{QStringLiteral("a second primary key")};
          }
        }
        // Constraints stay after the columns.
        auto firstConstraint = std::find_if(defs.begin(), defs.end(), [](const StoredDef& d) { return d.constraint; });
        defs.insert(firstConstraint, {col.sql, col.name, false, col.primaryKey});
      } else {
        if (found == defs.end()) throw TJetRefusal{QStringLiteral("no such column: ") + col.name};
        if (found->primaryKey && !col.primaryKey && found->sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) {
          throw TJetRefusal{QStringLiteral("changing the type of an identity column")};
        }
        found->sql = col.sql;
        found->primaryKey = found->primaryKey || col.primaryKey;
      }
    });
  }

  void DropConstraint(const QString& table, const QString& name, TJetTranslation& out) {
    const QString createSql = schema_ ? schema_->TableSql(table) : QString();
    if (createSql.isEmpty()) throw TJetRefusal{QStringLiteral("no such table: ") + table};
    const std::vector<StoredDef> defs = StoredDefs(createSql);
    const bool tableLevel = std::any_of(defs.begin(), defs.end(), [&](const StoredDef& d) {
      return d.constraint && d.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!tableLevel) {
      if (schema_->IndexExists(name)) {
        out.Statements.push_back({QLatin1String("DROP INDEX ") + JetQuotedName(name), {}});
        return;
      }
      throw TJetRefusal{QStringLiteral("no such constraint: ") + name};
    }
    Rebuild(table, out, [&](std::vector<StoredDef>& d) {
      d.erase(std::remove_if(d.begin(), d.end(),
                             [&](const StoredDef& x) { return x.constraint && x.name.compare(name, Qt::CaseInsensitive) == 0; }),
              d.end());
    });
  }

  // The new table under a temporary name, the rows copied, the old table replaced, the indexes
  // made again: all inside the caller's transaction.
  template <typename Change>
  void Rebuild(const QString& table, TJetTranslation& out, Change change) {
    if (!schema_) throw TJetRefusal{QStringLiteral("table rebuild without a database")};
    const QString createSql = schema_->TableSql(table);
    if (createSql.isEmpty()) throw TJetRefusal{QStringLiteral("no such table: ") + table};
    std::vector<StoredDef> defs = StoredDefs(createSql);
    QStringList oldColumns;
    for (const StoredDef& d : defs) {
      if (!d.constraint) oldColumns << d.name;
    }
    const bool oldAutoInc = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    change(defs);
    QStringList newDefs, copied;
    bool newAutoInc = false;
    for (const StoredDef& d : defs) {
      newDefs << d.sql;
      if (d.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) newAutoInc = true;
      if (!d.constraint && oldColumns.contains(d.name, Qt::CaseInsensitive)) copied << JetQuotedName(d.name);
    }
    const QString temp = table + QLatin1String("__rebuild");
    const QStringList indexes = schema_->IndexSql(table);
    out.Statements.push_back(
        {QLatin1String("CREATE TABLE ") + JetQuotedName(temp) + QLatin1String(" (") + newDefs.join(QLatin1String(", ")) + u')', {}});
    out.Statements.push_back({QLatin1String("INSERT INTO ") + JetQuotedName(temp) + QLatin1String(" (") + copied.join(u',') +
                                  QLatin1String(") SELECT ") + copied.join(u',') + QLatin1String(" FROM ") + JetQuotedName(table),
                              {}});
    if (oldAutoInc && newAutoInc) {
      // Keep the identity counter: numbers of deleted rows are not handed out again.
      out.Statements.push_back({QLatin1String("DELETE FROM sqlite_sequence WHERE name = ") + JetQuotedString(temp), {}});
      out.Statements.push_back({QLatin1String("INSERT INTO sqlite_sequence (name, seq) SELECT ") + JetQuotedString(temp) +
                                    QLatin1String(", seq FROM sqlite_sequence WHERE name = ") + JetQuotedString(table),
                                {}});
    }
    // Views that name the table stay as they are: the rename must neither check nor rewrite them.
    out.Statements.push_back({QStringLiteral("PRAGMA legacy_alter_table = ON"), {}});
    out.Statements.push_back({QLatin1String("DROP TABLE ") + JetQuotedName(table), {}});
    out.Statements.push_back({QLatin1String("ALTER TABLE ") + JetQuotedName(temp) + QLatin1String(" RENAME TO ") + JetQuotedName(table), {}});
    out.Statements.push_back({QStringLiteral("PRAGMA legacy_alter_table = OFF"), {}});
    for (const QString& ix : indexes) out.Statements.push_back({ix, {}});
  }

  const QString& sql_;
  IJetSchema* schema_;
  const std::vector<TJetToken>& tokens_;
  int end_ = 0;
  std::set<int> skip_;
  std::map<int, QString> insertBefore_;
};

}  // namespace

QString JetQuotedName(const QString& name) {
  QString r;
  r.reserve(name.size() + 2);
  r += u'"';
  for (QChar c : name) {
    if (c == u'"') r += u'"';
    r += c;
  }
  r += u'"';
  return r;
}

QString JetQuotedString(const QString& text) { return SqlQuotedText(text); }

bool TranslateJetDefinition(const QString& sql, const std::vector<TJetToken>& tokens, IJetSchema* schema,
                            TJetTranslation& out) {
  Definitions d(sql, tokens, schema);
  return d.Run(out);
}
