#include "foundation/ec_listing_period.h"

namespace {

TECListingFrequencySource& FrequencySource() {
  static TECListingFrequencySource source;
  return source;
}

}  // namespace

void SetECListingFrequencySource(TECListingFrequencySource source) { FrequencySource() = std::move(source); }

QString GetECListingPeriodKey(int companyID, TCountry country, const QString& vatNumber, TDateTime date) {
  TVATNumberECListingFrequency frequency = vnecfNone;
  if (FrequencySource()) {
    try {
      frequency = FrequencySource()(companyID, country);
    } catch (const std::exception&) {
      frequency = vnecfNone;
    }
  }
  return FormatECListingPeriodKey(vatNumber, frequency, date);
}

QString FormatECListingPeriodKey(const QString& vatNumber, TVATNumberECListingFrequency frequency, TDateTime date) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  QString period;
  switch (frequency) {
    case vnecfBiMonthly: period = QStringLiteral("B%1").arg((month + 1) / 2); break;
    case vnecfQuarterly: period = QStringLiteral("Q%1").arg((month + 2) / 3); break;
    case vnecfYear: period = QStringLiteral("Y1"); break;
    default: period = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); break;
  }
  return QStringLiteral("%1_%2_%3").arg(year).arg(period, vatNumber).toUpper();
}

void ParseECListingPeriodKey(const QString& key, QString& rest, TDateTime& startDate, TDateTime& endDate) {
  rest.clear();
  startDate = 0;
  endDate = 0;
  rest = key.mid(8);
  bool ok = false;
  int year = key.left(4).toInt(&ok);
  if (!ok) year = 0;
  const QString period = key.mid(5, 2).toUpper();

  // An impossible date (year 0, month 13) leaves the dates as they are.
  const auto setRange = [&](int firstMonth, int lastMonth) {
    if (!QDate::isValid(year, firstMonth, 1) || !QDate::isValid(year, lastMonth, 1)) return;
    startDate = EncodeDate(year, firstMonth, 1);
    endDate = EncodeDate(year, lastMonth, QDate(year, lastMonth, 1).daysInMonth());
  };
  bool numeric = false;
  const int month = period.toInt(&numeric);
  if (numeric && month != 0) {
    if (month >= 1 && month <= 12) setRange(month, month);
  } else if (period == u"Y1") {
    setRange(1, 12);
  } else if (period.size() == 2 && period.at(0) == u'B' && period.at(1) >= u'1' && period.at(1) <= u'6') {
    const int n = period.at(1).digitValue();
    setRange(2 * n - 1, 2 * n);
  } else if (period.size() == 2 && period.at(0) == u'Q' && period.at(1) >= u'1' && period.at(1) <= u'4') {
    const int n = period.at(1).digitValue();
    setRange(3 * n - 2, 3 * n);
  }
}
