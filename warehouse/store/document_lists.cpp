#include "warehouse/store/document_lists.h"

#include "foundation/country.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/invoice_number_lookups.h"

namespace {

QString Int(int Value) { return QString::number(Value); }

// The value of a field, or Default when the column is missing or cannot be read.
template <class T, class Read>
T ReadOr(const TADOQuery& Row, const QString& Name, T Default, Read&& Value) {
  const TADOField field = Row.FindField(Name);
  if (!field.IsValid()) return Default;
  try {
    return Value(field);
  } catch (const Exception&) {
    return Default;
  }
}

template <class T, class Read>
T ReadOr(const TADOQuery& Row, int Column, T Default, Read&& Value) {
  if (Column >= Row.FieldCount()) return Default;
  try {
    return Value(Row.Fields(Column));
  } catch (const Exception&) {
    return Default;
  }
}

int AsInt(const TADOField& f) { return f.AsInteger(); }
QString AsText(const TADOField& f) { return f.AsString(); }

struct TProcessedFilters {
  int Start = -1;
  int End = -1;
  bool Dates = false;
  bool FileName = false;
  QString Pattern;
  bool Company = false;
  QString CompanyIDs;
};

QString DefaultUserName(TDocType Type) {
  switch (Type) {
    case tDictionnaryDocumentType: return QStringLiteral("Dictionary file");
    case tGenericDataDocument: return QStringLiteral("Generic data");
    default: return QString();
  }
}

}  // namespace

QString FilterText(const QStringList& Filters, const QString& Name) {
  const QString prefix = Name + u'=';
  for (const QString& line : Filters)
    if (line.startsWith(prefix, Qt::CaseInsensitive)) return line.mid(prefix.size());
  return QString();
}

int FilterInteger(const QStringList& Filters, const QString& Name) {
  bool ok = false;
  const QString text = FilterText(Filters, Name);
  const int value = text.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return value;
}

void TDocumentLists::GetReportingDocuments(int UserID, TDateTime StartDate, TDateTime EndDate,
                                           std::vector<int>& RecordIDs) {
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("Select ID From Documents Where ([User ID] IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) And ([Transaction Date]>=") +
      TQueryField::FormatQueryDateValue(StartDate, db) + QStringLiteral(") And ([Transaction Date]<=") +
      TQueryField::FormatQueryDateValue(EndDate, db) + QStringLiteral(")"));
  RecordIDs.clear();
  RecordIDs.reserve(q.RecordCount());
  for (q.First(); !q.Eof(); q.Next()) RecordIDs.push_back(q.Fields(0).AsInteger());
}

void TDocumentLists::Get_Dynamic_Details_List(const QString& FN, TDynamicCollectionLines& hList) {
  hList.clear();
  const QString name = TQueryField::FormatQueryStringValue(FN, Module.GetDatabaseType());
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral(
          "SELECT Tbl1.InvoiceNumber, Tbl1.[Transaction Date], Tbl1.Code, Tbl1.Currency, Tbl1.[Total Value], Msg FROM  "
          "(  SELECT [Invoice Properties].[Invoice Number] as InvoiceNumber, Documents.[Transaction Date], "
          "Companies.Code, [Invoice Properties].Currency, [Invoice Properties].[Total Value], '' as Msg  FROM "
          "((Documents INNER JOIN ParentFiles on ParentFiles.ID = Documents.ParentDocumentID)  INNER JOIN [Invoice "
          "Properties] on [Invoice Properties].[Document ID] = Documents.ID)  INNER JOIN Companies on Companies.ID = "
          "Documents.[User ID]  WHERE ParentFiles.FileName = ") +
      name +
      QStringLiteral(
          "   UNION   SELECT [Error Log].[Invoice Number] as InvoiceNumber, [Error Log].[Transaction Date], "
          "Companies.Code, '', 0, 'In Error' as Msg  FROM ([Error Log] INNER JOIN ParentFiles on ParentFiles.ID = "
          "[Error Log].ParentFileID)  INNER JOIN Companies on Companies.Code = [Error Log].[Reporter ID]  WHERE "
          "([Error Log].MessageType = 0 OR [Error Log].MessageType IS NULL) AND ([Error Log].ErrorStatus = 0) AND "
          "(ParentFiles.FileName = ") +
      name + QStringLiteral(")  ) Tbl1  ORDER BY Tbl1.InvoiceNumber "));
  for (q.First(); !q.Eof(); q.Next()) {
    auto line = std::make_unique<TDynamic_Collection_Record_Line>();
    line->InvoiceNumber = q.Fields(0).AsString();
    line->InvoiceDate = q.Fields(1).AsDateTime();
    line->CompanyCode = q.Fields(2).AsString();
    line->Currency = q.Fields(3).AsString();
    line->TotalValue = q.Fields(4).AsFloat();
    line->Msg = q.Fields(5).AsString();
    hList.push_back(std::move(line));
  }
}

