// The address check on arbitrary text: the first byte chooses the data type and the access,
// the second the model, the slave flag and the request size, the rest is the address, one
// character a byte. A valid address's normal form must check again to the same address.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/ge/drv_focas_tcp/addresses.h"
#include "drivers/ge/drv_focas_tcp/models.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int type = static_cast<int>(data[0] % 14) - 1;
  const int access = static_cast<int>((data[0] >> 4) % 3) - 1;
  nx::focas_tcp::AddressDevice device;
  device.model = static_cast<std::uint8_t>(data[1] % 7 == 6 ? nx::focas_tcp::kUnknownModel : data[1] % 7);
  device.slave = (data[1] & 0x08) != 0;
  device.maxRequestSize = 32 << ((data[1] >> 4) % 5);
  device.dataAreaCount = 2;
  device.dataAreas[0] = {nx::focas_tcp::kAreaR, 0, 99};
  device.dataAreas[1] = {nx::focas_tcp::kAreaD, 100, 1499};
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  const nx::focas_tcp::AddressCheck check = nx::focas_tcp::CheckAddress(text, device, type, access);
  if (check.code != kAddressValid) return 0;
  const CString normal = nx::focas_tcp::CanonicalText(check.address);
  const std::u16string normalText(static_cast<const WCHAR*>(normal), static_cast<std::size_t>(normal.GetLength()));
  const nx::focas_tcp::AddressCheck again = nx::focas_tcp::CheckAddress(normalText, device, type, access);
  if (again.code != kAddressValid || again.dataType != check.dataType || again.access != check.access ||
      nx::focas_tcp::CanonicalText(again.address) != normal || again.address.block != check.address.block ||
      again.address.byteOffset != check.address.byteOffset) {
    __builtin_trap();
  }
  nx::focas_tcp::NormalDeviceId(text);
  return 0;
}
