// CatalogFiles: the record files the program keeps open, and the rule that
// the settings file and the catalogue header file are never open together.
#pragma once

#include <cstddef>

#include "platform/file_system.h"
#include "platform/record_file.h"

namespace shell {

inline constexpr std::size_t SettingsRecordLength = 22;
inline constexpr std::size_t HeaderRecordLength = 17;
inline constexpr std::size_t MainRecordLength = 136;
inline constexpr std::size_t SecondPageRecordLength = 174;
inline constexpr std::size_t MemoRecordLength = 66;
inline constexpr const char* SettingsFileName = "CATSETUP.SET";

struct CatalogFiles {
  platform::RecordFile settings;
  platform::RecordFile header;
  platform::RecordFile main;
  platform::RecordFile secondPage;
  platform::RecordFile memo;

  // Opening either of these closes the other and an earlier opening of itself.
  void openSettings(platform::FileSystem& fs);
  void openHeader(platform::FileSystem& fs, const std::string& headerFile);
  void closeAll() noexcept;
};

}  // namespace shell
