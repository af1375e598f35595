#pragma once
// The rule language of generic-form templates: IF, Set, SetBoxContent, Logic, SetResult and Case
// over conditions on named variables. The interpreter keeps the variables of one run; a variable
// it does not hold it asks its owner for, and every variable it sets it reports to its owner. A
// value written "=" followed by an expression is computed; "='" or "=@" joins texts.

#include "platform/xml_dom.h"

#include <QString>

#include <functional>
#include <unordered_map>

enum TRuleType { rtIF, rtSet, rtSetBoxContent, rtLogic, rtSetResult, rtCase };
enum TConditionType {
  ctAnd, ctOr, ctNot, ctIsVariableEqualTo, ctIsBoxContentEqualTo, ctIsVariableDifferentThen,
  ctIsBoxContentDifferentThen, ctIsBoxContentGreaterThen, ctIsBoxContentSmallerThen,
  ctIsBoxContentGreaterOrEqualThen, ctIsBoxContentSmallerOrEqualThen, ctIsVariableGreaterThen,
  ctIsVariableSmallerThen, ctIsVariableGreaterOrEqualThen, ctIsVariableSmallerOrEqualThen,
  ctIsVariableDifferentFrom, ctIsMemberState, ctIsDifferent, ctIsEqual, ctReference, ctIsTrue, ctIsFalse,
  ctVariableContains
};

// (name, out value, ForceText): ForceText asks for the text form, for a concatenation.
using TOnGetVariableValue = std::function<void(const QString& VariabelName, QString& VariableValue, bool ForceText)>;
using TOnSetVariableValue = std::function<void(const QString& VariabelName, const QString& VariableValue)>;

class TRules {
 public:
  explicit TRules(TDomDocument someRules);

  // Runs every top-level node of the document as a rule. Failures are exceptions with fixed
  // messages; the variables set before a failure stay set and reported.
  void AnalyseRules();

  TOnGetVariableValue OnGetVariableValue;
  TOnSetVariableValue OnSetVariableValue;
  QString SelfValue;
  bool SelfValueCalculated = false;

 private:
  void ExecuteRule(const TDomNode& Node);
  bool EvaluateCondition(const TDomNode& Node);
  QString EvaluateValue(const QString& Text);
  QString GetConditionValue(const TDomNode& Node);
  QString GetVariable(const QString& Name, bool ForceText);
  void SetVariable(const QString& Name, QString Value);
  QString RuleValue(const TDomNode& Node) const;

  TDomDocument fRules;
  std::unordered_map<QString, QString> fVariableBuffer;  // keys upper-cased
};
