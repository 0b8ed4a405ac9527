// Kills around a restore, in a child process that kills itself with
// SIGKILL at the chosen step:
//   - an import killed at any write of the catalogue's files (and of the
//     index files, when it adds keys one by one) leaves a backup from which
//     a restore puts back every byte of every file as it was before;
//   - a restore killed at any step leaves each file as it was or as the
//     backup has it, never a mixture, and a restore run again then ends it,
//     leaving no file of its own behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "old_catalogue.h"
#include "utility/work/backup_manifest.h"
#include "utility/work/restore_work.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

namespace fs = std::filesystem;
using utility::Outcome;
using Files = std::map<std::string, std::string>;

std::string csvOf(std::uint32_t rows) {
  std::string text = "CATALOG #,COUNTRY,TYPE,MEMO\r\n";
  for (std::uint32_t i = 1; i <= rows; ++i)
    text += "K" + std::to_string(i) + ",LAND" + std::to_string(i % 7) + ",T" + std::to_string(i) +
            "," + (i % 10 == 0 ? "MEMO " + std::to_string(i) : "") + "\r\n";
  return text;
}

// The one backup folder beside the catalogue.
fs::path backupIn(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_directory()) return e.path();
  return {};
}

// The folder's files as `files` has them, and no other file or folder.
void putBack(const fs::path& dir, const Files& files) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_directory() || !files.count(e.path().filename().string())) fs::remove_all(e.path());
  for (const auto& [name, bytes] : files) writeFile(dir / name, bytes);
}

// The stamps in the manifest of `folder` made those of the files as they
// stand: the files were written again as they were.
void restamp(UtilityCatalogue& u, const fs::path& folder) {
  std::string why;
  std::optional<utility::BackupManifest> m =
      utility::decodeManifest(testing_support::readFile(folder / "BACKUP.TXT"), why);
  ASSERT_TRUE(m) << why;
  const utility::CatalogueInUse c = utility::findCatalogueInUse(u.fs);
  for (utility::CatalogueFile f : utility::allCatalogueFiles)
    if (auto& stamp = m->stamps[utility::slotOf(f)])
      stamp = utility::stampOf(*utility::catalogueFilePath(u.fs, c, f));
  writeFile(folder / "BACKUP.TXT", utility::encodeManifest(*m));
}

// Runs `work` in a child that kills itself at its step-th write of a
// record file, block write of an index file (`blocks`) or named step; true
// when it was killed.
bool killedAt(UtilityCatalogue& u, int step, bool blocks, const std::function<void()>& work) {
  pid_t child = fork();
  if (child == 0) {
    int seen = 0;
    auto maybeDie = [&] {
      if (++seen == step) kill(getpid(), SIGKILL);
    };
    u.fs.setFaultHook([&](const platform::FileOp& op) {
      if (op.kind == platform::FileOp::Write) maybeDie();
      return 0;
    });
    if (blocks) u.options.hooks.beforeBlockWrite = [&](std::uint32_t) { maybeDie(); };
    u.options.hooks.beforeStep = [&](std::string_view) { maybeDie(); };
    work();
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  return WIFSIGNALED(status);
}

TEST(RestoreKill, AnImportKilledAtAnyWriteIsUndoneByteForByte) {
  // Keys added one by one (each block write a step); three runs of entries
  // and the indexes rebuilt (each rename a step).
  for (std::uint32_t rows : {5u, 2500u}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    UtilityCatalogue u;
    makeOld(u);
    writeFile(u.dir() / "IN.CSV", csvOf(rows));
    const Files old = filesIn(u.dir());
    int kills = 0;
    for (int step = 1;; ++step) {
      SCOPED_TRACE("killed at write " + std::to_string(step));
      putBack(u.dir(), old);
      const bool killed = killedAt(
          u, step, rows == 5, [&] { utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options); });
      if (!killed) break;
      ++kills;
      const fs::path backup = backupIn(u.dir());
      ASSERT_FALSE(backup.empty()) << "the backup is there before the first write";
      const utility::WorkResult r = utility::restoreBackup(u.fs, backup, u.options);
      ASSERT_EQ(r.outcome, Outcome::Done) << r.message;
      ASSERT_TRUE(filesIn(u.dir()) == old);
    }
    EXPECT_GE(kills, rows == 5 ? 15 : 21);
  }
}

TEST(RestoreKill, ARestoreKilledAtAnyStepLeavesOldOrRestoredFilesAndEndsWhenRunAgain) {
  struct Case {
    std::string name;
    std::function<void(UtilityCatalogue&)> prepare;
    std::function<utility::WorkResult(UtilityCatalogue&)> work;
    int killsAtLeast;  // the steps of the restore
  };
  auto miscount = [](UtilityCatalogue& u) {
    testing_support::storeCountAndLevel(u.program, 90, 3);  // for the repair to mend
  };
  const std::vector<Case> cases = {
      {"an import's backup", [](auto&) {},
       [](auto& u) { return utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options); },
       6 + 1 + 6 + 2},  // six files built (no memo comes), the mark, six put in place, the
                        // manifest told, the mark gone
      {"a repair's backup", miscount, [](auto& u) { return u.repair(); }, 7 + 7},
      {"a repair's backup of a catalogue without index files",
       [&](UtilityCatalogue& u) {
         miscount(u);
         for (const char* name : {"STAMPS01.NDX", "STAMPS02.NDX", "STAMPS03.NDX"})
           fs::remove(u.dir() / name);
       },
       [](auto& u) { return u.repair(); }, 4 + 4 + 3},  // and three index files removed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UtilityCatalogue u;
    makeOld(u);
    writeFile(u.dir() / "IN.CSV", csvOf(5));
    c.prepare(u);
    const Files old = filesIn(u.dir());
    const utility::WorkResult done = c.work(u);
    ASSERT_EQ(done.outcome, Outcome::Done) << done.message;
    const Files changed = filesIn(u.dir()), backup = filesIn(done.backupFolder);
    int kills = 0;
    for (int step = 1;; ++step) {
      SCOPED_TRACE("killed at step " + std::to_string(step));
      putBack(u.dir(), changed);
      fs::create_directory(done.backupFolder);
      putBack(done.backupFolder, backup);
      restamp(u, done.backupFolder);
      const bool killed = killedAt(
          u, step, false, [&] { utility::restoreBackup(u.fs, done.backupFolder, u.options); });
      for (const auto& [name, bytes] : filesIn(u.dir())) {
        if (name.ends_with(".PART")) continue;  // a new file not yet put in place
        const bool asBefore = changed.count(name) && changed.at(name) == bytes;
        const bool asRestored = old.count(name) && old.at(name) == bytes;
        ASSERT_TRUE(asBefore || asRestored) << name << " is a mixture";
      }
      const utility::WorkResult again = utility::restoreBackup(u.fs, done.backupFolder, u.options);
      ASSERT_EQ(again.outcome, Outcome::Done) << again.message;
      ASSERT_TRUE(filesIn(u.dir()) == old);
      ASSERT_FALSE(fs::exists(done.backupFolder / "RESTORING"));
      if (!killed) break;
      ++kills;
    }
    EXPECT_GE(kills, c.killsAtLeast);
  }
}

}  // namespace
}  // namespace utility_test
