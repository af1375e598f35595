#include "warehouse/store/error_log.h"

#include "foundation/book_year.h"
#include "foundation/company_records.h"
#include "foundation/invoice_number.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "foundation/documents_inbox.h"
#include "foundation/file_utils.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <set>

namespace {

// The element and attribute names that the reporting-document schema types as numbers and as
// Booleans; empty sets when the schema cannot be read.
struct TTypedNames {
  std::set<QString> Numbers;
  std::set<QString> Booleans;
};

TTypedNames ReadTypedNames(const QString& SchemaFile) {
  TTypedNames names;
  TDomDocument schema;
  if (!schema.Load(SchemaFile)) return names;
  schema.SetSelectionNamespaces(QStringLiteral("xmlns:xs='http://www.w3.org/2001/XMLSchema'"));
  for (const TDomNode& n : schema.SelectNodes(QStringLiteral("//xs:element[@type] | //xs:attribute[@type]"))) {
    const QString type = n.GetAttribute(QStringLiteral("type"));
    if (type == QLatin1String("NumberText")) names.Numbers.insert(n.GetAttribute(QStringLiteral("name")));
    if (type == QLatin1String("BooleanText")) names.Booleans.insert(n.GetAttribute(QStringLiteral("name")));
  }
  return names;
}

const TTypedNames& TypedNames() {
  static std::mutex guard;
  static QString file;
  static TTypedNames names;
  const std::lock_guard<std::mutex> lock(guard);
  const QString wanted = ProgramFolder() + QStringLiteral("ReportingDocument.xsd");
  if (wanted != file || (names.Numbers.empty() && names.Booleans.empty())) {
    file = wanted;
    names = ReadTypedNames(wanted);
  }
  return names;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The old separator between two digits becomes the new one (is deleted when that is empty).
bool ConvertNumberText(QString& Text, const QString& Old, const QString& New) {
  if (Old.isEmpty() || Old == New) return false;
  QString out;
  bool changed = false;
  int i = 0;
  while (i < Text.size()) {
    const int after = i + static_cast<int>(Old.size());
    if (i > 0 && after < Text.size() && QStringView(Text).mid(i, Old.size()) == Old && IsDigit(Text[i - 1]) &&
        IsDigit(Text[after])) {
      out += New;
      i = after;
      changed = true;
    } else {
      out += Text[i];
      ++i;
    }
  }
  if (changed) Text = out;
  return changed;
}

bool LowerBooleanText(QString& Text) {
  if (Text == QLatin1String("True") || Text == QLatin1String("False")) {
    Text = Text.toLower();
    return true;
  }
  return false;
}

void ConvertNode(const TDomNode& Node, const TTypedNames& Names, const QString& Old, const QString& New,
                 bool& Changed) {
  for (const TDomNode& attribute : Node.Attributes()) {
    QString value = attribute.NodeValue();
    const QString name = attribute.LocalName();
    bool c = false;
    if (Names.Numbers.count(name) != 0) c = ConvertNumberText(value, Old, New);
    if (Names.Booleans.count(name) != 0) c = LowerBooleanText(value);
    if (c) {
      Node.GetAttributeNode(attribute.NodeName()).SetNodeValue(value);
      Changed = true;
    }
  }
  bool hasElementChild = false;
  for (const TDomNode& child : Node.ChildNodes()) {
    if (child.IsElement()) {
      hasElementChild = true;
      ConvertNode(child, Names, Old, New, Changed);
    }
  }
  if (hasElementChild) return;
  const QString name = Node.LocalName();
  const bool number = Names.Numbers.count(name) != 0;
  const bool boolean = Names.Booleans.count(name) != 0;
  if (!number && !boolean) return;
  QString text = Node.Text();
  const bool c = number ? ConvertNumberText(text, Old, New) : LowerBooleanText(text);
  if (c) {
    TDomNode(Node).SetText(text);
    Changed = true;
  }
}

TErrorType ErrorTypeOfName(const QString& Code) {
  for (int i = 0; i < kErrorTypeCount; ++i)
    if (ErrorTypeToName(i) == Code) return static_cast<TErrorType>(i);
  return etNoType;
}

QString N(const QString& Text, TDatabaseType db) { return TQueryField::FormatQueryUnicodeStringValue(Text, db); }
QString Int(int Value, TDatabaseType db) { return TQueryField::FormatQueryIntegerValue(Value, db); }

// The scanned file that an error row's XML names, when it is a plain file directly inside the
// folder: no path, no "..", no link that leads elsewhere. Empty otherwise.
QString ScannedFileInFolder(const QString& XML, const QString& Folder) {
  static const QString word = QStringLiteral("ScannedDocumentFileName");
  const int at = XML.indexOf(word);
  if (at < 0) return QString();
  const QString rest = XML.mid(at + word.size() + 2);
  int end = -1;
  for (int i = 0; i < rest.size(); ++i) {
    if (rest[i] == u'"' || rest[i] == u'\'') {
      end = i;
      break;
    }
  }
  if (end < 0) return QString();
  const QString name = rest.left(end);
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
      name.contains(u'\\') || name.contains(QChar(0)) || QDir::isAbsolutePath(name)) {
    return QString();
  }
  const QFileInfo file(QDir(Folder).filePath(name));
  if (!file.exists() || file.isSymLink() || !file.isFile()) return QString();
  if (QFileInfo(file.absolutePath()).canonicalFilePath() != QFileInfo(Folder).canonicalFilePath()) return QString();
  return file.absoluteFilePath();
}

}  // namespace

