/*
 * Reads the settings records into a Settings value and writes changes back. Reading corrects
 * stored values through checkColours and catalogNameFromField; the store functions write colours
 * as given, without that check. Colours and catalogue name share one record, so each store reads
 * it afresh and changes only its own bytes.
 */
#include "catalog/settings_file.h"

#include "base/bytes.h"
#include "catalog/file_names.h"

namespace catalog {

Colours checkColours(int f, int b) {
  // The foreground is compared with the background as stored, before that is corrected: words 0
  // and 0 give 7 on 0.
  if (b == f || f < 1 || f > 30) f = 7;
  if (b < 0 || b > 30) b = 0;
  return Colours{f, b, f == 15 ? 14 : f};
}

std::string catalogNameFromField(std::string_view field) {
  // The cast keeps bytes from 128 up from counting as negative where char is signed, which would
  // select the default name.
  if (field.empty() || static_cast<unsigned char>(field[0]) < '0')
    return std::string(DefaultCatalogFileName);
  std::string name(field);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

Settings readSettings(platform::RecordFile& file) {
  Settings out;
  base::Bytes second = file.read(settings::IndexRecord);
  out.indexOn = base::getWord(second, settings::IndexFlagOffset) == 1;
  base::Bytes first = file.read(settings::ColourRecord);
  out.catalogFileName =
      catalogNameFromField(base::getText(first, settings::NameOffset, settings::NameWidth));
  out.colours = checkColours(base::getWord(first, settings::ForegroundOffset),
                             base::getWord(first, settings::BackgroundOffset));
  return out;
}

Colours toggledColours(int foregroundInUse) {
  // Any foreground other than 7 leads back to 7, so repeated toggling alternates between the two
  // pairs.
  return foregroundInUse == 7 ? Colours{15, 1, 14} : Colours{7, 0, 7};
}

void storeColours(platform::RecordFile& file, int foreground, int background) {
  base::Bytes record = file.read(settings::ColourRecord);
  base::putWord(record, settings::ForegroundOffset, static_cast<std::int16_t>(foreground));
  base::putWord(record, settings::BackgroundOffset, static_cast<std::int16_t>(background));
  file.write(settings::ColourRecord, record);
}

void storeCatalogName(platform::RecordFile& file, std::string_view name) {
  base::Bytes record = file.read(settings::ColourRecord);
  base::putText(record, settings::NameOffset, settings::NameWidth, name);
  file.write(settings::ColourRecord, record);
}

void storeIndexFlag(platform::RecordFile& file, bool on) {
  base::Bytes record = file.read(settings::IndexRecord);
  base::putWord(record, settings::IndexFlagOffset, on ? 1 : 0);
  file.write(settings::IndexRecord, record);
}

}  // namespace catalog
