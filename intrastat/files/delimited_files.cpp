#include "intrastat/files/delimited_files.h"

#include "foundation/additional_data.h"
#include "foundation/text_utils.h"
#include "intrastat/files/intrastat_file_frame.h"
#include "foundation/number_text.h"
#include "platform/exception.h"
#include "reporting_document/binding/reporting_company.h"

#include <cmath>

namespace {

// Each field followed by the separator.
QString Terminated(const QStringList& Fields, QChar Separator) {
  QString text;
  for (const QString& field : Fields) {
    text += field;
    text += Separator;
  }
  return text;
}

// The country of origin of a purchase; nothing of a sale; no field at all for other flows.
void AddOriginField(QStringList& Fields, const IIntrastatLine& L, TIntrastatReportType ReturnType) {
  if (ReturnType == it_Purchase)
    Fields << CountryToCode(L.GetCountryOrigin());
  else if (ReturnType == it_Sales)
    Fields << QString();
}

QString CzechLine(const IIntrastatLine& L, TIntrastatReportType ReturnType) {
  const int year = SerialToDate(L.GetPeriod()).year();
  const bool isNew = year > 2011;
  const QString code = L.GetIntrastatCode();
  const bool special = code == QLatin1String("99500000");
  const TCountry rc = L.GetReportCountry();
  const double mass = std::fabs(L.GetQuantity1());
  QString netMass;
  if (year <= 2010)
    netMass = FormatFixed(mass, 0);
  else if (year == 2011)
    netMass = FormatFixed(mass, 3);
  else if (special)
    netMass.clear();
  else if (code.startsWith(QLatin1String("2844")) || code.startsWith(QLatin1String("2716")))
    netMass = QStringLiteral("0.001");
  else if (mass < 1)
    netMass = FormatFixed(mass, 3);
  else
    netMass = FormatFixed(static_cast<double>(RoundHalfEven64(mass)), 3);
  QString units;
  if (year <= 2010)
    units = QStringLiteral("0");
  else if (!special)
    units = L.GetUnit2().isEmpty() ? QStringLiteral("0.000") : FormatFixed(std::fabs(L.GetQuantity2()), 3);
  QString description = L.GetAdditionDescription();
  description.replace(u';', u',');
  return Terminated(
      {CountryToCode(L.GetActionCountry()), isNew ? QString() : L.GetRegion(),
       special || (isNew && ReturnType == it_Sales) ? QString() : CountryToCode(L.GetCountryOrigin()),
       special ? QString() : GetNatureOfTransactionA(L.GetTransactionType(), laCZ),
       special ? QString() : ModeOfTransportToCode(L.GetModeOfTransport(), rc),
       special ? QString() : L.TermsOfDeliveryCode(rc, L.GetPeriod()),
       special ? QStringLiteral("MZ") : L.GetCommercialValue() <= 0 ? QStringLiteral("NN") : QStringLiteral("ST"), code,
       QString(), isNew ? QString() : description, netMass, units, FormatFixed(std::fabs(L.GetCommercialValue()), 0),
       isNew ? QString() : FormatFixed(std::fabs(L.GetStatisticalValue()), 0), QString(), QString()},
      u';');
}

QString SpanishLine(const IIntrastatLine& L, TIntrastatReportType ReturnType) {
  const TCountry rc = L.GetReportCountry();
  QString region = L.GetRegion();
  if (region.size() == 1) region.prepend(u'0');
  QStringList fields = {CountryToCode(L.GetActionCountry()), region, L.TermsOfDeliveryCode(rc, L.GetPeriod()),
                        QStringLiteral("11"), ModeOfTransportToCode(L.GetModeOfTransport(), rc), L.GetHarbour(),
                        L.GetIntrastatCode()};
  AddOriginField(fields, L, ReturnType);
  fields << QStringLiteral("1") << FormatFixed(L.GetQuantity1(), 2, u',')
         << (L.GetQuantity2() != 0 ? FormatFixed(L.GetQuantity2(), 2, u',') : QString())
         << FormatFixed(L.GetCommercialValue(), 2, u',') << FormatFixed(L.GetStatisticalValue(), 2, u',');
  return Terminated(fields, u';');
}

QString FinnishLine(const IIntrastatLine& L, TIntrastatReportType ReturnType) {
  const bool first = L.GetLineNumber() == 1;
  QStringList fields = {first ? L.GetVATNumber() : QString(),
                        first ? SerialToDate(L.GetPeriod()).toString(QStringLiteral("yyyyMM")) : QString(),
                        first ? (ReturnType == it_Sales ? QStringLiteral("2") : QStringLiteral("1")) : QString(),
                        QString(),
                        L.GetIntrastatCode(),
                        GetNatureOfTransactionA(L.GetTransactionType(), laFI),
                        CountryToCode(L.GetActionCountry())};
  AddOriginField(fields, L, ReturnType);
  fields << ModeOfTransportToCode(L.GetModeOfTransport(), L.GetReportCountry()) << FormatFixed(L.GetQuantity1(), 0)
         << (L.GetQuantity2() != 0 ? FormatFixed(L.GetQuantity2(), 0) : QString())
         << FormatFixed(L.GetCommercialValue(), 0) << FormatFixed(L.GetStatisticalValue(), 0);
  return Terminated(fields, u';');
}

QString PolishLine(const IIntrastatLine& L) {
  const TCountry rc = L.GetReportCountry();
  QString description = L.GetAdditionDescription();
  description.replace(u';', u' ');
  return QStringList{description,
                     CountryToCode(L.GetActionCountry()),
                     L.TermsOfDeliveryCode(rc, L.GetPeriod()),
                     GetNatureOfTransactionA(L.GetTransactionType(), rc),
                     L.GetIntrastatCode(),
                     ModeOfTransportToCode(L.GetModeOfTransport(), rc),
                     CountryToCode(L.GetCountryOrigin()),
                     FormatFixed(L.GetQuantity1(), 0),
                     FormatFixed(L.GetQuantity2(), 0),
                     FormatFixed(L.GetCommercialValue(), 0),
                     FormatFixed(L.GetStatisticalValue(), 0)}
      .join(u';');
}

QString SlovakLine(const IIntrastatLine& L, TIntrastatReportType ReturnType) {
  const TCountry rc = L.GetReportCountry();
  const QString code = TransactionTypeToCode(L.GetTransactionType(), 1, ReturnType);
  QStringList fields = {L.GetIntrastatCode(), L.GetAdditionDescription(), CountryToCode(L.GetActionCountry()),
                        FormatFixed(L.GetCommercialValue(), 2), L.TermsOfDeliveryCode(rc, L.GetPeriod()),
                        ModeOfTransportToCode(L.GetModeOfTransport(), rc)};
  AddOriginField(fields, L, ReturnType);
  fields << L.GetRegion() << FormatFixed(L.GetQuantity1(), 0) << code.left(1) << code.mid(1, 1) << L.GetUnit1();
  return Terminated(fields, u';');
}

// A declarant's VAT number as the files carry it: blanks, points and dashes removed. An empty
// number would leave the file without its declarant: it is refused.
QString CleanedVATNumber(const QString& VATNumber) {
  QString number = VATNumber;
  RemoveChar(number, u' ');
  RemoveChar(number, u'.');
  RemoveChar(number, u'-');
  return number;
}

void RequireVATNumber(const QString& Number, const QString& Control) {
  if (Number.isEmpty())
    throw Exception(QStringLiteral("The declarant's VAT number (%1) is missing; the Intrastat file needs it.").arg(Control));
}

QString AbsoluteRoundedDigits(double Value, bool OneWhenZero) {
  const std::int64_t rounded = RoundHalfEven64(std::fabs(Value));
  if (rounded == 0) return OneWhenZero ? QStringLiteral("1") : QString();
  return QString::number(rounded);
}

}  // namespace

