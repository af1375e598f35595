#pragma once
// One reporting setting as the warehouse keeps it (name, value, owner, scope), and the record of
// one change of a setting. The settings store holds its settings as such lines; the warehouse
// fills them from its settings table and writes them back.

#include "foundation/date_time.h"

#include <QString>

// The scope of a setting row, stored with it by its ordinal.
enum TSettingType { stGlobal = 0, stUser = 1, stRegistry = 2 };

enum THistoryLineType { hltOld = 0, hltNew = 1 };

class TReportingSettingsLine {
 public:
  TReportingSettingsLine() = default;
  TReportingSettingsLine(QString aSettingName, QString aSettingValue)
      : fReportingSettingValue(std::move(aSettingValue)), fReportingSettingName(std::move(aSettingName)) {}
  virtual ~TReportingSettingsLine() = default;
  TReportingSettingsLine(const TReportingSettingsLine&) = default;
  TReportingSettingsLine& operator=(const TReportingSettingsLine&) = default;

  void Assign(const TReportingSettingsLine& Source);

  TSettingType ReportingSettingType() const { return fReportingSettingType; }
  void SetReportingSettingType(TSettingType value) { fReportingSettingType = value; }
  const QString& ReportingSettingValue() const { return fReportingSettingValue; }
  void SetReportingSettingValue(const QString& value) { fReportingSettingValue = value; }
  const QString& ReportingSettingOwner() const { return fReportingSettingOwner; }
  void SetReportingSettingOwner(const QString& value) { fReportingSettingOwner = value; }
  const QString& ReportingSettingName() const { return fReportingSettingName; }
  void SetReportingSettingName(const QString& value) { fReportingSettingName = value; }

 private:
  TSettingType fReportingSettingType = stGlobal;
  QString fReportingSettingValue;
  QString fReportingSettingOwner;
  QString fReportingSettingName;
};

class TReportingSettingsHistoryLine : public TReportingSettingsLine {
 public:
  TReportingSettingsHistoryLine() = default;

  // Same name, same owner (both exact) and same scope.
  bool IsThisSetting(const TReportingSettingsLine& aLine) const;
  // Whether the old and the new value differ (exact comparison).
  bool LineHasChanged() const;

  void Assign(const TReportingSettingsHistoryLine& Source);
  // Copies the four line fields, stamps the change with the current user's name and now, and
  // takes the source's value as the old (hltOld) or the new (hltNew) value.
  void Assign(const TReportingSettingsLine& Source, THistoryLineType aMode);

  int ID() const { return fID; }
  void SetID(int value) { fID = value; }
  const QString& ReportingSettingValueNew() const { return fReportingSettingValueNew; }
  void SetReportingSettingValueNew(const QString& value) { fReportingSettingValueNew = value; }
  const QString& ChangedBy() const { return fChangedBy; }
  void SetChangedBy(const QString& value) { fChangedBy = value; }
  const QString& ReportingSettingValueOld() const { return fReportingSettingValueOld; }
  void SetReportingSettingValueOld(const QString& value) { fReportingSettingValueOld = value; }
  TDateTime ChangedOn() const { return fChangedOn; }
  void SetChangedOn(TDateTime value) { fChangedOn = value; }

 private:
  int fID = -1;
  QString fReportingSettingValueNew;
  QString fChangedBy;
  QString fReportingSettingValueOld;
  TDateTime fChangedOn = -1;
};
