#pragma once
// The local listing of one company and period: the domestic customers (sales) or suppliers
// (purchases) with their totals, one list per country, filled from the warehouse's summed rows
// and saved as a tab-separated text file, the British reverse-charge sales list bulk file or the
// Romanian comma file. Which date column filters a country's local listing is decided here too.

#include "foundation/country.h"
#include "foundation/listing_queries.h"
#include "foundation/reporting_model.h"
#include "foundation/reporting_types.h"
#include "listings/country_line_lists.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TLocalListingLine {
 public:
  // Copies every field except NameCheck and VATNumberCheck.
  void Assign(const TLocalListingLine& Line);
  int GetNumberOfFields() const { return 8; }
  QString GetFieldAsText(int FieldNumber) const;
  QString GetFieldTitle(int FieldNumber) const;
  QString GetFieldTitles() const;
  QString AsText() const;

  QString VATNumberCustomer;
  double TotalSalesAmount = 0;
  double AmountVAT = 0;
  double AmountExclVAT = 0;
  QString Name;
  QString NameCheck;
  int TransactionDateMonth = 0;
  int TransactionDateYear = 0;
  TLocalListingLineType ListingLineType = locSales;
  int NameID = -1;
  QString Zip;
  TVATNrCheckImages VATNumberCheck = viNotChecked;
};

using TLocalListingLineList = std::vector<std::unique_ptr<TLocalListingLine>>;

class TLocalListing : public TReporting {
 public:
  TLocalListing() = default;
  TLocalListing(const TLocalListing&) = delete;
  TLocalListing& operator=(const TLocalListing&) = delete;

  // Replaces the country's lines by the warehouse's rows, merged per partner, type and (for the
  // United Kingdom) month. Without a company (UserID -1) the list is only cleared.
  void CalculateListing(IListingProgress* Progress, TLocalListingLineType ListingLineType, TCountry Country);
  int GetNumberOfLines(TCountry Country) const;
  // The line itself (Index from 1); an index outside the list raises an exception.
  TLocalListingLine* GetLine(TCountry Country, int Index) const;
  void AddLine(TCountry Country, std::unique_ptr<TLocalListingLine> ListingLine);
  // Removes the line at Index (from 1); nothing happens outside the list.
  void RemoveLine(TCountry Country, int Index);
  // Removes the first line equal in VAT number and the three amounts; raises when none is.
  void DeleteLine(TCountry Country, const TLocalListingLine& ListingLine);
  // Gives line LineIndex the new number and merges into it the other lines that carry it.
  void ChangeVATNumber(TCountry Country, int LineIndex, const QString& OldVATNumber, const QString& NewVATNumber);
  // False when the file could not be written.
  bool SaveAsTXT(TCountry Country, const QString& FileName) const;
  // Appends the lines of the British reverse-charge bulk file or the Romanian comma file.
  void GetInCSV(TCountry Country, const QStringList* AdditionalData, QStringList& FixedFormatData) const;

  QString WorkFolder() const { return FWorkFolder; }
  void SetWorkFolder(const QString& Value) { FWorkFolder = Value; }

 private:
  TLocalListingLineList& Lines(TCountry Country) { return ListingLines[Country]; }
  const TLocalListingLineList& Lines(TCountry Country) const { return ListingLines[Country]; }
  void GetRomanianFile(const QStringList* AdditionalData, QStringList& FixedFormatData) const;

  TCountryLineLists<TLocalListingLine> ListingLines;
  QString FWorkFolder;
};

class TLocalLisingHelper {
 public:
  // " [Invoice Properties].[Invoice Date] " for Spain and Romania unless the setting
  // rsLocalListingForceTransactionDate names them, else " Documents.[Transaction Date] ".
  static QString GetLocalListingDateCriterium(TCountry aCountry);
};
