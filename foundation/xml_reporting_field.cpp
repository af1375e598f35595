#include "foundation/xml_reporting_field.h"

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/intrastat_reference.h"
#include "foundation/language.h"
#include "foundation/reporting_settings.h"
#include "foundation/transaction_types.h"
#include "foundation/number_utils.h"

#include <cstring>

namespace {

QString SettingValue(TReportingSetting setting) {
  if (TReportingSettings* settings = GlobalReportingSettings()) return settings->GetReportingSetting(setting);
  return GetReportingSettingDefault(setting);
}

QString Msg(const char* format, const QString& tag) { return QString::fromLatin1(format).arg(tag); }

QString KeepOnly(const QString& text, const char* allowed) {
  QString result;
  for (QChar c : text)
    if (c.unicode() < 128 && std::strchr(allowed, c.toLatin1()) != nullptr) result += c;
  return result;
}

QChar FirstCharOrNull(const QString& text) { return text.isEmpty() ? QChar(u'\0') : text.at(0); }

}  // namespace

QString TXMLReportingField::GetXMLTagName() const { return XMLFieldToName(fieldValue_); }

TXMLFieldType TXMLReportingField::GetFieldType() const {
  switch (fieldValue_) {
    case xfIntrastatCountry: case xfCountryDispatch: case xfCountryArrival: case xfCountryOrigin:
      return xtCountry;
    case xfSupplierData: case xfCustomerData:
      return xtComplex;
    case xfBoxType: case xfLedgerType: case xfReportingType: case xfTransactionType: case xfModeOfTransport:
    case xfDeliveryConditions: case xfDocumentType: case xfGoodType: case xfAdditionalTransactionType:
      return xtByte;
    case xfCommercialValue: case xfStatisticalValue: case xfVATReversed:
      return xtFloat;
    case xfInvoiceDate:
      return xtDate;
    default:
      if (static_cast<int>(fieldValue_) < 0 || static_cast<int>(fieldValue_) > xfAdditionalTransactionType)
        throw Exception(QStringLiteral("Unknown fieldtype for current field: ") + GetXMLTagName());
      return xtString;
  }
}

TErrorType TXMLReportingField::GetErrorType() const {
  switch (fieldValue_) {
    case xfSupplierID: return etSUPID;
    case xfSupplierData: return etSUPDATA;
    case xfCustomerID: return etCUSTID;
    case xfCustomerData: return etCUSTDATA;
    case xfCurrency: return etCURRENCY;
    case xfBoxType: return etBOXTYPE;
    case xfLedgerType: return etLEDGERS;
    case xfIntrastatCountry: return etINTRACTRY;
    case xfReportingType: return etREPOTYPE;
    case xfTransactionType: return etTRANSTYPE;
    case xfIntrastatCode: return etINTRACODE;
    case xfCountryDispatch: return etCTRYDISP;
    case xfCountryArrival: return etCTRYARR;
    case xfModeOfTransport: return etMODETRANSP;
    case xfDeliveryConditions: return etDELIVCOND;
    case xfVATNumberSupplier: return etVATNRSUPP1;
    case xfVATReversed: return etVATREVERS;
    case xfDescription: return etDESCRIP;
    case xfVATNumberCustomer: return etVATNRCUST1;
    case xfFiscalNumber: return etFISCALNR1;
    case xfRegionDispatch: return etREGIONDISP;
    case xfRegionArrival: return etREGIONARR;
    case xfHarbourDispatch: return etHARBOURDIS;
    case xfHarbourArrival: return etHARBOURARR;
    case xfAdditionalDescription: return etADDDESC;
    case xfCommercialValue: return etCOMMVAL;
    case xfStatisticalValue: return etSTATISVAL;
    case xfCountryOrigin: return etCTRYORIGIN;
    case xfUnit1: return etUNIT1;
    case xfUnit2: return etUNIT2;
    case xfInvoiceNumber: return etINVNR;
    case xfInvoiceDate: return etINVDATE;
    case xfDocumentType: return etDOCTYPE;
    case xfLineFlowType: return etLINEFLOWTY;
    case xfAppliedVATCode: return etAPPLVATCO;
    case xfItemType: return etITEMTYPE;
    case xfGoodType: return etGOODTYPE;
    default: return etNoType;
  }
}

