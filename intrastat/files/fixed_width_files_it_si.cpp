#include "intrastat/files/fixed_width_files_it_si.h"

#include "foundation/additional_data.h"
#include "foundation/number_utils.h"
#include "foundation/text_utils.h"
#include "intrastat/files/intrastat_file_frame.h"
#include "foundation/number_text.h"
#include "platform/exception.h"
#include "vat_numbers/vat_number_syntax.h"

#include <QFileInfo>

#include <cmath>

namespace {

// An Italian amount: a value below one half (but not 0) counts as 1; rounded, zero-filled.
QString ItalianAmount(double Value, int Width) {
  if (Value != 0 && std::fabs(Value) < 0.5) Value = 1;
  return PadLeftZeros(RoundedText(Value), Width);
}

QString FirstCharacter(const QString& Text) { return Text.isEmpty() ? QStringLiteral(" ") : Text.left(1); }

QString ItalianDeliveryTerms(int Conditions) {
  switch (Conditions) {
    case itFAS: case itFOB: case itFCA: return QStringLiteral("F");
    case itCFR: case itCIF: case itCPT: case itCIP: return QStringLiteral("C");
    case itEXW: return QStringLiteral("E");
    case itDAF: case itDES: case itDEQ: case itDDU: case itDDP: case itDAP: return QStringLiteral("D");
    default: return QStringLiteral(" ");
  }
}

QString ItalianNature(TTransactionType Type) {
  switch (Type) {
    case tt21: return QStringLiteral("2");
    case tt41: return QStringLiteral("4");
    case tt51: return QStringLiteral("5");
    case tt61: case tt90: case ttOtherTransferWithoutOwnerChange: return QStringLiteral("6");
    default: return QStringLiteral("1");
  }
}

QString ItalianCountry(TCountry Country, bool GreeceAsEL) {
  QString code = CountryToCode(Country).toUpper();
  if (GreeceAsEL && code == QLatin1String("GR")) code = QStringLiteral("EL");
  return PadRightSpaces(code, 2);
}

QString Partner(const IIntrastatLine& L) {
  return PadRightSpaces(L.GetPartnerVAT(), 2) + PadRightSpaces(NormalizeVATNumber(L.GetPartnerVAT(), true), 12);
}

QString ItalianGoodsRecord(const IIntrastatLine& L, TIntrastatReportType ReturnType, bool Monthly, int Number) {
  const bool sale = ReturnType == it_Sales;
  QString r = ReturnType == it_Correction ? QStringLiteral("2") : QStringLiteral("1");
  r += PadLeftZeros(QString::number(Number), 5);
  r += Partner(L);
  r += ItalianAmount(L.GetCommercialValue(), 13);
  if (sale && L.GetActionCountry() == laSM)
    return r + u' ' + QString(41, u'0') + QStringLiteral(" 0    ");
  if (ReturnType == it_Purchase)
    r += ItalianAmount(L.GetForeignCurrency() != cuEUR ? L.GetCommercialValueForeignCurrency() : 0, 13);
  r += ItalianNature(L.GetTransactionType());
  r += PadLeftZeros(L.GetIntrastatCode(), 8);
  if (!Monthly) return r;
  r += L.GetQuantity1() < 1 ? ItalianAmount(1, 10) : ItalianAmount(RoundHalfEven64(L.GetQuantity1()), 10);
  r += ItalianAmount(RoundHalfEven64(L.GetQuantity2()), 10);
  r += ItalianAmount(RoundHalfEven64(L.GetStatisticalValue()), 13);
  r += ItalianDeliveryTerms(L.GetDeliveryConditions());
  const QString mode = ModeOfTransportToCode(L.GetModeOfTransport(), laIT);
  if (mode.isEmpty()) throw Exception(QStringLiteral("The Intrastat %1 has no mode of transport.").arg(L.LineCaption()));
  r += mode;
  r += ItalianCountry(L.GetActionCountry(), sale);
  r += sale ? PadRightSpaces(L.GetRegion(), 2) : ItalianCountry(L.GetCountryOrigin(), true);
  if (ReturnType == it_Purchase) r += PadRightSpaces(L.GetRegion(), 2);
  return r;
}

QString ItalianServiceRecord(const IIntrastatLine& L, TIntrastatReportType ReturnType, int Number) {
  QString r = QStringLiteral("3") + PadLeftZeros(QString::number(Number), 5);
  if (ReturnType != it_Sales && ReturnType != it_Purchase) return r;
  r += Partner(L);
  r += ItalianAmount(RoundHalfEven64(L.GetCommercialValue()), 13);
  if (ReturnType == it_Purchase)
    r += ItalianAmount(L.GetForeignCurrency() != cuEUR ? RoundHalfEven64(L.GetCommercialValueForeignCurrency()) : 0, 13);
  r += PadRightSpaces(L.GetInvoiceNr(), 15);
  r += SerialToDate(L.GetInvoiceDate()).toString(QStringLiteral("ddMMyy"));
  r += PadLeftZeros(L.GetServiceCode(), 6);
  r += QStringLiteral("IB");
  r += PadRightSpaces(L.GetPartnerVAT(), 2);
  return r;
}

void Overwrite(QString& Record, int Position, const QString& Text) { Record.replace(Position - 1, Text.size(), Text); }

int IntegerOr1(const QString& Text) {
  int value = 0;
  return TryStrToInt(Text.trimmed(), value) ? value : 1;
}

}  // namespace

