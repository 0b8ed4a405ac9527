// key-echo and the catalogue program on a bare pseudo-terminal, where the
// test sees every byte the program sends and can take the terminal away from
// under it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

class PtyProgram {
 public:
  // Runs key-echo, or `program` in `directory`.
  explicit PtyProgram(const std::string& program = KEY_ECHO_PATH,
                      const std::string& directory = {}) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // A new session without a controlling terminal: closing the master
      // then sends no SIGHUP, and the program only sees its input end.
      setsid();
      for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
      close(slave);
      close(master_);
      if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
      char* const env[] = {const_cast<char*>("TERM=xterm-256color"),
                           const_cast<char*>("LANG=C.UTF-8"), nullptr};
      execle(program.c_str(), program.c_str(), static_cast<char*>(nullptr), env);
      _exit(127);
    }
    close(slave);
  }

  ~PtyProgram() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    hangUp();
  }

  bool started() const { return master_ >= 0 && pid_ > 0; }

  // Reads the program's output until it contains `text` after `from`.
  bool readUntil(const std::string& text, std::size_t from = 0,
                 std::chrono::milliseconds timeout = 5s) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text, from) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left <= 0ms) return false;
      struct pollfd fd = {master_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  void type(const std::string& text) {
    if (write(master_, text.data(), text.size()) < 0) ADD_FAILURE() << "cannot type";
  }

  void hangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  // The wait status once the program ended within `timeout`.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = 5s) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_ && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
      } else {
        std::this_thread::sleep_for(5ms);
      }
    }
    return status_;
  }

  const std::string& output() const { return output_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  std::optional<int> status_;
};

TEST(KeyEchoOnPty, TerminalGoingAwayEndsTheProgram) {
  PtyProgram program;
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.readUntil("key-echo"));
  program.hangUp();
  auto status = program.waitForExit();
  ASSERT_TRUE(status) << "key-echo still runs after its terminal went away";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGHUP);
}

TEST(KeyEchoOnPty, CursorShapeFollowsTheScreenAndIsRestored) {
  PtyProgram program;
  ASSERT_TRUE(program.started());
  // Scan lines 4 to 7: a block (DECSCUSR 2).
  ASSERT_TRUE(program.readUntil("\033[2 q")) << testing::PrintToString(program.output());
  std::size_t before = program.output().size();
  program.type("u");  // scan lines 6 to 7: an underline
  ASSERT_TRUE(program.readUntil("\033[4 q", before)) << testing::PrintToString(program.output());
  before = program.output().size();
  program.type("q");
  ASSERT_TRUE(program.readUntil("key-echo finished", before))
      << testing::PrintToString(program.output());
  std::string closing = program.output().substr(before);
  std::size_t reset = closing.find("\033[0 q");
  EXPECT_NE(reset, std::string::npos) << "the user's cursor shape is restored";
  EXPECT_LT(reset, closing.find("key-echo finished"));
  auto status = program.waitForExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

// The memo editor: an underline in overwrite mode, a block in insert mode,
// and the Delete-line flash sent to the terminal before the line goes.
TEST(StampsOnPty, MemoCursorShapesAndTheDeleteLineFlash) {
  const std::string stamps = std::string(STAMPS_BINARY_DIR) + "/stamps";
  if (access(stamps.c_str(), X_OK) != 0) GTEST_SKIP() << stamps << " is not built yet";
  testing_support::TempDir dir;
  PtyProgram program(stamps, dir.path().string());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.readUntil("Enter New Stamps")) << testing::PrintToString(program.output());
  program.type("1");
  ASSERT_TRUE(program.readUntil("ENTRY SCREEN")) << testing::PrintToString(program.output());
  std::size_t before = program.output().size();
  program.type("\033[6;5~");  // Ctrl+PgDn
  ASSERT_TRUE(program.readUntil("\033[4 q", before)) << "overwrite mode: an underline";
  before = program.output().size();
  program.type("\033[2~");  // Ins
  ASSERT_TRUE(program.readUntil("\033[2 q", before)) << "insert mode: a block";
  program.type("first\rsecond\rthird");
  ASSERT_TRUE(program.readUntil("third")) << testing::PrintToString(program.output());
  before = program.output().size();
  program.type("\033OA");  // Up, to line 2
  program.type("\x19");    // Ctrl-Y
  // The line in black on light grey reaches the terminal before it goes.
  EXPECT_TRUE(program.readUntil("\033[47msecond", before))
      << testing::PrintToString(program.output().substr(before));
}

}  // namespace
}  // namespace e2e
