#include "platform/expression_parser.h"

#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>

namespace {

constexpr int kMaxNesting = 256;
constexpr int kMaxTokens = 20000;

enum class TokKind { Number, Name, Plus, Minus, Times, Divide, Power, IntDiv, Mod, LParen, RParen, Comma, End };

struct Token {
  TokKind Kind;
  int Start;
  int Length;
  double Number = 0;
};

bool IsDelimiter(QChar c) {
  switch (c.unicode()) {
    case '+': case '-': case '*': case '/': case '^': case '(': case ')': case ',':
      return true;
    default:
      return false;
  }
}

const QRegularExpression& NumberPattern() {
  static const QRegularExpression re(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)(E[+-]?\\d+)?$"));
  return re;
}

// The generator of RND, seeded once per program run.
std::mt19937_64& RandomGenerator() {
  static std::mt19937_64 generator(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return generator;
}

std::int64_t WholePart(double v) {
  const double t = std::trunc(v);
  if (!(t >= -9.2233720368547758e18 && t < 9.2233720368547758e18)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
  return static_cast<std::int64_t>(t);
}

}  // namespace

// Reads one expression into a compiled program (recursive descent over the tokens).
class TExpressionCompiler {
 public:
  TExpressionCompiler(TCompiledExpression& target, bool allowVariables) : t_(target), allowVariables_(allowVariables) {}

  void Run(const QString& source) {
    t_ = TCompiledExpression();
    t_.text_ = source.toUpper();
    Tokenize();
    if (tokens_.size() == 1) return;  // only the end token: an empty expression, value 0
    Result root = Expression(0);
    if (Peek().Kind != TokKind::End) Structural(pos_);
    if (!root.Ok) {
      t_ = TCompiledExpression();
      throw ESyntaxError(QStringLiteral("Error parsing expression:") + QLatin1Char('\r') + root.Terms.join(QLatin1Char('\r')));
    }
    t_.maxStack_ = maxDepth_;
  }

 private:
  struct Result {
    int Start = 0;
    int End = 0;
    bool Ok = true;
    QStringList Terms;
  };

  const QString& Text() const { return t_.text_; }
  const Token& Peek() const { return tokens_[pos_]; }
  const Token& Next() { return tokens_[pos_++]; }
  QString Slice(int start, int end) const { return Text().mid(start, end - start); }

  // A token that cannot stand where it stands: the message names the term at that token.
  [[noreturn]] void Structural(std::size_t at) {
    const QString term = TermAt(at);
    t_ = TCompiledExpression();
    throw ESyntaxError(QStringLiteral("Error parsing expression:") + QLatin1Char('\r') + term);
  }

  // The index after the operand that begins at token i: signs, then a number or a name, or a
  // function call or a parenthesised part with everything up to its closing parenthesis.
  std::size_t OperandEnd(std::size_t i) const {
    while (i < tokens_.size() && (tokens_[i].Kind == TokKind::Minus || tokens_[i].Kind == TokKind::Plus)) ++i;
    if (i >= tokens_.size() || tokens_[i].Kind == TokKind::End) return i;
    const TokKind kind = tokens_[i].Kind;
    if (kind == TokKind::Name && i + 1 < tokens_.size() && tokens_[i + 1].Kind == TokKind::LParen) ++i;
    if (tokens_[i].Kind == TokKind::LParen) {
      int level = 0;
      for (; i < tokens_.size() && tokens_[i].Kind != TokKind::End; ++i) {
        if (tokens_[i].Kind == TokKind::LParen) ++level;
        if (tokens_[i].Kind == TokKind::RParen && --level == 0) return i + 1;
      }
      return i;
    }
    return kind == TokKind::Number || kind == TokKind::Name ? i + 1 : i;
  }

  // The term named by a syntax error at token i. A misplaced operator, comma or parenthesis is
  // named with the operand that follows it; the end of the text, or a closing parenthesis or a
  // comma where an operand was due, with the operand read last before it (1+ names "1+").
  QString TermAt(std::size_t i) const {
    const Token& at = tokens_[i];
    const bool missingOperand = at.Kind == TokKind::End || at.Kind == TokKind::RParen || at.Kind == TokKind::Comma;
    if (missingOperand && (at.Kind == TokKind::End || expectingOperand_)) {
      const int from = lastOperandStart_ >= 0 ? lastOperandStart_ : (i > 0 ? tokens_[i - 1].Start : 0);
      return Slice(from, at.Start + at.Length);
    }
    std::size_t end = i + 1;
    if (at.Kind == TokKind::Name || at.Kind == TokKind::LParen || at.Kind == TokKind::Number) {
      end = std::max(end, OperandEnd(i));
    } else {
      end = std::max(end, OperandEnd(i + 1));
    }
    const Token& last = tokens_[std::min(end, tokens_.size()) - 1];
    return Slice(at.Start, last.Start + last.Length);
  }

  void Emit(TCompiledExpression::Op op, int stackChange, int slot = 0, double value = 0) {
    t_.code_.push_back({op, slot, value});
    depth_ += stackChange;
    if (depth_ > maxDepth_) maxDepth_ = depth_;
    if (op != TCompiledExpression::Op::Const && op != TCompiledExpression::Op::Var) ++t_.operations_;
  }

  void AddToken(TokKind kind, int start, int length, double number = 0) {
    if (static_cast<int>(tokens_.size()) >= kMaxTokens) throw EExpressionTooComplex(QStringLiteral("Expression is too complex"));
    tokens_.push_back({kind, start, length, number});
  }

  void Tokenize() {
    const QString& s = Text();
    int balance = 0;
    for (QChar c : s) {
      if (c.isSpace() || c.unicode() < 32) throw EExpressionHasBlanks(QStringLiteral("Expression has blanks"));
      if (c == QLatin1Char('(')) ++balance;
      if (c == QLatin1Char(')') && --balance < 0) break;
    }
    if (balance != 0) throw EMissingBrackets(QStringLiteral("Missing brackets in expression"));
    int i = 0;
    const int n = s.size();
    while (i < n) {
      const QChar c = s[i];
      if (IsDelimiter(c)) {
        TokKind k = TokKind::Plus;
        switch (c.unicode()) {
          case '+': k = TokKind::Plus; break;
          case '-': k = TokKind::Minus; break;
          case '*': k = TokKind::Times; break;
          case '/': k = TokKind::Divide; break;
          case '^': k = TokKind::Power; break;
          case '(': k = TokKind::LParen; break;
          case ')': k = TokKind::RParen; break;
          default: k = TokKind::Comma; break;
        }
        AddToken(k, i, 1);
        ++i;
        continue;
      }
      int j = i;
      while (j < n && !IsDelimiter(s[j])) {
        ++j;
        // The sign of an exponent belongs to its number: 1E+5, 2.5E-3.
        if (j + 1 < n && s[j - 1] == QLatin1Char('E') && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')) &&
            s[j + 1].isDigit()) {
          static const QRegularExpression mantissa(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)E$"));
          if (mantissa.match(s.mid(i, j - i)).hasMatch()) ++j;
        }
      }
      AddRun(i, j);
      i = j;
    }
    AddToken(TokKind::End, n, 0);
  }

  // A run of characters between delimiters: a number, a name, or names and numbers joined by the
  // word operators DIV and MOD.
  void AddRun(int start, int end) {
    const QString& s = Text();
    for (int k = start; k + 3 <= end; ++k) {
      const QStringView word = QStringView(s).mid(k, 3);
      const bool isDiv = word == QLatin1String("DIV");
      if (!isDiv && word != QLatin1String("MOD")) continue;
      const bool before = k > start || (!tokens_.empty() && tokens_.back().Kind == TokKind::RParen);
      // An operand follows within the run, or a parenthesised part or a signed operand after it.
      const bool after = k + 3 < end || (end < s.size() && (s[end] == QLatin1Char('(') || s[end] == QLatin1Char('-') ||
                                                           s[end] == QLatin1Char('+')));
      if (!before || !after) continue;
      if (k > start) AddOperand(start, k);
      AddToken(isDiv ? TokKind::IntDiv : TokKind::Mod, k, 3);
      if (k + 3 < end) AddRun(k + 3, end);
      return;
    }
    AddOperand(start, end);
  }

  void AddOperand(int start, int end) {
    const QString run = Text().mid(start, end - start);
    if (NumberPattern().match(run).hasMatch()) {
      AddToken(TokKind::Number, start, end - start, run.toDouble());
    } else {
      AddToken(TokKind::Name, start, end - start);
    }
  }

  void Enter(int depth) {
    if (depth > kMaxNesting) throw ETooManyNestings(QStringLiteral("Expression contains too many nestings"));
  }

  static Result Combine(const Result& l, const Result& r, const QString& lt, const QString& rt) {
    Result res;
    res.Start = l.Start;
    res.End = r.End;
    if (!l.Ok || !r.Ok) {
      res.Ok = false;
      res.Terms = {lt, rt};
    }
    return res;
  }

  Result Expression(int depth) {
    Enter(depth);
    Result left = Term(depth + 1);
    while (Peek().Kind == TokKind::Plus || Peek().Kind == TokKind::Minus) {
      const bool plus = Next().Kind == TokKind::Plus;
      Result right = Term(depth + 1);
      Emit(plus ? TCompiledExpression::Op::Add : TCompiledExpression::Op::Sub, -1);
      left = Combine(left, right, Slice(left.Start, left.End), Slice(right.Start, right.End));
    }
    return left;
  }

  Result Term(int depth) {
    Enter(depth);
    Result left = Unary(depth + 1);
    for (;;) {
      TCompiledExpression::Op op;
      switch (Peek().Kind) {
        case TokKind::Times: op = TCompiledExpression::Op::Mul; break;
        case TokKind::Divide: op = TCompiledExpression::Op::Div; break;
        case TokKind::IntDiv: op = TCompiledExpression::Op::IntDiv; break;
        case TokKind::Mod: op = TCompiledExpression::Op::Mod; break;
        default: return left;
      }
      Next();
      Result right = Unary(depth + 1);
      Emit(op, -1);
      left = Combine(left, right, Slice(left.Start, left.End), Slice(right.Start, right.End));
    }
  }

  Result Unary(int depth) {
    Enter(depth);
    if (Peek().Kind == TokKind::Minus || Peek().Kind == TokKind::Plus) {
      const Token sign = Next();
      Result inner = Unary(depth + 1);
      if (sign.Kind == TokKind::Minus) Emit(TCompiledExpression::Op::Neg, 0);
      inner.Start = sign.Start;
      return inner;
    }
    return Power(depth + 1);
  }

  Result Power(int depth) {
    Enter(depth);
    Result left = Primary(depth + 1);
    while (Peek().Kind == TokKind::Power) {
      Next();
      Result right = SignedPrimary(depth + 1);
      Emit(TCompiledExpression::Op::Pow, -1);
      left = Combine(left, right, Slice(left.Start, left.End), Slice(right.Start, right.End));
    }
    return left;
  }

  Result SignedPrimary(int depth) {
    Enter(depth);
    if (Peek().Kind == TokKind::Minus) {
      const Token sign = Next();
      Result inner = SignedPrimary(depth + 1);
      Emit(TCompiledExpression::Op::Neg, 0);
      inner.Start = sign.Start;
      return inner;
    }
    return Primary(depth + 1);
  }

  static bool FunctionOp(const QString& name, TCompiledExpression::Op& op, int& arguments) {
    struct Entry {
      const char* Name;
      TCompiledExpression::Op Op;
      int Arguments;
    };
    static const Entry kFunctions[] = {
        {"TAN", TCompiledExpression::Op::Tan, 1},     {"SIN", TCompiledExpression::Op::Sin, 1},
        {"COS", TCompiledExpression::Op::Cos, 1},     {"SINH", TCompiledExpression::Op::Sinh, 1},
        {"COSH", TCompiledExpression::Op::Cosh, 1},   {"ARCTAN", TCompiledExpression::Op::ArcTan, 1},
        {"EXP", TCompiledExpression::Op::Exp, 1},     {"LN", TCompiledExpression::Op::Ln, 1},
        {"SQRT", TCompiledExpression::Op::Sqrt, 1},   {"ABS", TCompiledExpression::Op::Abs, 1},
        {"HEAV", TCompiledExpression::Op::Heav, 1},   {"SIGN", TCompiledExpression::Op::Sign, 1},
        {"ZERO", TCompiledExpression::Op::Zero, 1},   {"RND", TCompiledExpression::Op::Rnd, 1},
        {"PH", TCompiledExpression::Op::Ph, 1},       {"MAX", TCompiledExpression::Op::Max, 2},
        {"MIN", TCompiledExpression::Op::Min, 2},
    };
    for (const Entry& e : kFunctions) {
      if (name == QLatin1String(e.Name)) {
        op = e.Op;
        arguments = e.Arguments;
        return true;
      }
    }
    return false;
  }

  Result Primary(int depth) {
    Enter(depth);
    const std::size_t at = pos_;
    expectingOperand_ = true;
    const Token tok = Next();
    Result res;
    res.Start = tok.Start;
    res.End = tok.Start + tok.Length;
    switch (tok.Kind) {
      case TokKind::Number:
        Emit(TCompiledExpression::Op::Const, 1, 0, tok.Number);
        Read(res);
        return res;
      case TokKind::LParen: {
        Result inner = Expression(depth + 1);
        if (Next().Kind != TokKind::RParen) Structural(at);
        inner.Start = tok.Start;
        inner.End = tokens_[pos_ - 1].Start + 1;
        Read(inner);
        return inner;
      }
      case TokKind::Name:
        break;
      default:
        Structural(at);
    }
    Read(res);
    const QString name = Text().mid(tok.Start, tok.Length);
    if (Peek().Kind == TokKind::LParen) {
      TCompiledExpression::Op op;
      int arguments = 0;
      if (!FunctionOp(name, op, arguments)) Structural(at);
      Next();
      Result first = Expression(depth + 1);
      Result second;
      if (arguments == 2) {
        if (Next().Kind != TokKind::Comma) Structural(at);
        second = Expression(depth + 1);
      }
      if (Next().Kind != TokKind::RParen) Structural(at);
      Emit(op, arguments == 2 ? -1 : 0);
      res.End = tokens_[pos_ - 1].Start + 1;
      Read(res);
      if (!first.Ok) {
        res.Ok = false;
        res.Terms = first.Terms;
      } else if (!second.Ok) {
        res.Ok = false;
        res.Terms = second.Terms;
      }
      return res;
    }
    if (name == QLatin1String("PI")) {
      Emit(TCompiledExpression::Op::Const, 1, 0, std::numbers::pi);
      return res;
    }
    if (name.size() == 1 && QStringLiteral("ABCDETXY").contains(name[0])) {
      Emit(TCompiledExpression::Op::Const, 1, 0, 0.0);
      return res;
    }
    if (!allowVariables_) {
      Emit(TCompiledExpression::Op::Const, 1, 0, 0.0);
      res.Ok = false;
      res.Terms = {name};
      return res;
    }
    int slot = t_.variables_.indexOf(name);
    if (slot < 0) {
      slot = static_cast<int>(t_.variables_.size());
      t_.variables_.append(name);
    }
    t_.occurrences_.append(name);
    t_.spans_.push_back({tok.Start, tok.Length, slot});
    Emit(TCompiledExpression::Op::Var, 1, slot);
    return res;
  }

  // An operand has been read whole.
  void Read(const Result& operand) {
    lastOperandStart_ = operand.Start;
    expectingOperand_ = false;
  }

  TCompiledExpression& t_;
  bool allowVariables_;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  int lastOperandStart_ = -1;      // where the operand read last begins
  bool expectingOperand_ = false;  // an operand is due at the current token
  int depth_ = 0;
  int maxDepth_ = 0;
};

void TCompiledExpression::Compile(const QString& Text, bool AllowVariables) {
  TExpressionCompiler(*this, AllowVariables).Run(Text);
}

double TCompiledExpression::Evaluate(const double* Values) const {
  if (code_.empty()) return 0;
  double small[64];
  std::vector<double> large;
  double* stack = small;
  if (maxStack_ > 64) {
    large.resize(static_cast<std::size_t>(maxStack_));
    stack = large.data();
  }
  int sp = -1;
  for (const Instr& in : code_) {
    switch (in.Code) {
      case Op::Const: stack[++sp] = in.Value; break;
      case Op::Var: stack[++sp] = Values ? Values[in.Slot] : 0.0; break;
      case Op::Neg: stack[sp] = -stack[sp]; break;
      case Op::Add: --sp; stack[sp] += stack[sp + 1]; break;
      case Op::Sub: --sp; stack[sp] -= stack[sp + 1]; break;
      case Op::Mul: --sp; stack[sp] *= stack[sp + 1]; break;
      case Op::Div:
        --sp;
        if (stack[sp + 1] == 0) throw EZeroDivide(QStringLiteral("Floating point division by zero"));
        stack[sp] /= stack[sp + 1];
        break;
      case Op::IntDiv:
      case Op::Mod: {
        --sp;
        const std::int64_t a = WholePart(stack[sp]);
        const std::int64_t b = WholePart(stack[sp + 1]);
        if (b == 0) throw EZeroDivide(QStringLiteral("Division by zero"));
        if (b == -1) {
          stack[sp] = in.Code == Op::IntDiv ? -static_cast<double>(a) : 0.0;
        } else {
          stack[sp] = static_cast<double>(in.Code == Op::IntDiv ? a / b : a % b);
        }
        break;
      }
      case Op::Pow: --sp; stack[sp] = std::pow(stack[sp], stack[sp + 1]); break;
      case Op::Max: --sp; stack[sp] = stack[sp] >= stack[sp + 1] ? stack[sp] : stack[sp + 1]; break;
      case Op::Min: --sp; stack[sp] = stack[sp] <= stack[sp + 1] ? stack[sp] : stack[sp + 1]; break;
      case Op::Tan: stack[sp] = std::tan(stack[sp]); break;
      case Op::Sin: stack[sp] = std::sin(stack[sp]); break;
      case Op::Cos: stack[sp] = std::cos(stack[sp]); break;
      case Op::Sinh: stack[sp] = std::sinh(stack[sp]); break;
      case Op::Cosh: stack[sp] = std::cosh(stack[sp]); break;
      case Op::ArcTan: stack[sp] = std::atan(stack[sp]); break;
      case Op::Exp: stack[sp] = std::exp(stack[sp]); break;
      case Op::Ln:
        if (!(stack[sp] > 0)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        stack[sp] = std::log(stack[sp]);
        break;
      case Op::Sqrt:
        if (stack[sp] < 0) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        stack[sp] = std::sqrt(stack[sp]);
        break;
      case Op::Abs: stack[sp] = std::fabs(stack[sp]); break;
      case Op::Heav: stack[sp] = stack[sp] < 0 ? 0.0 : 1.0; break;
      case Op::Sign: stack[sp] = stack[sp] > 0 ? 1.0 : (stack[sp] < 0 ? -1.0 : 0.0); break;
      case Op::Zero: stack[sp] = stack[sp] != 0 ? 1.0 : 0.0; break;
      case Op::Rnd: {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        stack[sp] = std::trunc(stack[sp]) * unit(RandomGenerator());
        break;
      }
      case Op::Ph: {
        const double a = stack[sp] * std::numbers::pi / 2;
        stack[sp] = (a - std::nearbyint(a)) * 2 * std::numbers::pi;
        break;
      }
    }
    // A value out of range is a fault where it arises, even when a later step would bring it
    // back (1/EXP(1000), ZERO(EXP(1000))).
    if (!std::isfinite(stack[sp])) {
      if (std::isnan(stack[sp])) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
      throw EOverflow(QStringLiteral("Floating point overflow"));
    }
  }
  return stack[0];
}

bool ReadExpressionNumber(const QString& Text, double& Value) {
  static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([Ee][+-]?\\d+)?$"));
  if (!re.match(Text).hasMatch()) return false;
  Value = Text.toDouble();
  return true;
}

void TParser::SetExpression(const QString& Text) {
  expression_ = Text;
  compiled_.Compile(Text, false);
}
