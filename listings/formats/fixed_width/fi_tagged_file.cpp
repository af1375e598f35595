#include "listings/formats/fixed_width/fi_tagged_file.h"

#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "listings/formats/fixed_width/declarant_company.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString Cents(double value) {
  QString text = FormatFixed(value, 2);
  text.remove(QLatin1Char('.'));
  return text;
}

QString MonthYear(TDateTime date) { return FormatDateTime(QStringLiteral("m/yyyy"), date); }

QString LineTypeCode(const TICListingLine& line) {
  if (line.ListingLineType == iclltTriangulation) return QStringLiteral("3");
  if (line.ListingLineType == iclltService || line.ListingLineType == iclltServiceReversed) return QStringLiteral("4");
  return QString();
}

QString Block(std::initializer_list<std::pair<const char*, QString>> fields) {
  QString text;
  for (const auto& [code, value] : fields) text += QLatin1String(code) + QLatin1Char(':') + value + kLineEnd;
  return text;
}

QString HeaderBlock(const QString& businessID, int lineCount, double total, TDateTime startDate) {
  return Block({{"000", QStringLiteral("VSRALVYV")},
                {"010", FormatFinnishBusinessID(businessID)},
                {"053", MonthYear(startDate)},
                {"098", QStringLiteral("1")},
                {"101", Cents(total)},
                {"001", QString::number(lineCount)}});
}

QString LineBlock(const TICListingLine& line, int number) {
  return Block({{"102", line.VATNumber.left(2).toUpper()},
                {"103", line.VATNumber.mid(2).toUpper()},
                {"210", Cents(line.Amount)},
                {"104", LineTypeCode(line)},
                {"009", QString::number(number)}});
}

QString CorrectionBlock(const TICListingLine& line, int number) {
  const QString country = line.VATNumber.left(2).toUpper();
  const QString vatNumber = line.VATNumber.mid(2).toUpper();
  return Block({{"102", country},
                {"103", vatNumber},
                {"210", Cents(line.AmountBeforeCorrection)},
                {"104", LineTypeCode(line)},
                {"453", MonthYear(line.CorrectionDate)},
                {"402", country},
                {"403", vatNumber},
                {"410", Cents(line.Amount)},
                {"404", LineTypeCode(line)},
                {"009", QString::number(number)}});
}

}  // namespace

QString FormatFinnishBusinessID(const QString& BusinessID) {
  QString id = BusinessID.trimmed();
  id.remove(QStringLiteral("FI"), Qt::CaseInsensitive);
  if (id.contains(QLatin1Char('-')) || id.size() < 8) return id;
  return id.left(7) + QLatin1Char('-') + id.mid(7, 1);
}

void AppendFinnishFile(TECListing& Listing, const TDialogValues& Values, QStringList& FixedFormatData) {
  const TDeclarantCompany declarant = TDeclarantCompany::Load(Listing.UserID());
  const QString key = QStringLiteral("1,5,6,7|2|3");
  std::vector<const TICListingLine*> lines;
  std::vector<const TICListingLine*> corrections;
  const int grouped = Listing.GetNumberOfLines(laFI, key, rtNormal, 2);
  for (int i = 1; i <= grouped; ++i) {
    const TICListingLine* line = Listing.GetLine(laFI, i, key, rtNormal, 2);
    (line->CorrectionType == iclctCorrection ? corrections : lines).push_back(line);
  }
  int parts = 0;
  auto appendPart = [&](const std::vector<const TICListingLine*>& part, bool correction) {
    if (part.empty()) return;
    const QString businessID =
        correction ? declarant.VATNumber(laFI) : Values.Value(QStringLiteral("txtBusinessID"));
    const qsizetype start = FixedFormatData.size();
    double total = 0;
    int number = 0;
    for (const TICListingLine* line : part) {
      ++number;
      FixedFormatData << (correction ? CorrectionBlock(*line, number) : LineBlock(*line, number));
      total += line->Amount;
    }
    FixedFormatData.insert(start, HeaderBlock(businessID, number, total, Listing.StartDate()));
    ++parts;
  };
  appendPart(lines, false);
  appendPart(corrections, true);
  if (parts > 0) FixedFormatData << QStringLiteral("999:") + QString::number(parts) + kLineEnd;
}
