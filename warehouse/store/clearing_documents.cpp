/*
 * Records the payment of invoices and keeps payment documents that arrive before their invoice.
 * StoreClearingDocument updates the Documents row and, if the invoice still carries the 9000-01-01
 * placeholder, hands it to TRedelivery. SaveSAPClearingDocumentInDatabase parks the received XML
 * with reporter, invoice number and date. Those three values are the join keys by which
 * ProcessClearingDocuments later finds the parked rows and moves them to Inbox, so the
 * ClearingDocuments table is the link between the two methods.
 */
#include "warehouse/store/clearing_documents.h"

#include "foundation/currency.h"
#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "foundation/system_utils.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "reporting_document/document/reporting_document.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/redelivery.h"
#include "warehouse/store/store_support.h"

#include <QDate>

namespace {

// The transaction date under which a document that waits for its clearing is stored.
TDateTime WaitingForClearingDate() { return DateToSerial(QDate(9000, 1, 1)); }

// Two texts compared without regard to letter case. SQL Server compares them in the named
// collation; Access and MySQL compare text that way already; Oracle and DB2 compare them upper-cased.
QString SameTextIgnoringCase(const QString& Left, const QString& Right, TDatabaseType DBType) {
  switch (DBType) {
    case dt_SqlServer:
      // Both operands carry the collation, so the join does not depend on how either column was
      // created. CI ignores case while AS keeps accents apart: inv-7a matches INV-7A, but é does
      // not match e.
      return Left + QStringLiteral(" COLLATE SQL_LATIN1_GENERAL_CP1_CI_AS = ") + Right +
             QStringLiteral(" COLLATE SQL_LATIN1_GENERAL_CP1_CI_AS");
    case dt_Oracle:
    case dt_DB2: return QStringLiteral("UPPER(") + Left + QStringLiteral(") = UPPER(") + Right + u')';
    default: return Left + QStringLiteral(" = ") + Right;
  }
}

QString ClearingCurrencyCode(TCurrency Currency) {
  if (Currency == cuNoCurrency || Currency == cuCurrencyToIgnore) return QString();
  return CurrencyToCode(Currency);
}

}  // namespace

int TClearingDocuments::StoreClearingDocument(int DocumentID, const TClearingDocumentData& aClearingDocumentData) {
  const TClearingDocumentData& c = aClearingDocumentData;
  const TDatabaseType db = Module.GetDatabaseType();
  // The WHERE clause keeps the first clearing: the row changes only while its ClearingDate is null
  // or zero, zero being tried both as an integer and as a date-time literal. For a document that
  // already has a date the statement matches no row; that is not an error, so the look-up below
  // still runs and the result can be 0.
  const QString update =
      QStringLiteral("UPDATE [Documents] SET ClearingDate = ") + TQueryField::FormatQueryDateValue(c.ClearingDocumentDate, db) +
      QStringLiteral(", ClearingDocumentNumber = ") + TQueryField::FormatQueryStringValue(c.ClearingDocumentNumber, db) +
      QStringLiteral(", ClearingDocumentAmount = ") + TQueryField::FormatQueryDoubleValue(c.ClearingAmount, 6, db) +
      QStringLiteral(", ClearingDocumentAccountInformation = ") +
      TQueryField::FormatQueryUnicodeStringValue(c.AccountInformation, db) +
      QStringLiteral(", ClearingDocumentPayementMethod = ") + TQueryField::FormatQueryIntegerValue(c.PaymentMethod, db) +
      QStringLiteral(", ClearingCurrency = ") +
      TQueryField::FormatQueryUnicodeStringValue(ClearingCurrencyCode(c.ClearingCurrency), db) +
      QStringLiteral(" WHERE (ID = ") + QString::number(DocumentID) + QStringLiteral(" ) AND ((ClearingDate is null) OR ") +
      QStringLiteral(" (ClearingDate = ") + TQueryField::FormatQueryIntegerValue(0, db) + QStringLiteral(") OR ") +
      QStringLiteral(" (ClearingDate = ") + TQueryField::FormatQueryDateTimeValue(0, db) + QStringLiteral("))");
  try {
    // A failed update ends the method here, so that a document is not redelivered without its
    // clearing data.
    TPooledQuery(Module).Execute(update);
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("StoreClearingDocument - ") + e.Message());
    LogMessage(QStringLiteral("StoreClearingDocument - ") + update);
    return -1;
  }
  // Stored with the placeholder date while one of its lines waits for the clearing. The date is
  // compared as a date literal of the dialect, so that it also matches where dates are no text.
  const QString waiting =
      QStringLiteral("SELECT DISTINCT Documents.ID FROM ((Documents INNER JOIN [Invoice Properties] ON "
                     "[Invoice Properties].[Document ID] = Documents.ID) INNER JOIN [Invoice Lines] ON "
                     "[Invoice Lines].[Invoice properties ID] = [Invoice Properties].ID) INNER JOIN "
                     "ReportingCombinations ON (ReportingCombinations.VATCode = [Invoice Lines].LineVATCode) AND "
                     "(ReportingCombinations.MainVATCode = 1) AND ([Invoice Lines].CountryMainTransaction = "
                     "ReportingCombinations.Country) WHERE (Documents.ID = ") +
      QString::number(DocumentID) + QStringLiteral(") AND (ReportingCombinations.DocumentClearance = 1) AND ([Transaction Date] = ") +
      TQueryField::FormatQueryDateValue(WaitingForClearingDate(), db) + u')';
  bool redeliver = false;
  try {
    TPooledQuery read(Module);
    // Only the existence of a row matters. One invoice line whose VAT code and country have a
    // ReportingCombinations row with MainVATCode = 1 and DocumentClearance = 1 is enough.
    redeliver = !read.Open(waiting).IsEmpty();
  } catch (const Exception&) {
    return -1;
  }
  // Comes after the update, so that the redelivery finds the clearing data already on the
  // document. A redelivery that is refused does not change the result, which stays 0.
  if (redeliver) {
    QString message;
    // The clearing data stay on the stored invoice, which can be redelivered by hand; the log
    // says why it still waits.
    if (!TRedelivery(Module).RedeliverDocument(
            DocumentID, QStringLiteral("Redeliver due to changing transaction because of a arriving clearing document."),
            QStringLiteral("Sentrix"), message, QString(), true, 0))
      LogMessage(QStringLiteral("StoreClearingDocument - document ") + QString::number(DocumentID) +
                 QStringLiteral(" not redelivered: ") + message);
  }
  return 0;
}

