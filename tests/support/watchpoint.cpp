#include "tests/support/watchpoint.h"

#include <libxml/globals.h>
#include <libxml/tree.h>
#include <linux/hw_breakpoint.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace dovrin::test {

TWatchpoint::TWatchpoint(const void* address, int length) {
  perf_event_attr attributes{};
  attributes.type = PERF_TYPE_BREAKPOINT;
  attributes.size = sizeof attributes;
  attributes.bp_type = HW_BREAKPOINT_RW;
  attributes.bp_addr = reinterpret_cast<std::uintptr_t>(address);
  attributes.bp_len = length == 8 ? HW_BREAKPOINT_LEN_8 : HW_BREAKPOINT_LEN_4;
  attributes.disabled = 1;
  attributes.exclude_kernel = 1;
  attributes.exclude_hv = 1;
  fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
  if (fd_ < 0) reason_ = std::strerror(errno);
}

TWatchpoint::~TWatchpoint() {
  if (fd_ >= 0) close(fd_);
}

void TWatchpoint::Start() {
  ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
  ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
}

long long TWatchpoint::Stop() {
  ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
  long long count = -1;
  if (read(fd_, &count, sizeof count) != sizeof count) return -1;
  return count;
}

long long TWatchpoint::Count(const std::function<void()>& work) {
  Start();
  work();
  return Stop();
}

namespace {

// The one counter whose callbacks run; libxml2 keeps one pair of them per thread.
TMarkedCommentReads* active = nullptr;

void OnMade(xmlNodePtr node) {
  if (active != nullptr) active->Made(node);
}

void OnFreed(xmlNodePtr node) {
  if (active != nullptr) active->Freed(node);
}

}  // namespace

TMarkedCommentReads::TMarkedCommentReads(std::string Mark) : mark_(std::move(Mark)) {
  active = this;
  formerMade_ = reinterpret_cast<void*>(xmlRegisterNodeDefault(&OnMade));
  formerFreed_ = reinterpret_cast<void*>(xmlDeregisterNodeDefault(&OnFreed));
}

TMarkedCommentReads::~TMarkedCommentReads() {
  xmlRegisterNodeDefault(reinterpret_cast<xmlRegisterNodeFunc>(formerMade_));
  xmlDeregisterNodeDefault(reinterpret_cast<xmlDeregisterNodeFunc>(formerFreed_));
  active = nullptr;
}

void TMarkedCommentReads::Made(void* node) {
  const auto* n = static_cast<xmlNodePtr>(node);
  if (n->type != XML_COMMENT_NODE || n->content == nullptr || mark_ != reinterpret_cast<const char*>(n->content)) return;
  ++marked_;
  auto watch = std::make_unique<TWatchpoint>(&n->next, 8);
  if (!watch->Armed()) {
    if (reason_.empty()) reason_ = "a marked comment could not be watched: " + watch->Reason();
    return;
  }
  if (counting_) watch->Start();
  watched_[node] = std::move(watch);
}

void TMarkedCommentReads::Freed(void* node) {
  const auto found = watched_.find(node);
  if (found == watched_.end()) return;
  if (counting_) reads_ += found->second->Stop();
  watched_.erase(found);
}

long long TMarkedCommentReads::Count(const std::function<void()>& work) {
  reads_ = 0;
  counting_ = true;
  for (auto& [node, watch] : watched_) watch->Start();
  work();
  for (auto& [node, watch] : watched_) reads_ += watch->Stop();
  counting_ = false;
  return reads_;
}

}  // namespace dovrin::test
