#pragma once
// The small fixed return the national files and messages are written from: for the country and
// flow asked, a line with every field set (and texts that need escaping), a line with small
// amounts to a partner outside the Union, a credit line with negative amounts, and a line
// without a goods code; the clock stands at 10 April 2014, 09:08:07.

#include "intrastat/returns/intrastat_return.h"
#include "intrastat/returns/tests/intrastat_test_support.h"
#include "tests/support/golden_file.h"
#include "tests/support/test_environment.h"

#include <QFileInfo>

namespace dovrin::test {

inline TDateTime FixtureNow() { return EncodeDate(2014, 4, 10) + EncodeTime(9, 8, 7, 0); }

inline std::unique_ptr<TIntrastatLine> FixtureLine(TCountry Country, int Number, TDateTime Period) {
  auto line = std::make_unique<TIntrastatLine>();
  line->LineNumber = Number;
  line->ReportCountry = Country;
  line->Period = Period;
  line->VATNumber = CountryToCode(Country) + QStringLiteral("123456789");
  line->Currency = cuEUR;
  line->ForeignCurrency = cuEUR;
  switch (Number) {
    case 1:
      line->SetIntrastatCode(QStringLiteral("84713000"));
      line->SetAdditionDescription(QStringLiteral("Laptops & tablets <14\">"));
      line->Quantity1 = 12.5;
      line->Unit1 = QStringLiteral("kg");
      line->Quantity2 = 3;
      line->Unit2 = QStringLiteral("p/st");
      line->ActionCountry = Country == laFR ? laDE : laFR;
      line->TransactionType = tt11;
      line->Region = QStringLiteral("07");
      line->Harbour = QStringLiteral("ESBCN");
      line->ModeOfTransport = mtRoad;
      line->DeliveryConditions = itDDP;
      line->CountryOrigin = laCN;
      line->CommercialValue = 2500.75;
      line->StatisticalValue = 2600.4;
      line->CommercialValueForeignCurrency = 2750.5;
      line->ForeignCurrency = cuUSD;
      line->PartnerVAT = QStringLiteral("FR12345678901");
      line->InvoiceReference = QStringLiteral("REF-1");
      line->ListOfInvoicesString = QStringLiteral("F1;F2");
      line->NationalityTransportVehicle = laDE;
      break;
    case 2:
      line->SetIntrastatCode(QStringLiteral("61091000"));
      line->SetAdditionDescription(QStringLiteral("T-shirts"));
      line->Quantity1 = 0.4;
      line->Unit1 = QStringLiteral("kg");
      line->ActionCountry = laCH;
      line->TransactionType = tt21;
      line->Region = QStringLiteral("7");
      line->ModeOfTransport = mtSea;
      line->DeliveryConditions = itEXW;
      line->CountryOrigin = laTR;
      line->CommercialValue = 0.3;
      line->StatisticalValue = 0.3;
      line->PartnerVAT = QStringLiteral("CHE123");
      line->ListOfInvoicesString = QStringLiteral("F3");
      break;
    case 3:
      line->SetIntrastatCode(QStringLiteral("94036010"));
      line->SetAdditionDescription(QStringLiteral("Credit: chairs"));
      line->Quantity1 = 5;
      line->Unit1 = QStringLiteral("kg");
      line->ActionCountry = Country == laFR ? laDE : laFR;
      line->TransactionType = tt11;
      line->ModeOfTransport = mtAir;
      line->DeliveryConditions = itFCA;
      line->CountryOrigin = laDE;
      line->CommercialValue = -120;
      line->StatisticalValue = -120;
      break;
    default:
      line->Quantity1 = 2;
      line->Unit1 = QStringLiteral("kg");
      line->Quantity2 = 1;
      line->Unit2 = QStringLiteral("pce");
      line->ActionCountry = Country == laFR ? laDE : laFR;
      line->TransactionType = tt11;
      line->ModeOfTransport = mtRail;
      line->DeliveryConditions = itCIF;
      line->CountryOrigin = laIT;
      line->CommercialValue = 50;
      line->StatisticalValue = 50;
      break;
  }
  return line;
}

// A return whose list of the country and flow holds the four fixture lines.
inline std::unique_ptr<TIntrastatReturn> FixtureReturn(TCountry Country, TIntrastatReportType ReturnType,
                                                       TDateTime Start = EncodeDate(2014, 3, 1),
                                                       TIntrastatDataSourceFactory Source = {}) {
  auto result = std::make_unique<TIntrastatReturn>(std::move(Source));
  result->SetUserID(7);
  result->SetStartDate(Start);
  result->SetEndDate(IncMonth(Start, 1) - 1);
  result->SetClock(FixtureNow);
  for (int number = 1; number <= 4; ++number) result->Lines(Country, ReturnType).push_back(FixtureLine(Country, number, Start));
  return result;
}

// A golden file of the tests of one sub-folder ("files", "xml") of the Intrastat library.
inline QString GoldenPath(const char* Folder, const QString& Name) {
  return QStringLiteral(DOVRIN_INTRASTAT_SOURCE "/") + QString::fromUtf8(Folder) + QStringLiteral("/tests/data/") + Name;
}

inline QString OutputPath(const QString& Name) { return NewTempFolder(QStringLiteral("out")) + u'/' + Name; }

// The record lines of a written file (CR LF taken off), decoded from its code page.
inline QStringList FileRecords(const QString& FileName) {
  const QByteArray bytes = ReadFileBytes(FileName);
  QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace dovrin::test
