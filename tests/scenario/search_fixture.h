// Helpers for the scenario tests of the search screen: typing criteria and
// choosing devices as a user does, and reading the printer's output and the
// report file as bytes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "catalog/entry_keys.h"
#include "index/key_index.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"
#include "support/index_contents.h"
#include "support/screen_dump.h"

namespace search_test {

using namespace testing_support;

// Keys that type the first-page criteria, from the catalogue number down:
// each text, then Enter to the next field (six Enters bring the cursor back).
inline std::string criteria(const std::vector<std::string>& texts) {
  std::string keys;
  for (std::size_t i = 0; i < 6; ++i) keys += (i < texts.size() ? texts[i] : "") + "<Enter>";
  return keys;
}

// The country criterion alone.
inline std::string country(const std::string& text) { return criteria({"", text}); }

// F2 pressed `presses` times: 1 CONTINUOUS, 2 SINGLE, 3 DISK, 4 LINE - CP, 5 LINE - DSK.
inline std::string device(int presses) {
  std::string keys;
  for (int i = 0; i < presses; ++i) keys += "<F2>";
  return keys;
}
inline constexpr int Continuous = 1, Single = 2, Disk = 3, LineCp = 4, LineDsk = 5;

// Lines joined as a report holds them: each ended by CR LF.
inline std::string lines(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& t : texts) out += t + "\r\n";
  return out;
}
inline const std::string FormFeed = "\f\r\n";

inline std::string fileText(const TestProgram& p, const std::string& name) {
  base::Bytes b = p.fileBytes(name);
  return std::string(b.begin(), b.end());
}
inline std::string printed(const TestProgram& p) { return fileText(p, "PRINTER.OUT"); }
inline std::string report(const TestProgram& p) { return fileText(p, "STAMPS.DOC"); }

// The first-page lines of an entry's block as numberedEntries(n) stores it
// ("C<n>", "LAND<n>", "D<n>", "19<n>", "DESCRIPTION <n>", "<n>.00").
inline std::vector<std::string> numberedBlock(int n) {
  const std::string k = std::to_string(n);
  return {"    ENTRY #:  " + k + " ",
          "      CATALOG #: " + padded("C" + k, 8) + "    YEAR: " + padded("19" + k, 6),
          "      COUNTRY: " + padded("LAND" + k, 15) + padded("D" + k, 15),
          "      DESCRIPTION: " + padded("DESCRIPTION " + k, 60),
          "      VALUE: " + padded(k + ".00", 8)};
}
inline const std::string Separator(79, '-');

// The index switch on in the settings file.
inline void turnIndexSwitchOn(TestProgram& p) {
  base::Bytes rec2(22, 0);
  base::putWord(rec2, 0, 1);
  p.writeRecord("CATSETUP.SET", 22, 2, rec2);
}

// The catalogue's three index files and the index switch on in the settings.
inline void makeIndexes(CatalogueProgram& p) {
  ndx::KeyIndex kit([&p](const std::string& name) { return p.dir() / name; });
  const char* names[] = {"STAMPS01", "STAMPS02", "STAMPS03"};
  const int lengths[] = {8, 10, 10};
  for (int i = 0; i < 3; ++i) {
    ndx::CreateOptions create;
    create.keyExpression = "KEY" + std::to_string(i + 1);
    create.keyLength = lengths[i];
    int handle = 0;
    ASSERT_EQ(kit.open(names[i], 1, handle, nullptr, &create), 0);
    kit.close(handle);
  }
  turnIndexSwitchOn(p);
}

// The three index files holding the keys of `entries` (entry i + 1 for
// entries[i]), added in entry order as saves add them (blank keys left out),
// and the index switch on.
inline void indexEntries(CatalogueProgram& p, const std::vector<MainFields>& entries) {
  makeIndexes(p);
  ndx::KeyIndex kit([&p](const std::string& name) { return p.dir() / name; });
  const char* names[] = {"STAMPS01", "STAMPS02", "STAMPS03"};
  for (catalog::IndexKind k : catalog::allIndexes) {
    int handle = 0;
    ASSERT_EQ(kit.open(names[catalog::indexSlot(k)], 0, handle), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const MainFields& f = entries[i];
      const std::string key = catalog::indexKey({f.catalogNumber, f.country, f.denomination}, k);
      if (catalog::isIndexedKey(key)) {
        ASSERT_EQ(kit.addKey(handle, key, double(i + 1)), 0);
      }
    }
    kit.close(handle);
  }
}

// Block n of an index file, as stored (512 bytes at n * 512).
inline base::Bytes ndxBlock(const TestProgram& p, const std::string& file, std::uint32_t n) {
  return p.record(file, ndx::BlockSize, n + 1);
}
inline void storeNdxBlock(TestProgram& p, const std::string& file, std::uint32_t n,
                          const base::Bytes& block) {
  p.writeRecord(file, ndx::BlockSize, n + 1, block);
}

// Every entry of an index file in key order: key and record number.
inline testing_support::IndexEntries indexContents(const TestProgram& p, const std::string& file) {
  auto entries = testing_support::readIndexFile(p.dir(), file);
  EXPECT_TRUE(entries) << file << " does not open";
  return entries.value_or(testing_support::IndexEntries{});
}

}  // namespace search_test