bool TClearingDocuments::SaveSAPClearingDocumentInDatabase(const TReportingDocument& SAPClearingDocument) {
  LogMessage(QStringLiteral("Begin insertion of SAP clearing document in ClearingDocuments: ") +
             SAPClearingDocument.XMLFileName());
  try {
    // The text is stored as received; the DOM serves only to read the three join keys. XML that
    // does not parse throws before the insert is built, so no row is parked for it.
    const QString xml = SAPClearingDocument.OriginalXMLString();
    TDomDocument dom;
    if (!dom.LoadXml(xml)) throw EDomError(dom.ParseError());
    const TDatabaseType db = Module.GetDatabaseType();
    TInsertQuery insert(QStringLiteral("ClearingDocuments"), db);
    // An over-long name keeps its end: with a maximum of 8, in/abc/pay1.xml would be stored as
    // pay1.xml.
    insert.AddUnicodeStringField(QStringLiteral("DocumentName"),
                                 RightText(SAPClearingDocument.XMLFileName(), Module.GetMaxDocumentNameLength()));
    // The XML is bound as a parameter instead of standing in the statement as a literal. The name
    // pXML has to be the same here and in ExecuteWithParameter below, which supplies the text.
    insert.AddQueryParameterField(QStringLiteral("XML"), QStringLiteral("pXML"));
    insert.AddIntegerField(QStringLiteral("ParentDocumentID"), SAPClearingDocument.ParentFileID());
    insert.AddStringField(QStringLiteral("ReporterName"), LeftText(GetWindowsUserName(), 50));
    insert.AddIntegerField(QStringLiteral("ProcessedP"), RowProgramType());
    insert.AddUnicodeStringField(QStringLiteral("ProcessedV"), RowProgramVersion());
    insert.AddUnicodeStringField(QStringLiteral("Owner"), RowOwner());
    insert.AddIntegerField(QStringLiteral("ClearingDocumentType"), 1);
    // A key that is missing or empty is left out of the insert. ProcessClearingDocuments compares
    // all three with an equals sign, so a row in which one of them is NULL is stored but matches
    // no invoice.
    const TDomNode reporter = dom.SelectSingleNode(QStringLiteral("./ReportingDocument/ReporterID"));
    if (!reporter.IsNull() && !reporter.Text().isEmpty())
      insert.AddUnicodeStringField(QStringLiteral("ReporterID"), reporter.Text());
    const TDomNode invoice = dom.SelectSingleNode(QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceNumber"));
    if (!invoice.IsNull() && !invoice.Text().isEmpty())
      insert.AddUnicodeStringField(QStringLiteral("InvoiceNumber"), invoice.Text());
    const TDomNode date = dom.SelectSingleNode(QStringLiteral("./ReportingDocument/TransactionDate"));
    if (!date.IsNull() && !date.Text().isEmpty())
      insert.AddDateField(QStringLiteral("InvoiceDate"), StrToDateTimeByFormat(date.Text(), QStringLiteral("yyyy-mm-dd")));
    ExecuteWithParameter(Module, Module.GenericEngineWarehouseUpdate(), insert.GetQueryText(), QStringLiteral("pXML"), xml);
    LogMessage(QStringLiteral("Insertion of SAP clearing document in ClearingDocuments succeeded"));
    return true;
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("An exception occured when inserting the SAP clearing document in ClearingDocuments: ") +
               e.Message());
    return false;
  }
}

