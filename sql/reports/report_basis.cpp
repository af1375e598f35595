#include "sql/reports/report_basis.h"

#include "foundation/text_utils.h"
#include "platform/exception.h"
#include "sql/query_field.h"

TReportBasis::TReportBasis(TActualUserProfile* ActualUser, const QStringList* Filter)
    : _ActualUser(ActualUser), _Filter(Filter) {}

QString TReportBasis::FilterValue(const QString& Name) const {
  if (!_Filter) throw Exception(QStringLiteral("The report has no filter settings"));
  for (const QString& line : *_Filter) {
    const int eq = line.indexOf(u'=');
    if (eq >= 0 && line.left(eq).compare(Name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return QString();
}

bool TReportBasis::FilterApplied() const { return FilterValue(QStringLiteral("ApplyFilter")) == QLatin1String("1"); }

bool TReportBasis::InverseFilter() const { return FilterValue(QStringLiteral("InverseFilter")) == QLatin1String("1"); }

QString TReportBasis::GetAppliedFilterValue() const {
  try {
    return FilterValue(QStringLiteral("Filter"));
  } catch (const Exception&) {
    return QString();
  }
}

QString TReportBasis::ReturnFilterValuesFormatted(TDatabaseType DatabaseType) const {
  QStringList pieces;
  SplitText(GetAppliedFilterValue(), u';', &pieces, true, false);
  const bool inverse = InverseFilter();
  QString result;
  for (int i = 0; i < pieces.size(); ++i) {
    result += QStringLiteral("([Invoice Properties].[Invoice Number] ");
    if (inverse) result += QStringLiteral(" NOT ");
    result += QStringLiteral(" LIKE ") + TQueryField::FormatQuerySearchFieldWildcards(pieces[i], DatabaseType) +
              QStringLiteral(") ");
    if (i + 1 < pieces.size()) result += inverse ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
  }
  return result;
}
