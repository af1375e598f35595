#include "sql/paging/reconciliation_paging_formatter.h"

#include <algorithm>

#include "foundation/delimited_text.h"
#include "foundation/number_utils.h"
#include "foundation/reporting_types.h"
#include "foundation/transaction_types.h"
#include "platform/xml_dom.h"
#include "sql/report_amounts.h"

namespace {

// Only the letters a to z become A to Z.
QString AsciiUpper(const QString& text) {
  QString r = text;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

QString DayOrEmpty(const TADOField& field) {
  if (field.IsNull()) return QString();
  return SerialToDate(field.AsDateTime()).toString(QStringLiteral("dd-MM-yyyy"));
}

void AppendLabels(std::vector<TReconciliationPagingFormatter::TBoxColumn>& boxes, const QVariant& value) {
  for (const QString& label : value.toStringList()) boxes.push_back({label, TBoxTotal()});
}

void SortColumns(std::vector<TReconciliationPagingFormatter::TBoxColumn>& boxes) {
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const auto& a, const auto& b) { return a.Label.compare(b.Label, Qt::CaseInsensitive) < 0; });
}

}  // namespace

void TReconciliationPagingFormatter::SetPropertyValue(const QString& PropertyName, const QVariant& Value) {
  const QString name = AsciiUpper(PropertyName);
  if (name == QLatin1String("RECONCILIATIONTYPE")) {
    FReconciliationType = Value.toInt();
  } else if (name == QLatin1String("VATBOXES")) {
    AppendLabels(FVATBoxes, Value);
  } else if (name == QLatin1String("TAXABLEBASISBOXES")) {
    AppendLabels(FTaxableBasisBoxes, Value);
  }
}

void TReconciliationPagingFormatter::AddCell(QStringList& Cells, const QString& Value) {
  Cells << (Value.isEmpty() ? QStringLiteral(" ") : Value);
}

void TReconciliationPagingFormatter::AddBoxValueCells(QStringList& Cells, std::vector<TBoxColumn>& Boxes,
                                                      const QString& BoxesXML) {
  struct Element {
    QString Name;  // upper case
    QString DeclarationType;
    QString Value;
  };
  std::vector<Element> elements;
  TDomDocument doc;
  if (!Boxes.empty() && !BoxesXML.isEmpty() &&
      doc.LoadXml(QStringLiteral("<root>") + BoxesXML + QStringLiteral("</root>"))) {
    for (const TDomNode& box : doc.DocumentElement().SelectNodes(QStringLiteral("Box"))) {
      elements.push_back({AsciiUpper(box.GetAttribute(QStringLiteral("Name"))),
                          box.GetAttribute(QStringLiteral("DeclarationType")),
                          box.GetAttribute(QStringLiteral("Value"))});
    }
  }
  for (TBoxColumn& column : Boxes) {
    const QString name = AsciiUpper(RemovePeriodicitySuffix(column.Label));
    const QString periodicity = QString::number(static_cast<int>(StrToVATReturnPeriodTimeType(column.Label)));
    bool found = false;
    double sum = 0;
    for (const Element& e : elements) {
      if (e.Name != name || e.DeclarationType != periodicity) continue;
      found = true;
      sum += StrToFloatLenient(e.Value);  // an element without a value counts as 0
    }
    if (!found) {
      AddCell(Cells, QString());
      continue;
    }
    column.Total.SetTotalValue(column.Total.TotalValue() + sum);
    AddCell(Cells, FormatAmount(sum));
  }
}

void TReconciliationPagingFormatter::ResetBoxTotals() {
  for (auto* boxes : {&FTaxableBasisBoxes, &FVATBoxes})
    for (TBoxColumn& c : *boxes) c.Total.SetTotalValue(0);
}

void TReconciliationPagingFormatter::InsertHeaderLine(QStringList& Lines, QChar FieldDelimiter) const {
  QStringList cells{QStringLiteral("Invoice Date"), QStringLiteral("Invoice Number")};
  if (IsPurchases()) {
    cells << QStringLiteral("Supplier") << QStringLiteral("Country Supplier") << QStringLiteral("VAT Number Supplier")
          << QStringLiteral("Invoice Number Supplier");
  } else {
    cells << QStringLiteral("Customer") << QStringLiteral("Country Customer") << QStringLiteral("VAT Number Customer");
  }
  cells << QStringLiteral("Total") << QStringLiteral("Taxable Basis") << QStringLiteral("VAT")
        << QStringLiteral("VAT Code Used") << QStringLiteral("Original Transaction Date");
  for (const TBoxColumn& c : FTaxableBasisBoxes) cells << QStringLiteral("Box ") + c.Label;
  for (const TBoxColumn& c : FVATBoxes) cells << QStringLiteral("Box ") + c.Label + QStringLiteral(" VAT");
  Lines.insert(0, WriteDelimitedText(cells, FieldDelimiter));
}