QString IIntrastatLine::AsTextCSV(TIntrastatReportType ReturnType) const {
  switch (GetReportCountry()) {
    case laCZ: return CzechLine(*this, ReturnType);
    case laES: return SpanishLine(*this, ReturnType);
    case laFI: return FinnishLine(*this, ReturnType);
    case laPL: return PolishLine(*this);
    case laSK: return SlovakLine(*this, ReturnType);
    default: return QString();
  }
}

QString IIntrastatLine::AsTextCSVEE(TIntrastatReportType, const QStringList& ExtraInfo, TDateTime Moment) const {
  const TCountry rc = GetReportCountry();
  auto extra = [&ExtraInfo](int Index) { return Index < ExtraInfo.size() ? ExtraInfo.at(Index) : QString(); };
  const QString currency = CurrencyToCode(GetCountryCurrency(laEE, GetPeriod()));
  QStringList fields = {SerialToDateTime(Moment < 0 ? Now() : Moment).toString(QStringLiteral("yyyyMMddHHmmss")),
                        extra(0),
                        extra(1),
                        extra(2),
                        extra(3),
                        QString::number(GetLineNumber()),
                        TermsOfDeliveryCode(rc, GetPeriod()),
                        QString(),
                        ModeOfTransportToCode(GetModeOfTransport(), rc) + u'0',
                        CountryToCode(GetActionCountry()),
                        GetNatureOfTransactionA(GetTransactionType(), rc),
                        CountryToCode(GetCountryOrigin()),
                        GetIntrastatCode(),
                        FormatFixed(GetQuantity1(), 3),
                        FormatFixed(GetQuantity2(), 3),
                        GetQuantity2() != 0 ? GetUnit2() : QStringLiteral("ZZZ"),
                        FormatFixed(GetCommercialValue(), 3),
                        currency,
                        FormatFixed(GetStatisticalValue(), 3),
                        currency};
  for (int i = 0; i < 10; ++i) fields << QString();
  fields << GetAdditionDescription() << GetInvoiceReference() << extra(6) << extra(4) << extra(5) << extra(7);
  return Terminated(fields, u';');
}

