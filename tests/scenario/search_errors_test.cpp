// Failures during reports reach the error handler with their numbers and
// resume where it says; the printer's lack of paper is resumed in place; and
// what was reported before a failure is on disk.
#include "scenario/search_fixture.h"
#include "support/faults.h"

namespace {

using namespace search_test;
using platform::FileOp;
using testing_support::failOn;

class SearchErrors : public ::testing::Test {
 protected:
  void SetUp() override { storeEntries(p, numberedEntries(12)); }
  std::string printDisk() { return "3" + country("LAND") + device(Disk) + "<F6><Enter>"; }
  CatalogueProgram p;
};

// Out of paper: the message, a key, the form drawn again, and the line that
// failed printed again; the report comes out whole.
TEST_F(SearchErrors, OutOfPaperIsResumedWhereTheLineFailed) {
  const std::string search = "3" + country("LAND") + device(Continuous) + "<F6>";
  CatalogueProgram reference;
  storeEntries(reference, numberedEntries(12));
  reference.run(search);
  p.printerFault = [](long long line) { return line == 30 ? 27 : 0; };
  p.run(search + "<snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(rowOf(p.snapshots[0], 3), "ERROR CODE:  27");
  EXPECT_EQ(rowOf(p.snapshots[0], 8), "PRINTER OUT OF PAPER.  LOAD MORE PAPER and");
  EXPECT_EQ(rowOf(p.snapshots[0], 10), "push any key to continue...");
  EXPECT_EQ(printed(p), printed(reference));
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:       78.00");
}

TEST_F(SearchErrors, APrinterFaultStartsOver) {
  p.printerFault = [](long long line) { return line == 20 ? 25 : 0; };
  p.run("3" + country("LAND") + device(LineCp) + "<F6><snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(rowOf(p.snapshots[0], 1), "PROBLEM ENCOUNTERED.  Error code 25.");
  EXPECT_EQ(rowOf(p.snapshots[0], 3), "BE SURE YOUR PRINTER IS TURNED ON.");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");  // restartCatalog
  const std::string out = printed(p);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 19);
}

// The report file's failures, by operation and number: the screen shown
// (its first text and row) and what a key other than Esc leads to.
TEST_F(SearchErrors, ReportFileFailuresGoToTheErrorHandler) {
  struct Case {
    FileOp::Kind op;
    int skip;  // operations of that kind let through first
    int number;
    int row;
    std::string text;
    std::string key;    // pressed at the message
    std::string after;  // the row 18 (menu) or row 1 (file-name screen) text after it
  };
  const Case cases[] = {
      {FileOp::Open, 0, 70, 8, "THE DISK IS WRITE PROTECTED.  Please remove write protection.", "x",
       "menu"},
      {FileOp::Open, 0, 71, 1, "DATA DISK NOT READY.", "<F1>", "file name"},
      {FileOp::Write, 20, 61, 1,
       " Your disk is full.  If you are using floppies, you should start using", "x", "menu"},
      {FileOp::Write, 3, 72, 8, "DISK MEDIA ERROR.  You may have a bad disk.", "x", "menu"},
      {FileOp::Write, 0, 70, 8, "THE DISK IS WRITE PROTECTED.  Please remove write protection.",
       "x", "menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " after " + std::to_string(c.skip));
    CatalogueProgram q;
    storeEntries(q, numberedEntries(12));
    q.faultHook = failOn(c.op, "STAMPS.DOC", c.number, c.skip);
    q.run("3" + country("LAND") + device(Disk) + "<F6><Enter><snap>" + c.key);
    ASSERT_EQ(q.snapshots.size(), 1u);
    EXPECT_EQ(rowOf(q.snapshots[0], c.row), c.text) << q.snapshots[0];
    if (c.number != 61 && c.number != 71) {
      EXPECT_EQ(rowOf(q.snapshots[0], 3), "ERROR CODE:  " + std::to_string(c.number));
    }
    if (c.after == "menu") {
      EXPECT_EQ(q.text(18, 30, 19), "Select a function: ");
    } else {
      EXPECT_NE(q.screen().dump().find("Enter drive and file name to use: "), std::string::npos)
          << q.screen().dump();
    }
  }
}

// The report written before a failure is on disk; the file stays open
// through the start-over and is closed when the program restarts.
TEST_F(SearchErrors, WhatWasReportedBeforeAFailureIsOnDisk) {
  p.faultHook = failOn(FileOp::Write, "STAMPS.DOC", 72, 14);
  p.run(printDisk() + "<snap>");
  const std::string written = report(p);
  EXPECT_EQ(written.substr(0, 45), "LISTING OF STAMPS THAT MATCH THE FOLLOWING:\r\n");
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 14);
  EXPECT_TRUE(p.search().report.isOpen());
  p.faultHook = failOn(FileOp::Write, "STAMPS.DOC", 72, 14);
  p.run(printDisk() + "<snap>x");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_TRUE(p.search().report.isOpen());
  p.faultHook = failOn(FileOp::Write, "STAMPS.DOC", 72, 14);
  p.run(printDisk() + "<snap>x1<Esc>");  // leaving the new-entry screen restarts the program
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_FALSE(p.search().report.isOpen());
}

// Closing the report file for the next report can fail too.
TEST_F(SearchErrors, AFailedCloseOfTheLastReport) {
  p.faultHook = failOn(FileOp::Close, "STAMPS.DOC", 72);
  p.run(printDisk() + "x" + printDisk() + "<snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(rowOf(p.snapshots[0], 8), "DISK MEDIA ERROR.  You may have a bad disk.");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_EQ(report(p).substr(report(p).size() - 26), "TOTAL VALUE:       78.00\r\n");
}

// A drive the system does not know is a path that does not exist.
TEST_F(SearchErrors, AnUnknownDriveLeadsToTheFileNameScreen) {
  p.run("3" + country("LAND") + device(Disk) + "<F6>Q:R<Enter><snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(rowOf(p.snapshots[0], 3), "ERROR CODE:  76");
  EXPECT_EQ(rowOf(p.snapshots[0], 8), "THE SPECIFIED FILE OR DISK DRIVE DOES NOT EXIST.");
  EXPECT_NE(p.screen().dump().find("Enter drive and file name to use: "), std::string::npos);
}

}  // namespace
