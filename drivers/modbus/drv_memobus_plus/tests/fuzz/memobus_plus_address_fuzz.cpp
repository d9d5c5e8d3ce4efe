// The address analysis on arbitrary text: the first byte chooses the model, the routing path
// and the data type, the second the settings and the access, the rest is the address (as
// UTF-16 code units, two bytes each). An accepted address lays out a tag and its normal form
// reads back as the same item.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/modbus/drv_memobus_plus/addresses.h"
#include "drivers/modbus/drv_memobus_plus/tags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t choice = data[0];
  const std::uint8_t settingsChoice = data[1];
  nx::memobus_plus::AddressContext context;
  context.modelIndex = (choice & 0x01) != 0 ? -1 : 0;
  context.deviceId = (choice & 0x02) != 0 ? u"DS.1.0.0.0.0" : u"DM.1.0.0.0.0";
  context.settings.zeroBased = (settingsChoice & 0x01) != 0;
  context.settings.firstWordLow = (settingsChoice & 0x02) != 0;
  context.settings.registerBlock = (settingsChoice & 0x04) != 0 ? 1 : 120;
  context.settings.coilBlock = (settingsChoice & 0x08) != 0 ? 8 : 800;
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  int dataType = static_cast<int>(choice >> 2) - 1;
  int access = static_cast<int>(settingsChoice >> 6) % 3 - 1;
  nx::memobus_plus::MemobusAddress record;
  if (nx::memobus_plus::MemobusAnalyzeAddress(context, text, dataType, access, record) !=
      nx::memobus_plus::check::kValid) {
    return 0;
  }
  nx::memobus_plus::LayOutTag(record, dataType, 2047);
  const std::u16string normal = nx::memobus_plus::NormalForm(record, dataType);
  int again = dataType;
  int againAccess = access;
  nx::memobus_plus::MemobusAddress reread;
  if (nx::memobus_plus::MemobusAnalyzeAddress(context, normal, again, againAccess, reread) !=
          nx::memobus_plus::check::kValid ||
      reread.offset != record.offset || reread.area != record.area || again != dataType ||
      reread.bitMask != record.bitMask || reread.writeFunction != record.writeFunction) {
    __builtin_trap();
  }
  return 0;
}
