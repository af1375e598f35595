/*
 * Keeps the ParentFiles table, with one row per collection document, and answers questions about
 * those rows and the documents and errors that hang on them. An import can look a file up by name,
 * insert a row when there is none, and then move its status and counters by the ID it got.
 * Documents point back through ParentDocumentID and error rows through ParentFileID, and the joins
 * below rely on both. The period check goes further, from a document to the countries in its
 * listings and on to the return histories. All state lies in the database reached through Module,
 * so the methods pass IDs rather than objects.
 */
#include "warehouse/store/collection_documents.h"

#include "foundation/country.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/document_lists.h"
#include "warehouse/store/return_histories.h"
#include "warehouse/store/store_support.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <functional>

namespace {

QString Int(int Value) { return QString::number(Value); }

// The tables whose countries decide whether a filed return covers a document, per kind of
// return, with the history question of that kind.
struct TCountryColumn {
  // These names are put into SQL inside square brackets, so they are written bare here. The
  // document column is given per table because its spelling differs: "Document ID" in Ledgers but
  // "DocumentID" in RefundListing.
  const char* Table;
  const char* DocumentColumn;
  const char* CountryColumn;
};

using THistoryQuestion = bool (IReturnHistories::*)(TEngineWarehouseDataModule&, int, TCountry, TDateTime, TDateTime&,
                                                   TDateTime&);

}  // namespace

QString LimitFileNameLength(const QString& FileName) {
  if (FileName.size() < 256) return FileName;
  return QStringLiteral("???") + FileName.right(250);
}

// Accepts both separators because a stored path may come from another platform: "C:\in/a.xml"
// gives "a.xml". Without a separator the name comes back whole, and a path that ends in one gives
// ''.
QString FileNameWithoutFolder(const QString& FileName) {
  const qsizetype slash = std::max(FileName.lastIndexOf(u'/'), FileName.lastIndexOf(u'\\'));
  return slash < 0 ? FileName : FileName.mid(slash + 1);
}

// Returns the ID of the new row, or 0 when a generic-data file is refused. Pass the full path: the
// folder is dropped for the stored name, but the file itself is opened to read its root element.
int TCollectionDocuments::NewParentFilesStatusAndOwner(const QString& aFileName, const QString& Owner,
                                                       TParentFilesStatus Status, TDocType DocType) {
  const TDatabaseType db = Module.GetDatabaseType();
  TInsertQuery insert(QStringLiteral("ParentFiles"), db);
  insert.AddStringField(QStringLiteral("FileName"), LimitFileNameLength(FileNameWithoutFolder(aFileName)));
  insert.AddDoubleField(QStringLiteral("Insertion date"), Now(), 4);
  insert.AddUnicodeStringField(QStringLiteral("Owner"), RightText(Owner, 255));
  insert.AddIntegerField(QStringLiteral("xFound"), 0);
  insert.AddIntegerField(QStringLiteral("xProcessed"), 0);
  insert.AddIntegerField(QStringLiteral("Status"), Status);
  insert.AddIntegerField(QStringLiteral("DocType"), DocType);
  if (DocType == tGenericDataDocument) {
    // For generic data the root element of the XML names the target table, so a root <Stock> means
    // table Stock. An empty answer covers a missing file, unreadable XML and a document without a
    // root.
    const QString table = GetXMLRootElementName(aFileName);
    if (table.isEmpty()) {
      LogMessage(QStringLiteral("Function NewParentFilesStatusAndOwner did not find a table name for generic data "
                                "document ") +
                 aFileName + u'.');
      return 0;
    }
    // Either column will do as the link back to the collection. The test comes before the insert,
    // so a refused file leaves no ParentFiles row behind. A missing table fails here as well, as
    // it has neither column.
    if (!FieldExists(table, QStringLiteral("ParentDocumentID")) && !FieldExists(table, QStringLiteral("ParentFileID"))) {
      LogMessage(QStringLiteral("Function NewParentFilesStatusAndOwner returns zero because the field "
                                "ParentDocumentID (or ParentFileID) does not exist in table ") +
                 table + QStringLiteral(". (The field or (and) the table does (do) not exist.)"));
      return 0;
    }
    insert.AddStringField(QStringLiteral("TableName"), table);
  }
  // The ID is asked for straight after the insert; another insert into ParentFiles between the two
  // calls could make the answer belong to a different row.
  ExecuteOnUpdateQuery(Module, insert.GetQueryText());
  return Module.GetLastInsertedID(QStringLiteral("ParentFiles"));
}

