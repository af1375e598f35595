#include "warehouse/store/extrastat_rows.h"

#include "foundation/country.h"
#include "foundation/number_utils.h"
#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/stored_document_rows.h"

namespace {

using TExtrastatDetails = IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails;

// The commercial and statistical values of the first two ExtrastatDetailValues.
void AddDetailValues(TStoredDocumentRows& Rows, TInsertQuery& Insert, const std::shared_ptr<TExtrastatDetails>& Details) {
  const auto values = Details->ExtrastatDetailValues();
  if (values->Count() == 0)
    Rows.Refuse(QStringLiteral("At least one detail for Extrastat required (commercial value/statistical value)"));
  for (int i = 1; i <= 2 && i <= values->Count(); ++i) {
    const auto item = values->Items(i - 1);
    const QString suffix = i == 1 ? QString() : QStringLiteral(" 2");
    double commercial = 0;
    try {
      commercial = ChildNumber(item, "CommercialValue", [&] { return item->CommercialValue(); });
    } catch (const Exception&) {
      Rows.Refuse(QStringLiteral("Invalid value for CommercialValue"), QStringLiteral("CommercialValue"));
    }
    Insert.AddDoubleField(QStringLiteral("Commercial Value") + suffix, commercial, 2);
    if (!HasChildElement(item, "StatisticalValue")) continue;
    double statistical = 0;
    try {
      statistical = item->StatisticalValue();
    } catch (const Exception&) {
      Rows.Refuse(QStringLiteral("Invalid value for StatisticalValue"), QStringLiteral("StatisticalValue"));
    }
    Insert.AddDoubleField(QStringLiteral("Statistical Value") + suffix, statistical, 2);
  }
}

void InsertExtrastatLine(TStoredDocumentRows& Rows, const std::shared_ptr<TExtrastatDetails>& D, int ExtrastatID) {
  TInsertQuery insert(QStringLiteral("Extrastat Lines"), Rows.Module.GetDatabaseType());
  auto text = [&](const char* name) { return ChildElementText(D, QString::fromLatin1(name)); };
  insert.AddIntegerField(QStringLiteral("Extrastat ID"), ExtrastatID);
  AddTextWhenGiven(insert, D, "ExtrastatCode", "Extrastat Code", false);
  if (!text("AdditionalDescription").isEmpty())
    insert.AddStringField(QStringLiteral("Additional Description"), text("AdditionalDescription").left(195));
  if (!text("NationalityTransportMeans").isEmpty())
    insert.AddStringField(QStringLiteral("Nationality Transport Means"), text("NationalityTransportMeans").left(2));
  if (HasChildElement(D, "ModeOfTransport")) insert.AddIntegerField(QStringLiteral("Mode Of Transport"), D->ModeOfTransport());
  const struct {
    const char* element;
    const char* column;
  } places[] = {{"DeliveryConditions", "Delivery Condition"}, {"RegionDispatch", "Region Dispatch"},
                {"HarbourDispatch", "Harbour Dispatch"},     {"RegionArrival", "Region Arrival"},
                {"HarbourArrival", "Harbour Arrival"},       {"CountryOrigin", "Country Origin"}};
  for (const auto& p : places) AddTextWhenGiven(insert, D, p.element, p.column, false);
  if (HasChildElement(D, "Quantity1")) insert.AddDoubleField(QStringLiteral("Quantity1"), D->Quantity1(), 6);
  AddTextWhenGiven(insert, D, "Unit1", "Unit1", false);
  if (HasChildElement(D, "Quantity2")) {
    double quantity = 0;
    try {
      quantity = D->Quantity2();
    } catch (const Exception&) {
      Rows.Refuse(QStringLiteral("Invalid value for Quantity2"), QStringLiteral("Quantity2"));
    }
    insert.AddDoubleField(QStringLiteral("Quantity2"), quantity, 6);
  }
  AddTextWhenGiven(insert, D, "Unit2", "Unit2", false);
  AddTextWhenGiven(insert, D, "ServiceCode", "ServiceCode");
  insert.AddIntegerField(QStringLiteral("ItemType"), ChildValueOr(D, "ItemType", [&] { return D->ItemType(); }, 0));
  AddDetailValues(Rows, insert, D);
  insert.AddUnicodeStringField(QStringLiteral("CountryCustomsDeclaration"), text("CountryCustomsDeclaration"));
  if (HasChildElement(D, "InternalModeOfTransport"))
    insert.AddIntegerField(QStringLiteral("InternalModeOfTransport"), D->InternalModeOfTransport());
  for (const char* name : {"LineCountryDispatch", "LineCountryArrival", "EUCountryDispatch", "EUCountryArrival"})
    if (HasChildElement(D, name)) insert.AddUnicodeStringField(QString::fromLatin1(name), text(name));
  if (HasChildElement(D, "Container")) insert.AddIntegerField(QStringLiteral("ExtrastatContainer"), D->Container() ? 1 : 0);
  Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
}

}  // namespace

void WriteExtrastatRows(TStoredDocumentRows& Rows) {
  if (!HasChildElement(Rows.Root, "ExtrastatReturn")) return;
  const TDatabaseType db = Rows.Module.GetDatabaseType();
  const auto returns = Rows.Root->ExtrastatReturn();
  for (int t = 0; t < returns->Count(); ++t) {
    const auto element = returns->Items(t);
    auto text = [&](const char* name) { return ChildElementText(element, QString::fromLatin1(name)); };
    if (CodeToCountry(text("ExtrastatCountry"), laNoCountry) == laNoCountry) continue;
    TInsertQuery insert(QStringLiteral("Extrastat"), db);
    insert.AddIntegerField(QStringLiteral("Document ID"), Rows.DocumentID);
    insert.AddStringField(QStringLiteral("Extrastat Country"), text("ExtrastatCountry"));
    insert.AddIntegerField(QStringLiteral("Direction"), StrToInt(text("Direction")));
    insert.AddIntegerField(QStringLiteral("Transaction Type"), StrToInt(text("TransactionType")));
    insert.AddIntegerField(QStringLiteral("ProducedByInvoiceLineID"),
                           Rows.ProducingLineID([&] { return element->ProducedByInvoiceItem(); }));
    for (const char* name : {"EORINRPSI", "EORINRPSIAgent", "CustomsProcedureCode", "PreferentialTreatment", "VATNumberSupplier",
                             "VATNumberCustomer", "FiscalNumber", "StatisticalProcedure"})
      insert.AddUnicodeStringField(QString::fromLatin1(name), text(name));
    // The database numbers the row; its ID is the identity of this insert on this connection.
    Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
    const int extrastatID = Rows.ReadIdentity(QStringLiteral("Extrastat"));
    if (!HasChildElement(element, "ExtrastatDetails")) continue;
    const auto details = element->ExtrastatDetails();
    for (int i = 0; i < details->Count(); ++i) InsertExtrastatLine(Rows, details->Items(i), extrastatID);
  }
}
