#pragma once
// The VAT-return boxes that the road's documents must fill, worked out apart from the engine:
// from every invoice line of a generated document, the road company's set-up of the line's VAT
// code and the box lists of the country tables as they are written in
// vat_returns/tables/<country>/boxes.csv, with the amount rules of the return lines for
// transactions from 2014 on.

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <tuple>
#include <vector>

#include "tests/support/reporting_document_generator.h"

namespace road {

// One VAT code of the road company: the country whose return it feeds, its line flow type and
// rate, sales (0) or purchases (1), and the combination of the country tables it books for an
// invoice and for a credit note.
struct TRoadVATCode {
  QString Code;
  QString Country;
  QString FlowType;
  double Rate = 0;
  int Flow = 0;
  int InvoiceCombination = 0;
  int CreditCombination = 0;
};

// The set-up of every VAT code that the generator's plain documents use, in Belgium and the
// Netherlands ("BEV21", "NLICA", ...); deductible VAT is 100 % throughout.
const std::vector<TRoadVATCode>& RoadVATCodes();
const TRoadVATCode* FindRoadVATCode(const QString& Code);

// The box lists of the countries' tables, read from their CSV files.
class TCountryBoxTables {
 public:
  // TablesFolder holds one folder per country (lower-case code) with its boxes.csv.
  explicit TCountryBoxTables(const QString& TablesFolder);

  // The basis and VAT boxes ("name=code" items) of the combination in the layout valid on the
  // day; false when the country's table has no such combination.
  bool Boxes(const QString& Country, int Combination, const QDate& Day, QStringList& Basis, QStringList& VAT) const;

 private:
  struct TRow {
    QDate From;  // invalid: valid from the start
    QStringList Basis;
    QStringList VAT;
  };
  std::map<std::pair<QString, int>, std::vector<TRow>> rows_;
};

// A box of a return: country code, box name as stored (no "-"), VAT box or basis box.
using TBoxKey = std::tuple<QString, QString, bool>;
using TBoxTotals = std::map<TBoxKey, double>;

// Adds to Totals what each line of the document puts in the boxes of its country's return.
// Raises std::runtime_error for a VAT code without set-up, a combination the tables lack, or a
// box code whose amount rule this computation does not know.
void AddExpectedBoxes(const dovrin::test::TGeneratedDocument& Document, const TCountryBoxTables& Tables,
                      TBoxTotals& Totals);

}  // namespace road
