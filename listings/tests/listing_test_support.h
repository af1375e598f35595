#pragma once
// Shared by the listings' tests and benchmark: an in-memory warehouse that answers the listing
// queries from rows the test gives, dialog settings from name/value pairs, listing lines made in
// one call, and the comparison of an output with its golden file.

#include "foundation/date_time.h"
#include "foundation/listing_queries.h"
#include "listings/ec_listing/ec_listing.h"
#include "listings/message_clock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace dovrin::test {

// What the in-memory warehouse holds and what it was asked.
struct TListingWarehouse {
  std::vector<TDocumentQuarterlySales> Documents;
  QSet<QString> OriginalKeys;  // correction keys with an original row
  std::vector<TLocalListingRecord> LocalRows;
  std::vector<TReverseChargeListingRecord> ReverseChargeRows;
  TCompanies Company;
  std::vector<TVATNumbers> CompanyVATNumbers;
  QHash<QString, QString> CompanyNames;
  QHash<QString, QString> SupplierNames;
  int CorrectionCount = 0;

  int QueriesMade = 0;
  TICListingType AskedListingType = icltSales;
  TCountry AskedCountry = laNoCountry;
  std::vector<TECListingHandOverRow> HandedOver;
};

class TInMemoryListingQueries : public IListingQueries {
 public:
  explicit TInMemoryListingQueries(std::shared_ptr<TListingWarehouse> data) : data_(std::move(data)) {}

  void GetDocumentsAndQuarterlySales(int, TDateTime, TDateTime, std::vector<std::unique_ptr<TDocumentQuarterlySales>>& list,
                                     TICListingType ListingType, TVATReturnDisplayType, TCountry ListingCountry,
                                     TDateTime, TDateTime) override {
    ++data_->QueriesMade;
    data_->AskedListingType = ListingType;
    data_->AskedCountry = ListingCountry;
    for (const TDocumentQuarterlySales& document : data_->Documents) {
      auto copy = std::make_unique<TDocumentQuarterlySales>();
      copy->Assign(document);
      for (const auto& row : document.QuarterlySales) copy->QuarterlySales.push_back(std::make_unique<TICListingLineRecord>(*row));
      list.push_back(std::move(copy));
    }
  }
  int CountECListingCorrections(int, int, TDateTime, TDateTime, TICListingType, TCountry) override { return data_->CorrectionCount; }
  bool OriginalQuarterlySalesFound(int, TCountry, const QString& key) override { return data_->OriginalKeys.contains(key); }
  QString StoreECListInTempTable(int, TCountry, const std::vector<TECListingHandOverRow>& rows) override {
    data_->HandedOver = rows;
    return QStringLiteral("#ECListing");
  }
  void GetDocumentsAndLocalListing(int, TDateTime, TDateTime, std::vector<std::unique_ptr<TLocalListingRecord>>& list,
                                   TCountry, TLocalListingLineType) override {
    ++data_->QueriesMade;
    for (const auto& row : data_->LocalRows) list.push_back(std::make_unique<TLocalListingRecord>(row));
  }
  void GetReverseChargeListing(int, TDateTime, TDateTime, std::vector<std::unique_ptr<TReverseChargeListingRecord>>& list,
                               TCountry, TLocalListingLineType) override {
    ++data_->QueriesMade;
    for (const auto& row : data_->ReverseChargeRows) list.push_back(std::make_unique<TReverseChargeListingRecord>(row));
  }
  void GetCompany(int, TCompanies& company, std::vector<TVATNumbers>& vatNumbers) override {
    company = data_->Company;
    vatNumbers = data_->CompanyVATNumbers;
  }
  QString GetCompanyName(const QString& vatNumber) override { return data_->CompanyNames.value(vatNumber); }
  QString GetSupplierName(const QString& vatNumber) override { return data_->SupplierNames.value(vatNumber); }

 private:
  std::shared_ptr<TListingWarehouse> data_;
};

// Installs the in-memory warehouse for the lifetime of the object.
class TInstalledListingWarehouse {
 public:
  TInstalledListingWarehouse() : data(std::make_shared<TListingWarehouse>()) {
    SetListingQueriesFactory([d = data] { return std::make_unique<TInMemoryListingQueries>(d); });
  }
  ~TInstalledListingWarehouse() { SetListingQueriesFactory({}); }
  TListingWarehouse* operator->() { return data.get(); }
  std::shared_ptr<TListingWarehouse> data;
};

// One EC-listing row of a stored document.
inline std::unique_ptr<TICListingLineRecord> ListingRow(const QString& vatNumber, double amount,
                                                        TICListingLineType lineType = iclltNormal,
                                                        TICListingType listingType = icltSales) {
  auto row = std::make_unique<TICListingLineRecord>();
  row->VATNumber = vatNumber;
  row->Amount = amount;
  row->ICListingLineType = lineType;
  row->ICListingType = listingType;
  return row;
}

