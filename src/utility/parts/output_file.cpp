/*
 * Gathers output text in memory and passes it to the replacement file in blocks, the last one at
 * commit.
 */
#include "utility/parts/output_file.h"

namespace utility {

OutputFile::OutputFile(const std::filesystem::path& target, platform::TargetLinks links)
    : file_(target, links) {
  // The spare quarter lets an append of up to 256 KiB cross the flush size without reallocating.
  buffer_.reserve(FlushBytes + FlushBytes / 4);
}

OutputFile::OutputFile(platform::ReplacementFile::StandardOutput s) : file_(s) {
  buffer_.reserve(FlushBytes + FlushBytes / 4);
}

void OutputFile::flush() {
  file_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void OutputFile::commit() {
  flush();
  file_.commit(false);
}

}  // namespace utility