void TDocumentLists::GetListOfAllProcessedDocuments(TProcessedCollectionDocumentsList& Listing,
                                                    const QStringList& Filters) {
  Listing.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TProcessedFilters f;
  f.Start = FilterInteger(Filters, QStringLiteral("StartDate"));
  f.End = FilterInteger(Filters, QStringLiteral("EndDate"));
  f.Dates = f.Start != -1 && f.End != -1;
  const QString pattern = FilterText(Filters, QStringLiteral("Filename"));
  f.FileName = FilterText(Filters, QStringLiteral("FilterFilename")) == QLatin1String("1") && !pattern.isEmpty();
  f.Pattern = TQueryField::FormatQuerySearchFieldWildcards(pattern, db);
  f.Company = FilterText(Filters, QStringLiteral("FilterCompany")) == QLatin1String("1");
  if (f.Company)
    f.CompanyIDs = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(FilterInteger(Filters, QStringLiteral("CompanyID")));
  const QString start = TQueryField::FormatQueryIntegerValue(f.Start, db);
  const QString end = TQueryField::FormatQueryIntegerValue(f.End, db);

  // The document query's optional WHERE (pieces 2 of both forms).
  QString documentWhere;
  if (f.Dates || f.FileName) {
    documentWhere = QStringLiteral(" WHERE ( ");
    if (f.Dates) {
      documentWhere += QStringLiteral(" ((ParentFiles.[Insertion date] >= ") + start +
                       QStringLiteral(") AND (ParentFiles.[Insertion date] <= ") + end + QStringLiteral("))");
      if (f.FileName) documentWhere += QStringLiteral(" AND ");
    }
    if (f.FileName) documentWhere += QStringLiteral(" (ParentFiles.Filename LIKE ") + f.Pattern + QStringLiteral(") ");
    documentWhere += QStringLiteral(" ) ");
  }
  QString errorConditions;
  if (f.Dates)
    errorConditions += QStringLiteral(" AND (((ParentFiles.[Insertion date]) >= ") + start +
                       QStringLiteral(") AND ((ParentFiles.[Insertion date]) <= ") + end + QStringLiteral(")) ");
  if (f.FileName) errorConditions += QStringLiteral(" AND (ParentFiles.Filename LIKE ") + f.Pattern + QStringLiteral(") ");
  const QString having = f.Company ? QStringLiteral(" HAVING ((Companies.ID) IN (") + f.CompanyIDs + QStringLiteral("))")
                                   : QString();

  // A file's date is its insertion date once it is done; -1 before.
  auto fileDate = [](const TADOQuery& q, int column) -> double {
    const double inserted = q.Fields(column).AsFloat();
    const TADOField status = q.FindField(QStringLiteral("Status"));
    if (!status.IsValid()) return inserted;
    try {
      return status.AsInteger() == pfsDone ? inserted : -1;
    } catch (const Exception&) {
      return inserted;
    }
  };

  if (db == dt_SqlServer) {
    const QString columns = QStringLiteral(
        "Companies.Code, Companies.Name, Companies.ReporterType, ParentFiles.DocType, ParentFiles.xFound, "
        "ParentFiles.xProcessed, ParentFiles.Status, ParentFiles.TableName ");
    QString statement =
        QStringLiteral(
            "(SELECT ParentFiles.ID, ParentFiles.Filename, ParentFiles.[Insertion date], COUNT(Documents.ID) AS DocCount, "
            "ErrorCount = 0, Companies.ID AS CompID, ") +
        columns +
        QStringLiteral("FROM (ParentFiles LEFT OUTER JOIN Documents ON ParentFiles.ID = Documents.ParentDocumentID) "
                       "LEFT OUTER JOIN Companies ON Documents.[User ID] = Companies.ID ") +
        documentWhere +
        QStringLiteral("GROUP BY ParentFiles.ID, ParentFiles.Filename, ParentFiles.[Insertion date], Companies.ID, ") +
        columns + having +
        QStringLiteral(") UNION (SELECT ParentFiles.ID, ParentFiles.Filename, ParentFiles.[Insertion date], DocCount = 0, "
                       "COUNT(DISTINCT [Error Log].[Document Name]) AS ErrorCount, Companies.ID AS CompID, ") +
        columns +
        QStringLiteral("FROM ([Error Log] LEFT OUTER JOIN Companies ON [Error Log].[Reporter ID] = Companies.Code) "
                       "RIGHT OUTER JOIN ParentFiles ON [Error Log].ParentFileID = ParentFiles.ID WHERE ( "
                       "([Error Log].MessageType = 0 OR [Error Log].MessageType IS NULL) ") +
        errorConditions +
        QStringLiteral(") GROUP BY ParentFiles.ID, ParentFiles.Filename, ParentFiles.[Insertion date], Companies.ID, ") +
        columns + having +
        QStringLiteral(") ORDER BY ParentFiles.[Insertion date] DESC, ParentFiles.Filename, ParentFiles.ID ");
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(statement);
    int previousID = 0;
    bool first = true;
    for (q.First(); !q.Eof(); q.Next()) {
      const int id = q.FieldByName(QStringLiteral("ID")).AsInteger();
      const int docCount = ReadOr(q, QStringLiteral("DocCount"), 0, AsInt);
      const int errorCount = ReadOr(q, QStringLiteral("ErrorCount"), 0, AsInt);
      const int reporterType = ReadOr(q, QStringLiteral("ReporterType"), 0, AsInt);
      if (first || id != previousID) {
        auto item = std::make_unique<TProcessedCollectionDocuments>();
        item->ParentFileID = id;
        item->Filename = q.FieldByName(QStringLiteral("Filename")).AsString();
        item->Date = fileDate(q, 2);
        item->UserID = ReadOr(q, QStringLiteral("CompID"), -1, AsInt);
        item->UserCode = ReadOr(q, QStringLiteral("Code"), QString(), AsText);
        item->DocType = static_cast<TDocType>(ReadOr(q, QStringLiteral("DocType"), 0, AsInt));
        item->UserName = ReadOr(q, QStringLiteral("Name"), QString(), AsText);
        if (item->UserName.isEmpty()) item->UserName = DefaultUserName(item->DocType);
        item->ReporterType = static_cast<TReporterType>(reporterType);
        const int found = ReadOr(q, QStringLiteral("xFound"), 0, AsInt);
        const int processed = ReadOr(q, QStringLiteral("xProcessed"), 0, AsInt);
        const bool counted = item->DocType == tDictionnaryDocumentType || item->DocType == tGenericDataDocument;
        item->NrOfDocumentsProcessed = counted ? processed : docCount;
        item->NrOfDocumentsError = item->DocType == tGenericDataDocument ? processed - found : errorCount;
        if (item->DocType == tGenericDataDocument)
          item->TableName = ReadOr(q, QStringLiteral("TableName"), QString(), AsText);
        Listing.push_back(std::move(item));
      } else {
        TProcessedCollectionDocuments& item = *Listing.back();
        if (reporterType != 0) {
          item.UserID = ReadOr(q, QStringLiteral("CompID"), item.UserID, AsInt);
          item.UserCode = ReadOr(q, QStringLiteral("Code"), item.UserCode, AsText);
          const QString name = ReadOr(q, QStringLiteral("Name"), QString(), AsText);
          if (!name.isEmpty()) item.UserName = name;
          item.ReporterType = static_cast<TReporterType>(reporterType);
        }
        item.NrOfDocumentsProcessed += docCount;
        item.NrOfDocumentsError += errorCount;
      }
      previousID = id;
      first = false;
    }
    return;
  }

  const QString columns = QStringLiteral(
      "Companies.ID, Companies.Code, Companies.Name, Companies.ReporterType, ParentFiles.DocType, ParentFiles.xFound, "
      "ParentFiles.xProcessed, ParentFiles.Status ");
  const QString order =
      QStringLiteral(" ORDER BY ParentFiles.[Insertion date] DESC, ParentFiles.Filename DESC, ParentFiles.ID DESC");
  {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(
        QStringLiteral("SELECT ParentFiles.ID, ParentFiles.Filename, ParentFiles.[Insertion date], "
                       "COUNT([Error Log].MessageType) AS CountOfMessageType, ") +
        columns +
        QStringLiteral("FROM ([Error Log] LEFT OUTER JOIN Companies ON [Error Log].[Reporter ID] = Companies.Code) "
                       "RIGHT OUTER JOIN ParentFiles ON [Error Log].ParentFileID = ParentFiles.ID WHERE ( ( "
                       "(([Error Log].MessageType) = 0) Or (([Error Log].MessageType) Is Null) ) ") +
        errorConditions +
        QStringLiteral(") GROUP BY ParentFiles.ID, ParentFiles.Filename, ParentFiles.[Insertion date], "
                       "[Error Log].MessageType, ") +
        columns + having + order);
    for (q.First(); !q.Eof(); q.Next()) {
      auto item = std::make_unique<TProcessedCollectionDocuments>();
      item->ParentFileID = q.Fields(0).AsInteger();
      item->Filename = q.Fields(1).AsString();
      item->Date = fileDate(q, 2);
      item->UserID = ReadOr(q, 4, -1, AsInt);
      item->UserCode = ReadOr(q, 5, QString(), AsText);
      item->UserName = ReadOr(q, 6, QString(), AsText);
      const TDocType type = static_cast<TDocType>(ReadOr(q, QStringLiteral("DocType"), 0, AsInt));
      if (item->UserName.isEmpty()) item->UserName = DefaultUserName(type);
      item->ReporterType = static_cast<TReporterType>(ReadOr(q, 7, 0, AsInt));
      const int found = ReadOr(q, QStringLiteral("xFound"), 0, AsInt);
      const int processed = ReadOr(q, QStringLiteral("xProcessed"), 0, AsInt);
      item->NrOfDocumentsProcessed =
          type == tDictionnaryDocumentType || type == tGenericDataDocument ? processed : 0;
      item->NrOfDocumentsError = type == tGenericDataDocument ? processed - found : q.Fields(3).AsInteger();
      Listing.push_back(std::move(item));
    }
  }
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT ParentFiles.ID, ParentFiles.Filename, ParentFiles.[Insertion date], Count(Documents.ID) AS "
                     "DocumentCount, ") +
      columns +
      QStringLiteral("FROM (ParentFiles LEFT JOIN Documents ON ParentFiles.ID = Documents.ParentDocumentID) LEFT JOIN "
                     "Companies ON Documents.[User ID] = Companies.ID ") +
      documentWhere + QStringLiteral("GROUP BY ParentFiles.ID, ParentFiles.Filename, ParentFiles.[Insertion date], ") +
      columns + having + order);
  for (q.First(); !q.Eof(); q.Next()) {
    const int id = q.Fields(0).AsInteger();
    const int count = q.Fields(3).AsInteger();
    TProcessedCollectionDocuments* item = nullptr;
    for (const auto& candidate : Listing)
      if (candidate->ParentFileID == id) {
        item = candidate.get();
        break;
      }
    if (item) {
      if (item->UserID < 2) item->UserID = ReadOr(q, 4, -1, AsInt);
      if (item->UserCode.isEmpty()) item->UserCode = ReadOr(q, 5, QString(), AsText);
      const QString name = ReadOr(q, 6, QString(), AsText);
      if (!name.isEmpty()) item->UserName = name;
      item->NrOfDocumentsProcessed += count;
      continue;
    }
    auto added = std::make_unique<TProcessedCollectionDocuments>();
    added->ParentFileID = id;
    added->Filename = q.Fields(1).AsString();
    added->Date = q.Fields(2).AsFloat();
    added->UserID = ReadOr(q, 4, -1, AsInt);
    added->UserCode = ReadOr(q, 5, QString(), AsText);
    const QString name = ReadOr(q, 6, QString(), AsText);
    if (!name.isEmpty()) added->UserName = name;
    added->ReporterType = static_cast<TReporterType>(ReadOr(q, 7, 0, AsInt));
    added->NrOfDocumentsProcessed = count;
    Listing.push_back(std::move(added));
  }
}

