// Where the utilities write: only the file the user named (or the program's
// own new files, at names no one can foresee), never through a link planted
// at a name it once used, never over a device or a FIFO, and never over one
// of the catalogue's own files, under whatever name.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>

#include "platform/replacement_file.h"
#include "utility/exchange/report_files.h"
#include "utility/work/backup.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

namespace fs = std::filesystem;
using utility::Outcome;
using utility::WorkResult;

const auto FixedTime = std::chrono::system_clock::from_time_t(1700000000);

// The summary of the base catalogue, as a file of `kind` at `file`.
WorkResult summaryTo(UtilityCatalogue& u, const fs::path& file, utility::SummaryFile kind) {
  utility::ValueSummary s;
  WorkResult r = utility::summariseValues(u.fs, u.options, {}, &s);
  if (r.outcome != Outcome::Done) return r;
  return utility::writeSummaryFile(u.fs, s, file, kind, platform::TargetLinks::Follow);
}

// Links to a file outside the folder, planted at every name an older version
// wrote its new files under and at the backup folder's name, are left as
// they are: no work writes through one, none is put in place of a file of
// the catalogue, and the outside file keeps its bytes.
TEST(WrittenFiles, NoWorkWritesThroughALinkPlantedAtANameItWouldUse) {
  testing_support::TempDir outside;
  writeFile(outside / "VICTIM", "keep me");
  fs::create_directory(outside / "FOLDER");
  writeFile(outside / "IN.CSV", "COUNTRY\r\nFRANCE\r\nITALY\r\n");
  using Work = std::function<WorkResult(UtilityCatalogue&)>;
  const std::vector<std::pair<std::string, Work>> works = {
      {"export",
       [](auto& u) { return utility::exportEntries(u.fs, u.dir() / "OUT.CSV", false, u.options); }},
      {"summary",
       [](auto& u) { return summaryTo(u, u.dir() / "SUM.TXT", utility::SummaryFile::Text); }},
      {"summary csv",
       [](auto& u) { return summaryTo(u, u.dir() / "SUM.CSV", utility::SummaryFile::Csv); }},
      {"report", [](auto& u) { return utility::writeReportFile(u.fs, {"A LINE"}, "STAMPS.CHK"); }},
      {"rebuild", [](auto& u) { return u.rebuild(); }},
      {"index on", [](auto& u) { return u.indexes(true); }},
      {"repair", [](auto& u) { return u.repair(); }},
      {"import",
       [&](auto& u) { return utility::importEntries(u.fs, outside / "IN.CSV", u.options); }},
  };
  const std::vector<std::string> planted = {"OUT.CSV.PART",    "SUM.TXT.PART",  "SUM.CSV.PART",
                                            "STAMPS.CHK.PART", "STAMPS01.NEW",  "STAMPS02.NEW",
                                            "STAMPS03.NEW",    "STAMPS-BACKUP-" /* + time */};
  for (const auto& [name, work] : works) {
    SCOPED_TRACE(name);
    UtilityCatalogue u;
    u.makeBase();
    u.options.now = [] { return FixedTime; };
    const fs::path backup = u.dir() / utility::backupFolderName("STAMPS", FixedTime);
    for (const std::string& p : planted)
      fs::create_symlink(p == planted.back() ? outside / "FOLDER" : outside / "VICTIM",
                         p == planted.back() ? backup : u.dir() / p);
    WorkResult r = work(u);
    ASSERT_EQ(r.outcome, Outcome::Done) << r.message;
    EXPECT_EQ(testing_support::readFile(outside / "VICTIM"), "keep me");
    EXPECT_TRUE(fs::is_empty(outside / "FOLDER"));
    int links = 0;
    for (const auto& e : fs::directory_iterator(u.dir())) {
      if (!fs::is_symlink(e.symlink_status())) continue;
      ++links;
      EXPECT_TRUE(fs::read_symlink(e.path()).parent_path() == outside.path())
          << e.path() << " is a link the work made";
    }
    EXPECT_EQ(links, static_cast<int>(planted.size())) << "every planted link stays, untouched";
    if (!r.backupFolder.empty()) {
      EXPECT_NE(r.backupFolder, backup);
    }
  }
}

