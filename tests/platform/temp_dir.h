// Test helpers for the platform layer: the temporary folder, a fixed
// environment, and whole-file reads and writes.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/environment.h"
#include "support/read_all.h"
#include "support/temp_dir.h"

namespace platform_test {

using testing_support::readFile;
using testing_support::TempDir;

// An environment holding exactly `vars`.
inline platform::EnvLookup envOf(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    const auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace platform_test
