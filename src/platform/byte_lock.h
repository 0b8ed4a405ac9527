// The range of one byte of a file as a record lock names it: the catalogue
// program marks its main file in use on byte 0 and holds byte 1 while it
// saves (file_lock.h, save_lock.h), apart from the whole-file lock of work
// that writes.
#pragma once

#include <fcntl.h>

#include <cstdint>

namespace platform {

inline struct flock byteRange(short type, off_t byte) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  return range;
}

}  // namespace platform
