// Reports to the report file and the printer, byte for byte: the file-name
// dialogue, the criteria headers, the block and line formats, the total
// lines, the page budget with its form feeds and the single-sheet prompt.
#include <filesystem>

#include "scenario/search_fixture.h"

namespace {

using namespace search_test;

class SearchReport : public ::testing::Test {
 protected:
  CatalogueProgram p;
};

// The file-name dialogue: what is typed, the name it makes, and whether it
// is accepted (a refused name brings the dialogue back, an empty answer then
// takes STAMPS.DOC).
TEST_F(SearchReport, TheReportFileDialogue) {
  storeEntries(p, numberedEntries(1));
  std::filesystem::create_directory(p.dir() / "floppy");
  p.env["STAMPS_DRIVE_A"] = (p.dir() / "floppy").string();
  struct Case {
    std::string typed;
    std::string name;  // "" when refused
    std::string file;  // where it lands, from the catalogue folder
  };
  const Case cases[] = {
      {"", "STAMPS.DOC", "STAMPS.DOC"},
      {"REPORT", "REPORT.DOC", "REPORT.DOC"},
      {"report", "report.DOC", "REPORT.DOC"},
      {"ABCDEFGH", "ABCDEFGH.DOC", "ABCDEFGH.DOC"},
      {"A:ABCDEFGH", "A:ABCDEFGH.DOC", "floppy/ABCDEFGH.DOC"},
      {"REPORT.TXT", "", ""},
      {"REPORT.", "", ""},
      {"ABCDEFGHI", "", ""},
      {"A:ABCDEFGHI", "", ""},
      {"AB:CDEFGHI", "", ""},  // no drive: at most 12 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A pause at the first entry shows the screen right after the dialogue.
    p.run("3" + country("C") + device(Disk) + "<F6><snap>" + c.typed + "<Enter><ahead:F8><snap>");
    ASSERT_EQ(p.snapshots.size(), 2u);
    auto row = [&](int snapshot, int r) {
      std::string dump = p.snapshots[static_cast<std::size_t>(snapshot)];
      for (int i = 1; i < r; ++i) dump = dump.substr(dump.find('\n') + 1);
      return dump.substr(0, dump.find('\n'));  // rows 16 and 17 are plain text here
    };
    EXPECT_EQ(row(0, 16).substr(47, 32), "  Enter drive and file name to  ");
    EXPECT_EQ(row(0, 17).substr(47, 32), "  use for this report:          ");
    if (c.name.empty()) {
      EXPECT_EQ(row(1, 16).substr(47, 32), row(0, 16).substr(47, 32));  // asked again
      EXPECT_EQ(row(1, 17).substr(47, 24), row(0, 17).substr(47, 24));
    } else {
      // The accepted name at row 16, column 50, wrapping after column 80.
      const std::string accepted = "Filename: " + c.name + " accepted.";
      EXPECT_EQ(row(1, 16).substr(49, std::min<std::size_t>(31, accepted.size())),
                accepted.substr(0, 31));
      if (accepted.size() > 31) {
        EXPECT_EQ(row(1, 17).substr(0, accepted.size() - 31), accepted.substr(31));
      }
      EXPECT_TRUE(std::filesystem::exists(p.dir() / c.file)) << c.file;
    }
    p.snapshots.clear();
  }
}

TEST_F(SearchReport, AnExistingReportIsEmptiedUnderItsOwnName) {
  storeEntries(p, numberedEntries(1));
  std::ofstream(p.dir() / "Old.doc") << "an old report, longer than the new one";
  p.run("3" + device(LineDsk) + "<F7>OLD<Enter>");
  EXPECT_EQ(fileText(p, "Old.doc"), "");
  EXPECT_FALSE(std::filesystem::exists(p.dir() / "OLD.DOC"));
}

// At the Collector level the file's header ends with the value line and the
// first block follows at once; the total line closes the report.
TEST_F(SearchReport, DiskAtTheCollectorLevel) {
  auto entries = numberedEntries(3);
  entries[1].country = "ELSEWHERE";
  entries[2].description = "TAB\tAND \xC4 LINE";  // shown as blanks
  storeEntries(p, entries);
  std::string atThePrompt;
  p.atSnapshot = [&] { atThePrompt = report(p); };
  p.run("3" + criteria({"C", "LAND", "", "19", " BLUE", "0"}) + device(Disk) + "<F6><Enter><snap>");
  std::vector<std::string> expected = {"LISTING OF STAMPS THAT MATCH THE FOLLOWING:",
                                       "",
                                       "      CATALOG NO: C",
                                       "         COUNTRY: LAND",
                                       "    DENOMINATION: ",
                                       "            YEAR: 19",
                                       "     DESCRIPTION:  BLUE",
                                       "           VALUE: 0"};
  for (int n : {1, 3}) {
    auto block = numberedBlock(n);
    if (n == 3) block[3] = "      DESCRIPTION: " + padded("TAB AND   LINE", 60);
    expected.insert(expected.end(), block.begin(), block.end());
    expected.push_back(Separator);
  }
  expected.push_back("TOTAL VALUE:        4.00");
  // On disk while the program waits at its closing prompt; the file stays open.
  EXPECT_EQ(atThePrompt, lines(expected));
  EXPECT_TRUE(p.search().report.isOpen());
  EXPECT_EQ(p.text(20, 48, 16), "Push any key... ");
}

TEST_F(SearchReport, DiskAtTheAdvancedLevelWithCaptions) {
  storeEntries(p, numberedEntries(1), 3);
  storeSecond(p, 1,
              secondPageRecord(
                  {"MINT", "FINE", "HINGED", "A COMMENT", "BOX 3", "1988", "2", "1.50", "NO"}));
  storeCaption(p, 2, "NOTES");
  storeCaption(p, 8, "COND");
  p.run("3" + country("LAND") + device(Disk) + "<PgDn>MIN<Down>F<F6><Enter>");
  const std::vector<std::string> expected = {
      "LISTING OF STAMPS THAT MATCH THE FOLLOWING:",
      "",
      "      CATALOG NO: ",
      "         COUNTRY: LAND",
      "    DENOMINATION: ",
      "            YEAR: ",
      "     NOTES      : ",
      "           VALUE: ",
      "            TYPE: MIN",
      "       COND     : F",
      "   GUM CONDITION: ",
      "         COMMENT: ",
      "          STORED: ",
      "     YEAR PURCH.: ",
      "        QUANTITY: ",
      "            COST: ",
      "            SOLD: ",
      "",
      "",
      "",
      "",
      "    ENTRY #:  1 ",
      "      CATALOG #: C1          YEAR: 191   ",
      "      COUNTRY: LAND1          D1             ",
      "      DESCRIPTION: " + padded("DESCRIPTION 1", 60),
      "      VALUE: 1.00    ",
      "         TYPE: MINT         COND     : FINE         GUM CONDITION: HINGED    ",
      "         COMMENT: " + padded("A COMMENT", 60),
      "         STORED: " + padded("BOX 3", 20),
      "         YEAR PURCH.: 1988     QUANTITY: 2          COST: 1.50    ",
      "         SOLD: " + padded("NO", 20),
      Separator,
      "TOTAL VALUE:        1.00"};
  EXPECT_EQ(report(p), lines(expected));
}

// A pause is a prompt that waits for a key: the report so far is on disk.
// (Typed ahead, the keys go to entry 1's test, its display, then entry 2's.)
TEST_F(SearchReport, APauseWritesTheReportOut) {
  storeEntries(p, numberedEntries(3));
  std::string atThePause;
  p.atSnapshot = [&] { atThePause = report(p); };
  p.run("3" + country("LAND") + device(LineDsk) + "<F6><Enter><ahead:x><ahead:y><ahead:F8><snap>z");
  EXPECT_EQ(atThePause.substr(atThePause.size() - 57),
            lines({"| C1       | LAND1           | D1              | 191   "}));
  EXPECT_EQ(std::count(atThePause.begin(), atThePause.end(), '\n'), 9);
  const std::string whole = report(p);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 11);
}

