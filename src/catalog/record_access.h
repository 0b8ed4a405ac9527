// Reading and writing entry records.
//
// Entry numbers are whole numbers held as floats; a fractional part is cut.
// A float holds every whole number up to MaxEntryNumber exactly and not the
// one after it, so larger entry numbers have no record: their record number
// is 0, which the file layer refuses (DosError 63), as it does record
// numbers below 1. Other failures are the file layer's DosErrors.
#pragma once

#include <cstdint>

#include "catalog/records.h"
#include "platform/record_file.h"

namespace catalog {

inline constexpr float MaxEntryNumber = 16777216.0f;
// The highest number a new entry may get: the number after it, where the
// new-entry screen goes on and from which leaving it stores the entry count,
// must still be exact.
inline constexpr float MaxNewEntryNumber = MaxEntryNumber - 1;

// The record number of an entry number: the whole part; 0 (refused by the
// file layer) for negative numbers, NaN and numbers above MaxEntryNumber.
std::uint32_t recordNumberOf(float entryNumber);

MainRecord readMainRecord(platform::RecordFile& main, float n);
// Main record n where the file object holds it, without a copy: for the
// test of each record of a scan; valid until the next call on `main`.
inline base::ByteView viewMainRecord(platform::RecordFile& main, float n) {
  return main.view(recordNumberOf(n));
}
void writeMainRecord(platform::RecordFile& main, float n, const MainRecord& r);
SecondPageRecord readSecondPageRecord(platform::RecordFile& secondPage, float n);
inline base::ByteView viewSecondPageRecord(platform::RecordFile& secondPage, float n) {
  return secondPage.view(recordNumberOf(n));
}
void writeSecondPageRecord(platform::RecordFile& secondPage, float n, const SecondPageRecord& r);

}  // namespace catalog
