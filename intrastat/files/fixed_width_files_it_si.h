#pragma once
// The fixed-width Intrastat files of Italy (a section of goods and one of services behind a
// header that counts and totals them) and Slovenia (items in declarations of at most 999).

#include "intrastat/returns/intrastat_return.h"

#include <QStringList>

class TIntrastatFixedWidthFilesITSI {
 public:
  explicit TIntrastatFixedWidthFilesITSI(const TIntrastatReturn& Return) : FReturn(Return) {}

  // saveScambi leaves out the "0CVK" record. Every line is written.
  void SaveAsAsciiFileIT(const QStringList* AdditionalData, TIntrastatReportType ReturnType, const QString& FileName,
                         bool saveScambi) const;
  // The VATNumber argument is not used: the number comes from "EditVATNumber".
  void SaveAsAsciiFileSI(const QStringList* AdditionalData, TIntrastatReportType ReturnType, const QString& FileName,
                         const QString& VATNumber) const;

 private:
  const TIntrastatReturn& FReturn;
};
