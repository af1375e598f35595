#include "listings/ec_listing/cz_listing_values.h"

#include "foundation/vat_number_parts.h"

#include <cmath>

QString TCZListingValues::FormatVATNumber(const QString& Value) {
  return CleanedVATNumber(Value, QStringLiteral("CZ"), true);
}

QString TCZListingValues::QSTransactionTypeToString(const TICListingLine& QSLine) {
  return QSLine.ListingLineType == iclltTriangulation ? QStringLiteral("2") : QStringLiteral("0");
}

bool TCZListingValues::IsSalesTransaction(const QString& Value) {
  QString text = Value;
  text.remove(u' ');
  return text == u"0";
}

double TCZListingValues::RoundQSListingValue(double Value) { return std::nearbyint(Value); }
