#include "warehouse/store/invoice_number_lookups.h"

#include "foundation/book_year.h"
#include "foundation/registry_utils.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"
#include "platform/instance_lock.h"
#include "platform/registry.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/documents_on_hold.h"
#include "warehouse/store/error_log.h"

#include <QDate>
#include <QThread>
#include <QTime>

namespace {

QString Int(int Value) { return QString::number(Value); }

// The company condition of a member: its column in the company's list or equal to it.
enum class TCompanyColumn { IDs, Codes };

}  // namespace

struct TInvoiceNumberLookups::TMember {
  const char* Head;
  const char* PeriodColumn;
  const char* CompanyColumn;
  TCompanyColumn CompanyKind;
  const char* TypeColumn;  // null: no type filter
  const char* Order;
  bool CompanyOfEveryRowIsMinusOne;  // the error member without a company
  QString Prefix;                    // conditions before the invoice number (the error member's)
};

namespace {

const char* const kDocumentsHead =
    "SELECT [Invoice Properties].[Document ID] AS DocID, Documents.[User ID] AS UserID, Documents.[Transaction Date]   "
    "FROM Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]  WHERE ( ";
const char* const kErrorsHead =
    "SELECT [Error Log].ID, Companies.ID FROM [Error Log] LEFT JOIN Companies ON [Error Log].[Reporter ID] = "
    "Companies.Code WHERE ( ";
const char* const kDeleteLogHead =
    "SELECT [DeleteLog].ID AS DelLogID, Companies.ID As CompID   FROM [DeleteLog] LEFT JOIN Companies ON "
    "[DeleteLog].ReporterID = Companies.Code  WHERE ( ";
const char* const kOnHoldHead = "SELECT ID, ReporterID   FROM DocumentsOnHold  WHERE ( ";

void BookYearPeriod(int aYear, int Month, int Day, TDateTime& Start, TDateTime& End) {
  Start = 0;
  End = 0;
  if (aYear > 0) TBookYear::GetStartAndEndDateBookYear(aYear, Month, Day, Start, End);
}

}  // namespace

void TInvoiceNumberLookups::Find(const TMember& Member, TDateTime StartDate, TDateTime EndDate,
                                 const QString& InvoiceNr, std::vector<int>& IDArray, std::vector<int>& CompIDArray,
                                 int UserID, bool IncludeAllDivisions, bool ExactMatch, const QString& Column,
                                 TReportingDocumentType ReportingDocumentType) {
  const TDatabaseType db = Module.GetDatabaseType();
  QString statement = QString::fromLatin1(Member.Head) + Member.Prefix;
  if (ExactMatch) {
    const QString literal = TQueryField::FormatQueryUnicodeStringValue(InvoiceNr, db);
    if (literal.contains(u'|'))
      statement += QStringLiteral("(") + Column + QStringLiteral(" = ") + literal + QStringLiteral(")");
    else
      statement += QStringLiteral("((") + Column + QStringLiteral(" = ") + literal + QStringLiteral(") OR (") + Column +
                   QStringLiteral(" LIKE ") +
                   TQueryField::FormatQueryUnicodeStringValue(InvoiceNr + QStringLiteral("|%"), db) +
                   QStringLiteral("))");
  } else {
    statement += QStringLiteral("(") + Column + QStringLiteral(" LIKE ") +
                 TQueryField::FormatQuerySearchFieldWildcards(u'%' + InvoiceNr + u'%', db) + QStringLiteral(")");
  }
  if (StartDate > 0 || EndDate > 0) {
    const QString period = QString::fromLatin1(Member.PeriodColumn);
    statement += QStringLiteral(" AND (") + period + QStringLiteral(" >= ") +
                 TQueryField::FormatQueryDateValue(StartDate, db) + QStringLiteral(") AND (") + period +
                 QStringLiteral(" <= ") + TQueryField::FormatQueryDateValue(EndDate, db) + QStringLiteral(")");
  }
  if (UserID != -1) {
    const QString company = QString::fromLatin1(Member.CompanyColumn);
    if (Member.CompanyKind == TCompanyColumn::IDs) {
      statement += IncludeAllDivisions ? QStringLiteral(" AND (") + company + QStringLiteral(" IN (") +
                                             TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
                                             QStringLiteral("))")
                                       : QStringLiteral(" AND (") + company + QStringLiteral(" = ") + Int(UserID) + u')';
    } else if (IncludeAllDivisions) {
      const QString codes = TCompanyCombinationStore(Module).GetExtraUserCodesSQL(UserID);
      if (!codes.isEmpty()) statement += QStringLiteral(" AND (") + company + QStringLiteral(" IN (") + codes + QStringLiteral("))");
    } else {
      statement += QStringLiteral(" AND (") + company + QStringLiteral(" = ") +
                   TQueryField::FormatQueryUnicodeStringValue(TCompanyRecordStore(Module).GetCompany(UserID)->Code, db) +
                   u')';
    }
  }
  if (Member.TypeColumn &&
      (ReportingDocumentType == rdtLevel2 || ReportingDocumentType == rdtLevel1Intrastat ||
       ReportingDocumentType == rdtLevel1Extrastat)) {
    const QString type = QString::fromLatin1(Member.TypeColumn);
    statement += QStringLiteral(" AND ((") + type + QStringLiteral(" IS NULL) OR (") + type + QStringLiteral(" = ") +
                 Int(ReportingDocumentType) + QStringLiteral("))");
  }
  statement += QStringLiteral(" ) ORDER BY ") + QString::fromLatin1(Member.Order);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  IDArray.clear();
  CompIDArray.clear();
  IDArray.reserve(q.RecordCount());
  CompIDArray.reserve(q.RecordCount());
  for (q.First(); !q.Eof(); q.Next()) {
    IDArray.push_back(q.Fields(0).AsInteger());
    int company = -1;
    if (!Member.CompanyOfEveryRowIsMinusOne) {
      try {
        company = q.Fields(1).IsNull() ? -1 : q.Fields(1).AsInteger();
      } catch (const Exception&) {
        company = -1;
      }
    }
    CompIDArray.push_back(company);
  }
}

