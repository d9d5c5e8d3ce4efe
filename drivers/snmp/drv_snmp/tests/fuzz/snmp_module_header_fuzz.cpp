// The module header reader on arbitrary text: a text that is a module gives a name of at most
// 128 characters and a description on one line with single blanks, and reads the same again;
// the first bytes, as a date text, show only with a date's length and on one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "drivers/snmp/drv_snmp/mib_repository.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto known = [](const std::string& module) { return module.size() % 2 == 0; };
  nx::snmp::MibModuleHeader header;
  if (nx::snmp::ReadMibModuleHeader(text, known, header)) {
    if (header.name.empty() || header.name.size() > 128) std::abort();
    const std::string& description = header.description;
    if (description.find_first_of("\n\t") != std::string::npos) std::abort();
    if (description.find("  ") != std::string::npos) std::abort();
    if (!description.empty() && (description.front() == ' ' || description.back() == ' ')) std::abort();
    for (const std::string& missing : header.missingImports) {
      if (known(missing)) std::abort();
    }
    nx::snmp::MibModuleHeader again;
    if (!nx::snmp::ReadMibModuleHeader(text, known, again) || again.name != header.name ||
        again.description != header.description || again.date != header.date) {
      std::abort();
    }
  }
  // A date shows only with a date's length, and on one line.
  const std::string_view date = text.substr(0, text.size() >= 13 ? 13 : 11);
  std::string display;
  if (nx::snmp::FormatModuleDate(date, display) &&
      ((date.size() != 11 && date.size() != 13) || display.empty() || display.find('\n') != std::string::npos)) {
    std::abort();
  }
  return 0;
}
