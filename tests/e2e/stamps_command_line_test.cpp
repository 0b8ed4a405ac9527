// The stamps program's command line, outside a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Starts the built programs as child processes through a shell and checks their exit status and
// text. run() gathers both into a Result, with standard input at /dev/null, so stamps never sees a
// terminal. The index tool gets a popen of its own, because run() can start only stamps. Tests
// skip when the binary they need does not exist.
struct Result {
  int status;
  std::string output;
};

Result run(const std::string& args) {
  std::string stamps = std::string(STAMPS_BINARY_DIR) + "/stamps";
  // The quotes keep a build path with blanks in one piece, while args stays bare so that "--help
  // --version" arrives as two arguments.
  std::string command = "'" + stamps + "' " + args + " </dev/null 2>&1";
  Result r{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
  int status = pclose(pipe);
  // pclose returns a wait status, not the exit code: an exit with 2 becomes 2, and an end by a
  // signal becomes -1, the value a failed popen also leaves.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class StampsCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(STAMPS_BINARY_DIR) + "/stamps"))
      GTEST_SKIP() << "build/stamps is not built";
  }
};

TEST_F(StampsCommandLine, HelpAndVersionPrintAndExit) {
  Result help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: stamps"), std::string::npos);
  EXPECT_NE(help.output.find("STAMPS_DRIVE_A"), std::string::npos);
  Result version = run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("stamps ", 0), 0u);
}

TEST_F(StampsCommandLine, OtherArgumentsAreRefused) {
  for (std::string args : {"STAMPS.DAT", "--colour", "--help --version"}) {
    Result r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.output.find("unknown argument"), std::string::npos) << args;
  }
}

TEST_F(StampsCommandLine, StandardInputThatIsNoTerminalIsAClearError) {
  Result r = run("");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("standard input is not a terminal"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(StampsCommandLine, TheIndexToolAnswersVersionWithTheSameVersion) {
  std::string tool = std::string(STAMPS_BINARY_DIR) + "/stamps-ndx";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "build/stamps-ndx is not built";
  // Only the leading "stamps " is cut, so the line end stays in and the comparison below covers it
  // too.
  std::string version = run("--version").output.substr(std::string("stamps ").size());
  FILE* pipe = popen(("'" + tool + "' --version 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_EQ(output, "stamps-ndx " + version);
}

}  // namespace
