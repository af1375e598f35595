#include "platform/memory_room.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The value in kB of the first line of a /proc file that begins with `key`; -1 where none.
long long KilobytesOf(const char* file, const char* key) {
  FILE* f = std::fopen(file, "r");
  if (f == nullptr) return -1;
  char line[256];
  long long kilobytes = -1;
  const std::size_t length = std::strlen(key);
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, key, length) == 0 && std::sscanf(line + length, " %lld", &kilobytes) == 1) break;
  }
  std::fclose(f);
  return kilobytes;
}

// The room that a soft limit leaves beside what the process uses of it (`used`, in kB of
// /proc/self/status).
long long RoomUnder(int resource, const char* used) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnboundedMemoryRoom;
  const long long kilobytes = KilobytesOf("/proc/self/status", used);
  if (kilobytes < 0) return kUnboundedMemoryRoom;
  return std::max(0LL, static_cast<long long>(limit.rlim_cur) - kilobytes * 1024);
}

bool SystemPromisesOnlyWhatItHas() {
  static const bool strict = [] {
    FILE* f = std::fopen("/proc/sys/vm/overcommit_memory", "r");
    int mode = 0;
    if (f != nullptr) {
      if (std::fscanf(f, "%d", &mode) != 1) mode = 0;
      std::fclose(f);
    }
    return mode == 2;
  }();
  return strict;
}

}  // namespace

long long MemoryRoom() {
  long long room = std::min(RoomUnder(RLIMIT_AS, "VmSize:"), RoomUnder(RLIMIT_DATA, "VmData:"));
  if (SystemPromisesOnlyWhatItHas()) {
    const long long limit = KilobytesOf("/proc/meminfo", "CommitLimit:");
    const long long committed = KilobytesOf("/proc/meminfo", "Committed_AS:");
    if (limit >= 0 && committed >= 0) room = std::min(room, std::max(0LL, (limit - committed) * 1024));
  }
  return room;
}