// Returns the row's ID, or -1 when no row has this name or a required field cannot be read; in
// both cases the output arguments keep their old values. The folder is not removed here, whereas
// insertion stores the bare name, so callers should pass a name without its path. A failure of the
// query itself is raised, since it is opened outside the try block.
int TCollectionDocuments::FindParentFilesRec(const QString& FileName, TDateTime& InsertionDate, QString& Owner,
                                             TParentFilesStatus& Status, TDocType& DocType) {
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  // On SQL Server, HOLDLOCK keeps the lock until the surrounding transaction ends, so a caller
  // that looks up and then inserts or updates within one transaction is shielded from a concurrent
  // change to what it read. The hint is SQL Server syntax and is therefore left out for other
  // databases.
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT TOP 1 ID, [Insertion date], Owner, Status, DocType FROM ParentFiles") +
      (db == dt_SqlServer ? QStringLiteral(" WITH (HOLDLOCK, ROWLOCK)") : QString()) + QStringLiteral(" WHERE Filename=") +
      TQueryField::FormatQueryStringValue(LimitFileNameLength(FileName), db));
  if (q.IsEmpty()) return -1;
  try {
    // Everything is read into locals first, so a field that raises halfway cannot leave the caller
    // with a mixture of old and new values.
    const int id = q.FieldByName(QStringLiteral("ID")).AsInteger();
    const TDateTime inserted = q.FieldByName(QStringLiteral("Insertion date")).AsFloat();
    const QString owner = q.FieldByName(QStringLiteral("Owner")).AsString();
    const int status = q.FieldByName(QStringLiteral("Status")).AsInteger();
    InsertionDate = inserted;
    Owner = owner;
    // A number outside the enumeration is treated as pfsFound, the start of the range, instead of
    // being cast to a value that no switch expects.
    Status = status >= pfsFound && status <= pfsDone ? static_cast<TParentFilesStatus>(status) : pfsFound;
    // DocType has its own try block because an unreadable type must not hide the row: the ID is
    // still returned, with tUnknownDocumentType.
    try {
      const int type = q.FieldByName(QStringLiteral("DocType")).AsInteger();
      DocType = type >= tUnknownDocumentType && type <= tClearingDocument ? static_cast<TDocType>(type)
                                                                           : tUnknownDocumentType;
    } catch (const Exception&) {
      DocType = tUnknownDocumentType;
    }
    return id;
  } catch (const Exception&) {
    return -1;
  }
}

void TCollectionDocuments::SetParentFilesStatus(int ID, TParentFilesStatus Status) {
  TPooledQuery(Module).Execute(QStringLiteral("UPDATE ParentFiles SET Status=%1 WHERE ID=%2").arg(Int(Status), Int(ID)));
}

// The values are filled in by one arg call with three arguments, which replaces all markers in a
// single pass. Chained calls would also replace a "%2" that happened to occur inside the owner's
// name.
void TCollectionDocuments::SetParentFilesStatusAndOwner(int ID, const QString& Owner, TParentFilesStatus Status) {
  TPooledQuery(Module).Execute(
      QStringLiteral("UPDATE ParentFiles SET Owner=%1, Status=%2 WHERE ID=%3")
          .arg(TQueryField::FormatQueryUnicodeStringValue(RightText(Owner, 255), Module.GetDatabaseType()), Int(Status),
               Int(ID)));
}

void TCollectionDocuments::SetParentFilesXFound(int ID, int Count) {
  TPooledQuery(Module).Execute(QStringLiteral("UPDATE ParentFiles SET xFound=%1 WHERE ID=%2").arg(Int(Count), Int(ID)));
}

void TCollectionDocuments::SetParentFilesXProcessed(int ID, int Count) {
  TPooledQuery(Module).Execute(QStringLiteral("UPDATE ParentFiles SET xProcessed=%1 WHERE ID=%2").arg(Int(Count), Int(ID)));
}

// Gives -1 when the row does not exist, which keeps it apart from a row whose count is still 0.
int TCollectionDocuments::GetParentFilesXProcessed(int ID) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT xProcessed FROM ParentFiles WHERE ID = ") + Int(ID));
  return q.IsEmpty() ? -1 : q.Fields(0).AsInteger();
}

// An unknown ID counts as not done.
bool TCollectionDocuments::IsParentFileDone(int ID) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT Status FROM ParentFiles WHERE (ID = ") + Int(ID) + u')');
  return !q.IsEmpty() && q.Fields(0).AsInteger() == pfsDone;
}

