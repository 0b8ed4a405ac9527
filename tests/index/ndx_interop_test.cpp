// Files written here, read back by an independent reader: Perl's
// XBase::Index (Debian libdbd-xbase-perl) must list the same keys and record
// numbers in the same order, and its own key search must land where ours
// does. Skipped when perl or the module is missing.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "ndx_test_support.h"
#include "support/hex_text.h"

namespace {

using namespace ndx_test;

// The script first prints the whole index, then one "find" line per query read from standard
// input, so its output has the order in which the test builds `expected`. Keys travel as hex both
// ways, which keeps blanks and bytes above 127 intact in line-based text.
constexpr const char* Reader = R"(use strict;
use XBase::Index;
my $index = XBase::Index->new($ARGV[0]) or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $record) = $index->fetch) { print unpack('H*', $key), "|$record\n"; }
while (my $query = <STDIN>) {
  chomp $query;
  $index->prepare_select_eq(pack('H*', $query));
  my ($key, $record) = $index->fetch;
  print 'find ', (defined $key ? unpack('H*', $key) . "|$record" : 'none'), "\n";
}
)";

// Must match the script's "key|record" print exactly, because the two sides are compared as text.
std::string line(const std::pair<std::string, std::uint32_t>& e) {
  return testing_support::hexText(e.first) + "|" + std::to_string(e.second);
}

bool readerAvailable() { return std::system("perl -MXBase::Index -e 1 >/dev/null 2>&1") == 0; }

// Runs the reader on `file`, with one search per query; its output lines.
std::vector<std::string> runReader(const TempDir& dir, const fs::path& file,
                                   const std::vector<std::string>& queries) {
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before perl starts.
  std::ofstream(dir / "reader.pl") << Reader;
  std::ofstream q(dir / "queries.txt");
  for (const std::string& s : queries) q << testing_support::hexText(s) << "\n";
  // `q` lives until the function returns; without this close perl could read a file whose last
  // queries are still buffered.
  q.close();
  // Standard error joins the output, so a message from a dying perl reaches the caller as lines.
  std::string command = "perl '" + (dir / "reader.pl").string() + "' '" + file.string() + "' < '" +
                        (dir / "queries.txt").string() + "' 2>&1";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  // A line longer than the buffer arrives in pieces; they are joined in `text` and split only at
  // real newlines.
  char buffer[4096];
  std::string text;
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  pclose(pipe);
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

struct Shape {
  // Becomes the suffix of the test's name.
  const char* name;
  int keyLength;
  int entries;
  // At most `entries`, since the deletes index into that list.
  int deletes;  // removed again, some of them emptying whole leaves
  bool bulk;
};

class InteropTest : public ::testing::TestWithParam<Shape> {};

TEST_P(InteropTest, PerlReadsTheSameEntries) {
  if (!readerAvailable()) GTEST_SKIP() << "perl with XBase::Index is not installed";
  const Shape shape = GetParam();
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  ndx::CreateOptions c = characterIndex(shape.keyLength);
  int h = 0;
  ASSERT_EQ(index.open("PEER", 1, h, nullptr, &c), 0);
  // Seeded from the shape, so each case repeats the same keys on every run.
  std::mt19937 rng(shape.keyLength * 7 + shape.entries);
  std::vector<ndx::KeyEntry> entries;
  // Four letters out of 8 and one of two last bytes give 8^4 * 2 = 8192 possible keys. The 20000
  // entries of "Bulk" therefore must repeat some, and their distinct record numbers show whether
  // equal keys keep their order.
  for (int i = 0; i < shape.entries; ++i) {
    std::string key;
    for (int j = 0; j < 4; ++j) key += static_cast<char>('A' + rng() % 8);
    key += static_cast<char>(rng() % 2 ? 0xE9 : 'z');  // a byte above 127
    entries.push_back({pad(key, shape.keyLength), static_cast<double>(i + 1)});
  }
  if (shape.bulk) {
    ASSERT_EQ(index.build(h, entries), 0);
  } else {
    for (const auto& e : entries) ASSERT_EQ(index.addKey(h, e.key, e.recordNumber), 0);
  }
  // Shuffled so that the deletes below strike all over the tree rather than in the order of
  // adding.
  std::shuffle(entries.begin(), entries.end(), rng);
  for (int i = 0; i < shape.deletes; ++i)
    ASSERT_EQ(index.deleteKey(h, entries[i].key, entries[i].recordNumber), 0);
  Entries ours = contents(index, h);
  ASSERT_EQ(index.close(h), 0);

  std::vector<std::string> queries;
  // Queries draw from 'A' to 'I', keys from 'A' to 'H', so a query starting with 'I' lies past
  // every key and expects "none". A query has a blank where each key has its fifth byte, so none
  // matches exactly: "ABCD" must land on the first key at or after it, such as "ABCDz".
  for (int i = 0; i < 200; ++i) {
    std::string q;
    for (int j = 0; j < 4; ++j) q += static_cast<char>('A' + rng() % 9);
    queries.push_back(pad(q, shape.keyLength));
  }
  std::vector<std::string> expected;
  for (const auto& e : ours) expected.push_back(line(e));
  for (const std::string& q : queries) {
    // std::string compares bytes as unsigned, so 0xE9 sorts after 'z' here. Among equal keys this
    // finds the first in index order.
    auto it = std::find_if(ours.begin(), ours.end(), [&](auto& e) { return e.first >= q; });
    expected.push_back("find " + (it == ours.end() ? std::string("none") : line(*it)));
  }
  std::vector<std::string> theirs = runReader(dir, dir / "PEER.NDX", queries);
  // Checked before the loop indexes both lists; the first line is shown because it may hold perl's
  // error.
  ASSERT_EQ(theirs.size(), expected.size()) << (theirs.empty() ? "" : theirs.front());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(theirs[i], expected[i]) << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(Files, InteropTest,
                         ::testing::Values(Shape{"Empty", 8, 0, 0, false},
                                           Shape{"OneLeaf", 8, 20, 5, false},
                                           Shape{"Added", 10, 6000, 0, false},
                                           Shape{"AddedThenDeleted", 10, 6000, 4500, false},
                                           Shape{"Deep", 100, 1500, 700, false},
                                           Shape{"Bulk", 8, 20000, 0, true},
                                           Shape{"BulkThenDeleted", 30, 5000, 2500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
