#pragma once
// The form in which the generator lays out the VAT-return tables: per country a box table
// (combination ID and date to two box lists and a special type) and a transaction table
// (transaction ID and date to a combination ID), each sorted by its key. A key holds one or more date
// layouts sorted by their first day; a layout is valid from its first day (inclusive) to the next
// layout's first day (exclusive). First days are whole-day serials.

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "foundation/country.h"

// First day of a layout that is valid from the beginning.
inline constexpr std::int32_t kFromBeginning = std::numeric_limits<std::int32_t>::min();

struct TTableBox {
  std::u16string_view Name;
  std::int32_t Code;
};

struct TBoxLayout {
  std::int32_t From;
  std::u16string_view SpecialType;
  std::uint32_t FirstBasis;
  std::uint32_t BasisCount;
  std::uint32_t FirstVAT;
  std::uint32_t VATCount;
};

struct TBoxCombination {
  std::int32_t CombinationID;
  std::uint32_t FirstLayout;
  std::uint32_t LayoutCount;
};

struct TBoxTable {
  std::span<const TBoxCombination> Combinations;  // sorted by CombinationID
  std::span<const TBoxLayout> Layouts;
  std::span<const TTableBox> Boxes;
};

struct TTransactionLayout {
  std::int32_t From;
  std::int32_t CombinationID;
};

struct TTransactionRow {
  std::int32_t TransactionID;
  std::uint32_t FirstLayout;
  std::uint32_t LayoutCount;
};

struct TTransactionTable {
  std::span<const TTransactionRow> Rows;  // sorted by TransactionID
  std::span<const TTransactionLayout> Layouts;
};

struct TCountryTables {
  TCountry Country;
  std::u16string_view Code;
  TBoxTable Boxes;
  TTransactionTable Transactions;
};

struct TVATCodeLetter {
  std::int32_t TransactionID;
  char16_t Letter;
};
