/*
 * Checks RecordFile against real files in a temporary folder, comparing what its reads return with
 * the bytes that are on disk. Most tests share one fixture: its FileSystem maps names into the
 * folder, and its RecordFile has to be opened through that before a read or write can succeed.
 * Failures are brought about by a cap on the file size, a fault hook, changed permissions, or a
 * file removed or replaced under its name. dosErrorOf turns the raised errors into numbers, and
 * the file is then examined again to show that a refused write left nothing behind.
 */
#include "platform/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "base/dos_error.h"
#include "platform/file_system.h"
#include "support/dos_error_of.h"
#include "support/file_size_cap.h"
#include "temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform_test::envOf;
using platform_test::readFile;
using platform_test::TempDir;
using platform_test::writeFile;

// Record n starts at byte (n - 1) * 136, so record 3 covers bytes 272 to 407. The caps and sizes
// below are worked out from this.
constexpr std::size_t Length = 136;

// With one byte value per record, a record that lands in the wrong place or is only partly
// replaced shows up in a comparison.
base::Bytes filled(std::uint8_t byte) { return base::Bytes(Length, byte); }

// Built from the iterator pair, so zero bytes inside a record are kept and padded records compare
// in full.
std::string asText(const base::Bytes& b) { return std::string(b.begin(), b.end()); }

// GoogleTest makes a new fixture for each test, so each one starts with its own folder and a file
// that is not open.
class RecordFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Must be declared after dir, whose path it takes while being built. The empty environment
  // answers every lookup with nothing, so settings of the machine running the tests stay out.
  FileSystem files{dir.path(), envOf({})};
  RecordFile file;
};

TEST_F(RecordFileTest, OpeningCreatesAnEmptyFileInCapitals) {
  file.open(files, "stamps.dat", Length);
  EXPECT_TRUE(file.isOpen());
  // The name is kept as the caller spelled it; only the file on disk is in capitals.
  EXPECT_EQ(file.dosName(), "stamps.dat");
  ASSERT_TRUE(fs::exists(dir / "STAMPS.DAT"));
  EXPECT_EQ(fs::file_size(dir / "STAMPS.DAT"), 0u);
  EXPECT_EQ(file.recordCount(), 0u);
  // Reading a record that was never stored gives zeros, not an error, even in an empty file.
  EXPECT_EQ(file.read(1), filled(0));
}

TEST_F(RecordFileTest, ReadsZerosBeyondTheEndAndCompletesAShortLastRecord) {
  const std::string one(Length, 'a'), two(Length, 'b'), tail(50, 'c');
  // 136 + 136 + 50 = 322 bytes: two whole records and a part, which counts as a third record.
  writeFile(dir / "STAMPS.DAT", one + two + tail);
  file.open(files, "STAMPS.DAT", Length);
  EXPECT_EQ(file.recordCount(), 3u);
  EXPECT_EQ(asText(file.read(1)), one);
  EXPECT_EQ(asText(file.read(2)), two);
  EXPECT_EQ(asText(file.read(3)), tail + std::string(Length - 50, '\0'));
  EXPECT_EQ(file.read(4), filled(0));
  // This record would start near byte 544,000,000,000, an offset that needs more than 32 bits.
  EXPECT_EQ(file.read(4000000000u), filled(0));
}

TEST_F(RecordFileTest, WriteReplacesExactlyOneWholeRecord) {
  file.open(files, "STAMPS.DAT", Length);
  // The write starts at byte 272 of an empty file, leaving a gap of two records and a size of 408
  // bytes.
  file.write(3, filled('c'));  // beyond the end: records 1 and 2 read as zeros
  EXPECT_EQ(readFile(dir / "STAMPS.DAT"), std::string(2 * Length, '\0') + std::string(Length, 'c'));
  file.write(1, filled('a'));
  file.write(3, filled('C'));
  EXPECT_EQ(readFile(dir / "STAMPS.DAT"),
            std::string(Length, 'a') + std::string(Length, '\0') + std::string(Length, 'C'));
  EXPECT_EQ(file.recordCount(), 3u);
  EXPECT_EQ(file.read(3), filled('C'));
}

