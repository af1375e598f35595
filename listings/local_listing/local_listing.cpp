#include "listings/local_listing/local_listing.h"

#include "foundation/additional_data.h"
#include "foundation/country_collection.h"
#include "foundation/language.h"
#include "foundation/listing_queries.h"
#include "foundation/number_text.h"
#include "foundation/reporting_settings.h"
#include "foundation/returns_formatting.h"
#include "foundation/text_utils.h"
#include "listings/listing_file.h"
#include "listings/listing_text.h"
#include "listings/local_listing/rcsl_bulk_file.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "vat_numbers/vat_number_syntax.h"
#include <unordered_set>


namespace {

// The digits of a VAT number: normalised, then everything before its first digit removed.
QString NumberDigits(const QString& vatNumber) {
  QString digits = NormalizeVATNumber(vatNumber, false);
  while (!digits.isEmpty() && !digits[0].isDigit()) digits.remove(0, 1);
  return digits;
}

}  // namespace

void TLocalListingLine::Assign(const TLocalListingLine& Line) {
  if (&Line == this) return;
  const QString nameCheck = NameCheck;
  const TVATNrCheckImages check = VATNumberCheck;
  *this = Line;
  NameCheck = nameCheck;
  VATNumberCheck = check;
}

QString TLocalListingLine::GetFieldAsText(int FieldNumber) const {
  switch (FieldNumber) {
    case 1: return VATNumberCustomer;
    case 2: return GeneralNumberText(TotalSalesAmount);
    case 3: return GeneralNumberText(AmountExclVAT);
    case 4: return GeneralNumberText(AmountVAT);
    case 5: return ListingLineType == locSales ? QStringLiteral("Out") : QStringLiteral("In");
    case 6: return VATNumberCheckText(VATNumberCheck);
    case 7: return Name;
    case 8: return NameCheck;
    default: return QString();
  }
}

QString TLocalListingLine::GetFieldTitle(int FieldNumber) const {
  switch (FieldNumber) {
    case 1: return QStringLiteral("VAT Number");
    case 2: return QStringLiteral("Total Amount");
    case 3: return QStringLiteral("Total Amount Excl VAT");
    case 4: return QStringLiteral("Total Amount VAT");
    case 5: return QStringLiteral("In/Out");
    case 6: return QStringLiteral("VAT Nr Check");
    case 7: return QStringLiteral("Name");
    case 8: return QStringLiteral("Name (check)");
    default: return QString();
  }
}

QString TLocalListingLine::GetFieldTitles() const {
  return JoinFieldTexts(GetNumberOfFields(), [&](int i) { return GetFieldTitle(i); });
}

QString TLocalListingLine::AsText() const {
  return JoinFieldTexts(GetNumberOfFields(), [&](int i) { return GetFieldAsText(i); });
}

void TLocalListing::CalculateListing(IListingProgress* Progress, TLocalListingLineType ListingLineType,
                                     TCountry Country) {
  TLocalListingLineList& lines = Lines(Country);
  lines.clear();
  StartListingProgress(Progress, QStringLiteral(" Retrieving Local %1 Listing Data for ").arg(LocalListingKindText(ListingLineType)) +
                                     GetCountryName(Country, 3));
  if (UserID() == -1) return;
  std::unique_ptr<IListingQueries> queries = CreateListingQueries();
  std::vector<std::unique_ptr<TLocalListingRecord>> rows;
  queries->GetDocumentsAndLocalListing(UserID(), StartDate(), EndDate(), rows, Country, ListingLineType);
  MergeListingRows(
      rows, lines, Progress,
      [](const TLocalListingLine& line, const TLocalListingRecord& row) {
        return line.VATNumberCustomer == row.VATNumberCustomer && line.ListingLineType == row.ListingLineType &&
               line.TransactionDateMonth == row.TransactionDateMonth && line.TransactionDateYear == row.TransactionDateYear;
      },
      [](TLocalListingLine& line, const TLocalListingRecord& row) {
        line.TotalSalesAmount += row.TotalValue;
        line.AmountVAT += row.TotalVAT;
        line.AmountExclVAT += row.TotalValueExclVAT;
      },
      [](const TLocalListingRecord& row) {
        auto line = std::make_unique<TLocalListingLine>();
        line->VATNumberCustomer = row.VATNumberCustomer;
        line->TotalSalesAmount = row.TotalValue;
        line->AmountVAT = row.TotalVAT;
        line->AmountExclVAT = row.TotalValueExclVAT;
        line->ListingLineType = row.ListingLineType;
        line->Name = row.Name;
        line->NameID = row.NameID;
        line->Zip = row.ZIP;
        line->TransactionDateMonth = row.TransactionDateMonth;
        line->TransactionDateYear = row.TransactionDateYear;
        return line;
      });
}

int TLocalListing::GetNumberOfLines(TCountry Country) const { return ListingLines.Count(Country); }

TLocalListingLine* TLocalListing::GetLine(TCountry Country, int Index) const { return ListingLines.At(Country, Index); }

void TLocalListing::AddLine(TCountry Country, std::unique_ptr<TLocalListingLine> ListingLine) {
  ListingLines.Add(Country, std::move(ListingLine));
}

void TLocalListing::RemoveLine(TCountry Country, int Index) {
  TLocalListingLineList& lines = Lines(Country);
  if (Index >= 1 && Index <= static_cast<int>(lines.size())) lines.erase(lines.begin() + (Index - 1));
}

