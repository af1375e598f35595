// The Luxembourg etva declarations file in its three generations: the 2014 form (return years
// after 2013) with a goods and a services declaration, the 2010 form and the old form.

#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/program_data.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/formats/xml/listing_xml_document.h"
#include "listings/message_clock.h"

#include <functional>

#ifndef DOVRIN_SOFTWARE_NAME
#define DOVRIN_SOFTWARE_NAME "Dovrin"
#endif
#ifndef DOVRIN_SOFTWARE_VENDOR
#define DOVRIN_SOFTWARE_VENDOR "Dovrin"
#endif
#ifndef DOVRIN_SOFTWARE_CONTACT_TEL
#define DOVRIN_SOFTWARE_CONTACT_TEL ""
#endif
#ifndef DOVRIN_SOFTWARE_CONTACT_EMAIL
#define DOVRIN_SOFTWARE_CONTACT_EMAIL ""
#endif

namespace {

constexpr char kEtvaNamespace[] = "http://www.ctie.etat.lu/2002/etva";

enum class TGeneration { Old, Form2010, Form2014 };

using TRowFilter = std::function<bool(const TICListingLine&)>;

class TLuxembourgWriter {
 public:
  TLuxembourgWriter(TECListing& listing, const TDialogValues& values)
      : listing_(listing), values_(values), xml_(QStringLiteral("UTF-8")) {
    generation_ = values.ReturnYearAfter(2013)   ? TGeneration::Form2014
                  : values.ReturnYearAfter(2009) ? TGeneration::Form2010
                                                 : TGeneration::Old;
  }

  QByteArray Write() {
    const TDateTime now = MessageNow();
    TDomNode root = xml_.CreateRoot(QStringLiteral("VATDeclarations"), {{QStringLiteral("xmlns"), QString::fromLatin1(kEtvaNamespace)}});
    xml_.Add(root, QStringLiteral("FileReference"),
             (Value("EditXMLAgentIdentifier") + QLatin1Char('_') + FormatDateTime(QStringLiteral("yyyymmdd"), now) +
              QLatin1Char('_') + FormatDateTime(QStringLiteral("hhnnss"), now))
                 .toUpper());
    if (generation_ != TGeneration::Old) xml_.Add(root, QStringLiteral("Version"), QStringLiteral("2.0"));
    xml_.Add(root, QStringLiteral("Creation"),
             FormatDateTime(QStringLiteral("yyyy-mm-dd"), now) + QLatin1Char('T') + FormatDateTime(QStringLiteral("hh:nn:ss"), now));
    xml_.Add(root, QStringLiteral("ReportLanguage"), Value("RadioGroupLanguage") != QLatin1String("0") ? QStringLiteral("DE") : QStringLiteral("FR"));
    if (!Value("EditXMLAuthenticationCode").isEmpty()) {
      xml_.Add(root, QStringLiteral("AuthenticationCode"), Value("EditXMLAuthenticationCode"));
    }
    const TProgramData& program = ProgramData();
    TDomNode technical = xml_.Open(root, QStringLiteral("Technical"));
    xml_.Add(technical, QStringLiteral("SoftwareName"), QStringLiteral(DOVRIN_SOFTWARE_NAME));
    xml_.Add(technical, QStringLiteral("SoftwareVendor"), QStringLiteral(DOVRIN_SOFTWARE_VENDOR));
    xml_.Add(technical, QStringLiteral("SoftwareVersion"),
             QStringLiteral("%1.%2.%3").arg(program.Major1).arg(program.Major2).arg(program.Minor1));
    xml_.Add(technical, QStringLiteral("SoftwareRevision"), QString::number(program.Minor2));
    xml_.Add(technical, QStringLiteral("Contact"), QStringLiteral(DOVRIN_SOFTWARE_VENDOR));
    xml_.Add(technical, QStringLiteral("ContactTel"), QStringLiteral(DOVRIN_SOFTWARE_CONTACT_TEL));
    xml_.Add(technical, QStringLiteral("ContactEmail"), QStringLiteral(DOVRIN_SOFTWARE_CONTACT_EMAIL));
    AddIdentification(xml_.Open(root, QStringLiteral("Agent")));
    TDomNode taxPayer = xml_.Open(xml_.Open(root, QStringLiteral("Declarations")), QStringLiteral("TaxPayer"));
    AddIdentification(taxPayer);
    AddDeclarations(taxPayer);
    return xml_.ToBytes();
  }

