#include "warehouse/store/intrastat_rows.h"

#include "foundation/country.h"
#include "foundation/language.h"
#include "foundation/number_utils.h"
#include "foundation/transaction_types.h"
#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/document_store.h"
#include "warehouse/store/stored_document_rows.h"

#include <algorithm>
#include <iterator>

namespace {

using TIntrastatReturn = IXMLReportingDocument_IntrastatReturn;

QString Numbered(const char* Name, int i, const char* Separator) {
  return i == 1 ? QString::fromLatin1(Name) : QString::fromLatin1(Name) + QLatin1String(Separator) + QString::number(i);
}

// Quantity2 of a goods line, when it is given; a text that is no number refuses the document.
void AddQuantity2(TStoredDocumentRows& Rows, TInsertQuery& Insert, const std::shared_ptr<IXMLIntrastatDetail>& Detail,
                  bool OnlyWithText) {
  if (!HasChildElement(Detail, "Quantity2")) return;
  if (OnlyWithText && ChildElementText(Detail, QStringLiteral("Quantity2")).isEmpty()) return;
  double value = 0;
  try {
    value = Detail->Quantity2();
  } catch (const Exception&) {
    Rows.Refuse(QStringLiteral("Invalid value for Quantity2"), QStringLiteral("Quantity2"));
  }
  Insert.AddDoubleField(QStringLiteral("Quantity2"), value, 6);
}

// The value columns of the first three DetailValues of an invoice line's goods data: each
// child present is read in the engine's number format and must hold a number.
void AddInvoiceLineDetailValues(TStoredDocumentRows& Rows, TInsertQuery& Insert, const std::shared_ptr<IXMLIntrastatDetail>& Detail) {
  const auto values = Detail->DetailValues();
  const struct {
    const char* element;
    const char* column;
    const char* separator;
  } children[] = {{"CommercialValue", "Commercial Value", " "},
                  {"StatisticalValue", "Statistical Value", " "},
                  {"HireWorkValue", "HireWorkValue", ""}};
  for (int i = 1; i <= 3 && i <= values->Count(); ++i) {
    const auto item = values->Items(i - 1);
    for (const auto& c : children) {
      if (!HasChildElement(item, c.element)) continue;
      double value = 0;
      if (!TryStrToFloat(ChildElementText(item, QString::fromLatin1(c.element)), value))
        Rows.Refuse(QStringLiteral("Invalid value for ") + QLatin1String(c.element), QString::fromLatin1(c.element));
      Insert.AddDoubleField(Numbered(c.column, i, c.separator), value, 2);
    }
  }
}

// The value columns of the first three DetailValues of an IntrastatDetails element.
void AddReturnDetailValues(TStoredDocumentRows& Rows, TInsertQuery& Insert, const std::shared_ptr<IXMLIntrastatDetail>& Detail) {
  const auto values = Detail->DetailValues();
  if (values->Count() == 0)
    Rows.Refuse(QStringLiteral("At least one detail for intrastat required (commercial value/statistical value)"));
  for (int i = 1; i <= 3 && i <= values->Count(); ++i) {
    const auto item = values->Items(i - 1);
    double commercial = 0;
    try {
      commercial = ChildNumber(item, "CommercialValue", [&] { return item->CommercialValue(); });
    } catch (const Exception&) {
      Rows.Refuse(QStringLiteral("Invalid value for CommercialValue"), QStringLiteral("CommercialValue"));
    }
    Insert.AddDoubleField(Numbered("Commercial Value", i, " "), commercial, 2);
    if (!item->HasChildNodes()) continue;
    if (HasChildElement(item, "StatisticalValue"))
      Insert.AddDoubleField(Numbered("Statistical Value", i, " "), item->StatisticalValue(), 2);
    if (HasChildElement(item, "HireWorkValue"))
      Insert.AddDoubleField(Numbered("HireWorkValue", i, ""), item->HireWorkValue(), 2);
  }
}

void AddRegionsAndHarbours(TInsertQuery& Insert, const std::shared_ptr<IXMLNode>& Detail) {
  AddTextWhenGiven(Insert, Detail, "RegionDispatch", "Region Dispatch");
  AddTextWhenGiven(Insert, Detail, "HarbourDispatch", "Harbour Dispatch");
  AddTextWhenGiven(Insert, Detail, "RegionArrival", "Region Arrival");
  AddTextWhenGiven(Insert, Detail, "HarbourArrival", "Harbour Arrival");
}

// One goods line of an invoice line, not yet linked to an Intrastat row.
void InsertInvoiceLineGoodsLine(TStoredDocumentRows& Rows, const std::shared_ptr<IXMLIntrastatDetail>& D, int LineID) {
  TInsertQuery insert(QStringLiteral("Intrastat Lines"), Rows.Module.GetDatabaseType());
  insert.AddIntegerField(QStringLiteral("Intrastat ID"), -1);
  const QString code = ChildElementText(D, QStringLiteral("IntrastatCode"));
  insert.AddUnicodeStringField(QStringLiteral("Intrastat Code"), code.isEmpty() ? QStringLiteral(" ") : NormalizeGoodsCode(code).left(8));
  QString description = ChildElementText(D, QStringLiteral("AdditionalDescription"));
  description.remove(u'"');
  if (description.isEmpty()) description = QStringLiteral(" ");
  insert.AddUnicodeStringField(QStringLiteral("Additional Description"), description.left(195));
  insert.AddDoubleField(QStringLiteral("Quantity1"), ChildNumber(D, "Quantity1", [&] { return D->Quantity1(); }), 6);
  const QString unit1 = ChildElementText(D, QStringLiteral("Unit1"));
  insert.AddUnicodeStringField(QStringLiteral("Unit1"), unit1.isEmpty() ? QStringLiteral("kg") : unit1);
  AddQuantity2(Rows, insert, D, true);
  if (HasChildElement(D, "Unit2")) insert.AddUnicodeStringField(QStringLiteral("Unit2"), ChildElementText(D, QStringLiteral("Unit2")));
  AddInvoiceLineDetailValues(Rows, insert, D);
  AddRegionsAndHarbours(insert, D);
  if (HasChildElement(D, "ModeOfTransport"))
    insert.AddIntegerField(QStringLiteral("Mode Of Transport"), ChildValueOr(D, "ModeOfTransport", [&] { return D->ModeOfTransport(); }, 0));
  const QString delivery = ChildElementText(D, QStringLiteral("DeliveryConditions"));
  if (delivery.size() > 3) Rows.Refuse(QStringLiteral("Invalid Delivery Condition, maximum length is 3."));
  if (!delivery.isEmpty()) insert.AddUnicodeStringField(QStringLiteral("Delivery Condition"), delivery);
  AddTextWhenGiven(insert, D, "CountryOrigin", "Country Origin");
  AddTextWhenGiven(insert, D, "DataReferenceDocument", "DataReferenceDocument", false);
  AddTextWhenGiven(insert, D, "DataReferenceDocumentLine", "DataReferenceDocumentLine", false);
  AddTextWhenGiven(insert, D, "ServiceCode", "ServiceCode");
  AddTextWhenGiven(insert, D, "NationalityTransportVehicle", "NationalityTransportVehicle");
  insert.AddIntegerField(QStringLiteral("ItemType"), ChildValueOr(D, "ItemType", [&] { return D->ItemType(); }, 0));
  insert.AddIntegerField(QStringLiteral("Invoice Line ID"), LineID);
  Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
}

// One goods line of an IntrastatDetails element, under its Intrastat row.
void InsertReturnGoodsLine(TStoredDocumentRows& Rows, const std::shared_ptr<IXMLIntrastatDetail>& D, int IntrastatID) {
  TInsertQuery insert(QStringLiteral("Intrastat Lines"), Rows.Module.GetDatabaseType());
  insert.AddIntegerField(QStringLiteral("Intrastat ID"), IntrastatID);
  AddTextWhenGiven(insert, D, "IntrastatCode", "Intrastat Code");
  const QString description = ChildElementText(D, QStringLiteral("AdditionalDescription"));
  if (!description.isEmpty()) insert.AddUnicodeStringField(QStringLiteral("Additional Description"), description.left(195));
  if (HasChildElement(D, "ModeOfTransport"))
    insert.AddIntegerField(QStringLiteral("Mode Of Transport"), ChildValueOr(D, "ModeOfTransport", [&] { return D->ModeOfTransport(); }, 1));
  AddTextWhenGiven(insert, D, "DeliveryConditions", "Delivery Condition");
  AddRegionsAndHarbours(insert, D);
  AddTextWhenGiven(insert, D, "CountryOrigin", "Country Origin");
  AddTextWhenGiven(insert, D, "DataReferenceDocument", "DataReferenceDocument", false);
  AddTextWhenGiven(insert, D, "DataReferenceDocumentLine", "DataReferenceDocumentLine", false);
  AddTextWhenGiven(insert, D, "ServiceCode", "ServiceCode");
  insert.AddIntegerField(QStringLiteral("ItemType"), ChildValueOr(D, "ItemType", [&] { return D->ItemType(); }, 0));
  if (HasChildElement(D, "Quantity1")) insert.AddDoubleField(QStringLiteral("Quantity1"), D->Quantity1(), 6);
  AddTextWhenGiven(insert, D, "Unit1", "Unit1");
  AddQuantity2(Rows, insert, D, false);
  AddTextWhenGiven(insert, D, "Unit2", "Unit2");
  AddReturnDetailValues(Rows, insert, D);
  AddTextWhenGiven(insert, D, "NationalityTransportVehicle", "NationalityTransportVehicle");
  Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
}

// The line an IntrastatReturn element names by its position; -1 when that cannot be read.
int NamedLinePosition(const std::shared_ptr<TIntrastatReturn>& Return) {
  return ChildValueOr(Return, "ProducedByInvoiceItem", [&] { return Return->ProducedByInvoiceItem(); }, -1);
}

}  // namespace