// The file's line format has no description and no value; the year at its
// stored width ends the line. No total line.
TEST_F(SearchReport, LineDsk) {
  storeEntries(p, {{"123", "FRANCE", "10 C", "1901", "X", "5"}, {"C2", "SPAIN", "", "", "", "7"}});
  p.run("3" + country("A") + device(LineDsk) + "<F6><Enter>");
  EXPECT_EQ(report(p), lines({"LISTING OF STAMPS THAT MATCH THE FOLLOWING:", "",
                              "      CATALOG NO: ", "         COUNTRY: A", "    DENOMINATION: ",
                              "            YEAR: ", "     DESCRIPTION: ", "           VALUE: ",
                              "| 123      | FRANCE          | 10 C            | 1901  ",
                              "| C2       | SPAIN           |                 |       "}));
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:       12.00");
}

TEST_F(SearchReport, F7WritesNoHeader) {
  auto entries = numberedEntries(2);
  entries[1].status = 9;
  storeEntries(p, entries);
  p.run("3" + device(LineDsk) + "<F7><Enter>");
  EXPECT_EQ(report(p), lines({"| C2       | LAND2           | D2              | 192   "}));
}

// The printer's header always ends with four empty lines; a page budget of
// 12 after it and 5 per block makes the ninth block end the first sheet.
TEST_F(SearchReport, ContinuousAtTheCollectorLevel) {
  storeEntries(p, numberedEntries(10));
  p.run("3" + country("LAND") + device(Continuous) + "<F6>");
  std::vector<std::string> expected = {"LISTING OF STAMPS THAT MATCH THE FOLLOWING:",
                                       "",
                                       "      CATALOG NO: ",
                                       "         COUNTRY: LAND",
                                       "    DENOMINATION: ",
                                       "            YEAR: ",
                                       "     DESCRIPTION: ",
                                       "           VALUE: ",
                                       "",
                                       "",
                                       "",
                                       ""};
  std::string bytes = lines(expected);
  for (int n = 1; n <= 10; ++n) {
    auto block = numberedBlock(n);
    block.push_back(Separator);
    bytes += lines(block);
    if (n == 9) bytes += FormFeed;
  }
  bytes += lines({"", "TOTAL VALUE:       55.00"}) + FormFeed;
  EXPECT_EQ(printed(p), bytes);
}