QString ConvertDocumentNumberSeparators(const QString& XML, const QString& OldDecimalSeparator,
                                        const QString& NewDecimalSeparator) {
  const bool separators = !OldDecimalSeparator.isEmpty() && OldDecimalSeparator != NewDecimalSeparator;
  if (!separators && !XML.contains(QLatin1String(">True<")) && !XML.contains(QLatin1String(">False<")) &&
      !XML.contains(QLatin1String("\"True\"")) && !XML.contains(QLatin1String("\"False\""))) {
    return XML;
  }
  const TTypedNames& names = TypedNames();
  if (names.Numbers.empty() && names.Booleans.empty()) return XML;
  TDomDocument dom;
  if (!dom.LoadXml(XML)) return XML;
  bool changed = false;
  if (!dom.DocumentElement().IsNull()) ConvertNode(dom.DocumentElement(), names, OldDecimalSeparator, NewDecimalSeparator, changed);
  return changed ? dom.Xml() : XML;
}

void TErrorLog::StoreError(const QString& DocumentName, const QString& InvoiceNumber,
                           TReportingDocumentType ReportingDocumentType, TDateTime TransactionDate,
                           const QString& PartnerID, const QString& Tag, const QString& TagValue,
                           const QString& ErrorMessage, const QString& NewLocation, const QString& ReporterID,
                           const QString& AdditionalReference, const QString& XMLDoc, int ParentFileID,
                           TErrorType ErrorID, TErrorMessageType messageType, const QString& ShortErrorMessage,
                           const QString& aUUID, TCountry CountryUsedByReporter) {
  QString shortMessage = ShortErrorMessage;
  if (shortMessage.isEmpty()) shortMessage = ErrorMessage.isEmpty() ? TagValue : ErrorMessage;
  TWarehouseQuery& q = Module.GenericEngineWarehouseUpdate();
  q.Close();
  q.SetParamCheck(false);
  // The engine writes "." as decimal separator; the error log keeps the separator the settings
  // name, in number values only.
  const QString xml = ConvertDocumentNumberSeparators(XMLDoc, QStringLiteral("."), StoreSetting(rsUsedDecimalSeparator));

  const TDatabaseType db = Module.GetDatabaseType();
  const bool isError = messageType == etError;
  TInsertQuery insert(QStringLiteral("Error Log"), db);
  insert.AddUnicodeStringField(QStringLiteral("Document Name"), RightText(DocumentName, Module.GetMaxDocumentNameLength()));
  insert.AddDateTimeField(QStringLiteral("Date"), Now());
  insert.AddDateField(QStringLiteral("Transaction Date"), TransactionDate);
  const QString partner = LeftText(PartnerID, 99);
  insert.AddUnicodeStringField(QStringLiteral("Partner ID"), partner.isEmpty() ? QStringLiteral(" ") : partner);
  // The number as the double check and the delete task look for it, its surrounding blanks left
  // off, as the store writes it.
  insert.AddUnicodeStringField(QStringLiteral("Invoice Number"), LeftText(StoredInvoiceNumber(InvoiceNumber), 254));
  insert.AddUnicodeStringField(QStringLiteral("Tag Name"), LeftText(ErrorID == etNoType ? Tag : ErrorTypeToXMLTag(ErrorID), 99));
  insert.AddUnicodeStringField(QStringLiteral("Tag Value"), LeftText(TagValue, 240));
  insert.AddUnicodeStringField(QStringLiteral("Message"), LeftText(ErrorMessage, 240));
  const QString path = LeftText(NewLocation, 240);
  insert.AddUnicodeStringField(QStringLiteral("Error Path"), path.isEmpty() ? QStringLiteral("Error path unknown") : path);
  insert.AddUnicodeStringField(QStringLiteral("Reporter ID"), LeftText(ReporterID, 240));
  insert.AddIntegerField(QStringLiteral("MessageType"), messageType == etWarning ? 1 : 0);
  insert.AddIntegerField(QStringLiteral("DatabaseVersion"), StartDatabaseVersion);
  insert.AddStringField(QStringLiteral("ErrorID"), ErrorTypeToName(ErrorID));
  insert.AddStringField(QStringLiteral("SubType"), LeftText(shortMessage, 240));
  insert.AddIntegerField(QStringLiteral("ReportingDocumentType"), static_cast<int>(ReportingDocumentType));
  if (ParentFileID > 0) insert.AddIntegerField(QStringLiteral("ParentFileID"), ParentFileID);
  insert.AddIntegerField(QStringLiteral("ProcessedP"), RowProgramType());
  insert.AddUnicodeStringField(QStringLiteral("ProcessedV"), RowProgramVersion());
  insert.AddUnicodeStringField(QStringLiteral("Owner"), RowOwner());
  insert.AddIntegerField(QStringLiteral("ErrorStatus"), static_cast<int>(rsNormal));
  insert.AddUnicodeStringField(QStringLiteral("UUID"), aUUID);
  insert.AddUnicodeStringField(QStringLiteral("CountryUsedByReporter"), CountryToReportingCode(CountryUsedByReporter));
  const bool withXML = isError && !xml.isEmpty();
  if (isError) {
    if (!AdditionalReference.isEmpty())
      insert.AddStringField(QStringLiteral("AdditionalDocumentReference"), AdditionalReference);
    if (withXML) insert.AddQueryParameterField(QStringLiteral("XML"), QStringLiteral("xmldoc"));
  }
  // The document's XML goes in as a parameter, never as part of the statement's text.
  if (withXML) {
    ExecuteWithParameter(Module, q, insert.GetQueryText(), QStringLiteral("xmldoc"), xml);
  } else {
    ExecuteOnQuery(Module, q, insert.GetQueryText());
  }
}

