// LookTimer: due one interval after each restart, read without waiting, its
// thread leaving the terminal's signals to the program, and the clock in its
// place when no thread can be started.
#include "console/look_timer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Polls until the timer is due; false when it is not within 5 seconds.
bool comesDue(const console::LookTimer& timer) {
  const auto deadline = Clock::now() + 5s;
  while (!timer.due()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A number from the line of /proc/.../status that starts with `field`.
std::string statusField(const fs::path& status, const std::string& field) {
  std::ifstream in(status);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return line.substr(field.size() + 1);
  return {};
}

int threadCount() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/task"), {}));
}

TEST(LookTimer, ComesDueOneIntervalAfterEachRestart) {
  console::LookTimer timer(100ms);
  EXPECT_TRUE(timer.due()) << "the first poll looks at once";
  for (int round = 0; round < 2; ++round) {
    const auto start = Clock::now();
    timer.restart();
    EXPECT_FALSE(timer.due());
    ASSERT_TRUE(comesDue(timer)) << "round " << round;
    EXPECT_GE(Clock::now() - start, 100ms);
  }
}

TEST(LookTimer, ItsThreadLeavesTheTerminalSignalsToTheProgram) {
  console::LookTimer timer(10ms);
  timer.restart();
  const std::string self = std::to_string(gettid());
  int others = 0;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == self) continue;
    ++others;
    const std::uint64_t blocked = std::stoull(statusField(task.path() / "status", "SigBlk"), 0, 16);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGWINCH})
      EXPECT_TRUE((blocked >> (signal - 1)) & 1) << "signal " << signal;
  }
  EXPECT_EQ(others, 1);
  sigset_t mine;
  pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_FALSE(sigismember(&mine, SIGINT)) << "the caller's own mask is as it was";
}

// In a child process: 0 when the timer, with too little address space left
// for a thread's stack, still comes due after each restart and not before.
int withoutRoomForAThread() {
  const auto kb = std::stoull(statusField("/proc/self/status", "VmSize"));
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = (kb + 2048) * 1024;
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 2;
  console::LookTimer timer(20ms);
  for (int round = 0; round < 2; ++round) {
    timer.restart();
    if (threadCount() != 1) return 3;
    if (timer.due()) return 4;
    if (!comesDue(timer)) return 5;
  }
  return 0;
}

TEST(LookTimerDeathTest, WithoutRoomForAThreadItGoesByTheClock) {
  EXPECT_EXIT(_exit(withoutRoomForAThread()), testing::ExitedWithCode(0), "");
}

}  // namespace
