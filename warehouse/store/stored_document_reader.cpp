#include "warehouse/store/stored_document_reader.h"

#include "foundation/country.h"
#include "foundation/error_codes.h"
#include "foundation/instance_name.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "reporting_document/binding/xml_number_text.h"
#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/stored_document_xml.h"

namespace {

// Reads the current row of a query by column name, in the dialect's spelling.
class TRowReader {
 public:
  TRowReader(const TADOQuery& Query, TDatabaseType Db) : q(Query), db(Db) {}
  TADOField Field(const char* Name) const { return q.FieldByName(TQueryField::FormatDataSetFieldName(QString::fromLatin1(Name), db)); }
  QString Text(const char* Name) const { return Field(Name).AsString(); }
  int Integer(const char* Name) const { return Field(Name).AsInteger(); }
  double Number(const char* Name) const { return Field(Name).AsFloat(); }
  TDateTime Date(const char* Name) const { return Field(Name).AsDateTime(); }
  // The value of a column read on its own: Fallback when the column cannot be read.
  template <class F>
  auto Or(F Read, decltype(Read()) Fallback) const -> decltype(Read()) {
    try {
      return Read();
    } catch (const Exception&) {
      return Fallback;
    }
  }

 private:
  const TADOQuery& q;
  TDatabaseType db;
};

// A statement on a pooled query; the query is closed when this ends, also on failure.
class TOpenQuery {
 public:
  TOpenQuery(TEngineWarehouseDataModule& Module, const QString& Statement) : q(Module.ExecuteQueryAndOpenDataSet(Statement)) {}
  ~TOpenQuery() { q->Close(); }
  TOpenQuery(const TOpenQuery&) = delete;
  TOpenQuery& operator=(const TOpenQuery&) = delete;
  TWarehouseQuery& operator*() const { return *q; }
  TWarehouseQuery* operator->() const { return q; }

 private:
  TWarehouseQuery* q;
};

// The column's text as a new document; a text that does not parse leaves it empty.
std::shared_ptr<TDomDocument> ExtraData(const QString& XML) {
  auto dom = std::make_shared<TDomDocument>();
  dom->LoadXml(XML);
  return dom;
}

}  // namespace

std::unique_ptr<TDocument> TStoredDocumentReader::GetDocumentData(int DocID, bool IncludeSituationData) {
  auto document = std::make_unique<TDocument>();
  const TDatabaseType db = Module.GetDatabaseType();
  TOpenQuery q(Module,
               QStringLiteral("SELECT ID, [User ID], VATCode, [Second VATCode], [Transaction Date], ParentDocumentID, ProcessingDate, "
                              "ReporterName, DatabaseVersion, OriginalTransactionDate, CorrectionDocumentType, ReportingDocumentType, "
                              "ClearingDate, ClearingDocumentNumber, DocumentMustBeCleared, ProcessedP, ProcessedV, OwnReference, Owner, "
                              "ClearingDocumentAmount, ClearingDocumentAccountInformation, ClearingDocumentPayementMethod, ClearingCurrency, "
                              "IncomingPostingDate, [UUID] ") +
                   (IncludeSituationData ? QStringLiteral(", [Situation Data], [SituationData] ") : QString()) +
                   QStringLiteral(" FROM Documents WHERE ID = ") + TQueryField::FormatQueryIntegerValue(DocID, db));
  if (q->IsEmpty()) return document;
  const TRowReader r(*q, db);
  TDocument& d = *document;
  d.DocumentID = r.Integer("ID");
  d.UserID = r.Integer("User ID");
  d.VATCode = r.Text("VATCode");
  d.SecondVATCode = r.Text("Second VATCode");
  d.TransactionDate = r.Date("Transaction Date");
  d.SituationDate = IncludeSituationData ? TStoredDocumentXML::GetSituationData(*q) : QString();
  d.ParentDocumentID = r.Integer("ParentDocumentID");
  d.ProcessingDate = r.Date("ProcessingDate");
  d.ReporterName = r.Text("ReporterName");
  d.DatabaseVersion = r.Integer("DatabaseVersion");
  d.OriginalTransactionDate = r.Date("OriginalTransactionDate");
  d.CorrectionDocumentType = r.Integer("CorrectionDocumentType");
  d.ReportingDocumentType = r.Integer("ReportingDocumentType");
  d.ClearingDate = r.Date("ClearingDate");
  d.ClearingDocumentNumber = r.Text("ClearingDocumentNumber");
  d.DocumentMustBeCleared = r.Integer("DocumentMustBeCleared");
  d.ProcessedProgram = r.Or([&] { return static_cast<TProgramType>(r.Integer("ProcessedP")); }, ptSXCL);
  d.ProcessedVersion = r.Or([&] { return r.Text("ProcessedV"); }, QStringLiteral("0.0.0.0"));
  d.OwnReference = r.Text("OwnReference");
  d.Owner = r.Or([&] { return r.Text("Owner").trimmed(); }, InstanceName());
  d.ClearingDocumentAmount = r.Number("ClearingDocumentAmount");
  d.ClearingDocumentAccountInformation = r.Text("ClearingDocumentAccountInformation");
  d.ClearingDocumentPayementMethod =
      r.Or([&] { return static_cast<TClearingDocumentPaymentMethod>(r.Integer("ClearingDocumentPayementMethod")); }, cdpmNone);
  d.ClearingCurrency = r.Or([&] { return r.Text("ClearingCurrency"); }, QString());
  d.IncommingPostingDate = r.Or([&] { return r.Date("IncomingPostingDate"); }, 0.0);
  d.UUID = r.Or([&] { return r.Text("UUID"); }, QString::fromLatin1(kZeroGUID));
  return document;
}

