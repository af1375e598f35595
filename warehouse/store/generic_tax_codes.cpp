#include "warehouse/store/generic_tax_codes.h"

#include "foundation/ansi_code_page.h"
#include "foundation/code_page_encoding.h"
#include "foundation/eu_membership.h"
#include "foundation/number_utils.h"
#include "foundation/program_folders.h"
#include "foundation/secret_protection.h"
#include "foundation/xml_text.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "reporting_document/document/statutory_vat_rates.h"
#include "vat_returns/engine/vat_return_combination.h"
#include "warehouse/master_data/company_record_store.h"

#include <QFile>

namespace {

// Positions count from 1; past the end of the code they are empty.
QString Positions(const QString& Code, int From, int To) { return Code.mid(From - 1, To - From + 1); }
QChar At(const QString& Code, int Position) { return Position <= Code.size() ? Code[Position - 1] : QChar(); }

bool OneOf(QChar C, const char* Letters) { return !C.isNull() && QByteArray(Letters).contains(C.toLatin1()); }
bool IsPurchaseLetter(QChar C) { return OneOf(C, "ADEFPQRU"); }
bool IsCreditLetter(QChar C) { return OneOf(C, "ACEIKLQRVWXYZ"); }
bool IsServiceLetter(QChar C) { return OneOf(C, "STVX"); }
// V and X mark the second transaction of a service pair.
bool IsSecondOfPair(QChar C) { return OneOf(C, "VX"); }

bool IsJDEOrGEN(const QString& Schema) { return Schema == QLatin1String("JDE") || Schema == QLatin1String("GEN"); }

int GoodTypeOf(QChar Letter) {
  if (Letter == u'I') return 3;
  if (Letter == u'C') return 1;
  return 2;
}

// The rate of a code's rate positions in percent ("210" is 21); "ZZZ" is no rate.
double RateOf(const QString& Positions) {
  if (Positions == QLatin1String("ZZZ")) return 0;
  return StrToFloatLenient(Positions) / 10;
}

// The rate letter of the generic code: a zero rate, and no letter for a rate of 0, are "0".
QChar RateLetter(TCountry Country, double Rate, TDateTime Date, double Tolerance) {
  const QChar letter = DetectVATRateType(Country, Rate, Date, Tolerance);
  if (letter == u'Z' || (letter.isNull() && Rate == 0)) return u'0';
  return letter;
}

int CombinationOf(TCountry Country, int TransactionID, TDateTime Date) {
  TVATReturnTransaction transaction;
  transaction.Country = Country;
  transaction.TransactionID = TransactionID;
  int combination = 0;
  transaction.GetCombination(combination, Date);
  return combination;
}

}  // namespace

QString TGenericTaxCodes::ConvertToGenericTaxCode(const QString& Schema, const QString& VATCode,
                                                  TDateTime TransactionDate) {
  const QString code = VATCode.toUpper();
  const TCountry country = CodeToCountry(Positions(code, 1, 2), laNoCountry);
  if (Schema == QLatin1String("CODA OCS")) {
    const double rate = RateOf(Positions(code, 7, 9));
    const QChar letter = RateLetter(country, rate, TransactionDate, 0.01);
    if (letter.isNull()) return QString();
    return QStringLiteral("<country>") + Positions(code, 3, 6) + letter + QStringLiteral("<deductiblevat>") +
           Positions(code, 13, 20);
  }
  if (!IsJDEOrGEN(Schema)) return QString();
  QChar letter = u'Z';
  if (Positions(code, 5, 7) != QLatin1String("ZZZ")) {
    const double rate = RateOf(Positions(code, 5, 7));
    letter = RateLetter(country, rate, TransactionDate, At(code, 4) == u'K' ? 0.5 : 0.01);
    if (letter.isNull())
      throw Exception(QStringLiteral(
          "Invalid VAT Rate used in generic tax code. Use a manual tax code setup if you want to cover older rates."));
  }
  const QString head = QStringLiteral("<country>") + Positions(code, 3, 4) + letter + At(code, 8);
  if (IsPurchaseLetter(At(code, 3)))
    return head +
           (At(code, 4) == u'K' ? QStringLiteral("<refunditemtype><prorata>") : QStringLiteral("<deductiblevatf2>"));
  return code.size() <= 8 ? head : head + QStringLiteral("<msshipfrom>");
}

