/*
 * Turns one Access SQL statement into SQLite statements plus the list of values to bind. The entry
 * point at the end tries the bulk-insert and definition translators first; what they leave is
 * parsed into a tree that a Writer walks. Expressions come back as an Out, text together with what
 * is known of it, and the caller decides whether to write it as a value, a date, a Yes/No or a
 * condition. A FROM clause has to be written before the expressions that use it, since writing it
 * fills the Scope in which column names are looked up. Bindings pile up in the Writer across
 * nested queries, and the text refers to them by number. Whatever cannot be carried over is thrown
 * as TJetRefusal and leaves as an Exception.
 */
#include "platform/jet/jet_translator.h"

#include "platform/exception.h"
#include "platform/jet/jet_bulk_insert.h"
#include "platform/jet/jet_date_serial.h"
#include "platform/jet/jet_ddl.h"
#include "platform/jet/jet_parser.h"
#include "platform/jet/jet_tokenizer.h"
#include "platform/jet/jet_yes_no.h"

#include <map>
#include <set>

namespace {

using Kind = TJetKind;

// Dates are day serials and Yes/No values are -1 or 0, so these kinds can be calculated and
// compared as they stand. Unknown is left out on purpose: a parameter or unresolved column beside
// a date still has to go through AsDate.
bool IsNumeric(Kind k) { return k == Kind::Number || k == Kind::Date || k == Kind::Boolean; }
// Unknown counts as possible text, so a column the schema cannot describe still compares without
// regard to case. A collation does not affect how SQLite compares numbers, so a wrong guess
// changes nothing there.
bool MayBeText(Kind k) { return k == Kind::Text || k == Kind::Unknown; }

// --- the query writer -----------------------------------------------------------------------------

// The SQLite text of an expression and what it gives.
struct Out {
  // Used raw where SQLite expects a condition (WHERE, ON, WHEN, AND); elsewhere it has to pass
  // through ValueText, or a true condition would show up as 1 instead of -1.
  QString sql;
  // Stays Unknown for parameters and for names that Resolve cannot find; the writing methods then
  // fall back to forms that work out the type at run time.
  Kind kind = Kind::Unknown;
  bool condition = false;   // sql is a condition (SQLite's 1/0/NULL); as a value Access gives -1/0/Null
  // Set for every column reference, also one that could not be resolved.
  bool column = false;      // a column reference
  bool textColumn = false;  // a text column of a table or view, which compares by its NOCASE collation
  bool literal = false;     // a string literal (text: literalText)
  QString literalText;
  // Lets AsYesNo fold the number while translating. A negation keeps the flag and flips the value,
  // so -1 is still seen as a literal.
  bool numberLiteral = false;  // a number literal, or its negation (value: numberValue)
  double numberValue = 0;
  // Zero-based index into bindings_, -1 for anything else; the text holds the one-based number, so
  // binding 0 is written "?1".
  int binding = -1;         // a parameter: its binding
  QString columnName;       // a column reference: the column
  QString declaredType;     // a column of a table: its declared type
  bool identity = false;    // the identity column of a table
};

// One entry of a FROM clause as column lookup sees it.
struct Source {
  QString name;   // the alias, or the table's name
  QString table;  // the table or view; empty for a subquery
  std::vector<TJetColumn> columns;
  // False when the column list is missing or incomplete. A name not found in such a source may
  // still belong to it, which is why Resolve gives up there rather than look further out.
  bool known = false;
};

// One column of a SELECT's result. Outer queries, ORDER BY keys and the table made by SELECT …
// INTO take their names, kinds and types from it.
struct ItemInfo {
  QString name;
  QString sql;  // the value, without alias
  Kind kind = Kind::Unknown;
  // A "*" left for SQLite to expand: name and kind are not filled in, so code that matches items
  // by name has to skip it.
  bool star = false;
  bool named = false;       // the statement gave it an alias
  bool column = false;      // a bare column reference
  bool textColumn = false;
  QString declaredType;     // of a column reference to a table column
  bool identity = false;
};

// The names one SELECT can see, linked to the enclosing SELECT so that correlated subqueries
// resolve. It lives on the stack of the method that writes the statement and is not to be kept
// beyond it.
struct Scope {
  Scope* outer = nullptr;
  std::vector<Source> sources;
  // The select list, set once it is complete, so that WHERE and later clauses can find an alias
  // while the list itself cannot. It points into the SelectOut being built, whose items must not
  // grow afterwards.
  const std::vector<ItemInfo>* items = nullptr;
};

// What the result of a SELECT is used for.
enum class Role { Top, Derived, Expression, Exists, InsertSource, View, Into };

// The text of a SELECT with its result columns; for a UNION the items are those of the first
// member, which gives the result its names.
struct SelectOut {
  QString sql;
  std::vector<ItemInfo> items;
};

struct Function {
  const char* name;  // SQLite's name of the registered function
  Kind result;
  // Without this, Len of a date would measure the day serial rather than the date as Access shows
  // it.
  bool textArguments;  // date arguments are passed as Access's text of the date
};

// Functions with a fixed result kind, keyed by upper-case Access name. Built on first use and
// constant from then on. Calls whose result kind depends on their arguments, such as IIf or Nz,
// are handled in Call before this table is asked.
const std::map<QString, Function>& Functions() {
  static const std::map<QString, Function> table = [] {
    std::map<QString, Function> h;
    auto add = [&](const char* access, const char* sqlite, Kind result, bool text = false) {
      h.insert_or_assign(QString::fromLatin1(access), Function{sqlite, result, text});
    };
    for (const char* n : {"MONTH", "YEAR", "DAY", "HOUR", "MINUTE", "SECOND", "WEEKDAY", "DATEDIFF", "DATEPART", "SGN",
                          "CINT", "CLNG", "INT", "FIX", "CDBL", "ROUND"}) {
      // No text flag here: Month, DateDiff and the like get a date as its serial.
      add(n, nullptr, Kind::Number);
    }
    // These work on characters, so a date argument reaches them as text.
    for (const char* n : {"LEN", "INSTR", "ASC", "VAL", "STRCOMP"}) add(n, nullptr, Kind::Number, true);
    for (const char* n : {"MID", "LEFT", "RIGHT", "UCASE", "LCASE", "TRIM", "LTRIM", "RTRIM"}) {
      add(n, nullptr, Kind::Text, true);
    }
    for (const char* n : {"SPACE", "CHR", "STR"}) add(n, nullptr, Kind::Text);
    for (const char* n : {"NOW", "DATE", "DATESERIAL", "DATEVALUE", "CDATE", "DATEADD"}) add(n, nullptr, Kind::Date);
    add("CBOOL", nullptr, Kind::Boolean);
    return h;
  }();
  return table;
}

// "LEN" gives "jet_len": the prefix keeps the registered functions apart from SQLite's own of the
// same name.
QString JetName(const QString& upper) { return QLatin1String("jet_") + upper.toLower(); }

// Writes one statement. Its bindings and hidden-column count grow during the walk and are handed
// over at the end, so a Writer is used for a single Translate call.
class Writer {
 public:
  Writer(IJetSchema* schema) : schema_(schema) {}

  // Picks the writer for the statement kind and then attaches the bindings collected on the way.
  // Since the whole tree is written first, the bindings are complete when they are moved.
  TJetTranslation Translate(const TJetQuery& q) {
    TJetTranslation out;
    // A statement that changes the schema keeps its literals.
    literalBindings_ = q.kind != TJetQuery::CreateView && !(q.kind == TJetQuery::Select && !q.select->into.isEmpty());
    switch (q.kind) {
      case TJetQuery::Select:
        if (!q.select->into.isEmpty()) {
          SelectInto(*q.select, out);
          break;
        }
        // Only a SELECT without INTO sets this, as the other kinds give no rows back.
        out.ReturnsRows = true;
        out.Statements.push_back({Select(*q.select, nullptr, Role::Top).sql, {}});
        break;
      case TJetQuery::Insert: out.Statements.push_back({Insert(q), {}}); break;
      case TJetQuery::Update: out.Statements.push_back({Update(q), {}}); break;
      case TJetQuery::Delete: out.Statements.push_back({Delete(q), {}}); break;
      case TJetQuery::CreateView:
        out.ChangesSchema = true;
        out.Statements.push_back(
            {QLatin1String("CREATE VIEW ") + JetQuotedName(q.table) + QLatin1String(" AS ") +
                 Select(*q.select, nullptr, Role::View).sql,
             {}});
        // Can be tested only after Select has run, since parameters are collected while writing.
        // SQLite does not accept bound parameters in a view definition.
        if (!bindings_.empty()) throw TJetRefusal{QStringLiteral("a parameter in a view")};
        break;
    }
    // The last statement is the one that uses the values: for SELECT … INTO that is the INSERT,
    // while the CREATE TABLE before it holds no "?".
    out.Statements.back().Bindings = std::move(bindings_);
    out.HiddenColumns = hidden_;
    return out;
  }

 private:
  // --- values ---
  static QString ValueText(const Out& o) { return o.condition ? QLatin1String("(-(") + o.sql + QLatin1String("))") : o.sql; }
  static QString Paren(const QString& s) { return u'(' + s + u')'; }
  // The brackets make the collation apply to the whole expression; COLLATE binds tighter than the
  // binary operators and would otherwise take only the last operand.
  static QString Nocase(const QString& s) { return Paren(s) + QLatin1String(" COLLATE NOCASE"); }
  // Only known text is converted. An Unknown value goes in unchanged and is left to SQLite's own
  // arithmetic.
  static QString NumberOf(const Out& o) {
    return o.kind == Kind::Text ? QLatin1String("jet_num(") + ValueText(o) + u')' : ValueText(o);
  }
  // A date has to be turned into its text before it is joined, searched or stored as text, or the
  // day serial would appear instead.
  static QString TextOf(const Out& o) {
    return o.kind == Kind::Date ? QLatin1String("jet_datetext(") + o.sql + u')' : ValueText(o);
  }
  // Text columns carry NOCASE from their declaration; what needs it added is calculated text,
  // literals and values of unknown kind.
  static bool NeedsNocase(const Out& o) { return MayBeText(o.kind) && !o.textColumn; }

