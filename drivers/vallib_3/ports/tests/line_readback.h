// The line settings of a terminal device as the kernel holds them, read beside the port
// that set them (opening a port another process holds exclusively takes root).
#pragma once

#include <string>

namespace port_tests {

struct LineReadback {
  bool read = false;  // false when the device could not be opened or read
  unsigned baudRate = 0;
  bool twoStopBits = false;
  bool hardwareFlowControl = false;
  bool xonXoff = false;
};

LineReadback ReadLine(const std::string& path);

}  // namespace port_tests
