#pragma once
// The British reverse-charge sales list bulk file of the local and the reverse-charge listing: a
// header line, the declarant with the period, and per British customer its amounts month by month.

#include <QString>
#include <QStringList>

#include <vector>

struct TRCSLBulkLine {
  QString VATNumber;  // with its country prefix
  int Month = 0;      // 1 to 12
  double Amount = 0;
};

// Appends the file's lines. Customers are the lines whose VAT number begins with "GB", grouped by
// the number without it (exact comparison, first appearance first). A customer line whose month
// is not one of the period's raises Exception: its amount would have no column.
void AppendRCSLBulkFile(const QStringList* AdditionalData, const std::vector<TRCSLBulkLine>& Lines,
                        QStringList& FixedFormatData);
