// Every screen of the error handler, reached by failing a file operation, and
// where the run goes on after it.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "base/dos_error.h"
#include "support/faults.h"
#include "support/screen_dump.h"
#include "support/test_program.h"

namespace {

using platform::FileOp;
using testing_support::failOn;
using testing_support::rowsOf;
using testing_support::TestProgram;
using testing_support::trimmed;

// Fails the level screen's write of header record 1 and shows the screen.
std::vector<std::string> errorScreen(TestProgram& p, int number, const std::string& after) {
  // The hook is set before the run, and F3 on the level screen triggers the write that fails. The
  // snapshot catches the error screen while it waits for a key, and `after` holds the keys that
  // answer it.
  p.faultHook = failOn(FileOp::Write, "STAMPS.MDR", number);
  p.run("6<F3><snap>" + after);
  EXPECT_EQ(p.snapshots.size(), 1u);
  // Without a snapshot an empty list is returned, so the caller's check for 25 rows stops the test
  // before a row is indexed.
  return p.snapshots.empty() ? std::vector<std::string>{} : rowsOf(p.snapshots[0]);
}

TEST(ErrorScreens, MessagesOfTheGeneralPath) {
  struct Case {
    int number;
    std::string code;
    std::vector<std::pair<int, std::string>> lines;  // row, text
  };
  // Rows are counted from 1 as on the screen, hence the row - 1 when the list is read. Number 99
  // stands for errors without a text of their own: row 8 stays blank but the prompt still comes.
  // Number 27 has its prompt in row 10 and offers to continue.
  const Case cases[] = {
      {70,
       "ERROR CODE:  70",
       {{8, "THE DISK IS WRITE PROTECTED.  Please remove write protection."},
        {16, "Push any key to start over..."}}},
      {72,
       "ERROR CODE:  72",
       {{8, "DISK MEDIA ERROR.  You may have a bad disk."}, {16, "Push any key to start over..."}}},
      {52,
       "ERROR CODE:  52",
       {{8, "A BAD FILE NUMBER ERROR HAS OCCURRED."}, {16, "Push any key to start over..."}}},
      {99, "ERROR CODE:  99", {{8, ""}, {16, "Push any key to start over..."}}},
      {27,
       "ERROR CODE:  27",
       {{8, "PRINTER OUT OF PAPER.  LOAD MORE PAPER and"}, {10, "push any key to continue..."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    TestProgram p;
    auto rows = errorScreen(p, c.number, "x");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(trimmed(rows[0]), "AN ERROR HAS BEEN DETECTED");
    EXPECT_EQ(trimmed(rows[1]), "");
    EXPECT_EQ(trimmed(rows[2]), c.code);
    for (const auto& [row, text] : c.lines) EXPECT_EQ(trimmed(rows[row - 1]), text) << row;
    // Any key but Esc starts over: the menu, with nothing stored.
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
    // The failed write must leave no bytes behind, not even part of a record.
    EXPECT_TRUE(p.fileBytes("STAMPS.MDR").empty());
  }
}

TEST(ErrorScreens, EscAtTheStartOverPromptEndsAtOnce) {
  TestProgram p;
  p.faultHook = failOn(FileOp::Write, "STAMPS.MDR", 70);
  // A true result from run means that the program has ended, so Esc must not lead back to the menu
  // as other keys do.
  EXPECT_TRUE(p.run("6<F3><Esc>"));
  EXPECT_EQ(p.text(3, 1, 16), "ERROR CODE:  70 ");  // no closing screen
}

TEST(ErrorScreens, DiskFullKeepsTheRestOfTheScreen) {
  TestProgram p;
  // This message takes the top of the screen without clearing the rest: rows 1 to 6 belong to it,
  // and from row 7 on the level screen still shows.
  auto rows = errorScreen(p, 61, "x");
  ASSERT_EQ(rows.size(), 25u);
  // The leading blank is part of the expected text, since trimmed takes off trailing blanks only.
  EXPECT_EQ(trimmed(rows[0]),
            " Your disk is full.  If you are using floppies, you should start using");
  EXPECT_EQ(trimmed(rows[1]), "another floppy.  If you are using a hard disk, you will need to");
  EXPECT_EQ(trimmed(rows[2]), "delete some other files");
  EXPECT_EQ(trimmed(rows[3]), "");
  EXPECT_EQ(trimmed(rows[4]), "Push any key to start over...");
  EXPECT_EQ(trimmed(rows[5]), "");
  EXPECT_EQ(trimmed(rows[6]), "F1 - Collector");  // the level screen below is untouched
  EXPECT_EQ(trimmed(rows[14]), "Select One:  VERSION SELECTED");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
}

TEST(ErrorScreens, PrinterFault) {
  TestProgram p;
  auto rows = errorScreen(p, 25, "x");
  ASSERT_EQ(rows.size(), 25u);
  // The list covers rows 1 to 7 in order; the empty strings require blank rows there, so leftovers
  // of the level screen would fail the test.
  const char* want[] = {
      "PROBLEM ENCOUNTERED.  Error code 25.",
      "",
      "BE SURE YOUR PRINTER IS TURNED ON.",
      "THIS ERROR COULD ALSO BE CAUSED BY NOT HAVING A FILES=20 (or greater) LINE",
      "IN YOUR CONFIG.SYS FILE.",
      "",
      "Push any key to start over..."};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(trimmed(rows[i]), want[i]);
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
}

TEST(ErrorScreens, NotExistingFileOrDrive) {
  // The three numbers share one screen, and its prompt leads to the filename screen instead of the
  // menu.
  for (int number : {64, 75, 76}) {
    SCOPED_TRACE(number);
    TestProgram p;
    auto rows = errorScreen(p, number, "x");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(trimmed(rows[7]), "THE SPECIFIED FILE OR DISK DRIVE DOES NOT EXIST.");
    EXPECT_EQ(trimmed(rows[9]), "Push any key to change filename...");
    EXPECT_EQ(p.row(1).substr(0, 24), "Current Filename: STAMPS");
    // The first program has already answered its prompt with x, so a second one with the same
    // fault takes the Esc branch, which must end the run.
    TestProgram q;
    q.faultHook = failOn(FileOp::Write, "STAMPS.MDR", number);
    EXPECT_TRUE(q.run("6<F3><Esc>"));
  }
}

TEST(ErrorScreens, DiskNotReady) {
  TestProgram p;
  // The x and F2 come first to show that the prompt passes over them; only F1 after them opens the
  // filename screen.
  auto rows = errorScreen(p, 71, "x<F2><F1>");
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(trimmed(rows[0]), "DATA DISK NOT READY.");
  EXPECT_EQ(trimmed(rows[3]), "Push F1 to enter a new drive and filename.");
  EXPECT_EQ(trimmed(rows[5]), "Push ESC to exit.");
  EXPECT_EQ(p.row(1).substr(0, 24), "Current Filename: STAMPS");  // other keys were ignored

  TestProgram q;
  q.faultHook = failOn(FileOp::Write, "STAMPS.MDR", 71);
  EXPECT_TRUE(q.run("6<F3><Esc>"));
  // Unlike Esc at the start-over prompt, Esc here goes through the closing screen before the
  // program ends.
  EXPECT_EQ(q.text(1, 1, 50), "F O R   S T A M P   C O L L E C T O R S   Finished");
}

TEST(ErrorScreens, FileNotFoundCorrectsTheStoredName) {
  TestProgram p;
  // The setup record is 22 bytes: a word at 0, a word at 2 and the file name in 14 bytes from
  // offset 4. The 15 in the first word is there to show that the correction rewrites the name
  // alone.
  base::Bytes rec1(22, 0);
  base::putText(rec1, 4, 14, "COINS.DAT");
  base::putWord(rec1, 0, 15);
  base::putWord(rec1, 2, 1);
  p.writeRecord("CATSETUP.SET", 22, 1, rec1);
  // The fault is tied to COINS.DAT, so the restart with the corrected name opens STAMPS.DAT
  // undisturbed and reaches the menu.
  p.faultHook = failOn(FileOp::Open, "COINS.DAT", 53);
  p.run("<snap>x");
  auto rows = rowsOf(p.snapshots.at(0));
  EXPECT_EQ(trimmed(rows[2]), "ERROR CODE:  53");
  EXPECT_EQ(trimmed(rows[4]), "Correcting invalid data filename.  Push any key...");
  base::Bytes after = p.record("CATSETUP.SET", 22, 1);
  EXPECT_EQ(base::getText(after, 4, 14), "STAMPS.DAT    ");
  EXPECT_EQ(base::getWord(after, 0), 15);  // the rest of the record is kept
  EXPECT_EQ(p.text(13, 28, 29), " <5> File Name [ STAMPS    ] ");
}

TEST(ErrorScreens, ARecurringFileNotFoundIsCorrectedTwelveTimes) {
  TestProgram p;
  // The last two arguments let no open succeed first and set no end to the failures, so each
  // restart runs into the error again.
  p.faultHook = failOn(FileOp::Open, "STAMPS.DAT", 53, 0, -1);
  std::string keys;
  // Each x answers one correction and restarts the program. After twelve of them the thirteenth
  // failure is on view, and it must show the start-over prompt with row 5 blank.
  for (int i = 0; i < 12; ++i) keys += "x";
  p.run(keys + "<snap><Esc>");
  auto rows = rowsOf(p.snapshots.at(0));
  EXPECT_EQ(trimmed(rows[4]), "");
  EXPECT_EQ(trimmed(rows[15]), "Push any key to start over...");
}

TEST(ErrorScreens, OnePageDisplayFallsBackWithoutAMessage) {
  TestProgram p;
  p.onePageDisplay = true;
  // No key is typed: the fallback to one page has to happen during the start itself and still
  // arrive at the menu.
  p.run("");
  EXPECT_EQ(p.state().pageMode, shell::PageMode::OnePage);
  EXPECT_EQ(p.text(1, 2, 1), "\xB0");
  EXPECT_EQ(p.text(5, 28, 22), " <1> Enter New Stamps ");
  // The display fails again at every restart and falls back again.
  p.run("6<F3>");
  EXPECT_EQ(p.text(15, 28, 28), " <6> Level [ ADVANCED     ] ");
}

TEST(ErrorScreens, NumberFiveInOnePageModeTakesTheGeneralPath) {
  TestProgram p;
  // The hook returns the error number for a matching operation and 0 to let any other go through.
  p.faultHook = [](const FileOp& op) {
    return op.kind == FileOp::Write && op.dosName == "STAMPS.MDR" ? 5 : 0;
  };
  // F6 selects one-page mode before the write fails, so there is no fallback left to make, and
  // number 5 has to appear as an ordinary error with its code.
  p.run("<F6>6<F3><snap>x");
  auto rows = rowsOf(p.snapshots.at(0));
  EXPECT_EQ(trimmed(rows[2]), "ERROR CODE:  5");
  EXPECT_EQ(trimmed(rows[15]), "Push any key to start over...");
}

TEST(ErrorScreens, KeysTypedBeforeTheFailureDoNotAnswerItsPrompt) {
  TestProgram p;
  p.faultHook = failOn(FileOp::Write, "STAMPS.MDR", 70);
  // Two keys typed ahead are discarded by the handler; the prompt waits for a third.
  p.run("6<F3><ahead:x><ahead:y><snap>z");
  auto rows = rowsOf(p.snapshots.at(0));
  // The snapshot is taken after both early keys. Had either been accepted as an answer, the
  // program would have started over and the prompt would be gone.
  EXPECT_EQ(trimmed(rows[15]), "Push any key to start over...");
}

}  // namespace
