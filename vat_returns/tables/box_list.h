#pragma once
// Box lists: the result form of every VAT-return box table and of the combination rules. Each line
// is a box name with its box code. A name beginning with "-" counts the line's amount negatively in
// the box named by the rest. The code is amount selector × 10 + period digit: the digit is the
// periodicity of the return the box belongs to (1 monthly, 2 quarterly, 3 yearly, 4 yearly 2), and 5
// marks a box that exists only for companies operating in a VAT group.

#include <QString>
#include <vector>

struct TBoxListLine {
  QString Name;
  int Code = 0;
  bool operator==(const TBoxListLine&) const = default;
};

class TBoxList {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  bool IsEmpty() const { return lines_.empty(); }
  const QString& Name(int index) const { return lines_[index].Name; }
  int Code(int index) const { return lines_[index].Code; }
  void SetName(int index, const QString& name) { lines_[index].Name = name; }
  void SetCode(int index, int code) { lines_[index].Code = code; }

  // Appends a line (the name with its code), as the tables add their boxes.
  void AddObject(const QString& name, int code) { lines_.push_back({name, code}); }
  void Delete(int index) { lines_.erase(lines_.begin() + index); }
  // Removes every line; the storage is kept for the next fill.
  void Clear() { lines_.clear(); }
  void Assign(const TBoxList& source) { lines_ = source.lines_; }

  const std::vector<TBoxListLine>& Lines() const { return lines_; }
  bool operator==(const TBoxList&) const = default;

 private:
  std::vector<TBoxListLine> lines_;
};

// The period digit of a box code.
inline int PeriodDigit(int code) { return code % 10; }