void TDocumentLists::GetListOfAllManualDocuments(TProcessedManualDocumentsList& Listing, const QStringList& Filters) {
  Listing.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  const int start = FilterInteger(Filters, QStringLiteral("StartDate"));
  const int end = FilterInteger(Filters, QStringLiteral("EndDate"));
  int company = -1;
  TCountry country = laNoCountry;
  const bool companyFilter = FilterText(Filters, QStringLiteral("FilterCompany")) == QLatin1String("1");
  if (companyFilter) {
    company = FilterInteger(Filters, QStringLiteral("CompanyID"));
    if (FilterText(Filters, QStringLiteral("FilterCountry")) == QLatin1String("1"))
      country = CodeToCountry(FilterText(Filters, QStringLiteral("Country")).trimmed(), laNoCountry);
  }
  const QString select = QStringLiteral(
      "SELECT DISTINCT [Invoice Properties].[Invoice Number], Documents.ProcessingDate, [Invoice Properties].[Document "
      "ID], Companies.ID, Companies.Code, Companies.Name, Companies.ReporterType, [Invoice Properties].[Invoice Date] ");
  const QString where = QStringLiteral(" WHERE ((([Invoice Properties].[Invoice Number]) LIKE ") +
                        TQueryField::FormatQuerySearchFieldWildcards(QStringLiteral("<ManualCorrection>"), db) +
                        QStringLiteral(") ");
  const QString dates = start != -1 && end != -1
                            ? QStringLiteral(" AND ((Documents.ProcessingDate >= ") + Int(start) +
                                  QStringLiteral(") AND (Documents.ProcessingDate <= ") + Int(end) + QStringLiteral(")) ")
                            : QStringLiteral(" ");
  const QString companies = companyFilter && company != -1
                                ? QStringLiteral(" AND (Companies.ID IN(") +
                                      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(company) + QStringLiteral(")) ")
                                : QStringLiteral(" ");
  const QString order = QStringLiteral(" ORDER BY [Invoice Properties].[Invoice Date] DESC ");
  QString statement;
  if (country == laNoCountry) {
    statement = select +
                QStringLiteral("FROM Documents INNER JOIN (Companies INNER JOIN [Invoice Properties] ON Companies.ID = "
                               "[Invoice Properties].[Supplier ID]) ON Documents.ID = [Invoice Properties].[Document ID] ") +
                where + dates + companies + QStringLiteral(")") + order;
  } else {
    const QString code = TQueryField::FormatQueryUnicodeStringValue(CountryToReportingCode(country), db);
    QStringList parts;
    for (const QString& table : {QStringLiteral("[VAT Returns]"), QStringLiteral("[Quarterly Sales Listing]"),
                                 QStringLiteral("Intrastat")}) {
      parts << select + QStringLiteral(" , ") + table + QStringLiteral(".Country ") +
                   QStringLiteral(" FROM (([Invoice Properties] INNER JOIN Companies ON [Invoice Properties].[Supplier "
                                  "ID] = Companies.ID) INNER JOIN    Documents ON [Invoice Properties].[Document ID] = "
                                  "Documents.ID) INNER JOIN ") +
                   table + QStringLiteral(" ON Documents.ID = ") + table + QStringLiteral(".[Document ID] ") + where +
                   dates + companies + QStringLiteral(" AND ((") + table + QStringLiteral(".Country)=") + code +
                   QStringLiteral(")) ");
    }
    statement = parts.join(QStringLiteral("UNION ALL ")) + order;
  }
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  TInvoiceNumberLookups reader(Module);
  for (q.First(); !q.Eof(); q.Next()) {
    auto item = std::make_unique<TProcessedManualDocuments>();
    reader.AddDataSetFieldsToTProcessedManualDocuments(q, *item);
    Listing.push_back(std::move(item));
  }
}

