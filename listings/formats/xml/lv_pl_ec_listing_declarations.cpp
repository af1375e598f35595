// The Latvian summary declaration ("ks_parsk") and correction document ("kk_dokum") in the field
// list layout of the Latvian DTD, and the Polish declaration VAT-UE with its corrective VAT-UEK,
// whose closing notice comes from an optional file in the program folder.

#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/program_folders.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/formats/xml/listing_xml_document.h"
#include "platform/exception.h"

#include <QFile>

namespace {

// The period of a correction: the year's last two digits and the quarter ("143" for August 2014).
QString LatvianCorrectionPeriod(TDateTime date) {
  return FormatDateTime(QStringLiteral("yy"), date) + QString::number(QuarterOfDate(date));
}

void AddLatvianField(TListingXmlDocument& xml, TDomNode parent, const QString& name, const QString& value) {
  xml.Open(parent, QStringLiteral("Field"), {{QStringLiteral("name"), name}, {QStringLiteral("value"), value}});
}

// The notice of the Polish declarations; a missing or unreadable file gives none.
QString PolishNotice() {
  const QString fileName = ProgramFolder() + QStringLiteral("ZarnTalvikAdditionalData.xml");
  if (!QFile::exists(fileName)) return QString();
  TDomDocument document;
  if (!document.Load(fileName) || document.DocumentElement().IsNull()) return QString();
  const TDomNode node = document.DocumentElement().SelectSingleNode(QStringLiteral("PL/QSL/FixedSenses/Oswiadczenie"));
  return node.IsNull() ? QString() : node.Text();
}

}  // namespace

QByteArray WriteLatvianECListing(TECListing& Listing, const TDialogValues& Values, int ReportType) {
  const bool corrections = ReportType == 1;
  const std::vector<TICListingLine*> lines = ListingLinesOf(Listing, laLV);
  QString declarant = Values.Value(QStringLiteral("EditVATNumber"));
  declarant.remove(QStringLiteral("LV"), Qt::CaseInsensitive);
  const QString address = Values.Value(QStringLiteral("EditStreet")) + QLatin1Char(' ') + Values.Value(QStringLiteral("EditNr")) +
                          QLatin1Char(' ') + Values.Value(QStringLiteral("EditZip")) + QLatin1Char(' ') +
                          Values.Value(QStringLiteral("EditCity"));
  const QString filled = FormatDateTime(QStringLiteral("dd.mm.yyyy"), Values.Date(QStringLiteral("DateTimePickerCreationDate")));

  TListingXmlDocument xml(QStringLiteral("windows-1257"));
  xml.SetDocumentType(QStringLiteral("DeclarationFile"), QStringLiteral("DUF.dtd"));
  TDomNode root = xml.CreateRoot(QStringLiteral("DeclarationFile"),
                                 {{QStringLiteral("type"), corrections ? QStringLiteral("kk_dokum") : QStringLiteral("ks_parsk")}});
  TDomNode declaration = xml.Open(root, QStringLiteral("Declaration"));
  TDomNode header = xml.Open(declaration, QStringLiteral("DeclarationHeader"));
  AddLatvianField(xml, header, QStringLiteral("nmr_kods"), declarant);
  AddLatvianField(xml, header, QStringLiteral("nosaukums"), Values.Value(QStringLiteral("EditCompanyName")));
  AddLatvianField(xml, header, QStringLiteral("adrese"), address);
  if (!corrections) {
    double total = 0;
    for (const TICListingLine* line : lines) {
      if (line->CorrectionType != iclctCorrection) total += line->Amount;
    }
    AddLatvianField(xml, header, QStringLiteral("gads"), Values.Value(QStringLiteral("EditReturnYear")));
    AddLatvianField(xml, header, QStringLiteral("ceturksnis"), QString::number(Values.IndexPlusOne(QStringLiteral("cboReturnPeriod"))));
    AddLatvianField(xml, header, QStringLiteral("summa_kopa"), GeneralNumberText(total));
  }
  AddLatvianField(xml, header, QStringLiteral("vaditajs"), Values.Value(QStringLiteral("EditReporterName")));
  AddLatvianField(xml, header, QStringLiteral("telefons"), Values.Value(QStringLiteral("EditTelephone")));
  AddLatvianField(xml, header, QStringLiteral("datums_aizp"), filled);

  int number = 0;
  for (const TICListingLine* line : lines) {
    if ((line->CorrectionType == iclctCorrection) != corrections) continue;
    TDomNode row = xml.Open(declaration, QStringLiteral("Row"));
    AddLatvianField(xml, row, QStringLiteral("npk"), QString::number(++number));
    const bool triangulation = line->ListingLineType == iclltTriangulation;
    if (!corrections) {
      AddLatvianField(xml, row, QStringLiteral("valsts_num"), line->VATNumber);
      AddLatvianField(xml, row, QStringLiteral("summa"), FormatFixed(line->Amount, 2));
      if (triangulation) AddLatvianField(xml, row, QStringLiteral("pazime"), QStringLiteral("S"));
      continue;
    }
    const QString period = LatvianCorrectionPeriod(line->CorrectionDate);
    for (const QString& prefix : {QStringLiteral("v_"), QStringLiteral("j_")}) {
      const bool before = prefix == QLatin1String("v_");
      AddLatvianField(xml, row, prefix + QStringLiteral("taks_per"), period);
      AddLatvianField(xml, row, prefix + QStringLiteral("valsts"), line->VATNumber.left(2));
      AddLatvianField(xml, row, prefix + QStringLiteral("reg_num"), line->VATNumber.mid(2));
      AddLatvianField(xml, row, prefix + QStringLiteral("valsts_num"), line->VATNumber);
      AddLatvianField(xml, row, prefix + QStringLiteral("summa"), GeneralNumberText(before ? line->AmountBeforeCorrection : line->Amount));
      if (before ? line->IsCorrectionBeforeChangeLineType : triangulation) {
        AddLatvianField(xml, row, prefix + QStringLiteral("pazime"), QStringLiteral("S"));
      }
    }
  }
  return xml.ToBytes();
}