void TErrorLog::StoreError(const TErrorLogObject& aError) {
  StoreError(aError.DocumentName, aError.InvoiceNumber, aError.ReportingDocumentType, aError.TransactionDate,
             aError.PartnerID, aError.TagName, aError.TagValue, aError.ErrorMessage, aError.ErrorPath,
             aError.ReporterID, aError.AdditionalDocumentReference, aError.XML, aError.ParentFileID, aError.ErrorID,
             aError.ErrorMessageType, aError.SubType, aError.UUID, laNoCountry);
}

void TErrorLog::AddDataSetFieldsToTErrorLogObject(TADOQuery& dataSetToUse, TErrorLogObject& ErrLo) {
  const TDatabaseType db = Module.GetDatabaseType();
  auto field = [&](const char* name) {
    return dataSetToUse.FieldByName(TQueryField::FormatDataSetFieldName(QString::fromLatin1(name), db));
  };
  // Columns that older rows may lack read as their defaults.
  auto optional = [&](const char* name, auto assign) {
    try {
      const TADOField f = field(name);
      assign(f);
    } catch (const Exception&) {
    }
  };
  ErrLo.ID = field("ID").AsInteger();
  ErrLo.Date = field("Date").AsDateTime();
  ErrLo.DocumentName = field("Document Name").AsString();
  ErrLo.InvoiceNumber = field("Invoice Number").AsString();
  ErrLo.TransactionDate = field("Transaction Date").AsDateTime();
  ErrLo.PartnerID = field("Partner ID").AsString();
  ErrLo.TagName = field("Tag Name").AsString();
  ErrLo.TagValue = field("Tag Value").AsString();
  ErrLo.ErrorMessage = field("Message").AsString();
  ErrLo.ErrorPath = field("Error Path").AsString();
  ErrLo.ReporterID = field("Reporter ID").AsString();
  ErrLo.AdditionalDocumentReference = field("AdditionalDocumentReference").AsString();
  const TADOField xml = dataSetToUse.FindField(TQueryField::FormatDataSetFieldName(QStringLiteral("XML"), db));
  ErrLo.XML = xml.IsValid() ? xml.AsString() : QString();
  ErrLo.ParentFileID = field("ParentFileID").AsInteger();
  // A row without a kind counts as an error.
  ErrLo.ErrorMessageType = field("MessageType").AsInteger() == 1 ? etWarning : etError;
  ErrLo.DatabaseVersion = 0;
  optional("DatabaseVersion", [&](const TADOField& f) { ErrLo.DatabaseVersion = f.AsInteger(); });
  ErrLo.ErrorID = etNoType;
  optional("ErrorID", [&](const TADOField& f) { ErrLo.ErrorID = ErrorTypeOfName(f.AsString()); });
  ErrLo.SubType = field("SubType").AsString();
  ErrLo.ReportingDocumentType = rdtUnknown;
  optional("ReportingDocumentType", [&](const TADOField& f) {
    const int v = f.AsInteger();
    if (v >= rdtUnknown && v <= rdtLevel1Extrastat) ErrLo.ReportingDocumentType = static_cast<TReportingDocumentType>(v);
  });
  ErrLo.ProcessedProgram = static_cast<TProgramType>(0);
  optional("ProcessedP", [&](const TADOField& f) { ErrLo.ProcessedProgram = static_cast<TProgramType>(f.AsInteger()); });
  ErrLo.ProcessedVersion = QStringLiteral("0.0.0.0");
  optional("ProcessedV", [&](const TADOField& f) { ErrLo.ProcessedVersion = f.AsString(); });
  ErrLo.Owner = RowOwner();
  optional("Owner", [&](const TADOField& f) { ErrLo.Owner = f.AsString(); });
  ErrLo.ErrorStatus = rsNormal;
  optional("ErrorStatus", [&](const TADOField& f) {
    const int v = f.AsInteger();
    if (v >= rsNormal && v <= rsHidden) ErrLo.ErrorStatus = static_cast<TRecordStatus>(v);
  });
  ErrLo.UUID = QString::fromLatin1(kZeroGUID);
  optional("UUID", [&](const TADOField& f) {
    if (!f.IsNull()) ErrLo.UUID = f.AsString();
  });
}