void WriteInvoiceLineIntrastatRows(TStoredDocumentRows& Rows, int Index) {
  const auto properties = std::dynamic_pointer_cast<IXMLReportingDocument_InvoiceProperties>(Rows.Properties());
  const auto line = properties->InvoiceLines()->Items(Index);
  const auto data = ChildElementAs<IXMLIntrastatDetail>(line, QStringLiteral("IntrastatData"));
  if (!data || !data->HasChildNodes()) return;
  // The returns are read for the first line with Intrastat data; each line then finds its own.
  if (!Rows.IntrastatReturnsByLine) {
    TStoredDocumentRows::TIntrastatReturnsByLine byLine;
    if (HasChildElement(Rows.Root, "IntrastatReturn")) {
      const auto returns = Rows.Root->IntrastatReturn();
      for (int t = 0; t < returns->Count(); ++t) {
        const int named = NamedLinePosition(returns->Items(t));
        (named == -1 ? byLine.NamingNone : byLine.Named[named]).push_back(t);
      }
    }
    Rows.IntrastatReturnsByLine = std::move(byLine);
  }
  // The returns of the line in their order: those that name it and those that name none.
  const int position = Index + 1;
  static const std::vector<int> kNone;
  const auto named = Rows.IntrastatReturnsByLine->Named.find(position);
  const std::vector<int>& own = named == Rows.IntrastatReturnsByLine->Named.end() ? kNone : named->second;
  const std::vector<int>& every = Rows.IntrastatReturnsByLine->NamingNone;
  std::vector<int> returns;
  std::merge(own.begin(), own.end(), every.begin(), every.end(), std::back_inserter(returns));
  for (const int t : returns) {
    InsertInvoiceLineGoodsLine(Rows, data, Rows.InvoiceLineIDs[Index]);
    Rows.InvoiceLineIntrastatRows.push_back({Rows.ReadIdentity(QStringLiteral("Intrastat Lines")), t});
  }
}