 private:
  QString Value(const char* name) const { return values_.Value(QString::fromLatin1(name)); }
  bool NewForm() const { return generation_ != TGeneration::Old; }

  void AddIdentification(TDomNode parent) {
    xml_.Add(parent, QStringLiteral("Id"), NewForm() ? Value("EditTaxNumber") : Value("EditXMLAgentID"));
    const QString vatNumber = Value("EditVATNumber");
    xml_.Add(parent, QStringLiteral("VATNbr"), vatNumber.size() > 2 ? vatNumber.mid(2) : vatNumber);
    xml_.Add(parent, QStringLiteral("Designation"), Value("EditName"));
    if (!NewForm()) {
      xml_.Add(parent, QStringLiteral("Street"), Value("EditStreet"));
      xml_.Add(parent, QStringLiteral("Number"), Value("EditNr"));
      xml_.Add(parent, QStringLiteral("City"), Value("EditCity"));
      xml_.Add(parent, QStringLiteral("PostalCode"), Value("EditZip"));
      xml_.Add(parent, QStringLiteral("CountryCode"), Value("ReturnCountry"));
    }
    if (!Value("EditTelephone").isEmpty()) xml_.Add(parent, QStringLiteral("Telephone"), Value("EditTelephone"));
  }

  QString Suffix() const {
    if (values_.IsChosen(QStringLiteral("cbMonthlyDeclaration"))) return QStringLiteral("M");
    if (values_.IsChosen(QStringLiteral("cbQuarterlyDeclaration"))) return QStringLiteral("Q");
    if (values_.IsChosen(QStringLiteral("cbYearlyDeclaration"))) return QStringLiteral("Y");
    return QString();
  }

  QString Period() const {
    if (values_.IsChosen(QStringLiteral("cbMonthlyDeclaration"))) return QString::number(values_.IndexPlusOne(QStringLiteral("cboMonth")));
    if (values_.IsChosen(QStringLiteral("cbQuarterlyDeclaration"))) return QString::number(values_.IndexPlusOne(QStringLiteral("cboQuarter")));
    if (values_.IsChosen(QStringLiteral("cbYearlyDeclaration"))) return QStringLiteral("0");
    return QString();
  }

  QString AmountText(double value) const {
    return NewForm() ? FormatFixed(value, 2, QLatin1Char(',')) : FormatFixed(value, 0);
  }

  void AddDeclarations(TDomNode taxPayer) {
    const int listingType = values_.Integer(QStringLiteral("ECListingType"));
    auto sales = [](const TICListingLine& l) { return l.ListingType == icltSales; };
    if (generation_ == TGeneration::Form2014) {
      if (listingType != 0) return;
      auto supplies = [=](const TICListingLine& l) { return sales(l) && l.CorrectionType == iclctNone; };
      auto triangulation = [=](const TICListingLine& l) {
        return sales(l) && l.ListingLineType == iclltTriangulation && l.CorrectionType == iclctNone;
      };
      auto corrections = [=](const TICListingLine& l) {
        return sales(l) && l.CorrectionType == iclctCorrection && l.CorrectionLineType == icllctCorrectionDelta;
      };
      OpenDeclaration(taxPayer, QStringLiteral("R") + Suffix());
      AddBlock(1, QStringLiteral("1,5,6,7"), supplies);
      AddBlock(5, QStringLiteral("2"), triangulation);
      AddCorrections(QStringLiteral("1,5,6,7|2"), corrections);
      OpenDeclaration(taxPayer, QStringLiteral("P") + Suffix());
      AddBlock(1, QStringLiteral("3"), supplies);
      AddTotal(8, 0);
      AddCorrections(QStringLiteral("3"), corrections);
      return;
    }
    QString type;
    if (generation_ == TGeneration::Form2010) {
      if (listingType >= 3 && listingType <= 5) type = QStringLiteral("R");
      else if (listingType >= 6 && listingType <= 8) type = QStringLiteral("P");
      type += Suffix();
    } else {
      type = QStringLiteral("RY");
    }
    const bool grouped = generation_ == TGeneration::Form2010;
    OpenDeclaration(taxPayer, type);
    AddBlock(1, grouped ? QStringLiteral("1,3,5,6,7") : QString(), [](const TICListingLine& l) {
      return l.ListingLineType != iclltTriangulation && l.CorrectionType == iclctNone;
    });
    if (listingType < 6 || listingType > 8) {
      AddBlock(5, grouped ? QStringLiteral("2") : QString(), [](const TICListingLine& l) {
        return l.ListingLineType == iclltTriangulation && l.CorrectionType == iclctNone;
      });
    }
    AddCorrections(grouped ? QStringLiteral("1,2,3,5,6,7") : QString(),
                   [](const TICListingLine& l) { return l.CorrectionType == iclctCorrection; });
  }