bool TStoredDocumentReader::GetInvoiceProperties(int DocumentID, TInvoiceProperties& Properties) {
  const TDatabaseType db = Module.GetDatabaseType();
  // A party without a Companies row (an unknown supplier or customer is stored as -1) leaves
  // its name and code empty; the header is read all the same.
  TOpenQuery q(Module,
               QStringLiteral(
                   "SELECT [Invoice Properties].[Invoice Number], [Invoice Properties].[Invoice Date], [Invoice Properties].Currency, "
                   "[Invoice Properties].[Total Value excl VAT], [Invoice Properties].[Total Value], [Invoice Properties].Commission, "
                   "[Invoice Properties].[Extra Currency], [Invoice Properties].[Total Value excl VAT 2], [Invoice Properties].[Total Value 2], "
                   "[Invoice Properties].[Commission 2], [Invoice Properties].[Currency3], [Invoice Properties].[Total Value excl VAT 3], "
                   "[Invoice Properties].[Total Value 3], [Invoice Properties].[Commission 3], [Invoice Properties].[VAT Number Used Customer], "
                   "[Invoice Properties].[DocumentType], [Invoice Properties].[ExchangeRateDate], [Invoice Properties].[ExchangeRateDateUsed], "
                   "[Invoice Properties].[SAPReferenceDocument], [Invoice Properties].[SAPDocumentType], "
                   "[Invoice Properties].[OriginalDocumentType], [Invoice Properties].[VAT Number Used By Customer], "
                   "[Invoice Properties].[VAT Number Used By Supplier], [Invoice Properties].[AutofatturaNumber], "
                   "[Invoice Properties].[SupplierInvoiceNumber], [Invoice Properties].[ExtraDocumentData], Companies_Supplier.Name AS "
                   "SupplierName, Companies_Customer.Name AS CustomerName, Companies_Supplier.Code AS SupplierCode, Companies_Customer.Code "
                   "AS CustomerCode FROM ([Invoice Properties] LEFT JOIN Companies AS Companies_Supplier ON Companies_Supplier.ID = "
                   "[Invoice Properties].[Supplier ID]) LEFT JOIN Companies AS Companies_Customer ON Companies_Customer.ID = "
                   "[Invoice Properties].[Customer ID] WHERE ((([Invoice Properties].[Document ID])=") +
                   TQueryField::FormatQueryIntegerValue(DocumentID, db) + QStringLiteral("))"));
  if (q->IsEmpty()) return false;
  const TRowReader r(*q, db);
  TInvoiceProperties& p = Properties;
  p.InvoiceNumber = r.Text("Invoice Number");
  p.InvoiceDate = r.Date("Invoice Date");
  p.Supplier = QStringLiteral("%1 (Code: %2)").arg(r.Text("SupplierName"), r.Text("SupplierCode"));
  p.Customer = QStringLiteral("%1 (Code: %2)").arg(r.Text("CustomerName"), r.Text("CustomerCode"));
  p.Currency = CodeToCurrency(r.Text("Currency"));
  p.Total = r.Number("Total Value");
  p.TotalExcl = r.Number("Total Value excl VAT");
  p.Commission = r.Number("Commission");
  p.CurrencyExtra = CodeToCurrency(r.Text("Extra Currency"));
  p.Total2 = r.Number("Total Value 2");
  p.TotelExcl2 = r.Number("Total Value excl VAT 2");
  p.Commission2 = r.Number("Commission 2");
  p.VATNumerUsedCustomer = r.Text("VAT Number Used Customer");
  p.DocumentType = r.Integer("DocumentType");
  p.OriginalDocumentType = r.Integer("OriginalDocumentType");
  p.ExchangeRateDate = r.Or([&] { return r.Date("ExchangeRateDate"); }, -1.0);
  p.ExchangeRateDateUsed = r.Or([&] { return r.Date("ExchangeRateDateUsed"); }, -1.0);
  p.CustomerVATNumberUsed = r.Text("VAT Number Used By Customer");
  p.SupplierVATNumberUsed = r.Text("VAT Number Used By Supplier");
  p.AutofatturaNumber = r.Text("AutofatturaNumber");
  p.SupplierInvoiceNumber = r.Text("SupplierInvoiceNumber");
  p.Currency3 = CodeToCurrency(r.Text("Currency3"));
  p.Total3 = r.Number("Total Value 3");
  p.TotelExcl3 = r.Number("Total Value excl VAT 3");
  p.Commission3 = r.Number("Commission 3");
  p.SAPReferenceDocument = r.Text("SAPReferenceDocument");
  p.SAPDocumentType = r.Text("SAPDocumentType");
  p.VATCodeUsed.clear();
  p.ExtraDocumentData = ExtraData(r.Text("ExtraDocumentData"));
  return true;
}