  // Returns the zero-based index; the caller writes index + 1 after the "?". Every occurrence of a
  // parameter gets an entry of its own, even when a name repeats.
  int AddBinding(const QString& name) {
    bindings_.push_back({QVariant(), name, false});
    return static_cast<int>(bindings_.size()) - 1;
  }

  // Where a literal that is written as its value alone may pass as a bound value: a WHERE clause
  // or the values of a SET, not a select list (whose texts name the result columns), a key, an
  // ON or HAVING clause.
  struct TBindable {
    // The setting is put back on destruction, so the switches nest: a subquery inside a WHERE
    // turns binding off for its select list, and the rest of the outer WHERE finds it on again,
    // also when an exception unwinds.
    Writer& w;
    bool saved;
    // Asking for "on" has no effect in a statement whose literals must stay in the text.
    TBindable(Writer& writer, bool on) : w(writer), saved(writer.bindable_) { w.bindable_ = on && w.literalBindings_; }
    ~TBindable() { w.bindable_ = saved; }
    // A copy would restore the saved value a second time, at the wrong moment.
    TBindable(const TBindable&) = delete;
    TBindable& operator=(const TBindable&) = delete;
  };

  // The text of an operand written as its value (valueText, which is ValueText of its Out): a
  // literal becomes a bound value where that is allowed. (A negative number is one literal of the
  // parser, with its sign, and stays in the text.)
  QString Plain(const TJetExpr* node, const QString& valueText) {
    // The text is returned untouched when binding is off, when the caller has no node to offer, or
    // when the node is tied to no token of the statement.
    if (!bindable_ || !node || node->token < 0) return valueText;
    QVariant value;
    if (!JetBindableLiteral(*node, value)) return valueText;
    TJetBinding b;
    b.Value = std::move(value);
    // The token index ties the bound value back to the place in the statement where the literal
    // stood.
    b.Literal = node->token;
    bindings_.push_back(std::move(b));
    // Read after the push, so the size is the one-based number of the new entry: with two bindings
    // present the literal becomes "?3".
    return u'?' + QString::number(bindings_.size());
  }
  // A number or #…# date literal, which AsDate writes as its value.
  static bool NumericLiteral(const TJetExpr& n) { return n.kind == TJetExpr::Number || n.kind == TJetExpr::Date; }
  // AsDate of an operand.
  QString DateOperand(const TJetExpr& n, const Out& o) { return NumericLiteral(n) ? Plain(&n, ValueText(o)) : AsDate(o); }
  // Assigned of an operand.
  QString AssignedOperand(const TJetExpr& n, const Out& o, Kind target) {
    // A Yes/No target folds literals to their stored form, and a date going into a text column
    // needs jet_datetext around it; both need the finished text, so no literal is bound here.
    if (target == Kind::Boolean || (target == Kind::Text && o.kind == Kind::Date)) return Assigned(o, target);
    if (target == Kind::Date) return DateOperand(n, o);
    return Plain(&n, ValueText(o));
  }

  // The value as a date, as Access reads a text compared with or assigned to a date column.
  QString AsDate(const Out& o) {
    // A text literal is converted now, so a text that is no date is refused before anything runs.
    if (o.literal) {
      double serial = 0;
      if (!JetTextToDateSerial(o.literalText, serial)) {
        throw TJetRefusal{JetNoDateReason(o.literalText)};
      }
      return JetNumberLiteral(serial);
    }
    if (o.binding >= 0) {
      // The conversion is left to the binding and the text keeps its "?N". This changes the shared
      // binding, so call AsDate only when its result is really used as a date.
      bindings_[o.binding].AsDate = true;
      return o.sql;
    }
    // The content is not known until the statement runs, so a function does the conversion row by
    // row.
    if (MayBeText(o.kind)) return QLatin1String("jet_todate(") + ValueText(o) + u')';
    return ValueText(o);
  }

  // The value as a Yes/No column keeps it: Null, 0 or -1.
  QString AsYesNo(const Out& o) {
    // Literals, numbers here and texts below, are folded while translating, so the statement holds
    // the stored value itself and a text that is no Yes/No is refused at once.
    if (o.numberLiteral) return QString::number(JetYesNoOfNumber(o.numberValue));
    if (o.literal) {
      qint64 value = 0;
      if (!JetYesNoOfText(o.literalText, value)) throw TJetRefusal{JetNoYesNoReason(o.literalText)};
      return QString::number(value);
    }
    if (o.binding >= 0) {
      // As with dates, the binding is marked and the "?N" stays.
      bindings_[o.binding].AsYesNo = true;
      return o.sql;
    }
    // Null, and what gives -1 or 0 already: comparisons, True and False, CBool.
    if (o.kind == Kind::Null || o.condition || (o.kind == Kind::Boolean && !o.column)) return ValueText(o);
    // Numbers, unknown values and even Yes/No columns end here: a column is not assumed to hold
    // nothing but 0 and -1.
    return QLatin1String("jet_yesno(") + ValueText(o) + u')';
  }

  // A value stored into a column of that kind.
  QString Assigned(const Out& o, Kind target) {
    // The target column decides the form. An Unknown target, such as a column of a table not in
    // the schema, matches none of the tests and takes the value as it is.
    if (target == Kind::Date) return AsDate(o);
    if (target == Kind::Boolean) return AsYesNo(o);
    if (target == Kind::Text && o.kind == Kind::Date) return TextOf(o);
    return ValueText(o);
  }

  // Two operands compared: dates meet dates, texts compare without regard to case.
  // The nodes, where given, are the operands' own (see Plain).
  void Comparable(Out& a, Out& b, QString& left, QString& right, const TJetExpr* na = nullptr,
                  const TJetExpr* nb = nullptr) {
    // A date beside text or an unknown value: the other side is read as a date. Numbers and Null
    // are left alone, because a serial compares with them directly.
    if (a.kind == Kind::Date && !IsNumeric(b.kind) && b.kind != Kind::Null) {
      left = Plain(na, ValueText(a));
      right = AsDate(b);
      return;
    }
    if (b.kind == Kind::Date && !IsNumeric(a.kind) && a.kind != Kind::Null) {
      left = AsDate(a);
      right = Plain(nb, ValueText(b));
      return;
    }
    // The left operand is written first, so its literal takes the lower binding number.
    left = Plain(na, ValueText(a));
    right = Plain(nb, ValueText(b));
    // SQLite takes the collation of the left operand unless one is written out. A text column on
    // the left therefore already compares without case; in other cases it is added on the right,
    // as in ('a' = ("name") COLLATE NOCASE).
    if (MayBeText(a.kind) && MayBeText(b.kind) && !a.textColumn) right = Nocase(right);
  }

  // The flag is what makes ValueText negate the text later: (a = b) taken as a value becomes (-((a
  // = b))), which gives -1, 0 or Null.
  static Out Condition(const QString& sql) {
    Out o;
    o.sql = sql;
    o.kind = Kind::Boolean;
    o.condition = true;
    return o;
  }

  // --- names ---
  struct Resolved {
    // The outcome of a name lookup. A source without a column means that the qualifier matched but
    // the column was not found; all null means nothing was found. The pointers reach into the
    // Scope and stay valid only while its source list does not grow.
    const Source* source = nullptr;
    const TJetColumn* column = nullptr;
    const ItemInfo* item = nullptr;
  };

