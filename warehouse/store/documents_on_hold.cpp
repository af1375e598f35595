#include "warehouse/store/documents_on_hold.h"

#include "foundation/date_utils.h"
#include "foundation/engine_registry.h"
#include "foundation/error_codes.h"
#include "foundation/instance_name.h"
#include "foundation/log.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/collection_documents.h"
#include "warehouse/store/database_inbox.h"
#include "warehouse/store/error_log.h"
#include "warehouse/store/store_support.h"
#include "warehouse/store/stored_document_rows.h"

#include <map>

namespace {

QString Int(int Value) { return QString::number(Value); }

// The holds that applied on a date or before, by country, whichever code form a row keeps.
struct THold {
  TCountry Country;
  TDateTime Date;
};

std::vector<THold> ReadHolds(TEngineWarehouseDataModule& Module, const QString& Condition) {
  std::vector<THold> holds;
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT CountriesOnHold.OnHoldDate, CountriesOnHold.Country FROM "
                                                "CountriesOnHold") +
                                 Condition + QStringLiteral(" ORDER BY OnHoldDate DESC"));
  for (q.First(); !q.Eof(); q.Next()) {
    const TCountry country = CodeToCountry(q.Fields(1).AsString(), laNoCountry);
    if (country != laNoCountry) holds.push_back({country, q.Fields(0).AsDateTime()});
  }
  return holds;
}

}  // namespace

bool TDocumentsOnHold::IsOneOfCountriesOnHold(TDateTime Date, const QStringList& CountryList,
                                              TDateTime& MaximumHoldDate, TCountry& aCountry) {
  MaximumHoldDate = 0;
  // The codes of a document and of the hold table may be written in different forms ("E1" and
  // "ESGC"): they are compared as countries.
  std::vector<TCountry> countries;
  for (const QString& code : CountryList) countries.push_back(CodeToCountry(code, laNoCountry));
  const std::vector<THold> holds =
      ReadHolds(Module, QStringLiteral(" WHERE (OnHoldDate <= ") +
                            TQueryField::FormatQueryDateValue(Date, Module.GetDatabaseType()) + u')');
  for (const THold& hold : holds) {
    if (std::find(countries.begin(), countries.end(), hold.Country) == countries.end()) continue;
    MaximumHoldDate = hold.Date;
    aCountry = hold.Country;
    return true;
  }
  return false;
}

bool TDocumentsOnHold::PutDocumentOnHold(TReportingDocument& RepDoc, TDateTime MaxHoldDate, TCountry aCountry) {
  const TDatabaseType db = Module.GetDatabaseType();
  const auto root = RepDoc.GetInterface();
  const auto properties = root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
  const QString invoiceNumber = ChildElementText(properties, QStringLiteral("InvoiceNumber"));
  const QString reporter = ChildElementText(root, QStringLiteral("ReporterID"));
  TDateTime transactionDate = 0;
  try {
    transactionDate = ParseISOOrDottedDate(ChildElementText(root, QStringLiteral("TransactionDate")));
  } catch (const Exception&) {
    transactionDate = Now();
  }
  QString xml = RepDoc.GetOriginalXML();
  if (ReadDatabaseTypeSetting() == dt_SqlServer) {
    xml.remove(QStringLiteral("\r\n"));
    RemoveChar(xml, u'\t');
  }
  Module.GenericEngineWarehouseUpdate().Close();
  try {
    TWarehouseTransaction transaction(Module);
    TInsertQuery insert(QStringLiteral("DocumentsOnHold"), db);
    insert.AddStringField(QStringLiteral("DocumentName"), LimitFileNameLength(RepDoc.XMLFileName()));
    insert.AddQueryParameterField(QStringLiteral("XML"), QStringLiteral("pXML"));
    insert.AddIntegerField(QStringLiteral("ParentDocumentID"), RepDoc.ParentFileID());
    insert.AddDateTimeField(QStringLiteral("NoProcessingBefore"), MaxHoldDate);
    insert.AddIntegerField(QStringLiteral("ReporterID"), RepDoc.ReporterID());
    insert.AddUnicodeStringField(QStringLiteral("InvoiceNr"), invoiceNumber);
    insert.AddDateTimeField(QStringLiteral("TransactionDate"), transactionDate);
    insert.AddStringField(QStringLiteral("Country"), CountryToReportingCode(aCountry));
    ExecuteWithParameter(Module, Module.GenericEngineWarehouseUpdate(), insert.GetQueryText(), QStringLiteral("pXML"), xml);
    TErrorLogObject error;
    error.ID = -1;
    error.InvoiceNumber = invoiceNumber;
    error.ReporterID = reporter;
    error.TransactionDate = transactionDate;
    if (!TErrorLog(Module).DeleteErrorLogEntry(error, false))
      throw Exception(QStringLiteral("The error rows of the document could not be removed"));
    transaction.Commit();
    return true;
  } catch (const Exception& e) {
    Module.GenericEngineWarehouseUpdate().Close();
    try {
      TErrorLog(Module).StoreError(RepDoc.XMLFileName(), invoiceNumber, RepDoc.ReportingDocumentType(), transactionDate,
                                   QString(), QStringLiteral("FileName"), RepDoc.XMLFileName(), e.Message(),
                                   RepDoc.XMLErrorFileName(), reporter, QString(), RepDoc.GetOriginalXML(), -1, etNoType,
                                   etError, QString(), ChildElementText(root, QStringLiteral("ZarnUUID")).trimmed(),
                                   RepDoc.GetCountryVATNumberUsed());
    } catch (const Exception& second) {
      LogMessage(QStringLiteral("The document could not be put on hold, nor its failure recorded: ") + second.Message());
    }
    return false;
  }
}

