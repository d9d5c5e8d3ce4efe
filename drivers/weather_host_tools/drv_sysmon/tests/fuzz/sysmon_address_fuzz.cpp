// The counter address check on any text: it reads only within the text, a valid address
// stays valid with spaces added at either end, and the syntax alone never accepts a text
// without a backslash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/weather_host_tools/drv_sysmon/addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int type = static_cast<int>(data[1] % 34) - 1;
  int access = static_cast<int>(data[0] % 3) - 1;
  // The text as UTF-16 code units, two bytes each; a zero unit would end the CString early.
  std::u16string address;
  for (size_t i = 2; i + 1 < size; i += 2) address.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  std::erase(address, u'\0');
  const bool valid = nx::sysmon::CheckSysMonAddress(CString(address.c_str()), type, access) == kAddressValid;
  const bool syntax = nx::sysmon::CheckAddressSyntax(CString(address.c_str()));
  if (syntax && address.find(u'\\') == std::u16string::npos) std::abort();
  if (valid && !syntax) std::abort();
  if (syntax && !nx::sysmon::CheckAddressSyntax(CString((u" " + address + u" ").c_str()))) std::abort();
  return 0;
}