QVariant TXMLReportingField::ConvertField(const QString& value, int parameter1, int parameter2) const {
  const QString tag = GetXMLTagName();
  switch (GetFieldType()) {
    case xtCountry: {
      TCountry country = laNoCountry;
      if (SettingValue(rsUsecountrydbtable) != QLatin1String("1")) {
        country = CodeToCountry(value, laNoCountry);
      } else if (IIntrastatDataModule* dm = IntrastatDataModule()) {
        country = dm->GetCountry(value);
      }
      if (country == laNoCountry) throw EConversionException(Msg("Value for %1 is invalid.", tag));
      return QVariant::fromValue<quint16>(static_cast<quint16>(country));
    }
    case xtByte:
      switch (fieldValue_) {
        case xfBoxType: {
          const QString upper = value.toUpper();
          if (upper == QLatin1String("B") || upper == QLatin1String("V")) return QVariant();
          if (IsIntegerText(value)) {
            const int n = value.trimmed().toInt();
            if (n == 1 || n == 2) return QVariant();
          }
          throw EConversionException(Msg("Value for %1 is invalid.", tag));
        }
        case xfLedgerType:
          StrToLedgerReportType(value);
          return QVariant();
        case xfReportingType:
          return QVariant::fromValue<quint8>(static_cast<quint8>(StrToIntrastatReportType(value)));
        case xfTransactionType:
          return QVariant::fromValue<quint8>(static_cast<quint8>(StrToTransactionType(value, 1, false)));
        case xfModeOfTransport:
          return QVariant::fromValue<quint8>(static_cast<quint8>(StrToModeOfTransport(value)));
        case xfDeliveryConditions:
          return QVariant::fromValue<quint8>(static_cast<quint8>(StrToIncoterm(value)));
        case xfDocumentType: {
          const int n = StrToInt(value);
          if (n < 0 || n > 19) throw EConversionException(Msg("Value for %1 is invalid.", tag));
          return QVariant(n);
        }
        case xfGoodType: {
          const int n = StrToInt(value);
          if (n >= 1 && n <= 3) return QVariant(n);
          return QVariant();
        }
        default:
          return QVariant();
      }
    case xtString:
      switch (fieldValue_) {
        case xfCurrency: {
          TCurrency currency = cuNoCurrency;
          if (SettingValue(rsUsecurrencydbtable) != QLatin1String("1")) {
            currency = CodeToCurrency(value);
          } else if (IIntrastatDataModule* dm = IntrastatDataModule()) {
            currency = dm->GetCurrency(value);
          }
          if (currency == cuNoCurrency) throw EConversionException(QStringLiteral("Invalid currency value."));
          return QVariant();
        }
        case xfIntrastatCode: {
          // The commodity code in its normal 8-digit form, asked of the Intrastat data module.
          IIntrastatDataModule* dm = IntrastatDataModule();
          if (!dm)
            throw Exception(
                QStringLiteral("Intrastat Data Module should be assigned - TIntrastatItem.IsValidIntrastatCode"));
          const QString code = NormalizeGoodsCode(value);
          if (!dm->IsValidIntrastatCode(code, parameter1))
            throw EConversionException(QStringLiteral("Invalid intrastat code."));
          return QVariant(code);
        }
        case xfVATNumberSupplier:
        case xfVATNumberCustomer: {
          QString result;
          for (QChar c : value)
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
              result += c;
          if (result.isEmpty())
            throw EConversionException(fieldValue_ == xfVATNumberSupplier
                                           ? Msg("Value for %1 is empty (CaseCode2).", tag)
                                           : Msg("Value for %1 is empty (CaseCode3).", tag));
          return QVariant(result);
        }
        case xfRegionDispatch:
        case xfRegionArrival: {
          IIntrastatDataModule* dm = IntrastatDataModule();
          const QString code = dm ? dm->GetRegion(static_cast<TCountry>(parameter1), value) : QString();
          if (code.isEmpty())
            throw EConversionException(Msg("Value for %1 is invalid (function TIntrastatRegion.CheckRegion)", tag));
          return QVariant(code);
        }
        case xfHarbourDispatch:
        case xfHarbourArrival: {
          if (value.isEmpty()) throw EConversionException(Msg("Value for %1 is empty (CaseCode1).", tag));
          QString code;
          if (IIntrastatDataModule* dm = IntrastatDataModule())
            code = parameter2 == 1 ? dm->GetHarbour(static_cast<TCountry>(parameter1), value)
                                   : dm->GetAirport(static_cast<TCountry>(parameter1), value);
          if (code.isEmpty()) throw EConversionException(Msg("Value for %1 is invalid.", tag));
          return QVariant(code);
        }
        case xfAdditionalDescription:
          if (value.isEmpty()) throw EConversionException(QStringLiteral("Additional description needed."));
          return QVariant();
        case xfInvoiceNumber:
          if (value.isEmpty()) throw EConversionException(Msg("Value for %1 is empty (CaseCode4).", tag));
          return QVariant(value);
        case xfAppliedVATCode: {
          const QString code = KeepOnly(value.toUpper(), "0ELMNRSZ");
          return QVariant(code.isEmpty() ? QStringLiteral("S") : code);
        }
        case xfItemType: {
          const QString code = KeepOnly(value.toUpper(), "12GS");
          if (code.isEmpty()) throw EConversionException(Msg("Value for %1 is empty or invalid.", tag));
          return QVariant(code);
        }
        case xfDescription:
          if (value.isEmpty()) throw EConversionException(Msg("Value for %1 is empty (CaseCode5).", tag));
          return QVariant(value);
        default:
          if (value.isEmpty()) throw EConversionException(Msg("Value for %1 is empty (CaseCode6).", tag));
          return QVariant(value);
      }
    case xtComplex:
      if (value.isEmpty()) throw EConversionException(Msg("Value for %1 is empty (CaseCode7).", tag));
      return QVariant(value);
    case xtFloat: {
      if (value.isEmpty()) throw EConversionException(Msg("Value for %1 is empty (CaseCode8).", tag));
      // The separators of the reporting settings apply to this reading only.
      try {
        return QVariant(StrToFloatLenient(value, FirstCharOrNull(UsedDecimalSeparator())));
      } catch (const EConvertError&) {
        // An amount that cannot be read is a finding of the document, not a failure of the load.
        throw EConversionException(QStringLiteral("Invalid value"));
      } catch (const EConversionException&) {
        throw EConversionException(QStringLiteral("Invalid value"));
      }
    }
    case xtDate:
      if (value.isEmpty()) throw EConversionException(Msg("Value for %1 is empty (CaseCode9).", tag));
      return QVariant(value);
  }
  return QVariant();
}
