#include "foundation/history_records.h"

#include "platform/exception.h"
#include "platform/user_interface.h"

void TCompanyVATReturnStatus::SetVATReturnResult(const QString& boxName, double value,
                                                 TVATReturnResultType resultType) {
  resultBox_ = boxName;
  resultValue_ = value;
  resultType_ = resultType;
  hasResult_ = true;
}

void TCompanyStatus::SetStatus(StatusLines& lines, TCountry country, TReportingStatus status) {
  for (StatusLine& line : lines)
    if (line.country == country) {
      line.status = status;
      return;
    }
  lines.push_back({country, status});
}

TReportingStatus TCompanyStatus::GetStatus(const StatusLines& lines, TCountry country, const char* kindName) {
  for (const StatusLine& line : lines)
    if (line.country == country) return line.status;
  throw Exception(QStringLiteral("Reporting status %1 not found").arg(QLatin1String(kindName)));
}

bool TCompanyStatus::HasStatus(const StatusLines& lines, TCountry country) {
  for (const StatusLine& line : lines)
    if (line.country == country) return true;
  return false;
}

const TCompanyStatus::VATLine* TCompanyStatus::FindVAT(TCountry country) const {
  for (const VATLine& line : vatReturn_)
    if (line.country == country) return &line;
  return nullptr;
}

void TCompanyStatus::SetVATReturnStatus(TCountry country, TReportingStatus status) {
  if (const VATLine* line = FindVAT(country)) {
    line->status->Status = status;
    return;
  }
  auto entry = std::make_unique<TCompanyVATReturnStatus>();
  entry->Status = status;
  vatReturn_.push_back({country, std::move(entry)});
}
void TCompanyStatus::SetIntrastatStatus(TCountry c, TReportingStatus s) { SetStatus(intrastat_, c, s); }
void TCompanyStatus::SetICListingStatus(TCountry c, TReportingStatus s) { SetStatus(icListing_, c, s); }
void TCompanyStatus::SetLocalListingStatus(TCountry c, TReportingStatus s) { SetStatus(localListing_, c, s); }
void TCompanyStatus::SetReverseChargeListingStatus(TCountry c, TReportingStatus s) {
  SetStatus(reverseChargeListing_, c, s);
}

TReportingStatus TCompanyStatus::GetVATReturnStatus(TCountry country) const {
  if (const VATLine* line = FindVAT(country)) return line->status->Status;
  throw Exception(QStringLiteral("Reporting status VAT Returns not found"));
}
TReportingStatus TCompanyStatus::GetIntrastatStatus(TCountry c) const { return GetStatus(intrastat_, c, "Intrastat"); }
TReportingStatus TCompanyStatus::GetICListingStatus(TCountry c) const { return GetStatus(icListing_, c, "EC Listing"); }
TReportingStatus TCompanyStatus::GetLocalListingStatus(TCountry c) const {
  return GetStatus(localListing_, c, "Local Listing");
}
TReportingStatus TCompanyStatus::GetReverseChargeListingStatus(TCountry c) const {
  return GetStatus(reverseChargeListing_, c, "Reverse Charge Listing");
}

bool TCompanyStatus::HasVATReturnStatusForCountry(TCountry c) const { return FindVAT(c) != nullptr; }
bool TCompanyStatus::HasIntrastatStatusForCountry(TCountry c) const { return HasStatus(intrastat_, c); }
bool TCompanyStatus::HasICListingStatusForCountry(TCountry c) const { return HasStatus(icListing_, c); }
bool TCompanyStatus::HasLocalListingStatusForCountry(TCountry c) const { return HasStatus(localListing_, c); }
bool TCompanyStatus::HasReverseChargeListingStatusForCountry(TCountry c) const {
  return HasStatus(reverseChargeListing_, c);
}

void TCompanyStatus::SetVATReturnResult(TCountry country, const QString& boxName, double value,
                                        TVATReturnResultType resultType) {
  if (const VATLine* line = FindVAT(country)) line->status->SetVATReturnResult(boxName, value, resultType);
}

bool TCompanyStatus::HasVATReturnResult(TCountry country) const {
  const VATLine* line = FindVAT(country);
  return line && line->status->HasVATReturnResult();
}

const TCompanyVATReturnStatus* TCompanyStatus::GetVATReturnResult(TCountry country) const {
  const VATLine* line = FindVAT(country);
  return line ? line->status.get() : nullptr;
}

TStatusList TCompanyStatus::GetAllStatussesInOneList() const {
  TStatusList list;
  for (const VATLine& line : vatReturn_) list.push_back(line.status->Status);
  for (const StatusLines* lines : {&intrastat_, &icListing_, &localListing_, &reverseChargeListing_})
    for (const StatusLine& line : *lines) list.push_back(line.status);
  return list;
}

TReportingStatus TCompanyStatus::GetAggregatedStatus() const {
  const TStatusList list = GetAllStatussesInOneList();
  if (list.empty()) {
    TMessageDialogRequest request;
    request.Text = QStringLiteral("No Status found");
    ShowMessageDialog(request);
    return rsNotNeeded;
  }
  for (TReportingStatus s : list)
    if (s == rsOverdue) return rsOverdue;
  TReportingStatus result = list.front();
  for (size_t i = 1; i < list.size(); ++i) result = AggregateReportingStatus(result, list[i]);
  return result;
}

TCompanyStatus* TCompanyStatusCollection::CreateCompanyStatus(int companyID) {
  items_.push_back(std::make_unique<TCompanyStatus>(companyID));
  return items_.back().get();
}

TCompanyStatus* TCompanyStatusCollection::GetCompanyStatus(int companyID) const {
  for (const auto& item : items_)
    if (item->CompanyID == companyID) return item.get();
  return nullptr;
}

TCompanyStatus* TCompanyStatusCollection::GetCompanyStatusAtIndex(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}
