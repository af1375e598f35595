#include "intrastat/returns/intrastat_return.h"

#include "foundation/language.h"
#include "foundation/log.h"
#include "foundation/reporting_settings.h"
#include "foundation/number_text.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "reporting_document/binding/reporting_company.h"

#include <cstring>
#include <map>
#include <typeinfo>
#include <unordered_map>

namespace {

Exception InvalidCast() { return Exception(QStringLiteral("Invalid class typecast")); }

TIntrastatLine* AsClassicLine(IIntrastatLine* Line) {
  auto* classic = dynamic_cast<TIntrastatLine*>(Line);
  if (!classic) throw InvalidCast();
  return classic;
}

void ShowProgressText(ICalculationProgress* Progress, const QString& Text) {
  if (!Progress) return;
  Progress->SetPanelText(Text);
  ProcessPendingMessages();
}

void ShowProgressPosition(ICalculationProgress* Progress, int Position) {
  if (!Progress) return;
  Progress->SetBarPosition(Position);
  ProcessPendingMessages();
}

// A text of the key: its length, then its characters, the letters a to z upper-cased when asked.
void AppendKeyText(QString& Key, const QString& Text, bool UpperCase) {
  Key += QChar(static_cast<char16_t>(Text.size() & 0xFFFF));
  Key += QChar(static_cast<char16_t>(Text.size() >> 16));
  if (!UpperCase) {
    Key += Text;
    return;
  }
  for (QChar c : Text) Key += c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
}

// Everything that must be equal for one line to take another: the goods code, region and harbour
// as they are; the VAT numbers, units, reference and description with a to z in upper case; and
// the codes and the period.
QString MergeKey(const TIntrastatLine& L) {
  QString key;
  key.reserve(160);
  AppendKeyText(key, L.GetIntrastatCode(), false);
  AppendKeyText(key, L.Region, false);
  AppendKeyText(key, L.Harbour, false);
  for (const QString* text : {&L.VATNumber, &L.PartnerVAT, &L.Unit1, &L.Unit2, &L.InvoiceReference})
    AppendKeyText(key, *text, true);
  AppendKeyText(key, L.GetAdditionDescription(), true);
  for (int code : {int(L.ActionCountry), L.ModeOfTransport, L.DeliveryConditions, int(L.CountryOrigin),
                   int(L.TransactionType), int(L.ForeignCurrency), int(L.Currency), int(L.NationalityTransportVehicle)})
    key += QChar(static_cast<char16_t>(code));
  std::uint64_t period = 0;
  std::memcpy(&period, &L.Period, sizeof period);
  for (int shift = 0; shift < 64; shift += 16) key += QChar(static_cast<char16_t>(period >> shift));
  return key;
}

void MergeInto(TIntrastatLine& L, const TIntrastatLine& N, double Commercial, double Statistical,
               const QString& InvoiceNrs, const QString& InvoiceIDs) {
  L.Quantity1 += N.Quantity1;
  L.Quantity2 += N.Quantity2;
  L.CommercialValue += Commercial;
  L.StatisticalValue += Statistical;
  AppendDelimited(L.ListOfInvoicesString, InvoiceNrs);
  AppendDelimited(L.ListOfInvoiceIDsString, InvoiceIDs);
  AppendDelimited(L.ListOfDetailCommercialValues, N.ListOfDetailCommercialValues);
  AppendDelimited(L.ListOfDetailStatisticalValues, N.ListOfDetailStatisticalValues);
  AppendInvoiceLineCopies(N.ListOfInvoiceValues, L.ListOfInvoiceValues);
}

}  // namespace

