// Address texts, models, block sizes and requested types fed to the GE address check, in the
// Ethernet drivers' form or the serial drivers' reduced one (the high bit of the third byte): a valid
// address has a normal form that checks again to the same type and normal form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/ge/common/addressing/ge_address.h"
#include "drivers/ge/common/addressing/serial.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int typeIn = static_cast<int>(data[0] % 34) - 1;
  const int accessIn = static_cast<int>(data[1] % 3) - 1;
  const bool serial = (data[2] & 0x80) != 0;
  const int model = static_cast<int>(data[2] % 17) - 1;
  const nx::ge::GeAddressDevice device =
      serial ? nx::ge::GeSerialDevice(model)
             : nx::ge::GeAddressDevice{.modelIndex = model, .blockSize = (data[2] & 0x40) != 0 ? 16 : 0};
  std::u16string text;
  for (std::size_t i = 3; i < size; ++i) text += static_cast<char16_t>(data[i]);
  int type = typeIn;
  int access = accessIn;
  nx::ge::_tagGEADDRESS address;
  if (nx::ge::CheckGeAddress(text, device, type, access, address) != kAddressValid) return 0;
  // A serial single value lies inside its window.
  if (serial && !address.IsArray() && type != DATATYPE_STRING) {
    const nx::ge::GeSerialPlacement placement = nx::ge::GeSerialPlacementOf(address);
    if (placement.offsetInBlock >= nx::ge::kGeSerialWindowBytes) std::abort();
  }
  const std::u16string normal = nx::ge::GeNormalForm(address);
  int againType = typeIn;
  int againAccess = accessIn;
  nx::ge::_tagGEADDRESS again;
  if (nx::ge::CheckGeAddress(normal, device, againType, againAccess, again) != kAddressValid || againType != type ||
      nx::ge::GeNormalForm(again) != normal)
    std::abort();
  return 0;
}
