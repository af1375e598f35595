#include "intrastat/files/idep_text_iris_files.h"

#include "foundation/reporting_settings.h"
#include "foundation/text_utils.h"
#include "intrastat/files/intrastat_file_frame.h"
#include "foundation/number_text.h"
#include "intrastat/lines/intrastat_reference_data.h"
#include "platform/exception.h"
#include "reporting_document/binding/reporting_company.h"

#include <QFileInfo>

#include <array>
#include <cmath>

namespace {

constexpr std::array<const char*, 22> kIDEPTitles = {
    "VAT Number PSI (provider of statistical information)", "Nature of transaction A", "Nature of transaction B",
    "Intrastat code", "Goods description", "Partner country", "National region", "Port/Airport", "Net mass",
    "Suppl. units", "Mode of transport", "Invoice value", "Statistical value", "Declarant ref number",
    "Terms of delivery", "Invoice value foreign currency", "Currency code", "Statistical value foreign currency",
    "Country of origin", "Partner VAT", "Procedure", "LocationID"};

bool CountryWithIDEPRegion(TCountry Country) {
  switch (Country) {
    case laBE: case laFR: case laIT: case laPT: case laES: case laDE: case laCZ: return true;
    default: return false;
  }
}

// Mass and invoice value: with the setting, a value from 0 to below 1 counts as 1.
QString IDEPAmount(double Value, QChar Separator) {
  if (Value >= 0 && Value < 1 && ReadGlobalReportingSetting(rsRoundIDEPValuesTo1) == QLatin1String("1")) Value = 1;
  return FormatFixed(Value, 4, Separator);
}

// The VAT number of an IRIS record: without a leading two-letter country code.
QString IRISVATNumber(const QString& VATNumber) {
  const QString prefix = VATNumber.left(2);
  if (prefix.size() == 2)
    for (int c = 0; c < kCountryCount; ++c)
      if (CountryToCode(static_cast<TCountry>(c)) == prefix) return VATNumber.mid(2);
  return VATNumber;
}

QString YearMonth(TDateTime Date) { return SerialToDate(Date).toString(QStringLiteral("yyyyMM")); }

QString RoundedAbsolute(double Value) { return RoundedText(std::fabs(Value)); }

QString Sign(bool Negative) { return Negative ? QStringLiteral("-") : QStringLiteral("+"); }

QString IRISRecordFrom2007(const IIntrastatLine& L, TIntrastatReportType ReturnType) {
  const double q1 = L.GetQuantity1();
  const double q2 = L.GetQuantity2();
  const double cv = L.GetCommercialValue();
  QString r;
  r += TextField(YearMonth(L.GetPeriod()), 6);
  r += ReturnType == it_Sales ? u'7' : u'6';
  r += TextField(IRISVATNumber(L.GetVATNumber()), 12);
  r += ZeroField(QString::number(L.GetLineNumber()), 5);
  r += QStringLiteral("   ");
  r += TextField(CountryToCode(L.GetActionCountry()), 3);
  r += TextField(ModeOfTransportToCode(L.GetModeOfTransport(), laNL), 1);
  r += QStringLiteral("00000");
  r += TextField(GetNatureOfTransactionA(L.GetTransactionType(), laNL), 1);
  r += u' ';
  r += ZeroField(L.GetIntrastatCode(), 8);
  r += QStringLiteral("00");
  r += Sign(q1 < 0 || cv < 0);
  r += ZeroField(q1 == 0 ? QStringLiteral("1") : RoundedAbsolute(q1), 10);
  r += Sign(q2 < 0 || cv < 0);
  r += ZeroField(RoundedAbsolute(q2), 10);
  r += Sign(cv < 0);
  r += ZeroField(RoundedAbsolute(cv), 10);
  r += Sign(L.GetStatisticalValue() < 0);
  r += QStringLiteral("0000000000");
  r += TextField(L.GetInvoiceReference(), 10);
  r += QStringLiteral("    000");
  r += QString(7, u' ');
  return r;
}

QString IRISRecordBefore2007(const IIntrastatLine& L, TIntrastatReportType ReturnType) {
  QString r;
  auto field = [&r](const QString& Value, int Width) {
    r += TextField(Value, Width);
    r += u' ';
  };
  field(YearMonth(L.GetPeriod()), 6);
  field(IRISVATNumber(L.GetVATNumber()), 12);
  field(L.GetInvoiceReference(), 10);
  if (ReturnType == it_Sales) field(QStringLiteral("7"), 1);
  if (ReturnType == it_Purchase) field(QStringLiteral("6"), 1);
  field(L.GetIntrastatCode(), 8);
  field(QString(), 4);
  field(QStringLiteral("00"), 2);
  field(QStringLiteral("00"), 2);
  field(GetNatureOfTransactionA(L.GetTransactionType(), laNL), 1);
  field(CountryToCode(L.GetCountryOrigin()), 2);
  field(CountryToCode(L.GetActionCountry()), 2);
  field(ModeOfTransportToDigit(L.GetModeOfTransport(), L.GetReportCountry()), 1);
  field(QString(), 1);
  field(QString(), 2);
  field(RoundedText(L.GetQuantity1()), 10);
  field(L.GetUnit2(), 10);
  field(CurrencyToCode(L.GetForeignCurrency()).left(1), 1);
  field(RoundedText(L.GetCommercialValue()), 10);
  field(QString(), 10);
  field(L.GetPartnerVAT(), 12);
  field(QString(), 3);
  for (int i = 0; i < 4; ++i) field(QString(), 1);
  return r;
}

TDeliveryConditions DeliveryTerms(const IIntrastatLine& L) {
  return static_cast<TDeliveryConditions>(L.GetDeliveryConditions());
}

QString IDEPRow(const IIntrastatLine& L, TIntrastatReportType ReturnType, TCountry Country,
                IIntrastatReferenceData* Reference, QChar Separator, QString DeclarantReference) {
  const TTransactionType tt = L.GetTransactionType();
  const TCountry rc = L.GetReportCountry();
  const QString code1 = TransactionTypeToCode(tt, 1, ReturnType);
  QString region;
  if (CountryWithIDEPRegion(Country) && !L.GetRegion().isEmpty()) {
    std::unique_ptr<IIntrastatReferenceData> own;
    if (!Reference) {
      own = NewIntrastatReferenceData(QStringLiteral("TIntrastatRegion.GetIDEPValue"));
      Reference = own.get();
    }
    region = Reference->GetRegionIDEPValue(rc, L.GetRegion());
  }
  // The table of every country: a line without delivery terms leaves the column empty.
  const QString terms = L.TermsOfDeliveryCode(rc, L.GetPeriod());
  const int mode = L.GetModeOfTransport();
  const bool port = (Country == laPT || Country == laES) && (mode == mtSea || mode == mtAir);
  const QStringList columns = {
      L.GetVATNumber(),
      Country == laDE ? code1.left(1) : GetNatureOfTransactionA(tt, rc),
      Country == laDE ? code1.mid(1, 1) : GetNatureOfTransactionB(tt, L.HasDeliveryTerms() ? DeliveryTerms(L) : itXXX, rc),
      L.GetIntrastatCode(),
      L.GetAdditionDescription(),
      CountryToCode(L.GetActionCountry()),
      region,
      port ? L.GetHarbour() : QString(),
      IDEPAmount(L.GetQuantity1(), Separator),
      FormatFixed(L.GetQuantity2(), 4, Separator),
      ModeOfTransportToCode(mode, rc),
      IDEPAmount(L.GetCommercialValue(), Separator),
      L.GetStatisticalValue() < 1 ? QString() : FormatFixed(L.GetStatisticalValue(), 4, Separator),
      DeclarantReference,
      terms,
      QString(),
      QString(),
      QString(),
      CountryToCode(L.GetCountryOrigin()),
      L.GetPartnerVAT(),
      GetIntrastatProcedureCode(tt, ReturnType, rc),
      GetIntrastatLocationID(tt, rc)};
  QString row;
  for (const QString& column : columns) {
    row += column;
    row += u'\t';
  }
  return row;
}

}  // namespace

