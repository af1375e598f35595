#pragma once
// One paged temporary report table, as the reports see it: created and filled once, then read a
// page at a time (for a screen) or all at once (for an export), each row formatted as one line of
// delimited text, with a totals line on request.

#include <QChar>
#include <QStringList>
#include <memory>

class IDataPaging {
 public:
  virtual ~IDataPaging() = default;
  // Creates the table anew and fills it; called once, before anything else.
  virtual void Initialize() = 0;
  // Appends the lines of page PageNumber (from 1) of LinesPerPage rows; LineCount receives the
  // number of rows read.
  virtual void GetPage(int PageNumber, int LinesPerPage, QStringList& PageResults, QChar FieldDelimiter,
                       int& LineCount) = 0;
  virtual int GetRecordCount() = 0;
  // The lines of all rows; nothing happens without a list.
  virtual void ExtractAll(QStringList* ExtractedData, QChar FieldDelimiter) = 0;
  // Appends the totals line of the whole table.
  virtual void SummateAll(QStringList& SummatedData, QChar FieldDelimiter) = 0;
};

using IDataPagingPtr = std::shared_ptr<IDataPaging>;