QString IIntrastatLine::AsTextCSVGB(TIntrastatReportType) const {
  QString value = AbsoluteRoundedDigits(GetCommercialValue(), true);
  return Terminated({GetIntrastatCode(), value, TermsOfDeliveryCode(laGB, GetPeriod()),
                     GetCommercialValue() <= 0 ? QStringLiteral("16") : GetNatureOfTransactionA(GetTransactionType(), laGB),
                     AbsoluteRoundedDigits(GetQuantity1(), true), AbsoluteRoundedDigits(GetQuantity2(), false),
                     CountryToCode(GetActionCountry()), QString()},
                    u',');
}

QString IIntrastatLine::AsTextCSVHU(TIntrastatReportType ReturnType) const {
  return Terminated({GetIntrastatCode(), TransactionTypeToCode(GetTransactionType(), 4, ReturnType), IncotermCode(),
                     ModeOfTransportToCode(GetModeOfTransport(), laHU), CountryToCode(GetActionCountry()),
                     ReturnType == it_Purchase ? CountryToCode(GetCountryOrigin()) : QString(),
                     FormatFixed(GetQuantity1(), 0), GetQuantity2() != 0 ? FormatFixed(GetQuantity2(), 0) : QString(),
                     FormatFixed(GetCommercialValue(), 0), FormatFixed(GetStatisticalValue(), 0)},
                    u';');
}

void TIntrastatDelimitedFiles::SaveLinesAsCSV(TCountry Country, TIntrastatReportType ReturnType,
                                              const QString& FileName, const QStringList& Header) const {
  const TIntrastatLineList& lines = WriterLines(FReturn, Country, ReturnType);
  TIntrastatFileText file;
  file.Lines() << Header;
  TNegativeLineSums sums;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& line = WriterLine(lines, i);
    if (sums.Take(line)) file.Add(line.AsTextCSV(ReturnType));
  }
  file.SaveToFile(FileName, Country);
  sums.ShowMessage();
}