void TDocumentsOnHold::CollectDocumentsOnHold(TNumberedLines* Filenames, TNumberedLines* XMLData,
                                              TNumberedLines* ParentFileIDs, TNumberedLines* ReporterNames,
                                              bool ForceAllDocuments) {
  if (!Filenames || !XMLData || !ParentFileIDs || !ReporterNames) return;
  Filenames->clear();
  XMLData->clear();
  ParentFileIDs->clear();
  ReporterNames->clear();
  QString statement = QStringLiteral("SELECT TOP 1000 ID, DocumentName, XML, ParentDocumentID, ReporterID FROM DocumentsOnHold");
  if (!ForceAllDocuments)
    statement += QStringLiteral(" Where NoProcessingBefore <= ") +
                 TQueryField::FormatQueryDateValue(Date(), Module.GetDatabaseType());
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  for (q.First(); !q.Eof() && q.RecNo() <= 1000; q.Next()) {
    const int id = q.Fields(0).AsInteger();
    const QString name = q.Fields(1).AsString();
    Filenames->push_back({name, id});
    XMLData->push_back({q.Fields(2).AsString(), id});
    ParentFileIDs->push_back({name, q.Fields(3).AsInteger()});
    ReporterNames->push_back({QString::number(q.Fields(4).AsInteger()), id});
  }
}

void TDocumentsOnHold::Move_DocumentsOnHold_To_Inbox() {
  TADOConnection& connection = Module.EngineWarehouseConnection();
  const bool connected = connection.Connected();
  if (!connected) connection.Open();
  try {
    TWarehouseTransaction transaction(Module);
    // Compared as countries in C++: the held row keeps the reporting code ("E1"), the hold table
    // the country's own code ("ESGC"), and a NULL in either is no country.
    const std::vector<THold> holds = ReadHolds(Module, QString());
    struct THeld {
      int ID;
      QString Name;
      int Reporter;
      int Parent;
    };
    std::vector<THeld> released;
    {
      TPooledQuery read(Module);
      TWarehouseQuery& q = read.Open(QStringLiteral(
          "SELECT ID, DocumentName, ReporterID, ParentDocumentID, Country, TransactionDate FROM DocumentsOnHold ORDER BY ID"));
      for (q.First(); !q.Eof(); q.Next()) {
        const TCountry country = CodeToCountry(q.Fields(4).AsString(), laNoCountry);
        const TDateTime date = q.Fields(5).AsDateTime();
        bool held = false;
        for (const THold& hold : holds) held = held || (hold.Country == country && hold.Date <= date);
        if (!held)
          released.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsString(), q.Fields(2).AsInteger(),
                              q.Fields(3).AsInteger()});
      }
    }
    TDatabaseInbox inbox(Module);
    for (const THeld& document : released) {
      const QString xml =
          TPooledQuery(Module).ReadText(QStringLiteral("SELECT XML FROM DocumentsOnHold WHERE ID = ") + Int(document.ID));
      if (inbox.InsertDocumentInInbox(document.Name, xml, document.Parent,
                                      QStringLiteral("DocumentOnHold RepID: ") + Int(document.Reporter)))
        ExecuteOnUpdateQuery(Module, TQuery::FormatQuery(QStringLiteral("DELETE FROM DocumentsOnHold WHERE ID = ") +
                                                             Int(document.ID),
                                                         Module.GetDatabaseType()));
    }
    transaction.Commit();
  } catch (...) {
    if (!connected) connection.Close();
    throw;
  }
  if (!connected) connection.Close();
}

bool TDocumentsOnHold::DeleteDocumentOnHold(int ID) {
  try {
    ExecuteOnUpdateQuery(Module, QStringLiteral("DELETE FROM DocumentsOnHold WHERE (ID = ") + Int(ID) + u')');
    return true;
  } catch (const Exception&) {
    return false;
  }
}

