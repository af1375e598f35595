#include "listings/ec_listing/ec_listing.h"

#include "foundation/language.h"
#include "listings/ec_listing/listing_file_import.h"
#include "listings/ec_listing/listing_type_text.h"
#include "listings/listing_file.h"
#include "listings/listing_text.h"
#include "platform/exception.h"
#include "platform/user_interface.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {

QString Normalized(const QString& text) { return text.trimmed().toUpper(); }

bool IsSpanishCountry(TCountry country) {
  return country == laES || country == lrESGC || country == lrESAN || country == lrESCM || country == lrESNV;
}

void ShowProgress(IListingProgress* progress, int position) {
  if (!progress) return;
  progress->SetBarPosition(position);
  ProcessPendingMessages();
}

// The part of a new line that an existing line must share to absorb it: partner (or invoice),
// listing type, line type, both correction kinds and, for correct rows, the correction key. The
// correction period is checked on the candidates.
struct TMatchKey {
  QString Partner;
  QString SupplierName;
  QString InvoiceNumber;
  QString CorrectionKey;
  double InvoiceDay = 0;
  int Kinds = 0;
  bool operator==(const TMatchKey& other) const {
    return Kinds == other.Kinds && InvoiceDay == other.InvoiceDay && Partner == other.Partner &&
           SupplierName == other.SupplierName && InvoiceNumber == other.InvoiceNumber && CorrectionKey == other.CorrectionKey;
  }
};

struct TMatchKeyHash {
  size_t operator()(const TMatchKey& key) const noexcept {
    return qHashMulti(0, key.Partner, key.SupplierName, key.InvoiceNumber, key.CorrectionKey, key.Kinds);
  }
};

TMatchKey MatchKey(TCountry country, const TICListingLine& line, const QString& normalizedVATNumber) {
  TMatchKey key;
  if (IsICListingPerInvoice(country, line.ListingType)) {
    key.Partner = Normalized(line.SupplierInvoiceNumber);
    key.SupplierName = Normalized(line.SupplierName);
    key.InvoiceDay = std::floor(line.InvoiceDate);
    key.InvoiceNumber = line.InvoiceNumber;
  } else {
    key.Partner = normalizedVATNumber;
  }
  key.Kinds = ((line.ListingType * 16 + line.ListingLineType) * 16 + line.CorrectionType) * 16 + line.CorrectionLineType;
  if (line.CorrectionLineType == icllctCorrectionCorrect) key.CorrectionKey = line.CorrectionKey;
  return key;
}

// Merges lines into one country's list. The key of a line is taken when it enters the list, so
// that every row of one invoice keeps meeting the line it started, also after the line has
// gathered the invoice numbers of the rows it absorbed.
class TListingMerger {
 public:
  TListingMerger(TCountry country, TICListingLineList& lines, qsizetype rows) : country_(country), lines_(lines) {
    first_.reserve(rows);
    next_.reserve(rows);
    lines_.reserve(rows);
  }

  void Add(std::unique_ptr<TICListingLine> line) {
    const QString vatNumber = Normalized(line->VATNumber);
    const TMatchKey key = MatchKey(country_, *line, vatNumber);
    const auto found = first_.find(key);
    // The lines of one key are chained in list order, so the first that matches absorbs the row.
    int last = -1;
    for (int i = found == first_.end() ? -1 : found->second; i >= 0; last = i, i = next_[i]) {
      TICListingLine& existing = *lines_[i];
      if (line->CorrectionLineType != icllctCorrectionCorrect &&
          !(existing.CorrectionPeriod && existing.CorrectionPeriod->IsInPeriod(line->CorrectionDate))) {
        continue;
      }
      existing.Amount += line->Amount;
      existing.Amount2 += line->Amount2;
      existing.AmountReversed += line->AmountReversed;
      existing.AmountReversed2 += line->AmountReversed2;
      existing.AggregatedLinesCount += 1;
      existing.InvoiceNumber += QLatin1Char(';') + line->InvoiceNumber;
      existing.SupplierInvoiceNumber += QLatin1Char(';') + line->SupplierInvoiceNumber;
      return;
    }
    const int index = static_cast<int>(lines_.size());
    if (last < 0) first_.emplace(key, index);
    else next_[last] = index;
    next_.push_back(-1);
    line->VATNumber = vatNumber;
    lines_.push_back(std::move(line));
  }

