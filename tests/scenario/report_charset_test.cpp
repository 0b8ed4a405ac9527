// The charset reports leave in: UTF-8 to the system spooler, code page 437 to
// a printer file or device and to the report file unless their variables
// name UTF-8. Form feeds, CR LF line ends and the page budget are the same
// in either.
#include <algorithm>
#include <filesystem>
#include <map>

#include "scenario/search_fixture.h"

namespace {

using namespace search_test;

enum class Destination { Spooler, PrinterFile, ReportFile };

struct Case {
  const char* name;
  Destination destination;
  std::map<std::string, std::string> env;
  bool utf8;
};

// Ten entries of one country, so the printed report has a page break, and
// a description caption drawn with box characters.
void storeAustrianEntries(CatalogueProgram& p) {
  std::vector<MainFields> entries;
  for (int n = 1; n <= 10; ++n)
    entries.push_back({"C" + std::to_string(n), "\x99STERREICH", "D", "1901", "ADLER", "1"});
  storeEntries(p, entries);
  storeCaption(p, 2, "\xDA\xC4\xBF NOTES");
}

// The spooler stand-in keeps its job in "job" in the catalogue folder.
void installSpooler(CatalogueProgram& p) {
  std::filesystem::create_directory(p.dir() / "bin");
  const auto lp = p.dir() / "bin" / "lp";
  const std::string folder = p.dir().string();
  std::ofstream(lp) << "#!/bin/sh\ncat > '" << folder << "/job.tmp' && mv '" << folder
                    << "/job.tmp' '" << folder << "/job'\n";
  std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
  p.env["PATH"] = (p.dir() / "bin").string() + ":/usr/bin:/bin";
  p.spoolPrinting = true;
}

// What the run handed to its destination.
std::string output(CatalogueProgram& p, const Case& c) {
  for (const auto& [name, value] : c.env) p.env[name] = value;
  if (c.destination == Destination::Spooler) installSpooler(p);
  const std::string keys = criteria({"", "Ö"});
  if (c.destination == Destination::ReportFile) {
    p.run("3" + keys + device(Disk) + "<F6><Enter>");
    return report(p);
  }
  p.run("3" + keys + device(Continuous) + "<F6>");
  return fileText(p, c.destination == Destination::Spooler ? "job" : "PRINTER.OUT");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

std::string asUtf8(const std::string& cp437) {
  return replaced(replaced(replaced(replaced(cp437, "\x99", "Ö"), "\xDA", "┌"), "\xC4", "─"),
                  "\xBF", "┐");
}

TEST(ReportCharset, SpoolerGetsUtf8AndFilesCodePage437UnlessTheirVariableSaysUtf8) {
  // The code page 437 bytes of each report, as they always were.
  CatalogueProgram printerFile, reportFile;
  storeAustrianEntries(printerFile);
  storeAustrianEntries(reportFile);
  const std::string printed = output(printerFile, {"", Destination::PrinterFile, {}, false});
  const std::string reported = output(reportFile, {"", Destination::ReportFile, {}, false});
  ASSERT_NE(printed.find("         COUNTRY: \x99\r\n"), std::string::npos) << printed;
  ASSERT_NE(printed.find("     \xDA\xC4\xBF NOTES  : \r\n"), std::string::npos) << printed;
  ASSERT_NE(printed.find("      COUNTRY: \x99STERREICH     " + padded("D", 15) + "\r\n"),
            std::string::npos);
  ASSERT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);  // after entry 9 and the total
  ASSERT_NE(reported.find("     \xDA\xC4\xBF NOTES  : \r\n"), std::string::npos) << reported;
  ASSERT_NE(reported.find("      COUNTRY: \x99STERREICH"), std::string::npos) << reported;

  const Case cases[] = {
      {"spooler", Destination::Spooler, {}, true},
      {"spooler, printer file variable",
       Destination::Spooler,
       {{"STAMPS_PRINTER_CHARSET", "cp437"}},
       true},
      {"printer file in UTF-8",
       Destination::PrinterFile,
       {{"STAMPS_PRINTER_CHARSET", "utf-8"}},
       true},
      {"report file in UTF-8", Destination::ReportFile, {{"STAMPS_REPORT_CHARSET", "UTF-8"}}, true},
      {"report file, printer variable",
       Destination::ReportFile,
       {{"STAMPS_PRINTER_CHARSET", "utf-8"}},
       false},
      {"printer file, report variable",
       Destination::PrinterFile,
       {{"STAMPS_REPORT_CHARSET", "utf-8"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogueProgram p;
    storeAustrianEntries(p);
    const std::string& cp437 = c.destination == Destination::ReportFile ? reported : printed;
    EXPECT_EQ(output(p, c), c.utf8 ? asUtf8(cp437) : cp437);
  }
}

}  // namespace
