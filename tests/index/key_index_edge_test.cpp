// The behaviour callers rely on, as one table of steps on one index, then
// the name rules, modes and handles of open.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "ndx_test_support.h"

namespace {

using namespace ndx_test;
namespace code = ndx::code;
namespace op = ndx::op;

// Picks the method of KeyIndex that a Step calls.
enum class Act { Add, Delete, Seek };

// One row of the table. Add and Delete compare only the code; wantKey and wantRecord count for a
// Seek that returns 0.
struct Step {
  Act act;
  std::int16_t op;  // for Seek
  std::string key;
  double record;
  std::int16_t expected;
  std::string wantKey;  // for a successful Seek
  double wantRecord;
};

// These helpers fill Step by position, so a change to the order of its fields must be made here
// too.
Step add(std::string k, double r, std::int16_t rc = 0) { return {Act::Add, 0, k, r, rc, "", 0}; }
Step del(std::string k, double r, std::int16_t rc = 0) { return {Act::Delete, 0, k, r, rc, "", 0}; }
Step seek(std::int16_t o, std::string k, std::int16_t rc, std::string wk = "", double wr = 0) {
  return {Act::Seek, o, k, 0, rc, wk, wr};
}

// The rows share one index and one position, so each depends on those before it; a row put in the
// middle can change what later rows must expect.
TEST(KeyIndexEdges, StepsOnACountryIndex) {
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  int h = 0;
  ndx::CreateOptions c = characterIndex(10);
  ASSERT_EQ(index.open("COUNTRY", 1, h, nullptr, &c), 0);
  const std::string germany = pad("GERMANY", 10), greece = pad("GREECE", 10);
  // A successful add or delete puts the position before the first entry, so the next Next gives
  // the first one. After Next has run off the end, Previous gives the last entry, and the same
  // holds the other way round. Records are cut to whole numbers of 32 bits: 2.9 is stored as 2 and
  // 4294967295.5 as 4294967295, while 4294967296, -1 and NaN are refused.
  const std::vector<Step> steps = {
      seek(op::Next, "", code::EndOfIndex),  // empty index
      seek(op::First, "", code::EndOfIndex),
      add(germany, 5),
      add(germany, 3),  // equal keys keep the order they came in
      add(greece, 7),
      add("GERMANY", 1, code::KeyLength),
      add(germany + " ", 1, code::KeyLength),
      add(germany, -1, code::NegativeRecord),
      seek(op::Next, "", 0, germany, 5),  // after a change: before the first entry
      seek(op::Find, germany, 0, germany, 5),
      seek(op::Next, "", 0, germany, 3),
      seek(op::Next, "", 0, greece, 7),
      seek(op::Next, "", code::EndOfIndex),
      seek(op::Next, "", code::EndOfIndex),
      seek(op::Previous, "", 0, greece, 7),
      seek(op::Find, "GER", 0, germany, 5),
      seek(op::Find, "GERX", code::NotFound),
      seek(op::Current, "", 0, germany, 5),  // a failed Find left the position
      seek(op::Find, "", 0, germany, 5),     // an empty key acts as First
      seek(op::Find, germany + "X", code::KeyLength),
      seek(op::Find, "ZZ", code::NotFound),
      seek(op::Find, "A", code::NotFound),  // leading bytes must match, not merely follow
      seek(op::Find, "G", 0, germany, 5),
      seek(op::Previous, "", code::EndOfIndex),
      seek(op::Previous, "", code::EndOfIndex),
      seek(op::Next, "", 0, germany, 5),
      seek(op::Last, "", 0, greece, 7),
      seek(5, "", code::InvalidMode),
      seek(-3, "", code::InvalidMode),
      del(germany, 9, code::NotFound),
      del("GERMANY", 5, code::KeyLength),
      seek(op::Find, "GER", 0, germany, 5),  // the refused delete removed nothing
      del(germany, 5),
      seek(op::Find, "GER", 0, germany, 3),
      add(greece, 2.9),  // the whole part is stored
      seek(op::Find, "GR", 0, greece, 7),
      seek(op::Next, "", 0, greece, 2),
      del(greece, 7),
      del(greece, 7, code::NotFound),
      seek(op::Last, "", 0, greece, 2),
      add(germany, 4294967296.0, code::NegativeRecord),  // beyond 32 bits
      add(germany, std::nan(""), code::NegativeRecord),
      add(germany, 4294967295.5),
      seek(op::Find, "GERMANY", 0, germany, 3),
      seek(op::Next, "", 0, germany, 4294967295.0),
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // All rows fail at the same source lines, so the trace names the row.
    SCOPED_TRACE("step " + std::to_string(i) + " key '" + s.key + "'");
    std::string key = s.key;
    // No stored record can be negative, so -42 still there afterwards shows that seek wrote
    // nothing.
    double record = -42;
    std::int16_t rc = s.act == Act::Add      ? index.addKey(h, s.key, s.record)
                      : s.act == Act::Delete ? index.deleteKey(h, s.key, s.record)
                                             : index.seek(h, s.op, key, record);
    // Stops at the first wrong code, since later rows would start from a state the table does not
    // describe.
    ASSERT_EQ(rc, s.expected);
    if (s.act != Act::Seek) continue;
    if (rc == 0) {
      EXPECT_EQ(key, s.wantKey);
      EXPECT_EQ(record, s.wantRecord);
    } else {
      EXPECT_EQ(key, s.key);  // unchanged on failure
      EXPECT_EQ(record, -42);
    }
  }
  // Three entries are left by now, GERMANY twice and GREECE once, and the tree must still be
  // sound.
  ndx::CheckReport report;
  ASSERT_EQ(index.check(h, report), 0);
  EXPECT_TRUE(report.ok) << report.fault;
  EXPECT_EQ(index.close(h), 0);
  // close takes the handle by reference and sets it to 0 on success.
  EXPECT_EQ(h, 0);
}

TEST(KeyIndexEdges, NotOpenHandlesGive104) {
  ndx::KeyIndex index;
  std::string key = "A";
  double record = 0;
  // 0, -1 and 26 lie outside the range of handles; 1 and 25 lie inside it but nothing is open
  // there.
  for (int h : {0, -1, 1, 25, 26}) {
    EXPECT_EQ(index.addKey(h, "A", 1), code::NotOpen);
    EXPECT_EQ(index.deleteKey(h, "A", 1), code::NotOpen);
    EXPECT_EQ(index.seek(h, op::First, key, record), code::NotOpen);
    // 9 is no valid operation either, yet the handle is judged first.
    EXPECT_EQ(index.seek(h, 9, key, record), code::NotOpen);
    ndx::KeyEntry e{"A", 1};
    EXPECT_EQ(index.build(h, {&e, 1}), code::NotOpen);
    // close can write to its argument, so it gets a copy, which must come back unchanged when the
    // close is refused.
    int copy = h;
    EXPECT_EQ(index.close(copy), code::NotOpen);
    EXPECT_EQ(copy, h);
  }
}

// One open of a name as the caller would type it, with the code it must return.
struct NameCase {
  std::string name;
  int mode;
  std::int16_t expected;
};

TEST(KeyIndexEdges, NameRulesAndOpenCodes) {
  TempDir dir;
  {
    // A separate object makes the file and closes it, so the index under test starts with all its
    // handles free.
    ndx::KeyIndex maker(resolverIn(dir.path()));
    int h = 0;
    ndx::CreateOptions c = characterIndex(8);
    ASSERT_EQ(maker.open("STAMPS01.NDX", 1, h, nullptr, &c), 0);
    ASSERT_EQ(maker.addKey(h, "12345678", 9), 0);
    ASSERT_EQ(maker.close(h), 0);
  }
  // Three things that carry an index name but are none: a text, a single byte and a folder. The
  // files give BadIndex, the folder AccessDenied.
  std::ofstream(dir / "NOTANDX.NDX") << "this is not an index file\n";
  std::ofstream(dir / "TINY.NDX") << "x";
  fs::create_directory(dir / "FOLDER.NDX");
  // Both sides of the length limit for a name without a dot: with .NDX added they come to 126 and
  // 127 characters. A name with its own dot passes at 127 and is refused at 129. FileNotFound
  // means that the name itself was accepted.
  const std::string bare122(122, 'A'), bare123(123, 'A');
  // Blanks are dropped wherever they stand and case does not matter. The name with a zero byte is
  // built with an explicit length of 7, as a plain literal would end at that byte. Modes 5, 8 and
  // -1 are refused even though the file exists.
  const std::vector<NameCase> cases = {
      {"STAMPS01", 0, 0},
      {"stamps01", 0, 0},
      {" S T A M P S 0 1 ", 0, 0},
      {"stamps01.ndx", 0, 0},
      {"STAMPS01.NDX", 0, 0},
      {"STAMPS01.", 0, code::FileNotFound},  // a "." already there: nothing added
      {"STAMPS02", 0, code::FileNotFound},
      {"NOFOLDER/STAMPS01", 0, code::PathNotFound},
      {"", 0, code::InvalidName},
      {"   ", 0, code::InvalidName},
      {std::string("STAMPS\0", 7) + "01", 0, code::InvalidName},
      {std::string(126, 'A') + ".", 0, code::FileNotFound},
      {std::string(128, 'A') + ".", 0, code::InvalidName},
      {bare122, 0, code::FileNotFound},
      {bare123, 0, code::InvalidName},
      {bare122 + "  ", 0, code::FileNotFound},  // counted without its blanks
      {"STAMPS01", ndx::KeyIndex::ReadOnlyMode, 0},
      {"STAMPS01", 5, code::InvalidMode},
      {"STAMPS01", 8, code::InvalidMode},
      {"STAMPS01", -1, code::InvalidMode},
      {"STAMPS01", 1, code::InvalidKind},  // create without CreateOptions
      {"NOTANDX", 0, code::BadIndex},
      {"TINY", 0, code::BadIndex},
      {"FOLDER", 0, code::AccessDenied},
  };
  ndx::KeyIndex index(resolverIn(dir.path()));
  for (const NameCase& c : cases) {
    SCOPED_TRACE("name '" + c.name + "' mode " + std::to_string(c.mode));
    // Starts at 99 so that the 0 expected after a failure must have been written by open.
    int h = 99;
    ndx::IndexInfo info;
    std::int16_t rc = index.open(c.name, c.mode, h, &info);
    EXPECT_EQ(rc, c.expected);
    if (rc != 0) {
      EXPECT_EQ(h, 0);
      continue;
    }
    EXPECT_EQ(h, 1);  // each case closes its handle again
    // These values were given to the maker through its CreateOptions and are read back from the
    // file.
    EXPECT_EQ(info.kind, ndx::KindNdx);
    EXPECT_EQ(info.keyLength, 8);
    EXPECT_EQ(info.keyType, 0);
    EXPECT_EQ(info.keyExpression, "KEY");
    EXPECT_EQ(contents(index, h), (Entries{{"12345678", 9}}));
    EXPECT_EQ(index.close(h), 0);
  }
}

// Each folder and the file name are matched against what is on disk, and the result carries the
// spelling found there.
TEST(KeyIndexEdges, DefaultResolverMatchesIgnoringCase) {
  TempDir dir;
  fs::create_directory(dir / "cat");
  // An empty file will do, as only names are looked at.
  std::ofstream(dir / "cat" / "stamps01.ndx") << "";
  std::string root = dir.path().string();
  EXPECT_EQ(ndx::resolveHostName(root + "/CAT/STAMPS01.NDX"), dir / "cat" / "stamps01.ndx");
  // A backslash separates folders just as a slash does.
  EXPECT_EQ(ndx::resolveHostName(root + "\\Cat\\Stamps01.Ndx"), dir / "cat" / "stamps01.ndx");
  // A last part that does not exist keeps the caller's spelling under the folder found, which
  // gives a create its path.
  EXPECT_EQ(ndx::resolveHostName(root + "/CAT/NEW.NDX"), dir / "cat" / "NEW.NDX");
  // A missing folder gives no path at all.
  EXPECT_EQ(ndx::resolveHostName(root + "/DOG/NEW.NDX"), std::nullopt);
}

TEST(KeyIndexEdges, ModesCreateOverwriteAndEmpty) {
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  int h = 0;
  // The second argument asks for unique keys, which the refused second AAAA below confirms.
  ndx::CreateOptions c = characterIndex(4, true);
  ASSERT_EQ(index.open("U", 1, h, nullptr, &c), 0);
  ASSERT_EQ(index.addKey(h, "AAAA", 1), 0);
  EXPECT_EQ(index.addKey(h, "AAAA", 2), code::DuplicateKey);
  ASSERT_EQ(index.close(h), 0);
  // Mode 1 only creates; a file already there is left alone and no handle is given.
  EXPECT_EQ(index.open("U", 1, h, nullptr, &c), code::FileExists);
  EXPECT_EQ(h, 0);

  // Mode 3 needs no CreateOptions, since it takes them from the file: BBBB is still refused the
  // second time.
  ASSERT_EQ(index.open("U", 3, h), 0);  // emptied, sizes and flag kept
  EXPECT_EQ(contents(index, h), Entries{});
  ASSERT_EQ(index.addKey(h, "BBBB", 1), 0);
  EXPECT_EQ(index.addKey(h, "BBBB", 2), code::DuplicateKey);
  ASSERT_EQ(index.close(h), 0);

  // Mode 2 takes the new options instead, so the key length goes from 4 to 20.
  ndx::CreateOptions wide = characterIndex(20);
  ndx::IndexInfo info;
  ASSERT_EQ(index.open("u.ndx", 2, h, &info, &wide), 0);  // overwritten
  EXPECT_EQ(info.keyLength, 20);
  EXPECT_EQ(contents(index, h), Entries{});
  ASSERT_EQ(index.close(h), 0);
  // Two blocks of 512 bytes are all an empty index takes. Asking for U.NDX also shows that the
  // name u.ndx reached the same file.
  EXPECT_EQ(fs::file_size(dir / "U.NDX"), 1024u);
}

TEST(KeyIndexEdges, CreateOptionsAreChecked) {
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  struct Bad {
    ndx::CreateOptions options;
    std::int16_t expected;
  };
  // Starts from options that are valid and changes only what the case is about, so the expected
  // code can have no other cause.
  auto with = [](auto change) {
    ndx::CreateOptions c = characterIndex(8);
    change(c);
    return c;
  };
  // Lengths 0 and 101 lie just outside the allowed 1 to 100, as does an expression of 101
  // characters.
  const std::vector<Bad> cases = {
      {with([](auto& c) { c.keyLength = 0; }), code::KeyLength},
      {with([](auto& c) { c.keyLength = 101; }), code::KeyLength},
      {with([](auto& c) { c.keyType = 'X'; }), code::InvalidKind},
      {with([](auto& c) { c.kind = 7; }), code::InvalidKind},
      {with([](auto& c) {
         // Length 10 is fine for character keys but not for numeric ones, whose keys are the 8
         // bytes of a double.
         c.keyType = 'N';
         c.keyLength = 10;
       }),
       code::KeyLength},
      {with([](auto& c) { c.keyExpression = std::string(101, 'E'); }), code::ExpressionTooLong},
  };
  for (const Bad& b : cases) {
    int h = 5;
    EXPECT_EQ(index.open("BAD", 1, h, nullptr, &b.options), b.expected);
    EXPECT_EQ(h, 0);
    // The options are judged before the file is made, so a refusal leaves nothing behind.
    EXPECT_FALSE(fs::exists(dir / "BAD.NDX"));
  }
  // The largest key and the longest expression together must be accepted, and the expression must
  // come back whole.
  ndx::CreateOptions longest = with([](auto& c) { c.keyLength = 100; });
  longest.keyExpression = std::string(100, 'E');
  int h = 0;
  ndx::IndexInfo info;
  ASSERT_EQ(index.open("LONG", 1, h, &info, &longest), 0);
  EXPECT_EQ(info.keyExpression, longest.keyExpression);
  EXPECT_EQ(index.close(h), 0);
}

TEST(KeyIndexEdges, TwentyFiveHandlesAtMost) {
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  ndx::CreateOptions c = characterIndex(8);
  std::vector<int> handles;
  for (int i = 1; i <= 25; ++i) {
    int h = 0;
    ASSERT_EQ(index.open("I" + std::to_string(i), 1, h, nullptr, &c), 0);
    // Handles are given out from 1 upwards.
    EXPECT_EQ(h, i);
    handles.push_back(h);
  }
  int h = 0;
  EXPECT_EQ(index.open("I26", 1, h, nullptr, &c), code::TooManyOpenFiles);
  EXPECT_EQ(h, 0);
  // The lack of a free handle is noticed before the file is created.
  EXPECT_FALSE(fs::exists(dir / "I26.NDX"));
  // handles[6] is handle 7, the one opened on I7.
  ASSERT_EQ(index.close(handles[6]), 0);
  ASSERT_EQ(index.open("I7", 0, h), 0);
  EXPECT_EQ(h, 7);  // the freed handle is used again
}

TEST(KeyIndexEdges, NumericKeysOrderByValue) {
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  ndx::CreateOptions c = characterIndex(8);
  c.keyType = 'N';
  int h = 0;
  ndx::IndexInfo info;
  ASSERT_EQ(index.open("NUM", 1, h, &info, &c), 0);
  EXPECT_EQ(info.keyType, 1);
  // The key is the double's own 8 bytes in the machine's order, not digits as text.
  auto key = [](double d) { return std::string(reinterpret_cast<const char*>(&d), 8); };
  // Negative values are here because the sign bit would put -2 after 3.5 if the bits were compared
  // as a plain number.
  const std::vector<double> values = {3.5, -2, 0, 1e9, -1e-3, 42, 3.5};
  for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(index.addKey(h, key(values[i]), i), 0);
  std::vector<double> order;
  for (auto& [k, r] : contents(index, h)) {
    double d;
    // Copied out, since the bytes of a string need not be aligned for a double.
    std::memcpy(&d, k.data(), 8);
    order.push_back(d);
  }
  EXPECT_EQ(order, (std::vector<double>{-2, -1e-3, 0, 3.5, 3.5, 42, 1e9}));
  std::string k = key(3.5);
  double r = 0;
  EXPECT_EQ(index.seek(h, op::Find, k, r), 0);
  // 3.5 was added with records 0 and 6; Find gives the first of equal keys.
  EXPECT_EQ(r, 0);
  // A numeric key must be given in full; a leading part, fine for character keys, is refused.
  k = "ABC";
  EXPECT_EQ(index.seek(h, op::Find, k, r), code::KeyLength);
}

}  // namespace