void WriteIntrastatRows(TStoredDocumentRows& Rows) {
  if (!HasChildElement(Rows.Root, "IntrastatReturn")) return;
  const TDatabaseType db = Rows.Module.GetDatabaseType();
  const auto properties = std::dynamic_pointer_cast<IXMLReportingDocument_InvoiceProperties>(Rows.Properties());
  // The document's own Intrastat data, when it has any, stand for every return element.
  std::shared_ptr<IXMLNode> documentData = properties ? properties->FindChildNode(QStringLiteral("IntrastatDocumentData")) : nullptr;
  if (documentData && !documentData->HasChildNodes()) documentData = nullptr;
  const auto returns = Rows.Root->IntrastatReturn();
  for (int t = 0; t < returns->Count(); ++t) {
    const auto element = returns->Items(t);
    const QString country = ChildElementText(element, QStringLiteral("IntrastatCountry"));
    if (CodeToCountry(country, laNoCountry) == laNoCountry) continue;
    const std::shared_ptr<IXMLNode> source = documentData ? documentData : std::static_pointer_cast<IXMLNode>(element);
    auto sourceText = [&](const char* name) { return TDocumentStore::GetChildNodeText(source, QString::fromLatin1(name)); };

    TInsertQuery insert(QStringLiteral("Intrastat"), db);
    insert.AddIntegerField(QStringLiteral("Document ID"), Rows.DocumentID);
    insert.AddUnicodeStringField(QStringLiteral("Country"), country);
    // The return's own flow; without one, the flow the sender gave in the document's Intrastat
    // data, for which auto-fill makes no copy.
    const std::shared_ptr<IXMLNode> flowSource =
        !HasChildElement(element, "ReportingType") && HasChildElement(documentData, "ReportingType")
            ? documentData
            : std::static_pointer_cast<IXMLNode>(element);
    const TIntrastatReportType reportType =
        StrToIntrastatReportType(ChildElementText(flowSource, QStringLiteral("ReportingType")));
    insert.AddIntegerField(QStringLiteral("Reporting Type"), reportType == it_Sales ? 1 : 2);
    // A missing or unknown code is refused by name; the reading's own exception carries only
    // the code, which says nothing when there is none.
    const QString transactionType = sourceText("TransactionType");
    TTransactionType type = tt11;
    try {
      type = StrToTransactionType(transactionType, 1, false);
    } catch (const EInvalidTransactionType&) {
      Rows.Refuse(QStringLiteral("Invalid value for TransactionType"), QStringLiteral("TransactionType"), transactionType);
    }
    insert.AddIntegerField(QStringLiteral("Transaction Type"), static_cast<int>(type));
    insert.AddUnicodeStringField(QStringLiteral("AdditionalTransactionType"), sourceText("AdditionalTransactionType"));
    const struct {
      const char* element;
      const char* column;
    } texts[] = {{"CountryDispatch", "Country Dispatch"},
                 {"CountryArrival", "Country Arrival"},
                 {"VATNumberSupplier", "VAT Number Supplier"},
                 {"VATNumberCustomer", "VAT Number Customer"},
                 {"FiscalNumber", "Fiscal Number"}};
    for (const auto& text : texts)
      if (!sourceText(text.element).isEmpty()) insert.AddUnicodeStringField(QString::fromLatin1(text.column), sourceText(text.element));
    insert.AddIntegerField(QStringLiteral("ProducedByInvoiceLineID"), Rows.InvoiceLineIDAt(NamedLinePosition(element)));
    // The database numbers the row; its ID is the identity of this insert on this connection.
    Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
    const int intrastatID = Rows.ReadIdentity(QStringLiteral("Intrastat"));

    // The goods lines that the invoice lines wrote for this element belong to it.
    bool linked = false;
    for (const TInvoiceLineIntrastatRow& row : Rows.InvoiceLineIntrastatRows) {
      if (row.ReturnIndex != t) continue;
      TUpdateQuery update(QStringLiteral("Intrastat Lines"), db);
      update.AddIntegerField(QStringLiteral("Intrastat ID"), intrastatID);
      update.AddIntegerCondition(QStringLiteral("ID"), row.ID);
      Rows.Insert(update, Rows.Module.GenericEngineWarehouseUpdate());
      linked = true;
    }
    if (linked) continue;
    if (element->FindChildNode(QStringLiteral("IntrastatDetails"))) {
      const auto details = element->IntrastatDetails();
      for (int i = 0; i < details->Count(); ++i) InsertReturnGoodsLine(Rows, details->Items(i), intrastatID);
    }
  }
}
