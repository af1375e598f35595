#pragma once
// Test doubles of the Intrastat models: the warehouse as an in-memory data source that hands out
// fresh rows on every call and records what it was asked, the reference data as tables, and a
// company-data document.

#include "foundation/xml_text.h"
#include "intrastat/lines/intrastat_reference_data.h"
#include "intrastat/returns/extrastat_line_record.h"
#include "intrastat/returns/intrastat_data_source.h"
#include "intrastat/returns/intrastat_return.h"
#include "reporting_document/binding/reporting_company.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace dovrin::test {

struct TMemoryIntrastatData {
  std::function<TIntrastatQueryRowList()> Rows;
  std::function<TIntrastatLineList()> NewLines;
  std::function<TExtrastatLineList()> ExtrastatLines;
  QString CompanyXML;
  int Instances = 0;
  int LiveInstances = 0;
  TCountry LastCountry = laBE;
  bool LastShowInvoiceNrs = false;
  const TIntrastatLine* LastIntrastatLine = nullptr;
  TIntrastatReportType LastReportType = it_Sales;
  bool FailQuery = false;
};

class TMemoryIntrastatSource : public IIntrastatDataSource {
 public:
  explicit TMemoryIntrastatSource(std::shared_ptr<TMemoryIntrastatData> Data) : FData(std::move(Data)) {
    ++FData->Instances;
    ++FData->LiveInstances;
  }
  ~TMemoryIntrastatSource() override { --FData->LiveInstances; }

  void GetIntrastat(int, TDateTime, TDateTime, TIntrastatQueryRowList& IntrastatLines, bool ShowInvoiceNrs,
                    const TIntrastatLine* IntrastatLine, const QString&, int, ICalculationProgress*,
                    TCountry Country) override {
    FData->LastCountry = Country;
    FData->LastShowInvoiceNrs = ShowInvoiceNrs;
    FData->LastIntrastatLine = IntrastatLine;
    if (FData->FailQuery) throw Exception(QStringLiteral("The query failed."));
    if (!FData->Rows) return;
    for (auto& row : FData->Rows()) IntrastatLines.push_back(std::move(row));
  }
  void GetIntrastat_New(int, TDateTime StartDate, TDateTime, TCountry Country, TIntrastatReportType ReportType,
                        TIntrastatLineList& IntrastatLines, bool, ICalculationProgress*) override {
    FData->LastCountry = Country;
    FData->LastReportType = ReportType;
    if (FData->FailQuery) throw Exception(QStringLiteral("The query failed."));
    if (!FData->NewLines) return;
    for (auto& line : FData->NewLines()) {
      line->SetPeriod(StartDate);
      IntrastatLines.push_back(std::move(line));
    }
  }
  void GetExtrastat(int, TDateTime, TDateTime, TCountry Country, TExtrastatReportType, TExtrastatLineList& ExtrastatLines,
                    bool, ICalculationProgress*) override {
    FData->LastCountry = Country;
    if (FData->FailQuery) throw Exception(QStringLiteral("The query failed."));
    if (!FData->ExtrastatLines) return;
    for (auto& line : FData->ExtrastatLines()) ExtrastatLines.push_back(std::move(line));
  }
  void GetCompany(int, TReportingCompany& Company) override {
    if (!FData->CompanyXML.isEmpty()) Company.LoadFromXMLString(FData->CompanyXML);
  }

 private:
  std::shared_ptr<TMemoryIntrastatData> FData;
};

inline TIntrastatDataSourceFactory MemorySourceFactory(const std::shared_ptr<TMemoryIntrastatData>& Data) {
  return [Data] { return std::make_unique<TMemoryIntrastatSource>(Data); };
}

// A company with a name, a telephone number and VAT registrations "country=number".
inline QString CompanyXML(const QString& Name, const QString& Telephone, const QStringList& VATNumbers) {
  QString xml = QStringLiteral("<CompanyData><UserID>7</UserID><Name>%1</Name><Telephone>%2</Telephone>").arg(EscapeXMLText(Name), EscapeXMLText(Telephone));
  for (const QString& entry : VATNumbers) {
    const QStringList parts = entry.split(u'=');
    xml += QStringLiteral("<VATNumber><VATNumber>%1</VATNumber><VATNumberCountry>%2</VATNumberCountry></VATNumber>")
               .arg(parts.value(1), parts.value(0));
  }
  return xml + QStringLiteral("</CompanyData>");
}

// Regions and descriptions from tables; an unknown region comes back unchanged.
class TTableReferenceData : public IIntrastatReferenceData {
 public:
  QHash<QString, QString> Regions;       // "country|region" -> value
  QHash<QString, QString> Descriptions;  // "code|language" -> text
  int* Instances = nullptr;

  QString GetRegionIDEPValue(TCountry Country, const QString& Region) override {
    return Regions.value(CountryToCode(Country) + u'|' + Region, Region);
  }
  QString GetOfficialDescription(const QString& IntrastatCode, TTaal Language, int) override {
    return Descriptions.value(IntrastatCode + u'|' + QString::number(int(Language)));
  }
};

// Installs reference data for the lifetime of the object.
class TInstalledReferenceData {
 public:
  explicit TInstalledReferenceData(std::function<void(TTableReferenceData&)> Fill = {}) {
    SetIntrastatReferenceDataFactory([this, Fill] {
      auto data = std::make_unique<TTableReferenceData>();
      if (Fill) Fill(*data);
      ++Instances;
      return data;
    });
  }
  ~TInstalledReferenceData() { SetIntrastatReferenceDataFactory({}); }
  int Instances = 0;
};

}  // namespace dovrin::test
