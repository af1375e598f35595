#pragma once
// Texts that the listing lines show and that their tab-separated text files list: the result of a
// VAT-number check, a line's fields joined by tabs, and the lines of such a text file.

#include "foundation/country.h"
#include "foundation/reporting_types.h"
#include "listings/listing_file.h"

#include <QString>
#include <QStringList>

#include <functional>

// "Approved", "Not approved" ("Not Approved" with CapitalApproved), "Failed", "Only technical";
// empty for a number that was not checked.
QString VATNumberCheckText(TVATNrCheckImages Check, bool CapitalApproved = false);
// The texts of the fields 1 to Count, joined by tabs.
QString JoinFieldTexts(int Count, const std::function<QString(int)>& Field);
// "Sales", "Purchase" or "Combined", as the local listings name their kind.
QString LocalListingKindText(TLocalListingLineType ListingLineType);

// The text file of a listing: the file's title, an empty line and, with lines, the field titles
// of the first line and one text per line.
template <typename TLineList, typename TTitles, typename TText>
QStringList ListingTextLines(const QString& FileName, const TLineList& Lines, TTitles Titles, TText Text) {
  QStringList text{ListingFileTitle(FileName), QString()};
  if (!Lines.empty()) {
    text << Titles(*Lines.front());
    for (const auto& line : Lines) text << Text(*line);
  }
  return text;
}

// Saves the text file in the code page of the country's files and offers to open it; false when it
// could not be written.
bool SaveListingTXT(const QStringList& Lines, TCountry Country, const QString& FileName, const QString& Caption,
                    const QString& What);
