/*
 * Tests how a companion program is found and how the running process hands over to it. The search
 * tests build a small directory tree and pass its PATH through an environment lookup, so the real
 * PATH plays no part. The handover replaces the calling process when it succeeds, so that case
 * runs in a forked child, which the parent feeds through a pipe and judges by exit status and an
 * output file. Failed starts return an errno value and are tested in the test process itself.
 */
#include "platform/handover.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform_test::envOf;
using platform_test::readFile;
using platform_test::TempDir;
using platform_test::writeFile;

constexpr const char* Utility = "stamps-utility";

// The permissions come last because some callers take away the right to write, which writing the
// text needs.
void makeProgram(const fs::path& path, fs::perms perms = fs::perms::owner_all) {
  fs::create_directories(path.parent_path());
  writeFile(path, "#!/bin/sh\n");
  fs::permissions(path, perms);
}

// app/ holds the running program; on PATH, bin1 has a companion that may not
// be run, bin2 a directory of its name, bin3 the real one.
class CompanionTest : public ::testing::Test {
 protected:
  CompanionTest() {
    makeProgram(dir / "app" / "stamps");
    makeProgram(dir / "bin1" / Utility, fs::perms::owner_read | fs::perms::owner_write);
    // A directory normally has execute bits too, so a search that looked only at permissions would
    // stop here.
    fs::create_directories(dir / "bin2" / Utility);
    makeProgram(dir / "bin3" / Utility);
  }
  EnvLookup path() const {
    // The first entry, none, is never created: a missing directory on PATH must not end the
    // search.
    return envOf({{"PATH", (dir / "none").string() + ":" + (dir / "bin1").string() + ":" +
                               (dir / "bin2").string() + ":" + (dir / "bin3").string()}});
  }
  TempDir dir;
  // Declared after dir because members are initialised in that order and this path is built from
  // dir.
  const fs::path self = dir / "app" / "stamps";
};

TEST_F(CompanionTest, BesideTheProgramComesFirst) {
  makeProgram(dir / "app" / Utility);
  EXPECT_EQ(findCompanion(Utility, self, path()), dir / "app" / Utility);
}

TEST_F(CompanionTest, ThenTheFirstExecutableFileOnPath) {
  EXPECT_EQ(findCompanion(Utility, self, path()), dir / "bin3" / Utility);
  makeProgram(dir / "app" / Utility, fs::perms::owner_read);  // not runnable: passed over
  EXPECT_EQ(findCompanion(Utility, self, path()), dir / "bin3" / Utility);
}

TEST_F(CompanionTest, NothingWhenNeitherHasIt) {
  EXPECT_EQ(findCompanion("stamps-missing", self, path()), std::nullopt);
  EXPECT_EQ(findCompanion(Utility, self, envOf({})), std::nullopt);
  // With an empty program path there is no directory beside it to search.
  EXPECT_EQ(findCompanion(Utility, fs::path(), envOf({})), std::nullopt);
}

TEST(SelfExecutable, IsThisTestProgram) {
  EXPECT_EQ(selfExecutable().filename(), "test_platform");
  EXPECT_TRUE(fs::is_regular_file(selfExecutable()));
}

TEST(ExecProgram, ReportsWhyTheProgramCouldNotStart) {
  TempDir dir;
  EXPECT_EQ(execProgram(dir / "missing"), ENOENT);
  makeProgram(dir / "noexec", fs::perms::owner_read);
  EXPECT_EQ(execProgram(dir / "noexec"), EACCES);
}

// The shell, started under another name, reads a command from its input and
// reports its own name, its argument count and an inherited variable.
TEST(ExecProgram, ReplacesTheProcessWithOnlyItsNameAsArgument) {
  TempDir dir;
  fs::create_symlink("/bin/sh", dir / Utility);
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    // Without this the shell would itself hold the pipe open for writing and could never see the
    // end of its input.
    close(input[1]);
    setenv("STAMPS_HANDOVER_TEST", "kept", 1);
    const int error = execProgram(dir / Utility);
    // Reached only if the start failed: ENOENT, 2 on Linux, would give 102, which cannot pass for
    // the script's 7. _exit keeps the child from running the test program's exit handlers.
    _exit(100 + error);
  }
  close(input[0]);
  const std::string out = (dir / "out").string();
  const std::string script = "echo \"$0 $# $STAMPS_HANDOVER_TEST\" > '" + out + "'\nexit 7\n";
  ASSERT_EQ(write(input[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  close(input[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(readFile(dir / "out"), std::string(Utility) + " 0 kept\n");
}

}  // namespace
}  // namespace platform
