#include "catalog/record_access.h"

#include <cmath>

namespace catalog {

std::uint32_t recordNumberOf(float entryNumber) {
  // Negative, NaN or beyond the exact numbers: the file layer refuses record 0.
  if (!(entryNumber >= 0) || entryNumber > MaxEntryNumber) return 0;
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

}  // namespace catalog
