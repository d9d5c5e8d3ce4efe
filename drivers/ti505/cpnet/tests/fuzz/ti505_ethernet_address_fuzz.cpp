// Address texts, requested types and device options fed to the 505 Ethernet address check: a
// valid address has a normal form that checks again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/ti505/cpnet/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

// Turns input bytes into an address check and aborts when the check disagrees with itself. Three
// bytes choose type, access and options, and the rest becomes the text, one character per byte. An
// accepted address is written in normal form and checked again under the same options.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  int type = static_cast<int>(data[0] % 34) - 1;
  int access = static_cast<int>(data[1] % 3) - 1;
  nx::ti505::EthernetAddressOptions options;
  options.words = {data[2] & 1 ? 1 : 0, (data[2] & 2) == 0};
  options.loopAlarmLsb = (data[2] & 4) == 0;
  options.model = data[2] & 8 ? 1 : 0;
  constexpr std::uint32_t kSizes[] = {32, 64, 128, 250};
  // Bits 4 and 5 pick the size, so 0x30 gives index 3, which is 250.
  options.requestSize = kSizes[data[2] >> 4 & 3];
  std::u16string text;
  for (std::size_t i = 3; i < size; ++i) text += static_cast<char16_t>(data[i]);
  nx::ti505::_tag505ETHADDRESS address;
  if (nx::ti505::Check505EthernetAddress(text, type, access, options, address) != kAddressValid) return 0;
  // The second check starts from the type and access as they stand after the first.
  int againType = type;
  int againAccess = access;
  nx::ti505::_tag505ETHADDRESS again;
  if (nx::ti505::Check505EthernetAddress(nx::ti505::EthernetNormalForm(address), againType, againAccess, options,
                                         again) != kAddressValid ||
      again.number != address.number || again.bit != address.bit || again.mask != address.mask ||
      again.length != address.length || again.Elements() != address.Elements() || againType != type)
    std::abort();
  return 0;
}