void TDocumentLists::AppendInvoiceNumbers(const QString& Condition, int UserID, TNumberedLines& List) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT [Documents].ID, [Invoice Properties].[Invoice Number] FROM Documents INNER JOIN [Invoice "
                     "Properties] ON Documents.ID = [Invoice Properties].[Document ID] ") +
      Condition + QStringLiteral("AND ([Documents].[User ID] = ") + Int(UserID) +
      QStringLiteral(") Order By [Invoice Properties].[Invoice Number]"));
  for (q.First(); !q.Eof(); q.Next()) List.push_back({q.Fields(1).AsString(), q.Fields(0).AsInteger()});
}

void TDocumentLists::GetListOfDocumentsProcessedOnDate(TDateTime ProcessingDate, int UserID, TNumberedLines& List) {
  AppendInvoiceNumbers(QStringLiteral("WHERE ((([Documents].[ProcessingDate])=") +
                           TQueryField::FormatQueryDateValue(ProcessingDate, Module.GetDatabaseType()) +
                           QStringLiteral(")) "),
                       UserID, List);
}

void TDocumentLists::GetListOfDocumentsWithTransactionDate(TDateTime StartDate, TDateTime EndDate, int UserID,
                                                          TNumberedLines& List) {
  const TDatabaseType db = Module.GetDatabaseType();
  AppendInvoiceNumbers(QStringLiteral("WHERE ((([Documents].[Transaction Date])>=") +
                           TQueryField::FormatQueryDateValue(StartDate, db) +
                           QStringLiteral(")) AND ((([Documents].[Transaction Date])<=") +
                           TQueryField::FormatQueryDateValue(EndDate, db) + QStringLiteral(")) "),
                       UserID, List);
}