namespace {

// Deletes all keys but the highest, so First, Find and Previous must cross a long run of leaves
// without entries.
TEST(KeyIndexEdges, FirstSkipsEveryEmptiedLeaf) {
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  ndx::CreateOptions c = characterIndex(100);  // 4 keys a block: a deep tree
  int h = 0;
  ASSERT_EQ(index.open("EMPTIED", 1, h, nullptr, &c), 0);
  const int n = 3000;
  auto key = [](int i) {
    char k[16];
    // 7919 shares no factor with 3000, so each number from 0 to 2999 comes exactly once, in
    // scattered order: i = 0, 1, 2 give 0, 1919 and 838.
    std::snprintf(k, sizeof k, "K%05d", (i * 7919) % n);
    return pad(k, 100);
  };
  for (int i = 0; i < n; ++i) ASSERT_EQ(index.addKey(h, key(i), i), 0);
  for (int i = 0; i < n; ++i) {
    // Spares only number 2999, the last key in order.
    if ((i * 7919) % n != n - 1) {
      ASSERT_EQ(index.deleteKey(h, key(i), i), 0);
    }
  }
  ndx::CheckReport report;
  ASSERT_EQ(index.check(h, report), 0);
  ASSERT_TRUE(report.ok) << report.fault;
  // Without many blocks still in the tree, the seeks below would have nothing to skip.
  EXPECT_GT(report.blocks, 100u) << "empty leaves should be left to skip";
  EXPECT_EQ(contents(index, h).size(), 1u);
  std::string k = "K";
  double r = 0;
  EXPECT_EQ(index.seek(h, op::Find, k, r), 0);
  EXPECT_EQ(k, pad("K02999", 100));
  // Going back from the only entry passes all the emptied leaves and must end with a code, not
  // with an entry.
  EXPECT_EQ(index.seek(h, op::Previous, k, r), code::EndOfIndex);
}

// The check's one pass hands over what a walk of the index gives: every
// entry, equal keys in the order they were added, after splits and deletes.
TEST(KeyIndexEdges, CheckHandsOverTheEntriesAWalkGives) {
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  ndx::CreateOptions c = characterIndex(10);
  int h = 0;
  ASSERT_EQ(index.open("HANDED", 1, h, nullptr, &c), 0);
  for (int i = 0; i < 6000; ++i) {
    char k[16];
    // Each of the 700 keys comes 8 or 9 times, 700 adds apart. Records fall as i rises: C000 gets
    // 6000 at i = 0 and 5300 at i = 700, so the order of adding differs from the order of records.
    std::snprintf(k, sizeof k, "C%03d", (i * 7919) % 700);  // equal keys, added out of order
    ASSERT_EQ(index.addKey(h, pad(k, 10), 6000 - i), 0);
  }
  for (int i = 0; i < 6000; i += 3) {
    char k[16];
    std::snprintf(k, sizeof k, "C%03d", (i * 7919) % 700);
    // Works out the same key and record again from i. Only keys below C300 lose entries, so the
    // upper part of the tree stays full.
    if ((i * 7919) % 700 < 300) {
      ASSERT_EQ(index.deleteKey(h, pad(k, 10), 6000 - i), 0);
    }
  }
  Entries handed;
  ndx::CheckReport report;
  ASSERT_EQ(index.check(h, report,
                        [&](std::string_view key, std::uint32_t record) {
                          // The view does not own its bytes, so the key is copied into a string.
                          handed.emplace_back(std::string(key), record);
                        }),
            0);
  ASSERT_TRUE(report.ok) << report.fault;
  // At least three levels, so that blocks above the leaves have split too.
  EXPECT_GE(report.depth, 3u);
  EXPECT_EQ(report.entries, handed.size());
  EXPECT_EQ(handed, contents(index, h));
}

}  // namespace
