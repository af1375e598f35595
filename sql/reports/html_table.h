#pragma once
// An HTML table built in memory and rendered as one string: a table of rows, each row a fixed
// number of cells, each cell with its text, column span, inline style and alignment. The look
// travels in inline style attributes; there is no style sheet.
//
// A cell's text is escaped when the cell is rendered, so names and numbers from the warehouse
// can never become markup; the builder's own fixed markup (a spacer, a rule) is set as such.

#include <QString>
#include <memory>
#include <vector>

class THtmlCell {
 public:
  THtmlCell() = default;

  // The cell's content as text; "<", "&" and quotes are written as entities.
  const QString& InnerText() const { return FInnerText; }
  void SetInnerText(const QString& Value) {
    FInnerText = Value;
    FIsMarkup = false;
  }
  // Fixed markup of the report itself ("&nbsp;", "<hr/>"), written unchanged.
  void SetInnerHtml(const QString& Markup) {
    FInnerText = Markup;
    FIsMarkup = true;
  }
  int CollSpan() const { return FColspan; }
  void SetCollSpan(int Value) { FColspan = Value; }
  const QString& Style() const { return FStyle; }
  void SetStyle(const QString& Value) { FStyle = Value; }
  const QString& Align() const { return FAlign; }
  void SetAlign(const QString& Value) { FAlign = Value; }
  // A column title: rendered as a header cell ("th") instead of a data cell ("td").
  bool Header() const { return FHeader; }
  void SetHeader(bool Value) { FHeader = Value; }

  // The cell's markup; ColSpan receives the columns it covers, at most MaxColSpanAllowed when
  // it spans more than one.
  QString GenerateHtml(int MaxColSpanAllowed, int& ColSpan) const;

 private:
  QString FInnerText;
  bool FIsMarkup = false;
  int FColspan = 1;
  QString FStyle;
  QString FAlign;
  bool FHeader = false;
};

class THtmlRow {
 public:
  explicit THtmlRow(int ColumnCount);
  int CellCount() const { return static_cast<int>(FCells.size()); }
  // The cell at the 1-based position Index; nullptr above CellCount. An Index below 1 raises
  // Exception "List index out of bounds".
  THtmlCell* GetCell(int Index) const;
  // "<tr>", the cells as far as their spans fit into the row, "</tr>".
  QString GenerateHtml() const;

 private:
  std::vector<std::unique_ptr<THtmlCell>> FCells;
};

class THtmlTable {
 public:
  explicit THtmlTable(int ColumnCount);
  int ColumnCount() const { return FColumnCount; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  int Border() const { return FBorder; }
  void SetBorder(int Value) { FBorder = Value; }

  // Appends a row of ColumnCount empty cells, owned by the table.
  THtmlRow* AddRow();
  QString GenerateHtml() const;
  // A title row spanning the table, then a spacer row.
  void AddTitle(const QString& Text);
  // A row whose first cell holds Text across the table in Style.
  void AddSpanningRow(const QString& Text, const QString& Style);
  // A row whose first cell holds a no-break space.
  void AddSpacerRow();
  // A subtitle row spanning the table.
  void AddSubTitle(const QString& Text);
  // The style, centring and header role of a column title.
  void FormatColumnTitle(THtmlCell* Cell) const;

  static QString GetDefaultCellStyle();
  static QString GetColumnTitleStyle();
  static QString GetTitleStyle();
  static QString GetSubTitleStyle();

 private:
  int FColumnCount;
  std::vector<std::unique_ptr<THtmlRow>> FRows;
  int FBorder = 0;
};