int TDocumentLists::GetReportingDocumentID(const QString& InvoiceNumber) {
  try {
    const TDatabaseType db = Module.GetDatabaseType();
    // The number goes in after the dialect's rewrite, so that it keeps its letter case.
    QString statement = TQuery::FormatQuery(
        QStringLiteral("SELECT [Invoice Properties].[Document ID] FROM [Invoice Properties] WHERE (([Invoice "
                       "Properties].[Invoice Number])=***InvoiceNr***);"),
        db);
    statement.replace(QStringLiteral("***InvoiceNr***"), TQueryField::FormatQueryStringValue(InvoiceNumber, db),
                      Qt::CaseInsensitive);
    TWarehouseQuery& q = Module.GenericEngineWarehouseID();
    q.Close();
    q.SetSQL(statement);
    Module.ReattachQueryConnection(&q);
    q.Open();
    int id = -1;
    if (!q.IsEmpty()) {
      q.Last();
      id = q.Fields(0).AsInteger();
    }
    q.Close();
    return id;
  } catch (const Exception&) {
    Module.GenericEngineWarehouseID().Close();
    return -1;
  }
}

int TDocumentLists::GetDocumentIdFromError(const TErrorLogObject& aError) {
  const TDatabaseType db = Module.GetDatabaseType();
  const int company = TCompanyStore(Module).GetCompanyID(aError.ReporterID, aError.TransactionDate, -1);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT Documents.ID FROM Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice "
                     "Properties].[Document ID] WHERE ([Invoice Properties].[Invoice Number] = ") +
      TQueryField::FormatQueryUnicodeStringValue(aError.InvoiceNumber, db) +
      QStringLiteral(") AND (Documents.[Transaction Date] = ") +
      TQueryField::FormatQueryDateValue(aError.TransactionDate, db) +
      QStringLiteral(") AND (Documents.ParentDocumentID = ") + Int(aError.ParentFileID) +
      QStringLiteral(") AND (Documents.[User ID] = ") + Int(company) + QStringLiteral(")"));
  return q.RecordCount() == 1 ? q.Fields(0).AsInteger() : -1;
}

