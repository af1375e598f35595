#include "listings/formats/delimited/ec_listing_delimited_files.h"

#include "foundation/constants.h"
#include "foundation/currency.h"
#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "listings/dialog_values.h"
#include "listings/formats/fixed_width/ec_listing_fixed_format.h"
#include "listings/listing_file.h"
#include <unordered_set>


namespace {

std::vector<const TICListingLine*> GroupedLines(TECListing& listing, TCountry country, const QString& key) {
  std::vector<const TICListingLine*> lines;
  const int count = listing.GetNumberOfLines(country, key, rtNormal, 0);
  for (int i = 1; i <= count; ++i) lines.push_back(listing.GetLine(country, i, key, rtNormal, 0));
  return lines;
}

bool IsServiceLine(const TICListingLine& line) {
  return line.ListingLineType == iclltService || line.ListingLineType == iclltServiceReversed;
}

QStringList GermanFile(const TECListing& listing) {
  QStringList lines{QStringLiteral("Laenderkennzeichen,USt-IdNr.,Betrag(Euro),Dreiecksgeschaeft")};
  int y = 0, m = 0, d = 0;
  DecodeDate(listing.StartDate(), y, m, d);
  for (int i = 1; i <= listing.GetNumberOfLines(laDE); ++i) {
    const TICListingLine& line = *listing.GetLine(laDE, i);
    QString code = QStringLiteral("L");
    if (line.ListingLineType == iclltTriangulation) code = QStringLiteral("D");
    else if (y >= 2010 && IsServiceLine(line)) code = QStringLiteral("S");
    lines << line.VATNumber.left(2) + QLatin1Char(',') + line.VATNumber.mid(2) + QLatin1Char(',') +
                 FormatFixed(line.Amount, 0) + QLatin1Char(',') + code;
  }
  return lines;
}

// The phone number with its first "(0)" removed, keeping only digits, "+" and "-".
QString CleanPhoneNumber(QString phone) {
  const qsizetype zero = phone.indexOf(QStringLiteral("(0)"));
  if (zero >= 0) phone.remove(zero, 3);
  QString clean;
  for (QChar c : phone) {
    if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-')) clean += c;
  }
  return clean;
}

QStringList SwedishFile(const TECListing& listing, const TDialogValues& values) {
  QString declarant = values.Value(QStringLiteral("EditVATNumber"));
  declarant.remove(QStringLiteral("SE"), Qt::CaseInsensitive);
  QString period;
  if (values.IsChosen(QStringLiteral("cbQuarterlyDeclaration"))) {
    period = QLatin1Char('-') + QString::number(values.IndexPlusOne(QStringLiteral("cboQuarter"))).left(1);
  } else {
    period = QString::number(values.IndexPlusOne(QStringLiteral("cboMonth"))).rightJustified(2, QLatin1Char('0'));
  }
  QStringList lines{QStringLiteral("SKV574008;")};
  lines << declarant.right(12) + QLatin1Char(';') + values.Value(QStringLiteral("EditReturnYear")).mid(2, 2) + period +
               QLatin1Char(';') + values.Value(QStringLiteral("EditContactName")).left(35) + QLatin1Char(';') +
               CleanPhoneNumber(values.Value(QStringLiteral("EditPhoneNumber"))).left(17) + QLatin1Char(';') +
               values.Value(QStringLiteral("EditEMail"));
  // One line per partner, moved to the end each time one of its lines is met.
  for (int i = 1; i <= listing.GetNumberOfLines(laSE); ++i) {
    const TICListingLine& line = *listing.GetLine(laSE, i);
    double goods = 0, triangulation = 0, services = 0;
    const QString prefix = line.VATNumber.toUpper() + QLatin1Char(';');
    for (qsizetype k = lines.size() - 1; k >= 2; --k) {
      if (!lines[k].toUpper().startsWith(prefix)) continue;
      const QStringList items = lines[k].split(QLatin1Char(';'));
      auto read = [&](int n) { return n < items.size() && !items[n].trimmed().isEmpty() ? StrToFloatLenient(items[n].trimmed()) : 0.0; };
      goods = read(1);
      triangulation = read(2);
      services = read(3);
      lines.removeAt(k);
      break;
    }
    const double amount = StrToFloatLenient(FormatFloatPoint(line.Amount, 0));
    if (line.ListingLineType == iclltTriangulation) triangulation += amount;
    else if (IsServiceLine(line)) services += amount;
    else goods += amount;
    lines << line.VATNumber + QLatin1Char(';') + GeneralNumberText(goods) + QLatin1Char(';') + GeneralNumberText(triangulation) +
                 QLatin1Char(';') + GeneralNumberText(services) + QLatin1Char(';');
  }
  return lines;
}

QStringList RomanianFile(TECListing& listing, const TDialogValues& values) {
  double supplied = 0, acquired = 0, triangular = 0, servicesSupplied = 0, servicesAcquired = 0;
  std::unordered_set<QString> partners;
  QStringList lines;
  const std::vector<const TICListingLine*> grouped = GroupedLines(listing, laRO, QStringLiteral("1,5,6,7|2|3"));
  for (const TICListingLine* line : grouped) {
    partners.insert(line->VATNumber.toUpper());
    const bool acquisition = IsAcquisitionListingType(line->ListingType);
    QString code;
    if (line->ListingLineType == iclltTriangulation) {
      const bool sale = line->ListingType == icltSales;
      code = sale ? QStringLiteral("T") : QStringLiteral("A");
      (sale ? triangular : acquired) += line->CalculateSumForGroupingKey(QStringLiteral("2"), 0);
    } else if (IsServiceLine(*line)) {
      code = acquisition ? QStringLiteral("S") : QStringLiteral("P");
      (acquisition ? servicesAcquired : servicesSupplied) += line->CalculateSumForGroupingKey(QStringLiteral("3"), 0);
    } else {
      code = acquisition ? QStringLiteral("A") : QStringLiteral("L");
      (acquisition ? acquired : supplied) += line->CalculateSumForGroupingKey(QStringLiteral("1+5+6+7"), 0);
    }
    lines << HashEnclosed(line->VATNumber.left(2)) + QLatin1Char(',') + HashEnclosed(line->VATNumber.mid(2)) + QLatin1Char(',') +
                 HashEnclosed(IsSalesListingType(line->ListingType) ? line->Name : line->SupplierName) + QLatin1Char(',') +
                 HashEnclosed(code) + QLatin1Char(',') + FormatFixed(line->Amount, 0);
  }
  int month = 0;
  if (!TryStrToInt(values.Value(QStringLiteral("ComboBoxMonth")), month)) month = 0;
  const int pages = static_cast<int>(RoundAwayFromZero(static_cast<long double>(grouped.size()) / 30));
  QStringList amounts;
  for (double sum : {supplied, acquired, triangular, servicesSupplied, servicesAcquired,
                     supplied + acquired + triangular + servicesSupplied + servicesAcquired}) {
    amounts << FormatFixed(sum, 0);
  }
  lines.insert(0, QStringLiteral("390,") + values.Value(QStringLiteral("EditVATNumber")) + QLatin1Char(',') +
                      QString::number(month + 1).rightJustified(2, QLatin1Char('0')) + QLatin1Char(',') +
                      values.Value(QStringLiteral("EditYear")) + QLatin1Char(',') +
                      (values.IsChosen(QStringLiteral("CheckBoxCorrection")) ? QStringLiteral("#X#,") : QStringLiteral("##,")) +
                      QString::number(pages) + QLatin1Char(',') + QString::number(partners.size()) + QLatin1Char(',') +
                      amounts.join(QLatin1Char(',')));
  return lines;
}

}  // namespace

