#include "tests/support/address_limit.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "tests/support/wait_for.h"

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
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    outcome.HowItEnded = std::string("no child: ") + std::strerror(errno);
    return outcome;
  }
  if (child == 0) {
    close(channel[0]);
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
  // The child's text until it closes its end; a child that keeps it open past the wait for a hang
  // is ended.
  const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
  bool hung = false;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(hang - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      hung = true;
      kill(child, SIGKILL);
      break;
    }
    pollfd ready{channel[0], POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) continue;
    const ssize_t n = read(channel[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.Text.append(buffer, static_cast<std::size_t>(n));
  }
  close(channel[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (hung) {
    outcome.HowItEnded = "hung";
  } else if (WIFEXITED(status)) {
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
