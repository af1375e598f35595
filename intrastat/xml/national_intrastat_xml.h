#pragma once
// The national Intrastat XML messages of Ireland, Sweden, Slovakia, Slovenia, Bulgaria, Cyprus,
// Lithuania, Malta, Poland and Romania, built from the lines of one country and flow of a
// calculated return. The caller stores the message.

#include "intrastat/returns/intrastat_return.h"

#include <QByteArray>
#include <QStringList>

class TIntrastatNationalXML {
 public:
  // The Swedish, Slovak, Slovenian and Bulgarian messages store the official description into
  // the lines that have none.
  explicit TIntrastatNationalXML(TIntrastatReturn& Return) : FReturn(Return) {}

  // The message text of the country for the flow (the sales lines for it_Sales, the purchase
  // lines otherwise), beginning with its XML declaration; empty for another country. The sums
  // are those of the lines left out and written.
  QString SaveAsIstatXMLFile(TCountry Country, const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                             double& SumNegativeValues, double& SumPositiveValues) const;
  // The same message in the encoding its declaration names, as a file holds it.
  QByteArray SaveAsIstatXMLBytes(TCountry Country, const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                                 double& SumNegativeValues, double& SumPositiveValues) const;

 private:
  TIntrastatReturn& FReturn;
};
