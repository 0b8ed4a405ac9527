// The work of the utilities program beside the catalogue program: indexes
// built by "index on" stay in step with what the catalogue program saves;
// the lock keeps writing work away while the catalogue is open; stopped work
// leaves every file as it was; a check creates nothing; captions land where
// the catalogue program reads them.
#include <fstream>
#include <map>

#include "catalog/header_file.h"
#include "utility/work/restore_work.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

using utility::Outcome;

std::string entry(const std::string& cat, const std::string& country, const std::string& denom) {
  return cat + "<Enter>" + country + "<Enter>" + denom + "<Enter><Enter><Enter><Enter><F5>";
}

TEST(Work, IndexesTurnedOnStayInStepWithTheCataloguesSaves) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(5));
  utility::WorkResult on = u.indexes(true);
  ASSERT_EQ(on.outcome, Outcome::Done) << on.message;
  EXPECT_EQ(on.message, "INDEXES BUILT (5, 5 AND 5 KEYS). THE INDEX IS ON.");
  EXPECT_EQ(u.program.record("CATSETUP.SET", 22, 2)[0], 1);
  // New entries (one with blank keys), a changed country, a deleted and an
  // emptied entry, all through the catalogue program's own screens.
  u.program.run("1" + entry("N6", "FRANCE", "1F") + entry("", "FRANCE", "") + entry("", "", "") +
                "<F10>");
  EXPECT_EQ(u.program.text(25, 33, 15), " INDEX [ ON  ] ");
  u.program.run("21<Enter><Down><Del><Del><Del><Del><Del>ITALY<F5><Esc>");
  u.program.run("23<Enter><F4>");
  u.program.run("24<Enter><F4><F4>");
  u.program.run("<Esc>");
  utility::WorkResult r = u.check();
  EXPECT_TRUE(r.allWell()) << joined(r.report);
  EXPECT_EQ(r.report.front(),
            "CHECK OF CATALOG STAMPS: 8 RECORDS (6 SAVED, 1 DELETED), LEVEL COLLECTOR");
  // A rebuild drops the keys of the deleted and emptied entries; still in order.
  ASSERT_EQ(u.rebuild().outcome, Outcome::Done);
  EXPECT_TRUE(u.check().allWell());
}

TEST(Work, WritingWorkIsRefusedWhileTheCatalogueIsOpen) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(3));
  u.program.run("1");  // the catalogue program stays at its new-entry screen
  const std::string busy =
      "THE CATALOG STAMPS IS IN USE BY ANOTHER PROGRAM. LEAVE IT THERE AND TRY AGAIN.";
  const auto before = filesIn(u.dir());
  for (auto work : {+[](UtilityCatalogue& x) { return x.repair(); },
                    +[](UtilityCatalogue& x) { return x.rebuild(); },
                    +[](UtilityCatalogue& x) { return x.indexes(true); },
                    +[](UtilityCatalogue& x) { return x.indexes(false); },
                    +[](UtilityCatalogue& x) {
                      return utility::storeCaptions(x.fs, catalog::FieldLabels::defaults());
                    },
                    +[](UtilityCatalogue& x) {
                      return utility::restoreBackup(x.fs, x.dir() / "STAMPS-BACKUP-1", x.options);
                    }}) {
    utility::WorkResult r = work(u);
    EXPECT_EQ(r.outcome, Outcome::Busy);
    EXPECT_EQ(r.message, busy);
  }
  EXPECT_EQ(filesIn(u.dir()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(u.dir()), {}),
            static_cast<long>(before.size()))
      << "no backup folder either";
  EXPECT_EQ(u.check().outcome, Outcome::Done) << "a check only reads";
  u.program.run("<Esc>");  // the catalogue program ends and gives up its lock
  EXPECT_EQ(u.repair().outcome, Outcome::Done);
  // Writing work of another utilities program keeps even a check away.
  catalog::Catalog other(u.fs);
  catalog::DerivedNames names = catalog::deriveFileSet("STAMPS.DAT");
  other.setFileSet(names.fileSet);
  ASSERT_TRUE(other.lock(platform::FileLock::Mode::Exclusive, false));
  EXPECT_EQ(u.check().outcome, Outcome::Busy);
  EXPECT_EQ(u.rebuild().outcome, Outcome::Busy);
}

