#pragma once
// The fixed-width Intrastat files of Germany (one record per line, in the layouts before and
// from 2008), Finland (identification, header, item and sum records) and Greece (one record per
// line).

#include "intrastat/returns/intrastat_return.h"

#include <QStringList>

class TIntrastatFixedWidthFilesDEFIGR {
 public:
  explicit TIntrastatFixedWidthFilesDEFIGR(const TIntrastatReturn& Return) : FReturn(Return) {}

  // One record per German line whose rounded commercial value is above zero, numbered without
  // gaps; a line whose record fails (a German partner country) is reported and left out.
  void SaveAsAsciiFileDE(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                         const QString& FileName) const;
  void SaveAsAsciiFileFI(const QStringList* AdditionalData, TIntrastatReportType ReturnType, const QString& FileName,
                         const QString& VATNumber) const;
  void SaveAsAsciiFileGR(const QStringList* AdditionalData, TIntrastatReportType ReturnType, const QString& FileName,
                         const QString& VATNumber) const;

 private:
  const TIntrastatReturn& FReturn;
};