// A listing line added straight to the country's list.
inline TICListingLine& AddListingLine(TECListing& listing, TCountry country, const QString& vatNumber, double amount,
                                      TICListingLineType lineType = iclltNormal, bool correction = false,
                                      TDateTime correctionDate = 0, const QString& name = QString()) {
  auto line = std::make_unique<TICListingLine>(icltSales, lineType, correction);
  line->VATNumber = vatNumber;
  line->Amount = amount;
  line->CorrectionDate = correctionDate;
  line->Name = name;
  TICListingLine& ref = *line;
  listing.AddLine(country, std::move(line));
  return ref;
}

// The small fixed listing of the golden files: a goods customer whose name holds "&" and non-Latin
// letters, a triangulation customer, a service customer, a negative correction of an earlier
// quarter, a partner without a VAT number, and a Polish customer with a Polish name.
// Without withoutVATNumber the partner without a VAT number is left out (for the formats that
// refuse such a line).
inline void FillSmallListing(TECListing& listing, TCountry country, bool withoutVATNumber = true) {
  AddListingLine(listing, country, QStringLiteral("FR12345678901"), 1234.5, iclltNormal, false, 0,
                 QStringLiteral("Café & Søn <Ω>"));
  AddListingLine(listing, country, QStringLiteral("DE123456789"), 500, iclltTriangulation, false, 0, QStringLiteral("Dreieck GmbH"));
  AddListingLine(listing, country, QStringLiteral("BE0123456749"), 250.25, iclltService, false, 0, QStringLiteral("Services \"BE\""));
  TICListingLine& correction = AddListingLine(listing, country, QStringLiteral("NL123456789B01"), -100.4, iclltNormal, true,
                                              EncodeDate(2014, 2, 15), QStringLiteral("Korrektur B.V."));
  correction.AmountBeforeCorrection = 300;
  correction.CorrectionLineType = icllctCorrectionDelta;
  correction.CorrectionKey = QStringLiteral("2014_Q1_NL123456789B01");
  correction.CorrectionPeriod = TQuarterlyPeriod::Create(correction.CorrectionDate);
  if (withoutVATNumber) AddListingLine(listing, country, QString(), 75, iclltNormal, false, 0, QStringLiteral("No Number Ltd"));
  AddListingLine(listing, country, QStringLiteral("PL5260001246"), 99.5, iclltNormal, false, 0,
                 QStringLiteral("Łódź & Synowie 'Sp.'"));
}

// Messages made while the object lives carry a fixed time (2014-07-15 09:30:05) and GUID.
class TFixedMessageMoment {
 public:
  TFixedMessageMoment() {
    SetMessageClock([] { return EncodeDate(2014, 7, 15) + EncodeTime(9, 30, 5, 0); });
    SetMessageGUIDSource([] { return QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDEF}"); });
  }
  ~TFixedMessageMoment() {
    SetMessageClock({});
    SetMessageGUIDSource({});
  }
};

inline QStringList DialogSettings(std::initializer_list<std::pair<const char*, QString>> values) {
  QStringList list;
  for (const auto& [name, value] : values) list << QString::fromLatin1(name) + QLatin1Char('=') + value;
  return list;
}

// Sets a setting, replacing an earlier line of the same name.
inline void SetDialogSetting(QStringList& settings, const QString& name, const QString& value) {
  for (qsizetype i = settings.size() - 1; i >= 0; --i) {
    if (settings[i].startsWith(name + QLatin1Char('='))) settings.removeAt(i);
  }
  settings << name + QLatin1Char('=') + value;
}

inline QString Serial(int year, int month, int day) { return QString::number(EncodeDate(year, month, day), 'f', 0); }

// A byte text as readable lines: control and non-ASCII bytes as \xNN.
inline QStringList ReadableLines(const QByteArray& bytes) {
  QStringList lines;
  QString line;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\n') {
      lines << line;
      line.clear();
    } else if (b >= 0x20 && b < 0x7F) {
      line += QLatin1Char(c);
    } else {
      line += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
    }
  }
  lines << line;
  return lines;
}

// Compares the bytes with the golden file (relative to the listings' source folder) byte for byte;
// on a difference the first differing line is shown readably. With DOVRIN_UPDATE_GOLDEN set the
// file is written instead and the test is skipped.
inline void ExpectMatchesGolden(const QByteArray& actual, const QString& relativePath) {
  const QString path = QStringLiteral(DOVRIN_LISTINGS_SOURCE "/") + relativePath;
  if (qEnvironmentVariableIsSet("DOVRIN_UPDATE_GOLDEN")) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(actual);
    GTEST_SKIP() << "golden file written: " << path.toStdString();
  }
  QFile in(path);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
  const QByteArray expected = in.readAll();
  if (expected == actual) return;
  const QStringList want = ReadableLines(expected);
  const QStringList got = ReadableLines(actual);
  for (int i = 0; i < std::max(want.size(), got.size()); ++i) {
    const QString w = i < want.size() ? want[i] : QStringLiteral("<end of file>");
    const QString g = i < got.size() ? got[i] : QStringLiteral("<end of file>");
    if (w != g) {
      ADD_FAILURE() << relativePath.toStdString() << " differs at line " << i + 1 << "\n  expected: " << w.toStdString()
                    << "\n  actual:   " << g.toStdString();
      return;
    }
  }
  ADD_FAILURE() << relativePath.toStdString() << " differs in its line endings";
}

}  // namespace dovrin::test