int TDocumentLists::FirstDocumentOfInvoice(int UserID, const QString& InvoiceNr, const QString& DateCondition) {
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT TOP 1 [Invoice Properties].[Document ID] AS DocID, Documents.[User ID] AS UserID, "
                     "Documents.[Transaction Date] FROM Documents INNER JOIN [Invoice Properties] ON Documents.ID = "
                     "[Invoice Properties].[Document ID] WHERE ([Invoice Properties].[Invoice Number]=") +
      TQueryField::FormatQueryUnicodeStringValue(InvoiceNr, db) + QStringLiteral(") ") + DateCondition +
      QStringLiteral(" AND (Documents.[User ID] = ") + Int(UserID) + QStringLiteral(")"));
  return q.IsEmpty() ? -1 : q.Fields(0).AsInteger();
}

int TDocumentLists::GetDocumentIDFromInvoiceNumber(int UserID, const QString& InvoiceNr, TDateTime TransactionDate) {
  return FirstDocumentOfInvoice(UserID, InvoiceNr,
                                QStringLiteral("AND (Documents.[Transaction Date]=") +
                                    TQueryField::FormatQueryDateValue(TransactionDate, Module.GetDatabaseType()) +
                                    QStringLiteral(") "));
}

int TDocumentLists::GetDocumentIDFromInvoiceNumberInvoiceDate(int UserID, const QString& InvoiceNr,
                                                             TDateTime TransactionDate) {
  return FirstDocumentOfInvoice(UserID, InvoiceNr,
                                QStringLiteral("AND ([Invoice Properties].[Invoice Date]=") +
                                    TQueryField::FormatQueryDateValue(TransactionDate, Module.GetDatabaseType()) +
                                    QStringLiteral(") "));
}