// Gives '' for each failure instead of raising. A missing file returns quietly, while a parse
// error is thrown and caught within this method so that it is logged along with other read errors.
QString TCollectionDocuments::GetXMLRootElementName(const QString& FileName) {
  if (!QFileInfo::exists(FileName)) return QString();
  try {
    TDomDocument document;
    if (!document.Load(FileName)) throw EDomError(document.ParseError());
    const TDomNode root = document.DocumentElement();
    return root.IsNull() ? QString() : root.NodeName();
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("Function GetXMLRootElementName raised an exception when trying to read XML file ") +
               FileName + QStringLiteral(": \n\rException error raised, with message : ") + e.Message());
    return QString();
  }
}

// Tells whether a table has a column; a missing table gives false as well.
bool TCollectionDocuments::FieldExists(const QString& TableName, const QString& FieldName) {
  const TDatabaseType db = Module.GetDatabaseType();
  if (db == dt_Access) {
    // Access is probed with a query that can return no rows: if it opens, the table and the column
    // exist. Any exception is read as absence, including one with another cause.
    try {
      TPooledQuery(Module).Open(QStringLiteral("SELECT ") + TQueryField::FormatQueryFieldName(FieldName, db) +
                                QStringLiteral(" FROM ") + TQueryField::FormatQueryTableName(TableName, db) +
                                QStringLiteral(" WHERE 1 = 0"));
      return true;
    } catch (const Exception&) {
      return false;
    }
  }
  // Other databases are asked through INFORMATION_SCHEMA, where absence is an ordinary answer of
  // 0. An exception here is thus a real failure and is passed on.
  TWarehouseQuery& q = *Module.FindAvailableGenericQuery();
  q.Close();
  q.SetSQL(QStringLiteral("IF EXISTS (SELECT * FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ") +
           TQueryField::FormatQueryStringValue(TableName, db) + QStringLiteral(" AND COLUMN_NAME = ") +
           TQueryField::FormatQueryStringValue(FieldName, db) +
           QStringLiteral(") BEGIN SELECT 1 END ELSE BEGIN SELECT 0 END"));
  Module.ReattachQueryConnection(&q);
  try {
    q.Open();
    const bool exists = !q.IsEmpty() && q.Fields(0).AsInteger() == 1;
    q.Close();
    return exists;
  } catch (...) {
    // The query object comes from the module, so it is closed on the failing path too before the
    // exception travels on.
    q.Close();
    throw;
  }
}

// Appends to the list without clearing it, newest ID first. Both SQL arguments are pasted into IN
// lists, so each must be a comma-separated list or a subquery, and not empty.
void TCollectionDocuments::GetParentFiles(TNumberedLines* ParentFiles, const QString& UsersSQL,
                                          const QString& UserCodesSQL) {
  if (!ParentFiles) return;
  const QString columns = QStringLiteral("SELECT ParentFiles.ID, ParentFiles.FileName, ParentFiles.[Insertion date] ");
  // Three sources are joined: collections with documents of the given users, those with error rows
  // of the given reporters and MessageType above 0, and those with error rows whose reporter is
  // not a company with ReporterType above 0. The last has no user filter. A collection found in
  // several ways appears once, because UNION drops equal rows.
  const QString statement =
      columns +
      QStringLiteral("FROM ParentFiles INNER JOIN Documents ON ParentFiles.ID = Documents.ParentDocumentID GROUP BY "
                     "ParentFiles.[ID], ParentFiles.[FileName], ParentFiles.[Insertion date], Documents.[User ID] "
                     "HAVING Documents.[User ID] in (") +
      UsersSQL + QStringLiteral(")  union ") + columns +
      QStringLiteral("FROM [Error Log] INNER JOIN ParentFiles ON [Error Log].ParentFileID = ParentFiles.ID GROUP BY "
                     "ParentFiles.ID, ParentFiles.Filename, ParentFiles.[Insertion date], [Error Log].MessageType, "
                     "[Error Log].[Reporter ID] HAVING ((([Error Log].MessageType) > 0) AND (([Error Log].[Reporter ID]) "
                     "IN (") +
      UserCodesSQL + QStringLiteral("))))  union ") + columns +
      QStringLiteral("FROM ParentFiles INNER JOIN [Error Log] ON ParentFiles.ID = [Error Log].ParentFileID WHERE ((([Error "
                     "Log].[Reporter ID]) Not In (SELECT Code FROM Companies WHERE ReporterType > 0))) GROUP BY "
                     "ParentFiles.[ID], ParentFiles.Filename, ParentFiles.[Insertion date]  ORDER BY ParentFiles.[ID] "
                     "DESC ");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  const QLocale locale;
  for (q.First(); !q.Eof(); q.Next()) {
    const QDateTime inserted = SerialToDateTime(q.Fields(2).AsFloat());
    ParentFiles->push_back({locale.toString(inserted.date(), QLocale::ShortFormat) + u' ' +
                                locale.toString(inserted.time(), QLocale::LongFormat).trimmed() + QStringLiteral(" - ") +
                                FileNameWithoutFolder(q.Fields(1).AsString()),
                            q.Fields(0).AsInteger()});
  }
}

