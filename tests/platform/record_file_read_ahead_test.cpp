// RecordFile's read-ahead and cached blocks: scans, and reads that jump
// about with blocks cached, get the bytes single reads would give, in few
// system calls, and never bytes older than a write made in the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "base/dos_error.h"
#include "platform/file_system.h"
#include "platform/record_file.h"
#include "temp_dir.h"

namespace platform {
namespace {

using platform_test::envOf;
using platform_test::TempDir;
using platform_test::writeFile;

// The bytes of a file in which every byte depends on its position.
std::string fileOf(std::size_t length, std::size_t bytes) {
  std::string out(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<char>((i * 7 + i / length) % 251);
  return out;
}

base::Bytes expected(const std::string& file, std::size_t length, std::uint32_t n) {
  base::Bytes r(length, 0);
  const std::size_t from = (n - 1) * length;
  for (std::size_t i = 0; i < length && from + i < file.size(); ++i)
    r[i] = static_cast<std::uint8_t>(file[from + i]);
  return r;
}

// Read system calls of this process so far (pread included).
long long readCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

class ReadAhead : public ::testing::Test {
 protected:
  TempDir dir;
  FileSystem files{dir.path(), envOf({})};
};

TEST_F(ReadAhead, AScanReadsWhatSingleReadsWouldAcrossWindowEdgesAndTheEnd) {
  struct Case {
    std::size_t length;
    std::size_t bytes;  // file size; not a whole number of records in some cases
  };
  const Case cases[] = {{136, 136 * 3000},
                        {174, 174 * 2000 + 50},
                        {17, 17 * 9000 + 16},
                        {136, RecordFile::ReadAheadBytes - 8},
                        {136, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.bytes));
    const std::string bytes = fileOf(c.length, c.bytes);
    writeFile(dir / "SCAN.DAT", bytes);
    RecordFile f;
    f.open(files, "SCAN.DAT", c.length);
    const auto records = static_cast<std::uint32_t>(c.bytes / c.length + 3);
    base::Bytes into(c.length);
    for (std::uint32_t n = 1; n <= records; ++n) {
      f.read(n, into);
      ASSERT_EQ(into, expected(bytes, c.length, n)) << "record " << n;
    }
    // Skipping forward and stepping back give the same bytes too.
    for (std::uint32_t n : {5u, 9u, 400u, 401u, 3u, 1u, records + 100}) {
      ASSERT_EQ(f.read(n), expected(bytes, c.length, n)) << "record " << n;
    }
  }
}

TEST_F(ReadAhead, AScanNeedsAboutOneSystemCallPerWindow) {
  constexpr std::size_t Length = 136;
  constexpr std::uint32_t Records = 20000;  // about 2.6 MB, 21 windows
  writeFile(dir / "SCAN.DAT", fileOf(Length, Length * Records));
  RecordFile f;
  f.open(files, "SCAN.DAT", Length);
  base::Bytes into(Length);
  const long long before = readCalls();
  if (before < 0) GTEST_SKIP() << "no /proc/self/io here";
  for (std::uint32_t n = 1; n <= Records; ++n) f.read(n, into);
  EXPECT_LT(readCalls() - before, 40);
}

TEST_F(ReadAhead, WritesThroughAnyRecordFileAreSeenAtOnce) {
  constexpr std::size_t Length = 136;
  writeFile(dir / "SCAN.DAT", fileOf(Length, Length * 100));
  RecordFile scan, other;
  scan.open(files, "SCAN.DAT", Length);
  other.open(files, "scan.dat", Length);
  scan.read(1);
  scan.read(2);  // the window now holds records 2 onwards
  scan.write(3, base::Bytes(Length, 'a'));
  EXPECT_EQ(scan.read(3), base::Bytes(Length, 'a'));
  other.write(4, base::Bytes(Length, 'b'));
  EXPECT_EQ(scan.read(4), base::Bytes(Length, 'b'));
  other.write(150, base::Bytes(Length, 'c'));  // grows the file past the old end
  for (std::uint32_t n = 5; n <= 149; ++n) scan.read(n);
  EXPECT_EQ(scan.read(150), base::Bytes(Length, 'c'));
  EXPECT_EQ(scan.read(151), base::Bytes(Length, 0));
}

TEST_F(ReadAhead, ReadsFromTheWindowStillMeetTheFaultHookAndWrongBuffers) {
  constexpr std::size_t Length = 136;
  writeFile(dir / "SCAN.DAT", fileOf(Length, Length * 100));
  RecordFile f;
  f.open(files, "SCAN.DAT", Length);
  base::Bytes into(Length);
  f.read(1, into);
  f.read(2, into);
  files.setFaultHook(failNth(3, 72));
  f.read(3, into);
  f.read(4, into);
  try {
    f.read(5, into);
    ADD_FAILURE() << "the third read after the hook did not fail";
  } catch (const base::DosError& e) {
    EXPECT_EQ(e.number, 72);
  }
  f.read(5, into);
  EXPECT_EQ(into, expected(fileOf(Length, Length * 100), Length, 5));
  base::Bytes shortBuffer(Length - 1);
  EXPECT_THROW(f.read(6, shortBuffer), std::invalid_argument);
}

TEST_F(ReadAhead, AMovedOrReopenedFileKeepsNoOldWindow) {
  constexpr std::size_t Length = 136;
  writeFile(dir / "SCAN.DAT", std::string(Length * 10, 'x'));
  writeFile(dir / "OTHER.DAT", std::string(Length * 10, 'y'));
  RecordFile f;
  f.open(files, "SCAN.DAT", Length);
  f.read(1);
  f.read(2);
  f.open(files, "OTHER.DAT", Length);
  f.read(2);
  EXPECT_EQ(f.read(3), base::Bytes(Length, 'y'));
  RecordFile moved = std::move(f);
  EXPECT_EQ(moved.read(4), base::Bytes(Length, 'y'));
}

// Record numbers in the order of a listing by a key that every thousandth
// record shares: 1, 1001, 2001, ..., then 2, 1002, ..., the records read
// far apart, each block met again a while later.
std::vector<std::uint32_t> keyOrder(std::uint32_t records, std::uint32_t apart) {
  std::vector<std::uint32_t> order;
  for (std::uint32_t first = 1; first <= apart; ++first)
    for (std::uint32_t n = first; n <= records; n += apart) order.push_back(n);
  return order;
}

TEST_F(ReadAhead, CachedBlocksGiveWhatSingleReadsWouldAcrossBlockEdgesAndTheEnd) {
  struct Case {
    std::size_t length;
    std::size_t bytes;
  };
  // A length above BlockBytes makes blocks of one record.
  const Case cases[] = {{136, 136 * 3000 + 100},
                        {174, 174 * 2000},
                        {17, 17 * 9000 + 16},
                        {3000, 3000 * 40 + 1},
                        {136, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.bytes));
    const std::string bytes = fileOf(c.length, c.bytes);
    writeFile(dir / "KEYS.DAT", bytes);
    RecordFile f;
    f.open(files, "KEYS.DAT", c.length);
    f.cacheBlocks();
    const auto records = static_cast<std::uint32_t>(c.bytes / c.length + 2);
    // Backwards, so that no read goes on from the one before (the window's).
    std::vector<std::uint32_t> order = keyOrder(records, 7);
    std::reverse(order.begin(), order.end());
    for (std::uint32_t n : order)
      ASSERT_EQ(f.read(n), expected(bytes, c.length, n)) << "record " << n;
    for (std::uint32_t n : {records + 500, 3u, 1u, records - 1}) {
      ASSERT_EQ(f.read(n), expected(bytes, c.length, n)) << "record " << n;
      ASSERT_EQ(f.view(n).size(), c.length);
    }
    f.stopCachingBlocks();
    ASSERT_EQ(f.read(2), expected(bytes, c.length, 2));
  }
}

TEST_F(ReadAhead, CachedBlocksServeAListingInKeyOrderInFewSystemCalls) {
  constexpr std::size_t Length = 136;
  constexpr std::uint32_t Records = 20000;  // 2.7 MB: 1334 blocks, all of them held
  writeFile(dir / "KEYS.DAT", fileOf(Length, Length * Records));
  RecordFile f;
  f.open(files, "KEYS.DAT", Length);
  base::Bytes into(Length);
  const long long before = readCalls();
  if (before < 0) GTEST_SKIP() << "no /proc/self/io here";
  const std::vector<std::uint32_t> order = keyOrder(Records, 1000);
  for (std::uint32_t n : order) f.read(n, into);
  const long long single = readCalls() - before;
  EXPECT_GE(single, static_cast<long long>(Records));  // one each: the reads jump too far
  f.cacheBlocks();
  for (std::uint32_t n : order) f.read(n, into);
  EXPECT_LT(readCalls() - before - single, 1500);
}

TEST_F(ReadAhead, CachedBlocksAreDroppedByAnyWriteAndStillMeetTheFaultHook) {
  constexpr std::size_t Length = 136;
  const std::string bytes = fileOf(Length, Length * 100 + 40);
  writeFile(dir / "KEYS.DAT", bytes);
  RecordFile listing, other;
  listing.open(files, "KEYS.DAT", Length);
  other.open(files, "keys.dat", Length);
  listing.cacheBlocks();
  // A record read again does not go on from the read before: each read
  // again below comes from the cached blocks, not from a window.
  EXPECT_EQ(listing.read(60), expected(bytes, Length, 60));
  other.write(60, base::Bytes(Length, 'a'));
  EXPECT_EQ(listing.read(60), base::Bytes(Length, 'a'));
  listing.write(60, base::Bytes(Length, 'b'));
  EXPECT_EQ(listing.read(60), base::Bytes(Length, 'b'));
  // The block of the partial last record, cut short by the end of the file,
  // put where a full block was: zeros past the end, then what a write added.
  listing.read(101);
  EXPECT_EQ(listing.read(101), expected(bytes, Length, 101));
  EXPECT_EQ(listing.read(102), base::Bytes(Length, 0));
  other.write(102, base::Bytes(Length, 'c'));  // grows the file past the old end
  EXPECT_EQ(listing.read(102), base::Bytes(Length, 'c'));

  files.setFaultHook(failNth(3, 72));
  listing.read(60);
  listing.read(60);
  try {
    listing.read(60);
    ADD_FAILURE() << "the third read after the hook did not fail";
  } catch (const base::DosError& e) {
    EXPECT_EQ(e.number, 72);
  }
  EXPECT_EQ(listing.read(60), base::Bytes(Length, 'b'));
}

}  // namespace
}  // namespace platform
