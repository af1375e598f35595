/*
 * Answers lookups in the generated tables: a binary search finds the row of an ID, then the row's
 * date layouts give the one in force at StartDate. Box layouts are copied out as two lists, while
 * transaction layouts yield a single combination ID. The searches rely on the generator's
 * ascending ID order and hold no state between calls.
 */
#include "vat_returns/tables/table_lookup.h"

#include <algorithm>

namespace {

// The last layout of [first, first + count) whose first day is not after StartDate.
template <typename Layout>
const Layout* ValidLayout(std::span<const Layout> layouts, std::uint32_t first, std::uint32_t count,
                          TDateTime StartDate) {
  // Layouts ascend by first day, so the first hit from the end is the newest valid one: with first
  // days 100 and 200, date 150 skips 200 and returns 100, and date 50 gives null.
  for (std::uint32_t i = count; i > 0; --i) {
    const Layout& layout = layouts[first + i - 1];
    if (layout.From == kFromBeginning || StartDate >= static_cast<TDateTime>(layout.From)) return &layout;
  }
  return nullptr;
}

}  // namespace

const TBoxLayout* FindBoxLayout(const TBoxTable& Table, int CombinationID, TDateTime StartDate) {
  const auto& combinations = Table.Combinations;
  const auto it = std::lower_bound(combinations.begin(), combinations.end(), CombinationID,
                                   [](const TBoxCombination& c, int id) { return c.CombinationID < id; });
  // The search stops at the first ID not below the wanted one: among 10 and 20, looking up 15
  // lands on 20, which this test rejects.
  if (it == combinations.end() || it->CombinationID != CombinationID) return nullptr;
  return ValidLayout(Table.Layouts, it->FirstLayout, it->LayoutCount, StartDate);
}

void GetReturnFromTable(const TBoxTable& Table, TBoxList* BasisBoxes, TBoxList* VATBoxes, int CombinationID,
                        TDateTime StartDate, QString& SpecialType) {
  SpecialType.clear();
  if (BasisBoxes == nullptr || VATBoxes == nullptr) return;
  // Clearing before the lookup makes an unknown combination or too early a date give empty lists,
  // not the previous call's boxes.
  BasisBoxes->Clear();
  VATBoxes->Clear();
  const TBoxLayout* layout = FindBoxLayout(Table, CombinationID, StartDate);
  if (layout == nullptr) return;
  for (std::uint32_t i = 0; i < layout->BasisCount; ++i) {
    const TTableBox& box = Table.Boxes[layout->FirstBasis + i];
    BasisBoxes->AddObject(TableText(box.Name), box.Code);
  }
  for (std::uint32_t i = 0; i < layout->VATCount; ++i) {
    const TTableBox& box = Table.Boxes[layout->FirstVAT + i];
    VATBoxes->AddObject(TableText(box.Name), box.Code);
  }
  if (!layout->SpecialType.empty()) SpecialType = TableText(layout->SpecialType);
}

// Leaves CombinationID unchanged when no row or layout matches, so the caller must preset its
// default.
void GetCombinationFromTable(const TTransactionTable& Table, int TransactionID, int& CombinationID,
                             TDateTime StartDate) {
  const auto& rows = Table.Rows;
  const auto it = std::lower_bound(rows.begin(), rows.end(), TransactionID,
                                   [](const TTransactionRow& r, int id) { return r.TransactionID < id; });
  if (it == rows.end() || it->TransactionID != TransactionID) return;
  if (const TTransactionLayout* layout = ValidLayout(Table.Layouts, it->FirstLayout, it->LayoutCount, StartDate))
    CombinationID = layout->CombinationID;
}

QString FindVATCodeLetter(int TransactionID) {
  const auto table = VATCodeLetterTable();
  const auto it = std::lower_bound(table.begin(), table.end(), TransactionID,
                                   [](const TVATCodeLetter& l, int id) { return l.TransactionID < id; });
  if (it == table.end() || it->TransactionID != TransactionID) return {};
  return QString(QChar(it->Letter));
}
