#include "vat_returns/engine/reporting_combination.h"

#include <QStringList>

#include "platform/exception.h"

void TReportingCombination::Assign(const TReportingCombination& Source) {
  if (&Source == this) return;
  id_ = Source.id_;
  userID_ = Source.userID_;
  vatCode_ = Source.vatCode_;
  country_ = Source.country_;
  vatRate_ = Source.vatRate_;
  combinationIDInvoice_ = Source.combinationIDInvoice_;
  combinationIDCredit_ = Source.combinationIDCredit_;
  intrastatIn_ = Source.intrastatIn_;
  intrastatOut_ = Source.intrastatOut_;
  icListing_ = Source.icListing_;
  lineFlowType_ = Source.lineFlowType_;
  zarnTransactionID_ = Source.zarnTransactionID_;
  deductibleVAT_ = Source.deductibleVAT_;
  goodType_ = Source.goodType_;
  mainVATCode_ = Source.mainVATCode_;
  startDate_ = Source.startDate_;
  endDate_ = Source.endDate_;
  vatRateType_ = Source.vatRateType_;
  itemType_ = Source.itemType_;
  vatCodeFlow_ = Source.vatCodeFlow_;
  extraReports_ = Source.extraReports_;
  revisionVATCodeTaxBConvertedToVAT_ = Source.revisionVATCodeTaxBConvertedToVAT_;
  fixedAsset_ = Source.fixedAsset_;
  refundVATCode_ = Source.refundVATCode_;
  refundType_ = Source.refundType_;
  vatCodeForVATUnit_ = Source.vatCodeForVATUnit_;
  userCode_ = Source.userCode_;
  proRata_ = Source.proRata_;
  recalculateVAT_ = Source.recalculateVAT_;
  documentsCleared_ = Source.documentsCleared_;
  extraTaxbBoxes_.Assign(Source.extraTaxbBoxes_);
  extraVATBoxes_.Assign(Source.extraVATBoxes_);
  extraTaxbBoxesCredit_.Assign(Source.extraTaxbBoxesCredit_);
  extraVATBoxesCredit_.Assign(Source.extraVATBoxesCredit_);
  extraDescription_ = Source.extraDescription_;
  reverseChargeDocument_ = Source.reverseChargeDocument_;
  miniOneStopShop_ = Source.miniOneStopShop_;
}

QString TReportingCombination::GetBoxesText(const TBoxList& BoxesList) {
  QString text;
  for (const auto& line : BoxesList.Lines()) {
    text += line.Name;
    text += u'=';
    text += QString::number(line.Code);
    text += u'|';
  }
  return text;
}

namespace {

// A decimal integer with an optional sign, as the box codes are written.
bool ParseDecimal(const QString& text, int& value) {
  const QString t = text.trimmed();
  int i = 0;
  if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) i = 1;
  if (i == t.size()) return false;
  for (int k = i; k < t.size(); ++k)
    if (t[k] < u'0' || t[k] > u'9') return false;
  bool ok = false;
  value = t.toInt(&ok, 10);
  return ok;
}

}  // namespace

void TReportingCombination::SetBoxesText(TBoxList& BoxesList, const QString& Text) {
  const QStringList pieces = Text.split(u'|');
  for (const QString& raw : pieces) {
    const QString piece = raw.trimmed();
    if (piece.isEmpty()) continue;
    const qsizetype eq = piece.indexOf(u'=');
    const QString codeText = eq < 0 ? QString() : piece.mid(eq + 1);
    int code = 0;
    if (eq < 0 || !ParseDecimal(codeText, code))
      throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(codeText));
    BoxesList.AddObject(piece.left(eq), code);
  }
}

QString TReportingCombination::GetTxtHeaderString() {
  return QStringLiteral(
      "UserCode\tVATCode\tCountry\tVATRate\tCombinationID\tCombinationIDCredit\tIntrastatIncoming\t"
      "IntrastatOutgoing\tICListing\tDeductibleVAT\tGoodType\tMainVATCode\tFlowType\tZarnTransactionID\t"
      "StartDate\tVATRateType\tItemType\tVATCodeFlow\tExtraReports\tRevisionVATCode(TaxBIsConvertedToVAT)\t"
      "FixedAsset\tRefundVATCode\tRefundType\tVATCodeForVATUnit\tProRata\tRecalculateVAT\tDocumentsCleared\t"
      "EndDate\tExtraTaxb\tExtraVAT\tExtraTaxbCredit\tExtraVATCredit\tExtraDescription\tReverseChargeDocument\t"
      "MOSS");
}

