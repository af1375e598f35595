#pragma once
// What exists at a path but is no regular file, for the tests of what the readers do with it: a
// socket bound to a name, and a pseudo-terminal whose other side the test holds. Each goes with
// its object.

#include <QString>

namespace dovrin::test {

// A Unix socket bound to path (the name stays when the socket goes). Fails the test where it
// cannot be made.
class TBoundSocket {
 public:
  explicit TBoundSocket(const QString& path);
  ~TBoundSocket();
  TBoundSocket(const TBoundSocket&) = delete;
  TBoundSocket& operator=(const TBoundSocket&) = delete;

 private:
  int fd_ = -1;
};

// A new pseudo-terminal: Path() names its terminal, which nobody types at. Fails the test where
// it cannot be made.
class TPseudoTerminal {
 public:
  TPseudoTerminal();
  ~TPseudoTerminal();
  TPseudoTerminal(const TPseudoTerminal&) = delete;
  TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

  const QString& Path() const { return path_; }

 private:
  int master_ = -1;
  QString path_;
};

}  // namespace dovrin::test
