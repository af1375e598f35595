#include "listings/formats/xml/nl_returns.h"

#include "foundation/country.h"
#include "foundation/date_format.h"
#include "listings/message_clock.h"
#include "vat_numbers/vat_number_syntax.h"

QString TNLReturns::GUIDDigits() {
  QString digits = MessageGUID().mid(2, 32);
  digits.remove(QLatin1Char('-'));
  return digits.toUpper();
}

QString TNLReturns::GenerateMessageID() { return GUIDDigits().left(11); }

QString TNLReturns::GenerateVATReturnsMessageID() { return QStringLiteral("OB-") + GUIDDigits().left(8); }

QString TNLReturns::FormatVATNumber(const QString& VATNumber) {
  QString number = VATNumber.toUpper();
  for (int c = kFirstCountry; c <= kLastCountry; ++c) {
    const TCountry country = static_cast<TCountry>(c);
    const QString code = country == laGR ? QStringLiteral("EL") : CountryToCode(country);
    if (code.isEmpty()) continue;
    const qsizetype at = number.indexOf(code);
    if (at < 0) continue;
    number.remove(at, 2);
    break;
  }
  return NormalizeVATNumber(number, false);
}

QString TNLReturns::ConvertDateToTimeSpan(TDateTime ADate) {
  int y = 0, m = 0, d = 0;
  DecodeDate(ADate, y, m, d);
  return FormatDateTime(QStringLiteral("yy"), ADate) + QString::number((m - 1) / 3 + 1).rightJustified(2, QLatin1Char('0'));
}
