#pragma once
// Runs a piece of a test in a child process, so that what would end or stall a process ends or
// stalls the child alone: with its address space bounded (RLIMIT_AS), so that a read can be made to
// run out of memory on any machine (the bound is what the child has mapped already, its VmSize, and
// a given room), or unbounded. The child hands its outcome back as a text; a child that ends
// otherwise (a signal, an uncaught exception's abort) is told as such. A child that never ends is
// a hang that the test runner's bound on the test ends; the child ends with the test.

#include <functional>
#include <string>

namespace dovrin::test {

struct TChildOutcome {
  bool Ended = false;      // the child ran the piece and exited as the helper exits it
  std::string Text;        // what the piece gave back
  std::string HowItEnded;  // "exited with N" or "ended by signal N", for the failure message
};

// What the child has mapped (VmSize of /proc/self/status), in bytes; 0 where it cannot be read.
long long MappedBytesOfThisProcess();

// Forks; the child bounds its address space to what it has mapped and `room` bytes more, runs
// piece and hands back its result.
TChildOutcome RunWithRoomToGrow(long long room, const std::function<std::string()>& piece);

// Forks; the child runs piece, unbounded, and hands back its result.
TChildOutcome RunInChild(const std::function<std::string()>& piece);

}  // namespace dovrin::test
