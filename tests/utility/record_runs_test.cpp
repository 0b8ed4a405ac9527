// The reader of records in runs: every record once, in order, across run
// boundaries and a part record at the end; second-page records beside them,
// zeros where that file is shorter.
#include "utility/work/record_runs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "catalog/records.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace utility {
namespace {

constexpr std::uint32_t RunLength = RecordRuns::RunRecords;

// `count` records of `length` bytes, record n holding n in its first four
// bytes, then `tail` bytes of one more record.
void writeNumbered(const std::filesystem::path& file, std::uint32_t count, std::size_t length,
                   std::size_t tail = 0) {
  std::string bytes(count * length + tail, '\0');
  for (std::uint32_t n = 1; n <= count + (tail > 0 ? 1 : 0); ++n)
    for (std::size_t b = 0; b < 4 && (n - 1) * length + b < bytes.size(); ++b)
      bytes[(n - 1) * length + b] = static_cast<char>(n >> (8 * b));
  std::ofstream(file, std::ios::binary) << bytes;
}

std::uint32_t numberIn(base::ByteView record) {
  return record[0] | record[1] << 8 | record[2] << 16 | std::uint32_t{record[3]} << 24;
}

TEST(RecordRuns, EveryRecordOnceInOrderWithItsSecondPage) {
  testing_support::TempDir dir;
  // Two whole runs, one record more and a part record: the last run is short.
  const std::uint32_t mains = 2 * RunLength + 1;
  const std::uint32_t seconds = RunLength + 10;  // shorter than the main file
  writeNumbered(dir / "STAMPS.DAT", mains, catalog::MainRecordLength, 7);
  writeNumbered(dir / "STAMPS.DA2", seconds, catalog::SecondPageRecordLength);
  platform::FileSystem fs(dir.path(),
                          [](std::string_view) -> std::optional<std::string> { return {}; });
  CatalogueFiles files;
  files.main.open(fs, "STAMPS.DAT", catalog::MainRecordLength);
  files.secondPage.open(fs, "STAMPS.DA2", catalog::SecondPageRecordLength);

  for (bool secondPages : {true, false}) {
    SCOPED_TRACE(secondPages ? "with second pages" : "main records only");
    RecordRuns runs(files, secondPages);
    EXPECT_EQ(runs.records(), mains + 1);
    RecordRun run;
    std::uint32_t expected = 1;
    std::vector<std::uint32_t> counts;
    while (runs.next(run)) {
      ASSERT_EQ(run.first, expected);
      counts.push_back(run.count);
      for (std::uint32_t i = 0; i < run.count; ++i, ++expected) {
        ASSERT_EQ(numberIn(run.main(i)), expected);
        if (!secondPages) {
          EXPECT_TRUE(run.second(i).empty());
        } else {
          ASSERT_EQ(run.second(i).size(), catalog::SecondPageRecordLength);
          ASSERT_EQ(numberIn(run.second(i)), expected <= seconds ? expected : 0u) << expected;
        }
      }
    }
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{RunLength, RunLength, 2}));
    // The part record is completed with zero bytes.
    EXPECT_EQ(run.main(1)[7], 0);
    EXPECT_FALSE(runs.next(run));
  }
}

TEST(RecordRuns, FilesNotOpenHoldNoRecords) {
  CatalogueFiles files;
  RecordRuns runs(files, true);
  RecordRun run;
  EXPECT_EQ(runs.records(), 0u);
  EXPECT_FALSE(runs.next(run));
}

}  // namespace
}  // namespace utility
