// Memos as a user meets them: the memo screen opened from the form's page
// keys, typed and saved, and what lands in the memo file, the entry's main
// record and the header file's free pointer; deleted, unsaved and unlinked
// entries, lines cut and padded to 66, short or odd memo files, F10, the
// second page, and the form as it comes back.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/bytes.h"
#include "base/cp437.h"
#include "base/dos_error.h"
#include "console/screen.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"
#include "support/screen_dump.h"

namespace {

using namespace testing_support;

const std::string MemoFile = "STAMPS.MEM";

std::string blanks(std::size_t n) { return std::string(n, ' '); }

std::string bytesText(const base::Bytes& b, std::size_t from = 0, std::size_t width = 66) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(from),
                     b.begin() + static_cast<std::ptrdiff_t>(from + width));
}

base::Bytes mbf(float n) {
  base::Bytes b(4, 0);
  base::putMbfSingle(b, 0, n);
  return b;
}

class Memo : public ::testing::Test {
 protected:
  void SetUp() override { storeEntries(p, numberedEntries(3)); }

  base::Bytes memoRecord(std::uint32_t n) const { return p.record(MemoFile, 66, n); }
  std::size_t memoRecords() const { return p.fileBytes(MemoFile).size() / 66; }
  // Record 16 of the header file, bytes 10-16: the free pointer and its blanks.
  base::Bytes freePointer() const {
    base::Bytes r = headerRecord(p, 16);
    return base::Bytes(r.begin() + 10, r.end());
  }
  base::Bytes expectedPointer(float n) const {
    base::Bytes b = mbf(n);
    b.insert(b.end(), 3, ' ');
    return b;
  }
  float linkOf(std::uint32_t n) const {
    return base::getMbfSingle(storedMain(p, n), catalog::mainfield::memoBlockStart);
  }
  // The block at `first`: header with the catalogue number and the entry word, then lines.
  void expectBlock(std::uint32_t first, const std::string& catalogNumber, std::int16_t word,
                   const std::vector<std::string>& lines) {
    base::Bytes header = memoRecord(first);
    EXPECT_EQ(bytesText(header, 0, 64), padded(catalogNumber, 64));
    EXPECT_EQ(base::getWord(header, 64), word);
    for (std::uint32_t i = 1; i <= 20; ++i) {
      std::string line = i <= lines.size() ? lines[i - 1] : "";
      EXPECT_EQ(bytesText(memoRecord(first + i)), padded(line, 66)) << "line " << i;
    }
  }

  CatalogueProgram p;
};

TEST_F(Memo, TheFirstMemoOfACatalogueTakesRecords1To21) {
  base::Bytes before = storedMain(p, 2);
  p.run("22<Enter><CtrlPgDn>Hello stamps<Enter>second line<Esc>");
  ASSERT_EQ(memoRecords(), 21u);
  expectBlock(1, "C2      ", 2, {"Hello stamps", "second line"});
  // The main record: status 2 and the link to record 1; every other byte kept.
  base::Bytes expected = before;
  base::Bytes one = mbf(1);
  std::copy(one.begin(), one.end(), expected.begin() + catalog::mainfield::memoBlockStart);
  EXPECT_EQ(storedMain(p, 2), expected);
  EXPECT_EQ(freePointer(), expectedPointer(22));
  EXPECT_EQ(bytesText(headerRecord(p, 16), 0, 10), std::string(10, '\0')) << "bytes 0-9 untouched";
  EXPECT_EQ(p.state().memoNextRecord, 22);
  // Back on the form, its input resuming on the catalogue number.
  EXPECT_EQ(p.screen().visiblePage(), 1);
  EXPECT_EQ(p.text(1, 18, 22), " EDIT / CHANGE SCREEN ");
  EXPECT_EQ(p.text(4, 12, 8), padded("C2", 8));
  EXPECT_EQ(p.screen().row(), 4);
  EXPECT_EQ(p.screen().column(), 12);
}

