/*
 * Turns the tokens of one Access SQL statement into a TJetQuery tree by recursive descent, and
 * tells which literals can be passed as bound values. ParseJetQuery builds a Parser, whose
 * Statement picks the statement form by its first word and refuses leftover tokens. The Parser
 * moves one index, i_, through the tokens; its expression methods call each other from the loosest
 * operator to the tightest. What does not fit is thrown as a TJetRefusal, so a tree comes back
 * complete or not at all. Nesting is limited twice, in the parser's recursion and in the height of
 * the tree.
 */
#include "platform/jet/jet_parser.h"

#include "platform/jet/jet_date_serial.h"


#include <cmath>
#include <set>

namespace {

// The text of a string literal: without its quotes, a doubled quote standing for one.
QString JetStringLiteralValue(QStringView v) {
  // The first character is the quote in use, so a quote of the other kind inside the text is left
  // alone. 'it''s' has the inner text it''s; the loop copies i, t and the first quote, skips the
  // second and copies s, which gives it's. The token must have both its quotes.
  const QChar q = v[0];
  const QStringView inner = v.mid(1, v.size() - 2);
  if (!inner.contains(q)) return inner.toString();
  QString r;
  r.reserve(inner.size());
  for (qsizetype k = 0; k < inner.size(); ++k) {
    r += inner[k];
    if (inner[k] == q) ++k;  // a doubled quote stands for one
  }
  return r;
}

// A number literal of at most 18 digits, which SQLite reads as an integer.
bool JetIntegerLiteral(QStringView t, qint64& value) {
  // Eighteen digits reach at most 999999999999999999, below the 9223372036854775807 that a qint64
  // holds, so the sum cannot overflow. A sign, a decimal point or an exponent makes the answer
  // false, and value is then left as it was.
  if (t.isEmpty() || t.size() > 18) return false;
  qint64 v = 0;
  for (const QChar c : t) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c.unicode() - u'0');
  }
  value = v;
  return true;
}

// A day serial that the translated text writes as an integer: a whole day from 1899-12-30 on.
bool JetWholeDaySerial(double serial, qint64& value) {
  // The text holds the serial with 17 digits: a whole day below 10^15 is written as an integer.
  if (!(serial >= 0 && serial < 1e15) || std::floor(serial) != serial) return false;
  // Serial 36526.0, which is 2000-01-01, passes as 36526; 36526.5, noon of that day, does not. The
  // test above is written as a negated range so that a NaN fails it too.
  value = static_cast<qint64>(serial);
  return true;
}

// Words that end an expression or a name list, so they are never taken as an alias.
const std::set<QString>& ClauseWords() {
  // The words are in upper case, and the callers raise theirs to upper case before they look them
  // up. A word added here can no longer be an alias without AS, nor a column name that has neither
  // qualifier nor quotes.
  static const std::set<QString> words = {
      "SELECT", "FROM",  "WHERE",   "GROUP", "BY",   "HAVING", "ORDER",  "UNION", "ON",      "INNER",
      "LEFT",   "RIGHT", "OUTER",   "JOIN",  "FULL", "CROSS",  "SET",    "INTO",  "VALUES",  "AND",
      "OR",     "NOT",   "AS",      "IN",    "IS",   "LIKE",   "BETWEEN", "NULL", "TOP",     "DISTINCT",
      "ALL",    "ASC",   "DESC",    "WITH",  "XOR",  "EQV",    "IMP",    "MOD",   "ESCAPE",  "WHEN",
      "THEN",   "ELSE",  "END",     "DISTINCTROW", "LIMIT", "OFFSET", "PERCENT", "NATURAL", "USING"};
  return words;
}

// One Parser serves one statement. It keeps a reference to the SQL text, which must outlive it,
// and the tokens hold only offsets into that text. t_ does not change after the constructor, so
// the token pointers that Peek gives stay valid while i_ moves on.
class Parser {
 public:
  Parser(const QString& sql, const std::vector<TJetToken>& tokens) : sql_(sql) {
    for (const TJetToken& t : tokens) {
      // Without spaces and comments Peek(1) is the next token that matters. Where two tokens must
      // touch, their start offsets have to be compared, as for N'…'.
      if (t.kind != TJetToken::Space && t.kind != TJetToken::Comment) t_.push_back(t);
    }
  }

  TJetQuery Statement() {
    TJetQuery q;
    if (IsWord("SELECT") || IsSymbol(u'(')) {
      q.kind = TJetQuery::Select;
      q.select = SelectStatement();
    } else if (TakeWord("INSERT")) {
      q.kind = TJetQuery::Insert;
      Insert(q);
    } else if (TakeWord("UPDATE")) {
      q.kind = TJetQuery::Update;
      Update(q);
    } else if (TakeWord("DELETE")) {
      q.kind = TJetQuery::Delete;
      Delete(q);
    } else if (TakeWord("CREATE")) {
      ExpectWord("VIEW");
      q.kind = TJetQuery::CreateView;
      q.table = NameText();
      ExpectWord("AS");
      q.select = SelectStatement();
    } else {
      Fail(QStringLiteral("statement form"));
    }
    if (i_ < static_cast<int>(t_.size())) Fail(QStringLiteral("unexpected %1").arg(Near()));
    return q;
  }