void TInvoiceNumberLookups::GetDocumentIDsFromInvoiceNumber(TDateTime StartDate, TDateTime EndDate,
                                                            const QString& InvoiceNr, std::vector<int>& IDArray,
                                                            std::vector<int>& CompIDArray, int UserID,
                                                            bool IncludeAllDivisions, bool ExactMatch,
                                                            TInvoiceFlowAnalyzer_Search SearchType,
                                                            TReportingDocumentType ReportingDocumentType) {
  const TMember member{kDocumentsHead, "Documents.[Transaction Date]", "Documents.[User ID]", TCompanyColumn::IDs,
                       "Documents.ReportingDocumentType", "Documents.[Transaction Date]", false, QString()};
  Find(member, StartDate, EndDate, InvoiceNr, IDArray, CompIDArray, UserID, IncludeAllDivisions, ExactMatch,
       SearchType == InvoiceFlow_Search_SupInvNr ? QStringLiteral("[Invoice Properties].[SupplierInvoiceNumber]")
                                                 : QStringLiteral("[Invoice Properties].[Invoice Number]"),
       ReportingDocumentType);
}

void TInvoiceNumberLookups::GetErrorDocumentIDsFromInvoiceNumber(
    TDateTime StartDate, TDateTime EndDate, const QString& InvoiceNr, std::vector<int>& IDArray,
    std::vector<int>& CompIDArray, int UserID, bool IncludeAllDivisions, bool ExactMatch,
    TInvoiceFlowAnalyzer_Search SearchType, TReportingDocumentType ReportingDocumentType, TErrorMessageType messageType,
    bool IncludeHiddenErrors) {
  const TDatabaseType db = Module.GetDatabaseType();
  QString prefix = QStringLiteral("(([Error Log].MessageType)=") + Int(messageType) +
                   QStringLiteral(") AND ([Error Log].ErrorStatus IN (") +
                   TErrorLog::GetErrorLogRecordStatusString(IncludeHiddenErrors) + QStringLiteral(")) AND ");
  const bool byTag = SearchType != InvoiceFlow_Search_InvNr;
  if (byTag)
    prefix += QStringLiteral("([Error Log].ErrorID = ") + TQueryField::FormatQueryStringValue(ErrorTypeToName(etSUPINV), db) +
              QStringLiteral(") AND ");
  const TMember member{kErrorsHead, "[Error Log].[Transaction Date]", "Companies.ID", TCompanyColumn::IDs,
                       "[Error Log].ReportingDocumentType", "[Error Log].MessageType, [Error Log].ID", UserID == -1,
                       prefix};
  Find(member, StartDate, EndDate, InvoiceNr, IDArray, CompIDArray, UserID, IncludeAllDivisions, ExactMatch,
       byTag ? QStringLiteral("[Error Log].[Tag Value]") : QStringLiteral("[Error Log].[Invoice Number]"),
       ReportingDocumentType);
}

