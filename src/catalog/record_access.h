// Reading and writing entry records, and linking a new entry into the chain.
//
// Entry numbers are whole numbers held as floats; a fractional part is cut.
// Record numbers below 1 raise DosError 63 from the file layer; failures are
// the file layer's DosErrors.
#pragma once

#include <cstdint>

#include "catalog/catalog.h"
#include "catalog/records.h"
#include "platform/record_file.h"

namespace catalog {

// The record number of an entry number: the whole part; 0 (refused by the
// file layer) for negative numbers and NaN; the largest record number for
// numbers beyond it.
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

// Links new entry n into the chain of entries: the previous last entry
// (`lastEntryNumber`) points forward to n, header record 5 names n (the
// header file is opened again), and record n (read back, so a record a memo
// save already wrote is kept) points back to the previous last entry and
// forward to itself; `lastEntryNumber` becomes n. Returns record n as read
// and linked, not yet written.
MainRecord linkNewEntry(Catalog& catalog, float& lastEntryNumber, float n);

}  // namespace catalog
