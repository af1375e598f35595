#pragma once
// Intrastat files not tied to one national layout: the IDEP table of 22 tab-separated columns,
// the plain text file (the same columns and the invoices), and the Dutch CBS IRIS fixed-width
// files, with and without header and trailer records.

#include "intrastat/returns/intrastat_return.h"

class TReportingCompany;

class TIntrastatIDEPFiles {
 public:
  explicit TIntrastatIDEPFiles(const TIntrastatReturn& Return) : FReturn(Return) {}

  // Titles and one row per line with a positive value and a positive quantity, "," as decimal
  // separator; the left-out lines are reported in the negative-amounts message.
  void SaveAsIDEPFile(TCountry Country, TIntrastatReportType ReturnType, const QString& FileName) const;
  // The file's name, an empty line, the titles and the lines with their invoices. Lines whose
  // commercial and statistical values are both negative with a mass that is not are left out for
  // Italy, Spain, Germany and Hungary and in correction files; the out-arguments tell. Always
  // false. it_Temp has no list and raises.
  bool SaveAsTXTFile(TCountry Country, TIntrastatReportType ReturnType, const QString& FileName,
                     bool& NegativeLinesRemoved, double& SumNegativeValues, double& SumPositiveValues) const;
  // The Dutch IRIS file: header (from 2007), one record per line, trailer (from 2007).
  void SaveAsCBSIRISFileNL(TIntrastatReportType ReturnType, const TReportingCompany& CompanyDetails,
                           const QString& FileName) const;
  // One record per Dutch line, without header and trailer.
  void SaveAsCBSIRISZarnFilterFileNL(TIntrastatReportType ReturnType, const QString& FileName) const;

 private:
  const TIntrastatReturn& FReturn;
};
