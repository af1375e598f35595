#include "warehouse/store/reconciliation_rows.h"

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_utils.h"
#include "foundation/xml_text.h"
#include "sql/query.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/stored_document_rows.h"

#include <map>
#include <vector>

namespace {

using TVATReturn = IXMLReportingDocument_VATReturn;

// A box of the document with a known country and the invoice line (1-based) that produced it.
struct TLineBox {
  std::shared_ptr<TVATReturn> Box;
  QString Country;
  int Line = -1;
};

// The kind of a box as the box rows store it: 0 taxable basis, 1 VAT, -1 neither.
int BoxKind(const QString& BoxType) {
  const QChar first = BoxType.isEmpty() ? QChar() : BoxType[0];
  if (first == u'1' || first == u'B') return 0;
  if (first == u'2' || first == u'V') return 1;
  return -1;
}

QString BoxElement(const std::shared_ptr<TVATReturn>& Box) {
  return ReconciliationBoxElement(ChildElementText(Box, QStringLiteral("BoxName")),
                                  ChildNumber(Box, "BoxValue", [&] { return Box->BoxValue(); }),
                                  ChildElementText(Box, QStringLiteral("DeclarationType")));
}

// The k-th amount (0-based) of one of the line's number lists; 0 past its end.
double At(const std::shared_ptr<IXMLDoubleList>& List, int k) { return k < List->Count() ? List->Items(k) : 0.0; }

}  // namespace

QString ReconciliationBoxElement(const QString& BoxName, double BoxValue, const QString& DeclarationType) {
  return QStringLiteral("<Box Name=\"%1\" Value=\"%2\" DeclarationType=\"%3\"/>")
      .arg(EscapeXMLText(BoxName), QString::asprintf("%.6f", BoxValue), EscapeXMLText(DeclarationType));
}

void WriteReconciliationRows(TStoredDocumentRows& Rows) {
  const auto properties = ChildElementAs<IXMLReportingDocument_InvoiceProperties>(Rows.Root, QStringLiteral("InvoiceProperties"));
  if (!HasChildElement(properties, "InvoiceLines") || !HasChildElement(Rows.Root, "VATReturn")) return;
  const TDatabaseType db = Rows.Module.GetDatabaseType();

  // The boxes of each line; a box of an unknown country or naming no line belongs to none.
  std::vector<TLineBox> boxes;
  const auto list = Rows.Root->VATReturn();
  for (int i = 0; i < list->Count(); ++i) {
    const auto box = list->Items(i);
    const QString country = ChildElementText(box, QStringLiteral("VATReturnCountry"));
    if (CodeToCountry(country, laNoCountry) == laNoCountry) continue;
    const int line = ChildValueOr(box, "ProducedByInvoiceItem", [&] { return box->ProducedByInvoiceItem(); }, -1);
    if (line >= 1) boxes.push_back({box, country, line});
  }

  const auto values = properties->InvoiceValues();
  const auto lines = properties->InvoiceLines();
  // The boxes of each line in their order, gathered once: each line takes its own.
  std::map<int, std::vector<const TLineBox*>> boxesOfLine;
  for (const TLineBox& b : boxes) boxesOfLine[b.Line].push_back(&b);
  // A document without transaction date is checked at the current date, as its periods are.
  const bool dated = !ChildElementText(Rows.Root, QStringLiteral("TransactionDate")).isEmpty();
  TCompanyRecordStore companies(Rows.Module);
  for (int v = 1; v <= lines->Count(); ++v) {
    const auto own = boxesOfLine.find(v);
    if (own == boxesOfLine.end()) continue;
    QStringList countries;
    for (const TLineBox* b : own->second)
      if (!countries.contains(b->Country, Qt::CaseInsensitive)) countries << b->Country;
    const auto line = lines->Items(v - 1);
    const TDateTime transactionDate = dated ? Rows.TransactionDate : Now();
    for (const QString& c : countries) {
      QString basisBoxes, vatBoxes;
      for (const TLineBox* box : own->second) {
        const TLineBox& b = *box;
        if (b.Country != c) continue;
        const int kind = BoxKind(ChildElementText(b.Box, QStringLiteral("BoxType")));
        if (kind == 0) basisBoxes += BoxElement(b.Box);
        if (kind == 1) vatBoxes += BoxElement(b.Box);
      }
      const TCurrency currency = GetCountryCurrency(CodeToCountry(c, laNoCountry), transactionDate);
      int index = -1;
      for (int k = 0; k < 4 && k < values->Count() && index < 0; ++k)
        if (CodeToCurrency(ChildElementText(values->Items(k), QStringLiteral("Currency"))) == currency) index = k;
      if (index < 0) Rows.Refuse(QStringLiteral("Recon ledger cannot be created while there is no currency available for ") + c);

      TInsertQuery insert(QStringLiteral("Reconciliation"), db);
      insert.AddIntegerField(QStringLiteral("DocumentID"), Rows.DocumentID);
      insert.AddStringField(QStringLiteral("Country"), c);
      insert.AddStringField(QStringLiteral("ProducedByVATCode"), ChildElementText(line, QStringLiteral("LineVATCode")));
      const bool sale = ChildElementText(line, QStringLiteral("Flow")).compare(QLatin1String("OUT"), Qt::CaseInsensitive) == 0;
      insert.AddIntegerField(QStringLiteral("LedgerType"), sale ? 0 : 1);
      const auto supplier = companies.GetCompany(Rows.SupplierCompanyID);
      insert.AddUnicodeStringField(QStringLiteral("SupplierName"), supplier->Name);
      insert.AddUnicodeStringField(QStringLiteral("SupplierCountry"), supplier->Country);
      insert.AddUnicodeStringField(QStringLiteral("SupplierVATNumber"), Rows.SupplierVATNumber);
      const auto customer = companies.GetCompany(Rows.CustomerCompanyID);
      insert.AddUnicodeStringField(QStringLiteral("CustomerName"), customer->Name);
      insert.AddUnicodeStringField(QStringLiteral("CustomerCountry"), customer->Country);
      insert.AddUnicodeStringField(QStringLiteral("CustomerVATNumber"), Rows.CustomerVATNumber);
      insert.AddStringField(QStringLiteral("Currency"), ChildElementText(values->Items(index), QStringLiteral("Currency")));
      const auto exclVAT = line->ValueExclVAT();
      const auto vat = line->ValueVAT();
      const bool both = index < exclVAT->Count() && index < vat->Count();
      insert.AddDoubleField(QStringLiteral("Total"), both ? exclVAT->Items(index) + vat->Items(index) : 0.0, 4);
      insert.AddDoubleField(QStringLiteral("TaxableBasis"), At(exclVAT, index), 4);
      insert.AddDoubleField(QStringLiteral("VAT"), At(vat, index), 4);
      const bool deductible = !ChildElementText(line, QStringLiteral("ValueDeductibleVAT")).trimmed().isEmpty();
      insert.AddDoubleField(QStringLiteral("DeductibleVAT"), deductible ? At(line->ValueDeductibleVAT(), index) : 0.0, 4);
      insert.AddDoubleField(QStringLiteral("NonDeductibleVAT"), At(line->ValueNonDeductibleVAT(), index), 4);
      insert.AddDoubleField(QStringLiteral("ReversedVAT"), At(line->VATReversed(), index), 4);
      insert.AddUnicodeStringField(QStringLiteral("TaxableBasisBoxesXML"), basisBoxes);
      insert.AddUnicodeStringField(QStringLiteral("VATBoxesXML"), vatBoxes);
      Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
    }
  }
}
