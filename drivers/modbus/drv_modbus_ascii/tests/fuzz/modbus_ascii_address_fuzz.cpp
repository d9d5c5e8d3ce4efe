// The address check of every model on arbitrary text: the first byte chooses the model and
// the settings, the rest is the address (as UTF-16 code units, two bytes each). A valid
// address reads back from its normal form as the same address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/modbus/drv_modbus_ascii/addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  const auto model = *nx::modbus_ascii::ModelAt(choice % nx::modbus_ascii::kModelCount);
  nx::modbus_ascii::AsciiDeviceSettings settings;
  settings.zeroBased = (choice & 0x04) != 0;
  settings.zeroBasedBits = (choice & 0x08) != 0;
  settings.modiconBits = (choice & 0x10) != 0;
  settings.holdingBlock = (choice & 0x20) != 0 ? 1 : 120;
  settings.outputCoilBlock = (choice & 0x40) != 0 ? 8 : 2000;
  settings = nx::modbus_ascii::WithRules(settings, model);
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const int dataType = static_cast<int>(choice % 14) - 1;
  const nx::modbus_ascii::AddressCheck check = nx::modbus_ascii::CheckAddress(model, settings, text, dataType, -1);
  if (check.code != 0) return 0;
  const CString normal = nx::modbus_ascii::NormalForm(check.address);
  const nx::modbus_ascii::AddressCheck again = nx::modbus_ascii::CheckAddress(
      model, settings, std::u16string_view(normal, static_cast<std::size_t>(normal.GetLength())),
      check.address.dataType, -1);
  if (again.code != 0 || again.address.start != check.address.start || again.address.area != check.address.area ||
      again.address.dataType != check.address.dataType) {
    std::abort();
  }
  return 0;
}