void TGenericTaxCodes::CompleteTransactions_CODAGeneric(const QString& Schema, int ReporterID,
                                                        const TDomDocument* XMLDoc, const QString& OriginalVATCode,
                                                        const QString& VATCode, TCombinations& TransactionCombinations,
                                                        TDateTime TransactionDate, TCountry CountryFEUsedByReporter) {
  const TCountry reporterCountry = TCompanyRecordStore(Module).GetCompanyCountry(ReporterID);
  if (CountryFEUsedByReporter == laNoCountry) CountryFEUsedByReporter = reporterCountry;
  CompleteTransactions_CODAGeneric(Schema, reporterCountry, XMLDoc, OriginalVATCode, VATCode, TransactionCombinations,
                                   TransactionDate, CountryFEUsedByReporter);
}

void TGenericTaxCodes::CompleteTransactions_CODAGeneric(const QString& Schema, TCountry ReporterCountry,
                                                        const TDomDocument* /*XMLDoc*/, const QString& OriginalVATCode,
                                                        const QString& VATCode, TCombinations& TransactionCombinations,
                                                        TDateTime TransactionDate, TCountry CountryFEUsedByReporter) {
  const QString source = OriginalVATCode.toUpper();
  const QString generic = VATCode.toUpper();
  const TCountry c12 = CodeToCountry(Positions(source, 1, 2), laNoCountry);
  const bool ownCountry = Positions(source, 1, 2) == QLatin1String("ZZ");
  const QChar direction = At(source, 3);
  const QChar treatment = At(source, 4);
  TCountry lastAdded = laNoCountry;
  bool secondLineAdded = false;
  bool replaceFirst = false;
  TCombinations& list = TransactionCombinations;

  // A service through a fixed establishment in another member state.
  if (IsEUMember(CountryFEUsedByReporter, TransactionDate) && IsJDEOrGEN(Schema) &&
      TransactionDate >= EncodeDate(2010, 1, 1) && (treatment == u'C' || treatment == u'N') &&
      IsServiceLetter(direction) && CountryFEUsedByReporter != c12) {
    auto line = std::make_unique<TReportingCombination>();
    line->SetCountry(CountryFEUsedByReporter);
    line->SetMainVATCode(1);
    line->SetIntrastatIn(false);
    line->SetIntrastatOut(false);
    line->SetICListing(iclltNone);
    line->SetDeductibleVAT(100);
    if (IsEUMember(c12, TransactionDate)) {
      line->SetICListing(iclltService);
      line->SetLineFlowType(QStringLiteral("ICO"));
      line->SetZarnTransactionID(IsSecondOfPair(direction) ? 1301 : 1300);
    } else {
      line->SetICListing(iclltNone);
      line->SetLineFlowType(QStringLiteral("SOC"));
      line->SetZarnTransactionID(IsSecondOfPair(direction) ? 2027 : 2026);
    }
    list.push_back(std::move(line));
    lastAdded = CountryFEUsedByReporter;
    replaceFirst = true;
  }

  const bool shipFromCode = generic.toLower().contains(QLatin1String("<msshipfrom>")) && source.size() == 10;
  const TCountry shipFrom = shipFromCode ? CodeToCountry(Positions(source, 9, 10), laNoCountry) : laNoCountry;
  const std::size_t visited = list.size();
  for (std::size_t i = 0; i < visited; ++i) {
    TReportingCombination& entry = *list[i];
    if (Schema == QLatin1String("CODA OCS")) {
      entry.SetCountry(c12);
      entry.SetCombinationIDInvoice(CombinationOf(entry.Country(), entry.ZarnTransactionID(), TransactionDate));
      entry.SetVATRate(RateOf(Positions(source, 7, 9)));
      entry.SetVATCodeFlow(direction == u'S' ? 2 : 1);
      const QString deductible = Positions(source, 10, 12);
      if (deductible == QLatin1String("FFF"))
        entry.SetDeductibleVAT(100);
      else if (deductible == QLatin1String("NNN"))
        entry.SetDeductibleVAT(0);
      else
        entry.SetDeductibleVAT(StrToFloatLenient(Positions(source, 11, 12)));
      entry.SetGoodType(Positions(source, 14, 17) == QLatin1String("VASV") ? 2 : 1);
      // The company country's own line starts from the entry's flow and kind of goods, as for
      // the other schemas.
      auto second = std::make_unique<TReportingCombination>();
      second->SetVATCodeFlow(entry.VATCodeFlow());
      second->SetLineFlowType(entry.LineFlowType());
      second->SetGoodType(entry.GoodType());
      if (second->CalculateSecondLineCombination(ReporterCountry, second.get(), c12)) list.push_back(std::move(second));
    } else if (IsJDEOrGEN(Schema)) {
      if (entry.Country() == laNoCountry) entry.SetCountry(c12);
      if (ownCountry) entry.SetCountry(ReporterCountry);
      const int combination =
          ownCountry ? -99999 : CombinationOf(entry.Country(), entry.ZarnTransactionID(), TransactionDate);
      if (IsCreditLetter(direction))
        entry.SetCombinationIDCredit(combination);
      else
        entry.SetCombinationIDInvoice(combination);
      entry.SetVATRate(treatment == u'C' && IsServiceLetter(direction) ? 0 : RateOf(Positions(source, 5, 7)));
      const QString share = Positions(source, 9, 10);
      entry.SetDeductibleVAT(!share.isEmpty() && IsIntegerText(share) ? share.toInt() : 100);
      entry.SetVATRateType(
          (treatment == u'C' || treatment == u'I' || treatment == u'M') && IsPurchaseLetter(direction) ? 1 : 0);
      entry.SetVATCodeFlow(IsPurchaseLetter(direction) ? 1 : 2);
      entry.SetGoodType(GoodTypeOf(At(source, 8)));
      if (secondLineAdded) continue;
      auto second = std::make_unique<TReportingCombination>();
      second->SetVATCodeFlow(entry.VATCodeFlow());
      second->SetLineFlowType(entry.LineFlowType());
      second->SetGoodType(entry.GoodType());
      if (second->CalculateSecondLineCombination(ReporterCountry, second.get(), c12) &&
          second->Country() != lastAdded && second->Country() != shipFrom) {
        list.push_back(std::move(second));
        secondLineAdded = true;
      }
      if (shipFromCode && shipFrom != c12) {
        auto line = std::make_unique<TReportingCombination>();
        line->SetCountry(shipFrom);
        line->SetVATCodeFlow(2);
        line->SetMainVATCode(2);
        line->SetLineFlowType(QStringLiteral("0"));
        line->SetIntrastatIn(false);
        line->SetIntrastatOut(true);
        const int transaction = treatment == u'A' ? 710 : treatment == u'L' ? 604 : treatment == u'M' ? 678 : 0;
        const int shipCombination = CombinationOf(shipFrom, transaction, TransactionDate);
        if (IsCreditLetter(direction))
          line->SetCombinationIDCredit(shipCombination);
        else
          line->SetCombinationIDInvoice(shipCombination);
        list.push_back(std::move(line));
        secondLineAdded = true;
      }
    }
  }
  // The fixed-establishment line takes the place of the template's first row.
  if (replaceFirst && !list.empty()) list.erase(list.begin());
}

