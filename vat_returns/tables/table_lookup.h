#pragma once
// The one lookup over the generated VAT-return tables (binary search on the key, then the date
// layout), and the registry of the countries and regions that have a table pair.

#include <QString>
#include <span>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "vat_returns/tables/box_list.h"
#include "vat_returns/tables/table_form.h"

// The box-table contract: SpecialType becomes empty; without both lists nothing else happens;
// otherwise both lists are cleared and filled with the layout of CombinationID valid at StartDate,
// and SpecialType is set where that layout carries one. An ID the table does not hold, or a date
// before its first layout, leaves both lists empty.
void GetReturnFromTable(const TBoxTable& Table, TBoxList* BasisBoxes, TBoxList* VATBoxes, int CombinationID,
                        TDateTime StartDate, QString& SpecialType);

// The transaction-table contract: for a transaction ID the table holds, CombinationID becomes the
// value of the layout valid at StartDate (which may be 0); otherwise CombinationID is left as it is.
void GetCombinationFromTable(const TTransactionTable& Table, int TransactionID, int& CombinationID,
                             TDateTime StartDate);

// The layout of one combination valid at StartDate, or nullptr.
const TBoxLayout* FindBoxLayout(const TBoxTable& Table, int CombinationID, TDateTime StartDate);

// The table pair of a country or region, or nullptr when it has none.
const TCountryTables* FindCountryTables(TCountry Country);
// Every table pair, in the order of the country list.
std::span<const TCountryTables> AllCountryTables();

// The boxes of the French return layout that was valid up to 2006-08-31.
const TBoxTable& LegacyFrenchBoxTable();

// The VAT-code letter table, sorted by transaction ID.
std::span<const TVATCodeLetter> VATCodeLetterTable();
// The letter stored for a transaction ID, or the empty text.
QString FindVATCodeLetter(int TransactionID);

// A text of the tables as a QString without copying (the tables live for the whole run).
inline QString TableText(std::u16string_view text) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