// The statement must select the file name as its first column. No row gives ''.
QString TCollectionDocuments::ReadFileName(const QString& Statement) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(Statement);
  return q.IsEmpty() ? QString() : FileNameWithoutFolder(q.Fields(0).AsString());
}

QString TCollectionDocuments::GetParentFileNameFromID(int ParentID) {
  return ReadFileName(QStringLiteral("SELECT Filename FROM ParentFiles WHERE ID = ") + Int(ParentID));
}

QString TCollectionDocuments::GetParentFileNameFromDocumentID(int DocumentID) {
  return ReadFileName(
      QStringLiteral("SELECT Filename FROM ParentFiles INNER JOIN Documents on ParentFiles.ID = Documents.ParentDocumentID "
                     "WHERE Documents.ID = ") +
      Int(DocumentID));
}

// When the ID is unknown it returns false and leaves the output arguments untouched.
bool TCollectionDocuments::GetParentFileData(int ParentFileID, QString& FileName, QString& TableName,
                                             TDocType& DocType) {
  TPooledQuery read(Module);
  TWarehouseQuery& q =
      read.Open(QStringLiteral("SELECT FileName, TableName, DocType FROM ParentFiles WHERE ID = ") + Int(ParentFileID));
  if (q.IsEmpty()) return false;
  FileName = q.Fields(0).AsString();
  TableName = q.Fields(1).AsString();
  DocType = static_cast<TDocType>(q.Fields(2).AsInteger());
  return true;
}

// Gives -1 for an unknown document.
int TCollectionDocuments::GetParentFileID(int DocumentID) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT ParentDocumentID FROM Documents WHERE ID = ") + Int(DocumentID));
  return q.IsEmpty() ? -1 : q.Fields(0).AsInteger();
}

// Deletes nothing: it reports through UserID the user of a document in the collection that has
// ledger rows, or -1 when there is none.
void TCollectionDocuments::DeleteCollectionDocumentHasLedgers(int CollectionDocumentID, int& UserID) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT Documents.[User ID] FROM (Documents INNER JOIN Ledgers ON Documents.ID = Ledgers.[Document "
                     "ID]) INNER JOIN ParentFiles ON Documents.ParentDocumentID = ParentFiles.ID WHERE "
                     "(((ParentFiles.ID)= ") +
      Int(CollectionDocumentID) + QStringLiteral(" )) "));
  UserID = q.IsEmpty() ? -1 : q.Fields(0).AsInteger();
}

// Builds one name pattern per day, from ten days before the period to ten days after it, both ends
// included. January gives 22 December to 10 February, 51 patterns, each ending in a date such as
// 20240122.
void TCollectionDocuments::GetSAPParentFiles(const QString& CompanyCode, TDateTime PeriodStart, TDateTime PeriodEnd,
                                             TSAPFilesCheckType aType, QStringList& aList) {
  QStringList names;
  const QString prefix = SAPFilesCheckTypeToPrefix(aType) + CompanyCode;
  const QDate last = SerialToDate(PeriodEnd + 10);
  for (QDate day = SerialToDate(PeriodStart - 10); day <= last; day = day.addDays(1))
    names << prefix + day.toString(QStringLiteral("yyyyMMdd"));
  GetSAPParentFiles(names, aList);
}

