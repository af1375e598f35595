// The expression parser of the forms: precedence, grouping, functions, constants and its errors.

#include "platform/expression_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct ValueCase {
  const char* Text;
  double Expected;
};

class ExpressionValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExpressionValue, Evaluates) {
  TParser parser;
  parser.SetExpression(QString::fromLatin1(GetParam().Text));
  EXPECT_NEAR(parser.Value(), GetParam().Expected, 1e-9) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressionValue,
    ::testing::Values(ValueCase{"1+2*3", 7}, ValueCase{"(1+2)*3", 9}, ValueCase{"2^3*2", 16}, ValueCase{"2*3^2", 18},
                      ValueCase{"10-4-3", 3}, ValueCase{"100/10/5", 2}, ValueCase{"-2^2", -4}, ValueCase{"2^-1", 0.5},
                      ValueCase{"0-(12.000000)", -12}, ValueCase{"(100.000000)-(21.000000)", 79},
                      ValueCase{"7DIV2", 3}, ValueCase{"-7DIV2", -3}, ValueCase{"7MOD3", 1}, ValueCase{"7.9MOD3.2", 1},
                      ValueCase{"(9)DIV(2)+1", 5}, ValueCase{"1.5E2+1", 151}, ValueCase{"2.5E-1*4", 1},
                      ValueCase{"MIN(3,-4)", -4}, ValueCase{"MAX(3,MIN(10,8))", 8}, ValueCase{"abs(-3)", 3},
                      ValueCase{"SQRT(16)+LN(1)", 4}, ValueCase{"HEAV(-0.1)+HEAV(0)", 1}, ValueCase{"SIGN(-5)", -1},
                      ValueCase{"ZERO(0)+ZERO(3)", 1}, ValueCase{"X+A*B+Y", 0}, ValueCase{"PI", std::numbers::pi},
                      ValueCase{"-PI", -std::numbers::pi}, ValueCase{"EXP(0)", 1}, ValueCase{"COS(0)+SIN(0)", 1},
                      ValueCase{"ARCTAN(1)*4", std::numbers::pi}, ValueCase{"PH(0)", 0}, ValueCase{"RND(0)", 0},
                      ValueCase{"", 0},
                      // DIV and MOD before a signed operand, with the precedence of * and /.
                      ValueCase{"7MOD-3", 1}, ValueCase{"7DIV-2", -3}, ValueCase{"-7MOD-3", -1},
                      ValueCase{"2*3MOD-4", 2}, ValueCase{"10-7MOD-4", 7}, ValueCase{"(525)MOD-(-40)", 5},
                      ValueCase{"9DIV-(2)", -4}));

struct ErrorCase {
  const char* Text;
  const char* Message;  // the start of the message
};

class ExpressionError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ExpressionError, IsRefused) {
  TParser parser;
  try {
    parser.SetExpression(QString::fromLatin1(GetParam().Text));
    parser.Value();
    FAIL() << GetParam().Text << " was accepted";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QLatin1String(GetParam().Message))) << GetParam().Text << ": " << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpressionError,
                         ::testing::Values(ErrorCase{"1 + 1", "Expression has blanks"},
                                           ErrorCase{"(1+2", "Missing brackets in expression"},
                                           ErrorCase{"1+2)", "Missing brackets in expression"},
                                           ErrorCase{"VAT_01-2", "Error parsing expression:\rVAT_01\r2"},
                                           ErrorCase{"ABS(X1)", "Error parsing expression:\rX1"},
                                           ErrorCase{"1+", "Error parsing expression:"},
                                           ErrorCase{"1/0", "Floating point division by zero"},
                                           ErrorCase{"5MOD0", "Division by zero"},
                                           ErrorCase{"SQRT(-1)", "Invalid floating point operation"},
                                           ErrorCase{"LN(0)", "Invalid floating point operation"},
                                           ErrorCase{"EXP(1000)", "Floating point overflow"},
                                           // An overflow counts where it happens, not only in the result.
                                           ErrorCase{"1/EXP(1000)", "Floating point overflow"},
                                           ErrorCase{"ZERO(EXP(1000))", "Floating point overflow"},
                                           ErrorCase{"EXP(1000)-EXP(1000)", "Floating point overflow"},
                                           ErrorCase{"MIN(10^400,1)", "Floating point overflow"},
                                           ErrorCase{"(-8)^(1/3)", "Invalid floating point operation"}));

// A formula that cannot be read names the term where reading stopped.
TEST(ExpressionParser, SyntaxErrorsNameTheTermWhereReadingStopped) {
  const std::pair<const char*, const char*> cases[] = {
      {"1+", "1+"},           {"(1+2)*", "(1+2)*"},       {"vat_01*-", "VAT_01*-"}, {"5+*3", "*3"},
      {"5+*(1+2)", "*(1+2)"}, {"FOO(1)+2", "FOO(1)"},     {"SIN(1,2)", "SIN(1,2)"}, {"MAX(1)", "MAX(1)"},
      {"2(3)", "(3)"},        {"1,2", ",2"},              {"()", "()"},             {"(5+)", "5+)"},
      {"(1,2)", "(1,2)"},     {"vat_01(2)", "VAT_01(2)"}, {"MAX(1,)", "1,)"}};
  for (const auto& [text, term] : cases) {
    TCompiledExpression formula;
    try {
      formula.Compile(QString::fromLatin1(text), true);
      ADD_FAILURE() << text << " was accepted";
    } catch (const ESyntaxError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Error parsing expression:\r") + QLatin1String(term)) << text;
    }
  }
}

TEST(ExpressionParser, SyntaxErrorsAreOfTheParserFamilyAndArithmeticFaultsAreNot) {
  TParser parser;
  EXPECT_THROW(parser.SetExpression(QStringLiteral("FOO")), ESyntaxError);
  EXPECT_THROW(parser.SetExpression(QStringLiteral("1 ")), EMathParserError);
  parser.SetExpression(QStringLiteral("1/(2-2)"));
  try {
    parser.Value();
    FAIL();
  } catch (const EMathParserError&) {
    FAIL() << "an arithmetic fault is not a reading error";
  } catch (const EMathError&) {
  }
}

TEST(ExpressionParser, DeepNestingIsRefused) {
  TParser parser;
  const QString deep = QString(400, QLatin1Char('(')) + QLatin1Char('1') + QString(400, QLatin1Char(')'));
  EXPECT_THROW(parser.SetExpression(deep), ETooManyNestings);
}

TEST(CompiledExpression, VariablesAreWholeNamesAndEvaluateWithTheirValues) {
  TCompiledExpression f;
  f.Compile(QStringLiteral("AC1+c1*2-ac1"), true);
  ASSERT_EQ(f.Variables(), (QStringList{QStringLiteral("AC1"), QStringLiteral("C1")}));
  EXPECT_EQ(f.VariableOccurrences().size(), 3);
  const double values[] = {10, 3};
  EXPECT_DOUBLE_EQ(f.Evaluate(values), 6);
  EXPECT_EQ(f.Rewrite([](int slot) { return slot == 0 ? QStringLiteral("(10)") : QStringLiteral("(3)"); }),
            QStringLiteral("(10)+(3)*2-(10)"));
  // The parser's own one-letter variables are never variables of the formula.
  TCompiledExpression g;
  g.Compile(QStringLiteral("X+B_1"), true);
  EXPECT_EQ(g.Variables(), QStringList{QStringLiteral("B_1")});
}

}  // namespace
