#include "catalog/record_access.h"

#include "catalog/header_file.h"

namespace catalog {

std::uint32_t recordNumberOf(float entryNumber) {
  if (!(entryNumber >= 0)) return 0;  // negative or NaN: the file layer refuses record 0
  if (entryNumber >= 4294967295.0f) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(entryNumber);  // the conversion cuts the fraction
}

MainRecord readMainRecord(platform::RecordFile& main, float n) {
  return MainRecord{main.read(recordNumberOf(n))};
}

void writeMainRecord(platform::RecordFile& main, float n, const MainRecord& r) {
  main.write(recordNumberOf(n), r.bytes);
}

SecondPageRecord readSecondPageRecord(platform::RecordFile& secondPage, float n) {
  return SecondPageRecord{secondPage.read(recordNumberOf(n))};
}

void writeSecondPageRecord(platform::RecordFile& secondPage, float n, const SecondPageRecord& r) {
  secondPage.write(recordNumberOf(n), r.bytes);
}

MainRecord linkNewEntry(Catalog& catalog, float& lastEntryNumber, float n) {
  const float last = lastEntryNumber;
  MainRecord previous = readMainRecord(catalog.main(), last);
  previous.setNextEntry(n);
  writeMainRecord(catalog.main(), last, previous);
  storeLastEntry(catalog.openHeader(), n);
  MainRecord r = readMainRecord(catalog.main(), n);
  r.setPreviousEntry(last);
  r.setNextEntry(n);
  lastEntryNumber = n;
  return r;
}

}  // namespace catalog
