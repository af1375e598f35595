#include "generic_forms/formula_variables.h"

#include "platform/expression_parser.h"

#include <algorithm>

void TFormsXMLFormulaParser::Parse(const QString& Formula, QStringList& VariablesInFormula) {
  TCompiledExpression compiled;
  try {
    compiled.Compile(Formula, true);
  } catch (const ESyntaxError&) {
    return;
  }
  VariablesInFormula.append(compiled.VariableOccurrences());
  std::stable_sort(VariablesInFormula.begin(), VariablesInFormula.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}
