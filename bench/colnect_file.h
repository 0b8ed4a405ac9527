// A large file in the form of Colnect's stamp list, for bench-csv: two lines
// of notes, the header row of its 38 columns, the rows, and the closing
// line. Every other row is filled as Colnect fills a stamp of its catalogue
// (most columns without a field of the catalogue hold a short text, so the
// entry gets a memo whose short lines are joined; texts are cut, a date
// gives a year, an amount is rewritten); the others, as a collector enters
// a stamp of their own, only in columns with a field. A catalogue holds at
// most 798,915 memos (a memo's first record is a single-precision number of
// at most 16,777,216, and a memo takes 21 records), so a million rows each
// needing a memo cannot be imported at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace bench {

inline void writeColnectFile(const std::filesystem::path& file, std::uint32_t rows) {
  static const char* countries[] = {"France",  "Germany",
                                    "Italy",   "Spain",
                                    "Austria", "United Kingdom of Great Britain & Ireland",
                                    "Sweden",  "Norway",
                                    "Denmark", "Österreich"};
  static const char* themes[] = {"Birds | Fauna", "Famous People", "Ships", "Architecture",
                                 "Flowers | Flora"};
  std::mt19937 rng(1840);
  std::ofstream out(file, std::ios::binary);
  std::string text =
      "\"Colnect Stamps list of a collector\"\n\"Exported on 2024-03-01\"\n\n"
      "\"Name\",\"Country\",\"Series\",\"Catalog Codes\",\"Issued on\",\"Expiry date\","
      "\"Width\",\"Height\",\"Watermark\",\"Format\",\"Emission\",\"Perforation\",\"Printing\","
      "\"Paper\",\"Gum\",\"Ord Mi\",\"Ord Sn\",\"Ord Yt\",\"Ord Sg\",\"Currency\",\"FaceValue\","
      "\"Print run\",\"Colors\",\"Designers\",\"Printers\",\"Themes\",\"Description\",\"Link\","
      "\"Parent Item\",\"Variant\",\"Overprint Variant\",\"Score\",\"Accuracy\",\"List\","
      "\"Quantity\",\"Condition\",\"Public Note\",\"Private Note\"\n";
  auto field = [&](const std::string& value, bool last = false) {
    text += '"';
    text += value;
    text += last ? "\"\n" : "\",";
  };
  for (std::uint32_t n = 1; n <= rows; ++n) {
    const std::string number = std::to_string(n);
    const std::string year = std::to_string(1950 + rng() % 70);
    if (n % 2 == 0) {  // a stamp of the collector's own: fields only
      field("Stamp " + number);
      field(countries[rng() % 5]);
      field("");
      field("DE " + std::to_string(rng() % 3000));
      field(year);
      for (int i = 0; i < 5; ++i) field("");
      field("Definitive");
      for (int i = 0; i < 9; ++i) field("");
      field(std::to_string(rng() % 200) + " c");
      for (int i = 0; i < 13; ++i) field("");
      field(std::to_string(1 + rng() % 3));
      field("MNH");
      field("A stamp of my own " + number);
      field("", true);
      continue;
    }
    field("Stamp " + number + (n % 3 ? "" : " - Europa issue"));
    field(countries[rng() % 10]);
    field("Series " + std::to_string(n % 500));
    field("Mi:DE " + std::to_string(rng() % 3000) + ", Sn:DE " + std::to_string(rng() % 2000));
    field(year + "-0" + std::to_string(1 + rng() % 9) + "-1" + std::to_string(rng() % 10));
    field("");
    field("30");
    field("40");
    field("");
    field("Stamp");
    field(n % 4 ? "Commemorative" : "Definitive");
    field("13 x 13");
    field("Offset");
    field("");
    field("Original gum");
    field(number);
    field("");
    field("");
    field("");
    field("Euro");
    field(std::to_string(rng() % 200) + ",55");
    field("1,000,000");
    field("Multicolor");
    field("");
    field("");
    field(themes[rng() % 5]);
    field(n % 5 ? "" : "A stamp issued for the anniversary of the founding of the postal union.");
    field("https://colnect.com/en/stamps/stamp/" + number);
    field("");
    field("");
    field("");
    field("0");
    field("Exact");
    field("Have");
    field(std::to_string(1 + rng() % 3));
    field(n % 2 ? "MNH" : "Used");
    field("");
    field("", true);
    if (text.size() > (1u << 20)) {
      out << text;
      text.clear();
    }
  }
  out << text << "\"END of Stamps list\"\n";
}

}  // namespace bench
