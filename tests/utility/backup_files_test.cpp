// The files of a backup folder: an undo file keeps each byte of its file
// once, as it stood before its first change, and puts the file back from
// any later state; the manifest reads back as written and refuses a text
// that is not one.
#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "platform/replacement_file.h"
#include "support/temp_dir.h"
#include "utility/parts/undo_file.h"
#include "utility/work/backup_manifest.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

namespace fs = std::filesystem;
using utility::OldFile;

void overwrite(const fs::path& p, std::uint64_t offset, const std::string& bytes) {
  const int fd = ::open(p.c_str(), O_WRONLY);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
            static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// The file put back from `current` and `undo` into `out`, and what came of it.
OldFile putBack(const fs::path& current, const fs::path& undo, std::uint64_t oldLength,
                const fs::path& out) {
  const int c = ::open(current.c_str(), O_RDONLY), u = ::open(undo.c_str(), O_RDONLY);
  platform::ReplacementFile file(out, platform::TargetLinks::Replace);
  const OldFile done = utility::writeOldFile(c, u, oldLength, file);
  if (done == OldFile::Written) file.commit(false);
  ::close(c);
  ::close(u);
  return done;
}

// Random stretches kept, each then changed, the file grown and cut: the
// undo file puts back the very bytes the file began with.
TEST(UndoFile, PutsBackTheFileFromAnyRunOfKeepsAndChanges) {
  testing_support::TempDir dir;
  std::mt19937 rng(23);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::string old(1000 + rng() % 3000, '\0');
    for (char& ch : old) ch = static_cast<char>('A' + rng() % 26);
    const fs::path file = dir / "F", undo = dir / ("F.UNDO" + std::to_string(round));
    writeFile(file, old);
    {
      utility::UndoWriter writer(file, undo);
      EXPECT_EQ(writer.oldLength(), old.size());
      for (int i = 0; i < 40; ++i) {
        const std::uint64_t at = rng() % (old.size() + 200), length = 1 + rng() % 300;
        writer.keep(at, length);
        overwrite(file, at, std::string(length, static_cast<char>('a' + i % 26)));
      }
      writer.sync();
    }
    EXPECT_EQ(putBack(file, undo, old.size(), dir / "BACK"), OldFile::Written);
    EXPECT_EQ(testing_support::readFile(dir / "BACK"), old);
  }
}

// A chunk cut short by a kill belongs to a change never made and is passed
// over; a chunk past the old length is no undo file of that length.
TEST(UndoFile, PassesOverACutChunkAndRefusesOnePastTheEnd) {
  testing_support::TempDir dir;
  writeFile(dir / "F", "0123456789");
  {
    utility::UndoWriter writer(dir / "F", dir / "F.UNDO");
    writer.keep(2, 3);
    overwrite(dir / "F", 2, "xyz");
    writer.keep(7, 2);  // killed before its change
  }
  fs::resize_file(dir / "F.UNDO", fs::file_size(dir / "F.UNDO") - 1);
  ASSERT_EQ(putBack(dir / "F", dir / "F.UNDO", 10, dir / "BACK"), OldFile::Written);
  EXPECT_EQ(testing_support::readFile(dir / "BACK"), "0123456789");
  EXPECT_EQ(putBack(dir / "F", dir / "F.UNDO", 4, dir / "BACK"), OldFile::Damaged);
}

TEST(BackupManifest, ReadsBackAsWrittenAndRefusesWhatIsNotOne) {
  using namespace utility;
  BackupManifest m;
  m.takenBefore = BackupOf::Import;
  m.catalogFile = "A:MY STAMPS.DAT";
  m[CatalogueFile::Main] = KeptFile{KeptAs::Undo, "MY STAMPS.DAT.UNDO", 272000000};
  m[CatalogueFile::Header] = KeptFile{KeptAs::Copy, "MY STAMPS.MDR", 0};
  m[CatalogueFile::Memo] = KeptFile{KeptAs::Absent, "", 0};
  m.state = WorkState::Finished;
  m.stamps[slotOf(CatalogueFile::Main)] = FileStamp{true, 1, 2, 3, 4, 5};
  m.stamps[slotOf(CatalogueFile::Memo)] = FileStamp{};
  const std::string text = encodeManifest(m);
  std::string why;
  const std::optional<BackupManifest> back = decodeManifest(text, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(encodeManifest(*back), text);
  EXPECT_EQ(back->catalogFile, m.catalogFile);
  EXPECT_EQ((*back)[CatalogueFile::Main]->oldLength, 272000000u);
  EXPECT_EQ((*back)[CatalogueFile::Header]->name, "MY STAMPS.MDR");
  EXPECT_FALSE((*back)[CatalogueFile::SecondPage]);
  EXPECT_TRUE(back->stamps[slotOf(CatalogueFile::Main)] == m.stamps[slotOf(CatalogueFile::Main)]);

  const std::string head = "STAMPS BACKUP 1\nTAKEN BEFORE REPAIR\nCATALOG STAMPS.DAT\n";
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"", "IT IS EMPTY"},
      {"STAMPS BACKUP 2\n", "IT DOES NOT START AS A BACKUP'S LIST OF FILES"},
      {head, "IT LACKS A LINE"},
      {head + "FILE MAIN COPY STAMPS.DAT", "ITS LAST LINE IS CUT SHORT"},
      {head + "FILE MAIN COPY ../STAMPS.DAT\n", "LINE 4 CANNOT BE READ"},
      {head + "FILE MAIN COPY A/B\n", "LINE 4 CANNOT BE READ"},
      {head + "FILE MAIN COPY X\nFILE MAIN ABSENT\n", "LINE 5 CANNOT BE READ"},
      {head + "FILE MAIN UNDO 12X X.UNDO\n", "LINE 4 CANNOT BE READ"},
      {head + "FILE NOTES COPY X\n", "LINE 4 CANNOT BE READ"},
      {head + "FILE MAIN COPY X\nSTAMP MAIN 1 2 3\n", "LINE 5 CANNOT BE READ"},
      {head + "FILE MAIN COPY X\nKEEP IT\n", "LINE 5 CANNOT BE READ"},
  };
  for (const auto& [manifest, reason] : bad) {
    SCOPED_TRACE(manifest);
    EXPECT_FALSE(decodeManifest(manifest, why));
    EXPECT_EQ(why, reason);
  }
}

}  // namespace
}  // namespace utility_test
