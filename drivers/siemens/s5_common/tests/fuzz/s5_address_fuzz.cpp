// The S5 address check on arbitrary text: the first byte chooses the data type, the access and
// the driver (3964R, or the programming port with its largest model), the rest is the address
// (as UTF-16 code units, two bytes each). A valid address must lie in its block and inside the
// limits, with a mask inside its word.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/siemens/s5_common/as511_models.h"
#include "drivers/siemens/s5_common/s5_addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  using namespace nx::s5;
  constexpr S5Limits k3964Limits = {255, 255, 255, 255, 255, 255, 255};
  const bool as511 = (data[0] & 0x80) != 0;
  const S5AddressRules rules =
      as511 ? S5AddressRules{RowsAs511(), false, S5Dialect::ProgrammingPort} : S5AddressRules{Rows3964(), true};
  const S5Limits& limits = as511 ? As511Models().back().limits : k3964Limits;
  int type = static_cast<int>(data[0] & 0x3F) - 1;
  int access = (data[0] & 0x40) != 0 ? 1 : -1;
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  S5Address address;
  if (CheckS5Address(rules, limits, text, type, access, address) != kAddressValid) return 0;
  if (address.number > limits[static_cast<std::size_t>(address.area)] || address.offset >= (as511 ? 256u : 128u) ||
      address.mask == 0 || address.dataSize == 0 || address.dataSize > 256 || (address.array && !rules.arrays))
    __builtin_trap();
  return 0;
}