void TReconciliationPagingFormatter::FormatPage(TADOQuery& ExecutedQuery, QStringList& PagingResults, TDatabaseType,
                                                QChar FieldDelimiter) {
  PagingResults.clear();
  SortColumns(FTaxableBasisBoxes);
  SortColumns(FVATBoxes);
  ResetBoxTotals();
  FTotalSum = FTotalExclSum = FTotalVATSum = 0;
  QStringList cells;
  ExecutedQuery.First();
  const int count = ExecutedQuery.RecordCount();
  for (int r = 0; r < count; ++r) {
    cells.clear();
    const auto text = [&](const char* name) { return ExecutedQuery.FieldByName(QLatin1String(name)).AsString(); };
    const auto number = [&](const char* name) { return ExecutedQuery.FieldByName(QLatin1String(name)).AsFloat(); };
    AddCell(cells, DayOrEmpty(ExecutedQuery.FieldByName(QStringLiteral("InvoiceDate"))));
    for (const char* name : {"InvoiceNumber", "Partner", "PartnerCountry", "PartnerVATNumber"})
      AddCell(cells, text(name));
    if (IsPurchases()) AddCell(cells, text("PartnerInvoiceNumber"));
    const double total = number("Total"), excl = number("TotalExcl"), vat = number("TotalVAT");
    AddCell(cells, FormatAmount(total));
    AddCell(cells, FormatAmount(excl));
    AddCell(cells, FormatAmount(vat));
    AddCell(cells, text("VATCodesUsed"));
    AddCell(cells, DayOrEmpty(ExecutedQuery.FieldByName(QStringLiteral("OriginalTransactionDate"))));
    AddBoxValueCells(cells, FTaxableBasisBoxes, text("TaxableBasisBoxesXML"));
    AddBoxValueCells(cells, FVATBoxes, text("VATBoxesXML"));
    FTotalSum += total;
    FTotalExclSum += excl;
    FTotalVATSum += vat;
    PagingResults << WriteDelimitedText(cells, FieldDelimiter);
    ExecutedQuery.Next();
  }
  InsertHeaderLine(PagingResults, FieldDelimiter);
}

void TReconciliationPagingFormatter::SumBoxTotals(TADOQuery& Rows) {
  SortColumns(FTaxableBasisBoxes);
  SortColumns(FVATBoxes);
  ResetBoxTotals();
  QStringList scratch;
  Rows.First();
  const int count = Rows.RecordCount();
  for (int r = 0; r < count; ++r) {
    AddBoxValueCells(scratch, FTaxableBasisBoxes, Rows.FieldByName(QStringLiteral("TaxableBasisBoxesXML")).AsString());
    AddBoxValueCells(scratch, FVATBoxes, Rows.FieldByName(QStringLiteral("VATBoxesXML")).AsString());
    scratch.clear();
    Rows.Next();
  }
}

void TReconciliationPagingFormatter::FormatSummationRow(TADOQuery* ExecutedQuery, QStringList& PagingResults,
                                                        TDatabaseType, QChar FieldDelimiter) {
  if (!ExecutedQuery || ExecutedQuery->RecordCount() == 0) return;
  ExecutedQuery->First();
  QStringList cells;
  for (int i = 0; i < (IsPurchases() ? 6 : 5); ++i) AddCell(cells, QString());
  for (const char* name : {"Total", "TotalExcl", "TotalVAT"})
    AddCell(cells, FormatAmount(ExecutedQuery->FieldByName(QLatin1String(name)).AsFloat()));
  AddCell(cells, QString());
  AddCell(cells, QString());
  for (const auto* boxes : {&FTaxableBasisBoxes, &FVATBoxes})
    for (const TBoxColumn& c : *boxes) AddCell(cells, FormatAmount(c.Total.TotalValue()));
  PagingResults << WriteDelimitedText(cells, FieldDelimiter);
}
