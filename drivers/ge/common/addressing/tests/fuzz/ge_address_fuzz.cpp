// Address texts, models, block sizes and requested types fed to the GE address check: a valid
// address has a normal form that checks again to the same type and normal form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/ge/common/addressing/ge_address.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int typeIn = static_cast<int>(data[0] % 34) - 1;
  const int accessIn = static_cast<int>(data[1] % 3) - 1;
  const nx::ge::GeAddressDevice device{.modelIndex = static_cast<int>(data[2] % 17) - 1,
                                       .blockSize = (data[2] & 0x80) != 0 ? 16 : 0};
  std::u16string text;
  for (std::size_t i = 3; i < size; ++i) text += static_cast<char16_t>(data[i]);
  int type = typeIn;
  int access = accessIn;
  nx::ge::_tagGEADDRESS address;
  if (nx::ge::CheckGeAddress(text, device, type, access, address) != kAddressValid) return 0;
  const std::u16string normal = nx::ge::GeNormalForm(address);
  int againType = typeIn;
  int againAccess = accessIn;
  nx::ge::_tagGEADDRESS again;
  if (nx::ge::CheckGeAddress(normal, device, againType, againAccess, again) != kAddressValid || againType != type ||
      nx::ge::GeNormalForm(again) != normal)
    std::abort();
  return 0;
}
