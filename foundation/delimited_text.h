#pragma once
// Delimited text as a string list reads and writes it. Reading splits at the delimiter and at
// blanks and control characters, a double quote grouping (doubled quotes inside stand for
// one). Writing encloses an item that holds a blank, a control character, a double quote or the
// delimiter in double quotes, doubling the quotes inside.

#include <QString>
#include <QStringList>

QStringList ReadDelimitedText(const QString& Text, QChar Delimiter, QChar QuoteChar = QLatin1Char('"'));
QString WriteDelimitedText(const QStringList& Items, QChar Delimiter, QChar QuoteChar = QLatin1Char('"'));

// A string list whose unsorted lookup ignores the case of the ASCII letters A to Z only.
class TNonUnicodeStringList : public QStringList {
 public:
  using QStringList::QStringList;
  bool Sorted() const { return sorted_; }
  // A sorted list keeps its lines in the order of its comparison.
  void SetSorted(bool sorted);
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);
  // Appends, or inserts in order when sorted; returns the index.
  int Add(const QString& S);
  // Binary search of a sorted list with the list's comparison; true and the index when found,
  // else false and the index where S would be inserted.
  bool Find(const QString& S, int& Index) const;
  // Unsorted: the first line equal to S with only A to Z folded; sorted: Find. -1 when none.
  int IndexOf(const QString& S) const;

 private:
  int Compare(const QString& a, const QString& b) const;
  void SortLines();

  bool sorted_ = false;
  bool caseSensitive_ = false;
};
