/*
 * Turns entry numbers held as floats into record numbers, moves whole records between memory and
 * the catalogue files, and links a new entry into the chain.
 */
#include "entries/record_access.h"

#include <cmath>

#include "shell/header_file.h"

namespace entries {

std::uint32_t recordNumberOf(float entryNumber) {
  if (!(entryNumber >= 0)) return 0;  // negative or NaN: the file layer refuses record 0
  // As a float this constant is 4294967296, so whatever passes is small enough for the cast.
  if (entryNumber >= 4294967295.0f) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(std::trunc(entryNumber));
}

MainRecord readMainRecord(shell::Context& ctx, float n) {
  return MainRecord{ctx.files.main.read(recordNumberOf(n))};
}

void writeMainRecord(shell::Context& ctx, float n, const MainRecord& r) {
  ctx.files.main.write(recordNumberOf(n), r.bytes);
}

SecondPageRecord readSecondPageRecord(shell::Context& ctx, float n) {
  return SecondPageRecord{ctx.files.secondPage.read(recordNumberOf(n))};
}

void writeSecondPageRecord(shell::Context& ctx, float n, const SecondPageRecord& r) {
  ctx.files.secondPage.write(recordNumberOf(n), r.bytes);
}

// With last 41 and n 42, record 41 gets next 42, and the returned record gets previous 41 and next
// 42. The caller must still write it.
MainRecord linkNewEntry(shell::Context& ctx, float n) {
  float last = ctx.state.lastEntryNumber;
  MainRecord previous = readMainRecord(ctx, last);
  previous.setNextEntry(n);
  writeMainRecord(ctx, last, previous);
  shell::storeLastEntry(ctx, n);
  MainRecord r = readMainRecord(ctx, n);
  r.setPreviousEntry(last);
  r.setNextEntry(n);
  // Changed after the file calls, so an exception from one of them leaves the old last entry in
  // the state.
  ctx.state.lastEntryNumber = n;
  return r;
}

}  // namespace entries
