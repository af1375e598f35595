#include "listings/formats/fixed_width/es_model349_file.h"

#include "foundation/date_format.h"
#include "foundation/returns_formatting.h"
#include "foundation/text_utils.h"
#include "listings/dialog_values.h"
#include "platform/exception.h"
#include "vat_numbers/vat_number_syntax.h"

namespace {

const QString kSpecialCharacters = QStringLiteral(
    "°= ;ñ=N;&= ;é=E;(= ;§= ;è=E;!= ;ç=C;à= ;)= ;|= ;@=A;#= ;{= ;}= ;_= ;á=A;í=I;ó=O;ú=U;É=E;Á=A;Ó=O;Ú=U");

QString Text(const QString& text, int width) { return PadRightSpaces(text, width); }
QString Number(const QString& text, int width) { return PadLeftZeros(text, width); }
QString Blanks(int count) { return QString(count, QLatin1Char(' ')); }
QString Special(const QString& text) { return TReturnsFormattingUtils::ReplaceSpecialCharacters(text, kSpecialCharacters); }
QString SpecialUpper(const QString& text) { return TReturnsFormattingUtils::StringToUpper(Special(text)); }

// The whole part in IntegerDigits positions and the two cents digits, without separator.
QString AmountField(double value, int integerDigits) {
  QString before, after;
  TReturnsFormattingUtils::SplitDoubleValue(value, before, after);
  return Number(before, integerDigits) + after;
}

QString StripNIFPrefix(QString nif) {
  RemoveChar(nif, QLatin1Char(' '));
  nif.remove(QLatin1Char('.'));
  nif.remove(QLatin1Char('-'));
  for (int i = 0; i < 2 && !nif.isEmpty() && !nif[0].isDigit(); ++i) nif.remove(0, 1);
  return nif;
}

QString NIF(const QString& vatNumber) { return StripNIFPrefix(NormalizeVATNumber(vatNumber, false)); }

class TModel349Writer {
 public:
  TModel349Writer(TECListing& listing, TCountry country, const TDialogValues& values)
      : listing_(listing), country_(country), values_(values) {
    year_ = values.Value(QStringLiteral("EditReturnYear")).left(4).rightJustified(4, QLatin1Char(' '));
    oldLayout_ = year_ < QLatin1String("2010");
    from2011_ = listing.StartDate() >= EncodeDate(2011, 7, 1);
    declarantNIF_ = Text(NIF(values.Value(QStringLiteral("EditVatNumber"))), 9);
  }

  void Write(QStringList& records) {
    records.clear();
    const QString key = from2011_ ? QStringLiteral("S=1,5|2|3|6,7/P=1,5|3") : QStringLiteral("1,5,6,7|2|3");
    const int grouped = listing_.GetNumberOfLines(country_, key, rtNormal, 2);
    for (int i = 1; i <= grouped; ++i) {
      const TICListingLine& line = *listing_.GetLine(country_, i, key, rtNormal, 2);
      const bool delta = line.CorrectionType == iclctCorrection && line.CorrectionLineType == icllctCorrectionDelta;
      if (line.CorrectionType == iclctCorrection && !delta) continue;
      records << OperationRecord(line, delta);
    }
    records.insert(0, DeclarantRecord());
    if (country_ == lrESNV) records.insert(0, PresenterRecord(grouped));
  }

 private:
  int RecordLength() const { return oldLayout_ ? 250 : 500; }
  QString Value(const char* name) const { return values_.Value(QString::fromLatin1(name)); }

  QChar OperationKey(const TICListingLine& line) const {
    const bool acquisition = IsAcquisitionListingType(line.ListingType);
    if (oldLayout_) {
      if (line.ListingLineType == iclltTriangulation) return QLatin1Char('T');
      return IsSalesListingType(line.ListingType) ? QLatin1Char('E') : QLatin1Char('A');
    }
    QChar key;
    switch (line.ListingLineType) {
      case iclltTriangulation: key = acquisition ? QChar() : QLatin1Char('T'); break;
      case iclltService:
      case iclltServiceReversed: key = acquisition ? QLatin1Char('I') : QLatin1Char('S'); break;
      case iclltTransfers:
      case iclltTransfersAfterExemptedImport:
        if (from2011_) key = acquisition ? QChar() : QLatin1Char('M');
        else key = acquisition ? QLatin1Char('A') : QLatin1Char('E');
        break;
      default: key = acquisition ? QLatin1Char('A') : QLatin1Char('E'); break;
    }
    if (key.isNull()) {
      throw Exception(QStringLiteral("Model 349 has no operation key for the acquisitions from %1 of the type \"%2\".")
                          .arg(line.VATNumber, ICListingLineTypeToStr(line.ListingLineType)));
    }
    return key;
  }

  QString DeclarationPeriod() const {
    if (values_.IsChosen(QStringLiteral("cbMonthlyDeclaration"))) {
      return QString::number(values_.IndexPlusOne(QStringLiteral("cboMonth"))).rightJustified(2, QLatin1Char('0'));
    }
    if (values_.IsChosen(QStringLiteral("cbQuarterlyDeclaration"))) {
      const QString quarter = Value("cboQuarter");
      if (quarter == QLatin1String("0")) return QStringLiteral("1T");
      if (quarter == QLatin1String("1")) return QStringLiteral("2T");
      if (quarter == QLatin1String("2")) return QStringLiteral("3T");
      return QStringLiteral("4T");
    }
    return QStringLiteral("0A");
  }

