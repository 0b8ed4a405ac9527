// Whole reads and writes on file descriptors, and the DOS error of a failed
// host call.
//
// Every call here retries when a signal cuts it short. A write that puts
// nothing down counts as a full disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Throws base::DosError with `dosNumber`.
[[noreturn]] void fail(int dosNumber);
// Throws base::DosError with the DOS number of the current errno.
[[noreturn]] void failWithErrno();

// Writes all `size` bytes at the file position; DosError when it cannot.
void writeAll(int fd, const void* data, std::size_t size);
// Writes all `size` bytes at `offset`; DosError when it cannot.
void writeAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset);
// Reads up to `size` bytes at `offset`, fewer only where the file ends;
// returns how many. DosError when the read fails.
std::size_t readAllAt(int fd, void* data, std::size_t size, std::uint64_t offset);

}  // namespace platform
