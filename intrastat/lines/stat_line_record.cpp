#include "intrastat/lines/stat_line_record.h"

#include "platform/exception.h"

namespace {

QString ItemAt(const QStringList& List, int Index) {
  if (Index < 0) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return Index < List.size() ? List.at(Index) : QString();
}

void AppendPieces(QStringList& List, const QString& Text) {
  if (Text.isEmpty()) return;
  List.append(Text.split(u';'));
}

}  // namespace

void AppendInvoiceLineCopies(const TInvoiceLineValuesList& Source, TInvoiceLineValuesList& Target) {
  Target.reserve(Target.size() + Source.size());
  for (const auto& line : Source) Target.push_back(std::make_unique<TInvoiceLineValues>(*line));
}

void AppendDelimited(QString& Text, const QString& Piece) {
  if (!Text.isEmpty()) Text += u';';
  Text += Piece;
}

void TStatLineRecord::AddInvoiceNr(const QString& InvoiceNr) { FListOfInvoiceNrs.append(InvoiceNr); }

void TStatLineRecord::AddInvoiceNrs(const QString& InvoiceNrs) { AppendPieces(FListOfInvoiceNrs, InvoiceNrs); }

QString TStatLineRecord::GetInvoiceNr(int Index) const { return ItemAt(FListOfInvoiceNrs, Index); }

void TStatLineRecord::AddInvoiceIdNr(const QString& InvoiceIdNr) { FListOfInvoiceIDNrs.append(InvoiceIdNr); }

void TStatLineRecord::AddInvoiceIdNrs(const QString& InvoiceIdNrs) { AppendPieces(FListOfInvoiceIDNrs, InvoiceIdNrs); }

QString TStatLineRecord::GetInvoiceIdNr(int Index) const { return ItemAt(FListOfInvoiceIDNrs, Index); }

void TStatLineRecord::AddInvoiceDetails(const QString& InvoiceNrs, const QString& InvoiceIdNrs,
                                        const QString& CommercialValues, const QString& StatisticalValues) {
  if (!InvoiceNrs.isEmpty()) AppendDelimited(FInvoiceNrs, InvoiceNrs);
  if (!InvoiceIdNrs.isEmpty()) AppendDelimited(FInvoiceIdNrs, InvoiceIdNrs);
  if (!CommercialValues.isEmpty()) AppendDelimited(FCommercialValues, CommercialValues);
  if (!StatisticalValues.isEmpty()) AppendDelimited(FStatisticalValues, StatisticalValues);
}
