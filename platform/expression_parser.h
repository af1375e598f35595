#pragma once
// The expression parser that evaluates the formulas of generic forms: numbers, the operators
// + - * / ^ DIV MOD, parentheses, the constant PI, the parser's own variables A B C D E T X Y
// (each 0) and a fixed set of functions. An expression is read once into a compiled program that
// can be evaluated any number of times. A formula may also be compiled with its other names kept
// as variables, whose values the caller supplies for each evaluation.

#include "platform/exception.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Failures to read an expression.
class EMathParserError : public Exception {
 public:
  using Exception::Exception;
};
// A term that cannot be read. The message is "Error parsing expression:" followed, each after a
// carriage return, by the term it could not read, or by the two operands of the operator at which
// the reading failed (in upper case, as the parser reads them).
class ESyntaxError : public EMathParserError {
 public:
  using EMathParserError::EMathParserError;
};
// "Expression has blanks"
class EExpressionHasBlanks : public EMathParserError {
 public:
  using EMathParserError::EMathParserError;
};
// "Missing brackets in expression"
class EMissingBrackets : public EMathParserError {
 public:
  using EMathParserError::EMathParserError;
};
// "Expression contains too many nestings"
class ETooManyNestings : public EMathParserError {
 public:
  using EMathParserError::EMathParserError;
};
// "Expression is too complex"
class EExpressionTooComplex : public EMathParserError {
 public:
  using EMathParserError::EMathParserError;
};

// Arithmetic faults while an expression is evaluated.
class EMathError : public Exception {
 public:
  using Exception::Exception;
};
class EZeroDivide : public EMathError {
 public:
  using EMathError::EMathError;
};
class EInvalidOp : public EMathError {
 public:
  using EMathError::EMathError;
};
class EOverflow : public EMathError {
 public:
  using EMathError::EMathError;
};

// A compiled expression. Compile raises the EMathParserError family; Evaluate raises EMathError.
class TCompiledExpression {
 public:
  // Reads Text (upper-cased first). With AllowVariables every name that is no number, constant,
  // own variable or function becomes a variable of the formula; without, such a name is a
  // syntax error.
  void Compile(const QString& Text, bool AllowVariables);
  bool IsEmpty() const { return code_.empty(); }

  // The distinct variable names in the order of their first occurrence, in upper case.
  const QStringList& Variables() const { return variables_; }
  // Every occurrence of a variable in the text, in text order (a name used twice is listed twice).
  const QStringList& VariableOccurrences() const { return occurrences_; }
  // The expression text with every variable occurrence replaced by Replace(slot) (whole names
  // only), the rest as it was written after upper-casing.
  template <typename F>
  QString Rewrite(F Replace) const {
    QString result;
    int pos = 0;
    for (const VariableSpan& s : spans_) {
      result += text_.mid(pos, s.Start - pos);
      result += Replace(s.Slot);
      pos = s.Start + s.Length;
    }
    result += text_.mid(pos);
    return result;
  }

  // Evaluates with the values of the variables by slot (the index in Variables()); 0 when empty.
  double Evaluate(const double* Values = nullptr) const;
  // Number of operations one evaluation performs (operators and function calls).
  int OperationCount() const { return operations_; }

  enum class Op : std::uint8_t {
    Const, Var, Neg, Add, Sub, Mul, Div, IntDiv, Mod, Pow, Max, Min,
    Tan, Sin, Cos, Sinh, Cosh, ArcTan, Exp, Ln, Sqrt, Abs, Heav, Sign, Zero, Rnd, Ph
  };
  struct Instr {
    Op Code;
    int Slot;
    double Value;
  };

 private:
  struct VariableSpan {
    int Start;
    int Length;
    int Slot;
  };
  friend class TExpressionCompiler;
  std::vector<Instr> code_;
  int maxStack_ = 0;
  int operations_ = 0;
  QString text_;
  QStringList variables_;
  QStringList occurrences_;
  std::vector<VariableSpan> spans_;
};

// True when Text is a number as the parser reads one ("12", "-1.5", "2E3"); Value then holds it.
bool ReadExpressionNumber(const QString& Text, double& Value);

// The parser as the forms use it: set an expression, then read its value.
class TParser {
 public:
  // Reads the expression; raises the EMathParserError family when it cannot.
  void SetExpression(const QString& Text);
  const QString& Expression() const { return expression_; }
  // The value of the expression read last; 0 when none was set. Raises EMathError.
  double Value() const { return compiled_.Evaluate(); }

 private:
  QString expression_;
  TCompiledExpression compiled_;
};