void TIntrastatDelimitedFiles::SaveAsCSVFileCZ(TIntrastatReportType ReturnType, const QString& FileName,
                                               const QString& VATNumber) const {
  const QString vat = CleanedVATNumber(VATNumber).mid(2);
  RequireVATNumber(vat, QStringLiteral("VAT number"));
  const QDate start = SerialToDate(FReturn.StartDate());
  const QString flow = ReturnType == it_Sales ? QStringLiteral("2") : ReturnType == it_Purchase ? QStringLiteral("1") : QString();
  const QString prefix = QStringLiteral("%1;%2;%3;%4;")
                             .arg(start.month(), 2, 10, QLatin1Char('0'))
                             .arg(start.year())
                             .arg(vat, flow);
  const TIntrastatLineList& lines = WriterLines(FReturn, laCZ, ReturnType);
  TIntrastatFileText file;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    QString record = prefix + WriterLine(lines, i).AsTextCSV(ReturnType);
    record.remove(u'"');
    record.remove(u'\'');
    file.Add(record);
  }
  file.SaveToFile(FileName, laCZ);
}

void TIntrastatDelimitedFiles::SaveAsTXTFileEE(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                                               const QString& FileName) const {
  const QDate start = SerialToDate(FReturn.StartDate());
  const QString registration =
      CleanedVATNumber(AdditionalDataValue(AdditionalData, QStringLiteral("EditRegistrationNumber")));
  RequireVATNumber(registration, QStringLiteral("EditRegistrationNumber"));
  const QStringList extraInfo = {QString::number(start.year()).rightJustified(4, u'0'),
                                 QStringLiteral("%1").arg(start.month(), 2, 10, QLatin1Char('0')),
                                 ReturnType == it_Sales ? QStringLiteral("L") : QStringLiteral("S"),
                                 registration,
                                 AdditionalDataValue(AdditionalData, QStringLiteral("EditContactPerson")),
                                 AdditionalDataValue(AdditionalData, QStringLiteral("EditRegistrationNumberThirdParty")),
                                 AdditionalDataValue(AdditionalData, QStringLiteral("EditRemarks")),
                                 AdditionalDataValue(AdditionalData, QStringLiteral("EditReportingUnit"))};
  const TDateTime moment = FReturn.CurrentDateTime();
  const TIntrastatLineList& lines = WriterLines(FReturn, laEE, ReturnType);
  TIntrastatFileText file;
  file.Add(QStringLiteral(
      "kp;aasta;kuu;voog;ev_rn;kirje;tarne;koht;transa;liige;tehing;riik;cn;neto;kogus;myh;kaups;kaupv;stats;statv;"
      "ht1s;ht1v;ht2s;ht2v;ht3s;ht3v;ht4s;ht4v;ht5s;ht5v;kaup;lisakood;m2rkus;t2itja;de_nr;yxus"));
  TNegativeLineSums sums;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& line = WriterLine(lines, i);
    if (sums.Take(line)) file.Add(line.AsTextCSVEE(ReturnType, extraInfo, moment));
  }
  file.SaveToFile(FileName, laEE);
  sums.ShowMessage();
}

void TIntrastatDelimitedFiles::SaveAsCSVFileES(TIntrastatReportType ReturnType, const QString& FileName) const {
  SaveLinesAsCSV(laES, ReturnType, FileName, {});
}

void TIntrastatDelimitedFiles::SaveAsCSVFileFI(TIntrastatReportType ReturnType, const QString& FileName) const {
  SaveLinesAsCSV(laFI, ReturnType, FileName,
                 {QStringLiteral("Tiedonantaja;Jakso;Suunta;Asiamies;CN8;Kauppa;Jäsenmaa;Alkuperä-maa;Kuljetus-muoto;"
                                 "Nettopaino;Lisäyksiköt;Laskutus-arvo euroissa;Tilastoarvo euroissa;Viite;")});
}

void TIntrastatDelimitedFiles::SaveAsCSVFilePL(TIntrastatReportType ReturnType, const QString& FileName) const {
  SaveLinesAsCSV(laPL, ReturnType, FileName, {});
}

void TIntrastatDelimitedFiles::SaveAsCSVFileSK(TIntrastatReportType ReturnType, const QString& FileName) const {
  SaveLinesAsCSV(laSK, ReturnType, FileName,
                 {QStringLiteral("CN8code;goodsdescription;msconsdestcode;invoicedamount;todcode;modeoftransportcode;"
                                 "countryoforigincode;regioncode;netmass;natureoftransactionacode;"
                                 "natureoftransactionbcode;quantityinsu;")});
}