// The lists a calculation fills, indexed by merge key, so that a row finds the line that takes
// it without walking the list. A calculation empties its target lists first and nothing else
// touches them while it runs, so the index is built along with them.
// The settings are read once for the calculation.
struct TIntrastatReturn::MergeIndex {
  MergeIndex() : BalanceCorrections(ReadGlobalReportingSetting(rsBalanceCorrections) == QLatin1String("1")) {
    for (int t = 0; t < kTransactionTypeCount; ++t)
      Corrections[static_cast<std::size_t>(t)] = IsCorrectionTransactionType(static_cast<TTransactionType>(t));
  }
  struct ListIndex {
    // The good lines by the hash of their merge key; equal hashes are told apart by the keys.
    std::unordered_multimap<std::size_t, TIntrastatLine*> Goods;
    int HighestLineNumber = 0;
  };
  std::unordered_map<const TIntrastatLineList*, ListIndex> Lists;
  std::array<bool, kTransactionTypeCount> Corrections{};
  bool BalanceCorrections;
};

TIntrastatReturn::TIntrastatReturn(TIntrastatDataSourceFactory DataSource) : FDataSource(std::move(DataSource)) {}

TIntrastatCollection& TIntrastatReturn::Collection(TIntrastatReportType ReturnType) {
  switch (ReturnType) {
    case it_Temp: return IntrastatLines_Temp;
    case it_Sales: return IntrastatLines_Sales;
    case it_Purchase: return IntrastatLines_Purchases;
    default: return IntrastatLines_Correction;
  }
}

const TIntrastatCollection& TIntrastatReturn::Collection(TIntrastatReportType ReturnType) const {
  return const_cast<TIntrastatReturn*>(this)->Collection(ReturnType);
}

TIntrastatLineList& TIntrastatReturn::Lines(TCountry Country, TIntrastatReportType ReturnType) {
  return Collection(ReturnType)[Country];
}

const TIntrastatLineList& TIntrastatReturn::Lines(TCountry Country, TIntrastatReportType ReturnType) const {
  return Collection(ReturnType)[Country];
}

TDateTime TIntrastatReturn::CurrentDateTime() const { return FClock ? FClock() : Now(); }

void TIntrastatReturn::CalculateIntrastatReturn(bool ShowInvoiceNrs, const TIntrastatLine* IntrastatLine,
                                                ICalculationProgress* Progress) {
  CalculateClassic(ShowInvoiceNrs, IntrastatLine, Progress, false, laNoCountry);
}

void TIntrastatReturn::CalculateIntrastatReturnNew(bool ShowInvoiceNrs, const TIntrastatLine* IntrastatLine,
                                                   ICalculationProgress* Progress, TCountry Country) {
  CalculateClassic(ShowInvoiceNrs, IntrastatLine, Progress, true, Country);
}

void TIntrastatReturn::GetInvoiceNumbersFromIntrastatReturn(const TIntrastatLine* IntrastatLine) {
  CalculateIntrastatReturn(true, IntrastatLine, nullptr);
}

