/*
 * Serves blocks from one buffer per tree level and goes to the file only when the wanted block is
 * outside that level's last run.
 */
#include "index/ndx_block_runs.h"

#include <unistd.h>

#include <cerrno>

#include "index/ndx_format.h"

namespace ndx {

bool BlockRuns::read(std::uint32_t block, std::size_t level, const std::uint8_t*& data,
                     int& error) {
  if (level >= levels_.size()) levels_.resize(level + 1);
  Level& at = levels_[level];
  if (block >= at.first && block - at.first < at.count) {
    data = at.bytes.data() + std::size_t{block - at.first} * BlockSize;
    return true;
  }
  const std::uint32_t left = block < blockCount_ ? blockCount_ - block : 1;
  const ReadAhead::Run run = at.ahead.plan(block, 1, left);
  at.bytes.resize(std::size_t{run.count} * BlockSize);
  // The old run is gone from here on, so a failed read must leave nothing to match.
  at.count = 0;
  ssize_t got;
  do {
    got = pread(fd_, at.bytes.data(), at.bytes.size(), static_cast<off_t>(run.first) * BlockSize);
  } while (got < 0 && errno == EINTR);
  error = got < 0 ? errno : 0;
  if (got < static_cast<ssize_t>(BlockSize)) return false;
  at.first = run.first;
  // A run cut short by the file's end counts whole blocks only: 1300 bytes give 2.
  at.count = static_cast<std::uint32_t>(static_cast<std::size_t>(got) / BlockSize);
  data = at.bytes.data();
  return true;
}

}  // namespace ndx
