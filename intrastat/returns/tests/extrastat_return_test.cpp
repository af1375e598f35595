// The Extrastat return: its fields, its calculation and its history XML.

#include "intrastat/returns/extrastat_return.h"

#include "intrastat/returns/tests/intrastat_test_support.h"
#include "platform/xml_dom.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

TEST(ExtrastatLineRecord, NamesTypesAndSQL) {
  EXPECT_EQ(TExtrastatLineRecord::GetExtrastatField(QStringLiteral("commoditycode")), efsCommodityCode);
  EXPECT_EQ(TExtrastatLineRecord::GetExtrastatField(QStringLiteral("LINENUMBER")), efiLineNumber);
  EXPECT_EQ(TExtrastatLineRecord::GetExtrastatField(QStringLiteral("nothing")), efsCommodityCode);
  EXPECT_EQ(TExtrastatLineRecord::GetExtrastatFieldName(efsEORINRPSIAgent), QStringLiteral("EORINRPSIAgent"));
  EXPECT_EQ(TExtrastatLineRecord::GetExtrastatFieldType(efdSumOfQuantity2), eftDouble);
  EXPECT_EQ(TExtrastatLineRecord::GetExtrastatFieldType(efsModeOfTransport), eftString);
  EXPECT_EQ(TExtrastatLineRecord::GetExtrastatFieldType(efiLineNumber), eftInteger);
  EXPECT_EQ(TExtrastatLineRecord::ExtrastatFieldToSQL(efsPartnerCountry, QStringLiteral("1, 5, 7")),
            QStringLiteral("(CASE WHEN Direction in (1, 5, 7) THEN [Extrastat Lines].LineCountryArrival ELSE "
                           "[Extrastat Lines].LineCountryDispatch END)"));
  EXPECT_EQ(TExtrastatLineRecord::ExtrastatFieldToSQL(efdSumOfCommercialValue2, {}),
            QStringLiteral("Sum([Extrastat Lines].[Commercial Value 2])"));
  EXPECT_FALSE(TExtrastatLineRecord::IsGroupByField(efiLineNumber));
  EXPECT_FALSE(TExtrastatLineRecord::IsGroupByField(efdSumOfQuantity1));
  EXPECT_TRUE(TExtrastatLineRecord::IsGroupByField(efsCompanyCode));
  EXPECT_FALSE(TExtrastatLineRecord::IsGroupByField(efsInvoices));
  QStringList names;
  for (int f = 0; f < kExtrastatFieldCount; ++f) names << TExtrastatLineRecord::GetExtrastatFieldName(f);
  EXPECT_EQ(names.first(), QStringLiteral("LineNumber"));
  EXPECT_EQ(names.last(), QStringLiteral("Invoices"));
  EXPECT_EQ(names.size(), 36);
}

namespace {

std::unique_ptr<TExtrastatLineRecord> ExtrastatLine(const QString& Description) {
  auto line = std::make_unique<TExtrastatLineRecord>();
  line->SetField(efiLineNumber, 1);
  line->SetField(efsCommodityCode, QStringLiteral("84713000"));
  line->SetField(efsAdditionalDescription, Description);
  line->SetField(efsCountryOrigin, QStringLiteral("RS"));
  line->SetField(efsPartnerCountry, QStringLiteral("RS"));
  line->SetField(efdSumOfCommercialValue, 1500.0);
  line->SetField(efdSumOfQuantity1, 12.5);
  return line;
}

}  // namespace

TEST(ExtrastatReturn, CalculationReplacesOneList) {
  auto data = std::make_shared<TMemoryIntrastatData>();
  data->ExtrastatLines = [] {
    TExtrastatLineList lines;
    lines.push_back(ExtrastatLine(QStringLiteral("a")));
    lines.push_back(ExtrastatLine(QStringLiteral("b")));
    return lines;
  };
  TExtrastatReturn extrastat(MemorySourceFactory(data));
  extrastat.CalculateExtrastatReturn(laDE, et_Sales, false, nullptr);
  extrastat.CalculateExtrastatReturn(laDE, et_Sales, false, nullptr);
  extrastat.CalculateExtrastatReturn(laDE, et_Purchase, false, nullptr);
  EXPECT_EQ(extrastat.GetNumberOfLines(laDE, et_Sales), 2);
  EXPECT_EQ(extrastat.GetLine(laDE, 2, et_Sales)->GetFieldAsText(efsAdditionalDescription), QStringLiteral("b"));
  EXPECT_THROW(extrastat.GetLine(laDE, 3, et_Sales), Exception);
  EXPECT_THROW(extrastat.CalculateExtrastatReturn(laDE, static_cast<TExtrastatReportType>(7), false, nullptr), Exception);
  extrastat.ClearExtrastatReturn(laDE);
  EXPECT_EQ(extrastat.GetNumberOfLines(laDE, et_Sales), 0);
  EXPECT_EQ(extrastat.GetNumberOfLines(laDE, et_Purchase), 2);
  EXPECT_EQ(extrastat.GetExtrastatHistoryXml(laDE, et_Sales), QString());
  EXPECT_EQ(data->LiveInstances, 0);
}

TEST(ExtrastatReturn, HistoryXmlReadsBackAsWritten) {
  TExtrastatReturn extrastat;
  extrastat.ExtrastatLines_Combined[laNO].push_back(ExtrastatLine(QStringLiteral("Nuts & bolts <M8> \"zinc\"")));
  extrastat.ExtrastatLines_Combined[laNO].push_back(ExtrastatLine(QString()));
  const QString xml = extrastat.GetExtrastatHistoryXml(laNO, et_SalesPurchase);
  EXPECT_FALSE(xml.startsWith(QLatin1String("<?xml")));
  EXPECT_FALSE(xml.contains(QLatin1String("&amp;amp;")));
  TDomDocument document;
  ASSERT_TRUE(document.LoadXml(xml)) << xml.toStdString();
  const TDomNode root = document.DocumentElement();
  EXPECT_EQ(root.NodeName(), QStringLiteral("ExtrastatHistoryLines"));
  const std::vector<TDomNode> lines = root.ChildNodes();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].ChildCount(), 36);
  EXPECT_EQ(lines[0].FirstChild().NodeName(), QStringLiteral("LineNumber"));
  EXPECT_EQ(lines[0].LastChild().NodeName(), QStringLiteral("Invoices"));
  EXPECT_EQ(lines[0].FirstChildElement(QStringLiteral("AdditionalDescription")).Text(),
            QStringLiteral("Nuts & bolts <M8> \"zinc\""));
  EXPECT_EQ(lines[0].FirstChildElement(QStringLiteral("CountryOrigin")).Text(), QStringLiteral("XS"));
  EXPECT_EQ(lines[0].FirstChildElement(QStringLiteral("PartnerCountry")).Text(), QStringLiteral("RS"));
  EXPECT_EQ(lines[0].FirstChildElement(QStringLiteral("SumOfQuantity1")).Text(), QStringLiteral("12.5"));
  EXPECT_EQ(lines[0].FirstChildElement(QStringLiteral("SumOfCommercialValue")).Text(), QStringLiteral("1500"));
  EXPECT_TRUE(lines[1].FirstChildElement(QStringLiteral("AdditionalDescription")).Text().isEmpty());
}
