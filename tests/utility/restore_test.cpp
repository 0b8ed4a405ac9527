// Restore: the catalogue put back, byte for byte, as the backup folder of an
// import or a repair left it; refused, with nothing written, for a folder
// that is not a backup of this catalogue or no longer fits it; never
// writing through a link; a stopped restore leaving every file as it was.
#include <unistd.h>

#include "utility/work/restore_work.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

namespace fs = std::filesystem;
using utility::Outcome;
using utility::WorkResult;

WorkResult restore(UtilityCatalogue& u, const fs::path& folder,
                   const utility::Progress& progress = {}) {
  return utility::restoreBackup(u.fs, folder, u.options, progress);
}

// Leaves IN.CSV inside the catalogue's folder, where `filesIn` sees it too. A test that compares
// snapshots from both sides of an import must therefore give that file the same bytes in both.
WorkResult importOf(UtilityCatalogue& u, const std::string& csv) {
  writeFile(u.dir() / "IN.CSV", csv);
  return utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
}

// The names of the files that differ between two snapshots of a folder.
std::string differences(const std::map<std::string, std::string>& a,
                        const std::map<std::string, std::string>& b) {
  // Two passes, so no name comes twice: the first finds files changed or gone, the second only
  // those `a` lacks. With X=1, Y=2 in `a` and X=1, Y=3, Z=4 in `b` the result is "Y Z (new) ";
  // equal snapshots give an empty string.
  std::string out;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) out += name + " ";
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) out += name + " (new) ";
  return out;
}

// Counts the files directly in `dir` and does not go down into folders, so a backup folder beside
// the catalogue adds nothing to the catalogue's sum.
std::uintmax_t bytesIn(const fs::path& dir) {
  std::uintmax_t sum = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) sum += e.file_size();
  return sum;
}

// A hundred entries at the Advanced level, a memo, the indexes on: an
// import of a few rows adds its keys one by one.
void hundredEntries(UtilityCatalogue& u) {
  testing_support::storeEntries(u.program, testing_support::numberedEntries(100), 3);
  for (std::uint32_t n = 1; n <= 100; ++n)
    testing_support::storeSecond(u.program, n, testing_support::secondPageRecord({"T"}));
  u.addMemo(50, 1, {"OLD MEMO"});
  u.storeMemoPointer(22);
  // A failed ASSERT here returns from this helper only; the calling test goes on, with the failure
  // recorded.
  ASSERT_EQ(u.indexes(true).outcome, Outcome::Done);
}

// Rows with a memo and without, and one with country and type left blank. The last row ends its
// line, so a case can append a further row directly.
const std::string FewRows =
    "CATALOG #,COUNTRY,TYPE,MEMO\r\nK1,PERU,T1,A MEMO\r\nK2,CHILE,T2,\r\nK3,,,ANOTHER\r\n";

