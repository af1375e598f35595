#include "generic_forms/box_rules.h"

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/eu_membership.h"
#include "foundation/language.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "platform/expression_parser.h"


namespace {

const char* const kRuleNames[] = {"rtIF", "rtSet", "rtSetBoxContent", "rtLogic", "rtSetResult", "rtCase"};
const char* const kConditionNames[] = {
    "ctAnd", "ctOr", "ctNot", "ctIsVariableEqualTo", "ctIsBoxContentEqualTo", "ctIsVariableDifferentThen",
    "ctIsBoxContentDifferentThen", "ctIsBoxContentGreaterThen", "ctIsBoxContentSmallerThen",
    "ctIsBoxContentGreaterOrEqualThen", "ctIsBoxContentSmallerOrEqualThen", "ctIsVariableGreaterThen",
    "ctIsVariableSmallerThen", "ctIsVariableGreaterOrEqualThen", "ctIsVariableSmallerOrEqualThen",
    "ctIsVariableDifferentFrom", "ctIsMemberState", "ctIsDifferent", "ctIsEqual", "ctReference", "ctIsTrue",
    "ctIsFalse", "ctVariableContains"};

template <std::size_t N>
int Lookup(const char* const (&names)[N], const QString& name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

QString ApplyWildcards(QString expected, const QString& actual) {
  int from = 0;
  for (;;) {
    const int i = expected.indexOf(QLatin1Char('?'), from);
    if (i < 0 || i >= actual.size()) break;
    expected[i] = actual[i];
    from = i + 1;
  }
  return expected;
}

}  // namespace

TRules::TRules(TDomDocument someRules) : fRules(std::move(someRules)) {}

void TRules::AnalyseRules() {
  for (const TDomNode& node : fRules.ChildNodes()) ExecuteRule(node);
}

QString TRules::RuleValue(const TDomNode& Node) const {
  return Node.HasAttribute(QStringLiteral("Value")) ? Node.GetAttribute(QStringLiteral("Value")) : Node.Text();
}

void TRules::ExecuteRule(const TDomNode& Node) {
  const QString name = Node.NodeName();
  if (name.contains(QLatin1String("#comment"))) return;
  const int kind = Lookup(kRuleNames, QStringLiteral("rt") + name.toUpper());
  if (kind < 0) throw Exception(QStringLiteral("Invalid rule: ") + name);
  switch (static_cast<TRuleType>(kind)) {
    case rtIF: {
      const TDomNode condition = Node.FirstChildElement(QStringLiteral("Condition"));
      const bool outcome = condition.IsNull() || condition.FirstChild().IsNull() ? true : EvaluateCondition(condition.FirstChild());
      const TDomNode branch = Node.FirstChildElement(outcome ? QStringLiteral("Then") : QStringLiteral("Else"));
      if (!branch.IsNull()) {
        for (const TDomNode& child : branch.ChildNodes()) ExecuteRule(child);
      }
      break;
    }
    case rtSet:
      if (!Node.HasAttribute(QStringLiteral("Variable"))) throw Exception(QStringLiteral("There is not variable to set."));
      SetVariable(Node.GetAttribute(QStringLiteral("Variable")), RuleValue(Node));
      break;
    case rtSetBoxContent:
    case rtSetResult: {
      QString value = RuleValue(Node);
      if (value.toUpper() == QLatin1String("EMPTYVALUE")) value.clear();
      SetVariable(kind == rtSetBoxContent ? QStringLiteral("Self") : QStringLiteral("Result"), value);
      break;
    }
    case rtLogic:
      for (const TDomNode& child : Node.ChildNodes()) ExecuteRule(child);
      break;
    case rtCase: {
      for (const TDomNode& when : Node.ChildNodes()) {
        if (!when.IsElement() || when.NodeName() != QLatin1String("When")) continue;
        // A When without children has no condition and never holds.
        if (when.FirstChild().IsNull() || !EvaluateCondition(when.FirstChild())) continue;
        for (const TDomNode& child : when.LastChild().ChildNodes()) ExecuteRule(child);
        return;
      }
      const TDomNode otherwise = Node.FirstChildElement(QStringLiteral("Else"));
      if (!otherwise.IsNull() && !otherwise.LastChild().IsNull()) {
        for (const TDomNode& child : otherwise.LastChild().ChildNodes()) ExecuteRule(child);
      }
      break;
    }
  }
}

bool TRules::EvaluateCondition(const TDomNode& Node) {
  const QString name = Node.NodeName();
  const int kind = Lookup(kConditionNames, QStringLiteral("ct") + name.toUpper());
  if (kind < 0) throw Exception(QStringLiteral("Invalid condition: ") + name);
  const auto type = static_cast<TConditionType>(kind);
  switch (type) {
    case ctAnd:
    case ctOr: {
      const TDomNode first = Node.FirstChild();
      if (first.IsNull()) {
        throw Exception(type == ctAnd ? QStringLiteral("AND operator should have at least one subconditions.")
                                      : QStringLiteral("OR operator should have at least one subconditions."));
      }
      bool result = EvaluateCondition(first);
      for (TDomNode child = first.NextSibling(); !child.IsNull() && (type == ctAnd ? result : !result);
           child = child.NextSibling()) {
        result = EvaluateCondition(child);
      }
      return result;
    }
    case ctNot:
      if (Node.FirstChild().IsNull()) throw Exception(QStringLiteral("NOT operator should have one subconditions."));
      return !EvaluateCondition(Node.FirstChild());
    case ctReference:
      return false;
    default:
      break;
  }
  auto operand = [&](const char* attribute, bool required) {
    const QString a = QLatin1String(attribute);
    if (!Node.HasAttribute(a)) {
      if (required) throw Exception(QStringLiteral("No variable found for condition."));
      return EvaluateValue(QStringLiteral("Self"));
    }
    return EvaluateValue(Node.GetAttribute(a));
  };
  auto equal = [](const QString& left, const QString& right) {
    if (IsFloatText(left) && IsFloatText(right)) return StrToFloatLenient(left) == StrToFloatLenient(right);
    return ApplyWildcards(right, left) == left;
  };
  // -1, 0 or 1 for left <, =, > right.
  auto order = [](QString left, QString right) {
    if (left.isEmpty()) left = QStringLiteral("0");
    if (right.isEmpty()) right = QStringLiteral("0");
    if (!IsFloatText(left) || !IsFloatText(right)) {
      throw Exception(QStringLiteral("Cannot compare \"") + left + QStringLiteral("\" and \"") + right + QLatin1Char('"'));
    }
    const double l = StrToFloatLenient(left), r = StrToFloatLenient(right);
    return l < r ? -1 : (l > r ? 1 : 0);
  };
  switch (type) {
    case ctIsVariableEqualTo: { const QString v = operand("Variable", true); return equal(v, GetConditionValue(Node)); }
    case ctIsVariableDifferentThen: { const QString v = operand("Variable", true); return !equal(v, GetConditionValue(Node)); }
    case ctIsBoxContentEqualTo: { const QString v = GetVariable(QStringLiteral("Self"), false); return equal(v, GetConditionValue(Node)); }
    case ctIsBoxContentDifferentThen: { const QString v = GetVariable(QStringLiteral("Self"), false); return !equal(v, GetConditionValue(Node)); }
    case ctIsBoxContentGreaterThen: { const QString v = GetVariable(QStringLiteral("Self"), false); return order(v, GetConditionValue(Node)) > 0; }
    case ctIsBoxContentSmallerThen: { const QString v = GetVariable(QStringLiteral("Self"), false); return order(v, GetConditionValue(Node)) < 0; }
    case ctIsBoxContentGreaterOrEqualThen: { const QString v = GetVariable(QStringLiteral("Self"), false); return order(v, GetConditionValue(Node)) >= 0; }
    case ctIsBoxContentSmallerOrEqualThen: { const QString v = GetVariable(QStringLiteral("Self"), false); return order(v, GetConditionValue(Node)) <= 0; }
    case ctIsVariableGreaterThen: { const QString v = operand("Variable", true); return order(v, GetConditionValue(Node)) > 0; }
    case ctIsVariableSmallerThen: { const QString v = operand("Variable", true); return order(v, GetConditionValue(Node)) < 0; }
    case ctIsVariableGreaterOrEqualThen: { const QString v = operand("Variable", true); return order(v, GetConditionValue(Node)) >= 0; }
    case ctIsVariableSmallerOrEqualThen: { const QString v = operand("Variable", true); return order(v, GetConditionValue(Node)) <= 0; }
    case ctIsVariableDifferentFrom: {
      const QString v = operand("Variable", true);
      const QString w = GetConditionValue(Node);
      return order(v, w) < 0 || order(v, w) > 0;
    }
    case ctIsMemberState: {
      const QString v = operand("Variable", false);
      TCountry country = laNoCountry;
      if (v.size() == 2) {
        country = v.compare(QLatin1String("EX"), Qt::CaseInsensitive) == 0 ? laNoCountry : CodeToCountry(v);
      } else {
        country = CountryNameToCountry(v);
      }
      return IsEUMember(country, Date());
    }
    case ctIsDifferent: return operand("Variable1", false) != operand("Variable2", false);
    case ctIsEqual: return operand("Variable1", false) == operand("Variable2", false);
    case ctIsTrue: { const QString v = operand("Variable", true); return v == QLatin1String("1") || v.toLower() == QLatin1String("true"); }
    case ctIsFalse: { const QString v = operand("Variable", true); return !(v == QLatin1String("1") || v.toLower() == QLatin1String("true")); }
    case ctVariableContains: {
      const QString v = operand("Variable", true);
      const QString w = GetConditionValue(Node);
      return !w.isEmpty() && v.contains(w);
    }
    default:
      return false;
  }
}

QString TRules::GetConditionValue(const TDomNode& Node) {
  if (!Node.HasAttribute(QStringLiteral("Value"))) throw Exception(QStringLiteral("No value found for condition."));
  const QString v = Node.GetAttribute(QStringLiteral("Value"));
  return v.startsWith(QLatin1Char('=')) ? EvaluateValue(v) : v;
}

QString TRules::EvaluateValue(const QString& Text) {
  if (!Text.startsWith(QLatin1Char('='))) return GetVariable(Text, false);
  QString rest = Text.mid(1);
  if (rest.startsWith(QLatin1Char('\'')) || rest.startsWith(QLatin1Char('@'))) {
    QString joined;
    for (const QString& raw : rest.mid(1).split(QLatin1Char('+'))) {
      const QString piece = raw.trimmed();
      if (piece.isEmpty()) continue;
      joined += piece.startsWith(QLatin1Char('\\')) ? piece.mid(1) : GetVariable(piece, true);
    }
    return joined;
  }
  if (rest.isEmpty()) return QString();
  TCompiledExpression formula;
  try {
    formula.Compile(rest, true);
  } catch (const ESyntaxError&) {
    return rest;
  }
  const QStringList& names = formula.Variables();
  QStringList texts;
  std::vector<double> values;
  bool numeric = true;
  for (const QString& name : names) {
    QString t = GetVariable(name, false);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty()) t = QStringLiteral("0");
    double v = 0;
    if (!ReadExpressionNumber(t, v)) numeric = false;
    texts.append(t);
    values.push_back(v);
  }
  if (!numeric) {
    return formula.Rewrite([&texts](int slot) { return QLatin1Char('(') + texts[slot] + QLatin1Char(')'); });
  }
  return FormatFixed(formula.Evaluate(values.data()), 6);
}

QString TRules::GetVariable(const QString& Name, bool ForceText) {
  const QString key = Name.toUpper();
  const auto it = fVariableBuffer.find(key);
  if (it != fVariableBuffer.end()) return it->second;
  if (!OnGetVariableValue) throw Exception(QStringLiteral("OnSetVariableValue is not implemented"));
  QString value;
  OnGetVariableValue(Name, value, ForceText);
  if (!value.isEmpty()) fVariableBuffer.insert_or_assign(key, value);
  return value;
}

void TRules::SetVariable(const QString& Name, QString Value) {
  if (OnSetVariableValue) {
    if (Value.startsWith(QLatin1Char('='))) Value = EvaluateValue(Value);
    OnSetVariableValue(Name, Value);
  }
  if (Name == QLatin1String("Self")) {
    SelfValue = Value;
    SelfValueCalculated = true;
  }
  if (Value.isEmpty()) {
    fVariableBuffer.erase(Name.toUpper());
  } else {
    fVariableBuffer.insert_or_assign(Name.toUpper(), Value);
  }
}
