// The line devices as the registry describes them.
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/registry_read.h"
#include "platform/tapi/modem_lines.h"

namespace nx::tapi {
namespace {

// Stands for a missing PermanentLineID, so a line that really has this ID is left out as well.
constexpr DWORD kNoLineID = 0xFFFFFFFFu;
constexpr DWORD kLongestKeyName = 256;

// A single character above 0x7F empties the whole result, and the caller then treats the port as
// missing and drops the line instead of keeping a mangled path.
std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (const char16_t c : text) {
    if (c > 0x7F) return {};  // device paths here are plain ASCII
    narrow += static_cast<char>(c);
  }
  return narrow;
}

}  // namespace

std::vector<ModemLine> ReadModemLinesFromRegistry() {
  std::vector<ModemLine> lines;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kModemLinesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return lines;
  for (DWORD index = 0;; ++index) {
    WCHAR name[kLongestKeyName];
    // RegEnumKeyEx takes the buffer size here and overwrites it with the length of the name,
    // without the null, so it is set again for each key.
    DWORD length = kLongestKeyName;
    const LONG status = RegEnumKeyEx(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) break;
    const std::u16string subKey(name, length);
    ModemLine line;
    line.port = Narrow(registry::ReadString(key, subKey, u"Port", u""));
    line.permanentLineID = registry::ReadDword(key, subKey, u"PermanentLineID", kNoLineID);
    line.name = registry::ReadString(key, subKey, u"Name", subKey);
    if (!line.port.empty() && line.permanentLineID != kNoLineID) lines.push_back(std::move(line));
  }
  RegCloseKey(key);
  return lines;
}

}  // namespace nx::tapi
