#pragma once
// Regeneration of a form's block of the translation file from the form's current captions, hints
// and list items (the translator's design mode), and the table of control classes shared with the
// translator: which texts each class of control carries.

#include "foundation/translator.h"

#include <vector>

// One row of the class table: a control passes it when it passes any of the classes.
struct TClassRow {
  std::vector<TTranslatableClass> classes;
  bool caption;
  bool hint;
  bool items;
};

bool PassesRow(const ITranslatableComponent& control, const TClassRow& row);
// The rows by which a control's texts are written when regenerating, in their order.
const std::vector<TClassRow>& WriteRows();
