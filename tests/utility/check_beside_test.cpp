// The check beside what else goes on: it reads a catalogue that no one may
// write (its files and folder read-only, for a user who owns none of them),
// spilling its sorting elsewhere; and beside the catalogue program saving
// edits and new entries as fast as it can, it reports nothing that is not
// there.
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "utility_fixture.h"

namespace utility_test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

void setModes(const fs::path& dir, mode_t files, mode_t folder) {
  for (const auto& e : fs::directory_iterator(dir)) ::chmod(e.path().c_str(), files);
  ::chmod(dir.c_str(), folder);
}

TEST(CheckBeside, AReadOnlyCatalogueIsCheckedWithoutWriteAccess) {
  UtilityCatalogue u;
  u.makeBase();  // memos, second pages, indexes on
  testing_support::storeEntries(u.program, testing_support::numberedEntries(6000), 3);
  const base::Bytes second = testing_support::secondPageRecord({"T"});
  std::string seconds;
  for (int i = 0; i < 6000; ++i) seconds.append(second.begin(), second.end());
  writeFile(u.dir() / "STAMPS.DA2", seconds);
  ASSERT_TRUE(u.rebuild().allWell());
  u.options.sortBudget = 0;  // more keys than the smallest budget holds: they spill
  setModes(u.dir(), 0444, 0555);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(out[0]);
    // Permissions bind root only once it is someone else.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
      _exit(3);
    const utility::WorkResult r = u.check();
    const std::string text = r.message + "\n" + joined(r.report);
    [[maybe_unused]] const ssize_t put = ::write(out[1], text.data(), text.size());
    _exit(r.allWell() ? 0 : 1);
  }
  ::close(out[1]);
  char buffer[4096];
  std::string said;
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  setModes(u.dir(), 0644, 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << said;
  EXPECT_NE(said.find("NOTHING FOUND: THE CATALOG IS IN ORDER."), std::string::npos) << said;
}

std::string deletes(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "<Del>";
  return keys;
}

// One run of the catalogue program: edits of every entry's catalogue number
// and country (so each save moves keys in two indexes, and some saves put
// back what was there); in the first runs new entries too, with a pause on
// the new-entry screen after a save, where the stored count lags behind.
// The catalogue stays small, so a check takes about as long as a few saves.
std::string savingSession(int entries, int run) {
  std::string keys = "2";
  for (int i = 0; i < 2 * entries; ++i) {
    const int n = 1 + i % entries;
    keys += std::to_string(n) + "<Enter>" + deletes(8) + "K" + std::to_string((i + run) % 7) +
            "<Down>" + deletes(15) + "LAND" + std::to_string((i + run) % 5) + "<F5>";
  }
  keys += "<Esc>";
  if (run >= 30) return keys + "<snap>";
  keys += "1";
  for (int i = 0; i < 2; ++i)
    keys += "N" + std::to_string(run) + "<Enter>NEW<Enter>D<Enter><Enter><Enter><Enter><F5>";
  return keys + "<snap><F10>";
}

TEST(CheckBeside, AProgramSavingMeanwhileLeavesNoFindingInTwoThousandChecks) {
  constexpr int Entries = 12;
  constexpr int Checks = 2000;
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(Entries));
  ASSERT_TRUE(u.indexes(true).allWell());
  u.options.sortBudget = 0;  // the least memory to set up: the keys are few
  int started[2];
  ASSERT_EQ(::pipe(started), 0);
  const pid_t saver = ::fork();
  ASSERT_GE(saver, 0);
  if (saver == 0) {
    ::close(started[0]);
    u.program.atSnapshot = [&] {
      if (started[1] < 0) return;
      [[maybe_unused]] const ssize_t put = ::write(started[1], "s", 1);
      ::close(started[1]);
      started[1] = -1;
    };
    for (int run = 0;; ++run) u.program.run(savingSession(Entries, run));
  }
  ::close(started[1]);
  char byte = 0;
  ASSERT_EQ(::read(started[0], &byte, 1), 1) << "the catalogue program saved";
  ::close(started[0]);
  int failed = 0;
  std::string first;
  for (int i = 0; i < Checks; ++i) {
    const utility::WorkResult r = u.check();
    if (r.allWell()) continue;
    if (failed++ == 0) first = r.message + "\n" + joined(r.report);
  }
  const bool stillSaving = ::waitpid(saver, nullptr, WNOHANG) == 0;
  ::kill(saver, SIGKILL);
  ::waitpid(saver, nullptr, 0);
  EXPECT_TRUE(stillSaving);
  EXPECT_EQ(failed, 0) << first;
  EXPECT_GT(u.size("STAMPS.DAT"), Entries * catalog::MainRecordLength) << "it saved new entries";
}

// A whole session of the program (it opens the catalogue, saves a new entry
// and closes it) while one check runs leaves no lock to see at either end;
// the files it changed make the check look again, with saves held off, so
// what the first look read half before and half after the save is no finding.
TEST(CheckBeside, ASessionWithinOneCheckMakesItLookAgain) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(12));
  ASSERT_TRUE(u.indexes(true).allWell());
  bool saved = false;
  const utility::Progress progress = [&](const utility::ProgressStep&) {
    if (saved) return true;
    saved = true;
    const pid_t session = ::fork();
    if (session == 0) {
      u.program.run("1N13<Enter>NEW<Enter>D<Enter><Enter><Enter><Enter><F5><snap><F10>");
      _exit(0);
    }
    ::waitpid(session, nullptr, 0);
    return true;
  };
  const utility::WorkResult r = utility::checkCatalogue(u.fs, u.options, progress);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(r.allWell()) << r.message << "\n" << joined(r.report);
  EXPECT_EQ(u.size("STAMPS.DAT"), 13 * catalog::MainRecordLength) << "the session saved its entry";
}

// The new-entry screen stores the entry count when it is left: until then,
// while the catalogue program holds the catalogue, the lag is its own and a
// note; once no program holds it, a count behind the records is a finding.
TEST(CheckBeside, TheNewEntryScreensCountLagIsANoteWhileItIsOpen) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(3));
  EXPECT_FALSE(u.program.run("1NEW<F5>"));  // the program waits on its new-entry screen
  utility::WorkResult r = u.check();
  EXPECT_TRUE(r.allWell()) << joined(r.report);
  EXPECT_EQ(r.report.at(1),
            "THE ENTRY COUNT (3) IS BEHIND THE LAST RECORD IN USE (ENTRY 4): THE CATALOG PROGRAM, "
            "WHICH HAS THE CATALOG OPEN, STORES IT WHEN ITS NEW-ENTRY SCREEN IS LEFT.");
  u.program.context().catalog.closeAll();  // as if the program were killed there
  r = u.check();
  EXPECT_EQ(kindsOf(r.findings), (FindingSet{{FindingKind::EntryCount, 4}})) << joined(r.report);
}

}  // namespace
}  // namespace utility_test
