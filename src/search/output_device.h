// OutputDevice: where the results of a search or listing go, chosen with F2
// on the search screen in the order of the enum (and from LineDsk back to
// Monitor).
//
//   device      legend name   results
//   Monitor     MONITOR       each found entry shown on the form
//   Continuous  CONTINUOUS    printer, a block per entry, continuous paper
//   Single      SINGLE        printer, a block per entry, single sheets
//   Disk        DISK          report file, a block per entry
//   LineCp      LINE - CP     printer, a line per entry
//   LineDsk     LINE - DSK    report file, a line per entry
#pragma once

#include <string_view>

namespace search {

enum class OutputDevice { Monitor, Continuous, Single, Disk, LineCp, LineDsk };

inline constexpr std::string_view deviceName(OutputDevice d) {
  switch (d) {
    case OutputDevice::Monitor:
      return "MONITOR";
    case OutputDevice::Continuous:
      return "CONTINUOUS";
    case OutputDevice::Single:
      return "SINGLE";
    case OutputDevice::Disk:
      return "DISK";
    case OutputDevice::LineCp:
      return "LINE - CP";
    case OutputDevice::LineDsk:
      return "LINE - DSK";
  }
  return "";
}

inline constexpr OutputDevice nextDevice(OutputDevice d) {
  return d == OutputDevice::LineDsk ? OutputDevice::Monitor
                                    : static_cast<OutputDevice>(static_cast<int>(d) + 1);
}

inline constexpr bool isPrinter(OutputDevice d) {
  return d == OutputDevice::Continuous || d == OutputDevice::Single || d == OutputDevice::LineCp;
}
inline constexpr bool isReportFile(OutputDevice d) {
  return d == OutputDevice::Disk || d == OutputDevice::LineDsk;
}

}  // namespace search
