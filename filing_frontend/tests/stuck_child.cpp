// The whole program as its executable runs it, with a user after whom the main thread waits for
// good on work that no thread does, as Qt's drawing waits for a piece handed to a pool thread that
// was never made: for the test that an end signal still ends such a run.
//
//   dovrin_stuck
//
// The environment variable DOVRIN_STUCK names the file made just before the main thread starts to
// wait. The run never ends by itself.

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "filing_frontend/program.h"
#include "filing_frontend/tests/window_user.h"

namespace {

void ActAsTheUser() {
  dovrin::test::WhenTheWindowWaits([](TFormMain&) {
    std::mutex lock;
    std::condition_variable never;
    std::unique_lock<std::mutex> held(lock);
    if (const char* marker = std::getenv("DOVRIN_STUCK")) {
      const int fd = ::open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd >= 0) ::close(fd);
    }
    never.wait(held, [] { return false; });
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ActAsTheUser)

int main(int argc, char** argv) { return RunProgram(argc, argv); }