TEST_F(RecordFileTest, RefusesRecordZeroClosedFilesAndWrongLengths) {
  // States a program can run into raise a DOS error number: 52 when no file is open, 63 for record
  // 0. A buffer of the wrong length is a caller's mistake and raises std::invalid_argument
  // instead.
  EXPECT_EQ(testing_support::dosErrorOf([&] { file.read(1); }), 52);
  file.open(files, "STAMPS.DAT", Length);
  EXPECT_EQ(testing_support::dosErrorOf([&] { file.read(0); }), 63);
  EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(0, filled(1)); }), 63);
  EXPECT_THROW(file.write(1, base::Bytes(Length - 1, 1)), std::invalid_argument);
  // The refused writes came before the file was touched, so it is still empty.
  EXPECT_EQ(fs::file_size(dir / "STAMPS.DAT"), 0u);
  file.close();
  // Closing a file that is already closed does nothing.
  file.close();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(1, filled(1)); }), 52);
}

TEST_F(RecordFileTest, MissingDirectoryIsPathNotFound) {
  // Building a FileSystem on a missing folder raises nothing; the error comes with the first open.
  FileSystem lost(dir / "gone", envOf({}));
  EXPECT_EQ(testing_support::dosErrorOf([&] { file.open(lost, "STAMPS.DAT", Length); }), 76);
  EXPECT_FALSE(file.isOpen());
}

TEST_F(RecordFileTest, DiskFullLeavesNoPartialRecord) {
  file.open(files, "STAMPS.DAT", Length);
  {
    // The cap is 7 * 136 + 48 = 1000 bytes. Record 8 covers bytes 952 to 1087, so only 48 of its
    // bytes fit; record 9 starts at 1088, past the cap.
    testing_support::FileSizeCap cap(7 * Length + 48);
    for (std::uint32_t n = 1; n <= 7; ++n) file.write(n, filled(static_cast<std::uint8_t>(n)));
    // Record 8 would fit only in part, record 9 not at all.
    EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(8, filled(8)); }), 61);
    // Still 952 bytes: the part of record 8 that fitted must not stay, or recordCount would give
    // 8.
    EXPECT_EQ(fs::file_size(dir / "STAMPS.DAT"), 7 * Length);
    EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(9, filled(9)); }), 61);
    EXPECT_EQ(fs::file_size(dir / "STAMPS.DAT"), 7 * Length);
    file.write(3, filled('x'));  // rewriting inside the file still works
  }
  EXPECT_EQ(file.recordCount(), 7u);
  EXPECT_EQ(file.read(3), filled('x'));
  EXPECT_EQ(file.read(7), filled(7));
  EXPECT_EQ(file.read(8), filled(0));
}

// A record that straddles the limit is written in part before the limit
// stops it; the part goes back, whether the write overwrote stored bytes,
// extended the file, or both.
TEST_F(RecordFileTest, AWriteStoppedPartWayIsUndone) {
  file.open(files, "STAMPS.DAT", Length);
  for (std::uint32_t n = 1; n <= 6; ++n) file.write(n, filled(static_cast<std::uint8_t>(n)));
  const std::string stored = readFile(dir / "STAMPS.DAT");
  {
    // The cap is 594 bytes and record 5 starts at 544, so 50 stored bytes can be overwritten
    // before the write stops. Record 6 starts at 680, wholly past the cap although its bytes
    // already exist.
    testing_support::FileSizeCap cap(4 * Length + 50);  // inside record 5
    EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(5, filled('x')); }), 61);
    EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(6, filled('x')); }), 61);
  }
  EXPECT_TRUE(readFile(dir / "STAMPS.DAT") == stored);
  // The last record stored only in part: the write extends the file too.
  writeFile(dir / "STAMPS.DAT", stored.substr(0, 5 * Length + 20));
  {
    // The file now has 700 bytes and the cap is 740. Record 6 starts at 680, so the write can
    // replace 20 stored bytes and add 40 more; undoing it means restoring the first and cutting
    // off the second.
    testing_support::FileSizeCap cap(5 * Length + 60);
    EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(6, filled('y')); }), 61);
  }
  EXPECT_TRUE(readFile(dir / "STAMPS.DAT") == stored.substr(0, 5 * Length + 20));
}