// The catalogue program started while an import holds the catalogue says
// so and waits, before it reads the header or opens an index file; then it
// works from the files the import left (a rebuild replaced every index
// file), so its next save keeps the chain whole and lands in the new index.
TEST(Work, TheCatalogueProgramWaitsForWritingWorkBeforeItReadsAFile) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(20));
  ASSERT_EQ(u.indexes(true).outcome, Outcome::Done);
  std::string csv = "CATALOG #,COUNTRY\r\n";
  for (int i = 0; i < 400; ++i) csv += "K" + std::to_string(i) + ",IMPORTED\r\n";
  writeFile(u.dir() / "IN.CSV", csv);
  // The import's lock, taken as the import takes it; the import runs while
  // the catalogue program waits.
  catalog::Catalog importing(u.fs);
  importing.setFileSet(catalog::deriveFileSet("STAMPS.DAT").fileSet);
  ASSERT_TRUE(importing.lock(platform::FileLock::Mode::Exclusive, false));
  std::string waitLine;
  utility::WorkResult imported;
  u.program.onTicks = [&](int) {
    if (!waitLine.empty()) return;
    waitLine = u.program.row(25);
    importing.unlock();
    imported = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  };
  ASSERT_TRUE(u.program.run("1NEW<Enter>LATE<Enter>D<Enter><Enter><Enter><Enter><F5><F10><Esc>"));
  EXPECT_EQ(waitLine,
            " THE UTILITIES PROGRAM IS WORKING ON THE CATALOG. PLEASE WAIT... (Esc LEAVES)   ");
  ASSERT_EQ(imported.outcome, Outcome::Done) << imported.message;
  EXPECT_NE(joined(imported.report).find("INDEXES REBUILT"), std::string::npos);
  EXPECT_EQ(base::getText(u.main(421), 126, 8), "NEW     ");
  utility::WorkResult r = u.check();
  EXPECT_TRUE(r.allWell()) << joined(r.report);

  // Esc while waiting leaves the program; nothing was read or written.
  ASSERT_TRUE(importing.lock(platform::FileLock::Mode::Exclusive, false));
  const auto before = filesIn(u.dir());
  u.program.onTicks = {};
  // Typed ahead, past the two keys the start-up passes over.
  EXPECT_TRUE(u.program.run("<ahead:Esc><ahead:Esc><ahead:Esc>"));
  EXPECT_EQ(filesIn(u.dir()), before);
}

TEST(Work, StoppedWorkLeavesEveryFileAsItWas) {
  struct Case {
    std::string name;
    std::function<utility::WorkResult(UtilityCatalogue&, const utility::Progress&)> run;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"rebuild", [](auto& u, auto& p) { return utility::rebuildIndexes(u.fs, u.options, p); },
       "STOPPED: THE INDEX FILES ARE AS THEY WERE."},
      {"index on",
       [](auto& u, auto& p) { return utility::switchIndexes(u.fs, true, u.options, p); },
       "STOPPED: THE INDEX FILES ARE AS THEY WERE AND THE INDEX IS OFF."},
      {"repair", [](auto& u, auto& p) { return utility::repairCatalogue(u.fs, u.options, p); },
       "STOPPED BEFORE ANYTHING WAS CHANGED."},
      {"check", [](auto& u, auto& p) { return utility::checkCatalogue(u.fs, u.options, p); },
       "CHECK STOPPED."},
  };
  int stops = 0;
  for (const Case& c : cases) {
    for (utility::Phase phase : {utility::Phase::Backup, utility::Phase::ReadingEntries,
                                 utility::Phase::BuildingIndex, utility::Phase::CheckingIndex}) {
      SCOPED_TRACE(c.name + " at phase " + std::string(utility::phaseText(phase)));
      UtilityCatalogue u;
      u.makeBase();
      testing_support::storeCountAndLevel(u.program, 2, 3);  // something to mend
      u.setIndexSwitch(false);
      const auto before = filesIn(u.dir());
      bool stopped = false;
      utility::Progress stopAt = [&](const utility::ProgressStep& step) {
        // Past the first report of the phase, so that some work was done.
        if (step.phase == phase && step.done > 0) stopped = true;
        return !stopped;
      };
      u.options.sortBudget = 0;  // runs on the disk too
      utility::WorkResult r = c.run(u, stopAt);
      if (!stopped) {
        EXPECT_EQ(r.outcome, Outcome::Done);
        continue;
      }
      ++stops;
      EXPECT_EQ(r.outcome, Outcome::Stopped);
      EXPECT_EQ(r.message.substr(0, c.message.size()), c.message);
      EXPECT_EQ(filesIn(u.dir()), before);
      if (phase == utility::Phase::Backup) {
        EXPECT_TRUE(r.backupFolder.empty());
      }
    }
  }
  EXPECT_EQ(stops, 2 + 2 + 3 + 1);
}

TEST(Work, ACheckCreatesNoFile) {
  UtilityCatalogue u;
  const auto before = filesIn(u.dir());
  utility::WorkResult r = u.check();
  EXPECT_TRUE(r.allWell()) << joined(r.report);
  EXPECT_EQ(r.report.front(),
            "CHECK OF CATALOG STAMPS: 0 RECORDS (0 SAVED, 0 DELETED), LEVEL COLLECTOR");
  EXPECT_EQ(r.report[1], "THE INDEXES ARE OFF, SO THEIR FILES ARE NOT CHECKED.");
  EXPECT_EQ(filesIn(u.dir()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(u.dir()), {}), 3);
}