// The list is cleared first, so no patterns means an empty result without a query, which would
// otherwise have an empty condition.
void TCollectionDocuments::GetSAPParentFiles(const QStringList& Filenames, QStringList& aList) {
  aList.clear();
  if (Filenames.isEmpty()) return;
  const TDatabaseType db = Module.GetDatabaseType();
  QString statement = QStringLiteral("SELECT ParentFiles.Filename FROM ParentFiles WHERE ( ((ParentFiles.Filename) LIKE ") +
                      TQueryField::FormatQuerySearchFieldWildcards(Filenames.first(), db) + QStringLiteral(") ");
  for (qsizetype i = 1; i < Filenames.size(); ++i)
    statement += QStringLiteral("OR ((ParentFiles.Filename) LIKE ") +
                 TQueryField::FormatQuerySearchFieldWildcards(Filenames[i], db) + QStringLiteral(") ");
  statement += QStringLiteral(" ) ");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  for (q.First(); !q.Eof(); q.Next()) {
    QString name = FileNameWithoutFolder(q.Fields(0).AsString());
    const qsizetype underscore = name.lastIndexOf(u'_');
    // Drops an underscore and four characters directly before the extension, so numbered parts
    // fall together: in "ABC_20240105_0001.xml" the last underscore is at 12 and ".XML" at 17,
    // giving "ABC_20240105.xml". That shorter name has its underscore at 3 and the extension at
    // 12, so it stays as it is.
    if (underscore >= 0 && name.toUpper().indexOf(QStringLiteral(".XML")) == underscore + 5) name.remove(underscore, 5);
    // A case-insensitive sorted list without duplicates.
    bool present = false;
    for (const QString& item : aList) present = present || item.compare(name, Qt::CaseInsensitive) == 0;
    if (!present) aList << name;
  }
  std::sort(aList.begin(), aList.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
}

// Returns true at the first country for which a filed return covers the document's date, with its
// code in Country. Otherwise Country is '', also when the document's user and date cannot be read.
bool TCollectionDocuments::IsPeriodAlreadyClosed(TDocumentType DocumentType, int DocumentID, QString& Country) {
  Country.clear();
  int user = 0;
  TDateTime date = 0;
  if (!TDocumentLists(Module).GetDocumentsTableValues(DocumentType, DocumentID, user, date)) return false;
  struct TKind {
    std::vector<TCountryColumn> Tables;
    THistoryQuestion Question;
  };
  const TKind kinds[] = {
      {{{"Customer Listing", "Document ID", "Country"},
        {"Ledgers", "Document ID", "Country"},
        {"RefundListing", "DocumentID", "RefundCountry"},
        {"VAT Returns", "Document ID", "Country"}},
       &IReturnHistories::VATReturnHistoryExistsOnDate},
      {{{"Quarterly Sales Listing", "Document ID", "Country"}}, &IReturnHistories::ECListingHistoryExistsOnDate},
      {{{"Intrastat", "Document ID", "Country"}}, &IReturnHistories::IntrastatHistoryExistsOnDate},
      {{{"Extrastat", "Document ID", "Extrastat Country"}}, &IReturnHistories::ExtrastatHistoryExistsOnDate},
  };
  // Countries are gathered per kind of return, since each kind has its own history. For the first
  // kind four tables feed one collection, so a country found in both Ledgers and VAT Returns is
  // asked about once.
  for (const TKind& kind : kinds) {
    TCountryCollection countries;
    for (const TCountryColumn& t : kind.Tables)
      GetListOfAvailableCountriesForDocumentID(QString::fromLatin1(t.Table), QString::fromLatin1(t.DocumentColumn),
                                               QString::fromLatin1(t.CountryColumn), DocumentType, DocumentID,
                                               countries);
    for (const TCountry country : countries.Countries()) {
      TDateTime start = 0, end = 0;
      if ((ReturnHistories().*kind.Question)(Module, user, country, date, start, end)) {
        Country = CountryToCode(country);
        return true;
      }
    }
  }
  return false;
}

// The ID is a document's own for dtProcessedNonCollectionDocuments and a collection's for any
// other type, which is why the second form goes through Documents. Countries are added to those
// already in the list, letting the caller merge several tables.
void TCollectionDocuments::GetListOfAvailableCountriesForDocumentID(const QString& SQLTableName,
                                                                     const QString& SQLColumnName,
                                                                     const QString& SQLFieldName,
                                                                     TDocumentType DocumentType,
                                                                     int DocumentOrParentDocumentID,
                                                                     TCountryCollection& CountryList) {
  const QString statement =
      DocumentType == dtProcessedNonCollectionDocuments
          ? QStringLiteral(" SELECT distinct [") + SQLFieldName + QStringLiteral("]    FROM [") + SQLTableName +
                QStringLiteral("]   WHERE [") + SQLColumnName + QStringLiteral("] = ") + Int(DocumentOrParentDocumentID)
          : QStringLiteral(" SELECT distinct [") + SQLTableName + QStringLiteral("].[") + SQLFieldName +
                QStringLiteral("]    FROM Documents INNER JOIN [") + SQLTableName + QStringLiteral("] ON Documents.ID = [") +
                SQLTableName + QStringLiteral("].[") + SQLColumnName +
                QStringLiteral("]   WHERE Documents.ParentDocumentID = ") + Int(DocumentOrParentDocumentID);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  for (q.First(); !q.Eof(); q.Next()) CountryList.AddIfNotContains(CodeToCountry(q.Fields(0).AsString(), laNoCountry));
}