  // Compares names without case, as both databases do, and gives null when there is no such
  // column.
  static const TJetColumn* FindColumn(const Source& s, const QString& name) {
    for (const TJetColumn& c : s.columns) {
      if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
  }

  // Searches from the innermost SELECT outwards. Finding nothing is no error here: the caller
  // writes the name anyway with kind Unknown, and SQLite judges it when the statement runs.
  Resolved Resolve(const QString& qualifier, const QString& name, const Scope& scope) {
    for (const Scope* s = &scope; s; s = s->outer) {
      if (!qualifier.isEmpty()) {
        for (const Source& src : s->sources) {
          // The nearest source of that name ends the search even if it lacks the column, because
          // an inner table name hides the same name further out.
          if (src.name.compare(qualifier, Qt::CaseInsensitive) == 0) return {&src, FindColumn(src, name), nullptr};
        }
        continue;
      }
      // The known sources of this level are still tried before giving up; after that, a source
      // with unknown columns might own the name, and an alias or an outer table could be the wrong
      // match.
      bool unknownSource = false;
      for (const Source& src : s->sources) {
        if (const TJetColumn* c = FindColumn(src, name)) return {&src, c, nullptr};
        if (!src.known) unknownSource = true;
      }
      if (unknownSource) return {};
      // Aliases come after the columns of the same level, so an alias spelled like a column does
      // not hide it.
      if (s->items) {
        for (const ItemInfo& item : *s->items) {
          if (!item.star && item.name.compare(name, Qt::CaseInsensitive) == 0) return {nullptr, nullptr, &item};
        }
      }
    }
    return {};
  }

  // --- expressions ---
  Out Expr(const TJetExpr& e, Scope& sc) {
    Out o;
    // Operands are written depth first and from the left, and parameters receive their binding
    // numbers in that order.
    switch (e.kind) {
      case TJetExpr::String:
        o.sql = JetQuotedString(e.text);
        o.kind = Kind::Text;
        o.literal = true;
        o.literalText = e.text;
        return o;
      case TJetExpr::Number:
        o.sql = e.text;
        o.kind = Kind::Number;
        o.numberValue = e.text.toDouble(&o.numberLiteral);
        return o;
      case TJetExpr::Date:
        o.sql = JetNumberLiteral(e.serial);
        o.kind = Kind::Date;
        return o;
      case TJetExpr::Null:
        o.sql = QStringLiteral("NULL");
        o.kind = Kind::Null;
        return o;
      case TJetExpr::Boolean:
        // negated marks True in a Boolean node; the same field means NOT in Like, In, Between and
        // IsNull nodes, and DISTINCT in calls.
        o.sql = e.negated ? QStringLiteral("-1") : QStringLiteral("0");
        o.kind = Kind::Boolean;
        return o;
      case TJetExpr::Parameter:
        // Kind stays Unknown because the type is not known until a value is bound; AsDate and
        // AsYesNo may later mark this binding.
        o.binding = AddBinding(e.text);
        o.sql = u'?' + QString::number(o.binding + 1);
        return o;
      case TJetExpr::Identity:
        o.sql = QStringLiteral("last_insert_rowid()");
        o.kind = Kind::Number;
        return o;
      case TJetExpr::Column: return ColumnRef(e, sc);
      case TJetExpr::Star: throw TJetRefusal{QStringLiteral("\"*\" outside a select list")};
      case TJetExpr::Negate: {
        const Out x = Expr(*e.args[0], sc);
        o.sql = QStringLiteral("(-");
        JetAppendSqlite(o.sql, NumberOf(x));  // "(- -1)", never "(--1)"
        o.sql += u')';
        // A negated date stays a date, so a comparison or sum around it still treats it as a
        // serial.
        o.kind = x.kind == Kind::Date ? Kind::Date : Kind::Number;
        o.numberLiteral = x.numberLiteral;
        o.numberValue = -x.numberValue;
        return o;
      }
      case TJetExpr::Not: {
        const Out x = Expr(*e.args[0], sc);
        // A logical NOT gives SQLite's 1 or 0, whatever the operand held, so the result is a
        // condition again and not a value.
        if (x.condition || x.kind == Kind::Boolean) return Condition(QLatin1String("(NOT ") + x.sql + u')');
        // For example Not 5 is -6, and Not 0 is -1, which is True in Access.
        o.sql = QLatin1String("(~") + NumberOf(x) + u')';  // Access's Not of a number is bitwise
        o.kind = Kind::Number;
        return o;
      }
      case TJetExpr::Binary: return BinaryOp(e, sc);
      case TJetExpr::Compare: {
        Out a = Expr(*e.args[0], sc), b = Expr(*e.args[1], sc);
        QString l, r;
        // Both operands are complete by now. Their nodes go along so that a plain literal in a
        // WHERE clause can become a bound value.
        Comparable(a, b, l, r, e.args[0].get(), e.args[1].get());
        return Condition(u'(' + l + u' ' + e.text + u' ' + r + u')');
      }
      case TJetExpr::Like: {
        const Out x = Expr(*e.args[0], sc);
        QString pattern;
        // Only a literal pattern without an ESCAPE clause of its own is rewritten, since its
        // characters are known here. The escape character that LikePattern uses must be declared
        // with it.
        if (e.args[1]->kind == TJetExpr::String && e.args.size() == 2) {
          pattern = LikePattern(e.args[1]->text) + QLatin1String(" ESCAPE '\\'");
        } else {
          pattern = ValueText(Expr(*e.args[1], sc));
          if (e.args.size() > 2) pattern += QLatin1String(" ESCAPE ") + ValueText(Expr(*e.args[2], sc));
        }
        // A date on the left is matched by its Access text, not by its serial.
        return Condition(u'(' + TextOf(x) + (e.negated ? QLatin1String(" NOT LIKE ") : QLatin1String(" LIKE ")) + pattern +
                         u')');
      }
      case TJetExpr::IsNull: {
        const Out x = Expr(*e.args[0], sc);
        return Condition(u'(' + ValueText(x) + (e.negated ? QLatin1String(" IS NOT NULL)") : QLatin1String(" IS NULL)")));
      }
      case TJetExpr::Between: {
        Out x = Expr(*e.args[0], sc), lo = Expr(*e.args[1], sc), hi = Expr(*e.args[2], sc);
        QString xs = ValueText(x), ls, hs;
        // Both bounds are read as dates, so a text bound that is no date is refused here.
        if (x.kind == Kind::Date) {
          ls = DateOperand(*e.args[1], lo);
          hs = DateOperand(*e.args[2], hi);
        } else {
          ls = Plain(e.args[1].get(), ValueText(lo));
          hs = Plain(e.args[2].get(), ValueText(hi));
          // BETWEEN compares x with both bounds by the collation of x, so marking x is enough. It
          // is left out when a bound is known not to be text.
          if (NeedsNocase(x) && MayBeText(lo.kind) && MayBeText(hi.kind)) xs = Nocase(xs);
        }
        return Condition(u'(' + xs + (e.negated ? QLatin1String(" NOT BETWEEN ") : QLatin1String(" BETWEEN ")) + ls +
                         QLatin1String(" AND ") + hs + u')');
      }
      case TJetExpr::InList: {
        const Out x = Expr(*e.args[0], sc);
        QStringList items;
        // One item known not to be text, such as a number, switches the NOCASE comparison off for
        // the whole list.
        bool textItems = true;
        for (size_t k = 1; k < e.args.size(); ++k) {
          const Out item = Expr(*e.args[k], sc);
          if (!MayBeText(item.kind)) textItems = false;
          // The items stay in the text and are not passed through Plain, so a long list uses no
          // bindings.
          items << (x.kind == Kind::Date ? AsDate(item) : ValueText(item));
        }
        QString xs = ValueText(x);
        // IN compares by the collation of its left side, so it goes on x and not on the items.
        if (NeedsNocase(x) && textItems) xs = Nocase(xs);
        return Condition(u'(' + xs + (e.negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN (")) +
                         items.join(QLatin1String(", ")) + QLatin1String("))"));
      }
      case TJetExpr::InSelect: {
        const Out x = Expr(*e.args[0], sc);
        // Passing this scope as the outer one lets the subquery refer to columns of the current
        // SELECT.
        const SelectOut sub = Select(*e.select, &sc, Role::Expression);
        QString xs = ValueText(x);
        if (NeedsNocase(x) && !sub.items.empty() && MayBeText(sub.items.front().kind)) xs = Nocase(xs);
        return Condition(u'(' + xs + (e.negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN (")) + sub.sql +
                         QLatin1String("))"));
      }
      case TJetExpr::Exists:
        return Condition(QLatin1String("(EXISTS (") + Select(*e.select, &sc, Role::Exists).sql + QLatin1String("))"));
      case TJetExpr::Subquery: {
        const SelectOut sub = Select(*e.select, &sc, Role::Expression);
        o.sql = u'(' + sub.sql + u')';
        // The value has the kind of the subquery's first column. It is not marked as a condition,
        // because a condition in a select list has already been turned into -1 or 0.
        if (!sub.items.empty()) o.kind = sub.items.front().kind;
        return o;
      }
      case TJetExpr::Call: return Call(e, sc);
      case TJetExpr::Case: {
        QString s = QStringLiteral("(CASE");
        size_t k = 0;
        if (e.caseHasBase) s += u' ' + ValueText(Expr(*e.args[k++], sc));
        // Counts the arguments before the ELSE value, the base included. With a base, two WHEN
        // pairs and an ELSE there are 6 arguments, so this is 5 and the loop below reads pairs at
        // 1 and 3.
        const size_t whens = e.args.size() - (e.caseHasElse ? 1 : 0);
        Kind result = Kind::Null;
        // Null branches do not influence the kind; two different kinds give Unknown, which then
        // stays.
        auto merge = [&](Kind k2) {
          if (result == Kind::Null) result = k2;
          else if (k2 != Kind::Null && k2 != result) result = Kind::Unknown;
        };
        for (; k + 1 < whens; k += 2) {
          const Out when = Expr(*e.args[k], sc);
          const Out then = Expr(*e.args[k + 1], sc);
          // With a base, WHEN holds a value that is compared with it; without one it holds a
          // condition, taken raw.
          s += QLatin1String(" WHEN ") + (e.caseHasBase ? ValueText(when) : when.sql) + QLatin1String(" THEN ") +
               ValueText(then);
          merge(then.kind);
        }
        if (e.caseHasElse) {
          const Out other = Expr(*e.args.back(), sc);
          s += QLatin1String(" ELSE ") + ValueText(other);
          merge(other.kind);
        }
        o.sql = s + QLatin1String(" END)");
        o.kind = result;
        return o;
      }
      case TJetExpr::Cast: {
        o.sql = QLatin1String("CAST(") + ValueText(Expr(*e.args[0], sc)) + QLatin1String(" AS ") + e.text + u')';
        // The target type settles the kind, whatever the operand was.
        o.kind = JetKindOfDeclaredType(e.text);
        return o;
      }
    }
    throw TJetRefusal{QStringLiteral("expression form")};
  }

  // Writes the name as given, quoted, and adds what the schema or a select alias tells about it.
  // An unresolved name keeps kind Unknown rather than being refused.
  Out ColumnRef(const TJetExpr& e, Scope& sc) {
    Out o;
    o.column = true;
    o.columnName = e.text;
    o.sql = (e.qualifier.isEmpty() ? QString() : JetQuotedName(e.qualifier) + u'.') + JetQuotedName(e.text);
    const Resolved r = Resolve(e.qualifier, e.text, sc);
    if (r.column) {
      o.kind = r.column->Kind;
      o.textColumn = o.kind == Kind::Text;
      o.declaredType = r.column->DeclaredType;
      o.identity = r.column->Identity;
    } else if (r.item) {
      o.kind = r.item->kind;
      o.textColumn = r.item->textColumn;
    }
    return o;
  }

  Out BinaryOp(const TJetExpr& e, Scope& sc) {
    const QString& op = e.text;
    Out o;
    if (op == QLatin1String("&")) {
      // Access joins texts with "&", taking Null as an empty text (Null only when all are Null).
      QStringList parts;
      // The nested "&" nodes are unrolled with a stack of their own instead of recursion. The
      // right side is pushed first so that the left is taken first: a & b & c gives jet_concat(a,
      // b, c).
      std::vector<const TJetExpr*> stack{&e};
      std::vector<const TJetExpr*> operands;
      while (!stack.empty()) {
        const TJetExpr* x = stack.back();
        stack.pop_back();
        if (x->kind == TJetExpr::Binary && x->text == QLatin1String("&")) {
          stack.push_back(x->args[1].get());
          stack.push_back(x->args[0].get());
        } else {
          operands.push_back(x);
        }
      }
      for (const TJetExpr* x : operands) parts << TextOf(Expr(*x, sc));
      o.sql = QLatin1String("jet_concat(") + parts.join(QLatin1String(", ")) + u')';
      o.kind = Kind::Text;
      return o;
    }
    if (op == QLatin1String("AND") || op == QLatin1String("OR")) return Chain(e, sc);
    // AND, OR and "&" have returned or been passed on by now, because they write their operands
    // themselves; translating them here as well would add their parameters twice.
    Out a = Expr(*e.args[0], sc), b = Expr(*e.args[1], sc);
    if (op == QLatin1String("XOR")) {
      o.sql = QLatin1String("jet_xor(") + ValueText(a) + QLatin1String(", ") + ValueText(b) + u')';
      // The result counts as Yes/No only when both sides are conditions; otherwise it is a bitwise
      // number. It is a value in either case, so it is not marked as a condition.
      o.kind = a.condition && b.condition ? Kind::Boolean : Kind::Number;
      return o;
    }
    if (op == QLatin1String("EQV") || op == QLatin1String("IMP")) {
      throw TJetRefusal{op + QStringLiteral(", which the Access database here does not evaluate")};
    }
    const QString av = ValueText(a), bv = ValueText(b);
    if (op == QLatin1String("+")) {
      // Null may stand beside a number without changing the choice, as SQLite's "+" gives Null for
      // it as well.
      if ((IsNumeric(a.kind) || a.kind == Kind::Null) && (IsNumeric(b.kind) || b.kind == Kind::Null)) {
        o.sql = u'(' + av + QLatin1String(" + ") + bv + u')';
        // Date plus number is a date: the number counts days on the serial.
        o.kind = (a.kind == Kind::Date || b.kind == Kind::Date) ? Kind::Date : Kind::Number;
      } else if (a.kind == Kind::Text && b.kind == Kind::Text) {
        o.sql = u'(' + av + QLatin1String(" || ") + bv + u')';  // Null when one side is Null, as in Access
        o.kind = Kind::Text;
      } else {
        // Text with a number, or an unknown kind, can mean adding or joining. The function decides
        // from the values at run time, so the kind stays Unknown.
        o.sql = QLatin1String("jet_add(") + av + QLatin1String(", ") + bv + u')';
      }
      return o;
    }
    if (op == QLatin1String("-")) {
      o.sql = u'(' + NumberOf(a) + QLatin1String(" - ") + NumberOf(b) + u')';
      // Date minus number is a date, but date minus date is a plain number of days.
      o.kind = (a.kind == Kind::Date && b.kind != Kind::Date) ? Kind::Date : Kind::Number;
      return o;
    }
    o.kind = Kind::Number;
    if (op == QLatin1String("*")) {
      o.sql = u'(' + NumberOf(a) + QLatin1String(" * ") + NumberOf(b) + u')';
    } else if (op == QLatin1String("/")) {
      // SQLite's own "/" cuts off the fraction between whole numbers (7 / 2 gives 3), whereas
      // Access's "/" gives 3.5; hence the function.
      o.sql = QLatin1String("jet_div(") + av + QLatin1String(", ") + bv + u')';
    } else if (op == QLatin1String("\\")) {
      o.sql = QLatin1String("jet_idiv(") + av + QLatin1String(", ") + bv + u')';
    } else if (op == QLatin1String("MOD")) {
      o.sql = QLatin1String("jet_mod(") + av + QLatin1String(", ") + bv + u')';
    } else if (op == QLatin1String("^")) {
      // SQLite has no "^" operator.
      o.sql = QLatin1String("jet_pow(") + av + QLatin1String(", ") + bv + u')';
    } else {
      throw TJetRefusal{QStringLiteral("operator ") + op};
    }
    return o;
  }

  // A chain of AND or of OR, taken from the left as Access takes it: while both sides are values
  // (numbers, Yes/No values), Access's And and Or work bit by bit (True is -1, all bits set);
  // from the first condition on, the chain is SQLite's own. Either way it is written as one flat
  // list, so that its text nests no deeper however long the chain is.
  Out Chain(const TJetExpr& e, Scope& sc) {
    const QString& op = e.text;
    // An Unknown kind does not count as a value, so a parameter or unresolved column ends the
    // bitwise part of the chain.
    auto value = [](const Out& x) { return !x.condition && (x.kind == Kind::Number || x.kind == Kind::Boolean); };
    std::vector<Out> operands;
    operands.reserve(e.args.size());
    for (const TJetExprPtr& a : e.args) operands.push_back(Expr(*a, sc));
    size_t values = 0;
    while (values < operands.size() && value(operands[values])) ++values;
    // A single leading value has nothing to be combined with. It then simply becomes the first
    // term, and the rest starts at index 1.
    if (values < 2) values = 1;
    // Example: 1 AND 3 AND x = 2 has two leading values, so the head becomes jet_and(1, 3) and the
    // chain (jet_and(1, 3) AND (x = 2)).
    Out head = operands.front();
    if (values > 1) {
      QStringList texts;
      bool yesNo = true;
      for (size_t k = 0; k < values; ++k) {
        // The raw text is right here, as none of the leading values is a condition.
        texts << operands[k].sql;
        if (operands[k].kind != Kind::Boolean) yesNo = false;
      }
      head = Out();
      head.sql = BitChain(op == QLatin1String("AND") ? QStringLiteral("jet_and") : QStringLiteral("jet_or"), texts);
      head.kind = yesNo ? Kind::Boolean : Kind::Number;
      // Nothing but values: the bitwise result is the answer and must not be marked as a
      // condition, or ValueText would negate it.
      if (values == operands.size()) return head;
    }
    QStringList terms;
    terms.reserve(static_cast<qsizetype>(operands.size() - values + 1));
    terms << head.sql;
    for (size_t k = values; k < operands.size(); ++k) terms << operands[k].sql;
    return Condition(FlatChain(terms, op));
  }

  // SQLite reads a chain of one operator into a tree as deep as the chain is long, and refuses a
  // tree deeper than 1000 levels (SQLITE_MAX_EXPR_DEPTH). So a chain of more terms than a group
  // holds is written as a chain of bracketed groups, each a flat chain, and so on up: AND and OR
  // give the same, and evaluate their terms in the same order, however the terms are grouped.
  static constexpr qsizetype kChainGroup = 100;
  // 250 terms become groups of 100, 100 and 50, joined by two operators at the top. Each pass
  // divides the number of terms by about a hundred, so the loop ends and the depth grows by no
  // more than one group per pass.
  static QString FlatChain(QStringList terms, const QString& op) {
    const QString joint = u' ' + op + u' ';
    while (terms.size() > kChainGroup) {
      QStringList groups;
      for (qsizetype from = 0; from < terms.size(); from += kChainGroup) {
        const QStringList group = terms.mid(from, kChainGroup);
        groups << (group.size() == 1 ? group.front() : u'(' + group.join(joint) + u')');
      }
      terms = std::move(groups);
    }
    return u'(' + terms.join(joint) + u')';
  }
  // The bitwise And or Or of the values, taken from the left (with Null it is not associative):
  // one call of the function takes up to a group of them (SQLite takes no more than 127
  // arguments), the next call the result and the next group.
  static QString BitChain(const QString& function, const QStringList& values) {
    // With 250 values the innermost call takes the first 100, the next its result and 99 more, the
    // outermost the remaining 51. The step is one less than a group because the previous result
    // takes up an argument.
    QString text = function + u'(' + values.mid(0, kChainGroup).join(QLatin1String(", ")) + u')';
    for (qsizetype from = kChainGroup; from < values.size(); from += kChainGroup - 1) {
      text = function + u'(' + text + QLatin1String(", ") + values.mid(from, kChainGroup - 1).join(QLatin1String(", ")) +
             u')';
    }
    return text;
  }

  // Translates the arguments once, before it knows the function, and then picks the spelling. The
  // special cases come first because their result kind follows from the arguments; a special name
  // with an unexpected number of arguments mostly falls through to the general forms below.
  Out Call(const TJetExpr& e, Scope& sc) {
    const QString upper = e.text.toUpper();
    Out o;
    std::vector<Out> args;
    for (const auto& a : e.args) args.push_back(Expr(*a, sc));
    auto values = [&](bool textArguments) {
      QStringList v;
      for (const Out& a : args) v << (textArguments ? TextOf(a) : ValueText(a));
      return v.join(QLatin1String(", "));
    };
    if (upper == QLatin1String("IIF")) {
      if (args.size() != 3) throw TJetRefusal{QStringLiteral("IIf without three arguments")};
      // The first argument is used raw as a condition, the branches as values. If one branch is
      // Null, the other gives the kind; two different kinds give Unknown.
      o.sql = QLatin1String("(CASE WHEN ") + args[0].sql + QLatin1String(" THEN ") + ValueText(args[1]) +
              QLatin1String(" ELSE ") + ValueText(args[2]) + QLatin1String(" END)");
      o.kind = args[1].kind == args[2].kind ? args[1].kind
               : args[1].kind == Kind::Null  ? args[2].kind
               : args[2].kind == Kind::Null  ? args[1].kind
                                             : Kind::Unknown;
      return o;
    }
    if (upper == QLatin1String("NZ")) {
      if (args.size() == 2) {
        // With a replacement value given, SQLite's ifnull is enough. The one-argument form needs a
        // function of its own to choose what replaces Null.
        o.sql = QLatin1String("ifnull(") + values(false) + u')';
        o.kind = args[0].kind == args[1].kind ? args[0].kind : Kind::Unknown;
      } else {
        o.sql = QLatin1String("jet_nz(") + values(false) + u')';
        o.kind = args.size() == 1 && args[0].kind == Kind::Text ? Kind::Text : Kind::Unknown;
      }
      return o;
    }
    if (upper == QLatin1String("ISNULL") && args.size() == 1) {
      return Condition(u'(' + ValueText(args[0]) + QLatin1String(" IS NULL)"));
    }
    if (upper == QLatin1String("FORMAT")) {
      QString list = values(false);
      // jet_format receives a date as a plain number and could not tell it from one, so the format
      // name is added to say it is a date.
      if (args.size() == 1 && args[0].kind == Kind::Date) list += QLatin1String(", 'General Date'");
      o.sql = QLatin1String("jet_format(") + list + u')';
      o.kind = Kind::Text;
      return o;
    }
    if (upper == QLatin1String("CSTR") && args.size() == 1) {
      // A date takes the same text here as in a join with "&".
      o.sql = args[0].kind == Kind::Date ? TextOf(args[0]) : QLatin1String("jet_cstr(") + ValueText(args[0]) + u')';
      o.kind = Kind::Text;
      return o;
    }
    // Only the one-argument form is the aggregate; with more arguments SQLite's min and max pick
    // among them, and those calls go on to the general form.
    if ((upper == QLatin1String("MIN") || upper == QLatin1String("MAX")) && args.size() == 1) {
      // Access orders text without regard to case here too.
      const QString v = NeedsNocase(args[0]) ? Nocase(ValueText(args[0])) : ValueText(args[0]);
      // negated on a call stands for DISTINCT inside its brackets.
      o.sql = e.text + u'(' + (e.negated ? QLatin1String("DISTINCT ") : QString()) + v + u')';
      o.kind = args[0].kind;
      return o;
    }
    if ((upper == QLatin1String("FIRST") || upper == QLatin1String("LAST")) && args.size() == 1) {
      o.sql = JetName(upper) + u'(' + ValueText(args[0]) + u')';
      o.kind = args[0].kind;
      return o;
    }
    // The lookup is by upper-case name; a function not in the table keeps its name and, but for
    // the four below, an Unknown kind.
    const auto it = Functions().find(upper);
    if (it != Functions().end()) {
      o.sql = JetName(upper) + u'(' + values(it->second.textArguments) + u')';
      o.kind = it->second.result;
      return o;
    }
    // Count, Sum, Avg, Abs and SQLite's own functions keep their names.
    o.sql = e.text + u'(' + (e.starArgument ? QStringLiteral("*") : (e.negated ? QLatin1String("DISTINCT ") : QString()) + values(false)) + u')';
    if (upper == QLatin1String("COUNT") || upper == QLatin1String("SUM") || upper == QLatin1String("AVG") ||
        upper == QLatin1String("ABS")) {
      o.kind = Kind::Number;
    }
    return o;
  }

  // Access's LIKE pattern (ANSI wildcards % and _, "[x]" for the character x) for SQLite with "\"
  // as the escape character.
  static QString LikePattern(const QString& p) {
    // Examples: 50[%] becomes 50\% and a\b becomes a\\b, while a bare % or _ stays a wildcard.
    QString r;
    for (int k = 0; k < p.size(); ++k) {
      QChar c = p[k];
      if (c == u'[') {
        const int close = static_cast<int>(p.indexOf(u']', k + 2));  // "[]]" is the character "]"
        // Only exactly one character between the brackets has a counterpart in SQLite's LIKE.
        // [abc] closes too late and an open "[" gives -1, so both are refused.
        if (close != k + 2) throw TJetRefusal{QStringLiteral("a character class in a LIKE pattern")};
        c = p[k + 1];
        // The loop's own step then moves past the closing bracket.
        k = close;
        if (c == u'%' || c == u'_' || c == u'\\') r += u'\\';
        r += c;
        continue;
      }
      if (c == u'\\') r += u'\\';
      r += c;
    }
    return JetQuotedString(r);
  }

  // --- FROM ---
  QString From(const TJetFrom& f, Scope& sc, bool rightOperand = false) {
    // Writes one FROM item and, as a side effect, adds its sources to the scope in the order of
    // the text.
    switch (f.kind) {
      case TJetFrom::Table: {
        Source src;
        // An alias replaces the table's name for lookups, as it does in both databases; table
        // keeps the real name for statements that write to it.
        src.name = f.alias.isEmpty() ? f.table : f.alias;
        src.table = f.table;
        if (const std::vector<TJetColumn>* cols = schema_ ? schema_->Columns(f.table) : nullptr) {
          src.columns = *cols;
          src.known = true;
        }
        sc.sources.push_back(std::move(src));
        return JetQuotedName(f.table) + (f.alias.isEmpty() ? QString() : QLatin1String(" AS ") + JetQuotedName(f.alias));
      }
      case TJetFrom::Subquery: {
        // The subquery gets the enclosing scope and not this one, because a derived table cannot
        // see its neighbours in the same FROM.
        const SelectOut sub = Select(*f.select, sc.outer, Role::Derived);
        Source src;
        src.name = f.alias;
        src.known = true;
        for (const ItemInfo& item : sub.items) {
          // A "*" in the subquery hides some of its columns, so a name missing from the list
          // proves nothing.
          if (item.star) src.known = false;
          // Never marked as identity: a value that is unique in its table may repeat in the result
          // of a subquery.
          src.columns.push_back({item.name, item.declaredType, item.kind, false});
        }
        sc.sources.push_back(std::move(src));
        return u'(' + sub.sql + u')' + (f.alias.isEmpty() ? QString() : QLatin1String(" AS ") + JetQuotedName(f.alias));
      }
      case TJetFrom::Join: {
        const QString left = From(*f.left, sc);
        const QString right = From(*f.right, sc, true);
        // ON is written after both sides, since it may name columns of either.
        const Out on = Expr(*f.on, sc);
        const QString join = left + u' ' + f.join + QLatin1String(" JOIN ") + right + QLatin1String(" ON ") + on.sql;
        // The brackets keep the grouping of a nested join: a LEFT JOIN (b INNER JOIN c ON …) ON …
        // would otherwise be read from the left.
        return rightOperand ? u'(' + join + u')' : join;
      }
    }
    return QString();
  }

  QString FromClause(const std::vector<TJetFromPtr>& from, Scope& sc) {
    QStringList parts;
    for (const TJetFromPtr& f : from) parts << From(*f, sc);
    return parts.join(QLatin1String(", "));
  }

  // --- SELECT ---
  SelectOut Select(const TJetSelect& s, Scope* outer, Role role, const std::vector<Kind>* assign = nullptr) {
    // A nested query starts with binding off even when it stands in a WHERE clause, since its
    // select list must keep its literals.
    const TBindable outside(*this, false);
    if (s.unions.empty()) return Single(s, outer, role, s.orderBy, false, assign);
    // A single UNION without ALL removes duplicates, and those must be found without regard to
    // case; the flag then puts NOCASE on the text items of every member.
    bool distinct = false;
    for (const auto& [all, member] : s.unions) {
      if (!all) distinct = true;
    }
    SelectOut out;
    // A member's own TOP (and the ORDER BY of a member in parentheses) apply to that member; the
    // last ORDER BY orders the union.
    auto member = [&](const TJetSelect& m, bool first) {
      static const std::vector<TJetOrderItem> none;
      // The first member's orderBy holds the order of the whole union, written further down, so it
      // must not be applied to that member alone.
      const std::vector<TJetOrderItem>& own = first ? none : m.orderBy;
      // A member may not carry a hidden rank column, as the members must agree in their columns;
      // as Derived, Single refuses the form that would add one.
      SelectOut part = Single(m, outer, role == Role::Top ? Role::Derived : role, own, distinct, assign);
      // SQLite accepts no ORDER BY or LIMIT directly on a member of a compound SELECT, so such a
      // member is wrapped.
      if (m.hasTop || !own.empty()) part.sql = QLatin1String("SELECT * FROM (") + part.sql + u')';
      if (first) out.items = part.items;
      return part.sql;
    };
    out.sql = member(s, true);
    for (const auto& [all, m] : s.unions) {
      out.sql += (all ? QLatin1String(" UNION ALL ") : QLatin1String(" UNION ")) + member(*m, false);
    }
    if (!s.orderBy.empty()) {
      // The ORDER BY of a union names columns of its result, by name or by position.
      QStringList keys;
      for (const TJetOrderItem& key : s.orderBy) {
        int position = -1;
        const TJetExpr& k = *key.expr;
        if (k.kind == TJetExpr::Number) {
          // Text that is no whole number gives 0, which the range test below refuses.
          position = k.text.toInt();
        } else if (k.kind == TJetExpr::Column) {
          for (size_t i = 0; i < out.items.size() && position < 0; ++i) {
            if (out.items[i].name.compare(k.text, Qt::CaseInsensitive) == 0) position = static_cast<int>(i) + 1;
          }
        }
        if (position < 1 || position > static_cast<int>(out.items.size()) || out.items[position - 1].star) {
          throw TJetRefusal{QStringLiteral("an ORDER BY of a UNION that names no column of its result")};
        }
        const ItemInfo& item = out.items[position - 1];
        QString text = QString::number(position);
        // Added to the position, so the result column is still the one meant while its texts sort
        // without case.
        if (MayBeText(item.kind) && !item.textColumn) text += QLatin1String(" COLLATE NOCASE");
        keys << text + (key.descending ? QLatin1String(" DESC") : QString());
      }
      out.sql += QLatin1String(" ORDER BY ") + keys.join(QLatin1String(", "));
    }
    return out;
  }

  // The value of an ORDER BY or GROUP BY key, ordered and grouped as Access does with text.
  QString Key(const Out& o) { return NeedsNocase(o) ? Nocase(ValueText(o)) : ValueText(o); }

  // The select item an ORDER BY key names: by position, or by an alias that is no column.
  int ItemOfKey(const TJetExpr& k, const std::vector<ItemInfo>& items, Scope& sc) {
    // A number means a position in the list, counted from 1; outside the list it is refused rather
    // than taken as a constant.
    if (k.kind == TJetExpr::Number) {
      bool ok = false;
      const int n = k.text.toInt(&ok);
      if (!ok || n < 1 || n > static_cast<int>(items.size())) throw TJetRefusal{QStringLiteral("ORDER BY ") + k.text};
      return n - 1;
    }
    if (k.kind == TJetExpr::Column && k.qualifier.isEmpty()) {
      const std::vector<ItemInfo>* aliases = sc.items;
      // Aliases are hidden for this one lookup so that Resolve reports real columns only: a column
      // wins over an alias of the same name. The pointer has to be put back directly after.
      sc.items = nullptr;
      const Resolved r = Resolve(QString(), k.text, sc);
      sc.items = aliases;
      if (!r.column) {
        for (size_t i = 0; i < items.size(); ++i) {
          if (!items[i].star && items[i].named && items[i].name.compare(k.text, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
          }
        }
      }
    }
    // The key names no item and is to be written as an expression of its own.
    return -1;
  }

  // Looks through the arguments but not into subqueries, whose aggregates belong to the subquery.
  // Min and Max count only with one argument.
  static bool HasAggregate(const TJetExpr& e) {
    if (e.kind == TJetExpr::Call) {
      const QString u = e.text.toUpper();
      if (u == QLatin1String("COUNT") || u == QLatin1String("SUM") || u == QLatin1String("AVG") ||
          u == QLatin1String("FIRST") || u == QLatin1String("LAST") ||
          ((u == QLatin1String("MIN") || u == QLatin1String("MAX")) && e.args.size() == 1)) {
        return true;
      }
    }
    for (const auto& a : e.args) {
      if (a && HasAggregate(*a)) return true;
    }
    return false;
  }

  // The sources whose rows a column reference reads.
  void SourcesOf(const TJetExpr& e, Scope& sc, std::set<const Source*>& used) {
    if (e.kind == TJetExpr::Column) {
      const Resolved r = Resolve(e.qualifier, e.text, sc);
      // Which tables are read decides which rows are kept, so a column that cannot be placed is
      // refused instead of guessed.
      if (!r.source && !r.item) throw TJetRefusal{QStringLiteral("DISTINCTROW over a column of no known table: ") + e.text};
      if (r.source) used.insert(r.source);
    } else if (e.kind == TJetExpr::Star) {
      for (const Source& s : sc.sources) {
        if (e.qualifier.isEmpty() || s.name.compare(e.qualifier, Qt::CaseInsensitive) == 0) used.insert(&s);
      }
    }
    for (const auto& a : e.args) {
      if (a) SourcesOf(*a, sc, used);
    }
  }

  // DISTINCTROW: rows that differ in a record of the tables the result reads are kept apart,
  // which is a grouping by those records. It makes no difference when the result reads every
  // table of the query.
  QString DistinctRowGroups(const TJetSelect& s, Scope& sc) {
    // With a single source there is nothing to fold together, so no grouping is written.
    if (sc.sources.size() < 2) return QString();
    if (!s.groupBy.empty() || s.having) throw TJetRefusal{QStringLiteral("DISTINCTROW with GROUP BY")};
    std::set<const Source*> used;
    for (const TJetSelectItem& item : s.items) {
      // An aggregate would be calculated per group of the added GROUP BY and not over all rows.
      if (HasAggregate(*item.expr)) throw TJetRefusal{QStringLiteral("DISTINCTROW with an aggregate")};
      SourcesOf(*item.expr, sc, used);
    }
    if (used.empty() || used.size() == sc.sources.size()) return QString();
    QStringList rows;
    for (const Source& src : sc.sources) {
      if (used.count(&src) == 0) continue;
      if (src.table.isEmpty()) throw TJetRefusal{QStringLiteral("DISTINCTROW over a subquery")};
      // For a join of A and B whose result reads only A, this gives GROUP BY "A".rowid: one row
      // per record of A, however many rows of B match it.
      rows << JetQuotedName(src.name) + QLatin1String(".rowid");
    }
    return QLatin1String(" GROUP BY ") + rows.join(QLatin1String(", "));
  }

  // Writes one SELECT without its unions. FROM comes first because it fills the scope, then the
  // select list, then the clauses that may use its aliases, and last the form that TOP and ORDER
  // BY require.
  SelectOut Single(const TJetSelect& s, Scope* outer, Role role, const std::vector<TJetOrderItem>& orderBy,
                   bool nocaseItems, const std::vector<Kind>* assign) {
    const TBindable outside(*this, false);  // until its WHERE clause
    Scope sc;
    sc.outer = outer;
    const QString from = s.from.empty() ? QString() : QLatin1String(" FROM ") + FromClause(s.from, sc);
    SelectOut out;
    // Unnamed expressions are called Expr1000, Expr1001 and so on, as Access names them.
    int expressions = 1000;
    const bool distinct = s.quantifier == TJetSelect::Distinct;
    for (size_t i = 0; i < s.items.size(); ++i) {
      const TJetSelectItem& item = s.items[i];
      ItemInfo info;
      if (item.expr->kind == TJetExpr::Star) {
        // A new table needs a name and a type for each column, so here the star is spelled out; in
        // other roles SQLite expands it.
        if (role == Role::Into) {
          ExpandStar(*item.expr, sc, out.items);
          continue;
        }
        info.star = true;
        info.sql = item.expr->qualifier.isEmpty() ? QStringLiteral("*") : JetQuotedName(item.expr->qualifier) + QLatin1String(".*");
        out.items.push_back(info);
        continue;
      }
      const Out o = Expr(*item.expr, sc);
      info.kind = o.kind;
      // In INSERT … SELECT the item at position i goes into the target column at position i and is
      // converted for it.
      if (assign && i < assign->size()) {
        info.sql = Assigned(o, (*assign)[i]);
      } else if (role == Role::Into && o.kind == Kind::Boolean) {
        info.sql = AsYesNo(o);  // into a Yes/No column of the new table
      } else {
        info.sql = ValueText(o);
      }
      // DISTINCT and UNION compare by the collation of the item, so 'Ab' and 'AB' count as equal,
      // as in Access.
      if ((nocaseItems || distinct) && NeedsNocase(o)) info.sql = Nocase(info.sql);
      info.column = o.column;
      info.textColumn = o.textColumn;
      info.declaredType = o.declaredType;
      info.identity = o.identity;
      info.named = !item.alias.isEmpty();
      info.name = info.named ? item.alias : o.column ? o.columnName : QStringLiteral("Expr%1").arg(expressions++);
      out.items.push_back(info);
    }
    // From here on, the clauses can see the aliases; the list is complete and is not added to any
    // more.
    sc.items = &out.items;
    QString body = from;
    if (s.where) {
      // The block ends the permission right after the WHERE clause, so GROUP BY, HAVING and ORDER
      // BY keep their literals.
      const TBindable where(*this, true);
      body += QLatin1String(" WHERE ") + Expr(*s.where, sc).sql;
    }
    if (!s.groupBy.empty()) {
      QStringList keys;
      for (const TJetExprPtr& g : s.groupBy) keys << Key(Expr(*g, sc));
      body += QLatin1String(" GROUP BY ") + keys.join(QLatin1String(", "));
    }
    // Takes the place of a GROUP BY clause, which is why the two are refused together.
    if (s.quantifier == TJetSelect::DistinctRow) body += DistinctRowGroups(s, sc);
    if (s.having) body += QLatin1String(" HAVING ") + Expr(*s.having, sc).sql;

    // Two ways to write the list: with the names jet_c1, jet_c2 … for use inside a wrapping query,
    // where result names might repeat, or with the names the caller sees.
    auto list = [&](bool aliased) {
      QStringList parts;
      for (size_t i = 0; i < out.items.size(); ++i) {
        const ItemInfo& item = out.items[i];
        if (aliased) {
          parts << item.sql + QLatin1String(" AS ") + JetQuotedName(QStringLiteral("jet_c%1").arg(i + 1));
        } else if (item.star || (item.column && !item.named && item.sql.endsWith(JetQuotedName(item.name)))) {
          // A bare column keeps its own name without an alias, but only while its text still ends
          // in that name; once wrapped in a collation or function it needs the alias to keep it.
          parts << item.sql;
        } else {
          parts << item.sql + QLatin1String(" AS ") + JetQuotedName(item.name);
        }
      }
      return parts.join(QLatin1String(", "));
    };
    const QString head = distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");

    if (s.hasTop && s.topPercent) throw TJetRefusal{QStringLiteral("TOP … PERCENT")};
    // EXISTS asks only whether there is a row, so no limit is written for it.
    if (!s.hasTop || role == Role::Exists) {
      out.sql = head + list(false) + body + OrderByClause(orderBy, out.items, sc);
      return out;
    }
    const QString n = QString::number(s.top);
    if (orderBy.empty()) {
      // Without an order Access returns any n rows.
      out.sql = head + list(false) + body + QLatin1String(" LIMIT ") + n;
      return out;
    }
    // An ordinary LIMIT would cut off ties, so it is used only when ties are impossible; the other
    // cases need the rank query below.
    if (UniqueOrder(s, orderBy, sc)) {
      // No two rows tie: the first n are the answer.
      out.sql = head + list(false) + body + OrderByClause(orderBy, out.items, sc) + QLatin1String(" LIMIT ") + n;
      return out;
    }
    // TOP n of an ordered result keeps the rows that tie with the n-th.
    bool stars = false;
    // The columns behind a "*" cannot be renamed one by one, so such a list takes its own form
    // further down.
    for (const ItemInfo& item : out.items) {
      if (item.star) stars = true;
    }
    QStringList keys;
    for (const TJetOrderItem& key : orderBy) {
      int item = ItemOfKey(*key.expr, out.items, sc);
      QString text;
      // With DISTINCT the ranking runs outside the deduplicated query and sees only its result
      // columns, so a key has to be traced to one of them, if need be by comparing the written
      // text.
      if (distinct && item < 0) {
        // A key written as one of the result's expressions names that column.
        const QString value = ValueText(Expr(*key.expr, sc));
        for (size_t i = 0; i < out.items.size() && item < 0; ++i) {
          if (!out.items[i].star && (out.items[i].sql == value || out.items[i].sql == Nocase(value))) {
            item = static_cast<int>(i);
          }
        }
      }
      if (distinct) {
        if (item < 0) throw TJetRefusal{QStringLiteral("ORDER BY of SELECT DISTINCT TOP that names no column of the result")};
        text = JetQuotedName(QStringLiteral("jet_c%1").arg(item + 1));
        if (MayBeText(out.items[item].kind) && !out.items[item].textColumn) text += QLatin1String(" COLLATE NOCASE");
      } else if (item >= 0) {
        if (out.items[item].star) throw TJetRefusal{QStringLiteral("ORDER BY the position of \"*\"")};
        // The ranking stands in the same SELECT as the list, where an alias is not visible, so the
        // item's whole expression is repeated.
        text = out.items[item].sql;
        if (MayBeText(out.items[item].kind) && !out.items[item].textColumn) text = Nocase(text);
      } else {
        text = Key(Expr(*key.expr, sc));
      }
      keys << text + (key.descending ? QLatin1String(" DESC") : QString());
    }
    // rank() gives ties the same number: for the values 10, 20, 20, 30 the ranks are 1, 2, 2, 4,
    // so TOP 2 keeps three rows.
    const QString rank = QLatin1String("rank() OVER (ORDER BY ") + keys.join(QLatin1String(", ")) +
                         QLatin1String(") AS \"jet_rank\"");
    // The outer query needs an order of its own, as a subquery's order is not guaranteed to carry
    // over; ordering by the rank brings back the requested one.
    const QString filter = QLatin1String(") WHERE \"jet_rank\" <= ") + n + QLatin1String(" ORDER BY \"jet_rank\"");
    if (stars) {
      // The rank becomes a visible extra column here, which only the outermost result can have
      // dropped again through HiddenColumns; inside another query it would be one column too many.
      if (distinct || role != Role::Top) throw TJetRefusal{QStringLiteral("TOP with ORDER BY over \"*\" in a subquery")};
      ++hidden_;
      out.sql = QLatin1String("SELECT * FROM (") + head + list(false) + QLatin1String(", ") + rank + body + filter;
      return out;
    }
    QStringList names;
    for (size_t i = 0; i < out.items.size(); ++i) {
      // Gives the columns their real names back and leaves the rank out of the result.
      names << JetQuotedName(QStringLiteral("jet_c%1").arg(i + 1)) + QLatin1String(" AS ") + JetQuotedName(out.items[i].name);
    }
    if (distinct) {
      // Three levels: the innermost removes duplicates, the middle one ranks what is left, the
      // outer one filters. Ranked in the same SELECT, the rows would be numbered before DISTINCT
      // had removed any.
      out.sql = QLatin1String("SELECT ") + names.join(QLatin1String(", ")) + QLatin1String(" FROM (SELECT *, ") + rank +
                QLatin1String(" FROM (") + head + list(true) + body + u')' + filter;
    } else {
      out.sql = QLatin1String("SELECT ") + names.join(QLatin1String(", ")) + QLatin1String(" FROM (SELECT ") + list(true) +
                QLatin1String(", ") + rank + body + filter;
    }
    return out;
  }

  // True when the order gives every row its own place: it orders the rows of one table by its
  // identity column.
  bool UniqueOrder(const TJetSelect& s, const std::vector<TJetOrderItem>& orderBy, Scope& sc) {
    // A join can repeat a record and a grouping changes what a row is, so the identity proves
    // nothing in those cases.
    if (sc.sources.size() != 1 || !s.groupBy.empty() || s.quantifier != TJetSelect::All) return false;
    for (const TJetOrderItem& key : orderBy) {
      if (key.expr->kind != TJetExpr::Column) continue;
      const Resolved r = Resolve(key.expr->qualifier, key.expr->text, sc);
      // One such key is enough wherever it stands among the others, since two rows cannot agree on
      // it. The source test excludes an identity column of an enclosing query.
      if (r.column && r.column->Identity && r.source == &sc.sources.front()) return true;
    }
    return false;
  }

  QString OrderByClause(const std::vector<TJetOrderItem>& orderBy, const std::vector<ItemInfo>& items, Scope& sc) {
    if (orderBy.empty()) return QString();
    QStringList keys;
    for (const TJetOrderItem& key : orderBy) {
      const int item = ItemOfKey(*key.expr, items, sc);
      QString text;
      if (item >= 0 && key.expr->kind == TJetExpr::Number) {
        // The position is kept as a number, because SQLite reads a bare or collated whole number
        // here as a result column.
        text = key.expr->text;
        if (!items[item].star && MayBeText(items[item].kind) && !items[item].textColumn) text += QLatin1String(" COLLATE NOCASE");
      } else if (item >= 0) {
        // An alias is named, not repeated as an expression, so its parameters are not collected a
        // second time.
        text = JetQuotedName(items[item].name);
        if (MayBeText(items[item].kind) && !items[item].textColumn) text += QLatin1String(" COLLATE NOCASE");
      } else {
        text = Key(Expr(*key.expr, sc));
      }
      keys << text + (key.descending ? QLatin1String(" DESC") : QString());
    }
    return QLatin1String(" ORDER BY ") + keys.join(QLatin1String(", "));
  }

  // The columns "*" stands for in SELECT … INTO; the values of Yes/No columns as the new table keeps them.
  void ExpandStar(const TJetExpr& star, Scope& sc, std::vector<ItemInfo>& items) {
    bool any = false;
    for (const Source& src : sc.sources) {
      if (!star.qualifier.isEmpty() && src.name.compare(star.qualifier, Qt::CaseInsensitive) != 0) continue;
      // Without its column list the star cannot be spelled out, and the new table would lack
      // columns.
      if (!src.known) throw TJetRefusal{QStringLiteral("\"*\" over a table the database does not know")};
      any = true;
      for (const TJetColumn& c : src.columns) {
        ItemInfo info;
        info.sql = JetQuotedName(src.name) + u'.' + JetQuotedName(c.Name);
        // Does for a starred column what AsYesNo does for one that is named.
        if (c.Kind == Kind::Boolean) info.sql = QLatin1String("jet_yesno(") + info.sql + u')';
        info.name = c.Name;
        info.kind = c.Kind;
        info.column = true;
        info.textColumn = c.Kind == Kind::Text;
        info.declaredType = c.DeclaredType;
        info.identity = c.Identity;
        items.push_back(info);
      }
    }
    // Reached when the qualifier matches no source or there is no FROM at all.
    if (!any) throw TJetRefusal{QStringLiteral("\"*\" over no table")};
  }

  // SELECT … INTO t: the table made with the columns of the result (as Access makes it: the
  // types of the columns read, an identity as a plain number, no keys), then filled.
  void SelectInto(const TJetSelect& s, TJetTranslation& out) {
    if (!s.unions.empty()) throw TJetRefusal{QStringLiteral("SELECT … INTO with UNION")};
    // Goes straight to Single, as unions are already refused; the Into role expands stars and
    // stores Yes/No values in their kept form.
    const SelectOut sel = Single(s, nullptr, Role::Into, s.orderBy, false, nullptr);
    QStringList defs, names;
    for (const ItemInfo& item : sel.items) {
      QString type;
      if (item.identity) {
        type = QStringLiteral("INTEGER");
      } else if (!item.declaredType.isEmpty()) {
        // A plain column hands on its declared type. A calculated one gets a type from its kind in
        // the switch, and an unknown kind leaves the type empty, which SQLite allows.
        type = item.declaredType;
      } else {
        switch (item.kind) {
          case Kind::Text: type = QStringLiteral("TEXT"); break;
          case Kind::Number: type = QStringLiteral("NUMERIC"); break;
          case Kind::Boolean: type = JetYesNoDeclaredType(); break;
          case Kind::Date: type = QStringLiteral("DATETIME REAL"); break;
          default: break;
        }
      }
      // Text columns of the new table must have this collation, because the Writer relies on it
      // and adds none when comparing a text column.
      if (JetKindOfDeclaredType(type) == Kind::Text) type += QLatin1String(" COLLATE NOCASE");
      defs << (JetQuotedName(item.name) + u' ' + type).trimmed();
      names << JetQuotedName(item.name);
    }
    out.ChangesSchema = true;
    // The table must exist before the INSERT that follows can fill it, so the order of the two
    // statements matters.
    out.Statements.push_back({QLatin1String("CREATE TABLE ") + JetQuotedName(s.into) + QLatin1String(" (") +
                                  defs.join(QLatin1String(", ")) + u')',
                              {}});
    out.Statements.push_back({QLatin1String("INSERT INTO ") + JetQuotedName(s.into) + QLatin1String(" (") +
                                  names.join(QLatin1String(", ")) + QLatin1String(") ") + sel.sql,
                              {}});
    // Zero-based: the INSERT, whose row count is the one that tells how many rows were copied.
    out.CountedStatement = 1;
  }

  // --- INSERT, UPDATE, DELETE ---
  std::vector<TJetColumn> TableColumns(const QString& table) {
    // A table the schema does not know gives an empty list, so its columns end up with kind
    // Unknown and values go in unconverted.
    const std::vector<TJetColumn>* cols = schema_ ? schema_->Columns(table) : nullptr;
    return cols ? *cols : std::vector<TJetColumn>();
  }

  static Kind KindOf(const std::vector<TJetColumn>& columns, const QString& name) {
    for (const TJetColumn& c : columns) {
      if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return c.Kind;
    }
    return Kind::Unknown;
  }

  QString Insert(const TJetQuery& q) {
    const std::vector<TJetColumn> columns = TableColumns(q.table);
    std::vector<Kind> kinds;
    QStringList names;
    if (q.columns.isEmpty()) {
      // Without a column list the values follow the table's own column order, so the kinds are
      // taken in that order.
      for (const TJetColumn& c : columns) kinds.push_back(c.Kind);
    } else {
      for (const QString& c : q.columns) {
        names << JetQuotedName(c);
        kinds.push_back(KindOf(columns, c));
      }
    }
    QString sql = QLatin1String("INSERT INTO ") + JetQuotedName(q.table);
    if (!names.isEmpty()) sql += QLatin1String(" (") + names.join(QLatin1String(", ")) + u')';
    // The kinds travel down through Select into Single, and into each member of a union, where
    // every item is converted for its target column.
    if (q.select) return sql + u' ' + Select(*q.select, nullptr, Role::InsertSource, &kinds).sql;
    // A VALUES row reads from no table, so the scope stays empty.
    Scope sc;
    QStringList rows;
    for (const auto& row : q.rows) {
      QStringList values;
      for (size_t i = 0; i < row.size(); ++i) {
        const Out o = Expr(*row[i], sc);
        // A value beyond the known columns is written as it is; a wrong count is left for SQLite
        // to report.
        values << (i < kinds.size() ? Assigned(o, kinds[i]) : ValueText(o));
      }
      rows << u'(' + values.join(QLatin1String(", ")) + u')';
    }
    return sql + QLatin1String(" VALUES ") + rows.join(QLatin1String(", "));
  }

  // The table a SET target or DELETE target belongs to.
  const Source* TargetSource(const QString& qualifier, const QString& column, Scope& sc) {
    // A qualifier has to match a source of the statement. Without one, a lone source is taken as
    // it is, and among several the column must belong to exactly one.
    if (!qualifier.isEmpty()) {
      for (const Source& s : sc.sources) {
        if (s.name.compare(qualifier, Qt::CaseInsensitive) == 0) return &s;
      }
      throw TJetRefusal{QStringLiteral("no table %1 in the statement").arg(qualifier)};
    }
    if (sc.sources.size() == 1) return &sc.sources.front();
    const Source* found = nullptr;
    for (const Source& s : sc.sources) {
      // With an unknown table in the join, it could not be shown that the column belongs to one
      // table only.
      if (!s.known) throw TJetRefusal{QStringLiteral("the table of column %1 is not known").arg(column)};
      if (FindColumn(s, column)) {
        if (found) throw TJetRefusal{QStringLiteral("column %1 is in more than one table").arg(column)};
        found = &s;
      }
    }
    if (!found) throw TJetRefusal{QStringLiteral("no table of the statement has column %1").arg(column)};
    return found;
  }

  QString Where(const TJetExpr& where, Scope& sc) {
    // Covers the WHERE clause alone; the earlier setting returns as the method ends.
    const TBindable bindable(*this, true);
    return Expr(where, sc).sql;
  }

  QString Update(const TJetQuery& q) {
    Scope sc;
    const QString from = FromClause(q.from, sc);
    if (q.from.front()->kind == TJetFrom::Table) {
      // One table: SQLite takes the bare column that SET assigns.
      QStringList sets;
      for (const TJetAssignment& a : q.sets) {
        // Called for its check only: a qualifier that names another table is refused.
        TargetSource(a.qualifier, a.column, sc);
        const Out v = Expr(*a.value, sc);
        // Switched on after the value has been translated, so a literal that is the whole value is
        // bound, while literals inside a larger expression such as x + 1 stay in the text.
        const TBindable set(*this, true);
        sets << JetQuotedName(a.column) + QLatin1String(" = ") +
                    AssignedOperand(*a.value, v, KindOf(sc.sources.front().columns, a.column));
      }
      QString sql = QLatin1String("UPDATE ") + from + QLatin1String(" SET ") + sets.join(QLatin1String(", "));
      if (q.where) sql += QLatin1String(" WHERE ") + Where(*q.where, sc);
      return sql;
    }
    // UPDATE over a join: the values are read per row of the join, then written into the one
    // table whose columns SET assigns.
    const Source* target = nullptr;
    for (const TJetAssignment& a : q.sets) {
      const Source* s = TargetSource(a.qualifier, a.column, sc);
      // One UPDATE statement of SQLite writes to one table, so all assignments must lead to the
      // same source.
      if (target && s != target) throw TJetRefusal{QStringLiteral("an UPDATE that sets columns of two tables")};
      target = s;
    }
    if (target->table.isEmpty()) throw TJetRefusal{QStringLiteral("an UPDATE of a subquery")};
    QStringList values, sets;
    for (size_t i = 0; i < q.sets.size(); ++i) {
      const Out v = Expr(*q.sets[i].value, sc);
      // Numbered names keep the values apart from each other and from the columns of the tables:
      // the first assignment reads "jet_u"."jet_v1".
      const QString name = JetQuotedName(QStringLiteral("jet_v%1").arg(i + 1));
      values << Assigned(v, KindOf(target->columns, q.sets[i].column)) + QLatin1String(" AS ") + name;
      sets << JetQuotedName(q.sets[i].column) + QLatin1String(" = \"jet_u\".") + name;
    }
    // Inside the join the target goes by its alias, if it has one, so name is used here; the
    // UPDATE around it uses the real table. The rowid connects each calculated row to the record
    // it belongs to.
    QString select = QLatin1String("SELECT ") + JetQuotedName(target->name) + QLatin1String(".rowid AS \"jet_rowid\", ") +
                     values.join(QLatin1String(", ")) + QLatin1String(" FROM ") + from;
    if (q.where) select += QLatin1String(" WHERE ") + Where(*q.where, sc);
    return QLatin1String("UPDATE ") + JetQuotedName(target->table) + QLatin1String(" SET ") + sets.join(QLatin1String(", ")) +
           QLatin1String(" FROM (") + select + QLatin1String(") AS \"jet_u\" WHERE ") + JetQuotedName(target->table) +
           QLatin1String(".rowid = \"jet_u\".\"jet_rowid\"");
  }

  QString Delete(const TJetQuery& q) {
    Scope sc;
    const QString from = FromClause(q.from, sc);
    if (q.deleteTargets.size() > 1) throw TJetRefusal{QStringLiteral("a DELETE from two tables")};
    const bool single = q.from.size() == 1 && q.from.front()->kind == TJetFrom::Table;
    if (single) {
      // Checks that the named target is the table of the statement; the result itself is not
      // needed.
      if (!q.deleteTargets.isEmpty()) TargetSource(q.deleteTargets.front(), QString(), sc);
      QString sql = QLatin1String("DELETE FROM ") + from;
      if (q.where) sql += QLatin1String(" WHERE ") + Where(*q.where, sc);
      return sql;
    }
    // The rows of one table of a join: those the join finds.
    if (q.deleteTargets.isEmpty()) throw TJetRefusal{QStringLiteral("a DELETE over a join that names no table (t.*)")};
    const Source* target = TargetSource(q.deleteTargets.front(), QString(), sc);
    if (target->table.isEmpty()) throw TJetRefusal{QStringLiteral("a DELETE of a subquery")};
    // The join may find a record more than once; within IN a repeated rowid makes no difference.
    QString select = QLatin1String("SELECT ") + JetQuotedName(target->name) + QLatin1String(".rowid FROM ") + from;
    if (q.where) select += QLatin1String(" WHERE ") + Where(*q.where, sc);
    return QLatin1String("DELETE FROM ") + JetQuotedName(target->table) + QLatin1String(" WHERE rowid IN (") + select + u')';
  }

  // May be null; tables are then unknown, and names and values are written without their kinds.
  IJetSchema* schema_;
  // In the order of their numbers: entry 0 belongs to "?1". Entries are only appended while
  // writing, so numbers already in the text stay right.
  std::vector<TJetBinding> bindings_;
  // Extra columns at the end of the result that the caller is not meant to see, such as jet_rank.
  int hidden_ = 0;
  bool literalBindings_ = false;  // literals of this statement may become bindings
  bool bindable_ = false;         // the literal written now may become a binding
};

}  // namespace

// The translators are tried in order, from special to general: bulk insert on the raw text, then
// definitions on the tokens, then the parser and Writer. A TJetRefusal raised at any point becomes
// an Exception that names the reason and the statement.
TJetTranslation TranslateJetSql(const QString& sql, IJetSchema* schema) {
  try {
    // What the catalogue knows is checked once per statement.
    const quint64 stamp = schema ? schema->CatalogueStamp() : 0;
    // Taken before the statement is split into tokens, so a bulk insert does not pay for the
    // general path.
    if (auto bulk = TranslateJetBulkInsert(sql, schema, stamp)) {
      TJetTranslation out;
      out.Statements.push_back(std::move(*bulk));
      return out;
    }
    std::vector<TJetToken> tokens = TokenizeJetSql(sql);
    // Drop a closing ";" and refuse a second statement.
    int last = static_cast<int>(tokens.size()) - 1;
    while (last >= 0 && (tokens[last].kind == TJetToken::Space || tokens[last].kind == TJetToken::Comment)) --last;
    int end = last + 1;
    // Works on tokens, so a ";" inside a string, a name or a comment is not mistaken for the end
    // of a statement.
    auto isSemicolon = [&](int i) { return tokens[i].kind == TJetToken::Symbol && sql[tokens[i].start] == u';'; };
    // One closing ";" is dropped. In "SELECT 1;;" the first one remains and is refused below.
    if (last >= 0 && isSemicolon(last)) end = last;
    for (int i = 0; i < end; ++i) {
      if (isSemicolon(i)) throw TJetRefusal{QStringLiteral("more than one statement")};
    }
    // Also removes trailing blanks and comments. The remaining tokens still point into the
    // unchanged sql.
    tokens.resize(end);
    TJetTranslation out;
    // True means the statement was a definition and out is filled; otherwise it goes on to the
    // parser.
    if (TranslateJetDefinition(sql, tokens, schema, out)) return out;
    const TJetQuery query = ParseJetQuery(sql, tokens);
    Writer writer(schema);
    out = writer.Translate(query);
    // The translation never comments out a part of itself.
    for (const TJetStatement& st : out.Statements) {
      // Checks every finished statement: a "--" formed by joining pieces would make SQLite skip
      // the rest of the line, such as a part of the WHERE clause.
      if (JetSqliteTextHoldsComment(st.Sql)) throw TJetRefusal{QStringLiteral("its translation would start a comment")};
    }
    return out;
  } catch (const TJetRefusal& r) {
    throw Exception(JetRefusalMessage(r.reason, sql));
  }
}