bool TStoredDocumentReader::GetBookingInformation(int DocumentID, std::vector<std::unique_ptr<TBookingInformation>>& aList) {
  const TDatabaseType db = Module.GetDatabaseType();
  TOpenQuery q(Module, QStringLiteral("SELECT BookingInformation.AccountNumber, BookingInformation.Description FROM [Invoice Properties] "
                                      "INNER JOIN BookingInformation ON [Invoice Properties].ID = BookingInformation.InvPropID WHERE "
                                      "[Invoice Properties].[Document ID] = ") +
                           TQueryField::FormatQueryIntegerValue(DocumentID, db));
  const TRowReader r(*q, db);
  for (q->First(); !q->Eof(); q->Next()) {
    auto booking = std::make_unique<TBookingInformation>();
    booking->AccountNumber = r.Text("AccountNumber");
    booking->Description = r.Text("Description");
    aList.push_back(std::move(booking));
  }
  return !q->IsEmpty();
}

void TStoredDocumentReader::GetInvoiceLines(int DocID, std::vector<std::unique_ptr<TInvoiceLine>>& InvoiceLinesList) {
  InvoiceLinesList.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TOpenQuery q(Module, QStringLiteral("SELECT [Invoice Lines].* FROM [Invoice Properties] INNER JOIN [Invoice Lines] ON [Invoice Properties].ID "
                                      "= [Invoice Lines].[Invoice properties ID] WHERE ((([Invoice Properties].[Document ID])=") +
                           TQueryField::FormatQueryIntegerValue(DocID, db) + QStringLiteral("))"));
  const TRowReader r(*q, db);
  for (q->First(); !q->Eof(); q->Next()) {
    auto l = std::make_unique<TInvoiceLine>();
    l->ID = r.Integer("ID");
    l->InvoicePropertiesID = r.Integer("Invoice properties ID");
    l->Description = r.Text("Description");
    const struct {
      const char* column;
      double* values[3];
    } amounts[] = {
        {"Value Excl VAT", {&l->ValueExclVAT, &l->ValueExclVAT2, &l->ValueExclVAT3}},
        {"Value Taxable Basis", {&l->ValueTaxableBasis, &l->ValueTaxableBasis2, &l->ValueTaxableBasis3}},
        {"Value VAT", {&l->ValueVAT, &l->ValueVAT2, &l->ValueVAT3}},
        {"Value Deductible VAT", {&l->ValueDeductibleVAT, &l->ValueDeductibleVAT2, &l->ValueDeductibleVAT3}},
        {"Value Non Deductible VAT", {&l->ValueNonDeductibleVAT, &l->ValueNonDeductibleVAT2, &l->ValueNonDeductibleVAT3}},
    };
    for (const auto& a : amounts) {
      *a.values[0] = r.Number(a.column);
      *a.values[1] = q->FieldByName(QLatin1String(a.column) + QStringLiteral(" 2")).AsFloat();
      *a.values[2] = q->FieldByName(QLatin1String(a.column) + QStringLiteral(" 3")).AsFloat();
    }
    l->AppliedVATRate = r.Number("Applied VAT Rate");
    l->AppliedVATCode = r.Text("Applied VAT Code");
    l->CountryAppliedVATRate = r.Text("Country Applied VAT Rate");
    l->ExemptionReason = r.Text("Exemption Reason");
    l->GoodType = r.Text("GoodType");
    l->ItemType = r.Text("ItemType");
    l->TransactionType = r.Text("TransactionType");
    l->VATReversed = r.Number("VATReversed");
    l->VATReversed2 = r.Number("VATReversed2");
    l->VATReversed3 = r.Number("VATReversed3");
    l->LineVATCode = r.Text("LineVATCode");
    l->AccountNumber = r.Text("AccountNumber");
    l->AccountNumberVAT = r.Text("AccountNumberVAT");
    l->AccountNumberDeductVAT = r.Text("AccountNumberDeductVAT");
    l->AccountNumberNonDeductVAT = r.Text("AccountNumberNonDeductVAT");
    l->AccountNumberReversedVAT = r.Text("AccountNumberReversedVAT");
    l->ServiceCode = r.Text("ServiceCode");
    l->ReferenceInvoiceNumber = r.Text("ReferenceInvoiceNumber");
    l->ReferenceInvoiceDate = r.Date("ReferenceInvoiceDate");
    l->GenericVATCode = r.Text("GenericVATCode");
    l->ReferenceTaxableBasis = r.Number("ReferenceTaxableBasis");
    l->ReferenceVAT = r.Number("ReferenceVAT");
    l->TransactionID = r.Integer("TransactionID");
    l->CountryMainTransaction = r.Text("CountryMainTransaction");
    l->ExtraDocumentData = ExtraData(r.Text("ExtraDocumentData"));
    InvoiceLinesList.push_back(std::move(l));
  }
}