void TIntrastatReturn::CalculateClassic(bool ShowInvoiceNrs, const TIntrastatLine* IntrastatLine,
                                        ICalculationProgress* Progress, bool OneCountry, TCountry Country) {
  const QString countryName = OneCountry ? GetCountryName(Country, 3) : QString();
  ShowProgressPosition(Progress, 0);
  ShowProgressText(Progress, OneCountry ? QStringLiteral("Calculating Intrastat for ") + countryName : QString());

  auto clear = [&](TIntrastatCollection& collection) {
    if (OneCountry)
      collection[Country].clear();
    else
      for (auto& list : collection) list.clear();
  };
  clear(IntrastatLines_Temp);
  if (!IntrastatLine) {
    clear(IntrastatLines_Sales);
    clear(IntrastatLines_Purchases);
    clear(IntrastatLines_Correction);
  }

  const auto source = NewDataSource();
  LogMessage(QStringLiteral("Retrieve intrastat lines from database"));
  ShowProgressText(Progress, OneCountry ? QStringLiteral(" Retrieve intrastat lines from database for ") + countryName
                                        : QStringLiteral(" Retrieve intrastat lines from database..."));
  TIntrastatQueryRowList rows;
  source->GetIntrastat(UserID(), StartDate(), EndDate(), rows, ShowInvoiceNrs, IntrastatLine, QString(), -1, Progress,
                       OneCountry ? Country : laNoCountry);

  LogMessage(QStringLiteral("Retrieve company data from database"));
  TReportingCompany company;
  source->GetCompany(UserID(), company);
  LogMessage(QStringLiteral("Process lines"));

  if (Progress) {
    Progress->SetBarMaximum(static_cast<int>(rows.size()));
    ProcessPendingMessages();
  }
  ShowProgressText(Progress, OneCountry ? QStringLiteral(" Process intrastat lines for ") + countryName
                                        : QStringLiteral(" Process intrastat lines..."));

  MergeIndex index;
  std::map<int, QString> vatNumbers;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ShowProgressPosition(Progress, static_cast<int>(OneCountry ? i : i + 1));
    try {
      TIntrastatReportType direction = it_Temp;
      auto line = LineOfRow(*rows[i], OneCountry, company, direction, vatNumbers);
      // A header that is neither dispatch nor arrival has no list of its own: say so instead of
      // leaving the row out unseen.
      if (direction == it_Temp && !IntrastatLine)
        throw Exception(QStringLiteral("The Intrastat document %1 has the reporting type %2, neither dispatch (1) "
                                       "nor arrival (2).")
                            .arg(rows[i]->ParentLine->DocumentID)
                            .arg(rows[i]->ParentLine->ReportingType));
      AddLine(line->ReportCountry, *line, direction, IntrastatLine != nullptr, true, &index, &line);
      rows[i].reset();  // the row is done with
    } catch (const Exception& e) {
      TMessageDialogRequest request;
      request.Caption = QStringLiteral("Fout");
      request.DlgType = mtError;
      request.Text = (OneCountry ? QStringLiteral("New Intrastat Return: ") : QStringLiteral("Intrastat Return: ")) +
                     QStringLiteral("Document kan niet worden opgenomen in de berekening.\r\n") + e.Message();
      ShowMessageDialog(request);
    }
  }
}

