#include "sql/reports/html_table.h"

#include "platform/exception.h"

QString THtmlCell::GenerateHtml(int MaxColSpanAllowed, int& ColSpan) const {
  const QString tag = FHeader ? QStringLiteral("th") : QStringLiteral("td");
  QString html = u'<' + tag;
  if (FColspan < 2) {
    ColSpan = 1;
  } else {
    ColSpan = std::min(FColspan, MaxColSpanAllowed);
    html += QStringLiteral(" colspan=\"%1\"").arg(ColSpan);
  }
  if (!FStyle.isEmpty()) html += QStringLiteral(" style=\"") + FStyle.toHtmlEscaped() + u'"';
  if (!FAlign.isEmpty()) html += QStringLiteral(" Align=\"") + FAlign.toHtmlEscaped() + u'"';
  html += u'>';
  html += FIsMarkup ? FInnerText : FInnerText.toHtmlEscaped();
  html += QStringLiteral("</") + tag + u'>';
  return html;
}

THtmlRow::THtmlRow(int ColumnCount) {
  for (int i = 0; i < ColumnCount; ++i) FCells.push_back(std::make_unique<THtmlCell>());
}

THtmlCell* THtmlRow::GetCell(int Index) const {
  if (Index < 1) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index - 1));
  if (Index > CellCount()) return nullptr;
  return FCells[Index - 1].get();
}

QString THtmlRow::GenerateHtml() const {
  QString html = QStringLiteral("<tr>");
  int covered = 0;
  for (const auto& cell : FCells) {
    if (covered >= CellCount()) break;
    int span = 1;
    html += cell->GenerateHtml(CellCount() - covered, span);
    covered += span;
  }
  html += QStringLiteral("</tr>");
  return html;
}

THtmlTable::THtmlTable(int ColumnCount) : FColumnCount(ColumnCount) {}

THtmlRow* THtmlTable::AddRow() {
  FRows.push_back(std::make_unique<THtmlRow>(FColumnCount));
  return FRows.back().get();
}

QString THtmlTable::GenerateHtml() const {
  QString html = QStringLiteral("<table");
  if (FBorder > 0) html += QStringLiteral(" border=%1").arg(FBorder);
  html += u'>';
  for (const auto& row : FRows) html += row->GenerateHtml();
  html += QStringLiteral("</table>");
  return html;
}

void THtmlTable::AddSpanningRow(const QString& Text, const QString& Style) {
  THtmlRow* row = AddRow();
  if (row->CellCount() == 0) return;
  THtmlCell* cell = row->GetCell(1);
  cell->SetInnerText(Text);
  cell->SetCollSpan(row->CellCount());
  cell->SetStyle(Style);
}

void THtmlTable::AddSpacerRow() {
  THtmlRow* row = AddRow();
  if (row->CellCount() > 0) row->GetCell(1)->SetInnerHtml(QStringLiteral("&nbsp;"));
}

void THtmlTable::AddTitle(const QString& Text) {
  AddSpanningRow(Text, GetTitleStyle());
  AddSpacerRow();
}

void THtmlTable::AddSubTitle(const QString& Text) { AddSpanningRow(Text, GetSubTitleStyle()); }

void THtmlTable::FormatColumnTitle(THtmlCell* Cell) const {
  Cell->SetStyle(GetColumnTitleStyle());
  Cell->SetAlign(QStringLiteral("center"));
  Cell->SetHeader(true);
}

QString THtmlTable::GetDefaultCellStyle() { return QStringLiteral("font-size: 12px;"); }
QString THtmlTable::GetColumnTitleStyle() { return GetDefaultCellStyle() + QStringLiteral("font-weight: bold;"); }
QString THtmlTable::GetTitleStyle() { return QStringLiteral("color:#4682B4; font-size:16px;font-weight:bold;"); }
QString THtmlTable::GetSubTitleStyle() {
  return QStringLiteral("color:#4682B4; font-style:italic;font-size:12px;font-weight:bold;");
}
