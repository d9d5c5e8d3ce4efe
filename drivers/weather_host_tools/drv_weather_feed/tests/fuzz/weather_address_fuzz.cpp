// The weather address check on any text (UTF-16 code units, two bytes each, after the first
// byte, which picks the data type): it answers one of its four codes; an accepted address has
// an item key without blanks and is accepted again, with the type it was given back, when
// written as its feed's name, a period and that key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/weather_host_tools/drv_weather_feed/addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  int type = static_cast<int>(data[0] % 34) - 1;
  const nx::weather::AddressCheck check = nx::weather::ValidateWeatherAddress(text, type);
  switch (check.code) {
    case kAddressSyntaxError:
    case kAddressBadDataType:
    case kAddressOutOfRange:
      return 0;
    case kAddressValid:
      break;
    default:
      std::abort();
  }
  if (check.row == nullptr || check.itemKey.find(u' ') != std::u16string::npos) std::abort();
  const std::u16string again = std::u16string(nx::weather::FeedName(check.feed)) + u"." + check.itemKey;
  int typeAgain = type;
  const nx::weather::AddressCheck second = nx::weather::ValidateWeatherAddress(again, typeAgain);
  if (second.code != kAddressValid || second.row != check.row || typeAgain != type) std::abort();
  return 0;
}
