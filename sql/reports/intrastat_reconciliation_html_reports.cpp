#include "sql/reports/intrastat_reconciliation_html_reports.h"

#include <array>

#include "sql/report_amounts.h"

namespace {

const QString kCellStyle = QStringLiteral("font-size: 12px;");
const QString kPeriodicTitleStyle = QStringLiteral("color:#4682B4; font-size:16px;font-weight:bold;padding:5;");
const QString kPeriodicColumnHeaderStyle = kCellStyle + QStringLiteral("font-style:italic;padding:5;");
const QString kSideHeaderStyle = kCellStyle + QStringLiteral("font-weight: bold;padding:5;");
const QString kNumberCellStyle = QStringLiteral("font-size: 12px; padding: 2 20 2 20;");

// Dates in the pages are ISO dates, whatever the reader's locale.
QString DayText(TDateTime value) { return SerialToDate(value).toString(Qt::ISODate); }

// The start of both pages: the document type, UTF-8, a title and the page font.
QString PageStart(const QString& Heading) {
  return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + Heading.toHtmlEscaped() +
         QStringLiteral("</title></head><body style=\"font-family: Verdana, sans-serif;\">") +
         QStringLiteral("<h1 style=\"color:#616D7E; font-size:22px;font-weight:bold;\">") + Heading.toHtmlEscaped() +
         QStringLiteral("</h1>");
}
const QString kPageEnd = QStringLiteral("</body></html>");

void SetCell(THtmlRow* row, int index, const QString& text, const QString& style, const QString& align = QString()) {
  THtmlCell* cell = row->GetCell(index);
  cell->SetInnerText(text);
  cell->SetStyle(style);
  cell->SetAlign(align);
}

void LabelRow(THtmlTable& table, const QString& label, const QString& value, const QString& style) {
  THtmlRow* row = table.AddRow();
  SetCell(row, 1, label, style);
  SetCell(row, 2, value, style);
}

}  // namespace

// --- periodic report -----------------------------------------------------------------------------

TPeriodicSAPIntrastatReconciliationHtmlFormatter::TPeriodicSAPIntrastatReconciliationHtmlFormatter(int aReportingType,
                                                                                                   bool Extrastat)
    : fReportingType(aReportingType), FExtrastat(Extrastat) {}

QString TPeriodicSAPIntrastatReconciliationHtmlFormatter::StatisticalName() const {
  return FExtrastat ? QStringLiteral("Extrastat") : QStringLiteral("Intrastat");
}

