// The slave's client tag addresses on arbitrary text: the first byte chooses the model and the
// settings, the rest is the address (as UTF-16 code units, two bytes each). A valid address
// reads back from its normal form as the same address, and its tag's registers lie inside the
// image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/modbus/drv_modbus_listen/addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  constexpr DWORD kSizes[] = {9999, 20000, 65536, 12000};
  const nx::modbus_listen::AddressRules rules{.zeroBased = (choice & 0x01) != 0,
                                              .allowedAddresses = kSizes[(choice >> 1) & 0x03],
                                              .danielsEnron = (choice & 0x08) != 0};
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const int dataType = static_cast<int>(choice >> 4) - 1;
  const nx::modbus_listen::AddressCheck check = nx::modbus_listen::CheckAddress(text, dataType, rules);
  if (check.code != 0) return 0;
  const nx::modbus_listen::CoveredAddresses covered = nx::modbus_listen::Covered(check.address);
  if (!check.address.wide && covered.first + covered.count > rules.allowedAddresses) std::abort();
  const nx::modbus_listen::AddressCheck again =
      nx::modbus_listen::CheckAddress(nx::modbus_listen::NormalForm(check.address), check.address.dataType, rules);
  if (again.code != 0 || again.address.address != check.address.address || again.address.area != check.address.area ||
      again.address.dataType != check.address.dataType) {
    std::abort();
  }
  return 0;
}
