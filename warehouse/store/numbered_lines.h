#pragma once
// Texts that each carry a number, as the queue and list operations of the store hand them back
// (a document name with its row ID, an invoice number with its document ID); the caller owns the
// list.

#include <QString>

#include <vector>

struct TNumberedLine {
  QString Text;
  int Number = 0;
};

using TNumberedLines = std::vector<TNumberedLine>;