void TLocalListing::DeleteLine(TCountry Country, const TLocalListingLine& ListingLine) {
  TLocalListingLineList& lines = Lines(Country);
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    const TLocalListingLine& line = **it;
    if (line.VATNumberCustomer == ListingLine.VATNumberCustomer &&
        line.TotalSalesAmount == ListingLine.TotalSalesAmount && line.AmountVAT == ListingLine.AmountVAT &&
        line.AmountExclVAT == ListingLine.AmountExclVAT) {
      lines.erase(it);
      return;
    }
  }
  throw ListIndexError(-1);
}

void TLocalListing::ChangeVATNumber(TCountry Country, int LineIndex, const QString&, const QString& NewVATNumber) {
  TLocalListingLine* target = GetLine(Country, LineIndex);
  target->VATNumberCustomer = NewVATNumber;
  std::vector<int> merged;
  for (int i = 1; i <= GetNumberOfLines(Country); ++i) {
    if (i == LineIndex) continue;
    const TLocalListingLine* other = GetLine(Country, i);
    if (other->VATNumberCustomer.toUpper() != NewVATNumber.toUpper()) continue;
    target->AmountExclVAT += other->AmountExclVAT;
    target->AmountVAT += other->AmountVAT;
    target->TotalSalesAmount += other->TotalSalesAmount;
    merged.push_back(i);
  }
  for (size_t k = 0; k < merged.size(); ++k) RemoveLine(Country, merged[k] - static_cast<int>(k));
}

bool TLocalListing::SaveAsTXT(TCountry Country, const QString& FileName) const {
  const QStringList text = ListingTextLines(
      FileName, Lines(Country), [](const TLocalListingLine& l) { return l.GetFieldTitles(); },
      [](const TLocalListingLine& l) { return l.AsText(); });
  return SaveListingTXT(text, Country, FileName, QStringLiteral("Local Listing TXT Saved"), QStringLiteral("local Listing"));
}

void TLocalListing::GetInCSV(TCountry Country, const QStringList* AdditionalData, QStringList& FixedFormatData) const {
  if (Country == laGB) {
    std::vector<TRCSLBulkLine> bulk;
    for (const auto& line : Lines(laGB)) bulk.push_back({line->VATNumberCustomer, line->TransactionDateMonth, line->AmountExclVAT});
    AppendRCSLBulkFile(AdditionalData, bulk, FixedFormatData);
  } else if (Country == laRO) {
    GetRomanianFile(AdditionalData, FixedFormatData);
  }
}

void TLocalListing::GetRomanianFile(const QStringList* AdditionalData, QStringList& FixedFormatData) const {
  auto value = [&](const char* name) { return AdditionalDataValue(AdditionalData, QString::fromLatin1(name)); };
  QString reprCountry, reprNumber;
  TReturnsFormattingUtils::SplitVATNumber(value("EditReprVATNumber"), reprCountry, reprNumber);
  QStringList header;
  header << TReturnsFormattingUtils::SetStringLength(value("EditDeclarationYear"), QLatin1Char('0'), 4, true)
         << QStringLiteral("#S") + TReturnsFormattingUtils::SetStringLength(value("EditDeclarationSemester"),
                                                                             QLatin1Char('0'), 1, true) +
                QLatin1Char('#')
         << QStringLiteral("##") << QStringLiteral("##") << NumberDigits(value("EditVATNumber"))
         << HashEnclosed(value("EditName")) << HashEnclosed(value("EditAddress")) << HashEnclosed(value("EditTelephone"))
         << HashEnclosed(value("EditFax")) << HashEnclosed(value("EditEmail")) << HashEnclosed(value("EditDeclarant"))
         << QStringLiteral("##") << HashEnclosed(reprCountry) << reprNumber << HashEnclosed(value("EditReprName"))
         << HashEnclosed(value("EditReprAddress")) << HashEnclosed(value("EditReprTelephone"))
         << HashEnclosed(value("EditReprFax")) << HashEnclosed(value("EditReprEmail"));
  FixedFormatData << QStringLiteral(" 2 ") << header.join(QLatin1Char(','));

  const TLocalListingLineList& lines = Lines(laRO);
  std::unique_ptr<IListingQueries> queries;
  std::unordered_set<QString> seen;
  for (const auto& line : lines) {
    const QString& number = line->VATNumberCustomer;
    if (!number.startsWith(QLatin1String("RO")) || !seen.insert(number).second) continue;
    if (!queries) queries = CreateListingQueries();
    QString name = queries->GetCompanyName(number);
    if (name.isEmpty()) name = queries->GetSupplierName(number);
    if (name.isEmpty() && number.size() < 12) name = queries->GetSupplierName(number.left(2) + QLatin1Char('0') + number.mid(2));
    if (!name.isEmpty()) FixedFormatData << NumberDigits(number) + QLatin1Char(',') + HashEnclosed(name);
  }
  auto amounts = [&](bool purchases) {
    for (const auto& line : lines) {
      if ((line->ListingLineType == locPurchases) != purchases) continue;
      if (!line->VATNumberCustomer.startsWith(QLatin1String("RO"))) continue;
      FixedFormatData << NumberDigits(line->VATNumberCustomer) + QLatin1Char(',') + FormatFixed(line->TotalSalesAmount, 2) +
                             QLatin1Char(',') + FormatFixed(line->AmountExclVAT, 2) + QLatin1Char(',') +
                             FormatFixed(line->AmountVAT, 2);
    }
  };
  FixedFormatData << QStringLiteral("STOP1");
  amounts(false);
  FixedFormatData << QStringLiteral("STOP2");
  amounts(true);
}

QString TLocalLisingHelper::GetLocalListingDateCriterium(TCountry aCountry) {
  return LocalListingDateColumn(aCountry);
}