void TErrorLog::ReadRows(const QString& Statement, TErrorLogObjects& List) {
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(Statement);
  try {
    for (q->First(); !q->Eof(); q->Next()) {
      auto row = std::make_unique<TErrorLogObject>();
      AddDataSetFieldsToTErrorLogObject(*q, *row);
      List.push_back(std::move(row));
    }
  } catch (...) {
    q->Close();
    throw;
  }
  q->Close();
}

std::unique_ptr<TErrorLogObject> TErrorLog::GetErrorFromID(int ErrorID) {
  TErrorLogObjects rows;
  ReadRows(QStringLiteral("SELECT * FROM [Error Log] WHERE ([ID]=") + Int(ErrorID, Module.GetDatabaseType()) +
               QStringLiteral(")"),
           rows);
  if (rows.empty()) return nullptr;
  return std::move(rows.front());
}

QString TErrorLog::GetErrorLogRecordStatusString(bool IncludeHiddenErrors) {
  return IncludeHiddenErrors ? QStringLiteral("0, 2") : QStringLiteral("0");
}

void TErrorLog::ChangeErrorLogEntryStatus(int aErrorID, TRecordStatus aNewStatus) {
  TUpdateQuery update(QStringLiteral("Error Log"), Module.GetDatabaseType());
  update.AddIntegerField(QStringLiteral("ErrorStatus"), static_cast<int>(aNewStatus));
  update.AddIntegerCondition(QStringLiteral("ID"), aErrorID);
  Module.ExecuteQuery(update.GetQueryText());
}

