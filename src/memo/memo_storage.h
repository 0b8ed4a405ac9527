// Memo storage: the 20 lines of an entry's memo block in the memo file.
//
// A block is 21 records of the memo file from its first record B: the block
// header at B and lines 1 to 20 at B+1 to B+20 (the format is in
// catalog/memo_block.h). The functions take the open memo file; its failures
// are the file layer's DosErrors.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/text_lines.h"
#include "platform/record_file.h"

namespace memo {

// The record number of a block start B held as a float: its whole part.
// Raises DosError 63 (bad record number) when B is below 1 or the block
// would end beyond the last record number.
std::uint32_t blockRecord(float blockStart);

// Lines 1 to 20 of the block at `block` (from blockRecord): each the whole
// 66-byte record, trailing blanks included, whatever its bytes; a record
// beyond the end of the file is an empty line, so an allocated block never
// written reads as empty lines, and a record cut short by the end of the file
// reads as its bytes and zeros after them.
console::TextLines loadMemoLines(platform::RecordFile& memoFile, std::uint32_t block);

// Writes lines 1 to 20 (each cut or blank-filled to 66 bytes; missing lines
// blank) to records block+1 to block+20, then the block header: the
// catalogue number (blank-filled to 64) and the entry number's word.
void saveMemoBlock(platform::RecordFile& memoFile, std::uint32_t block,
                   const console::TextLines& lines, std::string_view catalogNumber,
                   float entryNumber);

}  // namespace memo
