// The address check of every model on arbitrary text: the first byte chooses the model and
// the settings, the rest is the address (as UTF-16 code units, two bytes each).
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/modbus/drv_modbus_rtu/addresses.h"
#include "drivers/modbus/drv_modbus_rtu/scan_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  const auto model = nx::modbus_rtu::ModelAt(choice % nx::modbus_rtu::kModelCount);
  nx::modbus_rtu::ModbusDeviceSettings settings = nx::modbus_rtu::DefaultSettings(*model);
  settings.zeroBased = (choice & 0x08) != 0;
  settings.zeroBasedBits = (choice & 0x10) != 0;
  settings.modiconBits = (choice & 0x20) != 0;
  settings.holdingBlock = (choice & 0x40) != 0 ? 1 : 125;
  settings.outputCoilBlock = (choice & 0x80) != 0 ? 8 : 2000;
  settings = nx::modbus_rtu::WithModelRules(settings, *model);
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const int dataType = static_cast<int>(choice % 14) - 1;
  const nx::modbus_rtu::AddressCheck check = nx::modbus_rtu::CheckAddress(model, settings, text, dataType, -1);
  if (check.code == nx::modbus_rtu::check::kValid) {
    const CString normal = nx::modbus_rtu::NormalForm(check.address);
    nx::modbus_rtu::LayOutTag(check.address, settings, 1);
    // The normal form reads back as the same address.
    const int chosen = check.address.dataType >= kArrayDataTypeOffset ? check.address.dataType - kArrayDataTypeOffset
                                                                      : check.address.dataType;
    const nx::modbus_rtu::AddressCheck again = nx::modbus_rtu::CheckAddress(
        model, settings, std::u16string_view(normal, static_cast<std::size_t>(normal.GetLength())), chosen, -1);
    if (again.code != nx::modbus_rtu::check::kValid || again.address.start != check.address.start ||
        again.address.area != check.address.area) {
      __builtin_trap();
    }
  }
  return 0;
}
