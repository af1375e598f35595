// The warehouse side of the reporting settings, the database log and the state counters.

#include "warehouse/schema/warehouse_data_module.h"

#include "platform/exception.h"
#include "platform/user_interface.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/closing_execution.h"
#include "warehouse/schema/recorded_program_identity.h"

#include <QDateTime>

#include <cmath>

namespace {

QString Int(int v) { return QString::number(v); }

// Closes a query on every way out of a scope.
struct CloseOnExit {
  TADOQuery& q;
  ~CloseOnExit() { q.Close(); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings rows

void TEngineWarehouseDataModule::GetAllReportingSettingsFromDataBase(TReportingSettingsList* SettingsList) {
  if (!SettingsList) return;
  TWarehouseQuery* q = FindAvailableGenericQuery();
  CloseOnExit guard{*q};
  q->Close();
  q->SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT * FROM ReportingSettings"), DatabaseType));
  ReattachQueryConnection(q);
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    auto line = std::make_unique<TReportingSettingsLine>();
    AddDataSetFieldsToTReportingSettings(*q, *line);
    SettingsList->push_back(std::move(line));
  }
}

void TEngineWarehouseDataModule::AddDataSetFieldsToTReportingSettings(TADOQuery& dataSetToUse, TReportingSettingsLine& RepSet) {
  RepSet.SetReportingSettingName(dataSetToUse.FieldByName(QStringLiteral("ReportingSettingsName")).AsString());
  RepSet.SetReportingSettingValue(dataSetToUse.FieldByName(QStringLiteral("ReportingSettingsValue")).AsString());
  const TADOField type = dataSetToUse.FindField(QStringLiteral("ReportingSettingsType"));
  const int t = type.IsValid() ? type.AsInteger() : 0;
  RepSet.SetReportingSettingType((t >= stGlobal && t <= stRegistry) ? static_cast<TSettingType>(t) : stGlobal);
  const TADOField owner = dataSetToUse.FindField(QStringLiteral("Owner"));
  RepSet.SetReportingSettingOwner(owner.IsValid() ? owner.AsString() : QString());
}

bool TEngineWarehouseDataModule::DeleteReportingSettingFromDatabase(const TReportingSettingsLine* RepSet) {
  if (!RepSet) return false;
  try {
    ExecuteOnUpdateQuery(TQuery::FormatQuery(QStringLiteral("DELETE FROM ReportingSettings WHERE ReportingSettingsName = ") +
                                                 TQueryField::FormatQueryStringValue(RepSet->ReportingSettingName(), DatabaseType),
                                             DatabaseType));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TEngineWarehouseDataModule::AddReportingSettingToDatabase(const TReportingSettingsLine* RepSet) {
  if (!RepSet) return false;
  // The old row goes and the new one comes in one transaction: a failing insert keeps the old row.
  TADOTransaction transaction(*fConnection);
  ExecuteOnUpdateQuery(TQuery::FormatQuery(QStringLiteral("DELETE FROM ReportingSettings WHERE ReportingSettingsName = ") +
                                               TQueryField::FormatQueryStringValue(RepSet->ReportingSettingName(), DatabaseType),
                                           DatabaseType));
  TInsertQuery insert(QStringLiteral("ReportingSettings"), DatabaseType);
  insert.AddStringField(QStringLiteral("ReportingSettingsName"), RepSet->ReportingSettingName());
  insert.AddUnicodeStringField(QStringLiteral("ReportingSettingsValue"), RepSet->ReportingSettingValue());
  insert.AddUnicodeStringField(QStringLiteral("Owner"), RepSet->ReportingSettingOwner());
  insert.AddIntegerField(QStringLiteral("ReportingSettingsType"), static_cast<int>(RepSet->ReportingSettingType()));
  ExecuteOnUpdateQuery(insert.GetQueryText());  // the builder writes the dialect already
  transaction.Commit();
  return true;
}

bool TEngineWarehouseDataModule::AddReportingSettingHistoryToDatabase(const TReportingSettingsHistoryLine* RepSetHist) {
  if (!RepSetHist) return false;
  TInsertQuery insert(QStringLiteral("ReportingSettingsHistory"), DatabaseType);
  insert.AddStringField(QStringLiteral("ReportingSettingsName"), RepSetHist->ReportingSettingName());
  insert.AddIntegerField(QStringLiteral("ReportingSettingsType"), static_cast<int>(RepSetHist->ReportingSettingType()));
  insert.AddUnicodeStringField(QStringLiteral("Owner"), RepSetHist->ReportingSettingOwner().left(50));
  insert.AddUnicodeStringField(QStringLiteral("ReportingSettingsValueOld"), RepSetHist->ReportingSettingValueOld());
  insert.AddUnicodeStringField(QStringLiteral("ReportingSettingsValueNew"), RepSetHist->ReportingSettingValueNew());
  insert.AddDateTimeField(QStringLiteral("ChangedOn"), RepSetHist->ChangedOn());
  insert.AddUnicodeStringField(QStringLiteral("ChangedBy"), RepSetHist->ChangedBy());
  TWarehouseQuery* q = FindAvailableGenericQuery();
  CloseOnExit guard{*q};
  q->Close();
  q->SetSQL(insert.GetQueryText());
  q->ExecSQL();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Settings version

int TEngineWarehouseDataModule::GetReportingSettingsDatabaseState() {
  if (StartDatabaseVersion < 272) {
    TWarehouseQuery* q = FindAvailableGenericQuery();
    q->Close();
    q->SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT ReportingSettingsValue FROM ReportingSettings WHERE ReportingSettingsName = ") +
                                      TQueryField::FormatQueryStringValue(QStringLiteral("ReportingSettingsState"), DatabaseType),
                                  DatabaseType));
    ReattachQueryConnection(q);
    OpenClosingOnFailure(*q);
    const bool empty = q->IsEmpty();
    const QString value = empty ? QString() : q->Fields(0).AsString();
    q->Close();
    if (empty) {
      TInsertQuery insert(QStringLiteral("ReportingSettings"), DatabaseType);
      insert.AddStringField(QStringLiteral("ReportingSettingsName"), QStringLiteral("ReportingSettingsState"));
      insert.AddUnicodeStringField(QStringLiteral("ReportingSettingsValue"), QStringLiteral("0"));
      ExecuteOnUpdateQuery(insert.GetQueryText());
      return 0;
    }
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    return ok ? v : 0;
  }
  try {
    TWarehouseQuery* q = FindAvailableGenericQuery();
    CloseOnExit guard{*q};
    q->Close();
    q->SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT ReportingSettingsVersion FROM [Database State]"), DatabaseType));
    ReattachQueryConnection(q);
    q->Open();
    return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
  } catch (const Exception& e) {
    // A state that cannot be read for want of room is no state 0: the settings steps would run
    // again over the settings the warehouse holds.
    PassOnResourceFailure(e);
    return 0;
  }
}

void TEngineWarehouseDataModule::SetReportingSettingsDatabaseState(int version) {
  if (StartDatabaseVersion < 272) {
    TUpdateQuery update(QStringLiteral("ReportingSettings"), DatabaseType);
    update.AddUnicodeStringField(QStringLiteral("ReportingSettingsValue"), Int(version));
    update.AddStringCondition(QStringLiteral("ReportingSettingsName"), QStringLiteral("ReportingSettingsState"));
    ExecuteOnUpdateQuery(update.GetQueryText());
    return;
  }
  ExecuteOnUpdateQuery(QStringLiteral("UPDATE ") + TQueryField::FormatQueryTableName(QStringLiteral("Database State"), DatabaseType) +
                       QStringLiteral(" SET ") +
                       TQueryField::FormatQueryFieldName(QStringLiteral("ReportingSettingsVersion"), DatabaseType) +
                       QStringLiteral(" = ") + Int(version));
}

bool TEngineWarehouseDataModule::MoveBookYearDatesFromSettingsToCompanies(int aDay, int aMonth) {
  const QString text = QStringLiteral("UPDATE Companies SET BookYearStartDay = ") + Int(aDay) +
                       QStringLiteral(", BookYearStartMonth = ") + Int(aMonth) + QStringLiteral(" WHERE ReporterType > 0");
  LogQuery(text);
  ExecuteQuery(text);
  CompanyBuffer.clear();  // the cached records carry the old book years
  return true;
}

// ---------------------------------------------------------------------------------------------
// Database log

void TEngineWarehouseDataModule::LogDBMessage(const QString& Msg) {
  try {
    int type = 0;
    QString version;
    ProgramIdentity(type, version);
    const QString owner = InstanceOwner();
    TInsertQuery insert(QStringLiteral("LogMessages"), DatabaseType);
    insert.AddDateTimeField(QStringLiteral("DateTimeStamp"), DateTimeToSerial(QDateTime::currentDateTime()));
    insert.AddUnicodeStringField(QStringLiteral("Message"), DatabaseType == dt_Access ? Msg.right(255) : Msg);
    insert.AddIntegerField(QStringLiteral("ProcessedP"), type);
    insert.AddUnicodeStringField(QStringLiteral("ProcessedV"), version);
    insert.AddUnicodeStringField(QStringLiteral("Owner"), owner);
    ExecuteOnUpdateQuery(insert.GetQueryText());
  } catch (const Exception&) {
    // The database copy of the log never fails its caller.
    fUpdateQuery->Close();
  }
}

void TEngineWarehouseDataModule::RemoveOldDBLoggingMessages(int xDays) {
  const TDateTime limit = DateTimeToSerial(QDateTime::currentDateTime()) - xDays;
  ExecuteQuery(QStringLiteral("DELETE FROM LogMessages WHERE DateTimeStamp < ") +
               TQueryField::FormatQueryDateValue(std::floor(limit), DatabaseType));
}

QString TEngineWarehouseDataModule::FilteredListStatement(const QStringList& Filter, const QString& Select,
                                                         const QString& DateColumn, const QString& FlagName,
                                                         const QString& PatternName, const QString& TextColumn,
                                                         const QString& OrderBy, TDatabaseType DBType) {
  auto value = [&](const QString& name) {
    for (const QString& line : Filter)
      if (line.section(u'=', 0, 0).compare(name, Qt::CaseInsensitive) == 0) return line.section(u'=', 1);
    return QString();
  };
  bool okStart = false, okEnd = false;
  const int start = value(QStringLiteral("StartDate")).trimmed().toInt(&okStart);
  const int end = value(QStringLiteral("EndDate")).trimmed().toInt(&okEnd);
  if (!okStart || !okEnd) throw Exception(QStringLiteral("The list filter needs StartDate and EndDate as whole numbers"));
  const QString pattern = value(PatternName);
  const bool textFilter = value(FlagName) == QLatin1String("1") && !pattern.isEmpty();
  const bool dates = start >= 0 && end >= 0;
  QString text = Select + u' ';
  if (dates || textFilter) text += QStringLiteral(" WHERE ");
  if (dates)
    text += u' ' + DateColumn + QStringLiteral(" >= ") + TQueryField::FormatQueryDateValue(start, DBType) +
            QStringLiteral(" AND ") + DateColumn + QStringLiteral(" <= ") + TQueryField::FormatQueryDateValue(end, DBType);
  if (dates && textFilter) text += QStringLiteral(" AND ");
  if (textFilter)
    text += u' ' + TextColumn + QStringLiteral(" LIKE ") + TQueryField::FormatQuerySearchFieldWildcards(pattern, DBType);
  return text + QStringLiteral(" ORDER BY ") + OrderBy;
}

QString TEngineWarehouseDataModule::LoggingMessagesStatement(const QStringList& Filter, TDatabaseType DBType) {
  return FilteredListStatement(Filter,
                               QStringLiteral("SELECT ID, DateTimeStamp, Message, ProcessedP, ProcessedV, Owner FROM LogMessages"),
                               QStringLiteral("DateTimeStamp"), QStringLiteral("FilterMessage"), QStringLiteral("Message"),
                               QStringLiteral("Message"), QStringLiteral("ID"), DBType);
}

void TEngineWarehouseDataModule::GetListOfAllLoggingMessages(std::vector<TDataLogging>& LoggingList, const QStringList& Filter) {
  if (DatabaseType != dt_SqlServer) return;
  const QString text = LoggingMessagesStatement(Filter, DatabaseType);
  TWarehouseQuery* q = FindAvailableGenericQuery();
  CloseOnExit guard{*q};
  q->Close();
  q->SetSQL(text);
  ReattachQueryConnection(q);
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    TDataLogging row;
    row.ID = q->Fields(0).AsInteger();
    row.DateTimeStamp = q->Fields(1).AsDateTime();
    row.Message = q->Fields(2).AsString();
    row.ProcessedP = static_cast<TProgramType>(q->Fields(3).AsInteger());
    row.ProcessedV = q->Fields(4).AsString();
    row.Owner = q->Fields(5).AsString();
    LoggingList.push_back(row);
  }
}

// ---------------------------------------------------------------------------------------------
// Reporting-state counter

int TEngineWarehouseDataModule::ReportingStateGetCounterValue() {
  TWarehouseQuery* q = FindAvailableGenericQuery();
  CloseOnExit guard{*q};
  q->Close();
  q->SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT TOP 1 ReportingStateCounter FROM [Database State]"), DatabaseType));
  ReattachQueryConnection(q);
  q->Open();
  if (q->IsEmpty()) throw Exception(QStringLiteral("The warehouse has no database state row"));
  return q->Fields(0).AsInteger();
}

void TEngineWarehouseDataModule::ReportingStateChangeCounter(int ByValue) {
  const int value = std::max(0, ReportingStateGetCounterValue() + ByValue);
  ExecuteOnUpdateQuery(TQuery::FormatQuery(QStringLiteral("UPDATE [Database State] SET ReportingStateCounter = ") + Int(value),
                                           DatabaseType));
  for (int i = 0; i < 10; ++i) ProcessPendingMessages();
}

void TEngineWarehouseDataModule::ReportingStateResetCounter() {
  ExecuteOnUpdateQuery(TQuery::FormatQuery(QStringLiteral("UPDATE [Database State] SET ReportingStateCounter = 0"), DatabaseType));
}

bool TEngineWarehouseDataModule::ReportingStateCurrentPeriodOK(TDateTime StartDate, TDateTime EndDate, int NrOfCompanies) {
  try {
    TWarehouseQuery* q = FindAvailableGenericQuery();
    CloseOnExit guard{*q};
    q->Close();
    q->SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT Documents.[User ID] FROM Documents WHERE (((Documents.[Transaction Date])>=") +
                                      TQueryField::FormatQueryDateValue(StartDate, DatabaseType) + QStringLiteral(" AND ") +
                                      QStringLiteral("(Documents.[Transaction Date])<=") +
                                      TQueryField::FormatQueryDateValue(EndDate, DatabaseType) + QStringLiteral(")) ") +
                                      QStringLiteral("GROUP BY Documents.[User ID]"),
                                  DatabaseType));
    ReattachQueryConnection(q);
    q->Open();
    return q->RecordCount() >= NrOfCompanies;
  } catch (const Exception&) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Health-check test file

void TEngineWarehouseDataModule::RegisterArrivalOfSentrixHealthCheckFile(const THealthCheckTestFile& HealthCheckFile) {
  TUpdateQuery update(QStringLiteral("Database State"), DatabaseType);
  update.AddUnicodeStringField(QStringLiteral("TestFile"), HealthCheckFile.FileName);
  update.AddIntegerCondition(QStringLiteral("Version"), StartDatabaseVersion);
  ExecuteOnUpdateQuery(update.GetQueryText());
}

std::unique_ptr<THealthCheckTestFile> TEngineWarehouseDataModule::GetLatestProcessedSentrixHealthCheckFile() {
  TWarehouseQuery* q = FindAvailableGenericQuery();
  CloseOnExit guard{*q};
  q->Close();
  q->SetSQL(TQuery::FormatQuery(QStringLiteral("Select TOP 1 TestFile from [Database State] where Version = ") +
                                    Int(StartDatabaseVersion),
                                DatabaseType));
  ReattachQueryConnection(q);
  q->Open();
  if (q->IsEmpty()) return nullptr;
  auto file = std::make_unique<THealthCheckTestFile>();
  file->FileName = q->Fields(0).AsString();
  return file;
}