TEST_F(Memo, TheMemoScreen) {
  p.run("21<Enter><CtrlPgDn><snap>x<Esc>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  std::vector<std::string> rows = rowsOf(p.snapshots[0]);
  const std::string full = repeat("█", 80);
  EXPECT_EQ(rows[0], full);
  EXPECT_EQ(rows[23], full);
  EXPECT_EQ(rows[24], full) << "printing on row 25 never scrolls: the blocks fill it too";
  EXPECT_EQ(rows[1].substr(0, 9), "██┌");
  EXPECT_EQ(rows[2], "██│" + blanks(74) + "│██");
  EXPECT_EQ(rows[22], "██└" + repeat("─", 29) + "[  ESC - EXIT  ]" + repeat("─", 29) + "┘██");
}

TEST_F(Memo, TheMemoScreenColoursAndTheSavingNotice) {
  std::string saving;
  std::uint8_t blockAttr = 0, windowAttr = 0, rulerAttr = 0;
  int page = -1;
  p.faultHook = [&](const platform::FileOp& op) {
    if (op.kind == platform::FileOp::Write && op.dosName.find("MEM") != std::string::npos &&
        saving.empty()) {
      saving = p.text(2, 30, 13);
      blockAttr = p.attribute(1, 1);
      windowAttr = p.attribute(3, 4);
      rulerAttr = p.attribute(2, 10);
      page = p.screen().visiblePage();
    }
    return 0;
  };
  p.run("<F1>21<Enter><CtrlPgDn>x<Esc>");
  EXPECT_EQ(saving, " SAVING MEMO ");
  EXPECT_EQ(page, 0);
  EXPECT_EQ(blockAttr, console::makeAttribute(15, 1)) << "the blocks in the normal colours";
  EXPECT_EQ(windowAttr, 7) << "the window in light grey on black";
  EXPECT_EQ(rulerAttr, 112);
  EXPECT_EQ(p.attribute(4, 1), console::makeAttribute(15, 1)) << "the form again in its colours";
}

TEST_F(Memo, TheSecondSaveGoesInPlace) {
  p.run("22<Enter><CtrlPgDn>Hello stamps<Esc>");
  // Opened again: the stored line, 66 characters long; End goes to column 67.
  p.snapshots.clear();
  p.run("22<Enter><CtrlPgDn><End><snap><CtrlPgUp>J<Esc>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("│Hello stamps      "), std::string::npos);
  ASSERT_EQ(memoRecords(), 21u);
  expectBlock(1, "C2      ", 2, {"Jello stamps"});
  EXPECT_EQ(linkOf(2), 1);
  EXPECT_EQ(freePointer(), expectedPointer(22)) << "the pointer does not move, written again";
}

// Enter in overwrite mode ends "ABC" without a mark; Backspace at the start of
// the next line joins the two and keeps the C.
TEST_F(Memo, BackspaceJoiningALineKeepsItsLastLetter) {
  p.run("21<Enter><CtrlPgDn>ABC<Enter>DEF<Home><BS><Esc>");
  expectBlock(1, "C1      ", 1, {"ABCDEF"});
}

TEST_F(Memo, EndOnAStoredLineGoesToColumn67) {
  p.run("22<Enter><CtrlPgDn>Hello<Esc>");
  p.run("22<Enter><CtrlPgDn><End>");  // the script ends with the editor open
  EXPECT_EQ(p.screen().row(), 3);
  EXPECT_EQ(p.screen().column(), 4 + 66) << "column 67 of the 66-character line";
}

TEST_F(Memo, EachNewMemoGetsTheNextBlock) {
  p.run("21<Enter><CtrlPgDn>one<Esc>");
  p.run("23<Enter><CtrlPgDn>three<Esc>");
  ASSERT_EQ(memoRecords(), 42u);
  expectBlock(1, "C1      ", 1, {"one"});
  expectBlock(22, "C3      ", 3, {"three"});
  EXPECT_EQ(linkOf(1), 1);
  EXPECT_EQ(linkOf(3), 22);
  EXPECT_EQ(linkOf(2), 0);
  EXPECT_EQ(freePointer(), expectedPointer(43));
}

// A memo save cut at any of its writes (a failed write here) never leaves an
// entry linked to a block that the next memo is then written over.
TEST_F(Memo, AMemoSaveCutAtAnyWriteLosesNoMemoOfAnotherEntry) {
  p.run("22<Enter><CtrlPgDn>two<Esc>");
  const int writes = 20 + 1 + 1 + 1;  // lines, block header, free pointer, main record
  for (int cut = 1; cut <= writes; ++cut) {
    SCOPED_TRACE("write " + std::to_string(cut) + " fails");
    CatalogueProgram q;
    for (const char* name : {"STAMPS.DAT", "STAMPS.MDR", "STAMPS.MEM"})
      std::filesystem::copy_file(p.dir() / name, q.dir() / name);
    auto seen = std::make_shared<int>(0);
    q.faultHook = [seen, cut](const platform::FileOp& op) {
      if (op.kind != platform::FileOp::Write) return 0;
      return ++*seen == cut ? base::err::DiskMediaError : 0;
    };
    q.run("21<Enter><CtrlPgDn>one<Esc><Esc>");
    q.faultHook = {};
    q.run("23<Enter><CtrlPgDn>three<Esc>");
    const std::pair<std::uint32_t, std::string> memos[] = {{1, "one"}, {2, "two"}, {3, "three"}};
    for (const auto& [entry, text] : memos) {
      float link = base::getMbfSingle(storedMain(q, entry), catalog::mainfield::memoBlockStart);
      if (link < 1) continue;  // this entry's save was cut before its link
      EXPECT_EQ(bytesText(q.record(MemoFile, 66, static_cast<std::uint32_t>(link) + 1)),
                padded(text, 66))
          << "entry " << entry;
    }
    EXPECT_GE(base::getMbfSingle(storedMain(q, 2), catalog::mainfield::memoBlockStart), 1);
    EXPECT_GE(base::getMbfSingle(storedMain(q, 3), catalog::mainfield::memoBlockStart), 1);
  }
}

TEST_F(Memo, LeavingAtOnceStillSavesABlankBlock) {
  p.run("21<Enter><CtrlPgDn><Esc>");
  ASSERT_EQ(memoRecords(), 21u);
  expectBlock(1, "C1      ", 1, {});
  EXPECT_EQ(linkOf(1), 1);
  EXPECT_EQ(freePointer(), expectedPointer(22));
}

TEST_F(Memo, ADeletedEntryShowsTheNoticeAndWritesNothing) {
  base::Bytes r = storedMain(p, 2);
  base::putWord(r, catalog::mainfield::status, 9);
  storeMain(p, 2, r);
  auto files = [&] {
    return std::vector<base::Bytes>{storedMain(p, 1), storedMain(p, 2), storedMain(p, 3),
                                    p.fileBytes("STAMPS.MDR"), p.fileBytes(MemoFile)};
  };
  auto before = files();
  p.snapshots.clear();
  p.run("22<Enter><CtrlPgDn><snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  std::vector<std::string> rows = rowsOf(p.snapshots[0]);
  EXPECT_EQ(rows[8], padded("ENTRY NO          2", 80)) << p.snapshots[0];
  EXPECT_EQ(rows[9], blanks(80));
  EXPECT_EQ(rows[10], padded("THIS ENTRY HAS BEEN DELETED. ", 80));
  EXPECT_EQ(rows[11], blanks(80));
  EXPECT_EQ(rows[12], padded("Push any key... ", 80));
  for (int i : {0, 7, 13}) EXPECT_EQ(rows[static_cast<std::size_t>(i)], blanks(80)) << i;
  EXPECT_EQ(files(), before);
  EXPECT_EQ(p.fileBytes(MemoFile).size(), 0u);
  // Then the form again, the entry still shown as deleted.
  EXPECT_EQ(p.text(1, 18, 22), " EDIT / CHANGE SCREEN ");
  EXPECT_EQ(p.text(4, 12, 8), padded("C2", 8));
  EXPECT_EQ(p.screen().row(), 4);
  EXPECT_EQ(p.screen().column(), 12);
}

TEST_F(Memo, ASavedEntryWithoutALinkGetsTheFreeBlock) {
  p.run("21<Enter><CtrlPgDn>one<Esc>");
  // Entry 3: saved, link 0. Its lines are read from beyond the end of the file.
  p.snapshots.clear();
  p.run("23<Enter><CtrlPgDn><snap>x<Esc>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("│" + blanks(74) + "│"), std::string::npos);
  EXPECT_EQ(p.snapshots[0].find("one"), std::string::npos);
  expectBlock(22, "C3      ", 3, {"x"});
  EXPECT_EQ(linkOf(3), 22);
  EXPECT_EQ(freePointer(), expectedPointer(43));
}

TEST_F(Memo, AnEntryNotSavedGetsANewBlockWhateverItsLink) {
  p.run("21<Enter><CtrlPgDn>old text<Esc>");
  base::Bytes r = storedMain(p, 1);
  base::putWord(r, catalog::mainfield::status, 0);  // cleared with F4, say
  storeMain(p, 1, r);
  p.snapshots.clear();
  p.run("21<Enter><CtrlPgDn><snap>new<Esc>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(p.snapshots[0].find("old text"), std::string::npos) << "nothing is read";
  expectBlock(22, "C1      ", 1, {"new"});
  expectBlock(1, "C1      ", 1, {"old text"});
  EXPECT_EQ(linkOf(1), 22);
  EXPECT_EQ(base::getWord(storedMain(p, 1), catalog::mainfield::status), 2);
  EXPECT_EQ(freePointer(), expectedPointer(43));
}

TEST_F(Memo, ANewEntryGetsItsMemoBeforeItIsSaved) {
  p.run("1<CtrlPgDn>note<Esc>");
  EXPECT_EQ(p.state().nextEntryNumber, 4);
  // Record 4 holds only the status and the link; the block header an empty number.
  base::Bytes expected(136, 0);
  base::putWord(expected, catalog::mainfield::status, 2);
  base::Bytes one = mbf(1);
  std::copy(one.begin(), one.end(), expected.begin() + catalog::mainfield::memoBlockStart);
  EXPECT_EQ(storedMain(p, 4), expected);
  EXPECT_EQ(bytesText(memoRecord(1), 0, 64), std::string(8, '\0') + blanks(56));
  EXPECT_EQ(base::getWord(memoRecord(1), 64), 4);
  EXPECT_EQ(bytesText(memoRecord(2)), padded("note", 66));
  EXPECT_EQ(freePointer(), expectedPointer(22));
}

TEST_F(Memo, ANewEntrySavedAfterItsMemoKeepsTheLink) {
  p.run("1<CtrlPgDn>note<Esc>NEW4<F5><F10>");
  base::Bytes r = storedMain(p, 4);
  EXPECT_EQ(field(r, catalog::mainfield::catalogNumber), padded("NEW4", 8));
  EXPECT_EQ(base::getWord(r, catalog::mainfield::status), 2);
  EXPECT_EQ(linkOf(4), 1);
  EXPECT_EQ(base::getMbfSingle(storedMain(p, 3), catalog::mainfield::nextEntry), 4)
      << "linked into the chain as usual";
}

TEST_F(Memo, SavingTheEditedEntryAfterItsMemoKeepsTheLink) {
  p.run("21<Enter>X<CtrlPgDn>memo<Esc><F5>");
  EXPECT_EQ(field(storedMain(p, 1), catalog::mainfield::catalogNumber), padded("X1", 8));
  EXPECT_EQ(linkOf(1), 1);
  p.run("22<Enter><CtrlPgDn>memo<Esc><F4>");  // deleting right after the memo, too
  EXPECT_EQ(base::getWord(storedMain(p, 2), catalog::mainfield::status), 9);
  EXPECT_EQ(linkOf(2), 22);
}

TEST_F(Memo, LinesAreStoredCutOrPaddedTo66) {
  p.run("21<Enter><CtrlPgDn>" + std::string(80, 'w') + "<Enter>short<Esc>");
  expectBlock(1, "C1      ", 1, {std::string(66, 'w'), "short"});
}

TEST_F(Memo, ShortAndOddMemoFilesLoad) {
  // 100 bytes: a block header cut short and part of line 1, with control codes.
  base::Bytes odd(100, 'h');
  for (int i = 0; i < 32; ++i) odd[66 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  odd[98] = 'A';
  odd[99] = 'B';
  {
    std::ofstream out(p.dir() / MemoFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(odd.data()), static_cast<std::streamsize>(odd.size()));
  }
  base::Bytes r = storedMain(p, 1);
  r[catalog::mainfield::memoBlockStart + 3] = 0x81;  // MBF 1
  storeMain(p, 1, r);
  p.run("21<Enter><CtrlPgDn><snap><Esc>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(p.screen().bellCount(), 0) << "a stored 7 is shown, not rung";
  ASSERT_EQ(memoRecords(), 21u);
  base::Bytes line1(66, 0);
  for (int i = 0; i < 32; ++i) line1[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  line1[32] = 'A';
  line1[33] = 'B';
  EXPECT_EQ(memoRecord(2), line1) << "the part that was there, zeros after it";
  EXPECT_EQ(bytesText(memoRecord(3)), blanks(66)) << "lines beyond the end read empty";
  EXPECT_EQ(linkOf(1), 1);
}

TEST_F(Memo, StoredBytesOfAnyValueShowAsTheirGlyphs) {
  base::Bytes line(66, ' ');
  const std::uint8_t codes[] = {7, 27, 0, 13, 255, 130, 156, 171, 219};
  for (std::size_t i = 0; i < sizeof codes; ++i) line[i] = codes[i];
  p.writeRecord(MemoFile, 66, 2, line);
  base::Bytes r = storedMain(p, 1);
  r[catalog::mainfield::memoBlockStart + 3] = 0x81;
  storeMain(p, 1, r);
  std::uint8_t cells[9] = {};
  p.faultHook = [&](const platform::FileOp& op) {
    if (op.kind == platform::FileOp::Write && op.dosName.find("MEM") != std::string::npos &&
        cells[8] == 0)
      for (int i = 0; i < 9; ++i) cells[i] = p.screen().visibleCell(3, 4 + i).ch;
    return 0;
  };
  p.run("21<Enter><CtrlPgDn><Esc>");
  EXPECT_EQ(std::vector<std::uint8_t>(cells, cells + 9),
            std::vector<std::uint8_t>(codes, codes + 9));
  EXPECT_EQ(p.screen().bellCount(), 0);
  EXPECT_EQ(memoRecord(2), line) << "written back unchanged";
}

TEST_F(Memo, CharactersOutsideAsciiAreStoredAsCodePage437) {
  p.run("21<Enter><CtrlPgDn>é ü £ ½<Esc>");
  EXPECT_EQ(bytesText(memoRecord(2)), padded("\x82 \x81 \x9c \xab", 66));
}

TEST_F(Memo, F10LeavesTheEditorAndItsEnterActsOnTheForm) {
  p.run("21<Enter><CtrlPgDn>abc<F10>");
  expectBlock(1, "C1      ", 1, {"abc"});
  EXPECT_EQ(p.screen().row(), 6) << "the Enter went on to the country field";
  EXPECT_EQ(p.screen().column(), 10);
}

TEST_F(Memo, EveryLevelOpensItWithCtrlPgDnOnTheFirstPage) {
  for (std::int16_t level : {1, 3, 5}) {
    SCOPED_TRACE(level);
    CatalogueProgram q;
    storeCountAndLevel(q, 0, level);
    q.run("1<CtrlPgDn><snap>");
    ASSERT_EQ(q.snapshots.size(), 1u);
    EXPECT_NE(q.snapshots[0].find("[  ESC - EXIT  ]"), std::string::npos);
  }
}

TEST_F(Memo, FromTheSecondPageAtTheDescriptionLevel) {
  CatalogueProgram q;
  storeCountAndLevel(q, 0, 5);
  q.run("1AB<PgDn>TYPE<PgDn>page two<Esc>");
  EXPECT_EQ(bytesText(q.record(MemoFile, 66, 2)), padded("page two", 66));
  // The second page again, the unsaved fields still shown, input on its first field.
  EXPECT_EQ(q.screen().visiblePage(), 2);
  EXPECT_EQ(q.text(8, 7, 4), "TYPE");
  EXPECT_EQ(q.text(4, 12, 2), "AB");
  EXPECT_EQ(q.screen().row(), 8);
  EXPECT_EQ(q.screen().column(), 7);
  q.run("1AB<PgDn>TYPE<CtrlPgDn>more<Esc>");
  EXPECT_EQ(bytesText(q.record(MemoFile, 66, 23)), padded("more", 66)) << "Ctrl+PgDn there too";
}

TEST_F(Memo, NotFromTheSecondPageAtTheAdvancedLevel) {
  CatalogueProgram q;
  storeCountAndLevel(q, 0, 3);
  q.run("1AB<PgDn>T<PgDn><CtrlPgDn>");
  EXPECT_FALSE(q.exists(MemoFile));
  EXPECT_EQ(q.screen().visiblePage(), 2);
}

// The search screen's form holds criteria: until a run has shown an entry on
// it, the memo key only rings the bell, and no record is written for an
// entry beyond the count. Once a search has shown one, it is that entry's memo.
TEST_F(Memo, TheSearchScreenOpensNoMemoBeforeAnEntryIsShown) {
  const base::Bytes mainBefore = p.fileBytes("STAMPS.DAT");
  p.run("3<CtrlPgDn>X<Esc>");
  EXPECT_EQ(p.screen().bellCount(), 1);
  EXPECT_FALSE(p.exists(MemoFile));
  EXPECT_EQ(p.fileBytes("STAMPS.DAT"), mainBefore);
  p.run("3<CtrlPgDn>X");
  EXPECT_EQ(p.text(1, 18, 23), " PRINT / SEARCH SCREEN ");
  EXPECT_EQ(p.text(4, 12, 1), "X") << "what follows is typed as a criterion";
  CatalogueProgram q;  // from the second page where it leads to the memo
  storeCountAndLevel(q, 0, 5);
  q.run("3<PgDn><PgDn>");
  EXPECT_EQ(q.screen().bellCount(), 1);
  EXPECT_FALSE(q.exists(MemoFile));

  p.run("3<Enter>LAND2<Enter><F6><CtrlPgDn>found<Esc>");
  expectBlock(1, "C2      ", 2, {"found"});
  p.run("3<Enter>LAND3<Enter><F6><F9><CtrlPgDn>again<Esc>");
  expectBlock(22, "C3      ", 3, {"again"});
}

TEST_F(Memo, OnePageModeStillUsesPageZeroAndRedrawsTheForm) {
  p.run("<F6>21<Enter><CtrlPgDn>one<Esc>");
  expectBlock(1, "C1      ", 1, {"one"});
  EXPECT_EQ(p.text(1, 18, 22), " EDIT / CHANGE SCREEN ");
  EXPECT_EQ(p.text(4, 12, 8), padded("C1", 8));
}

TEST_F(Memo, ALinkPastTheLastRecordNumberIsABadRecordNumber) {
  base::Bytes r = storedMain(p, 1);
  base::putMbfSingle(r, catalog::mainfield::memoBlockStart, 5e9f);
  storeMain(p, 1, r);
  p.run("21<Enter><CtrlPgDn>");
  EXPECT_EQ(p.text(1, 1, 26), "AN ERROR HAS BEEN DETECTED");
  EXPECT_EQ(p.text(3, 1, 16), "ERROR CODE:  63 ");
  EXPECT_EQ(p.fileBytes(MemoFile).size(), 0u) << "nothing written";
  EXPECT_EQ(storedMain(p, 1), r);
}

TEST_F(Memo, AnEntryNumberAboveTheWordIsSavedAndLinked) {
  storeCountAndLevel(p, 40000);
  storeMain(p, 40000, mainRecord({"BIG"}));
  p.run("240000<Enter><CtrlPgDn>big<Esc>");
  expectBlock(1, "BIG     ", 0, {"big"});
  EXPECT_EQ(linkOf(40000), 1);
  EXPECT_EQ(freePointer(), expectedPointer(22));
}

}  // namespace