 private:
  TCountry country_;
  TICListingLineList& lines_;
  std::unordered_map<TMatchKey, int, TMatchKeyHash> first_;  // the first line of each key
  std::vector<int> next_;        // per line, the next line of its key, -1 for none
};

// A delta row that was turned into a normal line: its later original and correct rows are left out.
QString DeltaKey(const QString& vatNumber, TICListingLineType lineType, TDateTime correctionDate,
                 TICListingType listingType, const QString& company) {
  return vatNumber + QChar(0x1F) + QString::number(lineType) + QChar(0x1F) + QString::number(correctionDate, 'g', 17) +
         QChar(0x1F) + QString::number(listingType) + QChar(0x1F) + company;
}

QString DeltaCompany(TCountry country, const TICListingLineRecord& row) {
  if (IsICListingPerInvoice(country, row.ICListingType)) return row.SupplierInvoiceNumber;
  if (IsSalesListingType(row.ICListingType)) return row.Name;
  return row.SupplierName;
}

std::unique_ptr<TICListingLine> LineOfRow(const TICListingLineRecord& row) {
  auto line = std::make_unique<TICListingLine>();
  line->ListingType = row.ICListingType;
  line->ListingLineType = row.ICListingLineType;
  line->VATNumber = row.VATNumber;
  line->Name = row.Name;
  line->NameID = row.NameID;
  line->Amount = row.Amount;
  line->AmountReversed = row.AmountVATReversed;
  line->Amount2 = row.AmountTaxableBasisOtherCurrency;
  line->AmountReversed2 = row.AmountVATReversedOtherCurrency;
  line->Currency = row.Currency;
  line->Currency2 = row.Currency2;
  line->InvoiceNumber = row.InvoiceNumber;
  line->SupplierName = row.SupplierName;
  line->SupplierID = row.SupplierID;
  line->SupplierInvoiceNumber = row.SupplierInvoiceNumber;
  line->InvoiceDate = row.InvoiceDate;
  line->ParentFileID = row.ParentFileID;
  line->CorrectionDate = row.CorrectionDate;
  line->CorrectionKey = row.CorrectionKey;
  return line;
}

bool AskToConvertDeltaLines() {
  TMessageDialogRequest request;
  request.Caption = QStringLiteral("Process data...");
  request.Text = QStringLiteral("WARNING: Delta line(s) found without original line!\n\r"
                                "Do you wish to convert these lines to non-correction lines?");
  request.DlgType = mtWarning;
  request.Buttons = ButtonSet({mbYes, mbNo});
  request.DefaultButton = mbYes;
  request.ButtonCaptions = {QStringLiteral("&Yes"), QStringLiteral("&No")};
  return ShowMessageDialog(request) == mrYes;
}

}  // namespace

TECListing::TECListing() = default;
TECListing::~TECListing() = default;

TICListingLineList& TECListing::Lines(TCountry Country) { return ListingLines[Country]; }
const TICListingLineList& TECListing::Lines(TCountry Country) const { return ListingLines[Country]; }

void TECListing::CalculateListingNew(IListingProgress* Progress, TICListingType ListingType,
                                     TVATReturnDisplayType DisplayType, TCountry ListCountry, bool ActiveXIntegration) {
  CalculateListingNew(Progress, ListingType, DisplayType, ListCountry, -1, -1, ActiveXIntegration);
}

