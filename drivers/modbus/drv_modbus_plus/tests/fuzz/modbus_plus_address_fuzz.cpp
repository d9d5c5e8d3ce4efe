// The address analysis on arbitrary text: the first byte chooses the model, the routing path,
// the adapter kind and the options, the second the settings and the data type, the rest is
// the address (as UTF-16 code units, two bytes each). An accepted address lays out a tag and
// its normal form reads back as the same item.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/modbus/drv_modbus_plus/addresses.h"
#include "drivers/modbus/drv_modbus_plus/tags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t choice = data[0];
  const std::uint8_t settingsChoice = data[1];
  nx::modbus_plus::AddressContext context;
  context.modelIndex = choice % 3 == 2 ? -1 : choice % 3;
  constexpr const char16_t* kIds[] = {u"DM.1.0.0.0.0", u"DS.1.0.0.0.0", u"U.5.0.0.0.7", u"S.5.0.0.0.0"};
  context.deviceId = kIds[(choice >> 2) % 4];
  context.hilscher = (choice & 0x10) != 0;
  context.moore = (choice & 0x20) != 0;
  context.autoOutput = (choice & 0x40) != 0;
  context.settings = nx::modbus_plus::DefaultSettings(context.hilscher);
  context.settings.zeroBased = (settingsChoice & 0x01) != 0;
  context.settings.zeroBasedBits = (settingsChoice & 0x02) != 0;
  context.settings.modiconBits = (settingsChoice & 0x04) != 0;
  context.settings.maskWrites = (settingsChoice & 0x08) != 0;
  context.settings.holdingBlock = (settingsChoice & 0x10) != 0 ? 1 : 125;
  context.settings.outputCoilBlock = (settingsChoice & 0x20) != 0 ? 8 : 0;
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  int dataType = static_cast<int>(choice >> 3) - 1;
  int access = static_cast<int>(settingsChoice >> 6) % 3 - 1;
  nx::modbus_plus::MbpAddress record;
  if (nx::modbus_plus::MbpAnalyzeAddress(context, text, dataType, access, record) != nx::modbus_plus::check::kValid)
    return 0;
  nx::modbus_plus::LayOutTag(record, dataType, context.settings, 8191);
  const std::u16string normal = nx::modbus_plus::NormalForm(record, dataType);
  context.autoOutput = false;
  int again = dataType;
  int againAccess = access;
  nx::modbus_plus::MbpAddress reread;
  // A string without a length reads back as a plain register.
  if (record.stringOrder != 0 && record.bit == -1) return 0;
  if (nx::modbus_plus::MbpAnalyzeAddress(context, normal, again, againAccess, reread) !=
          nx::modbus_plus::check::kValid ||
      reread.offset != record.offset || reread.area != record.area || again != dataType) {
    __builtin_trap();
  }
  return 0;
}