void SaveAsCSVDK(TECListing& Listing, TCountry Country, const QStringList* AdditionalData, const QString& FileName) {
  const TDialogValues values(AdditionalData);
  const QString declarant = TDKReturns::FormatVATNumber(values.Value(QStringLiteral("EditVATNumber")));
  const QString end = FormatDateTime(QStringLiteral("yyyy-mm-dd"), values.Date(QStringLiteral("DateTimePickerEndDate")));
  const bool separateCountry = Listing.StartDate() >= EncodeDate(2011, 6, 1);
  QStringList lines{QStringLiteral("0,") + declarant.right(8) + QStringLiteral(",LISTE,,,,,,")};
  const std::vector<const TICListingLine*> grouped = GroupedLines(Listing, Country, QStringLiteral("1,2,3,5,6,7"));
  double total = 0;
  int i = 0;
  for (const TICListingLine* line : grouped) {
    const QString partner = separateCountry ? line->VATNumber.left(2) + QLatin1Char(',') + line->VATNumber.mid(2) + QLatin1Char(',')
                                            : line->VATNumber + QLatin1Char(',');
    lines << QStringLiteral("2,") + QString::number(++i) + QLatin1Char(',') + end + QLatin1Char(',') + declarant + QLatin1Char(',') +
                 partner + RoundedText(line->CalculateSumForGroupingKey(QStringLiteral("1+5+6+7"), 0)) + QLatin1Char(',') +
                 RoundedText(line->CalculateSumForGroupingKey(QStringLiteral("2"), 0)) + QLatin1Char(',') +
                 RoundedText(line->CalculateSumForGroupingKey(QStringLiteral("3"), 0));
    total += line->Amount;
  }
  lines << QStringLiteral("10,") + QString::number(grouped.size()) + QLatin1Char(',') + RoundedText(total) + QStringLiteral(",,,,,,");
  SaveListingTextFileOrRaise(lines, FileName, TNationalFileEncoder(Country));
}

void SaveAsCSV(TECListing& Listing, TCountry Country, const QStringList* AdditionalData, const QString& FileName) {
  const TDialogValues values(AdditionalData);
  switch (Country) {
    case laDK: SaveAsCSVDK(Listing, Country, AdditionalData, FileName); break;
    case laDE: SaveListingTextFileOrRaise(GermanFile(Listing), FileName, TNationalFileEncoder(laDE)); break;
    // The Swedish tax agency's file is read as ISO 8859-1.
    case laSE:
      SaveListingTextFileOrRaise(SwedishFile(Listing, values), FileName, TNationalFileEncoder::ForCodePage(kLatin1CodePage));
      break;
    case laRO: SaveListingTextFileOrRaise(RomanianFile(Listing, values), FileName, TNationalFileEncoder(laRO)); break;
    default: break;
  }
}
