// The Czech summary report DPHSHV, whose records are empty elements carrying their values in
// attributes, and the Slovak summary report in its two generations (return years before 2010 and
// from 2010), laid out as numbered pages of 27 records.

#include "foundation/date_time.h"
#include "foundation/number_text.h"
#include "foundation/returns_formatting.h"
#include "listings/ec_listing/cz_listing_values.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/formats/xml/listing_xml_document.h"

#include <QDate>

namespace {

constexpr int kSlovakRecordsPerPage = 27;

QString DottedDate(TDateTime Date) { return SerialToDate(Date).toString(QStringLiteral("dd.MM.yyyy")); }

// The Slovak elements: in the first generation every element holding a value carries err="0".
class TSlovakMessage {
 public:
  explicit TSlovakMessage(bool FirstGeneration) : FXml(QStringLiteral("UTF-8")), FFirst(FirstGeneration) {}
  TListingXmlDocument& Xml() { return FXml; }
  TDomNode Add(TDomNode Parent, const QString& Name, const QString& Value) {
    return FFirst ? FXml.Add(Parent, Name, Value, {{QStringLiteral("err"), QStringLiteral("0")}})
                  : FXml.Add(Parent, Name, Value);
  }
  // A telephone or fax number.
  void AddNumber(TDomNode Parent, const QString& Name, const QString& Prefix, const QString& Number) {
    TDomNode node = FXml.Open(Parent, Name);
    Add(node, QStringLiteral("predcislie"), Prefix);
    Add(node, QStringLiteral("cislo"), Number);
  }

 private:
  TListingXmlDocument FXml;
  bool FFirst;
};

}  // namespace

QByteArray WriteCzechECListing(TECListing& Listing, const TDialogValues& Values) {
  TListingXmlDocument xml(QStringLiteral("UTF-8"));
  TDomNode root = xml.CreateRoot(QStringLiteral("Pisemnost"));
  TDomNode report = xml.Open(root, QStringLiteral("DPHSHV"));
  const QString quarter = QString::number(Values.IndexPlusOne(QStringLiteral("cboQuarter")));

  const auto lines = ListingLinesOf(Listing, laCZ);
  std::vector<TXmlAttributes> records;
  qint64 supplies = 0;
  double total = 0;
  for (const TICListingLine* line : lines) {
    QString country, number;
    TReturnsFormattingUtils::SplitVATNumber(line->VATNumber, country, number);
    const double rounded = TCZListingValues::RoundQSListingValue(line->Amount);
    records.push_back({{QStringLiteral("k_storno"), line->CorrectionType == iclctCorrection ? QStringLiteral("A") : QStringLiteral("N")},
                       {QStringLiteral("k_stat"), country},
                       {QStringLiteral("c_vat"), number},
                       {QStringLiteral("k_pln_eu"), TCZListingValues::QSTransactionTypeToString(*line)},
                       {QStringLiteral("pln_pocet"), QString::number(line->AggregatedLinesCount)},
                       {QStringLiteral("pln_hodnota"), WholeNumberText(rounded)}});
    supplies += line->AggregatedLinesCount;
    total += rounded;
  }
  xml.Open(report, QStringLiteral("VetaD"),
           {{QStringLiteral("k_uladis"), QStringLiteral("DPH")},
            {QStringLiteral("dokument"), QStringLiteral("SHV")},
            {QStringLiteral("ctvrt"), quarter},
            {QStringLiteral("rok"), Values.Value(QStringLiteral("EditReturnYear"))},
            {QStringLiteral("shvies_forma"), QStringLiteral("R")},
            {QStringLiteral("d_poddp"), DottedDate(Values.Date(QStringLiteral("DateTimePickerSubmissionDate")))},
            {QStringLiteral("poc_radku"), QString::number(lines.size())},
            {QStringLiteral("pln_poc_celk"), QString::number(supplies)},
            {QStringLiteral("suma_pln"), WholeNumberText(TCZListingValues::RoundQSListingValue(total))}});

  TXmlAttributes declarant = {{QStringLiteral("dic"), TCZListingValues::FormatVATNumber(Values.Value(QStringLiteral("EditVATNumber")))}};
  if (Values.Value(QStringLiteral("cbCorporateBody")).toUpper() == u"1") {
    declarant.push_back({QStringLiteral("typ_ds"), QStringLiteral("P")});
    declarant.push_back({QStringLiteral("zkrobchjm"), Values.Value(QStringLiteral("EditCorporateBodyName"))});
    declarant.push_back({QStringLiteral("dodobchjm"), Values.Value(QStringLiteral("EditCorporateType"))});
  } else {
    declarant.push_back({QStringLiteral("typ_ds"), QStringLiteral("F")});
    declarant.push_back({QStringLiteral("prijmeni"), Values.Value(QStringLiteral("EditPersonName"))});
    declarant.push_back({QStringLiteral("jmeno"), Values.Value(QStringLiteral("EditPersonSurname"))});
    declarant.push_back({QStringLiteral("titul"), Values.Value(QStringLiteral("EditPersonTitle"))});
  }
  const std::pair<const char*, const char*> rest[] = {
      {"naz_obce", "EditCity"},          {"ulice", "EditStreet"},
      {"c_pop", "EditStreetNr"},         {"c_orient", "EditBox"},
      {"psc", "EditZip"},                {"opr_prijmeni", "EditSubscriberName"},
      {"opr_jmeno", "EditSubscriberSurname"}, {"opr_postaveni", "EditSubscriberPosition"},
      {"sest_prijmeni", "EditSubscriberName"}, {"sest_jmeno", "EditSubscriberSurname"},
      {"sest_telef", "EditSubscriberPhone"}};
  for (const auto& [attribute, setting] : rest)
    declarant.push_back({QString::fromLatin1(attribute), Values.Value(QString::fromLatin1(setting))});
  xml.Open(report, QStringLiteral("VetaP"), declarant);
  for (const TXmlAttributes& record : records) xml.Open(report, QStringLiteral("VetaR"), record);
  return xml.ToBytes();
}