bool TDocumentLists::GetDocumentsTableValues(TDocumentType DocumentType, int DocumentID, int& UserID,
                                             TDateTime& TransactionDate) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT TOP 1 [User ID], [Transaction Date] FROM Documents ") +
      (DocumentType == dtProcessedNonCollectionDocuments ? QStringLiteral("WHERE (ID = ")
                                                         : QStringLiteral("WHERE (ParentDocumentID = ")) +
      Int(DocumentID) + QStringLiteral(")"));
  if (q.IsEmpty()) return false;
  UserID = q.Fields(0).AsInteger();
  TransactionDate = q.Fields(1).AsDateTime();
  return true;
}

int TDocumentLists::ReadCompanyInteger(int CompId, const QString& Column, int Default) {
  // While a document is judged, a company's setting is read once.
  const bool keep = Module.DocumentAnswersKept && !Module.EngineWarehouseConnection().InTransaction();
  const QString key = QStringLiteral("company/%1/%2").arg(Column).arg(CompId);
  if (keep) {
    const auto kept = Module.DocumentAnswers.find(key);
    if (kept != Module.DocumentAnswers.end()) return kept->second.toInt();
  }
  int value = Default;
  try {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(QStringLiteral("SELECT TOP 1 Companies.") + Column +
                                   QStringLiteral(" FROM Companies  WHERE ID = ") + Int(CompId));
    if (!q.IsEmpty() && !q.Fields(0).IsNull()) value = q.Fields(0).AsInteger();
  } catch (const Exception&) {
    return Default;
  }
  if (keep) Module.DocumentAnswers[key] = QString::number(value);
  return value;
}

int TDocumentLists::GetCurrencyPriority(int CompId) {
  return ReadCompanyInteger(CompId, QStringLiteral("CurrencyPriority"), 3);
}

int TDocumentLists::GetUseFirstCurrencyIfValid(int CompId) {
  return ReadCompanyInteger(CompId, QStringLiteral("UseFirstCurrencyIfValid"), 1);
}
