// Catalogues for the tests of the utilities program's command line, written
// byte by byte, so a test needs no other program to make one.
#pragma once

#include <fstream>
#include <string>

namespace e2e {

// The files the catalogue program's first start leaves: empty ones.
inline void storeFreshCatalogue(const std::string& dir) {
  for (const char* name : {"/CATSETUP.SET", "/STAMPS.MDR", "/STAMPS.DAT"})
    std::ofstream(dir + name, std::ios::binary);
}

// Record 1 of a new catalogue: one saved entry, chained to itself, and a
// header that counts `count` entries (1 or 2; 2 is a fault the check finds
// and the repair mends); the settings file empty, as the catalogue
// program's first start leaves it (the catalogue STAMPS, indexes off).
inline void storeOneEntry(const std::string& dir, double count) {
  storeFreshCatalogue(dir);
  std::string record(136, ' ');
  record.replace(0, 6, "FRANCE");
  record.replace(106, 4, std::string("\0\0\0\x81", 4));  // next entry 1
  record.replace(110, 4, std::string(4, '\0'));
  record.replace(114, 4, std::string("\0\0\0\x81", 4));  // previous entry 1
  record.replace(134, 2, std::string("\x02\0", 2));
  std::ofstream(dir + "/STAMPS.DAT", std::ios::binary) << record;
  std::string header(17 * 5, '\0');
  header[17 * 0 + 9] = static_cast<char>(count == 1 ? 0x81 : 0x82);  // MBF double 1 or 2
  header.replace(17 * 4 + 2, 8, std::string("\0\0\0\x81    ", 8));   // last entry 1
  std::ofstream(dir + "/STAMPS.MDR", std::ios::binary) << header;
}

}  // namespace e2e
