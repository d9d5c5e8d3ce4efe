// What the server registers itself with and reports in its status: texts from the program's
// resource file, the command line COM starts it with, and the program file's version.
#pragma once

#include <cstdint>
#include <string>

namespace nx::opc {

struct OpcRegistrationRecord {
  std::u16string description;  // resource string 20004
  std::u16string progId;       // resource string 20014
  std::u16string commandLine;  // the program path followed by " -opcrun"
  std::u16string vendorName;   // resource string 20001
  std::uint16_t majorVersion = 0;
  std::uint16_t minorVersion = 0;
  std::uint16_t buildNumber = 0;
  bool inProcessServer = false;
};

}  // namespace nx::opc