QString TReportingCombination::AsTxtString() const {
  // Engine numbers use "." as the decimal separator and no thousands separator.
  auto fixed2 = [](double v) { return QString::number(v, 'f', 2); };
  auto date = [](TDateTime d) { return d > 0 ? SerialToDate(d).toString(QStringLiteral("yyyy-MM-dd")) : QString(); };
  auto num = [](int v) { return QString::number(v); };
  const QStringList fields = {
      userCode_,
      vatCode_,
      CountryToReportingCode(country_),
      fixed2(vatRate_),
      num(combinationIDInvoice_),
      num(combinationIDCredit_),
      num(intrastatIn_ ? 1 : 0),
      num(intrastatOut_ ? 1 : 0),
      num(static_cast<int>(icListing_)),
      QString::number(deductibleVAT_, 'g', 15),
      num(goodType_),
      num(mainVATCode_),
      lineFlowType_,
      num(zarnTransactionID_),
      date(startDate_),
      num(vatRateType_),
      num(itemType_),
      num(vatCodeFlow_),
      extraReports_,
      num(revisionVATCodeTaxBConvertedToVAT_),
      num(fixedAsset_),
      num(refundVATCode_),
      refundType_,
      num(vatCodeForVATUnit_),
      fixed2(proRata_),
      num(recalculateVAT_),
      num(static_cast<int>(documentsCleared_)),
      date(endDate_),
      GetBoxesText(extraTaxbBoxes_),
      GetBoxesText(extraVATBoxes_),
      GetBoxesText(extraTaxbBoxesCredit_),
      GetBoxesText(extraVATBoxesCredit_),
      extraDescription_,
      num(reverseChargeDocument_),
      num(static_cast<int>(miniOneStopShop_)),
  };
  return fields.join(u'\t');
}

bool TReportingCombination::CalculateDerivedLine(TCountry CompanyCountry, TReportingCombination* SecondLineCombination,
                                                 bool ninthLine) const {
  if (LineFlowType().toUpper() == QLatin1String("TRA") || SecondLineCombination == nullptr) return false;

  // The derived line is built on a copy, so that a rule that ends in False leaves the caller's
  // combination as it was, also when the caller passed this object itself.
  TReportingCombination line;
  line.Assign(*this);
  line.SetCountry(CompanyCountry);
  line.SetVATRate(0);
  line.SetMainVATCode(2);
  line.SetLineFlowType(QStringLiteral("POC"));
  line.SetDeductibleVAT(100);
  if (!ninthLine) {
    line.SetICListing(iclltNone);
    line.SetIntrastatIn(false);
    line.SetIntrastatOut(false);
    line.SetRefundVATCode(0);
  }

  int invoice = 0;
  int credit = 0;
  if (vatCodeFlow_ != 1) {
    switch (CompanyCountry) {
      case laBE:
        invoice = 8;
        credit = 11;
        break;
      case laFI:
        invoice = 4;
        credit = 14;
        break;
      case laDE:
        invoice = 30;
        credit = 70;
        break;
      case laLT:
        invoice = 15;
        credit = 65;
        break;
      case laCH:
        if (ninthLine) {
          invoice = 7;
          credit = 27;
        } else {
          invoice = 12;
          credit = 32;
        }
        break;
      default:
        return false;
    }
  } else if (CompanyCountry == laBE) {
    if (goodType_ == 2 || goodType_ == 40) {
      invoice = 26;
      credit = 46;
    } else if (goodType_ == 3 || goodType_ == 37) {
      invoice = 32;
      credit = 52;
    } else {
      invoice = 20;
      credit = 40;
    }
  } else if (CompanyCountry == laCH && !ninthLine) {
    invoice = 0;
    credit = 0;
  } else {
    return false;
  }
  line.SetCombinationIDInvoice(invoice);
  line.SetCombinationIDCredit(credit);
  SecondLineCombination->Assign(line);
  return true;
}

namespace {
bool IsSecondLineCountry(TCountry country) {
  return country == laBE || country == laFI || country == laDE || country == laLT || country == laCH;
}
}  // namespace

bool TReportingCombination::CalculateSecondLineCombination(TCountry CompanyCountry,
                                                           TReportingCombination* SecondLineCombination,
                                                           TCountry AnalysisCountry) const {
  if (!IsSecondLineCountry(CompanyCountry) || CompanyCountry == AnalysisCountry) return false;
  return CalculateDerivedLine(CompanyCountry, SecondLineCombination, false);
}

bool TReportingCombination::CalculateNinthLineCombination(TCountry CompanyCountry,
                                                          TReportingCombination* SecondLineCombination) const {
  if (!IsSecondLineCountry(CompanyCountry) || CompanyCountry == country_) return false;
  return CalculateDerivedLine(CompanyCountry, SecondLineCombination, true);
}

void TReportingCombinationHistory::Assign(const TReportingCombinationHistory& Source) {
  TReportingCombination::Assign(Source);
  reportingCombinationID_ = Source.reportingCombinationID_;
  startingDate_ = Source.startingDate_;
  historyID_ = Source.historyID_;
  deletionDate_ = Source.deletionDate_;
  username_ = Source.username_;
}

void TReportingCombinationHistory::Assign(const TReportingCombination& Source) {
  TReportingCombination::Assign(Source);
  reportingCombinationID_ = Source.ID();
  startingDate_ = Now();
  historyID_ = -1;
  deletionDate_ = -1.0;
  username_ = QString::fromUtf16(kHistoryUsername);
}