 private:
  // --- tokens ---
  bool AtEnd() const { return i_ >= static_cast<int>(t_.size()); }
  const TJetToken* Peek(int ahead = 0) const {
    const int k = i_ + ahead;
    return k < static_cast<int>(t_.size()) ? &t_[k] : nullptr;
  }
  QStringView Text(const TJetToken& t) const { return QStringView(sql_).mid(t.start, t.length); }
  bool IsWordAt(int ahead, const char* w) const {
    const TJetToken* t = Peek(ahead);
    return t && t->kind == TJetToken::Word && Text(*t).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  bool IsWord(const char* w) const { return IsWordAt(0, w); }
  bool IsSymbolAt(int ahead, QChar c) const {
    const TJetToken* t = Peek(ahead);
    // The length test keeps the first character of a longer operator from matching: the token "<="
    // is not the symbol "<".
    return t && t->kind == TJetToken::Symbol && t->length == 1 && sql_[t->start] == c;
  }
  bool IsSymbol(QChar c) const { return IsSymbolAt(0, c); }
  bool IsSymbolText(const char* s) const {
    const TJetToken* t = Peek();
    return t && t->kind == TJetToken::Symbol && Text(*t) == QLatin1String(s);
  }
  bool TakeWord(const char* w) {
    if (!IsWord(w)) return false;
    ++i_;
    return true;
  }
  bool TakeSymbol(QChar c) {
    if (!IsSymbol(c)) return false;
    ++i_;
    return true;
  }
  void ExpectWord(const char* w) {
    if (!TakeWord(w)) Fail(QStringLiteral("%1 expected, found %2").arg(QLatin1String(w), Near()));
  }
  void ExpectSymbol(QChar c) {
    if (!TakeSymbol(c)) Fail(QStringLiteral("\"%1\" expected, found %2").arg(c).arg(Near()));
  }
  QString Near() const {
    if (AtEnd()) return QStringLiteral("the end of the statement");
    const TJetToken& t = t_[i_];
    return u'"' + sql_.mid(t.start, qMin(t.length, 40)) + u'"';
  }
  [[noreturn]] void Fail(const QString& reason) const { throw TJetRefusal{reason}; }

  // --- nesting ---
  // One level of recursion, for as long as the parser is inside it.
  class Nested {
   public:
    explicit Nested(Parser& p) : p_(p) {
      // The limit is tested before the count goes up: a constructor that throws runs no
      // destructor, so depth_ stays right.
      if (p_.depth_ >= JetMaxNesting) p_.TooDeep();
      ++p_.depth_;
    }
    ~Nested() { --p_.depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    Parser& p_;
  };
  [[noreturn]] void TooDeep() const {
    Fail(QStringLiteral("nested deeper than %1 levels").arg(JetMaxNesting));
  }
  // Needed beside Nested: a chain such as 1 + 2 + 3 is built in a loop at constant recursion
  // depth, yet each further operator pushes the earlier ones a level down, and destroying the tree
  // or walking it recursively goes that deep.
  void CheckHeight(int height) const {
    if (height > JetMaxNesting) TooDeep();
  }
  // The height of a node made of the parts below it.
  TJetExprPtr Sealed(TJetExprPtr e) const {
    // Sealing must come after the last part has been attached, since the height is worked out from
    // the parts at this moment. Leaves such as names and numbers are not sealed and keep the
    // height they were made with.
    int below = e->select ? e->select->height : 0;
    for (const TJetExprPtr& a : e->args) below = qMax(below, a->height);
    e->height = below + 1;
    CheckHeight(e->height);
    return e;
  }
  static int HeightOf(const TJetExprPtr& e) { return e ? e->height : 0; }
  void Seal(TJetFrom& f) const {
    int below = f.select ? f.select->height : 0;
    if (f.left) below = qMax(below, f.left->height);
    if (f.right) below = qMax(below, f.right->height);
    below = qMax(below, HeightOf(f.on));
    f.height = below + 1;
    CheckHeight(f.height);
  }
  // A clause added to TJetSelect has to be counted here as well, or a deep expression in it
  // escapes the limit. An absent WHERE or HAVING is a null pointer and counts as 0.
  void Seal(TJetSelect& s) const {
    int below = 0;
    for (const TJetSelectItem& item : s.items) below = qMax(below, HeightOf(item.expr));
    for (const TJetFromPtr& f : s.from) below = qMax(below, f->height);
    below = qMax(below, HeightOf(s.where));
    for (const TJetExprPtr& g : s.groupBy) below = qMax(below, HeightOf(g));
    below = qMax(below, HeightOf(s.having));
    for (const auto& member : s.unions) below = qMax(below, member.second->height);
    for (const TJetOrderItem& o : s.orderBy) below = qMax(below, HeightOf(o.expr));
    s.height = below + 1;
    CheckHeight(s.height);
  }

  // Decides whether the next token may be an alias without AS. A quoted name may be any word; an
  // unquoted one must not be a clause word, so that in "FROM t WHERE" the WHERE is not read as the
  // alias of t.
  bool IsNameToken(const TJetToken* t) const {
    if (!t) return false;
    if (t->kind == TJetToken::Name) return true;
    return t->kind == TJetToken::Word && ClauseWords().count(Text(*t).toString().toUpper()) == 0;
  }
  // Used where a name is required, so it takes any word, also a clause word: "AS Order" gives the
  // name Order.
  QString NameText() {
    const TJetToken* t = Peek();
    if (!t || (t->kind != TJetToken::Name && t->kind != TJetToken::Word)) Fail(QStringLiteral("name expected, found %1").arg(Near()));
    ++i_;
    return JetUnquotedName(sql_, *t);
  }

  // --- SELECT ---
  // A SELECT with the members of a UNION that follow it; an ORDER BY at the end orders the whole.
  std::unique_ptr<TJetSelect> SelectStatement() {
    // SelectMember leaves an ORDER BY unread, so the one after the last member arrives here and is
    // stored in the first member for the whole UNION. Before that, orderBy can be filled only
    // where the first member stood in parentheses and so has been through this method itself.
    const Nested level(*this);
    std::unique_ptr<TJetSelect> first = SelectMember();
    while (TakeWord("UNION")) {
      if (!first->orderBy.empty()) Fail(QStringLiteral("ORDER BY inside a UNION"));
      const bool all = TakeWord("ALL");
      // The members hang flat on the first one: (a UNION b) UNION c gives a the list b, c. A
      // right-hand member with a list of its own would need another grouping and is refused.
      first->unions.emplace_back(all, SelectMember());
      if (!first->unions.back().second->unions.empty()) Fail(QStringLiteral("a UNION inside a UNION"));
    }
    if (IsWord("ORDER")) {
      if (!first->orderBy.empty()) Fail(QStringLiteral("a second ORDER BY"));
      first->orderBy = OrderBy();
    }
    // The member was sealed before the unions and the ORDER BY were added, so its height is worked
    // out again.
    Seal(*first);
    return first;
  }

  std::unique_ptr<TJetSelect> SelectMember() {
    if (TakeSymbol(u'(')) {
      std::unique_ptr<TJetSelect> inner = SelectStatement();
      ExpectSymbol(u')');
      return inner;
    }
    ExpectWord("SELECT");
    auto s = std::make_unique<TJetSelect>();
    if (TakeWord("DISTINCT")) {
      s->quantifier = TJetSelect::Distinct;
    } else if (TakeWord("DISTINCTROW")) {
      s->quantifier = TJetSelect::DistinctRow;
    } else {
      TakeWord("ALL");
    }
    if (TakeWord("TOP")) {
      // Kept apart from the number, so that TOP 0 differs from no TOP at all.
      s->hasTop = true;
      const bool paren = TakeSymbol(u'(');
      const TJetToken* n = Peek();
      if (!n || n->kind != TJetToken::Number) Fail(QStringLiteral("TOP without a number"));
      bool ok = false;
      s->top = Text(*n).toLongLong(&ok);
      if (!ok || s->top < 0) Fail(QStringLiteral("TOP %1").arg(Text(*n)));
      ++i_;
      if (paren) ExpectSymbol(u')');
      if (TakeWord("PERCENT")) s->topPercent = true;
    }
    do {
      TJetSelectItem item;
      item.expr = Expression();
      if (TakeWord("AS")) {
        item.alias = AliasText();
      } else if (IsNameToken(Peek())) {
        item.alias = NameText();
      }
      s->items.push_back(std::move(item));
    } while (TakeSymbol(u','));
    if (TakeWord("INTO")) {
      s->into = NameText();
      if (IsWord("IN")) Fail(QStringLiteral("SELECT … INTO another database"));
    }
    if (TakeWord("FROM")) s->from = FromList();
    if (TakeWord("WHERE")) s->where = Expression();
    if (TakeWord("GROUP")) {
      ExpectWord("BY");
      do s->groupBy.push_back(Expression());
      while (TakeSymbol(u','));
    }
    if (TakeWord("HAVING")) s->having = Expression();
    Seal(*s);
    return s;
  }

  QString AliasText() {
    const TJetToken* t = Peek();
    if (!t) Fail(QStringLiteral("alias expected"));
    if (t->kind == TJetToken::String) {
      ++i_;
      const QStringView v = Text(*t);
      return v.mid(1, v.size() - 2).toString();
    }
    return NameText();
  }

  std::vector<TJetOrderItem> OrderBy() {
    ExpectWord("ORDER");
    ExpectWord("BY");
    std::vector<TJetOrderItem> items;
    do {
      TJetOrderItem o;
      o.expr = Expression();
      if (TakeWord("DESC")) {
        o.descending = true;
      } else {
        TakeWord("ASC");
      }
      items.push_back(std::move(o));
    } while (TakeSymbol(u','));
    return items;
  }

  std::vector<TJetFromPtr> FromList() {
    std::vector<TJetFromPtr> list;
    do list.push_back(FromTerm());
    while (TakeSymbol(u','));
    return list;
  }

  TJetFromPtr FromTerm() {
    const Nested level(*this);
    // Joins group to the left: a INNER JOIN b ON … LEFT JOIN c ON … becomes the join of a and b,
    // joined with c, as each finished join turns into the left side of the next. A join on the
    // right side needs parentheses, which FromPrimary reads.
    TJetFromPtr left = FromPrimary();
    while (true) {
      QString type;
      if (TakeWord("INNER")) {
        type = QStringLiteral("INNER");
      } else if (TakeWord("LEFT")) {
        type = QStringLiteral("LEFT");
        TakeWord("OUTER");
      } else if (TakeWord("RIGHT")) {
        type = QStringLiteral("RIGHT");
        TakeWord("OUTER");
      } else if (IsWord("JOIN")) {
        Fail(QStringLiteral("JOIN without INNER, LEFT or RIGHT"));
      } else if (IsWord("FULL") || IsWord("CROSS") || IsWord("NATURAL")) {
        Fail(QStringLiteral("%1 JOIN").arg(Text(*Peek()).toString().toUpper()));
      } else {
        break;
      }
      ExpectWord("JOIN");
      auto join = std::make_unique<TJetFrom>();
      join->kind = TJetFrom::Join;
      join->join = type;
      join->left = std::move(left);
      join->right = FromPrimary();
      ExpectWord("ON");
      join->on = Expression();
      Seal(*join);
      left = std::move(join);
    }
    return left;
  }

  TJetFromPtr FromPrimary() {
    auto item = std::make_unique<TJetFrom>();
    if (TakeSymbol(u'(')) {
      if (IsWord("SELECT")) {
        item->kind = TJetFrom::Subquery;
        item->select = SelectStatement();
        ExpectSymbol(u')');
        TakeWord("AS");
        if (IsNameToken(Peek())) item->alias = NameText();
        Seal(*item);
        return item;
      }
      TJetFromPtr inner = FromTerm();  // a join in parentheses
      ExpectSymbol(u')');
      return inner;
    }
    item->kind = TJetFrom::Table;
    item->table = NameText();
    if (IsSymbol(u'.')) Fail(QStringLiteral("a table name with an owner or database"));
    if (IsWord("IN")) Fail(QStringLiteral("a table of another database"));
    if (TakeWord("AS")) {
      item->alias = NameText();
    } else if (IsNameToken(Peek())) {
      item->alias = NameText();
    }
    return item;
  }

  // --- INSERT, UPDATE, DELETE ---
  void Insert(TJetQuery& q) {
    ExpectWord("INTO");
    q.table = NameText();
    if (IsWord("IN")) Fail(QStringLiteral("INSERT INTO another database"));
    // A parenthesis followed by SELECT opens the source query, not a column list: INSERT INTO t
    // (SELECT …).
    if (IsSymbol(u'(') && !IsWordAt(1, "SELECT")) {
      ++i_;
      do {
        QString name = NameText();
        if (TakeSymbol(u'.')) name = NameText();  // "t.column" names the column
        q.columns << name;
      } while (TakeSymbol(u','));
      ExpectSymbol(u')');
    }
    if (TakeWord("VALUES")) {
      do {
        ExpectSymbol(u'(');
        std::vector<TJetExprPtr> row;
        do row.push_back(Expression());
        while (TakeSymbol(u','));
        ExpectSymbol(u')');
        q.rows.push_back(std::move(row));
      } while (TakeSymbol(u','));
    } else if (IsWord("SELECT") || IsSymbol(u'(')) {
      q.select = SelectStatement();
    } else {
      Fail(QStringLiteral("INSERT without VALUES or SELECT"));
    }
  }

  void Update(TJetQuery& q) {
    q.from.push_back(FromTerm());
    ExpectWord("SET");
    do {
      TJetAssignment a;
      a.column = NameText();
      // Only the dot shows that the first name was a qualifier, so the name already stored as the
      // column moves over.
      if (TakeSymbol(u'.')) {
        a.qualifier = a.column;
        a.column = NameText();
      }
      ExpectSymbol(u'=');
      a.value = Expression();
      q.sets.push_back(std::move(a));
    } while (TakeSymbol(u','));
    if (IsWord("FROM")) Fail(QStringLiteral("UPDATE … FROM"));
    if (TakeWord("WHERE")) q.where = Expression();
  }

  void Delete(TJetQuery& q) {
    TakeWord("DISTINCTROW");
    // Three forms come this way: DELETE FROM, DELETE * FROM, and DELETE t.* FROM. Only the last
    // one fills deleteTargets.
    if (!TakeSymbol(u'*') && !IsWord("FROM")) {
      do {
        const QString t = NameText();
        ExpectSymbol(u'.');
        ExpectSymbol(u'*');
        q.deleteTargets << t;
      } while (TakeSymbol(u','));
    }
    ExpectWord("FROM");
    q.from = FromList();
    if (TakeWord("WHERE")) q.where = Expression();
  }

  // --- expressions, in Access's order of precedence ---
  TJetExprPtr Node(TJetExpr::Kind kind) {
    auto e = std::make_unique<TJetExpr>();
    e->kind = kind;
    return e;
  }
  TJetExprPtr BinaryNode(TJetExpr::Kind kind, const QString& op, TJetExprPtr a, TJetExprPtr b) {
    TJetExprPtr e = Node(kind);
    e->text = op;
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return Sealed(std::move(e));
  }

  // The entry for an expression that starts afresh, such as one in parentheses, an argument or a
  // clause; the recursion is counted here once and not at each operator level. From loosest to
  // tightest the order is IMP, EQV, XOR, OR, AND, NOT, comparisons, &, + and -, MOD, \, * and /,
  // sign, ^. So 7 + 10 Mod 4 * 2 is read as 7 + (10 Mod (4 * 2)), which is 9.
  TJetExprPtr Expression() {
    const Nested level(*this);
    return Imp();
  }

  TJetExprPtr Imp() {
    TJetExprPtr e = Eqv();
    while (TakeWord("IMP")) e = BinaryNode(TJetExpr::Binary, QStringLiteral("IMP"), std::move(e), Eqv());
    return e;
  }
  TJetExprPtr Eqv() {
    TJetExprPtr e = Xor();
    while (TakeWord("EQV")) e = BinaryNode(TJetExpr::Binary, QStringLiteral("EQV"), std::move(e), Xor());
    return e;
  }
  TJetExprPtr Xor() {
    TJetExprPtr e = Or();
    while (TakeWord("XOR")) e = BinaryNode(TJetExpr::Binary, QStringLiteral("XOR"), std::move(e), Or());
    return e;
  }
  // A chain of OR or of AND is one node with every operand of the chain, so that a chain as long
  // as the list it was written from nests no deeper than its deepest operand.
  TJetExprPtr Or() {
    TJetExprPtr e = And();
    // A lone operand passes through without a node, so OR and AND nodes have two or more args. The
    // other Binary nodes, made by BinaryNode, have exactly two.
    if (!IsWord("OR")) return e;
    TJetExprPtr chain = Node(TJetExpr::Binary);
    chain->text = QStringLiteral("OR");
    chain->args.push_back(std::move(e));
    while (TakeWord("OR")) chain->args.push_back(And());
    return Sealed(std::move(chain));
  }
  TJetExprPtr And() {
    TJetExprPtr e = NotExpr();
    if (!IsWord("AND")) return e;
    TJetExprPtr chain = Node(TJetExpr::Binary);
    chain->text = QStringLiteral("AND");
    chain->args.push_back(std::move(e));
    while (TakeWord("AND")) chain->args.push_back(NotExpr());
    return Sealed(std::move(chain));
  }
  TJetExprPtr NotExpr() {
    if (TakeWord("NOT")) {
      // NOT calls itself and not Expression, so it needs its own count: a long run of NOT would
      // otherwise recurse without limit.
      const Nested level(*this);
      TJetExprPtr e = Node(TJetExpr::Not);
      e->args.push_back(NotExpr());
      return Sealed(std::move(e));
    }
    return Comparison();
  }

  TJetExprPtr Comparison() {
    TJetExprPtr e = Concat();
    while (true) {
      const TJetToken* t = Peek();
      if (!t) return e;
      if (t->kind == TJetToken::Symbol) {
        const QStringView op = Text(*t);
        QString o;
        if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=") o = op.toString();
        if (op == u"!=") o = QStringLiteral("<>");
        if (o.isEmpty()) return e;
        ++i_;
        e = BinaryNode(TJetExpr::Compare, o, std::move(e), Concat());
        continue;
      }
      // NOT is taken only together with the word that it negates; any other NOT stays unread for
      // the caller to deal with.
      const bool negated = IsWord("NOT") && (IsWordAt(1, "LIKE") || IsWordAt(1, "IN") || IsWordAt(1, "BETWEEN"));
      if (negated) ++i_;
      if (TakeWord("LIKE")) {
        TJetExprPtr like = Node(TJetExpr::Like);
        like->negated = negated;
        like->args.push_back(std::move(e));
        like->args.push_back(Concat());
        if (TakeWord("ESCAPE")) like->args.push_back(Concat());
        e = Sealed(std::move(like));
      } else if (TakeWord("BETWEEN")) {
        // The bounds are read with Concat, which stops before AND: in x BETWEEN 1 AND 5 AND y the
        // first AND parts the bounds, and the second is left to And().
        TJetExprPtr b = Node(TJetExpr::Between);
        b->negated = negated;
        b->args.push_back(std::move(e));
        b->args.push_back(Concat());
        ExpectWord("AND");
        b->args.push_back(Concat());
        e = Sealed(std::move(b));
      } else if (TakeWord("IN")) {
        ExpectSymbol(u'(');
        if (IsWord("SELECT")) {
          TJetExprPtr in = Node(TJetExpr::InSelect);
          in->negated = negated;
          in->args.push_back(std::move(e));
          in->select = SelectStatement();
          e = Sealed(std::move(in));
        } else {
          TJetExprPtr in = Node(TJetExpr::InList);
          in->negated = negated;
          in->args.push_back(std::move(e));
          do in->args.push_back(Expression());
          while (TakeSymbol(u','));
          e = Sealed(std::move(in));
        }
        ExpectSymbol(u')');
      } else if (TakeWord("IS")) {
        TJetExprPtr n = Node(TJetExpr::IsNull);
        n->negated = TakeWord("NOT");
        ExpectWord("NULL");
        n->args.push_back(std::move(e));
        e = Sealed(std::move(n));
      } else {
        if (negated) --i_;
        return e;
      }
    }
  }

  TJetExprPtr Concat() {
    TJetExprPtr e = Additive();
    while (true) {
      if (TakeSymbol(u'&')) {
        e = BinaryNode(TJetExpr::Binary, QStringLiteral("&"), std::move(e), Additive());
      } else if (IsSymbolText("||")) {
        Fail(QStringLiteral("\"||\", which Access does not have (\"&\" joins texts)"));
      } else {
        return e;
      }
    }
  }
  TJetExprPtr Additive() {
    TJetExprPtr e = Modulo();
    while (IsSymbol(u'+') || IsSymbol(u'-')) {
      const QString op = Text(*Peek()).toString();
      ++i_;
      e = BinaryNode(TJetExpr::Binary, op, std::move(e), Modulo());
    }
    return e;
  }
  TJetExprPtr Modulo() {
    TJetExprPtr e = IntDivision();
    while (TakeWord("MOD")) e = BinaryNode(TJetExpr::Binary, QStringLiteral("MOD"), std::move(e), IntDivision());
    return e;
  }
  TJetExprPtr IntDivision() {
    TJetExprPtr e = Multiplicative();
    while (TakeSymbol(u'\\')) e = BinaryNode(TJetExpr::Binary, QStringLiteral("\\"), std::move(e), Multiplicative());
    return e;
  }
  TJetExprPtr Multiplicative() {
    TJetExprPtr e = Unary();
    while (IsSymbol(u'*') || IsSymbol(u'/')) {
      const QString op = Text(*Peek()).toString();
      ++i_;
      e = BinaryNode(TJetExpr::Binary, op, std::move(e), Unary());
    }
    if (IsSymbol(u'%')) Fail(QStringLiteral("\"%\", which Access does not have (Mod gives the remainder)"));
    return e;
  }
  TJetExprPtr Unary() {
    if (TakeSymbol(u'-')) {
      const Nested level(*this);
      // The sign applies to the whole power, so -2 ^ 2 is -(2 ^ 2). A minus before a plain number
      // goes into its text, "5" becoming "-5". A second minus finds the sign there and makes a
      // Negate node, so that no text starts with "--", which opens a comment in SQL.
      TJetExprPtr inner = Unary();
      if (inner->kind == TJetExpr::Number && !inner->text.startsWith(u'-')) {
        inner->text.prepend(u'-');
        return inner;
      }
      TJetExprPtr e = Node(TJetExpr::Negate);
      e->args.push_back(std::move(inner));
      return Sealed(std::move(e));
    }
    if (TakeSymbol(u'+')) {
      const Nested level(*this);
      return Unary();
    }
    return Power();
  }
  TJetExprPtr Power() {
    // 2 ^ 3 ^ 2 groups to the left, as (2 ^ 3) ^ 2, which is 64 and not 512.
    TJetExprPtr e = Primary();
    while (TakeSymbol(u'^')) e = BinaryNode(TJetExpr::Binary, QStringLiteral("^"), std::move(e), Primary());
    return e;
  }

  TJetExprPtr Primary() {
    const TJetToken* t = Peek();
    if (!t) Fail(QStringLiteral("expression expected at the end of the statement"));
    switch (t->kind) {
      case TJetToken::String: {
        ++i_;
        TJetExprPtr e = Node(TJetExpr::String);
        e->text = StringValue(*t);
        e->token = t->start;
        return e;
      }
      case TJetToken::Number: {
        ++i_;
        TJetExprPtr e = Node(TJetExpr::Number);
        e->text = Text(*t).toString();
        // The start offset leads from the node back to its literal in the statement text. When
        // Unary later puts a minus into the text, the offset still points to the number itself.
        e->token = t->start;
        return e;
      }
      case TJetToken::Date: {
        ++i_;
        TJetExprPtr e = Node(TJetExpr::Date);
        e->token = t->start;
        const QString content = Text(*t).mid(1, t->length - 2).toString();
        if (!JetTextToDateSerial(content, e->serial)) Fail(QStringLiteral("#%1# is no date").arg(content));
        return e;
      }
      case TJetToken::Parameter: {
        ++i_;
        TJetExprPtr e = Node(TJetExpr::Parameter);
        e->text = Text(*t).mid(1).toString();
        return e;
      }
      case TJetToken::Variable: {
        if (Text(*t).compare(QLatin1String("@@identity"), Qt::CaseInsensitive) != 0) {
          Fail(QStringLiteral("%1, which Access does not have").arg(Text(*t)));
        }
        ++i_;
        return Node(TJetExpr::Identity);
      }
      case TJetToken::Symbol:
        if (IsSymbol(u'(')) {
          ++i_;
          if (IsWord("SELECT")) {
            TJetExprPtr e = Node(TJetExpr::Subquery);
            e->select = SelectStatement();
            ExpectSymbol(u')');
            return Sealed(std::move(e));
          }
          TJetExprPtr e = Expression();
          ExpectSymbol(u')');
          return e;
        }
        if (IsSymbol(u'*')) {
          ++i_;
          return Node(TJetExpr::Star);
        }
        Fail(QStringLiteral("unexpected %1").arg(Near()));
      case TJetToken::Name:
      case TJetToken::Word: return NameOrCall();
      default: Fail(QStringLiteral("unexpected %1").arg(Near()));
    }
  }

  TJetExprPtr NameOrCall() {
    const TJetToken* t = Peek();
    const bool word = t->kind == TJetToken::Word;
    const QString upper = word ? Text(*t).toString().toUpper() : QString();
    if (word) {
      // N'…' is a Unicode literal of the server systems; Access takes the text as it is.
      if (upper == QLatin1String("N") && Peek(1) && Peek(1)->kind == TJetToken::String && Peek(1)->start == t->start + 1) {
        ++i_;
        return Primary();
      }
      // NULL is a clause word as well, so it has to be handled before the clause words are refused
      // further down.
      if (upper == QLatin1String("NULL")) {
        ++i_;
        return Node(TJetExpr::Null);
      }
      if ((upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE")) && !IsSymbolAt(1, u'(')) {
        ++i_;
        TJetExprPtr e = Node(TJetExpr::Boolean);
        // negated carries the truth value here: true for TRUE, false for FALSE.
        e->negated = upper == QLatin1String("TRUE");
        return e;
      }
      if (upper == QLatin1String("EXISTS")) {
        ++i_;
        ExpectSymbol(u'(');
        TJetExprPtr e = Node(TJetExpr::Exists);
        e->select = SelectStatement();
        ExpectSymbol(u')');
        return Sealed(std::move(e));
      }
      if (upper == QLatin1String("CASE")) return Case();
      if (upper == QLatin1String("CAST") && IsSymbolAt(1, u'(')) return Cast();
      // Left and Right are functions as well as kinds of join.
      if (IsSymbolAt(1, u'(') && (ClauseWords().count(upper) == 0 || upper == QLatin1String("LEFT") ||
                                  upper == QLatin1String("RIGHT"))) {
        return Call();
      }
      if (ClauseWords().count(upper) != 0) Fail(QStringLiteral("unexpected %1").arg(Near()));
    }
    TJetExprPtr e = Node(TJetExpr::Column);
    e->text = NameText();
    if (IsSymbol(u'.')) {
      ++i_;
      if (TakeSymbol(u'*')) {
        TJetExprPtr star = Node(TJetExpr::Star);
        star->qualifier = e->text;
        return star;
      }
      e->qualifier = e->text;
      e->text = NameText();
      if (IsSymbol(u'.')) Fail(QStringLiteral("a column name of three parts"));
    }
    if (IsSymbol(u'!')) Fail(QStringLiteral("the \"!\" form of a name"));
    return e;
  }

  // Neither the function's name nor its count of arguments is checked here. Count(*) sets
  // starArgument and has no args, and negated stands for DISTINCT, as in Count(DISTINCT x).
  TJetExprPtr Call() {
    TJetExprPtr e = Node(TJetExpr::Call);
    e->text = Text(*Peek()).toString();
    ++i_;
    ExpectSymbol(u'(');
    if (TakeSymbol(u')')) return e;
    if (IsSymbol(u'*') && IsSymbolAt(1, u')')) {
      i_ += 2;
      e->starArgument = true;
      return e;
    }
    if (TakeWord("DISTINCT")) e->negated = true;
    do e->args.push_back(Expression());
    while (TakeSymbol(u','));
    ExpectSymbol(u')');
    return Sealed(std::move(e));
  }

  TJetExprPtr Case() {
    ++i_;
    // The args are laid out flat: the base if caseHasBase, then pairs of WHEN and THEN, then the
    // ELSE if caseHasElse. CASE x WHEN 1 THEN 'a' ELSE 'b' END gives x, 1, 'a', 'b' with both
    // flags set, and a reader needs the flags to find the pairs.
    TJetExprPtr e = Node(TJetExpr::Case);
    if (!IsWord("WHEN")) {
      e->caseHasBase = true;
      e->args.push_back(Expression());
    }
    while (TakeWord("WHEN")) {
      e->args.push_back(Expression());
      ExpectWord("THEN");
      e->args.push_back(Expression());
    }
    if (TakeWord("ELSE")) {
      e->caseHasElse = true;
      e->args.push_back(Expression());
    }
    ExpectWord("END");
    return Sealed(std::move(e));
  }

  TJetExprPtr Cast() {
    ++i_;
    ExpectSymbol(u'(');
    TJetExprPtr e = Node(TJetExpr::Cast);
    e->args.push_back(Expression());
    ExpectWord("AS");
    const int from = i_;
    int depth = 0;
    // Finds the parenthesis that closes the CAST: in CAST(x AS DECIMAL(10, 2)) the inner pair
    // takes depth to 1 and back to 0, and the loop stops at the last one.
    while (!AtEnd() && !(depth == 0 && IsSymbol(u')'))) {
      if (IsSymbol(u'(')) ++depth;
      if (IsSymbol(u')')) --depth;
      ++i_;
    }
    if (AtEnd() || i_ == from) Fail(QStringLiteral("CAST without a type"));
    // Cut from the statement text and not joined from the tokens, so the type keeps its spelling,
    // spaces included.
    e->text = sql_.mid(t_[from].start, t_[i_ - 1].start + t_[i_ - 1].length - t_[from].start);
    ExpectSymbol(u')');
    return Sealed(std::move(e));
  }

  QString StringValue(const TJetToken& t) const { return JetStringLiteralValue(Text(t)); }

  const QString& sql_;
  std::vector<TJetToken> t_;
  int i_ = 0;
  int depth_ = 0;  // the levels of recursion the parser is in
};

}  // namespace

// The content of brackets is taken as it stands, while in the other quotes a doubled quote stands
// for one: `a``b` gives a`b. A plain word comes back unchanged, in its own case.
QString JetUnquotedName(const QString& sql, const TJetToken& token) {
  const QStringView t = QStringView(sql).mid(token.start, token.length);
  if (token.kind != TJetToken::Name) return t.toString();
  if (t.startsWith(u'[')) return t.mid(1, t.size() - 2).toString();
  QString inner = t.mid(1, t.size() - 2).toString();
  inner.replace(QString(2, t[0]), QString(1, t[0]));
  return inner;
}

// Gives the literal as a value to bind. The answer is false for a number with a sign, a fraction
// or an exponent, for one of more than 18 digits, and for a date with a time of day or before
// 1899-12-30. value is set only when the answer is true.
bool JetBindableLiteral(const TJetExpr& literal, QVariant& value) {
  qint64 v = 0;
  switch (literal.kind) {
    case TJetExpr::String:
      // An empty text stays a text, never NULL.
      value = literal.text.isNull() ? QStringLiteral("") : literal.text;
      return true;
    case TJetExpr::Number:
      if (!JetIntegerLiteral(literal.text, v)) return false;
      value = v;
      return true;
    case TJetExpr::Date:
      if (!JetWholeDaySerial(literal.serial, v)) return false;
      value = v;
      return true;
    default: return false;
  }
}

// As the parser reads the literal token into its node (Parser::Primary).
bool JetBindableLiteral(const QString& sql, const TJetToken& token, QVariant& value) {
  // Both overloads rest on the same helpers, so a change to what can be bound belongs in those.
  // Here the date text is converted anew, and one that is no date gives false instead of the
  // refusal that the parser throws.
  const QStringView text = QStringView(sql).mid(token.start, token.length);
  qint64 v = 0;
  switch (token.kind) {
    case TJetToken::String: {
      const QString s = JetStringLiteralValue(text);
      value = s.isNull() ? QStringLiteral("") : s;
      return true;
    }
    case TJetToken::Number:
      if (!JetIntegerLiteral(text, v)) return false;
      value = v;
      return true;
    case TJetToken::Date: {
      double serial = 0;
      if (!JetTextToDateSerial(text.mid(1, token.length - 2).toString(), serial) || !JetWholeDaySerial(serial, v)) {
        return false;
      }
      value = v;
      return true;
    }
    default: return false;
  }
}

// The tokens must come from this very sql, as they are only offsets into it. A TJetRefusal passes
// through to the caller.
TJetQuery ParseJetQuery(const QString& sql, const std::vector<TJetToken>& tokens) {
  Parser p(sql, tokens);
  return p.Statement();
}
