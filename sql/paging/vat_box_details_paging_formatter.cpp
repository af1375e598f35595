#include "sql/paging/vat_box_details_paging_formatter.h"

#include "sql/query_field.h"
#include "sql/report_amounts.h"

void TVATBoxDetailsPagingFormatter::SetPropertyValue(const QString&, const QVariant&) {}

void TVATBoxDetailsPagingFormatter::FormatPage(TADOQuery& ExecutedQuery, QStringList& PagingResults,
                                               TDatabaseType DBType, QChar FieldDelimiter) {
  const QString d(FieldDelimiter);
  PagingResults << QStringLiteral("Box [%1]").arg(VATBox);
  PagingResults << QStringList{QStringLiteral("Invoice Nr"),      QStringLiteral("Currency"),
                               QStringLiteral("Total excl. VAT"), QStringLiteral("Total value"),
                               QStringLiteral("Box value"),       QStringLiteral("VATCode"),
                               QStringLiteral("Currency 2"),      QStringLiteral("Total excl. VAT 2"),
                               QStringLiteral("Total value 2"),   QStringLiteral("Company code")}
                       .join(d);
  // Column positions are looked up once; the values of each row are then read by position.
  const auto column = [&](const char* name) {
    const TADOField f = ExecutedQuery.FieldByName(TQueryField::FormatDataSetFieldName(QLatin1String(name), DBType));
    return ExecutedQuery.FieldNames().indexOf(f.FieldName());
  };
  ExecutedQuery.First();
  const int count = ExecutedQuery.RecordCount();
  if (count == 0) return;
  const int currency = column("Currency"), exclVAT = column("Value excl VAT"), vat = column("Value VAT"),
            extraCurrency = column("Extra Currency"), exclVAT2 = column("Value excl VAT 2"),
            vat2 = column("Value VAT 2"), companyCode = column("Company Code"),
            producedBy = column("ProducedByVATCode"), vatCode = column("VATCode"),
            invoiceNumber = column("Invoice Number"), boxValue = column("Box Value");
  PagingResults.reserve(PagingResults.size() + count);
  QString line;
  for (int r = 0; r < count; ++r) {
    QString code = ExecutedQuery.Fields(producedBy).AsString();
    if (code.isEmpty()) code = ExecutedQuery.Fields(vatCode).AsString();
    const double excl = ExecutedQuery.Fields(exclVAT).AsFloat();
    const double excl2 = ExecutedQuery.Fields(exclVAT2).AsFloat();
    line.clear();
    line.reserve(160);
    line += u'\'';
    line += ExecutedQuery.Fields(invoiceNumber).AsString();
    line += u'\'';
    line += FieldDelimiter;
    line += ExecutedQuery.Fields(currency).AsString();
    line += FieldDelimiter;
    AppendAmount(line, excl);
    line += FieldDelimiter;
    AppendAmount(line, excl + ExecutedQuery.Fields(vat).AsFloat());
    line += FieldDelimiter;
    AppendAmount(line, ExecutedQuery.Fields(boxValue).AsFloat());
    line += FieldDelimiter;
    line += code;
    line += FieldDelimiter;
    line += ExecutedQuery.Fields(extraCurrency).AsString();
    line += FieldDelimiter;
    AppendAmount(line, excl2);
    line += FieldDelimiter;
    AppendAmount(line, excl2 + ExecutedQuery.Fields(vat2).AsFloat());
    line += FieldDelimiter;
    line += ExecutedQuery.Fields(companyCode).AsString();
    PagingResults << line;
    ExecutedQuery.Next();
  }
}

void TVATBoxDetailsPagingFormatter::FormatSummationRow(TADOQuery* ExecutedQuery, QStringList& PagingResults,
                                                       TDatabaseType DBType, QChar FieldDelimiter) {
  if (!ExecutedQuery || ExecutedQuery->RecordCount() == 0) return;
  const QString field = TQueryField::FormatDataSetFieldName(QStringLiteral("Box Value"), DBType);
  double sum = 0;
  ExecutedQuery->First();
  for (int r = 0; r < ExecutedQuery->RecordCount(); ++r) {
    sum += ExecutedQuery->FieldByName(field).AsFloat();
    ExecutedQuery->Next();
  }
  PagingResults << QStringLiteral("Total: ") + QString(4, FieldDelimiter) + FormatAmount(sum);
}
