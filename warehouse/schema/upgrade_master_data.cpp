// Named upgrade steps on master data: key numbers, due dates, reporter flags, filing
// frequencies, a settings row, the countries on hold, and the rows that retired tables (old
// delete log, old exchange rates, old attached documents) hand over to their successors.

#include "foundation/country.h"
#include "foundation/return_due_days.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/upgrade_named_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QUuid>

#include <vector>

namespace upgrade_named {

void FillExchangeRateConversionsID(TUpgradeStep& S) {
  try {
    // Rows are told apart by the file's row number on Access; the server systems by their values.
    std::vector<QString> conditions;
    TWarehouseQuery& q = S.Module.GenericEngineWarehouseID();
    const bool access = S.Is(dt_Access);
    if (UpgradeOpen(q, TQuery::FormatQuery(access ? QStringLiteral("SELECT rowid, * FROM [ExchangeRateConversions]")
                                                  : QStringLiteral("SELECT * FROM [ExchangeRateConversions]"),
                                           S.DT))) {
      for (q.First(); !q.Eof(); q.Next()) {
        if (access) {
          conditions.push_back(QStringLiteral("rowid = ") + QString::number(q.Fields(0).AsLargeInt()));
        } else {
          conditions.push_back(
              QStringLiteral("ID = 0 AND Currency1 = ") + TQueryField::FormatQueryStringValue(q.FieldByName(QStringLiteral("Currency1")).AsString(), S.DT) +
              QStringLiteral(" AND Currency2 = ") + TQueryField::FormatQueryStringValue(q.FieldByName(QStringLiteral("Currency2")).AsString(), S.DT) +
              QStringLiteral(" AND StartDate = ") + QString::number(q.FieldByName(QStringLiteral("StartDate")).AsInteger()));
        }
      }
    }
    q.Close();
    int n = 0;
    for (const QString& where : conditions)
      UpgradeExecute(S.Module.GenericEngineWarehouseUpdate(),
                     TQuery::FormatQuery(QStringLiteral("UPDATE [ExchangeRateConversions] SET ID = ") + QString::number(++n) +
                                             QStringLiteral(" WHERE ") + where,
                                         S.DT),
                     false);
  } catch (const Exception& e) {
    S.Module.GenericEngineWarehouseID().Close();
    PassOnResourceFailure(e);
  }
}

void AddDueDatesForExistingVATNumbers(TUpgradeStep& S) {
  struct VatNumber {
    int id;
    QString country;
  };
  std::vector<VatNumber> numbers;
  {
    TWarehouseQuery* q = S.Module.FindAvailableGenericQuery();
    if (UpgradeOpen(*q, TQuery::FormatQuery(QStringLiteral("SELECT [VAT Numbers].ID, [VAT Numbers].Country FROM Companies INNER "
                                                           "JOIN [VAT Numbers] ON Companies.ID = [VAT Numbers].[Company ID] "
                                                           "WHERE Companies.ID <= 100 ORDER BY Companies.Code, [VAT Numbers].ID"),
                                            S.DT)))
      for (q->First(); !q->Eof(); q->Next()) numbers.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsString()});
    q->Close();
  }
  const TDateTime today = Date();
  for (const VatNumber& v : numbers) {
    const TCountry country = CodeToCountry(v.country, laNoCountry);
    for (int t = rtpVAT; t <= rtpExtrastat; ++t) {
      int day = 0;
      TReturnPeriod period = rpNextMonth;
      GetReturnDueDay(country, static_cast<TReturnType>(t), day, period, today);
      const QString where = QStringLiteral(" WHERE VATNumberID = ") + QString::number(v.id) + QStringLiteral(" AND ReturnType = ") +
                            QString::number(t);
      bool exists = false;
      {
        TWarehouseQuery* q = S.Module.FindAvailableGenericQuery();
        exists = UpgradeOpen(*q, TQuery::FormatQuery(QStringLiteral("SELECT VATNumberDueDatesID FROM VATNumberDueDates") + where, S.DT)) &&
                 !q->IsEmpty();
        q->Close();
      }
      if (exists) {
        S.Exec(QStringLiteral("UPDATE VATNumberDueDates SET ReturnDay = ") + QString::number(day) +
               QStringLiteral(", ReturnPeriod = ") + QString::number(static_cast<int>(period)) + where);
      } else {
        TInsertQuery insert(QStringLiteral("VATNumberDueDates"), S.DT);
        insert.AddIntegerField(QStringLiteral("VATNumberID"), v.id);
        insert.AddIntegerField(QStringLiteral("ReturnType"), t);
        insert.AddIntegerField(QStringLiteral("ReturnDay"), day);
        insert.AddIntegerField(QStringLiteral("ReturnPeriod"), static_cast<int>(period));
        S.ExecRaw(insert.GetQueryText());
      }
    }
  }
}

void FillReporterTypeField(TUpgradeStep& S) {
  const QString table = TQueryField::FormatQueryTableName(QStringLiteral("Companies"), S.DT);
  try {
    S.Exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ReporterType = 0"));
    S.Exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ReporterType = 1 WHERE ID <= 100"));
  } catch (const Exception& e) {
    throw Exception(e.Message(), e.Kind());
  }
}

