#pragma once
// What the national Intrastat files share: the list a writer reads, the rule that leaves out
// lines with negative amounts and keeps the sums for the message, the padded fields of
// fixed-width records, and a file built in memory and written once, byte for byte in the code
// page of the country's administration.

#include "foundation/country.h"
#include "foundation/reporting_types.h"
#include "intrastat/returns/intrastat_return.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of a file in memory. Saving writes every line ended by CR LF, in the code page of the
// files of the country (NationalFileCodePage), into a new file that replaces an existing one only
// when it is complete; a failure leaves the former file as it was. The log names the file, its
// code page and the characters that code page lacks.
class TIntrastatFileText {
 public:
  void Add(const QString& Line) { FLines << Line; }
  QStringList& Lines() { return FLines; }
  const QStringList& Lines() const { return FLines; }
  void SaveToFile(const QString& FileName, TCountry Country) const;

 private:
  QStringList FLines;
};

// Writes the bytes to the file in one go (through a temporary file that replaces it).
void WriteFileAtOnce(const QString& FileName, const QByteArray& Bytes);

// The list of the country that a writer reads: sales for it_Sales, purchases for it_Purchase,
// corrections for every other report type. The items must be classic lines.
const TIntrastatLineList& WriterLines(const TIntrastatReturn& Return, TCountry Country, TIntrastatReportType ReturnType);
// The classic line at the 0-based index of a writer's list.
const TIntrastatLine& WriterLine(const TIntrastatLineList& Lines, int Index);

// The sums of the lines a writer leaves out for negative amounts and of those it writes.
struct TNegativeLineSums {
  double Negative = 0;
  double Positive = 0;
  bool Removed = false;
  // The common rule: a line whose commercial value, statistical value or mass is below zero is
  // left out (false); its absolute commercial value counts as negative, a written line's
  // commercial value as positive.
  bool Take(const IIntrastatLine& Line);
  // Shows the message about the left-out lines.
  void ShowMessage() const { TIntrastatReturn::ShowMessageNegativeAmounts(Negative, Positive); }
};

// A text field of a fixed-width record: cut to its leftmost Width characters or filled with
// blanks on the right.
QString TextField(const QString& Value, int Width);
// A zero field: cut to its leftmost Width characters or filled with "0" on the left.
QString ZeroField(const QString& Value, int Width);
// The digits 0 to 9 of the text, in their order.
QString DigitsOf(const QString& Text);
// Fills Record with blanks up to the 1-based Position where the next field starts.
void PadToPosition(QString& Record, int Position);