QByteArray WriteSlovakECListing(TECListing& Listing, const TDialogValues& Values) {
  const bool first = Values.Integer(QStringLiteral("EditReturnYear")) < 2010;
  const QString period = QString::number(Values.IndexPlusOne(QStringLiteral("cboReturnPeriod")));
  std::vector<TICListingLine*> lines =
      first ? ListingLinesOf(Listing, laSK) : Listing.GetGroupedLines(laSK, QStringLiteral("1,5,6,7|2|3"), rtNormal, 0);
  const int n = static_cast<int>(lines.size());
  const int pages = std::max(1, (n + kSlovakRecordsPerPage - 1) / kSlovakRecordsPerPage);
  const int decimals = first ? 2 : 0;

  TSlovakMessage m(first);
  TListingXmlDocument& xml = m.Xml();
  TDomNode root = xml.CreateRoot(QStringLiteral("dokument"));
  TDomNode header = xml.Open(root, QStringLiteral("hlavicka"));
  TDomNode id = xml.Open(header, QStringLiteral("identifikacneCislo"));
  m.Add(id, QStringLiteral("kodStatu"), Values.Value(QStringLiteral("ReturnCountry")));
  m.Add(id, QStringLiteral("dic"), Values.Value(QStringLiteral("EditVATNumber")).mid(2));
  if (!first) m.Add(header, QStringLiteral("danovyUrad"), Values.Value(QStringLiteral("cboTaxOfficeValue")).trimmed());
  TDomNode kind = xml.Open(header, QStringLiteral("druhSV"));
  const char* flags = Values.IsChosen(QStringLiteral("rbTypeNormal"))       ? "100"
                      : Values.IsChosen(QStringLiteral("rbTypeCorrection")) ? "010"
                      : Values.IsChosen(QStringLiteral("rbTypeAdditional")) ? "001"
                                                                            : nullptr;
  if (flags) {
    const char* names[] = {"riadny", "opravny", "dodatocny"};
    for (int i = 0; i < 3; ++i) m.Add(kind, QString::fromLatin1(names[i]), QString(QLatin1Char(flags[i])));
  }
  TDomNode periodNode = xml.Open(header, QStringLiteral("obdobie"));
  const QString year = Values.Value(QStringLiteral("EditReturnYear"));
  if (first) {
    m.Add(periodNode, QStringLiteral("stvrtrok"), period);
  } else {
    const bool monthly = Values.IsChosen(QStringLiteral("rbMonthly"));
    m.Add(periodNode, QStringLiteral("mesiac"), monthly ? period : QString());
    m.Add(periodNode, QStringLiteral("stvrtrok"), monthly ? QString() : period);
  }
  m.Add(periodNode, QStringLiteral("rok"), year);
  TDomNode name = xml.Open(header, QStringLiteral("obchodneMeno"));
  for (int i = 1; i <= 4; ++i) m.Add(name, QStringLiteral("riadok"), Values.Value(QStringLiteral("EditNameLine%1").arg(i)));
  TDomNode address = xml.Open(header, QStringLiteral("adresa"));
  m.Add(address, QStringLiteral("ulica"), Values.Value(QStringLiteral("EditStreet")));
  m.Add(address, QStringLiteral("cislo"), Values.Value(QStringLiteral("EditNumber")));
  m.Add(address, QStringLiteral("psc"), Values.Value(QStringLiteral("EditZip")));
  m.Add(address, QStringLiteral("obec"), Values.Value(QStringLiteral("EditCity")));
  const QString zero = first ? QString() : QStringLiteral("0");
  m.AddNumber(address, QStringLiteral("tel"), zero + Values.Value(QStringLiteral("EditPhoneNrPrefix")),
              Values.Value(QStringLiteral("EditPhoneNrSuffix")));
  m.AddNumber(address, QStringLiteral("fax"), zero + Values.Value(QStringLiteral("EditFaxNrPrefix")),
              Values.Value(QStringLiteral("EditFaxNrSuffix")));
  // The total of the lines' amounts, written with the records' decimals.
  double total = 0;
  for (const TICListingLine* line : lines) total += line->Amount;
  m.Add(header, QStringLiteral("celkovaHodnota"), FormatFixed(total, decimals));
  m.Add(header, QStringLiteral("pocet2Stran"), QString::number(pages));
  m.Add(header, QStringLiteral("konatel"), Values.Value(QStringLiteral("EditMeno")));
  if (!first)
    m.AddNumber(header, QStringLiteral("konatelTel"), QStringLiteral("0") + Values.Value(QStringLiteral("EditRespPhoneNrPrefix")),
                Values.Value(QStringLiteral("EditRespPhoneNrSuffix")));
  const QString date = DottedDate(
      Values.Date(first ? QStringLiteral("DateTimePickerAdditional") : QStringLiteral("DateTimePickerSubscriptionDate")));
  TDomNode declared = xml.Open(header, QStringLiteral("datumVyhlasenia"));
  m.Add(declared, QStringLiteral("den"), date.mid(0, 2));
  m.Add(declared, QStringLiteral("mesiac"), date.mid(3, 2));
  m.Add(declared, QStringLiteral("rok"), date.mid(6, 4));

  TDomNode body = xml.Open(root, QStringLiteral("telo"));
  for (int page = 1; page <= pages; ++page) {
    TDomNode sheet = xml.Open(body, QStringLiteral("strana"));
    TDomNode mark = xml.Open(sheet, QStringLiteral("oznacenie"));
    m.Add(mark, QStringLiteral("aktualna"), QString::number(page));
    m.Add(mark, QStringLiteral("celkovo"), QString::number(pages));
    for (int row = 1; row <= kSlovakRecordsPerPage; ++row) {
      const int index = (page - 1) * kSlovakRecordsPerPage + row;
      if (index > n && first) break;
      TDomNode record = xml.Open(sheet, QStringLiteral("zaznam"));
      QString country, number, amount, code;
      if (index <= n) {
        const TICListingLine& line = *lines[static_cast<size_t>(index - 1)];
        // The VAT number as stored: its first two characters and the rest.
        country = line.VATNumber.left(2);
        number = line.VATNumber.mid(2);
        amount = FormatFixed(line.Amount, decimals);
        if (line.ListingLineType == iclltTriangulation)
          code = first ? QStringLiteral("X") : QStringLiteral("1");
        else if (!first && line.ListingLineType == iclltService)
          code = QStringLiteral("2");
      }
      m.Add(record, QStringLiteral("kodStatu"), country);
      m.Add(record, QStringLiteral("idCislo"), number);
      m.Add(record, QStringLiteral("hodnota"), amount);
      m.Add(record, QStringLiteral("kod"), code);
    }
  }
  return xml.ToBytes();
}
