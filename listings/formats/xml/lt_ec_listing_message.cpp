// The Lithuanian FR0564 form as form data: the first page holds the declarant and 9 customer
// rows, every appendix page FR0564P 16 rows; each page counts its fields and the first page
// carries the total of the whole declaration.

#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/formats/xml/listing_xml_document.h"
#include "listings/message_clock.h"

#include <utility>

namespace {

constexpr int kFirstPageRows = 9;
constexpr int kAppendixRows = 16;

using TFields = std::vector<std::pair<QString, QString>>;

}  // namespace

QByteArray WriteLithuanianECListing(TECListing& Listing, const TDialogValues& Values) {
  const QString key = QStringLiteral("1,2,3,5,6,7");
  std::vector<const TICListingLine*> rows;
  const int grouped = Listing.GetNumberOfLines(laLT, key, rtNormal, 2);
  for (int i = 1; i <= grouped; ++i) {
    const TICListingLine* line = Listing.GetLine(laLT, i, key, rtNormal, 2);
    if (line->CorrectionType != iclctCorrection) rows.push_back(line);
  }
  const int count = static_cast<int>(rows.size());
  const int pages = count <= kFirstPageRows ? 1 : (count - kFirstPageRows + kAppendixRows - 1) / kAppendixRows + 1;

  const TDateTime now = MessageNow();
  const QString year = FormatDateTime(QStringLiteral("yyyy"), now);
  QString declarant = Values.Value(QStringLiteral("EditVATNumber"));
  if (declarant.size() > 2) declarant = declarant.mid(2);
  const QString contact = (Values.Value(QStringLiteral("EditTelephone")).trimmed() + QLatin1Char(' ') +
                           Values.Value(QStringLiteral("EditFax")).trimmed() + QLatin1Char(' ') +
                           Values.Value(QStringLiteral("EditEMail")).trimmed())
                              .trimmed();
  TFields period;
  if (Values.IsChosen(QStringLiteral("cbMonthlyDeclaration"))) {
    period.push_back({QStringLiteral("B_ML_Menuo"), QString::number(Values.IndexPlusOne(QStringLiteral("cboMonth")))});
  } else if (Values.IsChosen(QStringLiteral("cbQuarterlyDeclaration"))) {
    period.push_back({QStringLiteral("B_ML_Ketvirtis"), QString::number(Values.IndexPlusOne(QStringLiteral("cboQuarter")))});
  }

  TListingXmlDocument xml(QStringLiteral("UTF-8"));
  TDomNode root = xml.CreateRoot(QStringLiteral("FFData"));
  TDomNode form = xml.Open(root, QStringLiteral("Form"),
                           {{QStringLiteral("FormDefId"), QStringLiteral("{85B82BE0-90CF-4225-BE59-9175B4C42CE2}")},
                            {QStringLiteral("FormLocation"), Values.Value(QStringLiteral("EditMxfdFile"))}});
  TDomNode group = xml.Open(xml.Open(form, QStringLiteral("DocumentPages")), QStringLiteral("Group"),
                            {{QStringLiteral("Name"), QStringLiteral("Visa forma")}});
  xml.Add(xml.Open(group, QStringLiteral("ListPages")), QStringLiteral("ListPage"), QStringLiteral("FR0564"));
  TDomNode appendix = xml.Open(group, QStringLiteral("Group"), {{QStringLiteral("Name"), QStringLiteral("Priedas_FR0564P")}});
  xml.Add(xml.Open(appendix, QStringLiteral("ListPages")), QStringLiteral("ListPage"), QStringLiteral("FR0564P"));
  TDomNode pagesNode = xml.Open(form, QStringLiteral("Pages"), {{QStringLiteral("Count"), QString::number(pages)}});

  TDomNode declarationTotalField;
  double declarationTotal = 0;
  auto writePage = [&](int pageNumber, const TFields& rowFields, double pageTotal) {
    TFields fields;
    if (pageNumber == 1) {
      fields = {{QStringLiteral("B_MM_Pavad"), Values.Value(QStringLiteral("EditName"))},
                {QStringLiteral("B_MM_ID"), Values.Value(QStringLiteral("EditTaxNumber"))},
                {QStringLiteral("B_MM_PVM"), declarant},
                {QStringLiteral("B_MM_Tel"), contact},
                {QStringLiteral("B_UzpildData"), FormatDateTime(QStringLiteral("yyyy-mm-dd"), now)},
                {QStringLiteral("B_ML_Metai"), year}};
      fields.insert(fields.end(), period.begin(), period.end());
      fields.insert(fields.end(), rowFields.begin(), rowFields.end());
      fields.push_back({QStringLiteral("E15"), FormatFixed(pageTotal, 2)});
      fields.push_back({QStringLiteral("E16"), QString()});
      fields.push_back({QStringLiteral("E17"), QString::number(pages)});
      fields.push_back({QStringLiteral("B_FormNr"), QString()});
      fields.push_back({QStringLiteral("B_FormVerNr"), QString()});
      fields.push_back({QStringLiteral("Text-20"), QString()});
    } else {
      fields = rowFields;
      fields.push_back({QStringLiteral("E15"), FormatFixed(pageTotal, 2)});
      fields.push_back({QStringLiteral("LapoNr"), QString::number(pageNumber - 1)});
      fields.push_back({QStringLiteral("B_FormNr"), QString()});
      fields.push_back({QStringLiteral("B_FormVerNr"), QString()});
      fields.push_back({QStringLiteral("B_MM_ID"), Values.Value(QStringLiteral("EditTaxNumber"))});
      fields.push_back({QStringLiteral("Text-LT"), QString()});
      fields.push_back({QStringLiteral("B_MM_PVM"), declarant});
      fields.insert(fields.end(), period.begin(), period.end());
      fields.push_back({QStringLiteral("B_ML_Metai"), year});
    }
    TDomNode page = xml.Open(pagesNode, QStringLiteral("Page"),
                             {{QStringLiteral("PageDefName"), pageNumber == 1 ? QStringLiteral("FR0564") : QStringLiteral("FR0564P")},
                              {QStringLiteral("PageNumber"), QString::number(pageNumber)}});
    TDomNode fieldsNode = xml.Open(page, QStringLiteral("Fields"), {{QStringLiteral("Count"), QString::number(fields.size())}});
    for (const auto& [name, value] : fields) {
      TDomNode field = xml.Add(fieldsNode, QStringLiteral("Field"), value, {{QStringLiteral("Name"), name}});
      if (pageNumber == 1 && name == QLatin1String("E16")) declarationTotalField = field;
    }
  };

  TFields rowFields;
  double pageTotal = 0;
  int pageNumber = 1;
  int rowInPage = 0;
  for (int r = 0; r < count; ++r) {
    const TICListingLine* line = rows[r];
    const QString p = QString::number(++rowInPage);
    const double supplies = line->CalculateSumForGroupingKey(QStringLiteral("1+5+6+7"), 0);
    rowFields.push_back({QStringLiteral("E10-") + p, QString::number(r + 1)});
    rowFields.push_back({QStringLiteral("E11-") + p, line->VATNumber.left(2)});
    rowFields.push_back({QStringLiteral("E12-") + p, line->VATNumber.size() > 2 ? line->VATNumber.mid(2) : QString()});
    rowFields.push_back({QStringLiteral("E13-") + p, FormatFixed(supplies, 2)});
    rowFields.push_back({QStringLiteral("E14-") + p, FormatFixed(line->CalculateSumForGroupingKey(QStringLiteral("2"), 0), 2)});
    rowFields.push_back({QStringLiteral("E18-") + p, FormatFixed(line->CalculateSumForGroupingKey(QStringLiteral("3"), 0), 2)});
    pageTotal += supplies;
    const int capacity = pageNumber == 1 ? kFirstPageRows : kAppendixRows;
    if (rowInPage == capacity || r == count - 1) {
      writePage(pageNumber, rowFields, pageTotal);
      declarationTotal += pageTotal;
      pageTotal = 0;
      rowFields.clear();
      rowInPage = 0;
      ++pageNumber;
    }
  }
  if (!declarationTotalField.IsNull()) declarationTotalField.SetText(FormatFixed(declarationTotal, 2));
  return xml.ToBytes();
}
