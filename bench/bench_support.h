// What the benchmarks share: the clock, failing with a message, a run
// measured in a child process (also one on a pseudo-terminal), and `cat` as
// the peer that reads files.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/file_system.h"

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ends the benchmark with `why` (exit handlers run: a benchmark can remove
// its folder in one).
[[noreturn]] inline void fail(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::exit(1);
}

// No environment variables: the catalogue's files are where the folder says.
inline platform::EnvLookup noEnv() {
  return [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
}

struct Measure {
  double seconds;
  long peakKb;
};

// Runs `work` in a child process: its time (measured there) and its peak
// memory, which the parent's own memory does not blur.
inline Measure inChild(const std::function<void()>& work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) fail("pipe failed");
  std::fflush(stdout);
  pid_t child = fork();
  if (child < 0) fail("fork failed");
  if (child == 0) {
    close(pipeEnds[0]);
    auto start = Clock::now();
    work();
    double seconds = since(start);
    if (write(pipeEnds[1], &seconds, sizeof seconds) != sizeof seconds) _exit(2);
    _exit(0);
  }
  close(pipeEnds[1]);
  double seconds = 0;
  if (read(pipeEnds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
  close(pipeEnds[0]);
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      seconds < 0)
    fail("a measured run failed");
  return Measure{seconds, usage.ru_maxrss};
}

// Runs `work` in a child process whose standard input and output are a
// pseudo-terminal of 80 x 25 with TERM=xterm-256color, so that it can use the
// real terminal, and returns what `work` returned. The parent reads all the
// child sends to the terminal, as a terminal emulator would, and throws it
// away; standard error stays the benchmark's, for `fail` in the child.
template <class Result>
Result onPseudoTerminal(const std::function<Result()>& work) {
  static_assert(std::is_trivially_copyable_v<Result>, "the result goes through a pipe");
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1, slave = -1, results[2];
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) fail("no pseudo-terminal");
  if (pipe(results) != 0) fail("pipe failed");
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) fail("fork failed");
  if (child == 0) {
    close(master);
    close(results[0]);
    setsid();
    if (dup2(slave, STDIN_FILENO) < 0 || dup2(slave, STDOUT_FILENO) < 0) _exit(2);
    close(slave);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("LINES");  // they would win over the terminal's own size
    unsetenv("COLUMNS");
    const Result result = work();
    std::fflush(stdout);
    if (write(results[1], &result, sizeof result) != sizeof result) _exit(2);
    _exit(0);
  }
  close(slave);
  close(results[1]);
  // Until the child has closed the terminal's last end (read then fails with EIO).
  char shown[4096];
  while (true) {
    const ssize_t n = read(master, shown, sizeof shown);
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    break;
  }
  close(master);
  Result result{};
  const bool got = read(results[0], &result, sizeof result) == sizeof result;
  close(results[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !got)
    fail("a run on the pseudo-terminal failed");
  return result;
}

// `cat` of `files` into the file `to`; the seconds it took.
inline double runCat(const std::vector<std::filesystem::path>& files, const std::string& to) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, to.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args = {"cat"};
  for (const auto& f : files) args.push_back(f.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, "cat", &actions, nullptr, argv.data(), environ) != 0) fail("no cat");
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = since(start);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("cat failed");
  return seconds;
}

}  // namespace bench
