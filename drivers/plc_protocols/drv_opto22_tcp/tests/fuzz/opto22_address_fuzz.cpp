// Address texts scanned and checked with every data type and access: a valid address's normal
// form checks again to itself with the type the first check gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/plc_protocols/drv_opto22_tcp/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int dataType = static_cast<int>(data[0] % 34) - 1;
  int access = static_cast<int>(data[1] % 3) - 1;
  std::u16string text;
  for (std::size_t i = 2; i < size && text.size() < 512; ++i) text.push_back(static_cast<char16_t>(data[i]));
  nx::opto22::OptoAddress address;
  if (nx::opto22::CheckOptoAddress(text, dataType, access, address) != kAddressValid) return 0;
  const std::u16string normal = nx::opto22::NormalAddress(address);
  int again = dataType;
  int accessAgain = access;
  nx::opto22::OptoAddress second;
  if (nx::opto22::CheckOptoAddress(normal, again, accessAgain, second) != kAddressValid) std::abort();
  if (nx::opto22::NormalAddress(second) != normal || again != dataType) std::abort();
  if (address.dataSize > 1024) std::abort();
  return 0;
}
