#pragma once
// The two plain rows that the Intrastat reference database stores and returns: a goods-code
// conversion between years and a goods-code row with its validity, unit and descriptions.

#include "foundation/date_time.h"

#include <QString>

class TIntrastatCodeConversion {
 public:
  TIntrastatCodeConversion() = default;  // ID -1, empty codes, activation date 0
  TIntrastatCodeConversion(int ID, const QString& OldIntrastatCode, const QString& NewIntrastatCode,
                           TDateTime ActivationDate)
      : fID(ID), fOldIntrastatCode(OldIntrastatCode), fNewIntrastatCode(NewIntrastatCode),
        fActivationDate(ActivationDate) {}
  virtual ~TIntrastatCodeConversion() = default;
  void Assign(const TIntrastatCodeConversion& Source) { *this = Source; }

  int ID() const { return fID; }
  void SetID(int Value) { fID = Value; }
  QString OldIntrastatCode() const { return fOldIntrastatCode; }
  void SetOldIntrastatCode(const QString& Value) { fOldIntrastatCode = Value; }
  QString NewIntrastatCode() const { return fNewIntrastatCode; }
  void SetNewIntrastatCode(const QString& Value) { fNewIntrastatCode = Value; }
  TDateTime ActivationDate() const { return fActivationDate; }
  void SetActivationDate(TDateTime Value) { fActivationDate = Value; }

 private:
  int fID = -1;
  QString fOldIntrastatCode;
  QString fNewIntrastatCode;
  TDateTime fActivationDate = 0;
};

class TIntrastatCodeRecord {
 public:
  void Assign(const TIntrastatCodeRecord& Source) { *this = Source; }

  QString DescriptionSK() const { return fDescriptionSK; }
  void SetDescriptionSK(const QString& Value) { fDescriptionSK = Value; }
  QString DescriptionNL() const { return fDescriptionNL; }
  void SetDescriptionNL(const QString& Value) { fDescriptionNL = Value; }
  QString IntrastatCode() const { return fIntrastatCode; }
  void SetIntrastatCode(const QString& Value) { fIntrastatCode = Value; }
  QString IntrastatUnit() const { return fIntrastatUnit; }
  void SetIntrastatUnit(const QString& Value) { fIntrastatUnit = Value; }
  QString DescriptionEN() const { return fDescriptionEN; }
  void SetDescriptionEN(const QString& Value) { fDescriptionEN = Value; }
  TDateTime EndDate() const { return fEndDate; }
  void SetEndDate(TDateTime Value) { fEndDate = Value; }
  TDateTime StartDate() const { return fStartDate; }
  void SetStartDate(TDateTime Value) { fStartDate = Value; }

 private:
  QString fDescriptionSK;
  QString fDescriptionNL;
  QString fIntrastatCode;
  QString fIntrastatUnit;
  QString fDescriptionEN;
  TDateTime fEndDate = 0;
  TDateTime fStartDate = 0;
};
