#include "foundation/reporting_settings_line.h"

#include "foundation/reporting_settings_user.h"

void TReportingSettingsLine::Assign(const TReportingSettingsLine& Source) {
  fReportingSettingType = Source.fReportingSettingType;
  fReportingSettingValue = Source.fReportingSettingValue;
  fReportingSettingOwner = Source.fReportingSettingOwner;
  fReportingSettingName = Source.fReportingSettingName;
}

bool TReportingSettingsHistoryLine::IsThisSetting(const TReportingSettingsLine& aLine) const {
  return ReportingSettingName() == aLine.ReportingSettingName() &&
         ReportingSettingOwner() == aLine.ReportingSettingOwner() &&
         ReportingSettingType() == aLine.ReportingSettingType();
}

bool TReportingSettingsHistoryLine::LineHasChanged() const {
  return fReportingSettingValueOld != fReportingSettingValueNew;
}

void TReportingSettingsHistoryLine::Assign(const TReportingSettingsHistoryLine& Source) {
  TReportingSettingsLine::Assign(Source);
  fID = Source.fID;
  fReportingSettingValueNew = Source.fReportingSettingValueNew;
  fChangedBy = Source.fChangedBy;
  fReportingSettingValueOld = Source.fReportingSettingValueOld;
  fChangedOn = Source.fChangedOn;
}

void TReportingSettingsHistoryLine::Assign(const TReportingSettingsLine& Source, THistoryLineType aMode) {
  TReportingSettingsLine::Assign(Source);
  fChangedBy = ReportingSettingsChangingUserName();
  fChangedOn = Now();
  if (aMode == hltOld)
    fReportingSettingValueOld = Source.ReportingSettingValue();
  else
    fReportingSettingValueNew = Source.ReportingSettingValue();
}