void TIntrastatDelimitedFiles::SaveAsCSVFileGB(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                                               const QString& FileName) const {
  TReportingCompany company;
  FReturn.NewDataSource()->GetCompany(FReturn.UserID(), company);
  QString vat = company.GetVATNumber(laGB)->VATNumber();
  if (vat.startsWith(QLatin1String("GB"))) vat.remove(0, 2);
  const QString version = SerialToDate(FReturn.StartDate()).year() < 2010 ? QStringLiteral("CSV01") : QStringLiteral("CSV02");
  const TIntrastatLineList& lines = WriterLines(FReturn, laGB, ReturnType);
  TIntrastatFileText file;
  const QString agentID = AdditionalDataValue(AdditionalData, QStringLiteral("EditIdentificationNumber"));
  const QString agentName = AdditionalDataValue(AdditionalData, QStringLiteral("EditThirdPartyDeclarantName"));
  if (!agentID.trimmed().isEmpty() || !agentName.trimmed().isEmpty())
    file.Add(QStringList{QStringLiteral("A"), agentID,
                         AdditionalDataValue(AdditionalData, QStringLiteral("EditAgentBranchID")), agentName, QString(),
                         QString(), QString(), QString(), version}
                 .join(u','));
  QStringList trader = {QStringLiteral("T"), vat, QStringLiteral("000"), company.GetInterface()->Name(),
                        lines.empty() ? QStringLiteral("N") : QStringLiteral("X")};
  switch (ReturnType) {
    case it_Sales: trader << QStringLiteral("D"); break;
    case it_Purchase: trader << QStringLiteral("A"); break;
    case it_Correction: trader << QStringLiteral("C"); break;
    default: break;
  }
  trader << SerialToDate(FReturn.CurrentDateTime()).toString(QStringLiteral("ddMMyy"))
         << SerialToDate(FReturn.StartDate()).toString(QStringLiteral("MMyy")) << version;
  file.Add(trader.join(u','));
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) file.Add(WriterLine(lines, i).AsTextCSVGB(ReturnType));
  file.SaveToFile(FileName, laGB);
}

void TIntrastatDelimitedFiles::SaveAsCSVFileHU(const QStringList* AdditionalData, TIntrastatReportType ReturnType,
                                               const QString& FileName) const {
  QString vat = CleanedVATNumber(AdditionalDataValue(AdditionalData, QStringLiteral("EditRegistrationNumber")));
  vat.remove(QLatin1String("HU"), Qt::CaseInsensitive);
  vat = vat.left(8);
  RequireVATNumber(vat, QStringLiteral("EditRegistrationNumber"));
  const QDate start = SerialToDate(FReturn.StartDate());
  const TIntrastatLineList& lines = WriterLines(FReturn, laHU, ReturnType);
  QStringList records;
  TNegativeLineSums sums;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& line = WriterLine(lines, i);
    if (sums.Take(line))
      records << QString::number(records.size() + 1) + u';' + line.AsTextCSVHU(ReturnType);
  }
  TIntrastatFileText file;
  // The header counts the lines the file holds.
  file.Add(Terminated({QStringLiteral("02"), vat,
                       AdditionalDataValue(AdditionalData, QStringLiteral("EditRegistrationNumberThirdParty")),
                       AdditionalDataValue(AdditionalData, QStringLiteral("EditContactPerson")),
                       AdditionalDataValue(AdditionalData, QStringLiteral("EditEmail")),
                       AdditionalDataValue(AdditionalData, QStringLiteral("EditTelephone")),
                       AdditionalDataValue(AdditionalData, QStringLiteral("EditFax")),
                       SerialToDate(FReturn.CurrentDateTime()).toString(QStringLiteral("yyyy.MM.dd")),
                       ReturnType == it_Sales ? QStringLiteral("2010") : QStringLiteral("2012"),
                       QString::number(start.year()), QStringLiteral("%1").arg(start.month(), 2, 10, QLatin1Char('0')),
                       QString::number(records.size())},
                      u';'));
  file.Lines() << records;
  file.SaveToFile(FileName, laHU);
  sums.ShowMessage();
}
