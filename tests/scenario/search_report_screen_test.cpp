// The screen and the form while a run prints or writes its entries. The
// form's drawing of each entry is put off until the screen can be seen, so
// whatever the terminal could show (the screen at every look at the
// keyboard, waiting or polling) and whatever later steps read (the form's
// cells and records, the entry number, the total) must be what drawing every
// entry at once gives: runs with a screen that puts nothing off are the
// reference. Then a few of those screens as they look.
#include <sstream>

#include "scenario/search_fixture.h"
#include "support/faults.h"
#include "support/hex_text.h"
#include "support/screen_dump.h"

namespace {

using namespace search_test;
using platform::FileOp;
using testing_support::failOn;

// What the terminal can show at one look: the visible page's cells and the
// cursor.
std::string seen(console::Screen& s) {
  std::ostringstream out;
  out << "page " << s.visiblePage() << " cursor " << s.row() << "," << s.column()
      << (s.cursorVisible() ? " shown\n" : " hidden\n");
  for (int r = 1; r <= console::Rows; ++r) {
    out << s.rowText(r) << "|";
    for (int c = 1; c <= console::Columns; ++c)
      out << static_cast<char>('A' + s.visibleCell(r, c).attr % 26);
    out << "\n";
  }
  return out.str();
}

// What later steps read once the run is over, and what it reported.
std::string leftBehind(CatalogueProgram& p) {
  std::ostringstream out;
  const auto& s = p.state();
  out << "entry " << s.nextEntryNumber << " total " << s.totalValue << " second page drawn "
      << s.secondPageDrawn << " entry shown " << p.search().entryShown << "\n";
  const auto& f = p.form();
  out << "old keys [" << f.oldKeys.catalogNumber << "][" << f.oldKeys.country << "]["
      << f.oldKeys.denomination << "]\n";
  auto hex = [](const base::Bytes& b) { return hexText(std::string(b.begin(), b.end())); };
  out << "records " << hex(f.current.bytes) << " " << hex(f.currentSecondPage.bytes) << "\n";
  for (const auto& t : f.shown.fields) out << "[" << t << "]";
  out << "\ncells";
  for (int r = 0; r < entries::CellRows; ++r)
    for (int c = 1; c <= entries::CellColumns; ++c) out << " " << f.cells.get(r, c);
  out << "\nreport " << (p.exists("STAMPS.DOC") ? report(p) : "") << "\nprinted "
      << (p.exists("PRINTER.OUT") ? printed(p) : "") << "\n";
  return out.str();
}

struct Session {
  std::vector<std::string> looks;  // the screen at each look taken
  std::string end;                 // the screen and the state after the run
};

struct Scenario {
  const char* what = "";
  std::string keys;
  std::int16_t level = 1;
  bool indexes = false;
  bool onePage = false;
  std::function<platform::FaultHook()> fault;
  std::function<int(long long)> printerFault;
};

// Twelve entries: 4 deleted, 6 never filled in (status 0), 8 with line
// characters in its description; above level 2 each with a second page.
void prepare(CatalogueProgram& p, const Scenario& s) {
  auto entries = numberedEntries(12);
  entries[3].status = 9;
  entries[5].status = 0;
  entries[7].description = "TAB\tAND \xC4 LINE";
  storeEntries(p, entries, s.level);
  if (s.level > 2)
    for (std::uint32_t n = 1; n <= 12; ++n)
      storeSecond(p, n, secondPageRecord({"T" + std::to_string(n), "FINE", "", "NOTE \xDB"}));
  if (s.indexes) indexEntries(p, entries);
}

// The scenario run once; `putsOff` false for the reference. The screen is
// looked at on every look at the keyboard, or (`waitsOnly`) only where the
// program waits for a key.
Session session(const Scenario& s, bool putsOff, bool waitsOnly) {
  CatalogueProgram p;
  prepare(p, s);
  p.screenPutsOff = putsOff;
  p.onePageDisplay = s.onePage;
  if (s.fault) p.faultHook = s.fault();
  if (s.printerFault) p.printerFault = s.printerFault;
  Session r;
  p.onLook = [&](bool wait) {
    if (wait || !waitsOnly) r.looks.push_back(seen(p.screen()));
  };
  p.run(s.keys);
  r.end = seen(p.screen()) + leftBehind(p);
  return r;
}

void expectSame(const Session& reference, const Session& lazy) {
  ASSERT_EQ(lazy.looks.size(), reference.looks.size());
  for (std::size_t i = 0; i < reference.looks.size(); ++i)
    ASSERT_EQ(lazy.looks[i], reference.looks[i]) << "look " << i + 1;
  EXPECT_EQ(lazy.end, reference.end);
}

std::vector<Scenario> scenarios() {
  const std::string all = country("LAND");
  std::vector<Scenario> out;
  auto add = [&](const char* what, std::string keys, std::int16_t level = 1) -> Scenario& {
    Scenario s;
    s.what = what;
    s.keys = std::move(keys);
    s.level = level;
    return out.emplace_back(std::move(s));
  };
  add("LINE - DSK, level 3", "3" + all + device(LineDsk) + "<F6><Enter>", 3);
  add("DISK, level 3, index order", "3" + device(Disk) + "<F4><Enter><F2>", 3).indexes = true;
  add("LINE - DSK, level 3, range", "3" + device(LineDsk) + "<F3>1<Enter>12<Enter><Enter>", 3);
  add("CONTINUOUS, range", "3" + device(Continuous) + "<F3>2<Enter>11<Enter>");
  add("SINGLE, a sheet changed", "3" + all + device(Single) + "<F6>x");
  add("SINGLE, Esc at the sheet prompt", "3" + all + device(Single) + "<F6><Esc>");
  add("LINE - CP, level 3, one page", "3" + all + device(LineCp) + "<F6>", 3).onePage = true;
  add("DISK, F8 finding some", "3" + country("LAND1") + device(Disk) + "<F8><Enter>");
  add("LINE - DSK, indexed, F1 at the end",
      "3" + country("LAND1") + device(LineDsk) + "<F6><Enter><F1>", 3)
      .indexes = true;
  add("LINE - DSK, deleted entries", "3" + device(LineDsk) + "<F7><Enter>");
  add("Esc at the display's look", "3" + all + device(LineDsk) + "<F6><Enter><ahead:a><ahead:Esc>",
      3);
  add("Esc at the next entry's check",
      "3" + all + device(Disk) + "<F6><Enter><ahead:a><ahead:b><ahead:Esc>");
  add("F9 in a range listing",
      "3" + device(LineDsk) + "<F3>1<Enter>9<Enter><Enter><ahead:a><ahead:F9>x", 3);
  add("F8 pauses", "3" + all + device(LineDsk) + "<F6><Enter><ahead:a><ahead:b><ahead:F8>x");
  add("disk full", "3" + all + device(Disk) + "<F6><Enter>x", 3).fault = [] {
    return failOn(FileOp::Write, "STAMPS.DOC", 61, 30);
  };
  add("second page unreadable", "3" + all + device(Disk) + "<F6><Enter>x", 3).fault = [] {
    return failOn(FileOp::Read, "STAMPS.DA2", 72, 2);
  };
  add("out of paper", "3" + all + device(Continuous) + "<F6>x").printerFault = [](long long line) {
    return line == 30 ? 27 : 0;
  };
  return out;
}

TEST(SearchReportScreen, EveryLookShowsWhatDrawingAtOnceShows) {
  for (const Scenario& s : scenarios()) {
    SCOPED_TRACE(s.what);
    const Session reference = session(s, false, false);
    ASSERT_GT(reference.looks.size(), 5u);
    expectSame(reference, session(s, true, false));
  }
}

// Unseen between the waits, the drawing stays put off for whole stretches
// of entries; the waits and the end still show what at once shows.
TEST(SearchReportScreen, ScreensLookedAtOnlyWhileWaitingShowTheSame) {
  for (const Scenario& s : scenarios()) {
    SCOPED_TRACE(s.what);
    expectSame(session(s, false, true), session(s, true, true));
  }
}

Scenario atLevel(std::int16_t level) {
  Scenario s;
  s.level = level;
  return s;
}

class SearchReportScreens : public ::testing::Test {
 protected:
  void SetUp() override { prepare(p, atLevel(3)); }
  CatalogueProgram p;
};

// The form at the closing prompt of a LINE - DSK run holds its last entry:
// the first page on screen, both pages in the cells, the records and texts;
// the report needed no second page, which is read for the form at the end.
TEST_F(SearchReportScreens, TheLastEntryWrittenIsOnTheForm) {
  p.run("3" + country("LAND") + device(LineDsk) + "<F6><Enter>");
  EXPECT_EQ(p.text(4, 12, 8), padded("C12", 8));
  EXPECT_EQ(p.text(6, 10, 15), padded("LAND12", 15));
  EXPECT_EQ(p.text(12, 14, 20), padded("DESCRIPTION 12", 20));
  EXPECT_EQ(p.attribute(12, 14), Reverse);
  EXPECT_EQ(p.text(20, 3, 20), "  SAVING TO DISK    ");
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
  EXPECT_EQ(p.state().nextEntryNumber, 12);
  const auto& form = p.form();
  EXPECT_EQ(form.current.bytes, storedMain(p, 12));
  EXPECT_EQ(form.currentSecondPage.bytes, storedSecond(p, 12));
  EXPECT_EQ(form.shown.fields[catalog::FirstSecondPageText], padded("T12", 10));
  const entries::FieldSpec& type = entries::secondPageFields[0];
  EXPECT_EQ(form.cells.text(type), padded("T12", 10));
  EXPECT_EQ(form.oldKeys.country, padded("LAND12", 15));
}

// A pause of a range listing to a file is a wait that writes nothing: the
// entry listed last is on the form, "SAVING TO DISK" cleared again.
TEST_F(SearchReportScreens, APausedRangeListingShowsItsEntry) {
  std::vector<std::string> seenAtThePause;
  p.atSnapshot = [&] {
    seenAtThePause = {p.text(1, 60, 18), p.text(4, 12, 8), p.text(6, 10, 15), p.text(20, 3, 22)};
  };
  p.run("3" + device(LineDsk) + "<F3>1<Enter>9<Enter><Enter><ahead:x><ahead:F9><snap>");
  EXPECT_EQ(seenAtThePause, (std::vector<std::string>{"LISTING:         1", padded("C1", 8),
                                                      padded("LAND1", 15), std::string(22, ' ')}));
}

// The sheet-change prompt shows the entry whose block ended the sheet (the
// ninth found: 4 is deleted, 6 never filled in).
TEST_F(SearchReportScreens, TheSheetPromptShowsTheEntryThatEndedTheSheet) {
  CatalogueProgram q;
  prepare(q, atLevel(1));
  std::vector<std::string> seenAtThePrompt;
  q.atSnapshot = [&] {
    seenAtThePrompt = {q.text(1, 60, 18), q.text(4, 12, 8),  q.text(14, 8, 8),
                       q.text(20, 1, 20), q.text(21, 1, 39), q.text(25, 1, 19)};
  };
  q.run("3" + country("LAND") + device(Single) + "<F6><snap>");
  EXPECT_EQ(seenAtThePrompt,
            (std::vector<std::string>{
                " ENTRY:         11", padded("C11", 8), padded("11.00", 8), "    PRINTING...     ",
                "Put a new sheet of page in the printer.", " F1 - SEARCH AGAIN "}));
}

// Esc typed just as the display of entry 2 looks at the keyboard: the screen
// there has entry 2 begun (its number, "LOADING...", the cursor behind row
// 2's blanks) over the fields of entry 1, and the form keeps entry 2 begun:
// its main record and catalogue number, entry 1's other keys and second page.
TEST_F(SearchReportScreens, EscInTheMiddleOfAnEntrysDisplay) {
  std::vector<std::string> seenThere;
  p.onLook = [&](bool wait) {
    if (wait || !seenThere.empty() || p.text(20, 5, 10) != "LOADING..." ||
        p.text(1, 60, 18) != " ENTRY:          2")
      return;
    auto& scr = p.screen();
    seenThere = {p.text(4, 12, 8), p.text(6, 10, 15), p.text(20, 3, 20), p.text(2, 50, 29),
                 "cursor " + std::to_string(scr.row()) + "," + std::to_string(scr.column()) +
                     (scr.cursorVisible() ? " shown" : " hidden")};
    p.context().keyboard.push(console::Key::character(console::keys::Esc));
  };
  p.run("3" + country("LAND") + device(LineDsk) + "<F6><Enter>");
  EXPECT_EQ(seenThere,
            (std::vector<std::string>{padded("C1", 8), padded("LAND1", 15), "  LOADING...        ",
                                      std::string(29, ' '), "cursor 2,79 shown"}));
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");  // restarted
  const auto& form = p.form();
  EXPECT_EQ(form.current.bytes, storedMain(p, 2));
  EXPECT_EQ(form.currentSecondPage.bytes, storedSecond(p, 1));
  EXPECT_EQ(form.oldKeys.catalogNumber, padded("C2", 8));
  EXPECT_EQ(form.oldKeys.country, padded("LAND1", 15));
}

}  // namespace