void TInvoiceNumberLookups::GetDeleteLogIDsFromInvoiceNumber(TDateTime StartDate, TDateTime EndDate,
                                                             const QString& InvoiceNr, std::vector<int>& IDArray,
                                                             std::vector<int>& CompIDArray, int UserID,
                                                             bool IncludeAllDivisions, bool ExactMatch) {
  const TMember member{kDeleteLogHead, "[DeleteLog].[InvoiceDate]", "[DeleteLog].[ReporterID]", TCompanyColumn::Codes,
                       nullptr, "[DeleteLog].[InvoiceDate]", false, QString()};
  Find(member, StartDate, EndDate, InvoiceNr, IDArray, CompIDArray, UserID, IncludeAllDivisions, ExactMatch,
       QStringLiteral("[DeleteLog].[InvoiceNr]"), rdtUnknown);
}

void TInvoiceNumberLookups::GetOnHoldIDsFromInvoiceNumber(TDateTime StartDate, TDateTime EndDate,
                                                          const QString& InvoiceNr, std::vector<int>& IDArray,
                                                          std::vector<int>& CompIDArray, int UserID,
                                                          bool IncludeAllDivisions, bool ExactMatch) {
  const TMember member{kOnHoldHead, "DocumentsOnHold.TransactionDate", "DocumentsOnHold.ReporterID",
                       TCompanyColumn::IDs, nullptr, "ID", false, QString()};
  Find(member, StartDate, EndDate, InvoiceNr, IDArray, CompIDArray, UserID, IncludeAllDivisions, ExactMatch,
       QStringLiteral("DocumentsOnHold.InvoiceNr"), rdtUnknown);
}

void TInvoiceNumberLookups::GetDocumentIDsFromInvoiceNumber(const QString& InvoiceNr, std::vector<int>& IDArray,
                                                            std::vector<int>& CompIDArray, int aYear,
                                                            int aBookYearStartMonth, int aBookYearStartDay, int UserID,
                                                            bool IncludeAllDivisions,
                                                            TReportingDocumentType ReportingDocumentType) {
  TDateTime start = 0, end = 0;
  BookYearPeriod(aYear, aBookYearStartMonth, aBookYearStartDay, start, end);
  GetDocumentIDsFromInvoiceNumber(start, end, InvoiceNr, IDArray, CompIDArray, UserID, IncludeAllDivisions, true,
                                  InvoiceFlow_Search_InvNr, ReportingDocumentType);
}

void TInvoiceNumberLookups::GetErrorDocumentIDsFromInvoiceNumber(
    const QString& InvoiceNr, std::vector<int>& IDArray, std::vector<int>& CompIDArray, int aYear,
    int aBookYearStartMonth, int aBookYearStartDay, int UserID, bool IncludeAllDivisions,
    TReportingDocumentType ReportingDocumentType, TErrorMessageType messageType, bool IncludeHiddenErrors) {
  TDateTime start = 0, end = 0;
  BookYearPeriod(aYear, aBookYearStartMonth, aBookYearStartDay, start, end);
  GetErrorDocumentIDsFromInvoiceNumber(start, end, InvoiceNr, IDArray, CompIDArray, UserID, IncludeAllDivisions, true,
                                       InvoiceFlow_Search_InvNr, ReportingDocumentType, messageType,
                                       IncludeHiddenErrors);
}

void TInvoiceNumberLookups::GetDeleteLogIDsFromInvoiceNumber(const QString& InvoiceNr, std::vector<int>& IDArray,
                                                             std::vector<int>& CompIDArray, int aYear,
                                                             int aBookYearStartMonth, int aBookYearStartDay,
                                                             int UserID, bool IncludeAllDivisions) {
  TDateTime start = 0, end = 0;
  BookYearPeriod(aYear, aBookYearStartMonth, aBookYearStartDay, start, end);
  GetDeleteLogIDsFromInvoiceNumber(start, end, InvoiceNr, IDArray, CompIDArray, UserID, IncludeAllDivisions, true);
}

void TInvoiceNumberLookups::GetOnHoldIDsFromInvoiceNumber(const QString& InvoiceNr, std::vector<int>& IDArray,
                                                          std::vector<int>& CompIDArray, int aYear,
                                                          int aBookYearStartMonth, int aBookYearStartDay, int UserID,
                                                          bool IncludeAllDivisions) {
  TDateTime start = 0, end = 0;
  BookYearPeriod(aYear, aBookYearStartMonth, aBookYearStartDay, start, end);
  GetOnHoldIDsFromInvoiceNumber(start, end, InvoiceNr, IDArray, CompIDArray, UserID, IncludeAllDivisions, true);
}

