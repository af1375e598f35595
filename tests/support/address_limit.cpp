#include "tests/support/address_limit.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dovrin::test {

long long MappedBytesOfThisProcess() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  long long kilobytes = 0;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "VmSize: %lld kB", &kilobytes) == 1) break;
  std::fclose(status);
  return kilobytes * 1024;
}

namespace {

// The child's run; a negative room bounds nothing.
TChildOutcome RunChild(long long room, const std::function<std::string()>& piece) {
  TChildOutcome outcome;
  // The channel is the child's alone: a program it starts does not keep it open.
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    outcome.HowItEnded = std::string("no pipe: ") + std::strerror(errno);
    return outcome;
  }
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    outcome.HowItEnded = std::string("no child: ") + std::strerror(errno);
    return outcome;
  }
  if (child == 0) {
    close(channel[0]);
    // A child whose test ends (its runner ended it as hung) ends too.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(6);
    if (room >= 0) {
      const long long mapped = MappedBytesOfThisProcess();
      if (mapped == 0) _exit(3);
      const rlimit bound{static_cast<rlim_t>(mapped + room), static_cast<rlim_t>(mapped + room)};
      if (setrlimit(RLIMIT_AS, &bound) != 0) _exit(4);
    }
    const std::string text = piece();
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t written = write(channel[1], text.data() + at, text.size() - at);
      if (written <= 0) _exit(5);
      at += static_cast<std::size_t>(written);
    }
    close(channel[1]);
    _exit(0);
  }
  close(channel[1]);
  // The child's text until it closes its end (a child that never does is a hang, which the test
  // runner's own bound on the test ends; the child then ends with its parent).
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(channel[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.Text.append(buffer, static_cast<std::size_t>(n));
  }
  close(channel[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    outcome.Ended = WEXITSTATUS(status) == 0;
    outcome.HowItEnded = "exited with " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    outcome.HowItEnded = "ended by signal " + std::to_string(WTERMSIG(status));
  }
  return outcome;
}

}  // namespace

TChildOutcome RunWithRoomToGrow(long long room, const std::function<std::string()>& piece) {
  return RunChild(room, piece);
}

TChildOutcome RunInChild(const std::function<std::string()>& piece) { return RunChild(-1, piece); }

}  // namespace dovrin::test