  QString RectificationPeriod(TDateTime date) const {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    if (values_.IsChosen(QStringLiteral("cbMonthlyDeclaration"))) return QString::number(m).rightJustified(2, QLatin1Char('0'));
    if (values_.IsChosen(QStringLiteral("cbQuarterlyDeclaration"))) return QString::number((m - 1) / 3 + 1) + QLatin1Char('T');
    return QStringLiteral("0A");
  }

  static QString CorrectionSumKey(const TICListingLine& line) {
    if (line.ListingLineType == iclltNormal) return QStringLiteral("1+5");
    if (line.ListingLineType == iclltTransfersAfterExemptedImport) return QStringLiteral("6+7");
    return QString::number(line.ListingLineType);
  }

  QString OperationRecord(const TICListingLine& line, bool delta) {
    QString country, number;
    TReturnsFormattingUtils::SplitVATNumber(line.VATNumber, country, number);
    QString record = QStringLiteral("2349") + year_ + declarantNIF_ + Blanks(58) + Text(country, 2) + Text(number, 15) +
                     Text(SpecialUpper(IsAcquisitionListingType(line.ListingType) ? line.SupplierName : line.Name), 40) +
                     OperationKey(line);
    if (!delta) {
      record += AmountField(line.Amount, 11);
      ++operations_;
      operationTotal_ += line.Amount;
    } else {
      const QString sumKey = CorrectionSumKey(line);
      const double corrected = line.CalculateSumForGroupingKey(sumKey, 1);
      record += Blanks(13) + FormatDateTime(QStringLiteral("yyyy"), line.CorrectionDate) +
                RectificationPeriod(line.CorrectionDate) + AmountField(corrected, 11) +
                AmountField(line.CalculateSumForGroupingKey(sumKey, 2), 11);
      ++rectifications_;
      rectificationTotal_ += corrected;
    }
    return Text(record, RecordLength());
  }

  QString DeclarantRecord() const {
    const QString transmission = Value("cboTransMissionType");
    QChar support = QLatin1Char('T');
    if (transmission == QLatin1String("0")) support = QLatin1Char('C');
    else if (oldLayout_ && transmission == QLatin1String("1")) support = QLatin1Char('D');
    const bool special = Value("chkSpecialDeclarationType") != QLatin1String("0");
    QString record = QStringLiteral("1349") + year_ + declarantNIF_ + Text(SpecialUpper(Value("EditName")), 40) + support +
                     Number(Value("EditPhoneNumber"), 9) + Text(SpecialUpper(Value("EditContactName")), 40) +
                     QStringLiteral("349") + Number(Value("EditReferenceNumber"), 10) +
                     (special && values_.IsChosen(QStringLiteral("rbComplementaryDeclaration")) ? QStringLiteral("C") : QStringLiteral(" ")) +
                     (special && values_.IsChosen(QStringLiteral("rbReplacementDeclaration")) ? QStringLiteral("S") : QStringLiteral(" ")) +
                     (special ? QStringLiteral("349") + Number(Value("EditOldDeclarationReference"), 10) : QString(13, QLatin1Char('0'))) +
                     DeclarationPeriod() + Number(QString::number(operations_), 9) + AmountField(operationTotal_, 13) +
                     Number(QString::number(rectifications_), 9) + AmountField(rectificationTotal_, 13);
    if (!oldLayout_) record += values_.IsChosen(QStringLiteral("chkCovers2Months")) ? QStringLiteral("X") : QStringLiteral(" ");
    return Text(record, RecordLength());
  }

  QString PresenterRecord(int groupedLines) const {
    const QString record =
        QStringLiteral("0349") + year_ + Number(NIF(Value("EditAgentVatNumber")), 9) + Text(SpecialUpper(Value("EditAgentName")), 40) +
        Text(Special(Value("EditStreetType")), 2) + Text(Special(Value("EditStreetName")), 20) +
        Number(Value("EditHouseNumber"), 5) + Text(Special(Value("EditStairs")), 2) + Text(Special(Value("EditFloor")), 2) +
        Text(Special(Value("EditDoor")), 2) + Number(Value("EditZip"), 5) + Text(Special(Value("EditCity")), 12) +
        Number(Value("EditProvinceCode"), 2) + QStringLiteral("00001") + Number(QString::number(groupedLines), 9) +
        (Value("cboTransMissionType") == QLatin1String("0") ? QStringLiteral("C") : QStringLiteral("T")) +
        Number(Value("EditPhoneNumber"), 9) + Text(SpecialUpper(Value("EditContactName")), 40) + DeclarationPeriod();
    return Text(record, 500);
  }

  TECListing& listing_;
  TCountry country_;
  const TDialogValues& values_;
  QString year_;
  bool oldLayout_ = false;
  bool from2011_ = false;
  QString declarantNIF_;
  int operations_ = 0;
  double operationTotal_ = 0;
  int rectifications_ = 0;
  double rectificationTotal_ = 0;
};

}  // namespace

void GetAsBOE(TECListing& Listing, TCountry Country, const QStringList* AdditionalData, QStringList& BOEData) {
  const TDialogValues values(AdditionalData);
  TModel349Writer(Listing, Country, values).Write(BOEData);
}
