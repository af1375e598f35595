#include "platform/own_pattern.h"

#include "platform/exception.h"

TOwnPattern::TOwnPattern(const QString& pattern, QRegularExpression::PatternOptions options)
    : pattern_(pattern), options_(options), compiled_(pattern, options) {}

QRegularExpression TOwnPattern::Compiled() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A compilation that found no room leaves the expression invalid for good: a new one compiles
  // the text again.
  if (!compiled_.isValid()) {
    compiled_ = QRegularExpression(pattern_, options_);
    if (!compiled_.isValid()) {
      // PCRE2 says "failed to allocate heap memory"; any other reason is a fault of the text.
      const QString why = compiled_.errorString();
      if (!why.contains(QLatin1String("memory")))
        throw Exception(QStringLiteral("The pattern \"%1\" is not valid: %2").arg(pattern_, why));
      RaiseOutOfMemory(u"Memory allocation failed : matching a pattern");
    }
  }
  return compiled_;
}

QRegularExpressionMatch TOwnPattern::Match(const QString& subject, qsizetype offset) const {
  QRegularExpressionMatch match = Compiled().match(subject, offset);
  // A match that could not be run (PCRE2 found no room for its data) is not valid; one that ran
  // and found nothing is.
  if (!match.isValid()) RaiseOutOfMemory(u"Memory allocation failed : matching a pattern");
  return match;
}

QString TOwnPattern::Replace(const QString& subject, const QString& after) const {
  QString result;
  qsizetype from = 0;
  for (;;) {
    const QRegularExpressionMatch match = Match(subject, from);
    if (!match.hasMatch() || match.capturedLength(0) == 0) break;
    result += QStringView(subject).mid(from, match.capturedStart(0) - from);
    for (qsizetype i = 0; i < after.size(); ++i) {
      const QChar c = after[i];
      if (c == u'\\' && i + 1 < after.size() && after[i + 1] >= u'1' && after[i + 1] <= u'9') {
        result += match.captured(after[++i].unicode() - u'0');
      } else {
        result += c;
      }
    }
    from = match.capturedEnd(0);
  }
  if (from == 0) return subject;
  result += QStringView(subject).mid(from);
  return result;
}
