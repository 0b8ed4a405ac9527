// The printer's two failures and the hand-over to the utilities program.
#include <gtest/gtest.h>

#include <fstream>

#include "base/dos_error.h"
#include "indexes/catalogue_indexes.h"
#include "scenario/search_fixture.h"
#include "shell/report_printer.h"
#include "support/read_all.h"
#include "support/test_program.h"

namespace {

using testing_support::TestProgram;

// Installs a menu item 3 that prints two report lines and waits at a prompt.
TestProgram::Installer printingItem(int* redraws) {
  return [redraws](shell::Context& ctx) {
    ctx.functions.redrawFirstPage = [redraws](shell::Context&) { ++*redraws; };
    ctx.functions.searchEntries = [](shell::Context& c) {
      shell::printReportLine(c, "LINE ONE");
      shell::printReportLine(c, "LINE TWO");
      c.screen.printAt(10, 1, "PRINTED");
      (void)c.keyboard.wait();
      return shell::Next::showMainMenu;
    };
  };
}

std::string printed(const TestProgram& p) {
  return testing_support::readFile(p.dir() / "PRINTER.OUT");
}

TEST(Printer, OutOfPaperResumesTheInterruptedLine) {
  int redraws = 0;
  TestProgram p(printingItem(&redraws));
  p.printerFault = [](long long line) { return line == 2 ? 27 : 0; };
  p.run("3<snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("ERROR CODE:  27 "), std::string::npos);
  EXPECT_NE(p.snapshots[0].find("PRINTER OUT OF PAPER.  LOAD MORE PAPER and"), std::string::npos);
  EXPECT_NE(p.snapshots[0].find("push any key to continue... "), std::string::npos);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(p.text(10, 1, 7), "PRINTED");  // the run went on
  EXPECT_EQ(printed(p), "LINE ONE\r\nLINE TWO\r\n");
}

TEST(Printer, DeviceFaultStartsOver) {
  int redraws = 0;
  TestProgram p(printingItem(&redraws));
  p.env["STAMPS_PRINTER"] = (p.dir() / "no-such-folder" / "lpt1").string();
  p.run("3<snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(p.snapshots[0].substr(0, 36), "PROBLEM ENCOUNTERED.  Error code 25.");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
}

// The indexes are closed before the hand-over (only closing brings an index
// file's header up to date for the utilities program) and opened again when
// the utilities program cannot be started.
TEST(HandOver, ClosesIndexesRestoresTheTerminalAndStartsTheUtilities) {
  std::vector<std::string> calls;
  testing_support::CatalogueProgram p([&calls](shell::Context& ctx) {
    ctx.terminal.suspend = [&calls, &ctx] {
      calls.push_back(ctx.indexes->anyOpen() ? "indexes open" : "indexes closed");
      calls.push_back("suspend");
    };
    ctx.exec = [&calls](const std::filesystem::path& program) {
      calls.push_back("exec " + program.filename().string());
      return ENOEXEC;
    };
  });
  std::filesystem::create_directory(p.dir() / "bin");
  auto utility = p.dir() / "bin" / "stamps-utility";
  std::ofstream(utility) << "#!/bin/sh\n";
  std::filesystem::permissions(utility, std::filesystem::perms::owner_all);
  p.env["PATH"] = (p.dir() / "bin").string();
  search_test::makeIndexes(p);
  const base::Bytes settings = p.fileBytes("CATSETUP.SET");
  p.run("");
  ASSERT_TRUE(p.context().indexes->anyOpen()) << "open while the menu shows";
  calls.clear();
  p.run("4");
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 3], "indexes closed");
  EXPECT_EQ(calls[calls.size() - 2], "suspend");
  EXPECT_EQ(calls.back(), "exec stamps-utility");
  EXPECT_TRUE(p.context().indexes->anyOpen()) << "opened again after the failed start";
  EXPECT_NE(p.row(20).find("CAN'T START stamps-utility"), std::string::npos) << p.row(20);
  EXPECT_EQ(p.fileBytes("CATSETUP.SET"), settings);
}

}  // namespace

namespace {

// The utilities program may write the catalogue once it runs: the lock the
// catalogue program holds while its files are open is given up before the
// exec, and taken again when the exec fails and the menu goes on.
TEST(HandOver, GivesUpTheCataloguesLockForTheUtilities) {
  std::vector<bool> lockedAtExec;
  TestProgram p([&lockedAtExec](shell::Context& ctx) {
    ctx.exec = [&lockedAtExec, &ctx](const std::filesystem::path&) {
      lockedAtExec.push_back(ctx.catalog.locked());
      return ENOEXEC;
    };
  });
  std::filesystem::create_directory(p.dir() / "bin");
  auto utility = p.dir() / "bin" / "stamps-utility";
  std::ofstream(utility) << "#!/bin/sh\n";
  std::filesystem::permissions(utility, std::filesystem::perms::owner_all);
  p.env["PATH"] = (p.dir() / "bin").string();
  p.run("");
  EXPECT_TRUE(p.context().catalog.locked()) << "held while the menu shows";
  p.run("4");
  EXPECT_EQ(lockedAtExec, std::vector<bool>{false});
  EXPECT_TRUE(p.context().catalog.locked()) << "taken again after the failed start";
}

}  // namespace
