#include "listings/ec_listing/listing_type_text.h"

#include "listings/ec_listing/ic_listing_line.h"

namespace {

QString PartAfter(const QString& text, const QString& marker) {
  const qsizetype start = text.indexOf(marker) + marker.size();
  const qsizetype end = text.indexOf(QLatin1Char('/'), start);
  return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

}  // namespace

QString SelectTextForListingType(const QString& Text, TICListingType ListingType) {
  const QString sales = QStringLiteral("S=");
  const QString purchases = QStringLiteral("P=");
  if (!Text.contains(sales) || !Text.contains(purchases)) return Text;
  if (IsSalesListingType(ListingType)) return PartAfter(Text, sales);
  if (IsAcquisitionListingType(ListingType)) return PartAfter(Text, purchases);
  return Text;
}