void TECListing::CalculateListingNew(IListingProgress* Progress, TICListingType ListingType,
                                     TVATReturnDisplayType DisplayType, TCountry ListCountry,
                                     TDateTime CorrectionPeriodStartDate, TDateTime CorrectionPeriodEndDate,
                                     bool ActiveXIntegration) {
  TICListingLineList& lines = Lines(ListCountry);
  lines.clear();
  InvalidateGroupedLines();
  StartListingProgress(Progress, QStringLiteral(" Retrieving ") + ICListingTypeToStr(ListingType) + QStringLiteral(" Data for ") +
                                     GetCountryName(ListCountry, 3));
  EnableButtonSaveAs = true;
  if (UserID() == -1) return;

  std::unique_ptr<IListingQueries> queries = CreateListingQueries();
  std::vector<std::unique_ptr<TDocumentQuarterlySales>> documents;
  queries->GetDocumentsAndQuarterlySales(UserID(), StartDate(), EndDate(), documents, ListingType, DisplayType,
                                         ListCountry, CorrectionPeriodStartDate, CorrectionPeriodEndDate);
  if (Progress) {
    Progress->SetBarMaximum(static_cast<int>(documents.size()));
    ProcessPendingMessages();
  }

  qsizetype rowCount = 0;
  for (const auto& document : documents) rowCount += static_cast<qsizetype>(document->QuarterlySales.size());
  TListingMerger merger(ListCountry, lines, rowCount);
  std::unordered_set<QString> deltaLines;
  bool asked = false;
  bool convert = false;
  int documentNumber = 0;
  for (const auto& document : documents) {
    for (const auto& row : document->QuarterlySales) {
      if (ListCountry == laPT && row->ICListingLineType == iclltServiceReversed) continue;
      const bool deltaWithoutOriginal = IsSpanishCountry(ListCountry) &&
                                        row->CorrectionLineType == icllctCorrectionDelta &&
                                        !queries->OriginalQuarterlySalesFound(UserID(), ListCountry, row->CorrectionKey);
      if (deltaWithoutOriginal && !asked) {
        asked = true;
        convert = AskToConvertDeltaLines();
        if (!convert) EnableButtonSaveAs = false;
      }
      std::unique_ptr<TICListingLine> line = LineOfRow(*row);
      if (deltaWithoutOriginal && convert) {
        deltaLines.insert(DeltaKey(row->VATNumber, row->ICListingLineType, row->CorrectionDate, row->ICListingType,
                                   DeltaCompany(ListCountry, *row)));
        line->CorrectionType = iclctNone;
        line->CorrectionLineType = icllctNone;
      } else {
        line->CorrectionType = row->CorrectionType;
        line->CorrectionLineType = row->CorrectionLineType;
      }
      if (!line->CorrectionKey.isEmpty()) {
        line->CorrectionPeriod = line->CorrectionKey.size() >= 6 && line->CorrectionKey[5] == QLatin1Char('Q')
                                     ? TQuarterlyPeriod::Create(line->CorrectionDate)
                                     : TMonthlyPeriod::Create(line->CorrectionDate);
      }
      if (line->CorrectionLineType != icllctNone && line->CorrectionLineType != icllctCorrectionDelta &&
          !deltaLines.empty() &&
          deltaLines.count(DeltaKey(line->VATNumber, line->ListingLineType, line->CorrectionDate, line->ListingType,
                                       DeltaCompany(ListCountry, *row)))) {
        continue;
      }
      merger.Add(std::move(line));
    }
    ShowProgress(Progress, ++documentNumber);
  }

  // Each delta line gathers the original and the corrected amounts of its correction key.
  std::unordered_map<QString, std::vector<const TICListingLine*>> corrections;
  for (const auto& line : lines) {
    if (line->CorrectionLineType == icllctCorrectionOriginal || line->CorrectionLineType == icllctCorrectionCorrect) {
      corrections[line->CorrectionKey].push_back(line.get());
    }
  }
  for (const auto& delta : lines) {
    if (delta->CorrectionLineType != icllctCorrectionDelta) continue;
    const auto found = corrections.find(delta->CorrectionKey);
    if (found == corrections.end()) continue;
    for (const TICListingLine* other : found->second) {
      if (other->CorrectionLineType == icllctCorrectionOriginal) {
        delta->AddToOriginalAmount(other->ListingLineType, other->Amount);
      } else {
        delta->AddToCorrectAmount(other->ListingLineType, other->Amount);
      }
    }
  }

  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::unique_ptr<TICListingLine>& line) {
                               return line->Amount == 0 && line->CorrectionType == iclctNone;
                             }),
              lines.end());

  if (ActiveXIntegration) {
    std::vector<TECListingHandOverRow> rows;
    rows.reserve(lines.size());
    for (const auto& line : lines) {
      rows.push_back({line->Amount, line->VATNumber, line->ListingLineType,
                      ICListingLineTypeToStr(line->ListingLineType), line->WriteToText()});
    }
    SetActiveXTableName(queries->StoreECListInTempTable(UserID(), ListCountry, rows));
  }
}

