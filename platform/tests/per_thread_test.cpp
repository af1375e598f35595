// The state a function keeps for each thread: one object per thread, made at its first use there
// and destroyed at the thread's end; a first use that finds no memory throws std::bad_alloc where
// a thread_local object with a destructor ends the process.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/per_thread.h"
#include "tests/support/address_limit.h"

namespace {

std::atomic<int> made{0}, destroyed{0};

struct TCounted {
  TCounted() { ++made; }
  ~TCounted() { ++destroyed; }
  std::string Text;
};

TCounted& OfThisThread() {
  static TPerThread<TCounted> state;
  return state.Get();
}

TEST(PerThread, EachThreadHasItsOwnObjectUntilItEnds) {
  TCounted& mine = OfThisThread();
  mine.Text = "main";
  EXPECT_EQ(&OfThisThread(), &mine);
  const int madeBefore = made, destroyedBefore = destroyed;
  std::string seen;
  std::thread other([&] {
    seen = OfThisThread().Text;
    OfThisThread().Text = "other";
  });
  other.join();
  EXPECT_EQ(seen, "") << "the other thread's object is its own";
  EXPECT_EQ(made - madeBefore, 1);
  EXPECT_EQ(destroyed - destroyedBefore, 1) << "the other thread's object goes with it";
  EXPECT_EQ(OfThisThread().Text, "main");
}

// In a child whose memory is all taken, the first use of a thread's state is refused with
// std::bad_alloc, or finds the little it needs; the child ends as it was let end, never aborted.
TEST(PerThread, AFirstUseWithoutMemoryIsRefusedNotTheEndOfTheProgram) {
  const auto outcome = dovrin::test::RunWithRoomToGrow(1 << 20, [] {
    // The blocks taken are kept in a list through their own first bytes: a list that grew would
    // need memory itself.
    void* taken = nullptr;
    for (std::size_t block = std::size_t{1} << 20; block >= 16; block /= 2) {
      while (void* p = std::malloc(block)) {
        *static_cast<void**>(p) = taken;
        taken = p;
      }
    }
    std::string result;
    try {
      static TPerThread<std::vector<int>> state;
      state.Get().assign(1 << 20, 1);
      result = "made";
    } catch (const std::bad_alloc&) {
      result = "refused";
    }
    while (taken != nullptr) {
      void* next = *static_cast<void**>(taken);
      std::free(taken);
      taken = next;
    }
    return result;
  });
  ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
  EXPECT_EQ(outcome.Text, "refused");
}

}  // namespace
