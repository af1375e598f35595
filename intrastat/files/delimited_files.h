#pragma once
// The delimited Intrastat files of the Czech Republic, Estonia, Spain, Finland, Hungary, Poland
// and Slovakia (semicolons) and of the United Kingdom (commas, with its agent and trader records).

#include "intrastat/returns/intrastat_return.h"

#include <QStringList>

class TIntrastatDelimitedFiles {
 public:
  explicit TIntrastatDelimitedFiles(const TIntrastatReturn& Return) : FReturn(Return) {}

  // Every line, behind the prefix of month, year, the declarant's VAT number and the flow.
  void SaveAsCSVFileCZ(TIntrastatReportType ReturnType, const QString& FileName, const QString& VATNumber) const;
  void SaveAsTXTFileEE(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                       const QString& FileName) const;
  void SaveAsCSVFileES(TIntrastatReportType ReturnType, const QString& FileName) const;
  void SaveAsCSVFileFI(TIntrastatReportType ReturnType, const QString& FileName) const;
  // The company's data come from the warehouse.
  void SaveAsCSVFileGB(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                       const QString& FileName) const;
  void SaveAsCSVFileHU(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                       const QString& FileName) const;
  void SaveAsCSVFilePL(TIntrastatReportType ReturnType, const QString& FileName) const;
  void SaveAsCSVFileSK(TIntrastatReportType ReturnType, const QString& FileName) const;

 private:
  // The header lines, then one AsTextCSV record per line without negative amounts; the message
  // about the left-out lines after the file is saved.
  void SaveLinesAsCSV(TCountry Country, TIntrastatReportType ReturnType, const QString& FileName,
                      const QStringList& Header) const;

  const TIntrastatReturn& FReturn;
};
