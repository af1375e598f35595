#pragma once
// What every Intrastat line offers, whichever of the two line classes holds it: the accessors of
// its values, its numbered field texts, and its records in the national Intrastat files. The
// texts are written once here over the accessors, so both classes give the same output.

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "foundation/transaction_types.h"
#include "intrastat/lines/stat_line_record.h"

#include <QString>
#include <QStringList>

class IIntrastatReferenceData;

// A mode of transport outside the enumeration: the line has none.
inline constexpr int kNoModeOfTransport = 255;
// Delivery terms outside the enumeration: the line has none.
inline constexpr int kNoDeliveryConditions = 255;

class IIntrastatLine {
 public:
  virtual ~IIntrastatLine() = default;

  virtual QString GetIntrastatCode() const = 0;
  virtual void SetIntrastatCode(const QString& Value) = 0;
  virtual QString GetAdditionDescription() const = 0;
  virtual void SetAdditionDescription(const QString& Value) = 0;
  virtual int GetLineNumber() const = 0;
  virtual void SetLineNumber(int Value) = 0;
  virtual double GetQuantity1() const = 0;
  virtual void SetQuantity1(double Value) = 0;
  virtual QString GetUnit1() const = 0;
  virtual void SetUnit1(const QString& Value) = 0;
  virtual double GetQuantity2() const = 0;
  virtual void SetQuantity2(double Value) = 0;
  virtual QString GetUnit2() const = 0;
  virtual void SetUnit2(const QString& Value) = 0;
  virtual TCountry GetActionCountry() const = 0;
  virtual void SetActionCountry(TCountry Value) = 0;
  virtual QString GetInvoiceReference() const = 0;
  virtual void SetInvoiceReference(const QString& Value) = 0;
  virtual TTransactionType GetTransactionType() const = 0;
  virtual void SetTransactionType(TTransactionType Value) = 0;
  virtual TCountry GetReportCountry() const = 0;
  virtual void SetReportCountry(TCountry Value) = 0;
  virtual QString GetRegion() const = 0;
  virtual void SetRegion(const QString& Value) = 0;
  virtual QString GetHarbour() const = 0;
  virtual void SetHarbour(const QString& Value) = 0;
  virtual double GetCommercialValue() const = 0;
  virtual void SetCommercialValue(double Value) = 0;
  virtual double GetStatisticalValue() const = 0;
  virtual void SetStatisticalValue(double Value) = 0;
  virtual double GetCommercialValueForeignCurrency() const = 0;
  virtual void SetCommercialValueForeignCurrency(double Value) = 0;
  virtual double GetStatisticalValueForeignCurrenc() const = 0;
  virtual void SetStatisticalValueForeignCurrenc(double Value) = 0;
  // A TModeOfTransport ordinal, or kNoModeOfTransport.
  virtual int GetModeOfTransport() const = 0;
  virtual void SetModeOfTransport(int Value) = 0;
  // A TDeliveryConditions ordinal, or kNoDeliveryConditions.
  virtual int GetDeliveryConditions() const = 0;
  virtual void SetDeliveryConditions(int Value) = 0;
  virtual TCountry GetCountryOrigin() const = 0;
  virtual void SetCountryOrigin(TCountry Value) = 0;
  virtual QString GetVATNumber() const = 0;
  virtual void SetVATNumber(const QString& Value) = 0;
  virtual TCurrency GetCurrency() const = 0;
  virtual void SetCurrency(TCurrency Value) = 0;
  virtual TCurrency GetForeignCurrency() const = 0;
  virtual void SetForeignCurrency(TCurrency Value) = 0;
  virtual QString GetPartnerVAT() const = 0;
  virtual void SetPartnerVAT(const QString& Value) = 0;
  virtual TDateTime GetPeriod() const = 0;
  virtual void SetPeriod(TDateTime Value) = 0;
  virtual QString GetListOfInvoicesString() const = 0;
  virtual void SetListOfInvoicesString(const QString& Value) = 0;
  virtual QString GetListOfInvoiceIDsString() const = 0;
  virtual void SetListOfInvoiceIDsString(const QString& Value) = 0;
  virtual QString GetListOfDetailCommercialValues() const = 0;
  virtual void SetListOfDetailCommercialValues(const QString& Value) = 0;
  virtual QString GetListOfDetailStatisticalValues() const = 0;
  virtual void SetListOfDetailStatisticalValues(const QString& Value) = 0;
  // The invoice records of the line; nullptr when the line keeps none.
  virtual TInvoiceLineValuesList* GetListOfInvoiceValues() = 0;
  virtual QString GetAdditionalTransactionType() const = 0;
  virtual void SetAdditionalTransactionType(const QString& Value) = 0;
  virtual QString GetServiceCode() const = 0;
  virtual void SetServiceCode(const QString& Value) = 0;
  virtual TIntrastatItemType GetItemType() const = 0;
  virtual void SetItemType(TIntrastatItemType Value) = 0;
  virtual QString GetInvoiceNr() const = 0;
  virtual void SetInvoiceNr(const QString& Value) = 0;
  virtual TDateTime GetInvoiceDate() const = 0;
  virtual void SetInvoiceDate(TDateTime Value) = 0;
  virtual TCountry GetNationalityTransportVehicle() const = 0;
  virtual void SetNationalityTransportVehicle(TCountry Value) = 0;