void TClearingDocuments::ProcessClearingDocuments(int StartDocumentID) {
  // Zero is accepted: the comparison below is strict, so a start of 0 takes in the documents from
  // ID 1 on.
  if (StartDocumentID < 0) {
    LogMessage(QStringLiteral("Error - Could not process clearing documents: StartDocumentID = ") +
               QString::number(StartDocumentID));
    return;
  }
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    // Only documents whose collection is still registered can be queued under its name; the
    // others stay parked rather than being deleted unqueued.
    QStringList ids;
    {
      TPooledQuery read(Module);
      TWarehouseQuery& found = read.Open(
          QStringLiteral("SELECT ClearingDocuments.ID FROM (((Documents INNER JOIN [Invoice Properties] ON Documents.ID = "
                         "[Invoice Properties].[Document ID]) INNER JOIN Companies ON Companies.ID = Documents.[User ID]) "
                         "INNER JOIN ClearingDocuments ON (") +
          SameTextIgnoringCase(QStringLiteral("[Invoice Properties].[Invoice Number]"),
                               QStringLiteral("ClearingDocuments.InvoiceNumber"), db) +
          QStringLiteral(") AND ([Invoice Properties].[Invoice Date] = ClearingDocuments.InvoiceDate) AND (") +
          SameTextIgnoringCase(QStringLiteral("Companies.Code"), QStringLiteral("ClearingDocuments.ReporterID"), db) +
          QStringLiteral(")) INNER JOIN ParentFiles ON ParentFiles.ID = ClearingDocuments.ParentDocumentID "
                         "WHERE Documents.ID > ") +
          QString::number(StartDocumentID));
      for (found.First(); !found.Eof(); found.Next()) {
        const QString id = found.FieldByName(QStringLiteral("ID")).AsString();
        // Two stored invoices with the same number, date and company code return one parked row
        // twice; IDs 4, 9, 4 become 4, 9.
        if (!ids.contains(id)) ids << id;
      }
    }
    // Without this return the list would be (), which SQL does not accept after IN.
    if (ids.isEmpty()) return;
    const QString list = u'(' + ids.join(QStringLiteral(", ")) + u')';
    TWarehouseTransaction transaction(Module);
    // Insert and delete work from the same fixed list, so a row parked after the read is in
    // neither and stays parked. The insert has to come first, as it reads the rows that the delete
    // removes.
    TPooledQuery(Module).Execute(
        QStringLiteral("INSERT INTO Inbox ([Document Name], XML, ParentDocumentID, ReporterName, ProcessedP, ProcessedV, "
                       "Owner) SELECT ParentFiles.Filename, ClearingDocuments.XML, ClearingDocuments.ParentDocumentID, "
                       "ClearingDocuments.ReporterName, ClearingDocuments.ProcessedP, ClearingDocuments.ProcessedV, "
                       "ClearingDocuments.Owner FROM ClearingDocuments INNER JOIN ParentFiles ON ParentFiles.ID = "
                       "ClearingDocuments.ParentDocumentID WHERE ClearingDocuments.ID IN ") +
        list);
    TPooledQuery(Module).Execute(QStringLiteral("DELETE FROM ClearingDocuments WHERE ClearingDocuments.ID IN ") + list);
    transaction.Commit();
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("Error while processing clearing documents. Exception error raised, with message : ") +
               e.Message());
  }
}