void TErrorLog::ChangeErrorLogEntryStatus(TErrorLogObject* aError, TRecordStatus aNewStatus) {
  if (aError == nullptr) return;
  ChangeErrorLogEntryStatus(aError->ID, aNewStatus);
  aError->ErrorStatus = aNewStatus;
}

bool TErrorLog::DeleteErrorLogEntry(const TErrorLogObject& aError, bool DeleteAttachedDocumentsFromDocumentsInbox) {
  try {
    RemoveErrorLogEntry(aError, DeleteAttachedDocumentsFromDocumentsInbox);
    return true;
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("An exception occured in the \"DeleteErrorLogEntry\" method: ") + e.Message());
    return false;
  }
}

bool TErrorLog::DeleteErrorLogEntry(int aErrorID, bool DeleteAttachedDocumentsFromDocumentsInbox) {
  try {
    return RemoveErrorLogEntry(aErrorID, DeleteAttachedDocumentsFromDocumentsInbox);
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("An exception occured in the \"DeleteErrorLogEntry\" method: ") + e.Message());
    return false;
  }
}

void TErrorLog::RemoveErrorLogEntry(const TErrorLogObject& aError, bool DeleteAttachedDocumentsFromDocumentsInbox) {
  const TDatabaseType db = Module.GetDatabaseType();
  LogMessage(QStringLiteral("Begin deleting error log entry ") + aError.InvoiceNumber);
  if (DeleteAttachedDocumentsFromDocumentsInbox) {
    try {
      TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(QStringLiteral("Select TOP 1 Xml from [Error Log] where (ID = ") +
                                                             Int(aError.ID, db) + QStringLiteral(")"));
      const QString xml = q->IsEmpty() ? QString() : q->Fields(0).AsString();
      q->Close();
      const QString file = ScannedFileInFolder(xml, GetDocumentsInboxFolder());
      if (!file.isEmpty()) ForceDeleteFile(file);
    } catch (const Exception& e) {
      // The scanned file stays where its name cannot be read; the warehouse's own failure does not.
      PassOnResourceFailure(e);
    }
  }
  ExecuteOnQuery(Module, Module.GenericEngineWarehouseUpdate(),
                 TQuery::FormatQuery(QStringLiteral("DELETE FROM [Error Log] WHERE (ID = ") + Int(aError.ID, db) +
                                         QStringLiteral(")"),
                                     db));
  DeleteDocumentRowsOfBookYear(aError);
  LogMessage(QStringLiteral("Deletion of error log entry succeeded"));
}

bool TErrorLog::RemoveErrorLogEntry(int aErrorID, bool DeleteAttachedDocumentsFromDocumentsInbox) {
  const std::unique_ptr<TErrorLogObject> row = GetErrorFromID(aErrorID);
  if (!row) return false;
  RemoveErrorLogEntry(*row, DeleteAttachedDocumentsFromDocumentsInbox);
  return true;
}

