#pragma once
// Follows the code-conversion table from a goods code to its replacements in one year, one
// step at a time, as the Intrastat detail check does until it reaches a code that is valid.
// The table may hold a cycle (A to B and B to A): a code met before ends the walk, so that
// no table can make the walk go on for ever.

#include <QString>

#include <set>

class TIntrastatDataModule;

class TIntrastatCodeConversionWalk {
 public:
  TIntrastatCodeConversionWalk(TIntrastatDataModule& DataModule, const QString& StartCode, int aYear);
  // The replacement of the current code; False when the table has none or when the
  // replacement is a code the walk has already met.
  bool Next(QString& NewCode);

 private:
  TIntrastatDataModule& dataModule_;
  QString current_;
  int year_;
  std::set<QString> seen_;
};
