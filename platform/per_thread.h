#pragma once
// An object of each thread that asks for it, made at the thread's first ask and destroyed when
// the thread ends: what a `thread_local` object with a destructor would be, for code that may run
// when memory is short.
//
// The first use of a `thread_local` object with a destructor has the C library note the
// destructor in the thread's list, and where it finds no room for the note, the C library ends
// the process ("Fatal glibc error: failed to register TLS destructor: out of memory"). Here the
// object lives in a key of the thread (pthread_setspecific), whose destructor runs at the thread's
// end, and a first use that finds no room throws std::bad_alloc, as any allocation does. A
// `thread_local` of a type without a destructor (a flag, a number, a plain array) needs none of it.
//
// Use it as a static object of the function that keeps the state; it has no destructor of its
// own, so that its key lasts as long as the process:
//
//   TCache& CacheOfThisThread() {
//     static TPerThread<TCache> cache;
//     return cache.Get();
//   }
//
// The main thread's object is not destroyed at the program's end (as none of a thread that the
// C library ends without it): a state kept this way holds memory only.

#include <pthread.h>

#include <memory>
#include <new>
#include <type_traits>

template <typename T>
class TPerThread {
 public:
  // Throws std::bad_alloc where the process has no key left or no room for one.
  TPerThread() {
    if (pthread_key_create(&key_, &Destroy) != 0) throw std::bad_alloc();
  }
  TPerThread(const TPerThread&) = delete;
  TPerThread& operator=(const TPerThread&) = delete;

  // The object of this thread, made (value-initialised) at its first ask.
  T& Get() {
    if (void* held = pthread_getspecific(key_)) return *static_cast<T*>(held);
    auto made = std::make_unique<T>();
    if (pthread_setspecific(key_, made.get()) != 0) throw std::bad_alloc();
    return *made.release();
  }

 private:
  static void Destroy(void* held) { delete static_cast<T*>(held); }

  pthread_key_t key_{};
};

// A static TPerThread takes no place in the list of destructors at the program's end either.
static_assert(std::is_trivially_destructible_v<TPerThread<int>>);