void TIntrastatFixedWidthFilesITSI::SaveAsAsciiFileIT(const QStringList* AdditionalData,
                                                      TIntrastatReportType ReturnType, const QString& FileName,
                                                      bool saveScambi) const {
  const auto value = [AdditionalData](const char* Name) {
    return AdditionalDataValue(AdditionalData, QString::fromLatin1(Name));
  };
  const QString declarant = value("EditVatNumber");
  const QString agent = value("EditAgentVATNumber");
  const QString prefix = QStringLiteral("EUROX") + PadLeftZeros(agent.isEmpty() ? declarant : agent, 11) +
                         PadLeftZeros(value("EditReportNumber"), 6);
  const QString periodText = value("DateTimePickerStartDate");
  if (periodText.trimmed().isEmpty())
    throw Exception(QStringLiteral("The start of the period (DateTimePickerStartDate) is missing."));
  const TDateTime periodStart = StrToFloatLenient(periodText);
  const QDate start = SerialToDate(periodStart);
  const bool quarterly = value("RadioGroupPeriodicity") == QLatin1String("1");

  TIntrastatFileText file;
  if (!saveScambi) {
    const QString name = QFileInfo(QString(FileName).replace(u'\\', u'/')).fileName();
    file.Add(QStringLiteral("0CVK") + QString(12, u' ') + PadRightSpaces(name, 12) + QString(12, u' ') +
             PadLeftZeros(value("EditAdministrationCode"), 6) + QString(4, u' ') + PadLeftZeros(declarant, 11) +
             QStringLiteral("     001W") + QStringLiteral("00000"));
  }
  QString header = prefix + QStringLiteral("000000");
  header += ReturnType == it_Sales ? u'C' : ReturnType == it_Purchase ? u'A' : u'D';
  header += YearOfDateToStr(periodStart).right(2);
  header += quarterly ? u'T' : u'M';
  // The quarter of the period start for a quarterly file.
  header += PadLeftZeros(QString::number(quarterly ? (start.month() - 1) / 3 + 1 : start.month()), 2);
  header += PadLeftZeros(declarant, 11);
  header += FirstCharacter(value("ComboBoxFrequencyValue"));
  header += FirstCharacter(value("ComboBoxSpecialCasesValue"));
  header += agent.isEmpty() ? QString(11, u'0') : PadLeftZeros(agent, 11);
  header += QString(5, u'0') + QString(13, u'0') + QStringLiteral("00000") + QString(13, u'0');
  header += QString(5, u'0') + QString(13, u'0') + QStringLiteral("00000") + QString(13, u'0');
  file.Add(header);
  const int headerIndex = static_cast<int>(file.Lines().size()) - 1;

  const TIntrastatLineList& lines = WriterLines(FReturn, laIT, ReturnType);
  for (TIntrastatItemType kind : {itit_Good, itit_Service}) {
    int number = 0;
    qint32 total = 0;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      const TIntrastatLine& line = WriterLine(lines, i);
      if (line.ItemType != kind) continue;
      ++number;
      total += static_cast<qint32>(RoundHalfEven64(line.CommercialValue));
      file.Add(prefix + (kind == itit_Good ? ItalianGoodsRecord(line, ReturnType, !quarterly, number)
                                           : ItalianServiceRecord(line, ReturnType, number)));
    }
    QString& h = file.Lines()[headerIndex];
    Overwrite(h, kind == itit_Good ? 59 : 95, PadLeftZeros(QString::number(number), 5));
    Overwrite(h, kind == itit_Good ? 64 : 100, PadLeftZeros(QString::number(total), 13));
  }
  if (!saveScambi) Overwrite(file.Lines()[0], 71, PadLeftZeros(QString::number(file.Lines().size()), 5));
  file.SaveToFile(FileName, laIT);
}

