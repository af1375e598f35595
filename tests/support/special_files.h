#pragma once
// What exists at a path but is no regular file, for the tests of what the readers do with it: a
// socket bound to a name, and a pseudo-terminal whose other side the test holds. Each goes with
// its object.

#include <QString>

#include <string>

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

// A new pseudo-terminal: Path() names its terminal, which nobody types at. A system without
// pseudo-terminals (a root whose /dev has no devpts mounted) has none to give: Path() is empty
// and Missing() says why, for a test to leave its terminal's case out, saying so.
class TPseudoTerminal {
 public:
  TPseudoTerminal();
  ~TPseudoTerminal();
  TPseudoTerminal(const TPseudoTerminal&) = delete;
  TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

  const QString& Path() const { return path_; }
  const std::string& Missing() const { return missing_; }

 private:
  int master_ = -1;
  QString path_;
  std::string missing_;
};

}  // namespace dovrin::test