namespace {

// SQLite takes no table name before the column that SET assigns, so the Access form leaves it out.
QString SetTarget(TUpgradeStep& S) { return S.Is(dt_Access) ? QString() : QStringLiteral("[VAT Numbers]."); }

void SetReporterFrequency(TUpgradeStep& S, const char* Column) {
  S.Exec(QStringLiteral("UPDATE [VAT Numbers] SET ") + SetTarget(S) + QLatin1String(Column) + QStringLiteral(" = ") +
         QString::number(1) + QStringLiteral(" WHERE [VAT Numbers].ID IN (") + QStringLiteral("SELECT [VAT Numbers].ID ") +
         QStringLiteral(" FROM Companies INNER JOIN [VAT Numbers] ON Companies.ID = [VAT Numbers].[Company ID] ") +
         QStringLiteral(" WHERE (((Companies.ReporterType)>0))") + QStringLiteral(")"));
}

}  // namespace

void SetExistingVATNumbersECListingFrequency(TUpgradeStep& S) {
  S.Exec(QStringLiteral("UPDATE [VAT Numbers] SET ") + SetTarget(S) + QStringLiteral("ECListingFrequency = 1 WHERE [VAT Numbers].ID IN (SELECT [VAT "
                        "Numbers].ID FROM Companies INNER JOIN [VAT Numbers] ON Companies.ID = [VAT Numbers].[Company ID] "
                        "WHERE (((Companies.ReporterType)>0)))"));
}

void SetExistingVATNumbersLocalListingFrequency(TUpgradeStep& S) { SetReporterFrequency(S, "LocalListingFrequency"); }
void SetExistingVATNumbersIntrastatFrequency(TUpgradeStep& S) { SetReporterFrequency(S, "IntrastatFrequency"); }

void ConvertExistingVATNumbersIntrastatFrequency(TUpgradeStep& S) {
  S.Exec(QStringLiteral("UPDATE [VAT Numbers] SET IntrastatFrequencyIn = IntrastatFrequency,   IntrastatFrequencyOut = "
                        "IntrastatFrequency "));
}

void Add_Import_Intrastat_Codes_Setting(TUpgradeStep& S, int Year) {
  TInsertQuery insert(QStringLiteral("ReportingSettings"), S.DT);
  insert.AddStringField(QStringLiteral("ReportingSettingsName"), QString::asprintf("Update_IntrastatCodes_%d", Year));
  insert.AddUnicodeStringField(QStringLiteral("ReportingSettingsValue"), QStringLiteral("1"));
  S.ExecRaw(insert.GetQueryText());
}

// Every dialect copies the rows in one statement; the row-by-row road of the document store
// gives the same rows.
void Move_Data_FromDelete_Log_To_DeleteLog(TUpgradeStep& S) {
  S.Exec(QStringLiteral("INSERT INTO DeleteLog ([DeletionDate], [InvoiceNr], [InvoiceDate], [SupplierID], [CustomerID], "
                        "[Reason], [Initials], [ReporterID])   SELECT [Deletion Date], [Invoice Nr], [Invoice Date], "
                        "[Supplier ID], [Customer ID], [Reason], [Initials], [ReporterID] FROM [Delete Log] "));
}

void Move_Data_From_ExchangeRateConversions_To_ExchangeRates(TUpgradeStep& S) {
  S.Exec(QStringLiteral("INSERT INTO ExchangeRates ([ExchangeDate], [Currency1], [Currency2], [ExchangeRate])   SELECT "
                        "[StartDate], [Currency1], [Currency2], [ExchangeRate] FROM [ExchangeRateConversions] "));
}

void MoveAttachedDocumentsToAttachments(TUpgradeStep& S) {
  S.Exec(QStringLiteral("INSERT INTO Attachments ([UUID], [AttachmentType], [AttachmentName], [AttachmentData], "
                        "[AttachmentDescription], [OldRefID]) SELECT ") +
         TQueryField::FormatQueryStringValue(QStringLiteral("{00000000-0000-0000-0000-000000000000}"), S.DT) +
         QStringLiteral(", ") + QString::number(0) + QStringLiteral(", ") +
         QStringLiteral("[AttachedDocumentName], [AttachedDocument], [AttachedDocumentDescription], [DocumentID] ") +
         QStringLiteral(" FROM [AttachedDocuments]"));
}

void SetOnHoldDateForCountry(TUpgradeStep& S, int Country, TDateTime HoldDate) {
  const QString code = CountryToCode(static_cast<TCountry>(Country));
  S.Exec(QStringLiteral("DELETE FROM CountriesOnHold WHERE Country = ") + TQueryField::FormatQueryStringValue(code, S.DT));
  if (HoldDate == 0) return;
  TInsertQuery insert(QStringLiteral("CountriesOnHold"), S.DT);
  insert.AddStringField(QStringLiteral("Country"), code);
  insert.AddDateTimeField(QStringLiteral("OnHoldDate"), HoldDate);
  S.ExecRaw(insert.GetQueryText());
}

void SetAllCountriesOnHold(TUpgradeStep& S, TDateTime HoldDate) {
  static const TCountry left2014[] = {laBE, laDK, laNL, laLU, laFI, laAT, laGB, laGR, laDE, laSE, laCY, laEE};
  const bool is2014 = HoldDate == EncodeDate(2014, 1, 1);
  for (int c = kFirstCountry; c <= kLastCountry; ++c) {
    if (c == laNoCountry) continue;
    if (is2014 && std::find(std::begin(left2014), std::end(left2014), static_cast<TCountry>(c)) != std::end(left2014))
      continue;
    SetOnHoldDateForCountry(S, c, HoldDate);
  }
}

}  // namespace upgrade_named
