// The driver's parsers of outside input: the first byte's low bit chooses the address analysis
// (with the device settings the byte's other bits give) or the settings loads of a project
// (the kit's settings load harness, its own choice byte next); the rest is the address text
// (as UTF-16 code units, two bytes each) or the record or XML.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "drivers/honeywell_roc/hc900_common/address.h"
#include "drivers/honeywell_roc/hc900_common/tag_options.h"
#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace {

using namespace nx::hc900;

std::u16string Text(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  return text;
}

void CheckAddress(std::uint8_t choice, const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const AddressRules rules{.oneBased = (choice & 0x02) != 0,
                           .maskWrites = (choice & 0x04) != 0,
                           .presetSingle = (choice & 0x08) != 0,
                           .outputBlock = (choice & 0x10) != 0 ? 8u : 800u,
                           .internalBlock = (choice & 0x20) != 0 ? 1u : 120u,
                           .holdingBlock = (choice & 0x40) != 0 ? 1u : 120u};
  const int dataType = static_cast<int>(data[0] % 14) - 1;
  const int access = static_cast<int>(data[0] / 14 % 3) - 1;
  const std::u16string text = Text(data + 1, size - 1);
  const AnalysedAddress analysed = AnalyseAddress(text, rules, dataType, access);
  if (analysed.code != kAddressValid) return;
  CScanTag record;
  PlaceTag(analysed, (choice & 0x80) != 0, 8191, record);
  // The normal form reads back as the same address.
  const AnalysedAddress again = AnalyseAddress(
      std::u16string_view(analysed.normalForm, static_cast<std::size_t>(analysed.normalForm.GetLength())), rules,
      analysed.dataType, analysed.access);
  if (again.code != kAddressValid || again.wireAddress != analysed.wireAddress || again.area != analysed.area ||
      again.bitMask != analysed.bitMask || again.registerCount != analysed.registerCount ||
      again.normalForm != analysed.normalForm) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if ((data[0] & 1) == 0) {
    CheckAddress(data[0], data + 1, size - 1);
    return 0;
  }
  static constexpr std::array<const WCHAR*, 1> kModels{u"HC900"};
  return nx::kit::test::FuzzSettingsLoad(data + 1, size - 1, kModels, [](CTableObj* owner) {
    return std::make_unique<CHc900DeviceSettings>(owner, nullptr);
  });
}