// A mistyped folder (or one whose catalogue is gone) gets no catalogue made
// in it: every work names the file it missed, with the folder it looked in,
// and leaves the folder as it was.
TEST(Work, NoWorkMakesACatalogueInAFolderWithoutOne) {
  testing_support::TempDir elsewhere;
  writeFile(elsewhere / "IN.CSV", "COUNTRY\r\nFRANCE\r\n");
  struct Folder {
    std::string name;
    std::vector<std::string> files;
    std::string missing;
  };
  const std::vector<Folder> folders = {
      {"empty", {}, "CATSETUP.SET"},
      {"no settings file", {"STAMPS.DAT", "STAMPS.MDR"}, "CATSETUP.SET"},
      {"no main file", {"CATSETUP.SET", "STAMPS.MDR", "STAMPS01.NDX"}, "STAMPS.DAT"},
  };
  using Work = std::function<utility::WorkResult(UtilityCatalogue&)>;
  const std::vector<std::pair<std::string, Work>> works = {
      {"check", [](auto& u) { return u.check(); }},
      {"repair", [](auto& u) { return u.repair(); }},
      {"rebuild", [](auto& u) { return u.rebuild(); }},
      {"index on", [](auto& u) { return u.indexes(true); }},
      {"index off", [](auto& u) { return u.indexes(false); }},
      {"export",
       [](auto& u) { return utility::exportEntries(u.fs, u.dir() / "OUT.CSV", false, u.options); }},
      {"import",
       [&](auto& u) { return utility::importEntries(u.fs, elsewhere / "IN.CSV", u.options); }},
      {"summary", [](auto& u) { return utility::summariseValues(u.fs, u.options); }},
      {"captions",
       [](auto& u) {
         catalog::FieldLabels labels;
         return utility::readCaptions(u.fs, labels);
       }},
      {"store captions",
       [](auto& u) { return utility::storeCaptions(u.fs, catalog::FieldLabels::defaults()); }},
      {"restore",
       [](auto& u) {
         return utility::restoreBackup(u.fs, u.dir() / "STAMPS-BACKUP-1", u.options);
       }},
  };
  for (const Folder& f : folders) {
    for (const auto& [name, work] : works) {
      SCOPED_TRACE(f.name + ": " + name);
      UtilityCatalogue u;
      for (const auto& e : std::filesystem::directory_iterator(u.dir()))
        std::filesystem::remove(e.path());
      for (const std::string& file : f.files) writeFile(u.dir() / file, "");
      const auto before = filesIn(u.dir());
      utility::WorkResult r = work(u);
      EXPECT_EQ(r.outcome, Outcome::Failed);
      EXPECT_EQ(r.message, (u.dir() / f.missing).string() +
                               ": FILE ERROR 53: FILE NOT FOUND. NO CATALOG HERE, AND THE "
                               "UTILITIES NEVER MAKE ONE.");
      EXPECT_EQ(filesIn(u.dir()), before);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(u.dir()), {}),
                static_cast<long>(before.size()))
          << "no backup folder either";
    }
  }
}

TEST(Work, IndexesOffKeepsTheFilesAndADigitInTheNameAllowsNone) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(2));
  ASSERT_EQ(u.indexes(true).outcome, Outcome::Done);
  const auto files = filesIn(u.dir());
  utility::WorkResult off = u.indexes(false);
  EXPECT_EQ(off.message, "THE INDEX IS OFF. THE INDEX FILES ARE KEPT.");
  EXPECT_EQ(u.program.record("CATSETUP.SET", 22, 2)[0], 0);
  EXPECT_EQ(filesIn(u.dir()).at("STAMPS02.NDX"), files.at("STAMPS02.NDX"));

  base::Bytes rec1(22, 0);
  base::putText(rec1, 4, 14, "COINS2.DAT");
  u.program.writeRecord("CATSETUP.SET", 22, 1, rec1);
  writeFile(u.dir() / "COINS2.DAT", "");
  for (auto r : {u.indexes(true), u.rebuild()}) {
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.message, "THE CATALOG NAME COINS2 HOLDS A DIGIT, SO IT CAN HAVE NO INDEXES.");
  }
  EXPECT_FALSE(std::filesystem::exists(u.dir() / "COINS201.NDX"));
  utility::WorkResult check = u.check();
  EXPECT_EQ(check.report[1], "THE CATALOG NAME COINS2 HOLDS A DIGIT, SO IT CAN HAVE NO INDEXES.");
}