void TIntrastatFixedWidthFilesITSI::SaveAsAsciiFileSI(const QStringList* AdditionalData,
                                                      TIntrastatReportType ReturnType, const QString& FileName,
                                                      const QString&) const {
  const QString vat = DigitsOf(AdditionalDataValue(AdditionalData, QStringLiteral("EditVATNumber")).trimmed().toUpper());
  const int serial = IntegerOr1(AdditionalDataValue(AdditionalData, QStringLiteral("EditSerialNumber")));
  const int unit = IntegerOr1(AdditionalDataValue(AdditionalData, QStringLiteral("EditOrganizationUnit")));
  const QDate start = SerialToDate(FReturn.StartDate());
  const QString flow = ReturnType == it_Sales ? QStringLiteral("A") : ReturnType == it_Purchase ? QStringLiteral("D") : QStringLiteral(" ");
  const QString yy = PadLeftZeros(QString::number(start.year()), 2);
  const QString mm = PadLeftZeros(QString::number(start.month()), 2);
  const QString vat8 = PadLeftZeros(vat.left(8), 8);
  const QString unit3 = PadLeftZeros(QString::number(unit), 3);

  // The header counts the items the file holds, so the lines are chosen first.
  const TIntrastatLineList& lines = WriterLines(FReturn, laSI, ReturnType);
  TNegativeLineSums sums;
  std::vector<const TIntrastatLine*> written;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& line = WriterLine(lines, i);
    if (sums.Take(line)) written.push_back(&line);
  }
  const int n = static_cast<int>(written.size());
  const int g = (n + 998) / 999;

  TIntrastatFileText file;
  file.Add(QStringLiteral("000000000000000000100") + PadLeftZeros(QString::number(start.year()), 4) +
           PadLeftZeros(QString::number(serial), 6) + PadLeftZeros(QString::number(n + g), 6) +
           PadLeftZeros(QString::number(g), 6) + PadLeftZeros(QString::number(n), 6) + QStringLiteral("SI") +
           PadLeftZeros(vat.left(12), 12) + unit3 + QStringLiteral("SI47730811000") +
           SerialToDateTime(FReturn.CurrentDateTime()).toString(QStringLiteral("yyyyMMddHHmmss")) + u'1' +
           QString(56, u' '));
  const QString declaration = flow + vat8 + unit3 + yy + mm + QStringLiteral("01") + PadLeftZeros(QString::number(serial), 3);
  int group = 0;
  for (int item = 1; item <= n; ++item) {
    const IIntrastatLine& L = *written[static_cast<std::size_t>(item - 1)];
    if ((item - 1) % 999 == 0) {
      ++group;
      const int rest = n - 999 * (group - 1);
      file.Add(PadLeftZeros(QString::number(item), 6) + QStringLiteral("001") +
               PadLeftZeros(QString::number(group), 6) + QStringLiteral("000") + declaration + QStringLiteral("SI") +
               vat8 + unit3 + PadLeftZeros(QString::number(start.year()), 4) + mm +
               (rest > 999 ? QStringLiteral("9990") : PadLeftZeros(QString::number(rest), 3) + u'1') +
               QString(17, u' ') + QStringLiteral("ISIT") + QString(67, u' '));
    }
    QString r = PadLeftZeros(QString::number(item), 6) + QStringLiteral("002") + PadLeftZeros(QString::number(group), 6) +
                PadLeftZeros(QString::number(L.GetLineNumber()), 3) + declaration;
    r += PadRightSpaces(CountryToCode(L.GetCountryOrigin()), 2);
    r += PadRightSpaces(L.TermsOfDeliveryCode(laSI, FReturn.StartDate()), 3);
    r += u' ';
    r += PadRightSpaces(GetNatureOfTransactionA(L.GetTransactionType(), laSI), 1);
    r += u' ';
    r += PadRightSpaces(ModeOfTransportToCodeNLFR(L.GetModeOfTransport(), laNL), 1);
    r += PadRightSpaces(L.GetIntrastatCode(), 8);
    r += u' ';
    if (ReturnType == it_Sales) r += QStringLiteral("  ");
    if (ReturnType == it_Purchase) r += PadRightSpaces(CountryToCode(L.GetCountryOrigin()), 2);
    for (double amount : {L.GetQuantity1(), L.GetQuantity2(), L.GetCommercialValue(), L.GetStatisticalValue()})
      r += PadLeftZeros(GeneralNumberText(amount), 15);
    r += QString(31, u' ');
    file.Add(r);
  }
  sums.ShowMessage();
  file.SaveToFile(FileName, laSI);
}
