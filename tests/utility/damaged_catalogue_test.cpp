// A table of damaged catalogues: each gives the findings it must, each
// naming its entry; a repair then leaves a catalogue whose second check (and
// a check of its own afterwards) finds nothing, with every entry and every
// memo text as a user reached them before.
#include <sys/stat.h>

#include <fstream>

#include "index/key_index.h"
#include "utility/check/entry_rules.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

using K = FindingKind;

struct Damage {
  std::string name;
  std::function<void(UtilityCatalogue&)> apply;
  FindingSet expected;
};

ndx::KeyIndex kitIn(const std::filesystem::path& dir) {
  return ndx::KeyIndex([dir](const std::string& name) { return dir / name; });
}

// Adds `key` for `record` to index file `name` once more.
void addKey(UtilityCatalogue& u, const std::string& name, const std::string& key, double record) {
  ndx::KeyIndex kit = kitIn(u.dir());
  int h = 0;
  ASSERT_EQ(kit.open(name, 0, h), 0);
  ASSERT_EQ(kit.addKey(h, key, record), 0);
  kit.close(h);
}

const std::vector<Damage>& damages() {
  static const std::vector<Damage> table = {
      {"CountTooHigh",
       [](UtilityCatalogue& u) { testing_support::storeCountAndLevel(u.program, 9, 3); },
       {{K::EntryCount, 6}}},
      {"CountTooLow",
       [](UtilityCatalogue& u) { testing_support::storeCountAndLevel(u.program, 4, 3); },
       {{K::EntryCount, 6}}},
      {"BrokenChainLink",
       [](UtilityCatalogue& u) { u.setMainFloat(3, 106, 5); },
       {{K::ChainNext, 3}}},
      {"BrokenBackLink",
       [](UtilityCatalogue& u) { u.setMainFloat(4, 114, 40000); },
       {{K::ChainPrevious, 4}}},
      {"StatusWordFive", [](UtilityCatalogue& u) { u.setStatus(2, 5); }, {{K::Status, 2}}},
      {"StaleIndexAfterEntriesAddedWithIndexesOff",
       [](UtilityCatalogue& u) {
         u.setIndexSwitch(false);
         u.program.run("1AB7<Enter>NORWAY<Enter>3ORE<Enter><Enter><Enter><Enter><F5><F10><F10>");
         u.setIndexSwitch(true);
       },
       {{K::KeyMissing, 7}}},
      {"MissingIndexFile",
       [](UtilityCatalogue& u) { std::filesystem::remove(u.dir() / "STAMPS02.NDX"); },
       {{K::IndexMissing, 0}}},
      {"MemoLinkPastTheEnd",
       [](UtilityCatalogue& u) { u.setMainFloat(6, 110, 400); },
       {{K::MemoPastEnd, 6}}},
      // Links past what a float holds exactly: the memo command fails on
      // the first and grows the memo file to 1.3 GB for the second.
      {"MemoLinkFarFarPastTheEnd",
       [](UtilityCatalogue& u) { u.setMainFloat(6, 110, 1e30f); },
       {{K::MemoPastEnd, 6}}},
      {"MemoLinkPastTheExactNumbers",
       [](UtilityCatalogue& u) { u.setMainFloat(3, 110, 2e7f); },
       {{K::MemoPastEnd, 3}}},
      {"MemoLinkAtTheEndOfTheFile",
       [](UtilityCatalogue& u) { u.setMainFloat(1, 110, 43); },
       {{K::MemoPastEnd, 1}}},
      {"MemoBlockNamingAnotherEntry",
       [](UtilityCatalogue& u) {
         base::Bytes header = u.program.record("STAMPS.MEM", 66, 22);
         base::putWord(header, 64, 3);
         u.program.writeRecord("STAMPS.MEM", 66, 22, header);
       },
       {{K::MemoOwner, 4}}},
      {"TwoEntriesShareAMemoBlock",
       [](UtilityCatalogue& u) { u.setMainFloat(1, 110, 22); },
       {{K::MemoOwner, 1}}},
      {"MemoFileCutShort",
       [](UtilityCatalogue& u) { u.truncate("STAMPS.MEM", 30 * 66); },
       {{K::MemoCut, 4}}},
      {"FreeMemoRecordInsideAMemo",
       [](UtilityCatalogue& u) { u.storeMemoPointer(22); },
       {{K::MemoPointer, 0}}},
      // The blocks end at record 42: the free record must be 43.
      {"FreeMemoRecordAtTheLastRecordInUse",
       [](UtilityCatalogue& u) { u.storeMemoPointer(42); },
       {{K::MemoPointer, 0}}},
      {"FreeMemoRecordOneBeyondTheNextBlock",
       [](UtilityCatalogue& u) { u.storeMemoPointer(44); },
       {{K::MemoPointer, 0}}},
      {"FreeMemoRecordFarPastTheEnd",
       [](UtilityCatalogue& u) { u.storeMemoPointer(4e9f); },
       {{K::MemoPointer, 0}}},
      {"LastEntryWrong",
       [](UtilityCatalogue& u) { testing_support::storeLastEntry(u.program, 4); },
       {{K::LastEntry, 6}}},
      {"SecondPageFileShort",
       [](UtilityCatalogue& u) { u.truncate("STAMPS.DA2", 3 * 174); },
       {{K::SecondPageShort, 6}}},
      {"PartRecordAtTheEnd",
       [](UtilityCatalogue& u) {
         std::ofstream(u.dir() / "STAMPS.DAT", std::ios::app | std::ios::binary) << "PART";
       },
       {{K::PartRecord, 7}, {K::EntryCount, 7}, {K::SecondPageShort, 7}}},
      // Part records of the other files: completed with blanks, the memo
      // file's making room for it before the free memo record.
      {"MemoFileEndsInPartOfARecord",
       [](UtilityCatalogue& u) {
         std::ofstream(u.dir() / "STAMPS.MEM", std::ios::app | std::ios::binary) << "PART";
       },
       {{K::PartMemoRecord, 43}, {K::MemoPointer, 0}}},
      {"SecondPageFileEndsInPartOfARecord",
       [](UtilityCatalogue& u) { u.truncate("STAMPS.DA2", 5 * 174 + 10); },
       {{K::PartSecondPage, 6}}},
      {"IndexFileWithBytesPastItsLastBlock",
       [](UtilityCatalogue& u) {
         std::ofstream(u.dir() / "STAMPS02.NDX", std::ios::app | std::ios::binary)
             << std::string(100, 'x');
       },
       {{K::IndexTail, 0}}},
      // A save cut after its first write: record 7 holds the new entry, but
      // entry 6 and the header still end the chain at 6.
      {"SaveCutAfterTheNewRecord",
       [](UtilityCatalogue& u) {
         catalog::MainRecord r{testing_support::mainRecord({"AB7", "NORWAY", "3ORE"})};
         r.setPreviousEntry(6);
         r.setNextEntry(7);
         u.setMain(7, r.bytes);
       },
       {{K::ChainNext, 6},
        {K::LastEntry, 7},
        {K::EntryCount, 7},
        {K::SecondPageShort, 7},
        {K::KeyMissing, 7}}},
      {"KeyOfAChangedField",
       [](UtilityCatalogue& u) {
         base::Bytes r = u.main(1);
         base::putText(r, 0, 15, "BELGIUM");
         u.setMain(1, r);
       },
       {{K::KeyStale, 1}, {K::KeyMissing, 1}}},
      {"KeyForAnEntryThatDoesNotExist",
       [](UtilityCatalogue& u) { addKey(u, "STAMPS01", "ZZ      ", 77); },
       {{K::KeyStale, 77}}},
      {"KeyTwice",
       [](UtilityCatalogue& u) { addKey(u, "STAMPS03", "10C       ", 1); },
       {{K::KeyTwice, 1}}},
      {"IndexOfTheWrongKeyLength",
       [](UtilityCatalogue& u) {
         ndx::KeyIndex kit = kitIn(u.dir());
         ndx::CreateOptions c;
         c.keyLength = 12;
         c.keyExpression = "X";
         int h = 0;
         ASSERT_EQ(kit.open("STAMPS02", 2, h, nullptr, &c), 0);
         kit.close(h);
       },
       {{K::IndexLayout, 0}}},
      {"IndexThatIsNoIndex",
       [](UtilityCatalogue& u) {
         std::fstream f(u.dir() / "STAMPS03.NDX", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(512);
         f.write("\xff\xff\x00\x00", 4);  // the root leaf claims 65535 keys
       },
       {{K::IndexUnusable, 0}}},
      {"IndexTreeDamaged",
       [](UtilityCatalogue& u) {
         std::fstream f(u.dir() / "STAMPS01.NDX", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(512 + 4 + 8);
         f.write("ZZZ     ", 8);  // the first key of the leaf, now above the second
       },
       {{K::IndexTree, 0}}},
      // The first leaf passes the check and holds keys of no entry; a later
      // one fails it: the damage is the finding, not the keys read before.
      {"IndexTreeDamagedPastALeafOfStaleKeys",
       [](UtilityCatalogue& u) {
         for (int i = 10; i < 50; ++i)
           addKey(u, "STAMPS01", "ZZ" + std::to_string(i) + "    ", 100 + i);
         std::fstream f(u.dir() / "STAMPS01.NDX", std::ios::in | std::ios::out | std::ios::binary);
         auto number = [&f](std::uint32_t offset) {
           std::uint8_t b[4];
           f.seekg(offset);
           f.read(reinterpret_cast<char*>(b), 4);
           return base::getU32(b);
         };
         const std::uint32_t root = number(0);
         const std::uint32_t keys = number(root * 512);
         ASSERT_GT(keys, 0u) << "the keys fill more than one leaf";
         const std::uint32_t lastLeaf = number(root * 512 + 4 + keys * 16);  // 16-byte slots
         f.seekp(lastLeaf * 512 + 4 + 8);
         f.write("\x01", 1);  // its first key, now below the leaf before it
       },
       {{K::IndexTree, 0}}},
  };
  return table;
}

class DamagedCatalogue : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedCatalogue, GivesItsFindingAndARepairKeepsEveryEntryAndMemo) {
  const Damage& d = GetParam();
  UtilityCatalogue u;
  u.makeBase();
  d.apply(u);
  utility::WorkResult found = u.check();
  ASSERT_EQ(found.outcome, utility::Outcome::Done) << found.message;
  EXPECT_EQ(kindsOf(found.findings), d.expected) << joined(found.report);
  const auto before = u.entries();

  utility::WorkResult repaired = u.repair();
  ASSERT_EQ(repaired.outcome, utility::Outcome::Done) << repaired.message;
  EXPECT_TRUE(repaired.allWell()) << joined(repaired.report);
  EXPECT_TRUE(std::filesystem::is_directory(repaired.backupFolder));
  utility::WorkResult again = u.check();
  EXPECT_TRUE(again.allWell()) << joined(again.report);

  auto after = u.entries();
  for (auto& [n, view] : before) {
    ASSERT_TRUE(after.count(n)) << "entry " << n;
    EntryView expected = view;
    expected.status = utility::mendedStatus(view.status);
    EXPECT_EQ(after[n], expected) << "entry " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedCatalogue, ::testing::ValuesIn(damages()),
                         [](const auto& info) { return info.param.name; });

// A memo written 20,000,000 records into the memo file (as the memo command
// writes one for a link there) leaves a file of 1.3 GB that is nearly all
// hole: the repair's backup copies it as such, not as the zero bytes it
// reads as.
TEST(DamagedCatalogue, ABackupCopiesASparseMemoFileSparsely) {
  UtilityCatalogue u;
  u.makeBase();
  u.addMemo(3, 20000000, {"FAR OUT"});
  const std::uintmax_t size = u.size("STAMPS.MEM");
  ASSERT_GT(size, std::uintmax_t{1} << 30);
  utility::WorkResult r = u.repair();
  ASSERT_EQ(r.outcome, utility::Outcome::Done) << r.message;
  EXPECT_EQ(r.mended.count(FindingKind::MemoPointer), 1u) << joined(r.report);
  const std::filesystem::path copy = r.backupFolder / "STAMPS.MEM";
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(static_cast<std::uintmax_t>(st.st_size), size);
  EXPECT_LT(st.st_blocks * 512, 1 << 20) << "the copy takes the room of its data only";
  EXPECT_EQ(u.view(3).memo.front(), "FAR OUT");
}

// The bytes a part record has stay, and blanks (not zero bytes, which are no
// text the catalogue program ever writes there) complete it.
TEST(DamagedCatalogue, APartRecordIsCompletedWithBlanks) {
  UtilityCatalogue u;
  u.makeBase();
  std::ofstream(u.dir() / "STAMPS.MEM", std::ios::app | std::ios::binary) << "PART";
  u.truncate("STAMPS.DA2", 5 * 174 + 3);
  ASSERT_TRUE(u.repair().allWell());
  EXPECT_EQ(u.size("STAMPS.MEM"), 43u * 66);
  EXPECT_EQ(base::getText(u.program.record("STAMPS.MEM", 66, 43), 0, 66),
            "PART" + std::string(62, ' '));
  EXPECT_EQ(base::getText(testing_support::storedSecond(u.program, 6), 0, 174),
            "T6 " + std::string(171, ' '));
}

TEST(DamagedCatalogue, TheBaseCatalogueIsInOrder) {
  UtilityCatalogue u;
  u.makeBase();
  utility::WorkResult r = u.check();
  EXPECT_TRUE(r.allWell()) << joined(r.report);
  EXPECT_EQ(r.report.front(),
            "CHECK OF CATALOG STAMPS: 6 RECORDS (5 SAVED, 1 DELETED), LEVEL ADVANCED");
  EXPECT_EQ(r.report.back(), "NOTHING FOUND: THE CATALOG IS IN ORDER.");
}

}  // namespace
}  // namespace utility_test