QString IIntrastatLine::GetTitlesAsTextIDEP() const {
  QString text;
  for (const char* title : kIDEPTitles) {
    text += QString::fromLatin1(title);
    text += u'\t';
  }
  return text;
}

QString IIntrastatLine::AsTextIDEP(TIntrastatReportType ReturnType, TCountry Country, IIntrastatReferenceData* Reference,
                                   QChar DecimalSeparator) const {
  return IDEPRow(*this, ReturnType, Country, Reference, DecimalSeparator, IDEPDeclarantReference(Country));
}

QString IIntrastatLine::AsText(TIntrastatReportType ReturnType, TCountry Country, IIntrastatReferenceData* Reference) const {
  return AsTextIDEP(ReturnType, Country, Reference) + GetListOfInvoicesString() + u'\t';
}

QString IIntrastatLine::AsTextIRIS(TIntrastatReportType ReturnType, TDateTime DeclarationDate) const {
  return DeclarationDate >= EncodeDate(2007, 1, 1) ? IRISRecordFrom2007(*this, ReturnType)
                                                   : IRISRecordBefore2007(*this, ReturnType);
}

void TIntrastatIDEPFiles::SaveAsIDEPFile(TCountry Country, TIntrastatReportType ReturnType,
                                         const QString& FileName) const {
  const TIntrastatLineList& lines = WriterLines(FReturn, Country, ReturnType);
  TIntrastatFileText file;
  TNegativeLineSums sums;
  std::unique_ptr<IIntrastatReferenceData> reference;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& line = WriterLine(lines, i);
    if (i == 0) file.Add(line.GetTitlesAsTextIDEP());
    if (line.CommercialValue <= 0 || (line.Quantity1 <= 0 && line.Quantity2 <= 0)) {
      sums.Negative += std::fabs(line.CommercialValue);
      continue;
    }
    sums.Positive += line.CommercialValue;
    if (!reference && CountryWithIDEPRegion(Country) && !line.Region.isEmpty())
      reference = NewIntrastatReferenceData(QStringLiteral("TIntrastatRegion.GetIDEPValue"));
    file.Add(line.AsTextIDEP(ReturnType, Country, reference.get(), u','));
  }
  file.SaveToFile(FileName, Country);
  sums.ShowMessage();
}

