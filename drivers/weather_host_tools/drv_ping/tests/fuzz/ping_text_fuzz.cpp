// The ping device-ID check and the address lookup on any text (UTF-16 code units, two bytes
// each, after the first byte): an accepted ID is accepted again unchanged and carries no white
// space at either end; an accepted address is accepted again as its own normal form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/weather_host_tools/drv_ping/addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  if (const auto id = nx::ping::NormalPingDeviceId(text)) {
    const auto blank = [](char16_t c) { return nx::kit::IsBlank(c, nx::kit::Blanks::AnyWhiteSpace); };
    if (id->empty() || blank(id->front()) || blank(id->back())) std::abort();
    if (nx::ping::NormalPingDeviceId(*id) != id) std::abort();
  }
  std::erase(text, u'\0');
  CString address(text.c_str());
  int type = static_cast<int>(data[0] % 34) - 1;
  int access = static_cast<int>(data[0] >> 6) % 3 - 1;
  if (nx::ping::CheckPingAddress(address, type, access) == kAddressValid) {
    CString again = address;
    if (nx::ping::CheckPingAddress(again, type, access) != kAddressValid || again != address) std::abort();
  }
  return 0;
}
