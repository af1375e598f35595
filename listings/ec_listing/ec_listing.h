#pragma once
// The EC sales listing of one company and period: one list of lines per declaring country, filled
// from the warehouse's stored listing rows (merged per partner, or per invoice where a country
// lists per invoice, with corrections linked to their original and corrected amounts), read back
// plain or grouped by line type with rounding, and saved as a tab-separated text file.

#include "foundation/country.h"
#include "foundation/listing_queries.h"
#include "foundation/reporting_model.h"
#include "foundation/reporting_types.h"
#include "foundation/rounding_types.h"
#include "listings/country_line_lists.h"
#include "listings/ec_listing/ic_listing_line.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>
#include <unordered_map>

using TICListingLineList = std::vector<std::unique_ptr<TICListingLine>>;
using TICListingCollection = TCountryLineLists<TICListingLine>;

// A correction period kept for the caller; the model neither reads nor writes it.
struct TArrCorrectionPeriod {
  QString PeriodText;
  TDateTime CorrectionStartDate = 0;
  TDateTime CorrectionEndDate = 0;
  TDateTime SortDate = 0;
};

class TECListing : public TReporting {
 public:
  TECListing();
  ~TECListing() override;
  TECListing(const TECListing&) = delete;
  TECListing& operator=(const TECListing&) = delete;

  // Replaces the lines of ListCountry by the warehouse's rows of the period and listing type.
  // Without a company (UserID -1) the list is only cleared. Errors of the warehouse reach the
  // caller; the lines merged before stay.
  void CalculateListingNew(IListingProgress* Progress, TICListingType ListingType, TVATReturnDisplayType DisplayType,
                           TCountry ListCountry, bool ActiveXIntegration);
  void CalculateListingNew(IListingProgress* Progress, TICListingType ListingType, TVATReturnDisplayType DisplayType,
                           TCountry ListCountry, TDateTime CorrectionPeriodStartDate,
                           TDateTime CorrectionPeriodEndDate, bool ActiveXIntegration);
  void CalculateListingNew2(IListingProgress*, TICListingType, TVATReturnDisplayType, TCountry, TDateTime, TDateTime,
                            bool) {}
  // The warehouse's number of documents with EC-listing corrections; 0 without a company.
  int GetCorrectionECListingCount(int CompanyID, TCountry Country, TICListingType ListingType, TDateTime StartDate,
                                  TDateTime EndDate) const;

  int GetNumberOfLines(TCountry Country) const;
  // The line itself; Index counts from 1. An index outside the list raises an exception.
  TICListingLine* GetLine(TCountry Country, int Index) const;
  // With a grouping key the grouped lines of that key ("1,5,6,7|2|3", or "S=.../P=..."), else the
  // plain lines.
  int GetNumberOfLines(TCountry Country, const QString& GroupingKey, TRoundingTypes RoundingType,
                       int NumberOfDecimals);
  TICListingLine* GetLine(TCountry Country, int Index, const QString& GroupingKey, TRoundingTypes RoundingType,
                          int NumberOfDecimals);
  // The grouped lines in order, rebuilt when the arguments differ from the last call or the lines
  // changed since.
  const std::vector<TICListingLine*>& GetGroupedLines(TCountry ACountry, const QString& aGroupingKey,
                                                      TRoundingTypes RoundingType, int NumberOfDecimals);

  // Appends the line without merging; the listing takes it over.
  void AddLine(TCountry Country, std::unique_ptr<TICListingLine> QuarterlySalesLine);
  // Removes and frees the first line equal in correction type, VAT number (trimmed, upper case),
  // listing type, line type and correction day; raises an exception when none is.
  void DeleteLine(TCountry Country, const TICListingLine& QuarterlySalesLine);
  // The distinct parent-file IDs of the country's lines in line order.
  std::vector<int> GetParentFileIDList(TCountry aCountry) const;
  // Writes the tab-separated text file and offers to open it; a failed write is reported to the
  // user and the call returns normally.
  void SaveAsTXT(TCountry Country, const QString& FileName) const;

  // Adds the lines of an imported listing file that carry a VAT number; nothing is added when
  // the import fails.
  void SetTextFileData(TCountry Country, const QString& FilePath);
  void SetGruskTextFileData(const QString& FilePath);
  void SetULKATextFileData(const QString& FilePath);

  QString WorkFolder() const { return FWorkFolder; }
  void SetWorkFolder(const QString& Value) { FWorkFolder = Value; }
  QString ActiveXTableName() const { return FActiveXTableName; }
  void SetActiveXTableName(const QString& Value) { FActiveXTableName = Value; }

  std::vector<TArrCorrectionPeriod> ArrCorrectionPeriod;
  int NumCorrectionPeriod = 0;
  bool EnableButtonSaveAs = true;

 private:
  struct TGroupedLine {
    QString Key;
    std::unique_ptr<TICListingLine> Line;
  };

  TICListingLineList& Lines(TCountry Country);
  const TICListingLineList& Lines(TCountry Country) const;
  void ClearGroupedLines();
  void InvalidateGroupedLines() { FGroupedLinesValid = false; }
  void AddGroupedLines(TCountry ACountry, const QString& aGroupingKey, TICListingType aListingType,
                       TRoundingTypes RoundingType, int NumberOfDecimals);
  template <typename TImport>
  void AddImportedLines(TCountry Country, const QString& FilePath);

  TICListingCollection ListingLines;
  QString LastGroupingKey;
  TCountry LastGroupingCountry = laNoCountry;
  TRoundingTypes LastRoundingType = rtNormal;
  int LastNumberOfDecimals = -99;
  bool FGroupedLinesValid = false;
  std::vector<TGroupedLine> GroupedListingLines;
  std::unordered_map<QString, int> GroupedLineIndex;  // case-folded key -> position in GroupedListingLines
  std::vector<TICListingLine*> GroupedLineView;
  QString FWorkFolder;
  QString FActiveXTableName;
};
