// The address check and the device IDs of the Toyopuc Ethernet driver on untrusted text: the
// first byte chooses the model and the data type, the rest is UTF-16 text. A valid address is
// valid again in its normal form, with the same type, byte address and block.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/addresses.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_id.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const auto model = static_cast<nx::toyopuc::eth::Model>(data[0] % nx::toyopuc::eth::kModelCount);
  const int asked = static_cast<int>(data[0] / nx::toyopuc::eth::kModelCount % 33) - 1;
  int type = asked;
  nx::toyopuc::eth::ToyopucAddress parsed;
  if (nx::toyopuc::eth::CheckToyopucAddress(text, model, type, parsed) == kAddressValid) {
    int again = type;
    nx::toyopuc::eth::ToyopucAddress reparsed;
    if (nx::toyopuc::eth::CheckToyopucAddress(parsed.text, model, again, reparsed) != kAddressValid || again != type ||
        reparsed.byteAddress != parsed.byteAddress || reparsed.blockLow != parsed.blockLow) {
      __builtin_trap();
    }
  }
  if (const auto target = nx::toyopuc::eth::DeviceTargetOf(text)) {
    if (target->hopCount > nx::toyopuc::kMaxRelayHops) __builtin_trap();
    if (!nx::toyopuc::eth::DeviceTargetOf(nx::toyopuc::eth::DeviceIdNormalForm(text))) __builtin_trap();
  }
  return 0;
}
