#include "listings/listing_text.h"

QString VATNumberCheckText(TVATNrCheckImages Check, bool CapitalApproved) {
  switch (Check) {
    case viOK: return QStringLiteral("Approved");
    case viNOK: return CapitalApproved ? QStringLiteral("Not Approved") : QStringLiteral("Not approved");
    case viFailed: return QStringLiteral("Failed");
    case viOnlyTechnical: return QStringLiteral("Only technical");
    default: return QString();
  }
}

QString JoinFieldTexts(int Count, const std::function<QString(int)>& Field) {
  QStringList texts;
  for (int i = 1; i <= Count; ++i) texts << Field(i);
  return texts.join(QLatin1Char('\t'));
}

QString LocalListingKindText(TLocalListingLineType ListingLineType) {
  if (ListingLineType == locSales) return QStringLiteral("Sales");
  if (ListingLineType == locPurchases) return QStringLiteral("Purchase");
  return QStringLiteral("Combined");
}

bool SaveListingTXT(const QStringList& Lines, TCountry Country, const QString& FileName, const QString& Caption,
                    const QString& What) {
  if (!SaveListingTextFile(Lines, FileName, TNationalFileEncoder(Country))) return false;
  OfferToOpenSavedFile(Caption,
                       QStringLiteral("The %1 details where successfully saved to: \r\n").arg(What) + FileName +
                           QStringLiteral("\r\n\r\nDo you wish to open the file?"),
                       FileName);
  return true;
}