QByteArray WritePolishECListing(TECListing& Listing, const TDialogValues& Values, int ReportType) {
  const bool corrections = ReportType == 1;
  const int quarter = Values.IndexPlusOne(QStringLiteral("cboQuarter"));
  // The tax office the declaration is addressed to: a code of the declarant's own office.
  const QString taxOffice = Values.Required(QStringLiteral("EditTaxOfficeCode"), QStringLiteral("code of the tax office"));
  const bool legalPerson = Values.IsChosen(QStringLiteral("rbLegalPerson"));
  TDateTime birth = 0;
  if (!legalPerson && !TryReadShortDate(Values.Value(QStringLiteral("EditPersonDateOfBirth")), birth)) {
    throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Values.Value(QStringLiteral("EditPersonDateOfBirth"))));
  }

  TListingXmlDocument xml(QStringLiteral("UTF-8"));
  TDomNode root = xml.CreateRoot(QStringLiteral("Deklaracja"));
  TDomNode header = xml.Open(root, QStringLiteral("Naglowek"));
  xml.Add(header, QStringLiteral("KodFormularza"), corrections ? QStringLiteral("VAT-UEK") : QStringLiteral("VAT-UE"),
          {{QStringLiteral("kodSystemowy"), corrections ? QStringLiteral("VATUEK(1)") : QStringLiteral("VAT-UE(1)")}});
  xml.Add(header, QStringLiteral("WariantFormularza"), QStringLiteral("1"));
  xml.Add(header, QStringLiteral("Rok"), Values.Value(QStringLiteral("EditReturnYear")));
  xml.Add(header, QStringLiteral("CelZlozenia"), QStringLiteral("1"));
  xml.Add(header, QStringLiteral("Kwartal"), QString::number(quarter));
  xml.Add(header, QStringLiteral("KodUrzedu"), taxOffice);

  TDomNode subject = xml.Open(root, QStringLiteral("Podmiot1"), {{QStringLiteral("rola"), QStringLiteral("Podatnik")}});
  auto value = [&](const char* name) { return Values.Value(QString::fromLatin1(name)); };
  if (legalPerson) {
    TDomNode person = xml.Open(subject, QStringLiteral("OsobaNiefizyczna"));
    xml.Add(person, QStringLiteral("NIP"), value("EditVATNumber"));
    xml.Add(person, QStringLiteral("PelnaNazwa"), value("EditPersonName"));
  } else {
    TDomNode person = xml.Open(subject, QStringLiteral("OsobaFizyczna"));
    xml.Add(person, QStringLiteral("NIP"), value("EditVATNumber"));
    xml.Add(person, QStringLiteral("ImiePierwsze"), value("EditPersonFirstname"));
    xml.Add(person, QStringLiteral("Nazwisko"), value("EditPersonName"));
    xml.Add(person, QStringLiteral("DataUrodzenia"), FormatDateTime(QStringLiteral("yyyy-mm-dd"), birth));
  }
  TDomNode address = xml.Open(subject, QStringLiteral("AdresZamieszkaniaSiedziby"), {{QStringLiteral("rodzajAdresu"), QStringLiteral("RAD")}});
  if (legalPerson) {
    TDomNode foreign = xml.Open(address, QStringLiteral("adreszagr"));
    xml.Add(foreign, QStringLiteral("KodKraju"), value("EditCountry"));
    xml.Add(foreign, QStringLiteral("KodPocztowy"), value("EditZipCode"));
    xml.Add(foreign, QStringLiteral("Miejscowosc"), value("EditLocality"));
  } else {
    TDomNode home = xml.Open(address, QStringLiteral("adrespol"));
    xml.Add(home, QStringLiteral("KodKraju"), value("EditCountry"));
    xml.Add(home, QStringLiteral("Wojewodztwo"), value("EditVoivodship"));
    xml.Add(home, QStringLiteral("Powiat"), value("EditLocalAdmin"));
    xml.Add(home, QStringLiteral("Gmina"), value("EditStreet"));
    xml.Add(home, QStringLiteral("NrDomu"), value("EditNumberBuilding"));
    xml.Add(home, QStringLiteral("Miejscowosc"), value("EditLocality"));
    xml.Add(home, QStringLiteral("KodPocztowy"), value("EditZipCode"));
    xml.Add(home, QStringLiteral("Poczta"), value("EditPostOffice"));
  }

  TDomNode positions = xml.Open(root, QStringLiteral("PozycjeSzczegolowe"));
  const std::vector<TICListingLine*> lines = ListingLinesOf(Listing, laPL);
  for (const bool salesGroup : {true, false}) {
    for (const TICListingLine* line : lines) {
      if ((line->CorrectionType == iclctCorrection) != corrections || IsSalesListingType(line->ListingType) != salesGroup) continue;
      TDomNode group = xml.Open(positions, salesGroup ? QStringLiteral("Grupa1") : QStringLiteral("Grupa2"));
      const QString letter = salesGroup ? QStringLiteral("P_D") : QStringLiteral("P_N");
      auto addEntry = [&](const QString& prefix, double amount, bool triangulation) {
        xml.Add(group, prefix + QLatin1Char('a'), line->VATNumber.left(2));
        xml.Add(group, prefix + QLatin1Char('b'), line->VATNumber);
        xml.Add(group, prefix + QLatin1Char('c'), GeneralNumberText(amount));
        xml.Add(group, prefix + QLatin1Char('d'), triangulation ? QStringLiteral("2") : QStringLiteral("1"));
      };
      const bool triangulation = line->ListingLineType == iclltTriangulation;
      if (corrections) {
        addEntry(letter + QLatin1Char('B'), line->AmountBeforeCorrection, line->IsCorrectionBeforeChangeLineType);
        addEntry(letter + QLatin1Char('J'), line->Amount, triangulation);
      } else {
        addEntry(letter, line->Amount, triangulation);
      }
    }
  }
  xml.Add(root, QStringLiteral("Pouczenie"), PolishNotice());
  return xml.ToBytes();
}