// Runs: several records in one read or write, zeros past the end, whole
// records only, and a run the disk cannot take is undone whole.
TEST_F(RecordFileTest, RunsReadAndWriteWholeRecordsTogether) {
  file.open(files, "STAMPS.DAT", Length);
  const std::string two = std::string(Length, 'a') + std::string(Length, 'b');
  file.writeRun(2, base::Bytes(two.begin(), two.end()));
  EXPECT_EQ(readFile(dir / "STAMPS.DAT"), std::string(Length, '\0') + two);
  // Filled with a value other than zero, so the zeros expected in the last third can only come
  // from readRun.
  base::Bytes three(3 * Length, 0xEE);
  file.readRun(2, three);
  EXPECT_EQ(asText(three), two + std::string(Length, '\0')) << "past the end: zeros";
  // A run must be a whole number of records and at least one: 137 bytes, no bytes and 5 bytes are
  // all refused.
  EXPECT_THROW(file.writeRun(1, base::Bytes(Length + 1, 1)), std::invalid_argument);
  EXPECT_THROW(file.writeRun(1, base::Bytes()), std::invalid_argument);
  EXPECT_THROW(file.readRun(1, base::MutableBytes(three).first(5)), std::invalid_argument);
  EXPECT_EQ(testing_support::dosErrorOf([&] { file.readRun(0, three); }), 63);
  const std::string stored = readFile(dir / "STAMPS.DAT");
  {
    // The cap is 554 bytes. The run starts at 136 in a file of 408, so it can overwrite 272 bytes
    // and add 146 before it stops.
    testing_support::FileSizeCap cap(4 * Length + 10);  // the run would end past it
    EXPECT_EQ(testing_support::dosErrorOf([&] { file.writeRun(2, base::Bytes(4 * Length, 'z')); }),
              61);
  }
  EXPECT_TRUE(readFile(dir / "STAMPS.DAT") == stored) << "overwritten and added bytes undone";
}

// The name no longer names the open file: deleted (alone or with its
// folder, made again), or replaced by another file. The write raises 53 and
// the file the program holds open gets nothing.
TEST(RecordFileGone, WritesToAFileNoLongerNamedRaise53AndWriteNothing) {
  const struct {
    const char* what;
    std::function<void(const fs::path& folder)> change;
  } cases[] = {
      {"deleted", [](const fs::path& f) { fs::remove(f / "STAMPS.DAT"); }},
      {"folder removed and made again",
       [](const fs::path& f) {
         // On Linux an open file lives on after its name is removed, so the descriptor still works
         // while the name leads nowhere.
         fs::remove_all(f);
         fs::create_directory(f);
       }},
      {"folder made again with a new file of the name",
       [](const fs::path& f) {
         fs::remove_all(f);
         fs::create_directory(f);
         writeFile(f / "STAMPS.DAT", std::string(Length, 'n'));
       }},
      {"renamed, another file under the name",
       [](const fs::path& f) {
         // Here the open file still has a name, but not the one it was opened by; that alone must
         // stop the write.
         fs::rename(f / "STAMPS.DAT", f / "OLD.DAT");
         writeFile(f / "STAMPS.DAT", std::string(Length, 'n'));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // A folder inside the temporary one, so a case can remove and remake it while dir itself
    // stays.
    const fs::path folder = dir.path() / "catalogue";
    fs::create_directory(folder);
    FileSystem files{folder, envOf({})};
    RecordFile file;
    file.open(files, "STAMPS.DAT", Length);
    file.write(1, filled('a'));
    // A second descriptor on the same file shows what the program's one holds.
    const int held = ::open((folder / "STAMPS.DAT").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    c.change(folder);
    // Both kinds of write are refused: over the stored record 1, and past the end with record 2.
    EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(1, filled('b')); }), 53);
    EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(2, filled('b')); }), 53);
    struct stat st {};
    ASSERT_EQ(::fstat(held, &st), 0);
    EXPECT_EQ(st.st_size, static_cast<off_t>(Length));
    char first = 0;
    EXPECT_EQ(::pread(held, &first, 1, 0), 1);
    EXPECT_EQ(first, 'a');
    EXPECT_EQ(file.read(1), filled('a'));  // reading goes on
    ::close(held);
    // True only for the folder remade with a new file: the first two cases leave no STAMPS.DAT,
    // and the last leaves OLD.DAT beside it.
    if (fs::exists(folder / "STAMPS.DAT") && !fs::exists(folder / "OLD.DAT")) {
      // A new file under the name is opened afresh and written as usual.
      file.open(files, "STAMPS.DAT", Length);
      file.write(2, filled('c'));
      EXPECT_EQ(file.read(2), filled('c'));
    }
  }
}

