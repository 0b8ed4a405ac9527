// A catalogue folder for the tests of the utilities program's work: a base
// catalogue as the catalogue program leaves it (entries in a chain, second
// pages, memos, indexes on), ways to damage it byte by byte, and views of
// the entries and memos as a user reaches them, to show that a repair keeps
// every one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalog/header_file.h"
#include "catalog/memo_block.h"
#include "platform/file_system.h"
#include "platform/record_file.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"
#include "support/read_all.h"
#include "utility/check/check_work.h"
#include "utility/check/index_work.h"
#include "utility/check/repair_work.h"
#include "utility/exchange/export_work.h"
#include "utility/exchange/import_work.h"
#include "utility/exchange/summary_work.h"
#include "utility/work/caption_work.h"
#include "utility/work/work.h"

namespace utility_test {

using testing_support::CatalogueProgram;
using testing_support::MainFields;
using utility::FindingKind;

// (kind, entry) of every finding listed.
using FindingSet = std::set<std::pair<FindingKind, double>>;

inline FindingSet kindsOf(const utility::Findings& f) {
  FindingSet out;
  for (const auto& x : f.listed()) out.insert({x.kind, x.entry});
  return out;
}

// Every file of the folder (not its subfolders) with its bytes.
inline std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    out[e.path().filename().string()] = testing_support::readFile(e.path());
  }
  return out;
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// What a user sees of one entry: its fields, its status and its memo lines
// (trailing blanks and zero bytes dropped), through the entry's own link.
struct EntryView {
  base::Bytes mainText;    // the main record without links, memo link and status
  base::Bytes secondPage;  // the whole second-page record
  std::int16_t status = 0;
  std::vector<std::string> memo;
  friend bool operator==(const EntryView&, const EntryView&) = default;
};

class UtilityCatalogue {
 public:
  // A folder the catalogue program has started in once.
  UtilityCatalogue()
      : fs(program.dir(), [](std::string_view) -> std::optional<std::string> { return {}; }) {
    testing_support::storeFreshCatalogue(program);
  }

  CatalogueProgram program;
  platform::FileSystem fs;
  utility::WorkOptions options;

  const std::filesystem::path& dir() const { return program.dir(); }

  utility::WorkResult check() { return utility::checkCatalogue(fs, options); }
  utility::WorkResult repair() { return utility::repairCatalogue(fs, options); }
  utility::WorkResult rebuild() { return utility::rebuildIndexes(fs, options); }
  utility::WorkResult indexes(bool on) { return utility::switchIndexes(fs, on, options); }

  // Six entries at the Advanced level, chained, counted, with second pages;
  // entries 2 and 4 have memos (blocks at records 1 and 22); entry 5 is
  // deleted; the indexes are built and on.
  void makeBase() {
    std::vector<MainFields> fields = {
        {"AB1", "FRANCE", "10C", "1900", "SOWER", "1.50"},
        {"AB2", "GERMANY", "5PF", "1920", "EAGLE", "2.00"},
        {"", "FRANCE", "20C", "1901", "NO NUMBER", "0.50"},
        {"AB4", "ITALY", "", "1930", "KING", "3.00"},
        {"AB5", "SPAIN", "1P", "1940", "DELETED ONE", "4.00", 9},
        {"AB6", "GREECE WITH A LONG NAME", "1 DRACHMA", "1950", "OWL", "5.00"},
    };
    testing_support::storeEntries(program, fields, 3);
    for (std::uint32_t n = 1; n <= fields.size(); ++n)
      testing_support::storeSecond(
          program, n,
          testing_support::secondPageRecord({"T" + std::to_string(n), "MINT", "OG", "COMMENT"}));
    addMemo(2, 1, {"FIRST LINE OF TWO", "SECOND LINE OF TWO"});
    addMemo(4, 22, {"FOUR"});
    storeMemoPointer(43);
    ASSERT_EQ(indexes(true).outcome, utility::Outcome::Done);
  }

  void addMemo(std::uint32_t entry, std::uint32_t block, const std::vector<std::string>& lines) {
    base::Bytes r = main(entry);
    program.writeRecord(
        "STAMPS.MEM", 66, block,
        catalog::encodeBlockHeader(base::getText(r, 126, 8),
                                   catalog::entryWordOf(static_cast<float>(entry))));
    for (std::uint32_t i = 1; i <= 20; ++i)
      program.writeRecord("STAMPS.MEM", 66, block + i,
                          catalog::encodeMemoLine(i <= lines.size() ? lines[i - 1] : ""));
    base::putMbfSingle(r, 110, static_cast<float>(block));
    setMain(entry, r);
  }

  base::Bytes main(std::uint32_t n) const { return testing_support::storedMain(program, n); }
  void setMain(std::uint32_t n, const base::Bytes& r) { testing_support::storeMain(program, n, r); }
  void setMainFloat(std::uint32_t n, std::size_t offset, float v) {
    base::Bytes r = main(n);
    base::putMbfSingle(r, offset, v);
    setMain(n, r);
  }
  void setStatus(std::uint32_t n, std::int16_t s) {
    base::Bytes r = main(n);
    base::putWord(r, 134, s);
    setMain(n, r);
  }
  void storeMemoPointer(float n) {
    platform::RecordFile header;
    header.open(fs, "STAMPS.MDR", 17);
    catalog::storeMemoNextRecord(header, n);
  }
  void setIndexSwitch(bool on) {
    base::Bytes rec2(22, 0);
    base::putWord(rec2, 0, on ? 1 : 0);
    program.writeRecord("CATSETUP.SET", 22, 2, rec2);
  }
  void truncate(const std::string& name, std::uintmax_t bytes) {
    std::filesystem::resize_file(dir() / name, bytes);
  }
  std::uintmax_t size(const std::string& name) const {
    return std::filesystem::file_size(dir() / name);
  }

  // Every entry of the main file as a user reaches it.
  std::map<std::uint32_t, EntryView> entries() const {
    std::map<std::uint32_t, EntryView> out;
    const std::uint32_t records =
        static_cast<std::uint32_t>((size("STAMPS.DAT") + 135) / catalog::MainRecordLength);
    for (std::uint32_t n = 1; n <= records; ++n) out[n] = view(n);
    return out;
  }

  EntryView view(std::uint32_t n) const {
    EntryView v;
    base::Bytes r = main(n);
    v.status = base::getWord(r, 134);
    v.mainText = r;
    std::fill(v.mainText.begin() + 106, v.mainText.begin() + 118, 0);  // links, memo link
    std::fill(v.mainText.begin() + 134, v.mainText.end(), 0);          // status
    // Zero bytes show as blanks on the form: a record completed with blanks
    // looks the same.
    v.secondPage = testing_support::storedSecond(program, n);
    std::replace(v.secondPage.begin(), v.secondPage.end(), std::uint8_t{0}, std::uint8_t{' '});
    float block = base::getMbfSingle(r, 110);
    if (block >= 1 && block < 4e9f) {  // further out there is no record to hold text
      for (std::uint32_t i = 1; i <= 20; ++i) {
        std::string line = base::getText(
            program.record("STAMPS.MEM", 66, static_cast<std::uint32_t>(block) + i), 0, 66);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
        v.memo.push_back(line);
      }
    }
    // A block that holds no text (say, one past the end of the file) shows
    // as no memo at all.
    if (std::all_of(v.memo.begin(), v.memo.end(), [](const auto& l) { return l.empty(); }))
      v.memo.clear();
    return v;
  }
};

}  // namespace utility_test