QString TInvoiceNumberLookups::GetFeedBackReport(const QStringList& FeedBackFile) {
  const QString started = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
  QString report = QStringLiteral("Feedback log\n\r");
  int total = 0, found = 0, inError = 0, onHold = 0, notFound = 0;
  for (qsizetype line = 1; line < FeedBackFile.size(); ++line) {
    ++total;
    try {
      QStringList pieces;
      SplitText(FeedBackFile[line], u'|', &pieces, true, false);
      if (pieces.size() < 4) continue;
      const QString code = pieces[0];
      const QString invoice = pieces[1];
      bool okYear = false, okMonth = false;
      const int year = pieces[2].toInt(&okYear);
      const int month = pieces[3].toInt(&okMonth);
      if (!okYear || !okMonth || month < 1 || month > 12 || year < 1 || year > 9999) continue;
      const int company = TCompanyStore(Module).GetCompanyID(code, Date(), -1);
      const QDate first(year, month, 1);
      std::vector<int> ids, companies;
      GetDocumentIDsFromInvoiceNumber(DateToSerial(first), DateToSerial(first.addMonths(1).addDays(-1)), invoice, ids,
                                      companies, company, true, true, InvoiceFlow_Search_InvNr, rdtUnknown);
      if (!ids.empty()) {
        ++found;
        continue;
      }
      TErrorLogObjects errors;
      TErrorLog(Module).GetErrorsWarningsForInvoiceNumber(invoice, company, etError, errors, true);
      if (!errors.empty()) {
        report += code + u' ' + invoice + QStringLiteral(" found in ErrorLog\r");
        ++inError;
        continue;
      }
      QStringList held;
      TDocumentsOnHold(Module).GetDocumentsOnHoldForCompany(company, held);
      if (held.contains(invoice)) {
        report += code + u' ' + invoice + QStringLiteral(" in HOLD \r");
        ++onHold;
        continue;
      }
      report += code + u' ' + invoice + QStringLiteral(" not found \r");
      ++notFound;
    } catch (const Exception&) {
      // The line counts only in the total.
    }
  }
  const QString ended = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
  report += QStringLiteral("\n\rStarted: ") + started + QStringLiteral("\rEnded:   ") + ended +
            QStringLiteral("\rDocs found: ") + Int(found) + QStringLiteral("\rIn Error  : ") + Int(inError) +
            QStringLiteral("\rIn Hold   : ") + Int(onHold) + QStringLiteral("\rNot found : ") + Int(notFound) +
            QStringLiteral("\rTotal docs: ") + Int(total);
  return report;
}

int TInvoiceNumberLookups::GetNewInvoiceNumber(TCountry Country) {
  const QString key = QStringLiteral("Quenlo\\Zarn Engine");
  const QString value = QStringLiteral("Last Invoice Number ") + CountryToCode(Country);
  // The read and the write of the counter are one step for the copies on this computer.
  bool held = false;
  int lock = -1;
  for (int attempt = 0; attempt < 500 && lock < 0; ++attempt) {
    lock = AcquireNamedLock(QStringLiteral("Dovrin invoice number ") + CountryToCode(Country), held);
    if (lock < 0) QThread::msleep(10);
  }
  if (lock < 0) throw Exception(QStringLiteral("The invoice counter is in use by another copy of the program"));
  const int number = ReadRegistryInteger(key, value, 0, HKEY_LOCAL_MACHINE) + 1;
  WriteRegistryInteger(key, value, number, HKEY_LOCAL_MACHINE);
  ReleaseNamedLock(lock);
  return number;
}

void TInvoiceNumberLookups::AddDataSetFieldsToTProcessedManualDocuments(const TADOQuery& dataSetToUse,
                                                                       TProcessedManualDocuments& ProcManDoc) {
  ProcManDoc.InvNr = dataSetToUse.Fields(0).AsString();
  ProcManDoc.Date = dataSetToUse.Fields(1).AsFloat();
  ProcManDoc.DocumentID = dataSetToUse.Fields(2).AsInteger();
  ProcManDoc.UserID = dataSetToUse.Fields(3).AsInteger();
  ProcManDoc.UserCode = dataSetToUse.Fields(4).AsString();
  ProcManDoc.UserName = dataSetToUse.Fields(5).AsString();
  ProcManDoc.ReporterType = ctNormal;
  const TADOField type = dataSetToUse.FindField(QStringLiteral("ReporterType"));
  if (!type.IsValid()) return;
  try {
    ProcManDoc.ReporterType = static_cast<TReporterType>(type.AsInteger());
  } catch (const Exception&) {
    ProcManDoc.ReporterType = ctNormal;
  }
}