int TECListing::GetCorrectionECListingCount(int CompanyID, TCountry Country, TICListingType ListingType,
                                            TDateTime aStartDate, TDateTime aEndDate) const {
  if (UserID() == -1) return 0;
  return CreateListingQueries()->CountECListingCorrections(UserID(), CompanyID, aStartDate, aEndDate, ListingType,
                                                           Country);
}

int TECListing::GetNumberOfLines(TCountry Country) const { return ListingLines.Count(Country); }

TICListingLine* TECListing::GetLine(TCountry Country, int Index) const { return ListingLines.At(Country, Index); }

int TECListing::GetNumberOfLines(TCountry Country, const QString& GroupingKey, TRoundingTypes RoundingType,
                                 int NumberOfDecimals) {
  if (GroupingKey.isEmpty()) return GetNumberOfLines(Country);
  return static_cast<int>(GetGroupedLines(Country, GroupingKey, RoundingType, NumberOfDecimals).size());
}

TICListingLine* TECListing::GetLine(TCountry Country, int Index, const QString& GroupingKey,
                                    TRoundingTypes RoundingType, int NumberOfDecimals) {
  if (GroupingKey.isEmpty()) return GetLine(Country, Index);
  const std::vector<TICListingLine*>& grouped = GetGroupedLines(Country, GroupingKey, RoundingType, NumberOfDecimals);
  if (Index < 1 || Index > static_cast<int>(grouped.size())) throw ListIndexError(Index - 1);
  return grouped[Index - 1];
}

void TECListing::ClearGroupedLines() {
  GroupedListingLines.clear();
  GroupedLineIndex.clear();
  GroupedLineView.clear();
}

const std::vector<TICListingLine*>& TECListing::GetGroupedLines(TCountry ACountry, const QString& aGroupingKey,
                                                                TRoundingTypes RoundingType, int NumberOfDecimals) {
  if (FGroupedLinesValid && ACountry == LastGroupingCountry && aGroupingKey == LastGroupingKey &&
      RoundingType == LastRoundingType && NumberOfDecimals == LastNumberOfDecimals) {
    return GroupedLineView;
  }
  LastGroupingCountry = ACountry;
  LastGroupingKey = aGroupingKey;
  LastRoundingType = RoundingType;
  LastNumberOfDecimals = NumberOfDecimals;
  ClearGroupedLines();
  AddGroupedLines(ACountry, aGroupingKey, icltSales, RoundingType, NumberOfDecimals);
  AddGroupedLines(ACountry, aGroupingKey, icltAcquisition, RoundingType, NumberOfDecimals);
  GroupedLineView.reserve(GroupedListingLines.size());
  for (const TGroupedLine& grouped : GroupedListingLines) GroupedLineView.push_back(grouped.Line.get());
  FGroupedLinesValid = true;
  return GroupedLineView;
}

