#include "drivers/siemens/drv_s7_tcp/address_models.h"

#include <vector>

#include "drivers/siemens/drv_s7_tcp/addresses.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::s7tcp {

std::u16string OtherModelsTaking(std::u16string_view text, int model, std::uint32_t blockSize, int type, int access) {
  std::vector<std::u16string_view> names;
  for (int other = 0; other < kModelCount; ++other) {
    S7Address parsed;
    if (other != model && ParseS7Address(text, other, blockSize, type, access, parsed) == kAddressValid) {
      names.push_back(ModelName(other));
    }
  }
  std::u16string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += i + 1 == names.size() ? u" and " : u", ";
    joined += names[i];
  }
  return joined;
}

}  // namespace nx::s7tcp
