#pragma once
// The German and Lithuanian Intrastat declarations as INSTAT/XML files, filled through the typed
// binding from the lines of one country and flow.

#include "intrastat/returns/intrastat_return.h"

#include <QStringList>

class TInstatXMLFiles {
 public:
  explicit TInstatXMLFiles(const TIntrastatReturn& Return) : FReturn(Return) {}

  // A failure is reported in a message and no file is written; the negative-amounts message
  // follows in every case.
  void SaveAsInstatFileDE(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                          const QString& FileName) const;
  void SaveAsInstatFileLT(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                          const QString& FileName) const;

 private:
  void SaveAsInstatFile(TCountry Country, const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                        const QString& FileName) const;

  const TIntrastatReturn& FReturn;
};
