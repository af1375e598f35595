#pragma once
// The line lists of a listing model, one per country, each owning its lines, with the index rules
// the models share (indexes count from 1; an index outside the list raises the list's index
// error), and the merge of the warehouse's rows into a country's lines.

#include "foundation/country.h"
#include "foundation/listing_queries.h"
#include "platform/exception.h"
#include "platform/user_interface.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

// The list's index error for a position counted from 0.
inline Exception ListIndexError(int Position) { return Exception(QStringLiteral("List index out of bounds (%1)").arg(Position)); }

template <typename TLine>
class TCountryLineLists {
 public:
  using TList = std::vector<std::unique_ptr<TLine>>;

  TList& operator[](TCountry Country) { return lists_.at(Country); }
  const TList& operator[](TCountry Country) const { return lists_.at(Country); }
  int Count(TCountry Country) const { return static_cast<int>(lists_.at(Country).size()); }
  TLine* At(TCountry Country, int Index) const {
    const TList& lines = lists_.at(Country);
    if (Index < 1 || Index > static_cast<int>(lines.size())) throw ListIndexError(Index - 1);
    return lines[Index - 1].get();
  }
  void Add(TCountry Country, std::unique_ptr<TLine> Line) {
    if (Line) lists_.at(Country).push_back(std::move(Line));
  }

 private:
  std::array<TList, kCountryCount> lists_;
};

// Shows the calculation's text with the bar at 0.
inline void StartListingProgress(IListingProgress* Progress, const QString& Text) {
  if (!Progress) return;
  Progress->SetBarPosition(0);
  Progress->SetPanelText(Text);
  ProcessPendingMessages();
}

// The rows in order: the first line that Matches a row absorbs it, else a line Made of the row is
// appended. The bar's position is the row's index (the first row 0).
template <typename TRow, typename TLine, typename TMatch, typename TAbsorb, typename TMake>
void MergeListingRows(const std::vector<std::unique_ptr<TRow>>& Rows, std::vector<std::unique_ptr<TLine>>& Lines,
                      IListingProgress* Progress, TMatch Matches, TAbsorb Absorb, TMake Make) {
  if (Progress) Progress->SetBarMaximum(static_cast<int>(Rows.size()));
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRow& row = *Rows[i];
    TLine* match = nullptr;
    for (const auto& line : Lines) {
      if (Matches(*line, row)) {
        match = line.get();
        break;
      }
    }
    if (match) Absorb(*match, row);
    else Lines.push_back(Make(row));
    if (Progress) {
      Progress->SetBarPosition(static_cast<int>(i));
      ProcessPendingMessages();
    }
  }
}
