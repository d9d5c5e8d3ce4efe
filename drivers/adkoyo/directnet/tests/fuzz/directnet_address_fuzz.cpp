// The address check of every model on arbitrary text: the first byte chooses the model, the
// data type and the access, the rest is the address (as UTF-16 code units, two bytes each). A
// valid address must name a reference inside one page's block and a mask inside its value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/adkoyo/directnet/addresses.h"
#include "drivers/adkoyo/directnet/models.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  const int model = choice % nx::directnet::kModelCount;
  int type = static_cast<int>(choice >> 4) - 1;
  int access = (choice & 0x08) != 0 ? 1 : -1;
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  nx::directnet::DirectNetAddress address;
  if (nx::directnet::CheckAddress(model, text, type, access, address) != kAddressValid) return 0;
  if (address.base + address.offset > 0x100 || address.arrayBytes > 256 || address.bitMask == 0) __builtin_trap();
  return 0;
}
