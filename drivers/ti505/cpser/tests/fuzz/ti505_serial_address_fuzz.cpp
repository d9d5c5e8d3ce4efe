// Address texts and requested types fed to the 505 serial address check: a valid address has a
// normal form that checks again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/ti505/cpser/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int type = static_cast<int>(data[0] % 34) - 1;
  int access = static_cast<int>(data[1] % 3) - 1;
  const nx::ti505::BitOptions bits{data[1] & 4 ? 1 : 0, (data[1] & 8) == 0};
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  nx::ti505::_tag505SERADDRESS address;
  if (nx::ti505::Check505SerialAddress(text, type, access, bits, address) != kAddressValid) return 0;
  int againType = type;
  int againAccess = access;
  nx::ti505::_tag505SERADDRESS again;
  if (nx::ti505::Check505SerialAddress(nx::ti505::SerialNormalForm(address), againType, againAccess, bits, again) !=
          kAddressValid ||
      again.number != address.number || again.bit != address.bit || again.mask != address.mask ||
      again.Elements() != address.Elements() || againType != type)
    std::abort();
  return 0;
}
