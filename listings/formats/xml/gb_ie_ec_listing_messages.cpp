// The British EC sales list bulk submission, in which the lines of one customer are added up into
// one submission line, and the Irish VIES file, whose header and lines are carried in attributes.

#include "foundation/date_time.h"
#include "foundation/number_text.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/formats/xml/listing_xml_document.h"
#include "platform/exception.h"
#include "vat_numbers/vat_number_syntax.h"
#include <unordered_map>


QByteArray WriteBritishECListing(TECListing& Listing, const TDialogValues& Values) {
  TListingXmlDocument xml(QStringLiteral("UTF-8"));
  TDomNode root = xml.CreateRoot(QStringLiteral("Submission"), {{QStringLiteral("type"), QStringLiteral("HMCE_VAT_ESL_BULK_SUBMISSION_FILE")}});
  xml.Add(root, QStringLiteral("TraderVRN"), Values.Value(QStringLiteral("EditVATNumber")));
  xml.Add(root, QStringLiteral("Branch"), Values.Value(QStringLiteral("EditBranch")));
  xml.Add(root, QStringLiteral("Year"), Values.Value(QStringLiteral("EditReturnYear")));
  xml.Add(root, QStringLiteral("Period"), QString::number(Values.IndexPlusOne(QStringLiteral("cboQuarter"))));
  xml.Add(root, QStringLiteral("CurrencyA3"), Values.Value(QStringLiteral("EditCurrency")));
  xml.Add(root, QStringLiteral("ContactName"), Values.Value(QStringLiteral("EditContactName")));
  xml.Add(root, QStringLiteral("Online"), QStringLiteral("0"));
  TDomNode lines = xml.Open(root, QStringLiteral("SubmissionLines"));

  // One total per customer and kind (triangulation apart), in the order the customers are met.
  struct TCustomerTotal {
    QString VATNumber;
    double Amount = 0;
    bool Triangulation = false;
  };
  std::vector<TCustomerTotal> totals;
  std::unordered_map<QString, int> byKey;
  for (const TICListingLine* line : ListingLinesOf(Listing, laGB)) {
    const bool triangulation = line->ListingLineType == iclltTriangulation;
    const QString key = NormalizeVATNumber(line->VATNumber, false).toUpper() + (triangulation ? QStringLiteral("T") : QString());
    const double amount = line->CorrectionType == iclctCorrection ? -line->Amount : line->Amount;
    const auto found = byKey.find(key);
    if (found == byKey.end()) {
      byKey.emplace(key, static_cast<int>(totals.size()));
      totals.push_back({line->VATNumber, amount, triangulation});
    } else {
      totals[found->second].Amount += amount;
    }
  }
  for (const TCustomerTotal& total : totals) {
    if (total.VATNumber.size() < 3) throw Exception(QStringLiteral("Invalid value for customer VAT number"));
    TDomNode submission = xml.Open(lines, QStringLiteral("SubmissionLine"));
    xml.Add(submission, QStringLiteral("CountryA2"), total.VATNumber.left(2).toUpper());
    xml.Add(submission, QStringLiteral("CustomerVRN"), total.VATNumber.mid(2));
    xml.Add(submission, QStringLiteral("Value"), FormatFixed(total.Amount, 2));
    xml.Add(submission, QStringLiteral("Indicator"), total.Triangulation ? QStringLiteral("2") : QStringLiteral("0"));
  }
  return xml.ToBytes();
}

QByteArray WriteIrishECListing(TECListing& Listing, const TDialogValues& Values) {
  const int year = Values.Integer(QStringLiteral("EditReturnYear"));
  const TDateTime periodStart = EncodeDate(year, 1, 1);
  const QString returnType = Values.Value(QStringLiteral("RadioGroupReturnType"));
  const bool nilReturn = Values.Value(QStringLiteral("RadioGroupNilReturn")) != QLatin1String("0");
  TListingXmlDocument xml(QStringLiteral("UTF-8"));
  TDomNode root = xml.CreateRoot(
      QStringLiteral("ViesFile"),
      {{QStringLiteral("formversion"), QStringLiteral("1")},
       {QStringLiteral("periodstart"), QStringLiteral("01/01/%1").arg(year, 4, 10, QLatin1Char('0'))},
       {QStringLiteral("periodend"), QStringLiteral("31/12/%1").arg(year, 4, 10, QLatin1Char('0'))},
       {QStringLiteral("language"),
        Values.Value(QStringLiteral("RadioGroupLanguage")) != QLatin1String("0") ? QStringLiteral("G") : QStringLiteral("E")}});
  const bool thirdParty = Values.IsChosen(QStringLiteral("rbThirdYes"));
  QString returnTypeText = QStringLiteral("Annual-A2");
  if (returnType == QLatin1String("0")) returnTypeText = QStringLiteral("Monthly");
  else if (returnType == QLatin1String("1")) returnTypeText = QStringLiteral("Quarterly");
  else if (returnType == QLatin1String("2")) returnTypeText = QStringLiteral("Annual-A1");
  TDomNode header = xml.Open(root, QStringLiteral("HeaderDetails"));
  xml.Open(header, QStringLiteral("Header"),
           {{QStringLiteral("thirdparty"), thirdParty ? QStringLiteral("true") : QStringLiteral("false")},
            {thirdParty ? QStringLiteral("declarnumber") : QString(), Values.Value(QStringLiteral("EditVATNrThird"))},
            {QStringLiteral("tradernumber"), Values.Value(QStringLiteral("EditVATNumber"))},
            {QStringLiteral("returntype"), returnTypeText},
            {QStringLiteral("period"), Values.Value(QStringLiteral("cboReturnPeriodValue"))},
            {QStringLiteral("nilreturn"), nilReturn ? QStringLiteral("true") : QStringLiteral("false")}});
  const bool withValues = !nilReturn && returnType != QLatin1String("3");
  const bool withServices = periodStart >= EncodeDate(2010, 1, 1);
  // A correction line is declared like any other line with its own (signed) amount: written
  // empty it would be lost from the file.
  for (const TICListingLine* line : ListingLinesOf(Listing, laIE)) {
    TDomNode item = xml.Open(root, QStringLiteral("LineItemDetails"));
    const bool service = line->ListingLineType == iclltService || line->ListingLineType == iclltServiceReversed;
    xml.Open(item, QStringLiteral("Details"),
             {{QStringLiteral("custnumber"), line->VATNumber},
              {withValues ? QStringLiteral("valsupplies") : QString(), FormatFixed(line->Amount, 0)},
              {QStringLiteral("triang"), line->ListingLineType == iclltTriangulation ? QStringLiteral("true") : QStringLiteral("false")},
              {withServices ? QStringLiteral("services") : QString(), service ? QStringLiteral("true") : QStringLiteral("false")}});
  }
  return xml.ToBytes();
}
