#pragma once
// Counts of what code does to a few bytes of this process, which no machine's speed changes: a
// watchpoint of the processor (a debug register, through perf_event_open) on bytes of memory, and
// the watchpoints of the XML nodes that libxml2 makes as one marked comment, for the tests that
// guard against a walk over a node's siblings that grows with their number.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace dovrin::test {

// A watchpoint on 4 or 8 bytes: counts every read and write of them by this thread, outside the
// kernel, while it is started.
class TWatchpoint {
 public:
  TWatchpoint(const void* address, int length = 4);
  ~TWatchpoint();
  TWatchpoint(const TWatchpoint&) = delete;
  TWatchpoint& operator=(const TWatchpoint&) = delete;

  bool Armed() const { return fd_ >= 0; }
  const std::string& Reason() const { return reason_; }
  // Sets the count to 0 and counts from now on.
  void Start();
  // The accesses since Start; counting stops. -1 where the count cannot be read.
  long long Stop();
  // The accesses while work ran.
  long long Count(const std::function<void()>& work);

 private:
  int fd_ = -1;
  std::string reason_;
};

// Counts, while work runs, the reads and writes of the link to the next sibling of every node that
// libxml2 makes in this thread, from the counter's making on, as a comment with the text Mark (by a
// parse or a copy), until the node is freed: every walk over the node's siblings that passes it
// reads the link once. Such a node takes one of the processor's four debug registers while it lives.
class TMarkedCommentReads {
 public:
  explicit TMarkedCommentReads(std::string Mark);
  ~TMarkedCommentReads();
  TMarkedCommentReads(const TMarkedCommentReads&) = delete;
  TMarkedCommentReads& operator=(const TMarkedCommentReads&) = delete;

  // The reads while work ran. Marked() tells how many marked comments have been made; Reason()
  // why one of them could not be watched (empty when all were).
  long long Count(const std::function<void()>& work);
  int Marked() const { return marked_; }
  const std::string& Reason() const { return reason_; }

  // For the library's callbacks.
  void Made(void* node);
  void Freed(void* node);

 private:
  std::string mark_;
  bool counting_ = false;
  int marked_ = 0;
  long long reads_ = 0;
  std::string reason_;
  std::map<void*, std::unique_ptr<TWatchpoint>> watched_;
  void* formerMade_ = nullptr;
  void* formerFreed_ = nullptr;
};

}  // namespace dovrin::test