std::unique_ptr<TIntrastatLine> TIntrastatReturn::LineOfRow(const TIntrastatQueryRow& Row, bool OneCountry,
                                                            TReportingCompany& Company, TIntrastatReportType& Direction,
                                                            std::map<int, QString>& VATNumbers) const {
  const TIntrastatQueryHeader& header = *Row.ParentLine;
  auto line = TSwitch::CreateIntrastatLine();
  const TCountry C = header.Country;
  TCountry partner = laNoCountry;
  if (header.ReportingType == 1) {
    Direction = it_Sales;
    partner = header.CountryArrival;
  } else if (header.ReportingType == 2) {
    Direction = it_Purchase;
    partner = header.CountryDispatch;
  } else {
    Direction = it_Temp;
  }
  line->ReportCountry = C;
  line->ActionCountry = partner;
  line->LineNumber = static_cast<int>(Lines(C, Direction).size()) + 1;
  line->SetIntrastatCode(Row.IntrastatCode);
  line->SetAdditionDescription(Row.FAdditionalDescription);
  line->Quantity1 = Row.Quantity1;
  line->Unit1 = Row.Unit1;
  line->Quantity2 = Row.Quantity2;
  line->Unit2 = Row.Unit2;
  if (OneCountry) {
    line->ServiceCode = Row.ServiceCode;
    line->ItemType = Row.ItemType;
    line->InvoiceNr = Row.InvoiceNr;
    line->InvoiceDate = Row.InvoiceDate;
    line->NationalityTransportVehicle = Row.NationalityTransportVehicle;
    line->AdditionalTransactionType = header.AdditionalTransactionType;
  }
  if (VATNumbers.count(C) == 0) {
    QString number;
    try {
      number = Company.GetVATNumber(C)->VATNumber();
    } catch (...) {
      number.clear();
    }
    VATNumbers.insert_or_assign(C, number);
  }
  line->VATNumber = VATNumbers[C];
  line->TransactionType = IntToTransactionType(header.TransactionType);
  if (!Row.DeliveryCondition.isEmpty())
    line->DeliveryConditions = StrToIncoterm(Row.DeliveryCondition);
  else if (C == laBE || C == laFR || C == laGB || C == laPT || C == laES)
    throw EConversionException(QStringLiteral("Invalid incoterm"));
  else
    line->DeliveryConditions = kNoDeliveryConditions;
  try {
    line->ModeOfTransport = DigitToModeOfTransport(Row.ModeOfTransport);
  } catch (const Exception&) {
    line->ModeOfTransport = kNoModeOfTransport;
  }
  line->CountryOrigin = Row.CountryOrigin;
  if (Direction == it_Sales) {
    line->Region = Row.RegionDispatch;
    line->Harbour = Row.HarbourDispatch;
    line->PartnerVAT = header.VATNumberCustomer;
  } else if (Direction == it_Purchase) {
    line->Region = Row.RegionArrival;
    line->Harbour = Row.HarbourArrival;
    line->PartnerVAT = header.VATNumberSupplier;
  }
  if (C == laES && line->ModeOfTransport != mtSea) line->Harbour.clear();

  const TCurrency R = GetCountryCurrency(C, StartDate());
  if (OneCountry) {
    if (Row.Currency == R) {
      line->Currency = Row.Currency;
      line->ForeignCurrency = Row.ExtraCurrency;
      line->CommercialValue = Row.CommercialValue;
      line->StatisticalValue = Row.StatisticalValue;
      line->CommercialValueForeignCurrency = Row.CommercialValue2;
      line->StatisticalValueForeignCurrenc = Row.StatisticalValue2;
    } else if (Row.ExtraCurrency == R) {
      line->Currency = Row.ExtraCurrency;
      line->ForeignCurrency = Row.Currency;
      line->CommercialValue = Row.CommercialValue2;
      line->StatisticalValue = Row.StatisticalValue2;
      line->CommercialValueForeignCurrency = Row.CommercialValue;
      line->StatisticalValueForeignCurrenc = Row.StatisticalValue;
    }
  } else {
    auto takeForeign = [&](TCurrency currency) {
      if (currency != cuEUR && currency != cuNoCurrency) line->ForeignCurrency = currency;
    };
    if (Row.Currency == R) {
      line->CommercialValue = Row.CommercialValue;
      line->StatisticalValue = Row.StatisticalValue;
      takeForeign(Row.Currency);
    } else if (Row.ExtraCurrency == R) {
      line->CommercialValue = Row.CommercialValue2;
      line->StatisticalValue = Row.StatisticalValue2;
      takeForeign(Row.ExtraCurrency);
    }
  }
  line->Period = StartDate();
  line->ListOfInvoicesString = Row.GetStringOfInvoiceNrs();
  line->ListOfInvoiceIDsString = Row.GetStringOfInvoiceIDNrs();
  line->ListOfDetailCommercialValues = Row.GetStringOfDetailCommercialValues();
  line->ListOfDetailStatisticalValues = Row.GetStringOfDetailStatisticalValues();
  AppendInvoiceLineCopies(Row.ListOfInvoiceLineValues(), line->ListOfInvoiceValues);
  return line;
}

void TIntrastatReturn::AddIntrastatLine(TCountry Country, TIntrastatLine& IntrastatLine,
                                        TIntrastatReportType ReturnType, bool SpecificLine,
                                        bool DoCorrectionTransactionCheck) {
  AddLine(Country, IntrastatLine, ReturnType, SpecificLine, DoCorrectionTransactionCheck, nullptr, nullptr);
}

