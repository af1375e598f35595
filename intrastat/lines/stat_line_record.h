#pragma once
// The invoices behind a statistical (Intrastat or Extrastat) line: one record per invoice with its
// share of the line's values, and the invoice numbers, invoice identifiers and per-invoice values
// that the warehouse hands over with a line.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One invoice behind a line.
class TInvoiceLineValues {
 public:
  void Assign(const TInvoiceLineValues& AValue) { *this = AValue; }

  QString InvoiceNumber;
  QString InvoiceNumberID;  // the invoice's identifier in the warehouse
  double CommercialValue = 0;
  double StatisticalValue = 0;
};

using TInvoiceLineValuesList = std::vector<std::unique_ptr<TInvoiceLineValues>>;

// Appends a copy of every record of Source to Target.
void AppendInvoiceLineCopies(const TInvoiceLineValuesList& Source, TInvoiceLineValuesList& Target);

class TStatLineRecord {
 public:
  TStatLineRecord() = default;
  virtual ~TStatLineRecord() = default;
  TStatLineRecord(const TStatLineRecord&) = delete;
  TStatLineRecord& operator=(const TStatLineRecord&) = delete;

  // Invoice numbers and identifiers are kept in two parallel lists, one item per invoice: an
  // empty number or identifier is kept as an empty item, so that item i of both lists belongs
  // to the same invoice.
  void AddInvoiceNr(const QString& InvoiceNr);
  // Appends each ";"-separated piece as one item; an empty text appends nothing.
  void AddInvoiceNrs(const QString& InvoiceNrs);
  // The item at the 0-based index; empty at or beyond the end. A negative index raises.
  QString GetInvoiceNr(int Index) const;
  void ClearInvoiceNrs() { FListOfInvoiceNrs.clear(); }
  // With UseDelimitedStringForDetails the delimited text of AddInvoiceDetails, else the items.
  QString GetStringOfInvoiceNrs() const {
    return UseDelimitedStringForDetails ? FInvoiceNrs : FListOfInvoiceNrs.join(u';');
  }

  void AddInvoiceIdNr(const QString& InvoiceIdNr);
  void AddInvoiceIdNrs(const QString& InvoiceIdNrs);
  QString GetInvoiceIdNr(int Index) const;
  void ClearInvoiceIdNrs() { FListOfInvoiceIDNrs.clear(); }
  QString GetStringOfInvoiceIDNrs() const {
    return UseDelimitedStringForDetails ? FInvoiceIdNrs : FListOfInvoiceIDNrs.join(u';');
  }

  // The record belongs to the line from then on.
  void AddInvoiceLine(std::unique_ptr<TInvoiceLineValues> Line) { FListOfInvoiceLines.push_back(std::move(Line)); }
  TInvoiceLineValuesList& GetListOfInvoiceLines() { return FListOfInvoiceLines; }
  const TInvoiceLineValuesList& ListOfInvoiceLineValues() const { return FListOfInvoiceLines; }

  // Each argument that is not empty is appended to its ";"-separated text.
  void AddInvoiceDetails(const QString& InvoiceNrs, const QString& InvoiceIdNrs, const QString& CommercialValues,
                         const QString& StatisticalValues);
  QString GetStringOfDetailCommercialValues() const { return FCommercialValues; }
  QString GetStringOfDetailStatisticalValues() const { return FStatisticalValues; }
  QString GetStringOfDetailInvoiceNrs() const { return FInvoiceNrs; }
  QString GetStringOfDetailInvoiceIdNrs() const { return FInvoiceIdNrs; }

  // Set when the database joined the invoices of the line into delimited texts.
  bool UseDelimitedStringForDetails = false;

 private:
  QStringList FListOfInvoiceNrs;
  QStringList FListOfInvoiceIDNrs;
  TInvoiceLineValuesList FListOfInvoiceLines;
  QString FInvoiceNrs;
  QString FInvoiceIdNrs;
  QString FCommercialValues;
  QString FStatisticalValues;
};

// Appends Piece to a ";"-separated text: ";" first when the text is not empty.
void AppendDelimited(QString& Text, const QString& Piece);