TEST_F(RecordFileTest, FaultHookSeesEachOperationAndFailsItBeforeTheFileIsTouched) {
  std::vector<std::string> seen;
  files.setFaultHook([&](const FileOp& op) {
    // Indexed by op.kind, so the order has to match the enumerators of FileOp.
    const char* kinds[] = {"open", "read", "write", "close"};
    seen.push_back(std::to_string(op.sequence) + " " + kinds[op.kind] + " " + op.dosName);
    // Zero lets the operation go on; another value is the DOS error it fails with.
    return 0;
  });
  file.open(files, "stamps.dat", Length);
  file.write(1, filled('a'));
  file.read(1);
  file.close();
  // The list ends with the read: closing the file does not reach the hook.
  EXPECT_EQ(seen, (std::vector<std::string>{"1 open stamps.dat", "2 write stamps.dat",
                                            "3 read stamps.dat"}));

  // The open is operation 1 and passes; the write of record 2 is operation 2 and fails.
  files.setFaultHook(failNth(2, 61));  // counting starts again
  file.open(files, "STAMPS.DAT", Length);
  EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(2, filled('b')); }), 61);
  EXPECT_EQ(fs::file_size(dir / "STAMPS.DAT"), Length);
  file.write(2, filled('b'));  // only the second operation fails
  EXPECT_EQ(file.read(2), filled('b'));

  files.setFaultHook(failNth(1, 70));
  // The hook is asked before the file is created, so a failed open leaves no COINS.DAT.
  EXPECT_EQ(testing_support::dosErrorOf([&] { file.open(files, "COINS.DAT", Length); }), 70);
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(fs::exists(dir / "COINS.DAT"));
}

// Sets or clears the immutable flag, which makes a file unwritable even for
// root; false where the file system or the privileges do not allow it.
bool setImmutable(const fs::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  // Changes one bit of the flags just read, so the file's other attributes are written back as
  // they were.
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

TEST_F(RecordFileTest, UnwritableFileOpensForReadingAndRefusesWrites) {
  const fs::path path = dir / "STAMPS.DAT";
  writeFile(path, std::string(Length, 'a'));
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Permission bits do not stop root from writing, so root needs the immutable flag to get a
  // read-only open.
  if (geteuid() == 0) {
    if (!setImmutable(path, true)) GTEST_SKIP() << "cannot make a file unwritable here";
    // The flag has to be cleared on the way out through an exception too, since an immutable file
    // cannot be deleted with the temporary folder.
    try {
      file.open(files, "STAMPS.DAT", Length);
    } catch (...) {
      setImmutable(path, false);
      throw;
    }
    setImmutable(path, false);  // the open descriptor stays read-only
  } else {
    file.open(files, "STAMPS.DAT", Length);
  }
  EXPECT_EQ(file.read(1), filled('a'));
  // Refused with 70 both inside the file and past its end.
  EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(1, filled('b')); }), 70);
  EXPECT_EQ(testing_support::dosErrorOf([&] { file.write(2, filled('b')); }), 70);
  EXPECT_EQ(readFile(path), std::string(Length, 'a'));
}

TEST_F(RecordFileTest, MovedFileKeepsItsDescriptor) {
  file.open(files, "STAMPS.DAT", Length);
  RecordFile other = std::move(file);
  EXPECT_FALSE(file.isOpen());
  other.write(1, filled('m'));
  RecordFile third;
  third.open(files, "COINS.DAT", Length);
  // The target already has COINS.DAT open; the assignment replaces that with the name and
  // descriptor of STAMPS.DAT.
  third = std::move(other);
  EXPECT_EQ(third.dosName(), "STAMPS.DAT");
  EXPECT_EQ(third.read(1), filled('m'));
}

}  // namespace
}  // namespace platform