// Above level 2 a header counts 21 and a block 18: a form feed after the
// second block, then after every third.
TEST_F(SearchReport, TheAdvancedPageBudget) {
  storeEntries(p, numberedEntries(9), 3);
  p.run("3" + country("LAND") + device(Continuous) + "<F6>");
  const std::string out = printed(p);
  std::vector<int> blocksBeforeFormFeeds;
  int blocks = 0;
  for (std::size_t at = 0; (at = out.find("\r\n", at)) != std::string::npos; at += 2) {
    const std::size_t start = out.rfind("\r\n", at - 1);
    const std::string line = out.substr(start == std::string::npos ? 0 : start + 2,
                                        at - (start == std::string::npos ? 0 : start + 2));
    if (line == Separator) ++blocks;
    if (line == "\f") blocksBeforeFormFeeds.push_back(blocks);
  }
  EXPECT_EQ(blocksBeforeFormFeeds, (std::vector<int>{2, 5, 8, 9}));  // the last: after the total
  EXPECT_EQ(out.substr(out.size() - 31), "\r\nTOTAL VALUE:       45.00\r\n\f\r\n");
}

// LINE - CP: one line per entry, the description cut to 15; a form feed
// follows the line that brings the count to 56 (12 for the header + 44).
TEST_F(SearchReport, LineCp) {
  storeEntries(p, numberedEntries(45));
  p.run("3" + country("LAND") + device(LineCp) + "<F6>");
  const std::string out = printed(p);
  const std::string line44 =
      "| C44      | LAND44          | D44             | DESCRIPTION 44  | 44.00   \r\n";
  const std::size_t at = out.find(line44);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(out.substr(at + line44.size(), 3), FormFeed);
  EXPECT_EQ(out.find(FormFeed), at + line44.size());  // the first one
  EXPECT_EQ(out.substr(out.size() - 43), "| 45.00   \r\n\r\nTOTAL VALUE:    1,035.00\r\n\f\r\n");
}

