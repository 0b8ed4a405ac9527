// Memo storage below the screens: where a block starts, and a block written
// and read back through a record file, beyond the end of the file included.
#include "memo/memo_storage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/dos_error.h"
#include "platform/file_system.h"
#include "platform/record_file.h"
#include "support/temp_dir.h"

namespace memo {
namespace {

TEST(MemoStorage, BlockStartsAsRecordNumbers) {
  EXPECT_EQ(blockRecord(1), 1u);
  // The fraction is dropped, not rounded: 22.7 would round to 23, but the block starts at record
  // 22.
  EXPECT_EQ(blockRecord(22.7f), 22u) << "the whole part";
  // The largest float below 2^32 is 4294967040. A block's last line lies 20 records on, at
  // 4294967060, still within 32 bits.
  EXPECT_EQ(blockRecord(4294967040.0f), 4294967040u) << "the block still ends in range";
  // 0.5 has the whole part 0, and records count from 1; 4294967296 is 2^32, one past the range.
  // NaN makes every ordered comparison false, so a check for too small or too large alone would
  // let it through.
  for (float bad : {0.5f, 0.0f, -22.0f, 4294967296.0f, 1e30f, std::nanf("")}) {
    try {
      blockRecord(bad);
      ADD_FAILURE() << bad << " was taken";
    } catch (const base::DosError& e) {
      EXPECT_EQ(e.number, 63) << bad;
    }
  }
}

TEST(MemoStorage, ABlockReadBackAndLinesBeyondTheEnd) {
  testing_support::TempDir dir;
  platform::FileSystem fs(dir.path(), [](std::string_view) { return std::nullopt; });
  platform::RecordFile file;
  file.open(fs, "STAMPS.MEM", 66);
  console::TextLines lines = console::emptyLines(20);
  lines[1] = "first";
  lines[2] = std::string(70, 'y');
  lines[20] = "last";
  saveMemoBlock(file, 22, lines, "C 7", 7);
  EXPECT_EQ(file.recordCount(), 42u) << "records 1 to 21 before it read as zeros";
  base::Bytes header = file.read(22);
  EXPECT_EQ(std::string(header.begin(), header.begin() + 64), "C 7" + std::string(61, ' '));
  EXPECT_EQ(header[64], 7);
  EXPECT_EQ(header[65], 0);

  console::TextLines back = loadMemoLines(file, 22);
  ASSERT_EQ(back.size(), 21u);
  EXPECT_EQ(back[1], "first" + std::string(61, ' '));
  EXPECT_EQ(back[2], std::string(66, 'y'));
  EXPECT_EQ(back[3], std::string(66, ' '));
  EXPECT_EQ(back[20], "last" + std::string(62, ' '));

  console::TextLines beyond = loadMemoLines(file, 43);
  EXPECT_EQ(beyond, console::emptyLines(20)) << "a block never written";
  console::TextLines partly = loadMemoLines(file, 32);
  EXPECT_EQ(partly[10], "last" + std::string(62, ' '));
  EXPECT_EQ(partly[11], "") << "record 43 lies beyond the end";

  console::TextLines few = console::emptyLines(2);
  few[1] = "only";
  saveMemoBlock(file, 1, few, "", 40000);
  EXPECT_EQ(loadMemoLines(file, 1)[20], std::string(66, ' ')) << "missing lines are blank";
  // 40000 is above 32767, the top of a signed 16-bit word. Cut to its low byte it would show 64
  // here, so 0 tells the two apart.
  EXPECT_EQ(file.read(1)[64], 0) << "an entry number the word cannot hold";
}

}  // namespace
}  // namespace memo