void TIntrastatReturn::AddLine(TCountry Country, TIntrastatLine& N, TIntrastatReportType ReturnType,
                               bool SpecificLine, bool DoCorrectionTransactionCheck, MergeIndex* Index,
                               std::unique_ptr<TIntrastatLine>* Owned) {
  const double commercial = N.CommercialValue;
  const double statistical = N.StatisticalValue;
  QString invoiceNrs;
  QString invoiceIDs;
  if (N.ItemType == itit_Good) {
    invoiceNrs = N.GetFieldAsText(26, nullptr);
    invoiceIDs = N.GetFieldAsText(27, nullptr);
    const bool correction = Index ? Index->Corrections[static_cast<std::size_t>(N.TransactionType)]
                                  : IsCorrectionTransactionType(N.TransactionType);
    if (DoCorrectionTransactionCheck && correction) {
      if (Index ? Index->BalanceCorrections : ReadGlobalReportingSetting(rsBalanceCorrections) == QLatin1String("1"))
        N.TransactionType = tt11;
      else
        ReturnType = it_Correction;
    }
  }
  if (!SpecificLine && ReturnType == it_Temp) return;
  TIntrastatLineList& target = SpecificLine ? IntrastatLines_Temp[Country] : Lines(Country, ReturnType);

  TIntrastatLine* taker = nullptr;
  MergeIndex::ListIndex* listIndex = Index ? &Index->Lists[&target] : nullptr;
  const QString key = MergeKey(N);
  const std::size_t hash = qHash(key);
  if (listIndex) {
    const auto [first, last] = listIndex->Goods.equal_range(hash);
    for (auto it = first; it != last && !taker; ++it)
      if (MergeKey(*it->second) == key) taker = it->second;
  } else {
    for (auto& item : target) {
      TIntrastatLine* L = AsClassicLine(item.get());
      if (L->ItemType == itit_Good && MergeKey(*L) == key) {
        taker = L;
        break;
      }
    }
  }
  if (taker) {
    MergeInto(*taker, N, commercial, statistical, invoiceNrs, invoiceIDs);
    return;
  }

  // The caller's own line is taken as it is; otherwise a copy is added.
  std::unique_ptr<TIntrastatLine> copy;
  if (Owned) {
    copy = std::move(*Owned);
  } else {
    copy = std::make_unique<TIntrastatLine>();
    copy->Assign(N);
  }
  int highest = 0;
  if (listIndex) {
    highest = listIndex->HighestLineNumber;
  } else {
    for (const auto& item : target) highest = std::max(highest, item->GetLineNumber());
  }
  copy->LineNumber = highest + 1;
  copy->CommercialValue = commercial;
  copy->StatisticalValue = statistical;
  if (listIndex) {
    listIndex->HighestLineNumber = copy->LineNumber;
    if (copy->ItemType == itit_Good) listIndex->Goods.emplace(hash, copy.get());
  }
  target.push_back(std::move(copy));
}

void TIntrastatReturn::CalculateIntrastatReturnNew2(TCountry Country, TIntrastatReportType IntrastatReportType,
                                                    bool ShowInvoiceNumbers, ICalculationProgress* Progress) {
  ShowProgressPosition(Progress, 0);
  ShowProgressText(Progress, QString());
  if (IntrastatReportType == it_Temp) throw Exception(QStringLiteral("Intrastattype not supported"));
  const auto source = NewDataSource();
  TIntrastatLineList& list = Lines(Country, IntrastatReportType);
  list.clear();
  LogMessage(QStringLiteral("Retrieve Intrastat lines from database"));
  ShowProgressText(Progress, QStringLiteral("Retrieve Intrastat lines from database..."));
  source->GetIntrastat_New(UserID(), StartDate(), EndDate(), Country, IntrastatReportType, list, ShowInvoiceNumbers,
                           Progress);
}

int TIntrastatReturn::GetNumberOfLines(TCountry Country, TIntrastatReportType ReturnType) const {
  return static_cast<int>(Lines(Country, ReturnType).size());
}