TEST(Work, CaptionsAreStoredWhereTheCatalogueReadsThem) {
  UtilityCatalogue u;
  catalog::FieldLabels labels;
  ASSERT_EQ(utility::readCaptions(u.fs, labels).outcome, Outcome::Done);
  EXPECT_EQ(labels.text, catalog::FieldLabels::defaults().text);
  labels.text[catalog::DescriptionCaption] = "TOPIC";
  labels.text[catalog::CostCaption] = "PRICE PAID";  // cut to 4
  ASSERT_EQ(utility::storeCaptions(u.fs, labels).outcome, Outcome::Done);
  EXPECT_EQ(base::getText(u.program.record("STAMPS.MDR", 17, 2), 0, 14), "TOPIC         ");
  EXPECT_EQ(base::getText(u.program.record("STAMPS.MDR", 17, 14), 0, 14), "PRIC          ");
  EXPECT_EQ(base::getText(u.program.record("STAMPS.MDR", 17, 9), 0, 14), "GUM CONDITION ");
  catalog::FieldLabels back;
  utility::readCaptions(u.fs, back);
  EXPECT_EQ(back.text[catalog::DescriptionCaption], "TOPIC      ");
  EXPECT_EQ(back.text[catalog::CostCaption], "PRIC");
  u.program.run("");
  EXPECT_EQ(u.program.state().labels.text[catalog::DescriptionCaption], "TOPIC      ");
}

TEST(Work, ASmallSortBudgetFindsWhatALargeOneFinds) {
  UtilityCatalogue u;
  auto fields = testing_support::numberedEntries(30000);
  testing_support::storeEntries(u.program, fields);
  ASSERT_EQ(u.indexes(true).outcome, Outcome::Done);
  for (int i = 0; i < 30000; i += 1000) fields[static_cast<std::size_t>(i)].denomination = "NEW";
  testing_support::storeEntries(u.program, fields);
  utility::WorkResult large = u.check();
  u.options.sortBudget = 0;
  utility::WorkResult small = u.check();
  EXPECT_EQ(large.findings.total(), 60u) << "30 missing and 30 stale denomination keys";
  EXPECT_EQ(joined(small.report), joined(large.report));
  ASSERT_EQ(u.rebuild().outcome, Outcome::Done);
  EXPECT_TRUE(u.check().allWell());
}

TEST(Work, OnlyTheFirstFindingsAreListedAndAllAreCounted) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(40));
  for (std::uint32_t n = 1; n <= 40; ++n) u.setStatus(n, 7);
  u.options.findingsListed = 25;
  utility::WorkResult r = u.check();
  EXPECT_EQ(r.findings.count(utility::FindingKind::Status), 40u);
  EXPECT_EQ(r.findings.listed().size(), 25u);
  EXPECT_EQ(r.report.back(), "40 FINDINGS. THE FIRST 25 ARE LISTED.");
}

}  // namespace
}  // namespace utility_test

namespace utility_test {
namespace {

// Memos written by the catalogue program's own memo command are in order;
// a memo written on the new-entry form and left without saving the entry
// leaves a Saved record outside the chain, the count and the indexes, which
// the check names and the repair mends, memo kept.
TEST(Work, MemosOfTheMemoCommandAreInOrder) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(3));
  ASSERT_EQ(u.indexes(true).outcome, Outcome::Done);
  u.program.run("21<Enter><CtrlPgDn>one<Enter>two<Esc><F5><Esc>");
  u.program.run("23<Enter><CtrlPgDn>three<Esc><F4>");
  u.program.run("1<CtrlPgDn>note<Esc>NEW4<F5><F10>");
  u.program.run("<Esc>");
  utility::WorkResult r = u.check();
  EXPECT_TRUE(r.allWell()) << joined(r.report);
  EXPECT_EQ(u.view(1).memo[1], "two");
  EXPECT_EQ(u.view(4).memo[0], "note");

  u.program.run("1<CtrlPgDn>left unsaved<Esc><F10><Esc>");
  r = u.check();
  EXPECT_EQ(kindsOf(r.findings), (FindingSet{{FindingKind::EntryCount, 5},
                                             {FindingKind::LastEntry, 5},
                                             {FindingKind::ChainNext, 4},
                                             {FindingKind::ChainPrevious, 5},
                                             {FindingKind::KeyMissing, 5}}))
      << joined(r.report);
  const EntryView unsaved = u.view(5);
  EXPECT_EQ(unsaved.memo[0], "left unsaved");
  EXPECT_TRUE(u.repair().allWell());
  EXPECT_EQ(u.view(5), unsaved);
  EXPECT_TRUE(u.check().allWell());
}

}  // namespace
}  // namespace utility_test