// A target that is not a regular file is written directly and stays what it
// is; an existing regular file keeps its permission bits.
TEST(WrittenFiles, AFifoOrADeviceIsWrittenDirectlyAndAFileKeepsItsMode) {
  UtilityCatalogue u;
  u.makeBase();
  const fs::path plain = u.dir() / "PLAIN.CSV";
  ASSERT_EQ(utility::exportEntries(u.fs, plain, false, u.options).outcome, Outcome::Done);
  const std::string csv = testing_support::readFile(plain);

  // The test holds the FIFO open at both ends, so the export's open does not
  // wait for a reader, and takes what arrived (a small file fits the pipe).
  const fs::path fifo = u.dir() / "PIPE.CSV";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int pipe = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(pipe, 0);
  WorkResult r = utility::exportEntries(u.fs, fifo, false, u.options);
  std::string read;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe, buffer, sizeof buffer)) > 0;)
    read.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe);
  EXPECT_EQ(r.outcome, Outcome::Done) << r.message;
  EXPECT_EQ(read, csv);
  EXPECT_TRUE(fs::is_fifo(fifo));

  const fs::path device = u.dir() / "NULL";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {  // as /dev/null
    EXPECT_EQ(summaryTo(u, device, utility::SummaryFile::Text).outcome, Outcome::Done);
    EXPECT_EQ(utility::exportEntries(u.fs, device, false, u.options).outcome, Outcome::Done);
    EXPECT_TRUE(fs::is_character_file(device));
  }

  ASSERT_EQ(::chmod(plain.c_str(), 0640), 0);
  writeFile(plain, "old");
  ASSERT_EQ(utility::exportEntries(u.fs, plain, false, u.options).outcome, Outcome::Done);
  EXPECT_EQ(testing_support::readFile(plain), csv);
  EXPECT_EQ(fs::status(plain).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A link the user names as the target leads to the file that is replaced:
// the link stays, the file it leads to gets the new bytes by a rename, and
// until then it keeps its old ones (a write stopped half-way loses nothing).
TEST(WrittenFiles, ALinkTheUserNamesLeadsToTheFileReplacedWhole) {
  UtilityCatalogue u;
  u.makeBase();
  const fs::path plain = u.dir() / "PLAIN.CSV";
  ASSERT_EQ(utility::exportEntries(u.fs, plain, false, u.options).outcome, Outcome::Done);
  testing_support::TempDir elsewhere;
  const fs::path real = elsewhere.path() / "REAL.CSV";
  writeFile(real, "old");
  const fs::path link = u.dir() / "LINK.CSV";
  fs::create_symlink(real, link);
  {
    platform::ReplacementFile stopped(link, platform::TargetLinks::Follow);
    EXPECT_EQ(stopped.target(), fs::canonical(real));
    stopped.write("new", 3);
  }  // never committed
  EXPECT_EQ(testing_support::readFile(real), "old");
  ASSERT_EQ(utility::exportEntries(u.fs, link, false, u.options).outcome, Outcome::Done);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(fs::read_symlink(link), real);
  EXPECT_EQ(testing_support::readFile(real), testing_support::readFile(plain));
  for (const auto& e : fs::directory_iterator(elsewhere.path()))
    EXPECT_EQ(e.path().filename(), "REAL.CSV") << "no new file is left beside it";
}

// Every file of the catalogue, under its own name in another case, through
// a second hard link or a symbolic link, is refused as an export or summary
// target before anything is written, and as an import's source; so is a
// source that is not a regular file.
TEST(WrittenFiles, TheCataloguesOwnFilesAreNeverTargetsOrSources) {
  UtilityCatalogue u;
  u.makeBase();
  writeFile(u.dir() / "STAMPS.CHK", "THE CHECK'S REPORT");
  ASSERT_EQ(::link((u.dir() / "STAMPS.DAT").c_str(), (u.dir() / "SECOND.CSV").c_str()), 0);
  fs::create_symlink(u.dir() / "STAMPS.MDR", u.dir() / "LINK.CSV");
  const auto before = filesIn(u.dir());
  const std::vector<std::pair<std::string, std::string>> targets = {
      {"CATSETUP.SET", "CATSETUP.SET"}, {"STAMPS.DAT", "STAMPS.DAT"},
      {"STAMPS.DA2", "STAMPS.DA2"},     {"STAMPS.MDR", "STAMPS.MDR"},
      {"STAMPS.MEM", "STAMPS.MEM"},     {"STAMPS01.NDX", "STAMPS01.NDX"},
      {"STAMPS02.NDX", "STAMPS02.NDX"}, {"STAMPS03.NDX", "STAMPS03.NDX"},
      {"STAMPS.CHK", "STAMPS.CHK"},     {"stamps.dat", "STAMPS.DAT"},
      {"SECOND.CSV", "STAMPS.DAT"},     {"LINK.CSV", "STAMPS.MDR"},
  };
  for (const auto& [target, own] : targets) {
    SCOPED_TRACE(target);
    const fs::path path = u.dir() / target;
    const std::string refused = path.string() + " IS THE CATALOG'S OWN FILE " + own + ": ";
    WorkResult r = utility::exportEntries(u.fs, path, false, u.options);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.message, refused + "NOTHING WAS WRITTEN.");
    r = summaryTo(u, path, utility::SummaryFile::Csv);
    EXPECT_EQ(r.message, refused + "NOTHING WAS WRITTEN.");
    r = utility::importEntries(u.fs, path, u.options);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.message, refused + "NOTHING WAS IMPORTED.");
  }
  EXPECT_EQ(filesIn(u.dir()), before);
  EXPECT_EQ(utility::writeReportFile(u.fs, {"NEW"}, "STAMPS.CHK").outcome, Outcome::Done)
      << "the check's report itself is written where it belongs";

  const fs::path fifo = u.dir() / "PIPE.CSV";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  WorkResult r = utility::importEntries(u.fs, fifo, u.options);
  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_EQ(r.message, "NOTHING WAS IMPORTED: " + fifo.string() + " IS NOT A PLAIN FILE.");
}

}  // namespace
}  // namespace utility_test
