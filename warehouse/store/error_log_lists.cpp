#include "warehouse/store/error_log_lists.h"

#include "foundation/constants.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QStringList>

namespace {

// The short codes of the findings about Intrastat and Extrastat data; every other code,
// "NoType" included, is a financial finding.
const QStringList& IntrastatCodes() {
  static const QStringList codes = {
      QStringLiteral("ADDDESC"),    QStringLiteral("COMMVAL"),    QStringLiteral("CTRYARR"),
      QStringLiteral("CTRYDISP"),   QStringLiteral("CTRYORIGIN"), QStringLiteral("DELIVCOND"),
      QStringLiteral("HARBOURARR"), QStringLiteral("HARBOURDIS"), QStringLiteral("INTRASTAT"),
      QStringLiteral("INTRACODE"),  QStringLiteral("INTRACTRY"),  QStringLiteral("MODETRANSP"),
      QStringLiteral("QUANTITY1"),  QStringLiteral("REGIONARR"),  QStringLiteral("REGIONDISP"),
      QStringLiteral("REPOTYPE"),   QStringLiteral("STATISVAL"),  QStringLiteral("TRANSTYPE"),
      QStringLiteral("UNIT1"),      QStringLiteral("UNIT2"),      QStringLiteral("VATNRCUST1"),
      QStringLiteral("VATNRCUST2"), QStringLiteral("VATNRSUPP1"), QStringLiteral("VATNRSUPP2"),
      QStringLiteral("INTRACURR"),  QStringLiteral("EXTRASTAT"),  QStringLiteral("QUANT2MIS"),
      QStringLiteral("QUANTITY2"),  QStringLiteral("INTRASIG"),   QStringLiteral("EXTRASIG")};
  return codes;
}

// "(ErrorID IS NULL)" and one alternative per code of the kind, in the order of the codes.
QString KindCondition(bool Intrastat) {
  QString condition = QStringLiteral("(ErrorID IS NULL)");
  for (int type = 0; type < kErrorTypeCount; ++type) {
    const QString code = ErrorTypeToName(type);
    if (IntrastatCodes().contains(code) != Intrastat) continue;
    condition += QStringLiteral(" OR (ErrorID = '") + code + QStringLiteral("')");
  }
  return condition;
}

// A code list for IN that names no company selects nothing; "IN ()" would not run.
QString InCodes(const QString& Column, const QString& Codes) {
  if (Codes.trimmed().isEmpty()) return QStringLiteral("1 = 0");
  return Column + QStringLiteral(" IN (") + Codes + QStringLiteral(")");
}

}  // namespace

QString TErrorLogLists::GetFinancialConditionString() {
  static const QString condition = KindCondition(false);
  return condition;
}

QString TErrorLogLists::GetIntrastatConditionString() {
  static const QString condition = KindCondition(true);
  return condition;
}

int TErrorLogLists::CountErrorLogsForSpecificPeriod(TDateTime StartDate, TDateTime EndDate, TErrorMessageType MessType,
                                                    int CompId, bool IncludeHiddenErrors) {
  const TDatabaseType db = Module.GetDatabaseType();
  QStringList codes;
  {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(QStringLiteral("SELECT Code FROM Companies WHERE ID IN (") +
                                   TCompanyCombinationStore(Module).GetExtraUserIDsSQL(CompId) + QStringLiteral(")"));
    for (q.First(); !q.Eof(); q.Next()) codes << q.Fields(0).AsString();
  }
  if (codes.isEmpty()) return 0;
  QString list = TCompanyCombinationStore::ConvertStringArrayToSQLStatement(codes, db);
  if (codes.size() == 1 && codes.first().toUpper() == QLatin1String("000QUAMEST"))
    list += QStringLiteral(", ") + TQueryField::FormatQueryStringValue(QStringLiteral("QUAMEST"), db);
  const QString kind = MessType == etWarning ? QStringLiteral("(MessageType = 1) AND ")
                                             : QStringLiteral("(((MessageType) Is Null) OR (MessageType = 0)) AND ");
  TPooledQuery read(Module);
  return read
      .Open(QStringLiteral("SELECT ID FROM [Error Log] WHERE ([Transaction Date] >= ") +
            TQueryField::FormatQueryDateValue(StartDate, db) + QStringLiteral(") AND ([Transaction Date] <= ") +
            TQueryField::FormatQueryDateValue(EndDate, db) + QStringLiteral(") AND ") + kind +
            QStringLiteral("([Reporter ID] IN (") + list + QStringLiteral(")) AND (ErrorStatus IN (") +
            TErrorLog::GetErrorLogRecordStatusString(IncludeHiddenErrors) + QStringLiteral(")) "))
      .RecordCount();
}