TDateTime TDocumentsOnHold::GetOnHoldDateForCountry(TCountry Country) {
  if (Country == laNoCountry) return 0;
  const TDatabaseType db = Module.GetDatabaseType();
  QStringList codes{TQueryField::FormatQueryStringValue(CountryToCode(Country), db)};
  if (CountryToReportingCode(Country) != CountryToCode(Country))
    codes << TQueryField::FormatQueryStringValue(CountryToReportingCode(Country), db);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral("Select OnHoldDate From CountriesOnHold Where (Country IN (") +
                                 codes.join(QStringLiteral(", ")) + QStringLiteral("));"));
  return q.IsEmpty() ? 0 : q.Fields(0).AsDateTime();
}

int TDocumentsOnHold::GetNumberOfDocumentsOnHold() {
  return TPooledQuery(Module).ReadInteger(
      QStringLiteral("SELECT Count(DocumentsOnHold.ID) AS CountOfID FROM DocumentsOnHold"));
}

bool TDocumentsOnHold::DocumentsOnHoldFound() {
  TPooledQuery read(Module);
  return !read.Open(QStringLiteral("select top 1 ID from documentsonhold")).IsEmpty();
}

void TDocumentsOnHold::GetDocumentsOnHoldOverview(QStringList& Result) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral(
      "SELECT Companies.ID, Companies.Code, Companies.Name, COUNT(DocumentsOnHold.ID) FROM DocumentsOnHold INNER JOIN "
      "Companies ON DocumentsOnHold.ReporterID = Companies.ID GROUP BY DocumentsOnHold.ReporterID, Companies.ID, "
      "Companies.Code, Companies.Name ORDER BY Code"));
  for (q.First(); !q.Eof(); q.Next())
    Result << QStringLiteral("%1,\"%2\",\"%3\",%4")
                  .arg(q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString());
}

void TDocumentsOnHold::GetDocumentsOnHoldForCompany(int CompanyID, QStringList& InvoiceNrs) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT InvoiceNr FROM DocumentsOnHold WHERE ReporterID = ") +
                                 Int(CompanyID) + QStringLiteral(" ORDER BY InvoiceNr"));
  for (q.First(); !q.Eof(); q.Next()) InvoiceNrs << q.Fields(0).AsString();
}

bool TDocumentsOnHold::GetDocumentOnHoldFromID(int ID, TDocumentOnHoldList* ObjectsList, bool IncludeXML) {
  if (!ObjectsList) return false;
  ObjectsList->clear();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT ID, DocumentName, ParentDocumentID, ReporterID, NoProcessingBefore, InvoiceNr, "
                     "TransactionDate, Country, ProcessedP, ProcessedV, Owner ") +
      (IncludeXML ? QStringLiteral(" , XML ") : QString()) +
      QStringLiteral(" FROM DocumentsOnHold WHERE (((DocumentsOnHold.ID)=") + Int(ID) + QStringLiteral("))"));
  if (!q.IsEmpty()) {
    auto item = std::make_unique<TDocumentOnHold>();
    AddDataSetFieldsToTDocumentOnHoldObject(q, *item, IncludeXML);
    ObjectsList->push_back(std::move(item));
  }
  return true;
}

void TDocumentsOnHold::AddDataSetFieldsToTDocumentOnHoldObject(const TADOQuery& dataSetToUse,
                                                               TDocumentOnHold& DocOnHold, bool IncludeXML) {
  const TADOQuery& q = dataSetToUse;
  DocOnHold.ID = q.FieldByName(QStringLiteral("ID")).AsInteger();
  DocOnHold.DocumentName = q.FieldByName(QStringLiteral("DocumentName")).AsString();
  DocOnHold.ParentDocumentID = q.FieldByName(QStringLiteral("ParentDocumentID")).AsInteger();
  DocOnHold.ReporterID = q.FieldByName(QStringLiteral("ReporterID")).AsInteger();
  DocOnHold.NoProcessingBefore = q.FieldByName(QStringLiteral("NoProcessingBefore")).AsDateTime();
  DocOnHold.InvoiceNumber = q.FieldByName(QStringLiteral("InvoiceNr")).AsString();
  DocOnHold.TransactionDate = q.FieldByName(QStringLiteral("TransactionDate")).AsDateTime();
  DocOnHold.XML.clear();
  auto optional = [&](const char* name, auto read) {
    const TADOField field = q.FindField(QString::fromLatin1(name));
    if (!field.IsValid()) return false;
    try {
      read(field);
      return true;
    } catch (const Exception&) {
      return false;
    }
  };
  if (!optional("ProcessedP", [&](const TADOField& f) { DocOnHold.ProcessedProgram = static_cast<TProgramType>(f.AsInteger()); }))
    DocOnHold.ProcessedProgram = static_cast<TProgramType>(0);
  if (!optional("ProcessedV", [&](const TADOField& f) { DocOnHold.ProcessedVersion = f.AsString(); }))
    DocOnHold.ProcessedVersion = QStringLiteral("0.0.0.0");
  if (!optional("Owner", [&](const TADOField& f) { DocOnHold.Owner = f.AsString(); })) DocOnHold.Owner = InstanceName();
  if (IncludeXML) optional("XML", [&](const TADOField& f) { DocOnHold.XML = f.AsString(); });
}
