#pragma once
// The EC sales listing of one country as the records of its fixed-format file: the Danish listing
// file (80-character records, a new line record from 2010), the Belgian listing file (128
// characters) and the Finnish tagged-line file; and the bytes of such a file as its format wants
// them written. The country helpers of the Belgian and Danish records live here too.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "listings/ec_listing/ec_listing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Appends the country's records to FixedFormatData (which is not cleared); nothing for a country
// without a fixed format. A customer without a usable VAT number (Belgium) and a declarant without
// a registration in the country raise an exception; the records made before stay in the list.
void GetInFixedFormat(TECListing& Listing, TCountry Country, const QStringList* AdditionalData,
                      QStringList& FixedFormatData);
// The file of the records: one record a line ended by carriage return and line feed (the Finnish
// blocks carry their own line ends), in the code page of the country's files; the Finnish file
// is read as ISO 8859-1.
QByteArray FixedFormatFileBytes(TCountry Country, const QStringList& FixedFormatData);

class TBEReturns {
 public:
  // The quarter digit and the four-digit year of the date ("22014" for May 2014).
  static QString FormatPeriodField(TDateTime ADate);
  // Whole cents (halves to even), right-aligned with blanks; a negative amount has "-" in front
  // of StringLength - 1 positions.
  static QString FormatQuarterSalesDouble(double Value, int StringLength);
};

class TDKReturns {
 public:
  // The whole amount (halves to even) zero-filled in StringLength - 1 positions, then "-" for a
  // negative value and "+" otherwise.
  static QString FormatQuarterSalesDouble(double Value, int StringLength);
  // Without blanks, no-break spaces and dots, and without "DK".
  static QString FormatVATNumber(const QString& VATNumber);
};