void TECListing::AddGroupedLines(TCountry ACountry, const QString& aGroupingKey, TICListingType aListingType,
                                 TRoundingTypes RoundingType, int NumberOfDecimals) {
  const QString part = SelectTextForListingType(aGroupingKey, aListingType);
  QStringList groups = part.split(QLatin1Char('|'));
  for (QString& group : groups) group = group.trimmed();
  const bool bySupplierInvoice = part.contains(QLatin1String("_SUPINV"));
  for (const auto& line : Lines(ACountry)) {
    if (line->ListingType != aListingType) continue;
    const QString lineType = QString::number(line->ListingLineType);
    QString group;
    for (const QString& candidate : groups) {
      if (candidate.contains(lineType)) {
        group = candidate;
        break;
      }
    }
    if (group.isEmpty()) continue;
    QString key = QStringLiteral("%1@%2@%3@%4@%5@%6")
                      .arg(group, QString::number(line->ListingType), QString::number(line->CorrectionLineType),
                           QString::number(line->CorrectionType), line->CorrectionKey, line->VATNumber);
    if (bySupplierInvoice) key += QLatin1Char('@') + line->SupplierInvoiceNumber;
    const QString folded = key.toCaseFolded();
    const auto found = GroupedLineIndex.find(folded);
    if (found != GroupedLineIndex.end()) {
      GroupedListingLines[found->second].Line->Add(*line, RoundingType, 6);
      continue;
    }
    auto grouped = std::make_unique<TICListingLine>();
    grouped->Assign(*line);
    grouped->ClearGroupedSumAmounts(RoundingType, 6);
    grouped->Amount = RoundValue(grouped->Amount, RoundingType, NumberOfDecimals);
    grouped->Amount2 = RoundValue(grouped->Amount2, RoundingType, NumberOfDecimals);
    grouped->AmountReversed = RoundValue(grouped->AmountReversed, RoundingType, NumberOfDecimals);
    grouped->AmountReversed2 = RoundValue(grouped->AmountReversed2, RoundingType, NumberOfDecimals);
    grouped->AmountBeforeCorrection = RoundValue(grouped->AmountBeforeCorrection, RoundingType, NumberOfDecimals);
    const int firstType = group[0].digitValue();
    if (firstType >= 0 && firstType < kICListingLineTypeCount) {
      grouped->ListingLineType = static_cast<TICListingLineType>(firstType);
    }
    GroupedLineIndex.insert_or_assign(folded, static_cast<int>(GroupedListingLines.size()));
    GroupedListingLines.push_back({key, std::move(grouped)});
  }
}

void TECListing::AddLine(TCountry Country, std::unique_ptr<TICListingLine> QuarterlySalesLine) {
  if (!QuarterlySalesLine) return;
  Lines(Country).push_back(std::move(QuarterlySalesLine));
  InvalidateGroupedLines();
}

void TECListing::DeleteLine(TCountry Country, const TICListingLine& QuarterlySalesLine) {
  TICListingLineList& lines = Lines(Country);
  const QString vatNumber = Normalized(QuarterlySalesLine.VATNumber);
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    const TICListingLine& line = **it;
    if (line.CorrectionType == QuarterlySalesLine.CorrectionType && Normalized(line.VATNumber) == vatNumber &&
        line.ListingType == QuarterlySalesLine.ListingType && line.ListingLineType == QuarterlySalesLine.ListingLineType &&
        std::floor(line.CorrectionDate) == std::floor(QuarterlySalesLine.CorrectionDate)) {
      lines.erase(it);
      InvalidateGroupedLines();
      return;
    }
  }
  throw ListIndexError(-1);
}

std::vector<int> TECListing::GetParentFileIDList(TCountry aCountry) const {
  std::vector<int> ids;
  for (const auto& line : Lines(aCountry)) {
    if (std::find(ids.begin(), ids.end(), line->ParentFileID) == ids.end()) ids.push_back(line->ParentFileID);
  }
  return ids;
}

void TECListing::SaveAsTXT(TCountry Country, const QString& FileName) const {
  const QStringList text = ListingTextLines(
      FileName, Lines(Country), [&](const TICListingLine& l) { return l.GetFieldTitles(Country); },
      [&](const TICListingLine& l) { return l.AsText(Country); });
  if (!SaveListingTXT(text, Country, FileName, QStringLiteral("EC listing TXT saved"), QStringLiteral("EC listing"))) {
    ShowListingMessage(QStringLiteral("Error saving the file: ") + FileName);
  }
}

template <typename TImport>
void TECListing::AddImportedLines(TCountry Country, const QString& FilePath) {
  TImport import;
  import.LoadFile(FilePath);
  for (int i = 1; i <= import.ListingLinesCount(); ++i) {
    auto line = std::make_unique<TICListingLine>();
    line->Assign(*import.GetLine(i));
    if (!line->VATNumber.isEmpty()) AddLine(Country, std::move(line));
  }
}

void TECListing::SetTextFileData(TCountry Country, const QString& FilePath) {
  AddImportedLines<TImportQSListingFile>(Country, FilePath);
}

void TECListing::SetGruskTextFileData(const QString& FilePath) { AddImportedLines<TGruskQSListingFile>(laNL, FilePath); }

void TECListing::SetULKATextFileData(const QString& FilePath) { AddImportedLines<TUlkaQSListingFile>(laNL, FilePath); }
