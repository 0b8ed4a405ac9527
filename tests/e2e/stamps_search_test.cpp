// The search screen of the real program in a tmux pane: an entry typed on
// the new-entry screen is found by a search, shown, and written to a report
// file, as a person would do it; and, with the indexes the utilities program
// builds, a search that walks an index and a listing in index order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/read_all.h"

namespace e2e {
namespace {

const std::string Stamps = std::string(STAMPS_BINARY_DIR) + "/stamps";
const std::string Utility = std::string(STAMPS_BINARY_DIR) + "/stamps-utility";

TEST(StampsSearch, AnEntryIsFoundShownAndReported) {
  if (!std::filesystem::exists(Stamps)) GTEST_SKIP() << Stamps << " is not built yet";
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession s({Stamps});
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  // One new entry: catalogue number, country, ..., value; F5 saves, F10 leaves.
  s.sendKeys({"1"});
  ASSERT_TRUE(s.waitFor("INFORMATION ENTRY SCREEN")) << s.screenText();
  s.sendText("C7");
  s.sendKeys({"Enter"});
  s.sendText("FRANCE");
  s.sendKeys({"Down", "Down", "Down", "Down"});
  s.sendText("12.50");
  s.sendKeys({"F5"});
  ASSERT_TRUE(s.waitUntil([&] { return s.cells(1, 60, 18) == " ENTRY:          2"; }))
      << s.screenText();
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();

  s.sendKeys({"3"});
  ASSERT_TRUE(s.waitFor("PRINT / SEARCH SCREEN")) << s.screenText();
  EXPECT_EQ(s.cells(22, 1, 13), "[ INDEX OFF ]");
  s.sendKeys({"Down"});
  s.sendText("RAN");
  s.sendKeys({"F6"});
  ASSERT_TRUE(s.waitUntil([&] { return s.cells(1, 60, 18) == " ENTRY:          1"; }))
      << s.screenText();
  EXPECT_EQ(s.cells(6, 1, 25), "COUNTRY ◄FRANCE         ►");
  EXPECT_EQ(s.cells(25, 1, 19), " F1 - SEARCH AGAIN ");
  s.sendKeys({"F1"});
  ASSERT_TRUE(s.waitFor("NO OTHER MATCHES FOUND")) << s.screenText();
  EXPECT_EQ(s.cells(19, 48, 24), "TOTAL VALUE:       12.50");
  s.sendKeys({"Enter"});
  ASSERT_TRUE(s.waitFor("ENTER THE INFORMATION")) << s.screenText();

  // The same search to a report file named in the dialogue.
  s.sendKeys({"Down"});
  s.sendText("RAN");
  // F2 drops a key typed ahead of it, so each press waits for the one before.
  for (const char* name : {"CONTINUOUS", "SINGLE    ", "DISK      "}) {
    s.sendKeys({"F2"});
    ASSERT_TRUE(s.waitUntil([&] { return s.cells(25, 21, 10) == name; })) << s.screenText();
  }
  s.sendKeys({"F6"});
  ASSERT_TRUE(s.waitFor("use for this report:")) << s.screenText();
  s.sendText("found");
  s.sendKeys({"Enter"});
  ASSERT_TRUE(s.waitFor("NO OTHER MATCHES FOUND")) << s.screenText();
  const std::string report = testing_support::readFile(s.directory() + "/FOUND.DOC");
  EXPECT_EQ(report.substr(0, 45), "LISTING OF STAMPS THAT MATCH THE FOLLOWING:\r\n");
  EXPECT_NE(report.find("      COUNTRY: FRANCE         "), std::string::npos) << report;
  EXPECT_EQ(report.substr(report.size() - 26), "TOTAL VALUE:       12.50\r\n");
  s.sendKeys({"Enter"});
  ASSERT_TRUE(s.waitFor("ENTER THE INFORMATION")) << s.screenText();
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
}

// Three entries typed in, the indexes built and turned on from the
// utilities program's command line, then a search and a listing that go by
// the country index: FRANCE (entry 2) comes before FRENCH GUIANA (entry 1).
TEST(StampsSearch, TheIndexesBuiltByTheUtilitiesAreWalked) {
  if (!std::filesystem::exists(Stamps) || !std::filesystem::exists(Utility))
    GTEST_SKIP() << "stamps and stamps-utility are not built yet";
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempDir dir;
  SessionOptions options;
  options.directory = dir.path().string();
  {
    TmuxSession s({Stamps}, options);
    ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
    s.sendKeys({"1"});
    ASSERT_TRUE(s.waitFor("INFORMATION ENTRY SCREEN")) << s.screenText();
    int next = 2;
    for (const char* country : {"FRENCH GUIANA", "FRANCE", "GERMANY"}) {
      s.sendKeys({"Down"});
      s.sendText(country);
      s.sendKeys({"F5"});
      const std::string line = " ENTRY:          " + std::to_string(next++);
      ASSERT_TRUE(s.waitUntil([&] { return s.cells(1, 60, 18) == line; })) << s.screenText();
    }
    s.sendKeys({"F10"});
    ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
    s.sendKeys({"F10"});
    ASSERT_TRUE(s.waitForExit()) << s.screenText();
  }
  const std::string utility =
      "cd '" + options.directory + "' && '" + Utility + "' index on </dev/null >/dev/null";
  ASSERT_EQ(std::system(utility.c_str()), 0);

  TmuxSession s({Stamps}, options);
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  EXPECT_EQ(s.cells(25, 33, 15), " INDEX [ ON  ] ");
  s.sendKeys({"3"});
  ASSERT_TRUE(s.waitFor("[ INDEX ON ]")) << s.screenText();
  s.sendKeys({"Down"});
  s.sendText("FR");
  s.sendKeys({"F6"});
  ASSERT_TRUE(s.waitUntil([&] { return s.cells(1, 60, 18) == " ENTRY:          2"; }))
      << s.screenText();
  s.sendKeys({"F1"});
  ASSERT_TRUE(s.waitUntil([&] { return s.cells(1, 60, 18) == " ENTRY:          1"; }))
      << s.screenText();
  s.sendKeys({"F1"});
  ASSERT_TRUE(s.waitFor("NO OTHER MATCHES IN INDEX.")) << s.screenText();
  EXPECT_EQ(s.cells(21, 48, 26), "Push ESC, F1, or any other");
  s.sendKeys({"Escape"});
  ASSERT_TRUE(s.waitFor("NO OTHER MATCHES FOUND")) << s.screenText();
  s.sendKeys({"Enter"});
  ASSERT_TRUE(s.waitFor("ENTER THE INFORMATION")) << s.screenText();

  s.sendKeys({"F4"});
  ASSERT_TRUE(s.waitFor("F2 - Alphabetical By Country")) << s.screenText();
  s.sendKeys({"F2"});
  for (const char* line : {" ENTRY:          2", " ENTRY:          1", " ENTRY:          3"}) {
    ASSERT_TRUE(s.waitUntil([&] { return s.cells(1, 60, 18) == line; })) << s.screenText();
    s.sendKeys({"F1"});
  }
  ASSERT_TRUE(s.waitFor("NO OTHER MATCHES FOUND")) << s.screenText();
  s.sendKeys({"Enter"});
  ASSERT_TRUE(s.waitFor("ENTER THE INFORMATION")) << s.screenText();
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
}

}  // namespace
}  // namespace e2e
