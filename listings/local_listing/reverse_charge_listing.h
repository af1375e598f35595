#pragma once
// The listing of domestic reverse-charge transactions of one company and period: per partner VAT
// number the taxable basis and the VAT reversed, one list per country, filled from the warehouse
// and saved as a tab-separated text file or as the British reverse-charge sales list bulk file.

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

class TReverseChargeListingLine {
 public:
  // Copies every field except NameCheck and VATNumberCheck.
  void Assign(const TReverseChargeListingLine& Line);
  int GetNumberOfFields() const { return 7; }
  QString GetFieldAsText(int FieldNumber) const;
  QString GetFieldTitle(int FieldNumber) const;
  QString GetFieldTitles() const;
  QString AsText() const;

  double TaxableBasis = 0;
  double VATReversed = 0;
  int DocumentID = -1;
  int ProducedByInvoiceLineID = -1;
  int ID = -1;
  QString Currency;
  QString VATNumber;
  TCountry Country = laNoCountry;
  TLocalListingLineType ListingLineType = locSales;
  QString Name;
  QString NameCheck;
  int TransactionDateMonth = 0;
  int TransactionDateYear = 0;
  int NameID = -1;
  TVATNrCheckImages VATNumberCheck = viNotChecked;
};

using TReverseChargeListingLineList = std::vector<std::unique_ptr<TReverseChargeListingLine>>;

class TReverseChargeListing : public TReporting {
 public:
  TReverseChargeListing() = default;
  TReverseChargeListing(const TReverseChargeListing&) = delete;
  TReverseChargeListing& operator=(const TReverseChargeListing&) = delete;

  // Replaces the country's lines by the warehouse's rows, merged per partner, type and (for the
  // United Kingdom) month. Without a company (UserID -1) the list is only cleared.
  void CalculateListing(IListingProgress* Progress, TLocalListingLineType ListingLineType, TCountry Country);
  int GetNumberOfLines(TCountry Country) const;
  // The line itself (Index from 1); an index outside the list raises an exception.
  TReverseChargeListingLine* GetLine(TCountry Country, int Index) const;
  void AddLine(TCountry Country, std::unique_ptr<TReverseChargeListingLine> aLine);
  // Removes the first line equal in VAT number, basis, VAT and name; raises when none is.
  void DeleteLine(TCountry Country, const TReverseChargeListingLine& aLine);
  // False when the file could not be written.
  bool SaveAsTXT(TCountry Country, const QString& FileName) const;
  // For the United Kingdom appends the bulk file lines (monthly sums of the taxable basis).
  void GetInCSV(TCountry Country, const QStringList* AdditionalData, QStringList& FixedFormatData) const;

 private:
  TReverseChargeListingLineList& Lines(TCountry Country) { return ListingLines[Country]; }
  const TReverseChargeListingLineList& Lines(TCountry Country) const { return ListingLines[Country]; }

  TCountryLineLists<TReverseChargeListingLine> ListingLines;
};
