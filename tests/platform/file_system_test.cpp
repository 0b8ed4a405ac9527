#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/dos_error.h"
#include "support/dos_error_of.h"
#include "temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform_test::envOf;
using platform_test::TempDir;
using platform_test::writeFile;

int errorOf(const FileSystem& files, std::string_view name) {
  return testing_support::dosErrorOf([&] { files.resolve(name); });
}

// The current directory holds one file in mixed case; drive A is a
// subdirectory (mapped relatively), drive B a directory that does not exist,
// drive D a plain file.
class DosNames : public ::testing::Test {
 protected:
  DosNames()
      : files(dir.path(), envOf({{"STAMPS_DRIVE_A", "floppy"},
                                 {"STAMPS_DRIVE_B", (dir / "gone").string()},
                                 {"STAMPS_DRIVE_D", (dir / "Stamps.Dat").string()}})) {
    writeFile(dir / "Stamps.Dat", "x");
    fs::create_directory(dir / "floppy");
    writeFile(dir / "floppy" / "catsetup.set", "y");
  }
  TempDir dir;
  FileSystem files;
};

TEST_F(DosNames, ResolvesToExistingFilesIgnoringCaseAndNewFilesInCapitals) {
  const struct {
    const char* dosName;
    const char* hostPath;  // relative to the current directory
  } cases[] = {
      {"STAMPS.DAT", "Stamps.Dat"},
      {"stamps.dat", "Stamps.Dat"},
      {"C:STAMPS.DAT", "Stamps.Dat"},
      {"STAMPS.DAT   ", "Stamps.Dat"},  // blanks after a name are not part of it
      {"coins.dat", "COINS.DAT"},
      {"Stamps01.ndx", "STAMPS01.NDX"},
      {"A:CATSETUP.SET", "floppy/catsetup.set"},
      {"a:mystam01.ndx", "floppy/MYSTAM01.NDX"},
      {"A:STAMPSXX01.NDX", "floppy/STAMPSXX01.NDX"},  // longer than 8.3: tolerated
      {"NOEXT", "NOEXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files.resolve(c.dosName), dir / c.hostPath) << c.dosName;
  }
}

TEST_F(DosNames, RefusesBadNamesAndMissingDrives) {
  const struct {
    std::string dosName;
    int error;
  } cases[] = {
      {"E:STAMPS.DAT", 76},  // unmapped drive
      {"B:STAMPS.DAT", 71},  // mapped, but the directory is not there
      {"D:STAMPS.DAT", 71},  // mapped to something that is not a directory
      {"", 64},
      {"   ", 64},
      {"A:", 64},
      {".", 64},
      {"..", 64},
      {"A:..", 64},
      {"E:..", 64},  // a bad name is refused before the drive is looked at
      {"../STAMPS.DAT", 64},
      {"..\\STAMPS.DAT", 64},
      {"A:../../etc/passwd", 64},
      {"/etc/passwd", 64},
      {"floppy/catsetup.set", 64},
      {"AB:CD.DAT", 64},
      {"A:B:C.DAT", 64},
      {"1:STAMPS.DAT", 64},
      {":STAMPS.DAT", 64},
      {std::string("STA\0MPS.DAT", 11), 64},
      {"LINE\nTWO", 64},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(files, c.dosName), c.error) << '"' << c.dosName << '"';
    // The name rule alone, without the disk: the bad names and no others.
    int checked = 0;
    try {
      checkDosName(c.dosName);
    } catch (const base::DosError& e) {
      checked = e.number;
    }
    EXPECT_EQ(checked, c.error == 64 ? 64 : 0) << '"' << c.dosName << '"';
  }
  EXPECT_NO_THROW(checkDosName("A:STAMPS.DAT  "));
}

TEST_F(DosNames, ExactNameWinsOverAnotherCase) {
  writeFile(dir / "STAMPS.DAT", "z");
  EXPECT_EQ(files.resolve("STAMPS.DAT"), dir / "STAMPS.DAT");
  EXPECT_EQ(files.resolve("Stamps.Dat"), dir / "Stamps.Dat");
  // Neither spelled as asked: the choice does not depend on directory order.
  EXPECT_EQ(files.resolve("stamps.dat"), dir / "STAMPS.DAT");
}

TEST(DosNameDrives, DriveCCanBeMappedElsewhere) {
  TempDir cwd, other;
  const FileSystem files(cwd.path(), envOf({{"STAMPS_DRIVE_C", other.path().string()}}));
  EXPECT_EQ(files.resolve("C:STAMPS.DAT"), other / "STAMPS.DAT");
  EXPECT_EQ(files.resolve("STAMPS.DAT"), cwd / "STAMPS.DAT");
}

TEST(DosNameDrives, MissingCurrentDirectoryIsPathNotFound) {
  TempDir dir;
  const FileSystem files(dir / "gone", envOf({}));
  EXPECT_EQ(errorOf(files, "STAMPS.DAT"), 76);
}

TEST(DosErrorOf, MapsHostFailuresToTheProgramsNumbers) {
  const struct {
    int errnoValue;
    int number;
  } cases[] = {
      {ENOENT, 53}, {ENOTDIR, 76},      {EACCES, 70}, {EPERM, 70},  {EROFS, 70},
      {ENOSPC, 61}, {EDQUOT, 61},       {EFBIG, 61},  {EIO, 72},    {ENXIO, 71},
      {EINVAL, 64}, {ENAMETOOLONG, 64}, {EMFILE, 67}, {EISDIR, 75},
  };
  for (const auto& c : cases) EXPECT_EQ(dosErrorOf(c.errnoValue), c.number) << c.errnoValue;
}

}  // namespace
}  // namespace platform