  void OpenDeclaration(TDomNode taxPayer, const QString& type) {
    TDomNode declaration = xml_.Open(taxPayer, QStringLiteral("Declaration"), {{QStringLiteral("type"), type}});
    xml_.Add(declaration, QStringLiteral("Year"), Value("EditReturnYear"));
    xml_.Add(declaration, QStringLiteral("Period"), Period());
    if (!NewForm()) xml_.Add(declaration, QStringLiteral("Currency"), Value("EditXMLCurrency"));
    formData_ = xml_.Open(declaration, QStringLiteral("FormData"));
  }

  // The rows of a block: grouped lines of the key (rounded to cents), or all lines without one.
  std::vector<TICListingLine*> Rows(const QString& groupingKey, const TRowFilter& filter) {
    std::vector<TICListingLine*> rows;
    const int count = listing_.GetNumberOfLines(laLU, groupingKey, rtNormal, 2);
    for (int i = 1; i <= count; ++i) {
      TICListingLine* line = listing_.GetLine(laLU, i, groupingKey, rtNormal, 2);
      if (filter(*line)) rows.push_back(line);
    }
    return rows;
  }

  QString Id(int id) const { return QString::number(id).rightJustified(2, QLatin1Char('0')); }

  void AddTableText(int id, int row, const QString& value) {
    xml_.Add(formData_, NewForm() ? QStringLiteral("TableTextField") : QStringLiteral("TableField"), value,
             {{QStringLiteral("id"), Id(id)}, {QStringLiteral("line"), QString::number(row)}});
  }
  void AddTableNumber(int id, int row, const QString& value) {
    xml_.Add(formData_, NewForm() ? QStringLiteral("TableNumericField") : QStringLiteral("TableField"), value,
             {{QStringLiteral("id"), Id(id)}, {QStringLiteral("line"), QString::number(row)}});
  }
  void AddTotal(int id, double total) {
    xml_.Add(formData_, NewForm() ? QStringLiteral("NumericField") : QStringLiteral("Field"), AmountText(total),
             {{QStringLiteral("id"), Id(id)}});
  }

  // Supplies (first id 1) or triangulation (first id 5): country, number, amount per row, total.
  void AddBlock(int firstId, const QString& groupingKey, const TRowFilter& filter) {
    double total = 0;
    int row = 0;
    for (const TICListingLine* line : Rows(groupingKey, filter)) {
      ++row;
      AddTableText(firstId, row, line->VATNumber.left(2));
      AddTableText(firstId + 1, row, line->VATNumber.mid(2));
      AddTableNumber(firstId + 2, row, AmountText(line->Amount));
      total += line->Amount;
    }
    AddTotal(firstId + 3, total);
  }

  void AddCorrections(const QString& groupingKey, const TRowFilter& filter) {
    double total = 0;
    int row = 0;
    for (const TICListingLine* line : Rows(groupingKey, filter)) {
      ++row;
      AddTableText(9, row, line->VATNumber.left(2));
      AddTableText(10, row, line->VATNumber.mid(2));
      AddTableNumber(11, row, FormatDateTime(QStringLiteral("yyyy"), line->CorrectionDate));
      AddTableNumber(12, row, QString::number(QuarterOfDate(line->CorrectionDate)));
      AddTableText(13, row, line->Amount < 0 ? QStringLiteral("-") : QStringLiteral("+"));
      QString amount = AmountText(line->Amount);
      amount.remove(QLatin1Char('+'));
      amount.remove(QLatin1Char('-'));
      AddTableNumber(14, row, amount);
      AddTableText(15, row, line->ListingLineType == iclltTriangulation ? QStringLiteral("OUI") : QStringLiteral("NON"));
      total += line->Amount;
    }
    AddTotal(16, total);
  }

  TECListing& listing_;
  const TDialogValues& values_;
  TListingXmlDocument xml_;
  TGeneration generation_;
  TDomNode formData_;
};

}  // namespace

QByteArray WriteLuxembourgECListing(TECListing& Listing, const TDialogValues& Values) {
  return TLuxembourgWriter(Listing, Values).Write();
}