TEST(Restore, PutsBackEveryByteOfWhatAnImportOrARepairChanged) {
  // `setUp` runs before the snapshot that the restore must reproduce; `work` makes the change and
  // returns the result that names the backup folder.
  struct Case {
    std::string name;
    std::function<void(UtilityCatalogue&)> setUp;
    std::function<WorkResult(UtilityCatalogue&)> work;
  };
  const std::vector<Case> cases = {
      {"a small import, its keys added one by one", hundredEntries,
       [](auto& u) { return importOf(u, FewRows); }},
      {"an import whose keys could not all be added one by one, so it rebuilt the indexes",
       hundredEntries,
       [](auto& u) {
         // Only the fourth block write fails: the counter runs on past 4, so the writes of the
         // rebuild that follows succeed.
         int writes = 0;
         u.options.hooks.failBlockWrite = [&](std::uint32_t) -> std::int16_t {
           return ++writes == 4 ? 61 : 0;
         };
         WorkResult r = importOf(u, FewRows);
         // The hook refers to the local `writes`, and `u.options` outlives this call and serves
         // the restore as well, so the hook must go before the return.
         u.options.hooks.failBlockWrite = {};
         // Shows that the failed write really led to the rebuild; otherwise this case would only
         // repeat the first one.
         EXPECT_NE(joined(r.report).find("INDEXES REBUILT"), std::string::npos);
         return r;
       }},
      {"an import that rebuilds the indexes", [](auto& u) { u.makeBase(); },
       [](auto& u) { return importOf(u, FewRows); }},
      {"an import that makes the memo file and the second-page file",
       [](auto& u) {
         // Neither the memo file nor the second-page file is there yet, so the restore has to take
         // away files the import made, not just put old bytes back.
         testing_support::storeEntries(u.program, testing_support::numberedEntries(3), 3);
       },
       [](auto& u) { return importOf(u, FewRows); }},
      {"an import onto free records inside the files",
       [](auto& u) {
         u.makeBase();
         // Three free records for four rows: at least one row must go past the last whole record,
         // which in the second-page file is where the part record lies. The restore must bring
         // back both the old lengths and the 5 odd bytes.
         u.truncate("STAMPS.DAT", 9 * catalog::MainRecordLength);            // records 7 to 9 free
         u.truncate("STAMPS.DA2", 9 * catalog::SecondPageRecordLength + 5);  // and a part record
       },
       [](auto& u) { return importOf(u, FewRows + "K4,ITALY,,\r\n"); }},
      {"an import that first links an entry a cut save left unlinked",
       [](auto& u) {
         testing_support::storeEntries(u.program, testing_support::numberedEntries(6), 3);
         u.setMainFloat(5, catalog::mainfield::nextEntry, 5);  // 6 points back; 5 not on
         testing_support::storeLastEntry(u.program, 5);
       },
       [](auto& u) { return importOf(u, FewRows); }},
      {"a repair",
       [](auto& u) {
         u.makeBase();
         // A count that disagrees with the stored entries gives the repair something to mend; the
         // restore must then bring the wrong count back.
         testing_support::storeCountAndLevel(u.program, 2, 3);
       },
       [](auto& u) { return u.repair(); }},
      {"a repair that makes the index files",
       [](auto& u) {
         testing_support::storeEntries(u.program, testing_support::numberedEntries(4));
       },
       [](auto& u) { return u.repair(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UtilityCatalogue u;
    c.setUp(u);
    // IN.CSV is emptied before the first snapshot and again after the work, so the input file,
    // which an import case fills in between, cannot make the snapshots differ.
    writeFile(u.dir() / "IN.CSV", "");
    const auto before = filesIn(u.dir());
    const WorkResult done = c.work(u);
    ASSERT_EQ(done.outcome, Outcome::Done) << done.message;
    writeFile(u.dir() / "IN.CSV", "");
    // Without a real change the comparison after the restore would hold even if the restore did
    // nothing.
    ASSERT_NE(filesIn(u.dir()), before);
    const WorkResult r = restore(u, done.backupFolder);
    ASSERT_EQ(r.outcome, Outcome::Done) << r.message;
    EXPECT_EQ(r.report.back(), r.message);
    const auto after = filesIn(u.dir());
    EXPECT_TRUE(after == before) << differences(before, after);
    // Done is expected even where the set-up left a fault that the restore has just brought back,
    // so it tells that the check ran to its end, not that it found nothing.
    EXPECT_TRUE(u.check().outcome == Outcome::Done);
  }
}

// The backup of a small import holds what undoes it, not a copy of the
// catalogue, and says so in its manifest.
TEST(Restore, ASmallImportKeepsLittle) {
  UtilityCatalogue u;
  hundredEntries(u);
  // Measured before the import, so neither IN.CSV nor the rows added count towards the size the
  // backup is held against.
  const std::uintmax_t catalogue = bytesIn(u.dir());
  const WorkResult r = importOf(u, FewRows);
  ASSERT_EQ(r.outcome, Outcome::Done) << r.message;
  // The backup must stay below an eighth of the catalogue; multiplying avoids the rounding of an
  // integer division.
  EXPECT_LT(bytesIn(r.backupFolder) * 8, catalogue);
  const std::string manifest = testing_support::readFile(r.backupFolder / "BACKUP.TXT");
  // 36 is the length of the two lines with their line ends, 16 + 20. The searches below include
  // the line ends on both sides, so they match whole lines only.
  EXPECT_EQ(manifest.substr(0, 36), "STAMPS BACKUP 1\nTAKEN BEFORE IMPORT\n");
  EXPECT_NE(manifest.find("\nFILE MAIN UNDO 13600 STAMPS.DAT.UNDO\n"), std::string::npos);
  EXPECT_NE(manifest.find("\nFILE HEADER COPY STAMPS.MDR\n"), std::string::npos);
  EXPECT_NE(manifest.find("\nSTATE FINISHED\n"), std::string::npos);
}

TEST(Restore, RefusesAFolderThatIsNotABackupOfThisCatalogueOrNoLongerFitsIt) {
  testing_support::TempDir outside;
  writeFile(outside / "VICTIM", "keep me");
  struct Case {
    std::string name;
    std::function<fs::path(UtilityCatalogue&, const fs::path& backup)> spoil;  // the folder named
    std::string says;  // after the folder's name
  };
  // `from` must occur in the manifest: if it does not, `find` gives npos and `replace` throws
  // std::out_of_range, so a changed manifest wording fails the test instead of leaving the backup
  // unspoilt.
  auto edit = [](const fs::path& manifest, const std::string& from, const std::string& to) {
    std::string text = testing_support::readFile(manifest);
    text.replace(text.find(from), from.size(), to);
    writeFile(manifest, text);
  };
  const std::vector<Case> cases = {
      {"no such folder", [](auto& u, auto&) { return u.dir() / "NONE"; },
       " IS NOT A BACKUP OF THE CATALOG STAMPS: THERE IS NO SUCH FOLDER."},
      {"a folder without a manifest",
       [](auto& u, auto&) {
         fs::create_directory(u.dir() / "PLAIN");
         return u.dir() / "PLAIN";
       },
       " IS NOT A BACKUP OF THE CATALOG STAMPS: IT HOLDS NO BACKUP.TXT."},
      {"another catalogue's",
       [&](auto&, auto& b) {
         edit(b / "BACKUP.TXT", "CATALOG STAMPS.DAT", "CATALOG OTHER.DAT");
         return b;
       },
       " IS NOT A BACKUP OF THE CATALOG STAMPS: IT IS ONE OF OTHER.DAT."},
      {"one moved away from the catalogue",
       [](auto& u, auto& b) {
         // The folder keeps its name and contents, so its place alone is the ground for the
         // refusal.
         fs::create_directory(u.dir() / "AWAY");
         fs::rename(b, u.dir() / "AWAY" / b.filename());
         return u.dir() / "AWAY" / b.filename();
       },
       " IS NOT A BACKUP OF THE CATALOG STAMPS: IT IS NOT BESIDE ITS MAIN FILE STAMPS.DAT."},
      {"a manifest with a line it cannot read",
       [&](auto&, auto& b) {
         edit(b / "BACKUP.TXT", "STATE FINISHED", "STATE HALFWAY");
         return b;
       },
       " IS NOT A BACKUP OF THE CATALOG STAMPS: ITS BACKUP.TXT CANNOT BE READ: LINE "},
      {"a file it names that is gone",
       [](auto&, auto& b) {
         fs::remove(b / "STAMPS.MDR");
         return b;
       },
       " IS NOT A BACKUP OF THE CATALOG STAMPS: STAMPS.MDR IS MISSING FROM IT."},
      {"a link in place of a file it names",
       [&](auto&, auto& b) {
         // The copy has to go first, since a link cannot be created under a name that exists. The
         // manifest still names STAMPS.MDR, and following the link would bring bytes from outside
         // into the catalogue.
         fs::remove(b / "STAMPS.MDR");
         fs::create_symlink(outside / "VICTIM", b / "STAMPS.MDR");
         return b;
       },
       " IS NOT A BACKUP OF THE CATALOG STAMPS: STAMPS.MDR IN IT IS NOT A PLAIN FILE."},
      {"a link to the folder",
       [](auto& u, auto& b) {
         // The link leads to a backup that is good in itself, so only the link can be the reason.
         fs::create_directory_symlink(b, u.dir() / "LINKED");
         return u.dir() / "LINKED";
       },
       " IS NOT A BACKUP OF THE CATALOG STAMPS: IT IS A LINK."},
      {"a catalogue changed after the import",
       [](auto& u, auto& b) {
         u.program.run("1LATER<F5><F10><Esc>");
         return b;
       },
       " DOES NOT FIT THE CATALOG STAMPS AS IT STANDS: THE CATALOG WAS CHANGED AFTER THE "
       "IMPORT (STAMPS.DAT, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UtilityCatalogue u;
    // Each case gets a fresh catalogue and import, because `spoil` damages the backup or the
    // catalogue for good.
    hundredEntries(u);
    const WorkResult imported = importOf(u, FewRows);
    ASSERT_EQ(imported.outcome, Outcome::Done) << imported.message;
    const fs::path named = c.spoil(u, imported.backupFolder);
    // Taken after `spoil`, so that its changes are not mistaken for writes of the restore.
    const auto before = filesIn(u.dir());
    const WorkResult r = restore(u, named);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    const std::string shown = named.lexically_relative(u.dir()).string();
    // Compares only the start of the message: the folder as seen from the catalogue, such as NONE,
    // then `says`. What follows, like the number of the unreadable line, is left open.
    EXPECT_EQ(r.message.substr(0, shown.size() + c.says.size()), shown + c.says) << r.message;
    EXPECT_NE(r.message.find("NOTHING WAS RESTORED."), std::string::npos) << r.message;
    EXPECT_TRUE(filesIn(u.dir()) == before);
    EXPECT_EQ(testing_support::readFile(outside / "VICTIM"), "keep me");
  }
}

// A link at a file of the catalogue is replaced, never written through; a
// second restore of an import's backup finds nothing to do.
TEST(Restore, WritesThroughNoLinkAndPutsBackOnlyOnce) {
  testing_support::TempDir outside;
  writeFile(outside / "VICTIM", "keep me");
  UtilityCatalogue u;
  u.makeBase();
  const auto before = filesIn(u.dir());
  const WorkResult repaired = u.repair();
  ASSERT_EQ(repaired.outcome, Outcome::Done) << repaired.message;
  // The header is swapped for a link only after the repair has made its backup, so the restore
  // meets the link at a place it has to write.
  fs::remove(u.dir() / "STAMPS.MDR");
  fs::create_symlink(outside / "VICTIM", u.dir() / "STAMPS.MDR");
  ASSERT_EQ(restore(u, repaired.backupFolder).outcome, Outcome::Done);
  EXPECT_EQ(testing_support::readFile(outside / "VICTIM"), "keep me");
  EXPECT_FALSE(fs::is_symlink(u.dir() / "STAMPS.MDR"));
  EXPECT_TRUE(filesIn(u.dir()) == before);

  const WorkResult imported = importOf(u, FewRows);
  ASSERT_EQ(restore(u, imported.backupFolder).outcome, Outcome::Done);
  // A new snapshot is needed because `importOf` has added IN.CSV since `before` was taken.
  const auto restored = filesIn(u.dir());
  // The files no longer stand as the import left them, yet this is not refused as a later change:
  // they match the state before the import, so the outcome is Done.
  const WorkResult again = restore(u, imported.backupFolder);
  EXPECT_EQ(again.outcome, Outcome::Done);
  EXPECT_EQ(again.message,
            "THE CATALOG STAMPS IS AS IT WAS BEFORE THE IMPORT ALREADY: NOTHING WAS CHANGED.");
  EXPECT_TRUE(filesIn(u.dir()) == restored);
}

TEST(Restore, StoppedLeavesEveryFileAsItWasAndNoNewOne) {
  UtilityCatalogue u;
  u.makeBase();
  const WorkResult repaired = u.repair();
  ASSERT_EQ(repaired.outcome, Outcome::Done) << repaired.message;
  // The same later change that makes an import's backup unfit does not stop a repair's: the
  // restore gets as far as its progress steps.
  u.program.run("1LATER<F5><F10><Esc>");
  const auto before = filesIn(u.dir());
  int steps = 0;
  const WorkResult r = restore(u, repaired.backupFolder, [&](const utility::ProgressStep& s) {
    EXPECT_EQ(s.phase, utility::Phase::Restoring);
    // Returning false asks for the stop: steps 1 and 2 go on, the third ends the work.
    return ++steps < 3;
  });
  EXPECT_EQ(r.outcome, Outcome::Stopped);
  EXPECT_EQ(r.message, "RESTORE STOPPED BEFORE ANYTHING WAS CHANGED.");
  // The snapshots hold names as well as bytes, so a half-built new file left in the folder would
  // show up here as "(new)".
  EXPECT_TRUE(filesIn(u.dir()) == before) << differences(before, filesIn(u.dir()));
}

}  // namespace
}  // namespace utility_test
