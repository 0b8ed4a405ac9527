// Entry records for scenario tests: building main and second-page records
// with chosen fields, reading the fields of stored ones, and preparing the
// catalogue header (count, level, last entry, captions) the way the program
// and the utilities program leave it on disk.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "catalog/records.h"
#include "support/test_program.h"

namespace testing_support {

// The six text fields of a main record and its status word.
// Fields left out of an initializer are empty.
struct MainFields {
  std::string catalogNumber{};
  std::string country{};
  std::string denomination{};
  std::string year{};
  std::string description{};
  std::string value{};
  std::int16_t status = 2;
};

// A main record with the given fields blank-padded; every other byte zero.
inline base::Bytes mainRecord(const MainFields& f) {
  namespace m = catalog::mainfield;
  catalog::MainRecord r;
  r.set(m::catalogNumber, f.catalogNumber);
  r.set(m::country, f.country);
  r.set(m::denomination, f.denomination);
  r.set(m::year, f.year);
  r.set(m::description, f.description);
  r.set(m::value, f.value);
  r.setStatus(f.status);
  return r.bytes;
}

// The nine text fields of a second-page record, in screen order; fields left
// out of an initializer are empty.
struct SecondFields {
  std::string type{}, condition{}, gumCondition{}, comment{}, stored{}, yearPurchased{}, quantity{},
      cost{}, sold{};
};

inline base::Bytes secondPageRecord(const SecondFields& f) {
  namespace s = catalog::secondfield;
  catalog::SecondPageRecord r;
  r.set(s::type, f.type);
  r.set(s::condition, f.condition);
  r.set(s::gumCondition, f.gumCondition);
  r.set(s::comment, f.comment);
  r.set(s::stored, f.stored);
  r.set(s::yearPurchased, f.yearPurchased);
  r.set(s::quantity, f.quantity);
  r.set(s::cost, f.cost);
  r.set(s::sold, f.sold);
  r.setSecondPageStatus(2);
  return r.bytes;
}

inline std::string field(const base::Bytes& record, catalog::TextField f) {
  return base::getText(record, f.offset, f.width);
}

// A text padded with blanks to `width`, as a stored field reads.
inline std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

inline base::Bytes storedMain(const TestProgram& p, std::uint32_t n) {
  return p.record("STAMPS.DAT", catalog::MainRecordLength, n);
}
inline base::Bytes storedSecond(const TestProgram& p, std::uint32_t n) {
  return p.record("STAMPS.DA2", catalog::SecondPageRecordLength, n);
}
inline void storeMain(TestProgram& p, std::uint32_t n, const base::Bytes& r) {
  p.writeRecord("STAMPS.DAT", catalog::MainRecordLength, n, r);
}
inline void storeSecond(TestProgram& p, std::uint32_t n, const base::Bytes& r) {
  p.writeRecord("STAMPS.DA2", catalog::SecondPageRecordLength, n, r);
}

inline base::Bytes headerRecord(const TestProgram& p, std::uint32_t k) {
  return p.record("STAMPS.MDR", 17, k);
}

// Header record 1: the level word and the entry count.
inline void storeCountAndLevel(TestProgram& p, double count, std::int16_t level = 1) {
  base::Bytes r = headerRecord(p, 1);
  base::putWord(r, 0, level);
  base::putMbfDouble(r, 2, count);
  p.writeRecord("STAMPS.MDR", 17, 1, r);
}

// Header record 5: the last entry of the chain, as the program writes it.
inline void storeLastEntry(TestProgram& p, float n) {
  base::Bytes r = headerRecord(p, 5);
  base::putMbfSingle(r, 2, n);
  base::putText(r, 6, 4, "    ");
  p.writeRecord("STAMPS.MDR", 17, 5, r);
}

// A caption record (header records 2 and 7-15) holding `text`.
inline void storeCaption(TestProgram& p, std::uint32_t record, const std::string& text) {
  base::Bytes r(17, 0);
  base::putText(r, 0, 14, text);
  p.writeRecord("STAMPS.MDR", 17, record, r);
}

// The files the catalogue program's first start leaves in an empty folder:
// its settings file, the header file and the main file, all empty. The
// utilities program works only on a folder that holds them.
inline void storeFreshCatalogue(TestProgram& p) {
  for (const char* name : {"CATSETUP.SET", "STAMPS.MDR", "STAMPS.DAT"})
    if (!p.exists(name)) std::ofstream(p.dir() / name, std::ios::binary);
}

// Entries 1..fields.size() stored as saved by earlier runs, chained in order,
// with the count and the last entry in the header.
inline void storeEntries(TestProgram& p, const std::vector<MainFields>& fields,
                         std::int16_t level = 1) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    auto n = static_cast<float>(i + 1);
    catalog::MainRecord r{mainRecord(fields[i])};
    r.setPreviousEntry(i == 0 ? 1 : n - 1);
    r.setNextEntry(i + 1 == fields.size() ? n : n + 1);
    storeMain(p, static_cast<std::uint32_t>(i + 1), r.bytes);
  }
  storeCountAndLevel(p, static_cast<double>(fields.size()), level);
  storeLastEntry(p, static_cast<float>(fields.size()));
}

// Entries numbered 1..count whose catalogue numbers are "C1", "C2", ... and
// countries "LAND1", "LAND2", ...
inline std::vector<MainFields> numberedEntries(int count) {
  std::vector<MainFields> out;
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(i);
    out.push_back({"C" + n, "LAND" + n, "D" + n, "19" + n, "DESCRIPTION " + n, n + ".00"});
  }
  return out;
}

// Byte strings of the form's drawing characters (code page 437).
inline const std::string OpenMark = "\x11";
inline const std::string CloseMark = "\x10";
inline std::string fillers(std::size_t n) { return std::string(n, '\xB1'); }
inline std::string bars(std::size_t n) { return std::string(n, '\xB2'); }

// " ENTRY: " with n right-aligned in 10 columns, as row 1, column 60 shows it.
inline std::string entryLine(const std::string& number) {
  return " ENTRY: " + std::string(10 - number.size(), ' ') + number;
}

}  // namespace testing_support
