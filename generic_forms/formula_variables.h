#pragma once
// The names that a generic-form formula uses: every name of the formula that is not a number, the
// constant PI, one of the parser's own variables or a function, in upper case.

#include <QString>
#include <QStringList>

class TFormsXMLFormulaParser {
 public:
  // Appends the names used in Formula (in upper case, each occurrence once) and sorts the list
  // without regard to case; the list is not emptied first. A formula that cannot be read adds
  // nothing; blanks, unbalanced parentheses and too deep nesting raise the parser's error.
  static void Parse(const QString& Formula, QStringList& VariablesInFormula);
};
