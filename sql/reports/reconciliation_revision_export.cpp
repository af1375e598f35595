#include "sql/reports/reconciliation_revision_export.h"

#include "foundation/date_time.h"
#include "sql/report_amounts.h"

void TReconciliationToRevisionExport::ExportToRevision(QStringList& ExportData, TADOQuery& ExecutedQuery) {
  ExportData.clear();
  ExportData << QStringList{QStringLiteral("Datum van aankoop"),
                            QStringLiteral("Factuurnummer"),
                            QStringLiteral("Leverancier"),
                            QStringLiteral("Omschrijving"),
                            QStringLiteral("Identificatienummer"),
                            QStringLiteral("Grootboekrekening"),
                            QStringLiteral("Totaal bedrag factuur"),
                            QStringLiteral("Bedrag zonder BTW"),
                            QStringLiteral("BTW tarief"),
                            QStringLiteral("BTW op factuur"),
                            QStringLiteral("BTW verlegd"),
                            QStringLiteral("Aftrekbare BTW"),
                            QStringLiteral("Niet-aftrekbare BTW")}
                    .join(u'\t');
  ExecutedQuery.First();
  const int count = ExecutedQuery.RecordCount();
  for (int r = 0; r < count; ++r) {
    const auto text = [&](const char* name) { return ExecutedQuery.FieldByName(QLatin1String(name)).AsString(); };
    const auto number = [&](const char* name) { return ExecutedQuery.FieldByName(QLatin1String(name)).AsFloat(); };
    const TADOField date = ExecutedQuery.FieldByName(QStringLiteral("Invoice Date"));
    const double basis = number("Value Taxable Basis");
    const double vat = number("Value VAT");
    ExportData << QStringList{date.IsNull() ? QString()
                                            : SerialToDate(date.AsDateTime()).toString(QStringLiteral("dd-MM-yyyy")),
                              text("Invoice Number"),
                              text("SupplierName"),
                              text("Description"),
                              text("SupplierInvoiceNumber"),
                              text("AccountNumber"),
                              FormatAmount(basis + vat),
                              FormatAmount(basis),
                              FormatAmount(number("Applied VAT Rate")),
                              FormatAmount(vat),
                              FormatAmount(number("VATReversed")),
                              FormatAmount(number("Value Deductible VAT")),
                              FormatAmount(number("Value Non Deductible VAT"))}
                      .join(u'\t');
    ExecutedQuery.Next();
  }
}