// SINGLE: after a sheet's form feed the user is asked to change the sheet;
// a key goes on, Esc ends the run and opens the screen keeping the total.
TEST_F(SearchReport, SingleSheetsAskForANewSheet) {
  storeEntries(p, numberedEntries(12));
  p.run("3" + country("LAND") + device(Single) + "<F6><snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("Put a new sheet of page in the printer."), std::string::npos);
  EXPECT_NE(p.snapshots[0].find("Push any key to continue... "), std::string::npos);
  EXPECT_EQ(p.text(21, 1, 39), std::string(39, ' '));
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:       78.00");
  const std::string sheets = printed(p);
  EXPECT_EQ(std::count(sheets.begin(), sheets.end(), '\f'), 2);

  CatalogueProgram q;
  storeEntries(q, numberedEntries(12));
  q.run("3" + country("LAND") + device(Single) + "<F6><Esc>" + country("LAND3") + "<F6><F1>");
  EXPECT_EQ(q.text(19, 48, 24), "TOTAL VALUE:       48.00");  // 1..9 kept, and 3
  const std::string out = printed(q);
  EXPECT_NE(out.find("    ENTRY #:  9 "), std::string::npos);
  EXPECT_EQ(out.find("    ENTRY #:  10 "), std::string::npos);
}

TEST_F(SearchReport, TheScreenWhileItPrints) {
  storeEntries(p, numberedEntries(2));
  p.run("3" + country("LAND") + device(Continuous) + "<F6>");
  EXPECT_EQ(p.text(20, 5, 12), "PRINTING... ");
  EXPECT_EQ(p.text(1, 60, 18), " ENTRY:           ");  // the number is removed at the end
  p.run("3" + country("LAND") + device(Disk) + "<F6><Enter>");
  EXPECT_EQ(p.text(20, 5, 14), "SAVING TO DISK");
  EXPECT_EQ(p.text(4, 12, 8), padded("C2", 8));  // the last entry output stays on the form
}

// The spooler gets each run as a job, handed over when the run ends, and
// with single sheets each sheet before the user is asked to change it.
class SpooledReport : public SearchReport {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(p.dir() / "bin");
    const auto lp = p.dir() / "bin" / "lp";
    // The spooler takes a job when its input ends; the folder is written into
    // the script, which gets the program's environment, not the test's.
    const std::string folder = p.dir().string();
    std::ofstream(lp) << "#!/bin/sh\ncat > '" << folder << "/job.tmp' && mv '" << folder
                      << "/job.tmp' '" << folder << "/job.'$$\n";
    std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
    p.env["PATH"] = (p.dir() / "bin").string() + ":/usr/bin:/bin";
    p.spoolPrinting = true;
    p.atSnapshot = [this] { jobsAtPrompts.push_back(jobs()); };
  }
  std::vector<std::string> jobs() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(p.dir())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("job.", 0) == 0 && name != "job.tmp") out.push_back(fileText(p, name));
    }
    return out;
  }
  std::vector<std::vector<std::string>> jobsAtPrompts;
};

TEST_F(SpooledReport, EachRunIsAJobHandedOverAtItsEnd) {
  storeEntries(p, numberedEntries(2));
  p.run("3" + country("LAND") + device(LineCp) + "<F6><snap>");
  ASSERT_EQ(jobsAtPrompts.size(), 1u);
  ASSERT_EQ(jobsAtPrompts[0].size(), 1u);
  EXPECT_EQ(jobsAtPrompts[0][0].substr(0, 45), "LISTING OF STAMPS THAT MATCH THE FOLLOWING:\r\n");
  EXPECT_EQ(jobsAtPrompts[0][0].substr(jobsAtPrompts[0][0].size() - 3), FormFeed);
}

TEST_F(SpooledReport, EachSingleSheetIsAJobBeforeTheNextSheet) {
  storeEntries(p, numberedEntries(10));
  p.run("3" + country("LAND") + device(Single) + "<F6><snap>x<snap>");
  ASSERT_EQ(jobsAtPrompts.size(), 2u);
  ASSERT_EQ(jobsAtPrompts[0].size(), 1u);  // the first sheet, at the sheet prompt
  EXPECT_NE(jobsAtPrompts[0][0].find("    ENTRY #:  9 "), std::string::npos);
  EXPECT_EQ(jobsAtPrompts[0][0].find("    ENTRY #:  10 "), std::string::npos);
  EXPECT_EQ(jobsAtPrompts[1].size(), 2u);  // and the rest, at the closing prompt
}

// At the Advanced level a key is looked at after the header's second-page
// lines: Esc there ends everything; what was written stays written.
TEST_F(SearchReport, EscAfterTheHeadersSecondPageLinesRestartsTheProgram) {
  storeEntries(p, numberedEntries(2), 3);
  p.run("3" + country("LAND") + device(Disk) + "<F6><Enter><ahead:Esc>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  const std::string written = report(p);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 17);
  EXPECT_EQ(written.substr(written.size() - 20), "            SOLD: \r\n");
  p.run("3" + country("LAND") + device(Continuous) + "<F6><ahead:x><ahead:Esc>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  const std::string out = printed(p);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 17);
}

}  // namespace
