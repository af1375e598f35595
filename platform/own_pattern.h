#pragma once
// One of the program's own regular expressions, whose text is known to be sound. Qt's regular
// expressions tell no more than "no match" where PCRE2 finds no room to compile the pattern or to
// run a match, and keep a pattern whose compilation failed so for good. Here such a match is
// refused for memory (EOutOfMemory, "Memory allocation failed : matching a pattern"), never taken
// for a text that does not match, and the pattern is compiled anew at its next use.

#include <QRegularExpression>
#include <QString>

#include <mutex>

class TOwnPattern {
 public:
  explicit TOwnPattern(const QString& pattern,
                       QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);
  TOwnPattern(const TOwnPattern&) = delete;
  TOwnPattern& operator=(const TOwnPattern&) = delete;

  // The first match in the subject from the offset on; hasMatch() false where there is none.
  QRegularExpressionMatch Match(const QString& subject, qsizetype offset = 0) const;
  // The subject with every match replaced by `after`, in which \1 … \9 stand for the groups the
  // match captured, as QString::replace takes it; matches do not overlap and none is empty.
  QString Replace(const QString& subject, const QString& after) const;

 private:
  QRegularExpression Compiled() const;

  const QString pattern_;
  const QRegularExpression::PatternOptions options_;
  mutable std::mutex mutex_;
  mutable QRegularExpression compiled_;
};
