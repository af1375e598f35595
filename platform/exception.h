#pragma once
// The engine's failures: an exception carrying a fixed English message. Specific failures
// derive from it so that callers can tell them apart.

#include <QString>

#include "platform/out_of_memory.h"

#include <exception>
#include <new>
#include <string>

// What kind of failure ended a piece of work: the one home of what a caller tells apart. A failure
// of the work's own (Fault) is one of what it was given: a document, a statement and its values. Every
// other kind is one of resources: the work could not be done for a cause outside what it was given,
// and the same work may succeed once the cause is gone, so a caller keeps what it was given (an inbox
// document stays in the inbox) rather than take the failure for its fault.
enum class TFailureKind {
  Fault,
  // Another program's lock: a statement that a server ended because it waited longer than the
  // server lets it wait, or to end a deadlock; a file whose write lock another program held too long.
  Lock,
  // Too little memory, in the program or in a library it called.
  Memory,
  // Any other cause outside the work: a full disk, an I/O error, a file or folder that may not be
  // written, a database session that ended.
  Resource,
};

class Exception : public std::exception {
 public:
  // Where there is no room for the message's copy in UTF-8, what() gives a fixed reason, and the
  // failure is one of memory: the work that failed could not be told apart from a want of memory.
  explicit Exception(QString message, TFailureKind kind = TFailureKind::Fault)
      : message_(std::move(message)), kind_(kind) {
    try {
      utf8_ = message_.toStdString();
    } catch (const std::bad_alloc&) {
      noRoomForText_ = true;
      kind_ = TFailureKind::Memory;
    }
  }
  // A failure that says what failed in words of its own and keeps the kind of the failure it
  // comes of (Cause), whatever wraps it.
  Exception(QString message, const std::exception& Cause);
  const QString& Message() const { return message_; }
  const char* what() const noexcept override { return noRoomForText_ ? "Memory allocation failed : out of memory" : utf8_.c_str(); }
  TFailureKind Kind() const { return kind_; }
  // True where the work could not be done for a cause outside what it was given (every kind but
  // TFailureKind::Fault).
  bool ResourceFailure() const { return kind_ != TFailureKind::Fault; }

 private:
  QString message_;
  std::string utf8_;
  TFailureKind kind_ = TFailureKind::Fault;
  bool noRoomForText_ = false;
};

// The kind of any failure: an Exception's own; a want of memory that no layer has named yet
// (std::bad_alloc) is one of memory; any other exception is a fault.
inline TFailureKind FailureKind(const std::exception& e) {
  if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->Kind();
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return TFailureKind::Memory;
  return TFailureKind::Fault;
}

inline Exception::Exception(QString message, const std::exception& Cause) : Exception(std::move(message), FailureKind(Cause)) {}

// A read, a conversion or a copy of what came from outside (a document, a text, a value) that
// found no room in memory: the reason begins "Memory allocation failed : " (out_of_memory.h), and
// the failure is one of memory, never a fault of what was read.
class EOutOfMemory : public Exception {
 public:
  explicit EOutOfMemory(QString reason) : Exception(std::move(reason), TFailureKind::Memory) {}
};

// Throws the EOutOfMemory whose reason is the literal given in full ("Memory allocation failed :
// " and what found no room). Made where memory has just run out, the reason takes no allocation:
// its text is the literal's own, so that a want of memory never turns into a bare std::bad_alloc
// on its way to be named.
[[noreturn]] inline void RaiseOutOfMemory(const char16_t* literal) {
  throw EOutOfMemory(QString::fromRawData(reinterpret_cast<const QChar*>(literal),
                                          static_cast<qsizetype>(std::char_traits<char16_t>::length(literal))));
}

// Whether a failure is one of resources (any kind but TFailureKind::Fault), also a want of memory
// that no layer has named yet (std::bad_alloc): not a fault of what the work was given.
inline bool IsResourceFailure(const std::exception& e) { return FailureKind(e) != TFailureKind::Fault; }

// Whether a failure ends a decision on a document (whether it is stored, replaces or deletes a
// copy, is refused) without becoming its outcome: another program's lock, or too little memory.
// What the decision was writing is undone and nothing records it; the document comes again, and is
// decided on anew once the lock is let go or there is room.
inline bool UndoesTheDecision(const std::exception& e) {
  const TFailureKind kind = FailureKind(e);
  return kind == TFailureKind::Lock || kind == TFailureKind::Memory;
}

// Whether a failure is a want of memory: a std::bad_alloc that no layer has named yet, or a failure
// whose reason begins "Memory allocation failed : " (out_of_memory.h), whatever raised it.
inline bool IsWantOfMemory(const std::exception& e) {
  if (const auto* own = dynamic_cast<const Exception*>(&e))
    return own->Message().startsWith(QLatin1String(kMemoryAllocationFailed));
  return dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
}

// For a handler that takes what it caught for a fault of the document or of a value (a finding, a
// default): a failure of resources is no such fault and passes on. Called in the handler, it
// rethrows the exception being handled.
inline void PassOnResourceFailure(const std::exception& e) {
  if (IsResourceFailure(e)) throw;
}

// The same, for a want of memory alone (IsWantOfMemory): for a handler that takes any other
// failure of the database for an answer (no such table, state 0, an unknown type).
inline void PassOnWantOfMemory(const std::exception& e) {
  if (IsWantOfMemory(e)) throw;
}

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
