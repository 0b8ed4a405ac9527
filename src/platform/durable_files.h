// Whole-file steps that must survive a crash: copying a file to a new one,
// flushing a file or a folder to the disk, and putting a finished file in
// place of another by rename.
//
// A rename within one folder replaces the target in one step: a reader sees
// the old file or the new one, never a mixture. Flushing the new file before
// the rename and the folder after it makes the change last through a power
// failure too. Failures raise the DosError of their errno.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace platform {

// Flushes the file's data to the disk.
void syncFile(const std::filesystem::path& file);
// Flushes a folder's entries (names created, renamed or removed) to the disk.
void syncFolder(const std::filesystem::path& folder);

// Renames `from` over `to` (same folder) and flushes the folder.
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies `from` to the new file `to` (DosError 75 when something is there
// already) in chunks, written at a fresh name beside `to`,
// flushed and renamed into place (replacement_file.h; a link at `to` is
// replaced, not followed). The holes of a sparse file stay holes, so the
// copy takes no more room than the original. `onChunk` is told how far the
// copy has come (a file offset) after each chunk and may return false to
// stop, in which case nothing is left at `to` and the call returns false.
bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              const std::function<bool(std::uint64_t copied)>& onChunk = {});

class ReplacementFile;
// Copies the first `length` bytes of the open file `in` into `out` at the
// same offsets, leaving holes holes, and sets the length of `out` to
// `length` (what lies past the end of `in` reads as zero bytes). `onChunk`
// as for copyFile: false when it stopped the copy.
bool copyLeadingBytes(int in, ReplacementFile& out, std::uint64_t length,
                      const std::function<bool(std::uint64_t copied)>& onChunk = {});

}  // namespace platform