  // The numbered field texts 1 to 27 of the lines' display (any other number: empty). Text 10,
  // the region, is converted through the reference data: the one-argument form makes its own
  // instance when the line has a region; with Reference null the region stands as stored.
  QString GetFieldAsText(int FieldNumber) const;
  QString GetFieldAsText(int FieldNumber, IIntrastatReferenceData* Reference) const;

  // Records of the national files (see the writers in intrastat/files). Where a record holds the
  // national region, Reference converts it; null makes an instance for the call.
  QString GetTitlesAsTextIDEP() const;
  // The IDEP file writes its amounts with DecimalSeparator ",".
  QString AsTextIDEP(TIntrastatReportType ReturnType, TCountry Country, IIntrastatReferenceData* Reference = nullptr,
                     QChar DecimalSeparator = u'.') const;
  QString AsText(TIntrastatReportType ReturnType, TCountry Country, IIntrastatReferenceData* Reference = nullptr) const;
  QString AsTextIRIS(TIntrastatReportType ReturnType, TDateTime DeclarationDate) const;
  QString AsTextAsciiDE(TIntrastatReportType ReturnType, int LineNr, const QStringList* AdditionalData,
                        int Year) const;
  QString AsTextCSV(TIntrastatReportType ReturnType) const;
  // Moment is the time written in the first column (the current time when it is negative).
  QString AsTextCSVEE(TIntrastatReportType ReturnType, const QStringList& ExtraInfo, TDateTime Moment = -1) const;
  QString AsTextCSVGB(TIntrastatReportType ReturnType) const;
  QString AsTextCSVHU(TIntrastatReportType ReturnType) const;
  QString AsTextXLS(TIntrastatReportType ReturnType) const;

  // Whether the line names its delivery terms (a line may have none: the files then leave the
  // field empty).
  bool HasDeliveryTerms() const;
  // The code of the line's delivery terms in the country's convention at the date. A line
  // without delivery terms has an empty code, except in the Czech groups of terms (from 2009),
  // which give it the group "N" of any terms outside the other three.
  QString TermsOfDeliveryCode(TCountry Country, TDateTime Date) const;
  // The Incoterm code of the line's delivery terms; empty for a line without them.
  QString IncotermCode() const;
  // "line 3 (goods code 84713000)": how messages name the line.
  QString LineCaption() const;

 protected:
  // The IDEP column "Declarant ref number" for the file of Country.
  virtual QString IDEPDeclarantReference(TCountry Country) const = 0;
};
