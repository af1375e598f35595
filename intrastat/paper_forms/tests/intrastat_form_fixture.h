#pragma once
// Returns for the paper-form tests: numbered lines of one country and flow on a company held by
// an in-memory warehouse, the global settings with the base-returns folder in a temporary
// folder, and the program folder pointed at a temporary folder for the pictures found there.

#include "foundation/date_time.h"
#include "foundation/program_folders.h"
#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "intrastat/returns/intrastat_return.h"
#include "intrastat/returns/tests/intrastat_test_support.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QImage>

#include <memory>

namespace dovrin::test {

// Line Number of a return: every value derived from the number, so that a test can tell the
// lines apart on the page.
inline std::unique_ptr<TIntrastatLine> FormLine(TCountry Country, int Number) {
  auto line = std::make_unique<TIntrastatLine>();
  line->LineNumber = Number;
  line->ReportCountry = Country;
  line->SetIntrastatCode(QStringLiteral("8471%1").arg(Number, 4, 10, QLatin1Char('0')));
  line->ActionCountry = laDE;
  line->CountryOrigin = laCN;
  line->CommercialValue = 100 * Number + 0.25;
  line->StatisticalValue = 100 * Number + 0.5;
  line->Quantity1 = 10 * Number + 0.125;
  line->Quantity2 = Number;
  line->Unit2 = QStringLiteral("p/st");
  line->TransactionType = tt11;
  line->DeliveryConditions = itDAP;
  line->ModeOfTransport = mtRoad;
  line->Region = QStringLiteral("75");
  line->PartnerVAT = QStringLiteral("DE%1").arg(100000000 + Number);
  line->InvoiceReference = QStringLiteral("REF-%1").arg(Number, 2, 10, QLatin1Char('0'));
  line->AdditionalTransactionType = QStringLiteral("A");
  return line;
}

struct TFormReturn {
  std::shared_ptr<TMemoryIntrastatData> Warehouse = std::make_shared<TMemoryIntrastatData>();
  std::unique_ptr<TIntrastatReturn> Return;

  TFormReturn(TCountry Country, TIntrastatReportType Flow, TDateTime Start, int Lines) {
    Return = std::make_unique<TIntrastatReturn>(MemorySourceFactory(Warehouse));
    Return->SetUserID(7);
    Return->SetStartDate(Start);
    Return->SetEndDate(IncMonth(Start, 1) - 1);
    for (int number = 1; number <= Lines; ++number) Add(Country, Flow, FormLine(Country, number));
  }
  void Add(TCountry Country, TIntrastatReportType Flow, std::unique_ptr<TIntrastatLine> Line) {
    Return->Lines(Country, Flow).push_back(std::move(Line));
  }
};

// The global settings for the length of a test (on an in-memory settings table), with the
// base-returns folder set.
class TFormSettings {
 public:
  TFormSettings() : FTable(InstallFakeSettingsWarehouse()) {
    SetGlobalReportingSettings(&FSettings);
    BaseReturns = NewTempFolder(QStringLiteral("base")) + u'/';
    FSettings.SetReportingSetting(rsLocationBaseReturns, BaseReturns);
    ProgramFolder = NewTempFolder(QStringLiteral("program")) + u'/';
    SetProgramFolder(ProgramFolder);
  }
  ~TFormSettings() {
    SetGlobalReportingSettings(nullptr);
    FreeGlobalWarehouseDataModule();
    SetProgramFolder(QString());
  }
  void Set(TReportingSetting Setting, const QString& Value) { FSettings.SetReportingSetting(Setting, Value); }
  QString BaseReturns;
  QString ProgramFolder;

 private:
  std::shared_ptr<FakeSettingsTable> FTable;
  TReportingSettings FSettings;
};

// A small picture saved at the path, in the format its suffix names.
inline void SavePicture(const QString& Path, const QSize& Size = QSize(60, 80)) {
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QImage image(Size, QImage::Format_RGB32);
  image.fill(QColor(230, 230, 250));
  image.save(Path, Path.endsWith(QStringLiteral(".jpg")) ? "JPEG" : "BMP");
}

}  // namespace dovrin::test
