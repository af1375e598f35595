#pragma once
// The engine's failures: an exception carrying a fixed English message. Specific failures
// derive from it so that callers can tell them apart.

#include <QString>

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
  const QString& Message() const { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  QString message_;
  std::string utf8_;
};

// The message of any exception: an Exception's own text, else what() read as UTF-8.
inline QString ExceptionMessage(const std::exception& e) {
  if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
  return QString::fromUtf8(e.what());
}

// A text that does not convert to the number, date or time asked for.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A reporting document that the warehouse refused or failed to store; its message begins with
// "Document Not Stored: ".
class EDocumentNotStored : public Exception {
 public:
  using Exception::Exception;
};
