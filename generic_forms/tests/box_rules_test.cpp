// The rule language: rules, conditions, values, formulas and the interpreter's errors.

#include "generic_forms/box_rules.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Runs a rule text with an owner that answers from a map and records what was set.
struct TRun {
  QMap<QString, QString> Owner;
  QStringList Set;
  QString SelfValue;
  bool SelfCalculated = false;
  QStringList Asked;

  void Go(const QString& xml, bool withSetHandler = true) {
    TDomDocument doc;
    ASSERT_TRUE(doc.LoadXml(xml)) << xml.toStdString();
    TRules rules(doc);
    rules.OnGetVariableValue = [this](const QString& n, QString& v, bool) {
      Asked << n;
      v = Owner.value(n);
    };
    if (withSetHandler) rules.OnSetVariableValue = [this](const QString& n, const QString& v) { Set << n + QLatin1Char('=') + v; };
    rules.AnalyseRules();
    SelfValue = rules.SelfValue;
    SelfCalculated = rules.SelfValueCalculated;
  }
};

QString If(const QString& condition) {
  return QStringLiteral("<IF><Condition>%1</Condition><Then><SetResult Value=\"yes\"/></Then><Else><SetResult Value=\"no\"/></Else></IF>")
      .arg(condition);
}

struct ConditionCase {
  const char* Name;
  const char* Condition;
  const char* Self;
  const char* V;
  bool Holds;
};

class Condition : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Condition, Holds) {
  const ConditionCase& c = GetParam();
  TRun run;
  run.Owner[QStringLiteral("Self")] = QLatin1String(c.Self);
  run.Owner[QStringLiteral("V")] = QLatin1String(c.V);
  run.Go(If(QLatin1String(c.Condition)));
  EXPECT_EQ(run.Set, QStringList{c.Holds ? QStringLiteral("Result=yes") : QStringLiteral("Result=no")}) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Condition,
    ::testing::Values(
        ConditionCase{"numbers equal", "<IsVariableEqualTo Variable=\"V\" Value=\"1\"/>", "", "1.0", true},
        ConditionCase{"comma number", "<isvariableequalto Variable=\"V\" Value=\"1.5\"/>", "", "1,5", true},
        ConditionCase{"text case", "<IsVariableEqualTo Variable=\"V\" Value=\"abc\"/>", "", "ABC", false},
        ConditionCase{"wildcard", "<IsBoxContentEqualTo Value=\"1?3\"/>", "1X3", "", true},
        ConditionCase{"wildcard short", "<IsBoxContentEqualTo Value=\"1?3\"/>", "12", "", false},
        ConditionCase{"empty is zero", "<IsBoxContentGreaterThen Value=\"100\"/>", "", "", false},
        ConditionCase{"different from below", "<IsVariableDifferentFrom Variable=\"V\" Value=\"7\"/>", "", "5", true},
        ConditionCase{"different from equal", "<IsVariableDifferentFrom Variable=\"V\" Value=\"7\"/>", "", "7.0", false},
        ConditionCase{"true", "<IsTrue Variable=\"V\"/>", "", "TRUE", true},
        ConditionCase{"not true", "<IsTrue Variable=\"V\"/>", "", "yes", false},
        ConditionCase{"false", "<IsFalse Variable=\"V\"/>", "", "2", true},
        ConditionCase{"contains", "<VariableContains Variable=\"V\" Value=\"BE\"/>", "", "BE0123", true},
        ConditionCase{"contains case", "<VariableContains Variable=\"V\" Value=\"be\"/>", "", "BE0123", false},
        ConditionCase{"member", "<IsMemberState Variable=\"V\"/>", "", "DE", true},
        ConditionCase{"not member", "<IsMemberState/>", "CH", "", false},
        ConditionCase{"equal self", "<IsEqual/>", "x", "", true},
        ConditionCase{"different texts", "<IsDifferent Variable1=\"V\" Variable2=\"=1+0\"/>", "", "1", true},
        ConditionCase{"reference", "<Not><Reference/></Not>", "", "", true},
        ConditionCase{"and stops early", "<And><IsTrue Variable=\"V\"/><Bogus/></And>", "", "0", false},
        ConditionCase{"or", "<Or><IsTrue Variable=\"V\"/><IsEqual/></Or>", "", "0", true},
        ConditionCase{"formula value", "<IsVariableGreaterThen Variable=\"V\" Value=\"=2*3\"/>", "", "6.5", true}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) {
      std::string n = info.param.Name;
      for (char& ch : n) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST(Rules, ValuesFormulasAndConcatenation) {
  TRun run;
  run.Owner[QStringLiteral("A1")] = QStringLiteral("2");
  run.Owner[QStringLiteral("B1")] = QStringLiteral("-3");
  run.Owner[QStringLiteral("N")] = QStringLiteral("abc");
  run.Go(QStringLiteral("<Logic><!-- a note --><Set Variable=\"Total\" Value=\"=A1+B1\"/><Set Variable=\"Twice\" Value=\"=2*B1\"/>"
                        "<Set Variable=\"T\" Value=\"='\\Total: +B1\"/><Set Variable=\"X\" Value=\"=A1+N\"/>"
                        "<Set Variable=\"AC1\">=A1</Set></Logic>"));
  EXPECT_EQ(run.Set, (QStringList{QStringLiteral("Total=-1.000000"), QStringLiteral("Twice=-6.000000"),
                                  QStringLiteral("T=Total:-3"), QStringLiteral("X=(2)+(abc)"), QStringLiteral("AC1=2.000000")}));
  // A variable fetched once is read from the run's own buffer afterwards.
  EXPECT_EQ(run.Asked.count(QStringLiteral("A1")), 1);
}

TEST(Rules, SelfIsSetOnlyByItsExactName) {
  TRun a;
  a.Go(QStringLiteral("<Set Variable=\"self\" Value=\"5\"/>"));
  EXPECT_FALSE(a.SelfCalculated);
  TRun b;
  b.Go(QStringLiteral("<Logic><Set Variable=\"Self\" Value=\"5\"/><SetBoxContent Value=\"emptyvalue\"/></Logic>"));
  EXPECT_TRUE(b.SelfCalculated);
  EXPECT_EQ(b.SelfValue, QString());
}

TEST(Rules, CaseRunsTheFirstMatchingWhen) {
  TRun run;
  run.Owner[QStringLiteral("V")] = QStringLiteral("1");
  const QString when = QStringLiteral("<When><IsTrue Variable=\"V\"/><Do><SetResult Value=\"%1\"/></Do></When>");
  run.Go(QStringLiteral("<Case>%1%2<Else><Do><SetResult Value=\"else\"/></Do></Else></Case>").arg(when.arg(1), when.arg(2)));
  EXPECT_EQ(run.Set, QStringList{QStringLiteral("Result=1")});
  TRun none;
  none.Go(QStringLiteral("<Case>%1</Case>").arg(when.arg(1)));
  EXPECT_TRUE(none.Set.isEmpty());
}

TEST(Rules, WithoutASetHandlerAFormulaStaysAsWritten) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<Logic><Set Variable=\"A\" Value=\"=1+1\"/><IF><Condition><IsVariableEqualTo Variable=\"A\" "
                                         "Value=\"=1+1\"/></Condition><Then><SetBoxContent Value=\"ok\"/></Then></IF></Logic>")));
  TRules rules(doc);
  rules.OnGetVariableValue = [](const QString&, QString&, bool) {};
  rules.AnalyseRules();
  // "=1+1" (text) against 2.000000 (the computed condition value): not equal.
  EXPECT_FALSE(rules.SelfValueCalculated);
}

