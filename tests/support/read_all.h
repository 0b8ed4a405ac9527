// Whole-file reads for tests, in one go: reading through a character
// iterator costs seconds on index-sized files in unoptimised test code.
// A file or stream that cannot be read gives nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// The rest of a stream.
inline std::string readAll(std::istream& in) {
  std::ostringstream out;
  if (in) out << in.rdbuf();
  return out.str();
}

// A file's bytes as text.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return readAll(in);
}

// A file's bytes.
inline std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
  const std::string all = readFile(path);
  return std::vector<std::uint8_t>(all.begin(), all.end());
}

}  // namespace testing_support