void TErrorLog::GetErrorsWarningsForInvoiceNumber(const QString& InvoiceNr, int ReporterID,
                                                  TErrorMessageType ErrorType, TErrorLogObjects& ObjectsList,
                                                  bool IncludeHiddenErrors) {
  ObjectsList.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  ReadRows(QStringLiteral("SELECT [Error Log].*   FROM [Error Log] LEFT JOIN Companies ON [Error Log].[Reporter ID] = "
                          "Companies.Code  WHERE ((([Error Log].MessageType)=") +
               Int(static_cast<int>(ErrorType), db) + QStringLiteral(") AND   (([Error Log].[Invoice Number])=") +
               N(InvoiceNr, db) + QStringLiteral(") AND   (([Error Log].[ErrorStatus]) IN (") +
               GetErrorLogRecordStatusString(IncludeHiddenErrors) + QStringLiteral(")) AND   ((Companies.ID)=") +
               Int(ReporterID, db) + QStringLiteral("))"),
           ObjectsList);
}

bool TErrorLog::GetErrorsWarningsForErrorLogID(int ErrorLogID, int ReporterID, TErrorMessageType ErrorType,
                                               TErrorLogObjects& ErrorsList) {
  ErrorsList.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  QString statement = QStringLiteral("SELECT [Error Log].* FROM [Error Log] ");
  if (ReporterID >= 0) statement += QStringLiteral(" LEFT JOIN Companies ON [Error Log].[Reporter ID] = Companies.Code ");
  statement += QStringLiteral(" WHERE (([Error Log].MessageType)=") + Int(static_cast<int>(ErrorType), db) +
               QStringLiteral(")  AND (([Error Log].[ID])=") + Int(ErrorLogID, db) + QStringLiteral(") ");
  if (ReporterID >= 0) statement += QStringLiteral(" AND ((Companies.ID)=") + Int(ReporterID, db) + QStringLiteral(")");
  ReadRows(statement, ErrorsList);
  return true;
}

void TErrorLog::DeleteDocumentRowsOfBookYear(const TErrorLogObject& aError) {
  const TDatabaseType db = Module.GetDatabaseType();
  // A reporter code that names no company gives a record without data, whose book year is the
  // calendar year.
  const int companyID = TCompanyStore(Module).GetCompanyID(aError.ReporterID, aError.TransactionDate, -1);
  const std::unique_ptr<TCompanies> company = TCompanyRecordStore(Module).GetCompany(companyID);
  TDateTime start = 0, end = 0;
  TBookYear::GetStartAndEndDateBookYear(aError.TransactionDate, company->BookYearStartMonth(), company->BookYearStartDay(),
                                        start, end);
  Module.ExecuteQuery(QStringLiteral("DELETE FROM [Error Log] WHERE ((([Error Log].[Document Name])=") +
                      N(aError.DocumentName, db) + QStringLiteral(") AND (([Error Log].[Invoice Number])=") +
                      N(aError.InvoiceNumber, db) + QStringLiteral(") AND (([Error Log].[Reporter ID])=") +
                      N(aError.ReporterID, db) + QStringLiteral(") AND (([Error Log].[Transaction Date])>=") +
                      TQueryField::FormatQueryDateValue(start, db) +
                      QStringLiteral(" AND ([Error Log].[Transaction Date])<=") + TQueryField::FormatQueryDateValue(end, db) +
                      QStringLiteral("))"));
}

QString TErrorLog::GetErrorFileFileName(int ID) {
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT TOP 1 [Document Name] FROM [Error Log] WHERE (ID = ") +
                                                         Int(ID, Module.GetDatabaseType()) + QStringLiteral(")"));
  const QString name = q->IsEmpty() ? QString() : q->Fields(0).AsString();
  q->Close();
  return name;
}