struct FailureCase {
  const char* Xml;
  const char* Message;
};

class RuleFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RuleFailure, Raises) {
  TRun run;
  run.Owner[QStringLiteral("A1")] = QStringLiteral("1");
  run.Owner[QStringLiteral("B1")] = QStringLiteral("0");
  run.Owner[QStringLiteral("Self")] = QStringLiteral("abc");
  try {
    run.Go(QLatin1String(GetParam().Xml));
    FAIL() << GetParam().Xml;
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QString::fromUtf8(GetParam().Message));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleFailure,
    ::testing::Values(FailureCase{"<Bogus/>", "Invalid rule: Bogus"},
                      FailureCase{"<IF><Condition><Bogus/></Condition></IF>", "Invalid condition: Bogus"},
                      FailureCase{"<IF><Condition><And/></Condition></IF>", "AND operator should have at least one subconditions."},
                      FailureCase{"<IF><Condition><Not/></Condition></IF>", "NOT operator should have one subconditions."},
                      FailureCase{"<IF><Condition><IsTrue/></Condition></IF>", "No variable found for condition."},
                      FailureCase{"<IF><Condition><IsBoxContentEqualTo/></Condition></IF>", "No value found for condition."},
                      FailureCase{"<Set Value=\"1\"/>", "There is not variable to set."},
                      FailureCase{"<IF><Condition><IsBoxContentGreaterThen Value=\"100\"/></Condition></IF>",
                                  "Cannot compare \"abc\" and \"100\""},
                      FailureCase{"<Set Variable=\"X\" Value=\"=A1/B1\"/>", "Floating point division by zero"},
                      FailureCase{"<Set Variable=\"X\" Value=\"=A1 + 1\"/>", "Expression has blanks"}));

}  // namespace
