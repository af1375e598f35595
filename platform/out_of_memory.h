#pragma once
// A read of what comes from outside (a document, a file, a stored text, a value the database hands
// over) that runs out of memory is refused with a reason, never the end of the program. Every
// place that grows a buffer by what it reads runs the growing through RefusedForMemory and gives
// the reason through its own error path. Free of Qt, for the local ERiC stand-in's sake; Qt's
// containers raise std::bad_alloc as operator new does.

#include <new>
#include <optional>
#include <string>
#include <utility>

// The reason, in the words libxml2 gives its own ("Memory allocation failed : growing buffer"):
// "Memory allocation failed : " and what was growing.
inline constexpr char kMemoryAllocationFailed[] = "Memory allocation failed : ";
inline std::string MemoryAllocationFailed(const char* what) { return std::string(kMemoryAllocationFailed) + what; }
// Whether a message is such a reason.
inline bool NamesMemoryAllocationFailed(const std::string& message) {
  return message.rfind(kMemoryAllocationFailed, 0) == 0;
}

// Runs read(). Where an allocation inside it fails, the read ends there, what it had taken is
// freed as its objects go, and the result is the reason naming `what`; nothing where it ran to its
// end. Any other exception passes through.
template <typename Read>
std::optional<std::string> RefusedForMemory(const char* what, Read&& read) {
  try {
    std::forward<Read>(read)();
  } catch (const std::bad_alloc&) {
    try {
      return MemoryAllocationFailed(what);
    } catch (const std::bad_alloc&) {
      return std::string("out of memory");  // short enough to need no allocation of its own
    }
  }
  return std::nullopt;
}
