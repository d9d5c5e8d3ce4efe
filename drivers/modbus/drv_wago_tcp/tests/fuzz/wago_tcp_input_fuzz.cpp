// The driver's parsers of outside input: the first byte chooses the address check (with the
// device settings its bits give and a slot list that holds a spacer and a scaled temperature
// module), the device ID check, or the settings record of a project; the rest is the text (as
// UTF-16 code units, two bytes each) or the record's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/kit/modbus_tcp/ipv4_device_id.h"
#include "drivers/modbus/drv_wago_tcp/addresses.h"
#include "drivers/modbus/drv_wago_tcp/device_prop.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/files/memory_file.h"

namespace {

using namespace nx::wago;

std::u16string Text(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  return text;
}

void CheckAddress(std::uint8_t choice, const std::u16string& text) {
  WagoDevice device;
  device.settings.oneBased = (choice & 0x04) != 0;
  device.settings.maskWrites = (choice & 0x08) != 0;
  device.settings.holdingBlock = (choice & 0x10) != 0 ? 1 : 120;
  device.settings.outputCoilBlock = (choice & 0x20) != 0 ? 8 : 800;
  device.presetSingle = (choice & 0x40) != 0;
  device.settings.slots[0] = ModuleFromCatalogue(kBinarySpacer);
  device.settings.slots[0].counts.digitalInputs = 4;
  device.settings.slots[1] = ModuleFromCatalogue(41);  // a temperature module
  const int dataType = static_cast<int>(choice >> 4) - 1;
  const WagoAddressCheck check = CheckWagoAddress(text, device, dataType, -1);
  if (check.code != kAddressValid) return;
  CScanTag record;
  PlaceWagoTag(check, device.settings, 8191, record);
  // The normal form reads back as the same address.
  const WagoAddressCheck again =
      CheckWagoAddress(std::u16string_view(check.normalForm, static_cast<std::size_t>(check.normalForm.GetLength())),
                       device, check.dataType, -1);
  if (again.code != kAddressValid || again.fields.address != check.fields.address ||
      again.fields.area != check.fields.area || again.fields.bitMask != check.fields.bitMask) {
    __builtin_trap();
  }
}

void CheckDeviceId(const std::u16string& text) {
  const auto address = nx::modbus::ParseIpv4DeviceId(text);
  if (!address) return;
  if (nx::modbus::ParseIpv4DeviceId(nx::modbus::FormatIpv4DeviceId(*address)) != address) __builtin_trap();
}

void LoadRecord(const std::uint8_t* data, std::size_t size) {
  std::vector<BYTE> bytes(data, data + size);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CWagoDeviceProp prop(nullptr, nullptr);
  try {
    prop.Load(&file);
  } catch (int) {
    return;
  }
  CMemFile saved;
  prop.Save(&saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  switch (choice % 4) {
    case 0:
    case 1:
      CheckAddress(choice, Text(data + 1, size - 1));
      break;
    case 2:
      CheckDeviceId(Text(data + 1, size - 1));
      break;
    default:
      LoadRecord(data + 1, size - 1);
      break;
  }
  return 0;
}