bool TErrorLogLists::ErrorsLoggedForSpecificPeriod(TDateTime StartDate, TDateTime EndDate, TErrorMessageType MessType,
                                                   int CompId, bool IncludeHiddenErrors) {
  return CountErrorLogsForSpecificPeriod(StartDate, EndDate, MessType, CompId, IncludeHiddenErrors) > 0;
}

QString TErrorLogLists::FilterConditions(int CompID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                                         bool flagErrors, bool flagWarnings, const QString& MessageFilter,
                                         TErrorShowKind ErrorShowKind, bool IncludeHiddenErrors) {
  const TDatabaseType db = Module.GetDatabaseType();
  QStringList conditions;
  if (Country < kCountryCount && Country != laNoCountry)
    conditions << QStringLiteral("CountryUsedByReporter = ") +
                      TQueryField::FormatQueryUnicodeStringValue(CountryToReportingCode(Country), db);
  if (StartDate != MinimumDate())
    conditions << QStringLiteral("[Transaction Date] >= ") + TQueryField::FormatQueryDateValue(StartDate, db);
  if (EndDate != MaximumDate())
    conditions << QStringLiteral("[Transaction Date] <= ") + TQueryField::FormatQueryDateValue(EndDate, db);
  if (flagErrors != flagWarnings)
    conditions << (flagErrors ? QStringLiteral("MessageType = 0") : QStringLiteral("MessageType = 1"));
  if (CompID == -1) {
    // Reporters that are no company; with no companies at all, that is every row.
    const QString all = TCompanyCombinationStore(Module).GetExtraUserCodesSQL(QStringLiteral("-1"));
    if (!all.trimmed().isEmpty()) conditions << QStringLiteral("NOT ([Reporter ID] IN (") + all + QStringLiteral("))");
  } else if (CompID != 0) {
    conditions << InCodes(QStringLiteral("[Reporter ID]"),
                          TCompanyCombinationStore(Module).GetExtraUserCodesSQL(CompID));
  }
  if (!MessageFilter.isEmpty())
    conditions << QStringLiteral("Message Like ") + TQueryField::FormatQuerySearchFieldWildcards(MessageFilter, db);
  if (ErrorShowKind == skFinancialErrors) conditions << GetFinancialConditionString();
  if (ErrorShowKind == skIntrastatErrors) conditions << GetIntrastatConditionString();
  conditions << QStringLiteral("ErrorStatus IN (") + TErrorLog::GetErrorLogRecordStatusString(IncludeHiddenErrors) +
                    QStringLiteral(") ");
  QString text;
  for (int i = 0; i < conditions.size(); ++i)
    text += (i == 0 ? QStringLiteral("WHERE (") : QStringLiteral(" AND (")) + conditions[i] + QStringLiteral(") ");
  return text;
}

void TErrorLogLists::GetErrorFilesList(TDateTime StartDate, TDateTime EndDate, TErrorLogObjects& ErrorList,
                                       bool IncludeHiddenErrors, int CompID, TCountry Country,
                                       TErrorListSortOrder SortOrder, TErrorShowKind ErrorShowKind, bool LoadXml,
                                       const QString& MessageFilter, bool flagErrors, bool flagWarnings) {
  ErrorList.clear();
  QString statement = QStringLiteral(
      "SELECT ID, Date, [Document Name], [Invoice Number], [Transaction Date], [Partner ID], [Tag Name], [Tag Value], "
      "Message, [Error Path], [Reporter ID], AdditionalDocumentReference, ParentFileID, MessageType, DatabaseVersion, "
      "ErrorID, ReportingDocumentType, SubType, ProcessedP, ProcessedV, Owner, ErrorStatus, UUID ");
  if (LoadXml) statement += QStringLiteral(", Xml ");
  statement += QStringLiteral("FROM [Error Log] ") + FilterConditions(CompID, Country, StartDate, EndDate, flagErrors,
                                                                      flagWarnings, MessageFilter, ErrorShowKind,
                                                                      IncludeHiddenErrors);
  statement += SortOrder == soErrorType
                   ? QStringLiteral(" ORDER BY MessageType, ErrorID, SubType, Message, [Invoice Number]")
                   : QStringLiteral(" ORDER BY [Invoice Number]");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  TErrorLog log(Module);
  for (q.First(); !q.Eof(); q.Next()) {
    auto row = std::make_unique<TErrorLogObject>();
    log.AddDataSetFieldsToTErrorLogObject(q, *row);
    ErrorList.push_back(std::move(row));
  }
}

int TErrorLogLists::CountErrorFilesList(int CompId, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                                        bool flagErrors, bool flagWarnings, TErrorShowKind ErrorShowKind,
                                        bool IncludeHiddenErrors) {
  TPooledQuery read(Module);
  return read.ReadInteger(QStringLiteral("SELECT count(ID) FROM [Error Log] ") +
                          FilterConditions(CompId, Country, StartDate, EndDate, flagErrors, flagWarnings, QString(),
                                           ErrorShowKind, IncludeHiddenErrors));
}
