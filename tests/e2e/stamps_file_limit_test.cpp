// The catalogue program under a file-size limit (ulimit -f): a save that
// would grow the main file past it is a full disk to the error handler, and
// the program goes on; the limit's signal does not end it mid-save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace e2e {
namespace {

const std::string Stamps = std::string(STAMPS_BINARY_DIR) + "/stamps";

TEST(StampsFileLimit, ASavePastTheLimitShowsTheFullDiskMessage) {
  if (!std::filesystem::exists(Stamps)) GTEST_SKIP() << Stamps << " is not built yet";
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempDir work;
  // Seven saved entries: 952 bytes, so that entry 8 passes 512 and 1024 bytes
  // alike (the unit of ulimit -f differs between shells).
  std::string entries;
  for (int n = 1; n <= 7; ++n) {
    std::string record(136, ' ');
    record[134] = 2;
    record[135] = 0;
    entries += record;
  }
  std::ofstream(work / "STAMPS.DAT", std::ios::binary) << entries;
  SessionOptions options;
  options.directory = work.path().string();
  TmuxSession s({"sh", "-c", "ulimit -f 1 && exec \"$0\"", Stamps}, options);
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  s.sendKeys({"1"});
  ASSERT_TRUE(s.waitFor(" ENTRY:          8")) << s.screenText();
  s.sendKeys({"X", "F5"});
  EXPECT_TRUE(
      s.waitForRow(1, " Your disk is full.  If you are using floppies, you should start using"))
      << s.screenText();
  EXPECT_EQ(std::filesystem::file_size(work / "STAMPS.DAT"), entries.size());
  s.sendKeys({"x"});
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitForExit()) << s.screenText();
  EXPECT_EQ(s.exitStatus(), 0);
}

}  // namespace
}  // namespace e2e