void TStoredDocumentReader::GetVATReturnBoxes(int DocumentID, TCountry HCountry, QStringList* Boxes) {
  if (!Boxes) return;
  Boxes->clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TOpenQuery q(Module, QStringLiteral("Select * From [VAT Returns] Where ([Document ID]=") + QString::number(DocumentID) +
                           QStringLiteral(") And (Country=") + TQueryField::FormatQueryStringValue(CountryToReportingCode(HCountry), db) +
                           QStringLiteral(")"));
  const TRowReader r(*q, db);
  for (q->First(); !q->Eof(); q->Next()) {
    QString name = r.Text("Box Name");
    const QString value = FloatToXMLText(r.Number("Box Value"));
    if (name.startsWith(u'+') || name.startsWith(u'-')) name.remove(0, 1);
    const int type = r.Integer("Box Type");
    if (type == btTaxableBasis) *Boxes << name + u'=' + value;
    if (type == btVAT) *Boxes << QStringLiteral("b") + name + u'=' + value;
  }
}

void TStoredDocumentReader::GetVATReturnBoxesForDocument(int DocumentID, std::vector<std::unique_ptr<TVATReturnRecord>>* VATRetBoxes) {
  if (!VATRetBoxes) return;
  VATRetBoxes->clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TOpenQuery q(Module, QStringLiteral("SELECT * FROM [VAT Returns] WHERE ([Document ID] = ") +
                           TQueryField::FormatQueryIntegerValue(DocumentID, db) + QStringLiteral(") ") + QStringLiteral("ORDER BY Country "));
  const TRowReader r(*q, db);
  for (q->First(); !q->Eof(); q->Next()) {
    auto box = std::make_unique<TVATReturnRecord>();
    box->Country = CodeToCountry(r.Text("Country"), laNoCountry);
    box->BoxName = r.Text("Box Name");
    box->BoxValue = r.Number("Box Value");
    box->BoxType = static_cast<TVATReturnBoxType>(r.Integer("Box Type"));
    box->BoxTimeType = static_cast<TVATReturnPeriodTimeType>(r.Integer("DeclarationType"));
    box->ProducedByVATCode = r.Text("ProducedByVATCode");
    box->ProducedByInvoiceLineID = r.Integer("ProducedByInvoiceLineID");
    VATRetBoxes->push_back(std::move(box));
  }
}