void TGenericTaxCodes::CompleteRefundTransaction(const QString& TaxCodeUsed, TCombinations& TransactionCombinations) {
  const QString& code = TaxCodeUsed;
  auto line = std::make_unique<TReportingCombination>();
  line->SetCombinationIDInvoice(0);
  line->SetCombinationIDCredit(0);
  line->SetCountry(CodeToCountry(Positions(code, 1, 2), laNoCountry));
  line->SetVATRate(StrToFloatLenient(Positions(code, 5, 7)) / 10);
  line->SetVATCodeFlow(1);
  line->SetDeductibleVAT(100);
  line->SetVATRateType(0);
  const QChar document = At(code, 3);
  line->SetRefundVATCode(OneOf(document, "PQ") ? 1 : OneOf(document, "AU") ? 2 : OneOf(document, "IJ") ? 3 : 0);
  line->SetRefundType(Positions(code, 9, 14));
  line->SetGoodType(GoodTypeOf(At(code, 8)));
  if (At(code, 4) == u'K') {
    const QString proRata = Positions(code, 15, 18);
    if (proRata.isEmpty()) {
      line->SetProRata(100);
    } else {
      bool ok = false;
      const int value = proRata.toInt(&ok);
      if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(proRata));
      line->SetProRata(value / 100.0);
    }
  }
  TransactionCombinations.push_back(std::move(line));
}

QString TGenericTaxCodes::GetTransactionDescription(int TransactionID) {
  if (TransactionID == 0) return QString();
  const QString file = ProgramFolder() + QStringLiteral("Transactions.xml");
  if (!QFile::exists(file)) return QString();
  TDomDocument doc;
  if (!doc.Load(file)) return QString();
  const TDomNode last = doc.LastChild();
  if (last.IsNull()) return QString();
  const TDomNode description = last.SelectSingleNode(QStringLiteral("./Transaction[ID=") +
                                                     QString::number(TransactionID) + QStringLiteral("]/Description"));
  if (description.IsNull()) return QString();
  const QByteArray stored = EncodeInCodePage(UnescapeXMLText(description.Text()), kAnsiCodePage);
  return AnsiCodePageToText(DecodeSixBitText(stored));
}
