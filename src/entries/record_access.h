// Reading and writing entry records through the open catalogue files.
//
// Entry numbers are whole numbers held as floats; a fractional part is cut.
// Record numbers below 1 raise DosError 63 from the file layer.
#pragma once

#include "entries/records.h"
#include "shell/context.h"

namespace entries {

std::uint32_t recordNumberOf(float entryNumber);

MainRecord readMainRecord(shell::Context& ctx, float n);
void writeMainRecord(shell::Context& ctx, float n, const MainRecord& r);
SecondPageRecord readSecondPageRecord(shell::Context& ctx, float n);
void writeSecondPageRecord(shell::Context& ctx, float n, const SecondPageRecord& r);

// Links new entry n into the chain of entries: the previous last entry points
// forward to n, header record 5 names n, and record n (read back, so a record
// a memo save already wrote is kept) points back to the previous last entry
// and forward to itself. Returns record n as read and linked, not yet written.
MainRecord linkNewEntry(shell::Context& ctx, float n);

}  // namespace entries