void TStoredDocumentReader::RefuseRecordType(TRecordType ReportingType, const char* Procedure) {
  const QString text = QStringLiteral("ReportingType %1 not yet supported in procedure '%2'")
                           .arg(static_cast<int>(ReportingType))
                           .arg(QLatin1String(Procedure));
  TMessageDialogRequest request;
  request.Text = text;
  ShowMessageDialog(request);
  LogMessage(QStringLiteral(" - !! - ") + text);
  throw Exception(text);
}

void TStoredDocumentReader::GetReportingRecord(int RecordID, TRecordType ReportingType, TReportingRecord& ARecord) {
  if (ReportingType != rtLeger) RefuseRecordType(ReportingType, "GetReportingRecord");
  const TDatabaseType db = Module.GetDatabaseType();
  TOpenQuery q(Module, QStringLiteral("Select * From [Ledgers] Where (ID = ") + QString::number(RecordID) + QStringLiteral(")"));
  if (q->IsEmpty()) throw Exception(QStringLiteral("No valid reporting record, ID = ") + QString::number(RecordID));
  const TRowReader r(*q, db);
  ARecord.DocumentID = r.Integer("Document ID");
  ARecord.Country = CodeToCountry(r.Text("Country"), laNoCountry);
  auto* ledger = dynamic_cast<TLedgerRecord*>(&ARecord);
  if (!ledger) throw Exception(QStringLiteral("Invalid class typecast"));
  // The column holds the ledger type's ordinal plus one.
  ledger->LedgerType = static_cast<TLedgerReportType>(r.Integer("Ledger Type") - 1);
  const QString sequence = r.Text("SequenceNumberToUse");
  ledger->DocumentNumber = sequence.isEmpty() ? r.Text("Document Number") : sequence;
  ledger->ECommerceCountry = CodeToCountry(r.Text("ECommerce Country"), laNoCountry);
}

void TStoredDocumentReader::GetRecordIDsForDocument(int DocumentID, TRecordType ReportingType, int Parameter, std::vector<int>& RecordIDs) {
  if (ReportingType != rtLeger) RefuseRecordType(ReportingType, "GetRecordIDsForDocument");
  TOpenQuery q(Module, QStringLiteral("Select ID From [Ledgers] Where ([Document ID] = ") + QString::number(DocumentID) +
                           QStringLiteral(") And ([Ledger Type]=") + QString::number(Parameter) + QStringLiteral(")"));
  RecordIDs.clear();
  for (q->First(); !q->Eof(); q->Next()) RecordIDs.push_back(q->Fields(0).AsInteger());
}

bool TStoredDocumentReader::GetClearingInfo(int DocumentID, TClearingDocumentData& aClearingDocumentData) {
  const TDatabaseType db = Module.GetDatabaseType();
  TOpenQuery q(Module, QStringLiteral("SELECT [User ID], [Transaction Date], ClearingDate, ClearingDocumentNumber, ClearingDocumentAmount, "
                                      "ClearingDocumentAccountInformation, ClearingDocumentPayementMethod, ClearingCurrency FROM "
                                      "[Documents] WHERE ID = ") +
                           TQueryField::FormatQueryIntegerValue(DocumentID, db));
  if (q->IsEmpty()) return false;
  const TRowReader r(*q, db);
  TClearingDocumentData& d = aClearingDocumentData;
  d.DocumentDate = r.Date("Transaction Date");
  d.ClearingDocumentNumber = r.Text("ClearingDocumentNumber");
  d.ClearingDocumentDate = r.Date("ClearingDate");
  d.ClearingAmount = r.Number("ClearingDocumentAmount");
  d.AccountInformation = r.Text("ClearingDocumentAccountInformation");
  const TADOField method = r.Field("ClearingDocumentPayementMethod");
  bool ok = false;
  const int ordinal = method.AsString().toInt(&ok);
  if (ok && ordinal >= cdpmNone && ordinal <= cdpmCheque) d.PaymentMethod = static_cast<TClearingDocumentPaymentMethod>(ordinal);
  d.ClearingCurrency = CodeToCurrency(r.Text("ClearingCurrency"));
  return true;
}

QString TStoredDocumentReader::GetUUID(int DocumentID) {
  TOpenQuery q(Module, QStringLiteral("SELECT [UUID] FROM [Documents] WHERE [ID] = ") +
                           TQueryField::FormatQueryIntegerValue(DocumentID, Module.GetDatabaseType()));
  if (q->IsEmpty() || q->Fields(0).IsNull()) return QString::fromLatin1(kZeroGUID);
  return q->Fields(0).AsString();
}
