// The two record formats of an entry: the main record (DAT file, 136 bytes)
// and the second-page record (DA2 file, 174 bytes). Entry n is record n of
// both. Layouts are binding to the byte: the utilities program shares them.
//
// Main record:
//   offset width field           encoding
//   0      15    country         text
//   15     15    denomination    text
//   30     6     year            text
//   36     60    description     text
//   96     10    reserved        never set, never read
//   106    4     nextEntry       MBF single   chain of entries, forward
//   110    4     memoBlockStart  MBF single   first memo record; below 1: none
//   114    4     previousEntry   MBF single   chain of entries, backward
//   118    8     value           text         as typed
//   126    8     catalogNumber   text         as typed
//   134    2     status          word         2 Saved, 9 Deleted, 0 Empty
//
// Second-page record (fields not in screen order):
//   0      10    type            text
//   10     20    reserved
//   30     10    condition       text
//   40     10    gumCondition    text
//   50     60    comment         text
//   110    20    stored          text         storage place
//   130    8     quantity        text
//   138    8     cost            text
//   146    20    sold            text
//   166    2     secondPageStatus word        always written as 2
//   168    6     yearPurchased   text
//
// Records are read whole, changed field by field and written back whole, so
// bytes this program does not set keep their values.
//
// Status words: 2 Saved, 9 Deleted, 0 Empty. Readers classify them by ranges:
// the form shows "no information" for values below 1 or above 10; the search
// for a free entry number passes over 1 to 12 as taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/bytes.h"

namespace catalog {

inline constexpr std::size_t MainRecordLength = 136;
inline constexpr std::size_t SecondPageRecordLength = 174;

enum class Status : std::int16_t { Empty = 0, Saved = 2, Deleted = 9 };

// A text field of a record: where it lies and how wide it is.
struct TextField {
  std::size_t offset;
  std::size_t width;
};

namespace mainfield {
inline constexpr TextField country{0, 15};
inline constexpr TextField denomination{15, 15};
inline constexpr TextField year{30, 6};
inline constexpr TextField description{36, 60};
inline constexpr TextField value{118, 8};
inline constexpr TextField catalogNumber{126, 8};
inline constexpr std::size_t nextEntry = 106;
inline constexpr std::size_t memoBlockStart = 110;
inline constexpr std::size_t previousEntry = 114;
inline constexpr std::size_t status = 134;
}  // namespace mainfield

namespace secondfield {
inline constexpr TextField type{0, 10};
inline constexpr TextField condition{30, 10};
inline constexpr TextField gumCondition{40, 10};
inline constexpr TextField comment{50, 60};
inline constexpr TextField stored{110, 20};
inline constexpr TextField quantity{130, 8};
inline constexpr TextField cost{138, 8};
inline constexpr TextField sold{146, 20};
inline constexpr std::size_t secondPageStatus = 166;
inline constexpr TextField yearPurchased{168, 6};
}  // namespace secondfield

inline std::string getField(base::ByteView r, TextField f) {
  return base::getText(r, f.offset, f.width);
}
inline void setField(base::MutableBytes r, TextField f, const std::string& text) {
  base::putText(r, f.offset, f.width, text);
}

// The main record, as read; changes touch only the fields set.
struct MainRecord {
  base::Bytes bytes = base::Bytes(MainRecordLength, 0);

  std::string get(TextField f) const { return getField(bytes, f); }
  void set(TextField f, const std::string& text) { setField(bytes, f, text); }
  std::int16_t status() const { return base::getWord(bytes, mainfield::status); }
  void setStatus(std::int16_t s) { base::putWord(bytes, mainfield::status, s); }
  float nextEntry() const { return base::getMbfSingle(bytes, mainfield::nextEntry); }
  void setNextEntry(float n) { base::putMbfSingle(bytes, mainfield::nextEntry, n); }
  float previousEntry() const { return base::getMbfSingle(bytes, mainfield::previousEntry); }
  void setPreviousEntry(float n) { base::putMbfSingle(bytes, mainfield::previousEntry, n); }
  float memoBlockStart() const { return base::getMbfSingle(bytes, mainfield::memoBlockStart); }
  void setMemoBlockStart(float n) { base::putMbfSingle(bytes, mainfield::memoBlockStart, n); }
};

struct SecondPageRecord {
  base::Bytes bytes = base::Bytes(SecondPageRecordLength, 0);

  std::string get(TextField f) const { return getField(bytes, f); }
  void set(TextField f, const std::string& text) { setField(bytes, f, text); }
  std::int16_t secondPageStatus() const {
    return base::getWord(bytes, secondfield::secondPageStatus);
  }
  void setSecondPageStatus(std::int16_t s) {
    base::putWord(bytes, secondfield::secondPageStatus, s);
  }
};

// How the readers classify a status word.
inline bool isDeleted(std::int16_t s) { return s == 9; }
// The form: any value from 1 to 10 other than 9 holds information.
inline bool formShowsNoInformation(std::int16_t s) { return s < 1 || s > 10; }
// The new-entry screen's search for a free number: 1 to 12 are taken.
inline bool isTaken(std::int16_t s) { return s >= 1 && s <= 12; }

}  // namespace catalog