bool TIntrastatIDEPFiles::SaveAsTXTFile(TCountry Country, TIntrastatReportType ReturnType, const QString& FileName,
                                        bool& NegativeLinesRemoved, double& SumNegativeValues,
                                        double& SumPositiveValues) const {
  NegativeLinesRemoved = false;
  SumNegativeValues = 0;
  SumPositiveValues = 0;
  if (ReturnType == it_Temp) throw Exception(QStringLiteral("Intrastattype not supported"));
  const TIntrastatLineList& lines = WriterLines(FReturn, Country, ReturnType);
  TIntrastatFileText file;
  const QString name = QFileInfo(QString(FileName).replace(u'\\', u'/')).fileName();
  file.Add(name.left(std::max<qsizetype>(0, name.size() - 4)));
  file.Add(QString());
  const bool leaveOut = Country == laIT || Country == laES || Country == laDE || Country == laHU ||
                        ReturnType == it_Correction;
  std::unique_ptr<IIntrastatReferenceData> reference;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& line = WriterLine(lines, i);
    if (i == 0) file.Add(line.GetTitlesAsTextIDEP());
    const bool negative = line.CommercialValue < 0 && line.StatisticalValue < 0 && !(line.Quantity1 < 0);
    if (negative && leaveOut) {
      NegativeLinesRemoved = true;
      SumNegativeValues += std::fabs(line.CommercialValue);
      continue;
    }
    SumPositiveValues += line.CommercialValue;
    try {
      if (!reference && CountryWithIDEPRegion(Country) && !line.Region.isEmpty())
        reference = NewIntrastatReferenceData(QStringLiteral("TIntrastatRegion.GetIDEPValue"));
      file.Add(line.AsText(ReturnType, Country, reference.get()));
    } catch (const Exception& e) {
      file.Add(QStringLiteral("Could not save line %1: %2 (%3)").arg(i + 1).arg(e.Message(), line.GetIntrastatCode()));
    }
  }
  file.SaveToFile(FileName, Country);
  return false;
}

void TIntrastatIDEPFiles::SaveAsCBSIRISFileNL(TIntrastatReportType ReturnType, const TReportingCompany& CompanyDetails,
                                              const QString& FileName) const {
  const TIntrastatLineList& lines = WriterLines(FReturn, laNL, ReturnType);
  const bool frame = !lines.empty() && FReturn.StartDate() >= EncodeDate(2007, 1, 1);
  TIntrastatFileText file;
  if (frame) {
    QString vat = CompanyDetails.GetVATNumber(laNL)->VATNumber();
    const qsizetype nl = vat.indexOf(QLatin1String("NL"), 0, Qt::CaseInsensitive);
    if (nl >= 0) vat.remove(nl, 2);
    const auto company = CompanyDetails.GetInterface();
    const QDateTime now = SerialToDateTime(FReturn.CurrentDateTime());
    QString header = QStringLiteral("9801");
    header += TextField(vat, 12);
    header += YearMonth(FReturn.StartDate());
    header += TextField(company->Name(), 40);
    header += QStringLiteral("000000");
    header += QString(5, u' ');
    header += now.toString(QStringLiteral("yyyyMMdd"));
    header += now.toString(QStringLiteral("HHmmss"));
    header += TextField(company->Telephone(), 15);
    header += QString(13, u' ');
    file.Add(header);
  }
  for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    file.Add(WriterLine(lines, i).AsTextIRIS(ReturnType, FReturn.StartDate()));
  if (frame) file.Add(QStringLiteral("9899") + QString(111, u' '));
  file.SaveToFile(FileName, laNL);
}

void TIntrastatIDEPFiles::SaveAsCBSIRISZarnFilterFileNL(TIntrastatReportType ReturnType,
                                                        const QString& FileName) const {
  const TIntrastatLineList& lines = WriterLines(FReturn, laNL, ReturnType);
  TIntrastatFileText file;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& L = WriterLine(lines, i);
    QString r = YearMonth(L.Period);
    r += IRISVATNumber(L.VATNumber).rightJustified(12, u' ');
    r += ReturnType == it_Sales ? u'7' : u'6';
    r += PadLeftZeros(L.GetIntrastatCode(), 8);
    r += QStringLiteral("00");
    r += GetNatureOfTransactionA(L.TransactionType, laNL);
    r += CountryToCode(L.ActionCountry).rightJustified(2, u' ');
    r += ModeOfTransportToCode(L.ModeOfTransport, laNL);
    r += PadLeftZeros(L.Quantity1 == 0 ? QStringLiteral("1") : RoundedText(L.Quantity1), 10);
    r += PadLeftZeros(RoundedText(L.Quantity2), 10);
    r += PadLeftZeros(RoundedText(L.CommercialValue), 10);
    r += u'0';
    r += PadLeftZeros(RoundedText(L.CommercialValue), 10);
    file.Add(r);
  }
  file.SaveToFile(FileName, laNL);
}