QString TPeriodicSAPIntrastatReconciliationHtmlFormatter::ReportingTypeText() const {
  return fReportingType == 1 ? QStringLiteral("Sales") : QStringLiteral("Purchase");
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::AddReportDetails(TDateTime BeginDate, TDateTime EndDate,
                                                                        const QString& Company, TCountry Country,
                                                                        const QString& VatBox,
                                                                        const QString& VATBoxCorrections) {
  FDetailsTable.AddSpanningRow(QStringLiteral("Details"), kPeriodicTitleStyle);
  FDetailsTable.AddSpacerRow();
  LabelRow(FDetailsTable, QStringLiteral("Period:"), DayText(BeginDate) + QStringLiteral(" to ") + DayText(EndDate),
           kCellStyle);
  LabelRow(FDetailsTable, QStringLiteral("Company:"), Company, kCellStyle);
  LabelRow(FDetailsTable, QStringLiteral("Country:"), CountryToCode(Country), kCellStyle);
  LabelRow(FDetailsTable, QStringLiteral("Reporting Type:"), ReportingTypeText(), kCellStyle);
  LabelRow(FDetailsTable, QStringLiteral("VAT Box:"), VatBox, kCellStyle);
  LabelRow(FDetailsTable, QStringLiteral("VAT Box corrections:"), VATBoxCorrections, kCellStyle);
  FDetailsTable.AddSpacerRow();
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::AddGroupTitle(const QString& Text) {
  FRows.AddSpanningRow(Text, kPeriodicTitleStyle);
  FRows.AddSpacerRow();
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::AddSectionTitle(const QString& Text) { FRows.AddSubTitle(Text); }

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::BeginVATGroup() {
  AddGroupTitle(QStringLiteral("VAT Return to ") + StatisticalName());
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::BeginIntrastatGroup() {
  FRows.AddSpacerRow();
  AddGroupTitle(StatisticalName() + QStringLiteral(" to VAT Return"));
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::AddSection(const QString& Title, const QString& FirstSide,
                                                                  const QString& OtherSide, int Columns,
                                                                  TADOQuery& AdoQuery) {
  AddSectionTitle(Title);
  THtmlRow* sides = FRows.AddRow();
  SetCell(sides, 1, FirstSide, kSideHeaderStyle, QStringLiteral("center"));
  sides->GetCell(1)->SetHeader(true);
  if (!OtherSide.isEmpty()) {
    SetCell(sides, 4, OtherSide, kSideHeaderStyle, QStringLiteral("center"));
    sides->GetCell(4)->SetHeader(true);
  }
  static const std::array<QString, 8> headers = {QStringLiteral("Number"),         QStringLiteral("Value Excl VAT"),
                                                 QStringLiteral("Currency"),       QStringLiteral("Number"),
                                                 QStringLiteral("Value Excl VAT"), QStringLiteral("Currency"),
                                                 QStringLiteral("Month"),          QStringLiteral("Year")};
  THtmlRow* header = FRows.AddRow();
  for (int c = 1; c <= Columns; ++c) {
    SetCell(header, c, headers[c - 1], kPeriodicColumnHeaderStyle, QStringLiteral("center"));
    header->GetCell(c)->SetHeader(true);
  }
  AdoQuery.First();
  for (int r = 0; r < AdoQuery.RecordCount(); ++r) {
    THtmlRow* row = FRows.AddRow();
    for (int c = 1; c <= Columns; ++c) {
      const TADOField field = AdoQuery.Fields(c - 1);
      const bool amount = c == 2 || c == 5;
      SetCell(row, c, amount ? FormatAmount(field.AsFloat()) : field.AsString(), kCellStyle, QStringLiteral("center"));
    }
    AdoQuery.Next();
  }
  FRows.AddSpacerRow();
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::AddVATDocumentsNotInIntrastat(TADOQuery& AdoQuery) {
  AddSection(QStringLiteral("Documents found in VAT Return, but not found in ") + StatisticalName(),
             QStringLiteral("Financial Document"), QString(), 3, AdoQuery);
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::AddVATDocumentsInIntrastatForSamePeriod(TADOQuery& AdoQuery) {
  AddSection(QStringLiteral("Documents found in VAT return and found in ") + StatisticalName() +
                 QStringLiteral(" in the same period"),
             QStringLiteral("Financial Document"), QStringLiteral("Logistic Document"), 6, AdoQuery);
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::AddVATDocumentsInIntrastatForDifferentPeriod(
    TADOQuery& AdoQuery) {
  AddSection(QStringLiteral("Documents found in VAT return and found in ") + StatisticalName() +
                 QStringLiteral(" in a different period"),
             QStringLiteral("Financial Document"), QStringLiteral("Logistic Document"), 8, AdoQuery);
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::AddIntrastatDocumentsNotInVAT(TADOQuery& AdoQuery) {
  AddSection(
      QStringLiteral("Documents found in ") + StatisticalName() + QStringLiteral(", but not found in VAT Return"),
      QStringLiteral("Logistic Document"), QString(), 3, AdoQuery);
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::AddIntrastatDocumentsInVATForSamePeriod(TADOQuery& AdoQuery) {
  AddSection(QStringLiteral("Documents found in ") + StatisticalName() +
                 QStringLiteral(", and found in VAT Return in the same period"),
             QStringLiteral("Logistic Document"), QStringLiteral("Financial Document"), 6, AdoQuery);
}

void TPeriodicSAPIntrastatReconciliationHtmlFormatter::AddIntrastatDocumentsInVATForDifferentPeriod(
    TADOQuery& AdoQuery) {
  AddSection(QStringLiteral("Documents found in ") + StatisticalName() +
                 QStringLiteral(", and found in VAT Return in a different period"),
             QStringLiteral("Logistic Document"), QStringLiteral("Financial Document"), 8, AdoQuery);
}

QString TPeriodicSAPIntrastatReconciliationHtmlFormatter::GenerateHtml() const {
  return PageStart(ReportingTypeText() + QStringLiteral(" Reconciliation Report")) + QStringLiteral("<br/>") +
         FDetailsTable.GenerateHtml() + QStringLiteral("<br/>") + FRows.GenerateHtml() + kPageEnd;
}

// --- number report -------------------------------------------------------------------------------

TSAPIntrastatReconciliationHtmlFormatter::TSAPIntrastatReconciliationHtmlFormatter() {
  FAllIntrastatTable.SetBorder(0);
  FAllInvoicesTable.SetBorder(0);
}

void TSAPIntrastatReconciliationHtmlFormatter::AddNumberReportDetails(const QString& Company, const QString& Number,
                                                                      int FiscalYear, const QString& Caption) {
  FDetailsTable.AddTitle(QStringLiteral("Details"));
  LabelRow(FDetailsTable, QStringLiteral("Company:"), Company, kNumberCellStyle);
  LabelRow(FDetailsTable, Caption + u':', Number, kNumberCellStyle);
  LabelRow(FDetailsTable, QStringLiteral("Fiscal Year:"), QString::number(FiscalYear), kNumberCellStyle);
}

void TSAPIntrastatReconciliationHtmlFormatter::AddPONumberReportDetails(const QString& Company, const QString& PONumber,
                                                                        int FiscalYear) {
  AddNumberReportDetails(Company, PONumber, FiscalYear, QStringLiteral("P.O. Number"));
}

void TSAPIntrastatReconciliationHtmlFormatter::AddFINumberReportDetails(const QString& Company, const QString& FINumber,
                                                                        int FiscalYear) {
  AddNumberReportDetails(Company, FINumber, FiscalYear, QStringLiteral("F.I. Number"));
}

QString TSAPIntrastatReconciliationHtmlFormatter::FormatDateField(const TADOField& Field) {
  return Field.IsNull() ? QString() : DayText(Field.AsDateTime());
}

QString TSAPIntrastatReconciliationHtmlFormatter::FormatAmountField(const TADOField& Field) {
  return Field.IsNull() ? QString() : FormatAmount(Field.AsFloat());
}

void TSAPIntrastatReconciliationHtmlFormatter::AddDocuments(THtmlTable& Table, const QString& Title,
                                                            const QString& NumberCaption, const QString& HeaderStyle,
                                                            bool NullsStayEmpty, TADOQuery& AdoQuery) {
  Table.AddTitle(Title);
  const std::array<QString, 6> headers = {NumberCaption,
                                          QStringLiteral("Date"),
                                          QStringLiteral("Total Value excl VAT"),
                                          QStringLiteral("Total Value"),
                                          QStringLiteral("Total Value excl VAT 2"),
                                          QStringLiteral("Total Value 2")};
  THtmlRow* header = Table.AddRow();
  for (int c = 1; c <= 6; ++c) {
    SetCell(header, c, headers[c - 1], HeaderStyle);
    header->GetCell(c)->SetHeader(true);
  }
  std::array<double, 4> sums{};
  AdoQuery.First();
  const int count = AdoQuery.RecordCount();
  for (int r = 0; r < count; ++r) {
    THtmlRow* row = Table.AddRow();
    SetCell(row, 1, AdoQuery.Fields(0).AsString(), kNumberCellStyle);
    const TADOField date = AdoQuery.Fields(1);
    SetCell(row, 2, NullsStayEmpty ? FormatDateField(date) : DayText(date.AsDateTime()), kNumberCellStyle);
    for (int a = 0; a < 4; ++a) {
      const TADOField amount = AdoQuery.Fields(2 + a);
      SetCell(row, 3 + a, NullsStayEmpty ? FormatAmountField(amount) : FormatAmount(amount.AsFloat()), kNumberCellStyle,
              QStringLiteral("right"));
      sums[a] += amount.AsFloat();  // NULL reads as 0
    }
    AdoQuery.Next();
  }
  if (count > 0) {
    THtmlRow* rule = Table.AddRow();
    for (int c = 3; c <= 6; ++c) rule->GetCell(c)->SetInnerHtml(QStringLiteral("<hr/>"));
    THtmlRow* totals = Table.AddRow();
    for (int a = 0; a < 4; ++a)
      SetCell(totals, 3 + a, FormatAmount(sums[a]), kNumberCellStyle, QStringLiteral("right"));
  }
}

void TSAPIntrastatReconciliationHtmlFormatter::AddAllIntrastatDocuments(TADOQuery& AdoQuery) {
  AddDocuments(FAllIntrastatTable, QStringLiteral("All documents found in Intrastat"), QStringLiteral("P.O Number"),
               kNumberCellStyle + QStringLiteral("font-weight: bold;"), false, AdoQuery);
}

void TSAPIntrastatReconciliationHtmlFormatter::AddAllInvoiceDocuments(TADOQuery& AdoQuery) {
  AddDocuments(FAllInvoicesTable, QStringLiteral("All invoices found"), QStringLiteral("F.I. Number"),
               kNumberCellStyle + QStringLiteral(" font-weight: bold;"), true, AdoQuery);
}

QString TSAPIntrastatReconciliationHtmlFormatter::GenerateHtml() const {
  return PageStart(QStringLiteral("Reconciliation Report")) + QStringLiteral("<br/>") + FDetailsTable.GenerateHtml() +
         QStringLiteral("<br/><br/><br/>") + FAllIntrastatTable.GenerateHtml() + QStringLiteral("<br/><br/><br/>") +
         FAllInvoicesTable.GenerateHtml() + kPageEnd;
}