int TIntrastatReturn::GetNumberOfLines(TCountry Country, TIntrastatReportType ReturnType,
                                       TIntrastatItemType ItemType) const {
  int count = 0;
  for (const auto& item : Lines(Country, ReturnType))
    if (AsClassicLine(item.get())->ItemType == ItemType) ++count;
  return count;
}

TIntrastatLine* TIntrastatReturn::GetLine(TCountry Country, int Index, TIntrastatReportType ReturnType) const {
  const TIntrastatLineList& list = Lines(Country, ReturnType);
  if (Index < 1 || Index > static_cast<int>(list.size())) throw ListIndexError(Index - 1);
  return AsClassicLine(list[static_cast<std::size_t>(Index - 1)].get());
}

TIntrastatLine* TIntrastatReturn::GetLine(TCountry Country, int Index, TIntrastatReportType ReturnType,
                                          TIntrastatItemType ItemType) const {
  int seen = 0;
  for (const auto& item : Lines(Country, ReturnType)) {
    TIntrastatLine* line = AsClassicLine(item.get());
    if (line->ItemType == ItemType && ++seen == Index) return line;
  }
  return nullptr;
}

bool TIntrastatReturn::DeleteIntrastatLine(TCountry Country, int Index, TIntrastatReportType ReturnType) {
  TIntrastatLineList& list = Lines(Country, ReturnType);
  if (Index > static_cast<int>(list.size())) return false;
  if (Index < 1) throw ListIndexError(Index - 1);
  list.erase(list.begin() + (Index - 1));
  return true;
}

TIntrastatField TIntrastatReturn::GetField(int FieldNumber) {
  if (FieldNumber < 1 || FieldNumber > kIntrastatFieldCount) throw ListIndexError(FieldNumber - 1);
  return static_cast<TIntrastatField>(FieldNumber - 1);
}

void TIntrastatReturn::ShowMessageNegativeAmounts(double SumNegativeValues, double SumPositiveValues) {
  if (SumNegativeValues == 0) return;
  TMessageDialogRequest request;
  request.DlgType = mtInformation;
  request.Text = QStringLiteral(
                     "Intrastat lines with negative amounts (weight, commercial or statistical values) were found and "
                     "have not been exported.\r\nSum of removed negative values: ") +
                 FormatFixed(SumNegativeValues, 2) + QStringLiteral("\r\nSum of declaration: ") +
                 FormatFixed(SumPositiveValues, 2);
  ShowMessageDialog(request);
}

void TIntrastatReturn::UnitTestingIntrastatSalesCreate(TCountry Country) { IntrastatLines_Sales[Country].clear(); }

void TIntrastatReturn::UnitTestingIntrastatSalesAppend(TCountry Country, std::unique_ptr<IIntrastatLine> Rec) {
  IntrastatLines_Sales[Country].push_back(std::move(Rec));
}

TIntrastatLine* TSwitch::GetIntrastatLine(const TIntrastatLineList& ObjectList, int Index) {
  if (Index < 0 || Index >= static_cast<int>(ObjectList.size())) throw ListIndexError(Index);
  return AsClassicLine(ObjectList[static_cast<std::size_t>(Index)].get());
}

TIntrastatLine* TSwitch::GetLine(TCountry Country, int Index, TIntrastatReportType ReturnType, const TReporting* aClass) {
  if (!aClass || typeid(*aClass) != typeid(TIntrastatReturn)) return nullptr;
  return static_cast<const TIntrastatReturn*>(aClass)->GetLine(Country, Index, ReturnType);
}

TIntrastatLine* TSwitch::GetLine(TCountry Country, int Index, TIntrastatReportType ReturnType,
                                 TIntrastatItemType ItemType, const TReporting* aClass) {
  if (!aClass || typeid(*aClass) != typeid(TIntrastatReturn)) return nullptr;
  return static_cast<const TIntrastatReturn*>(aClass)->GetLine(Country, Index, ReturnType, ItemType);
}
