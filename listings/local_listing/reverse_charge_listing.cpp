#include "listings/local_listing/reverse_charge_listing.h"

#include "foundation/language.h"
#include "foundation/number_text.h"
#include "listings/listing_file.h"
#include "listings/listing_text.h"
#include "listings/local_listing/rcsl_bulk_file.h"
#include "platform/exception.h"
#include "platform/user_interface.h"

#include <algorithm>

void TReverseChargeListingLine::Assign(const TReverseChargeListingLine& Line) {
  if (&Line == this) return;
  const QString nameCheck = NameCheck;
  const TVATNrCheckImages check = VATNumberCheck;
  *this = Line;
  NameCheck = nameCheck;
  VATNumberCheck = check;
}

QString TReverseChargeListingLine::GetFieldAsText(int FieldNumber) const {
  switch (FieldNumber) {
    case 1: return VATNumber;
    case 2: return FormatFixed(TaxableBasis, 2);
    case 3: return FormatFixed(VATReversed, 2);
    case 4: return ListingLineType == locSales ? QStringLiteral("Out") : QStringLiteral("In");
    case 5: return VATNumberCheckText(VATNumberCheck);
    case 6: return Name;
    case 7: return NameCheck;
    default: return QString();
  }
}

QString TReverseChargeListingLine::GetFieldTitle(int FieldNumber) const {
  switch (FieldNumber) {
    case 1: return QStringLiteral("VAT Number");
    case 2: return QStringLiteral("Taxable Basis");
    case 3: return QStringLiteral("VAT Reversed");
    case 4: return QStringLiteral("In/Out");
    case 5: return QStringLiteral("VAT Nr Check");
    case 6: return QStringLiteral("Name");
    case 7: return QStringLiteral("Name (check)");
    default: return QString();
  }
}

QString TReverseChargeListingLine::GetFieldTitles() const {
  return JoinFieldTexts(GetNumberOfFields(), [&](int i) { return GetFieldTitle(i); });
}

QString TReverseChargeListingLine::AsText() const {
  return JoinFieldTexts(GetNumberOfFields(), [&](int i) { return GetFieldAsText(i); });
}

void TReverseChargeListing::CalculateListing(IListingProgress* Progress, TLocalListingLineType ListingLineType,
                                             TCountry Country) {
  TReverseChargeListingLineList& lines = Lines(Country);
  lines.clear();
  StartListingProgress(Progress,
                       QStringLiteral(" Retrieving Reverse Charge Local %1 Listing Data for ").arg(LocalListingKindText(ListingLineType)) +
                           GetCountryName(Country, 3));
  if (UserID() == -1) return;
  std::unique_ptr<IListingQueries> queries = CreateListingQueries();
  std::vector<std::unique_ptr<TReverseChargeListingRecord>> rows;
  queries->GetReverseChargeListing(UserID(), StartDate(), EndDate(), rows, Country, ListingLineType);
  MergeListingRows(
      rows, lines, Progress,
      [](const TReverseChargeListingLine& line, const TReverseChargeListingRecord& row) {
        return line.VATNumber == row.VATNumber && line.ListingLineType == row.ListingLineType &&
               line.TransactionDateMonth == row.TransactionDateMonth && line.TransactionDateYear == row.TransactionDateYear;
      },
      [](TReverseChargeListingLine& line, const TReverseChargeListingRecord& row) {
        line.TaxableBasis += row.TaxableBasis;
        line.VATReversed += row.VATReversed;
      },
      [](const TReverseChargeListingRecord& row) {
        auto line = std::make_unique<TReverseChargeListingLine>();
        line->VATNumber = row.VATNumber;
        line->Name = row.Name;
        line->NameID = row.NameID;
        line->Country = row.Country;
        line->ListingLineType = row.ListingLineType;
        line->TaxableBasis = row.TaxableBasis;
        line->VATReversed = row.VATReversed;
        line->TransactionDateMonth = row.TransactionDateMonth;
        line->TransactionDateYear = row.TransactionDateYear;
        return line;
      });
}

int TReverseChargeListing::GetNumberOfLines(TCountry Country) const { return ListingLines.Count(Country); }

TReverseChargeListingLine* TReverseChargeListing::GetLine(TCountry Country, int Index) const {
  return ListingLines.At(Country, Index);
}

void TReverseChargeListing::AddLine(TCountry Country, std::unique_ptr<TReverseChargeListingLine> aLine) {
  ListingLines.Add(Country, std::move(aLine));
}

void TReverseChargeListing::DeleteLine(TCountry Country, const TReverseChargeListingLine& aLine) {
  TReverseChargeListingLineList& lines = Lines(Country);
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    const TReverseChargeListingLine& line = **it;
    if (line.VATNumber == aLine.VATNumber && line.TaxableBasis == aLine.TaxableBasis &&
        line.VATReversed == aLine.VATReversed && line.Name == aLine.Name) {
      lines.erase(it);
      return;
    }
  }
  throw ListIndexError(-1);
}

bool TReverseChargeListing::SaveAsTXT(TCountry Country, const QString& FileName) const {
  const QStringList text = ListingTextLines(
      FileName, Lines(Country), [](const TReverseChargeListingLine& l) { return l.GetFieldTitles(); },
      [](const TReverseChargeListingLine& l) { return l.AsText(); });
  return SaveListingTXT(text, Country, FileName, QStringLiteral("Reverse Charge Listing TXT Saved"),
                        QStringLiteral("local Listing"));
}

void TReverseChargeListing::GetInCSV(TCountry Country, const QStringList* AdditionalData,
                                     QStringList& FixedFormatData) const {
  if (Country != laGB) return;
  std::vector<TRCSLBulkLine> bulk;
  for (const auto& line : Lines(laGB)) bulk.push_back({line->VATNumber, line->TransactionDateMonth, line->TaxableBasis});
  AppendRCSLBulkFile(AdditionalData, bulk, FixedFormatData);
}
