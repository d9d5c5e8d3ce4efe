// The driver's parsers of outside input: the first byte's low bit chooses the address analysis
// (with the block sizes the byte's other bits give) or the settings loads of a project (the
// kit's settings load harness, its own choice byte next); the rest is the address text (as
// UTF-16 code units, two bytes each) or the record or XML.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "drivers/honeywell_roc/hc900_common/tag_options.h"
#include "drivers/honeywell_roc/hw_udc_eth/address.h"
#include "drivers/honeywell_roc/hw_udc_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_udc_eth/models.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace {

using namespace nx::udc;

std::u16string Text(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  return text;
}

void CheckAddress(std::uint8_t choice, const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const UdcBlocks blocks{.internal = 1u + (choice >> 1 & 0x0F) % 22u, .holding = (choice & 0x20) != 0 ? 1u : 22u};
  const int dataType = static_cast<int>(data[0] % 14) - 1;
  const int access = static_cast<int>(data[0] / 14 % 3) - 1;
  const std::u16string text = Text(data + 1, size - 1);
  const UdcAddress udc = AnalyseUdcAddress(text, blocks, dataType, access);
  const nx::hc900::AnalysedAddress& analysed = udc.analysed;
  if (analysed.code != kAddressValid) return;
  if (analysed.isArray || analysed.floatBoolean ||
      (nx::modbus::IsCoilArea(analysed.area) && analysed.wireAddress > 7)) {
    __builtin_trap();
  }
  CScanTag record;
  nx::hc900::PlaceTag(analysed, (choice & 0x80) != 0, 255, record,
                      nx::hc900::BlockZone{.keyArea = udc.zone, .areasPerDevice = 256});
  // The normal form reads back as the same address, in the same zone.
  const UdcAddress again = AnalyseUdcAddress(
      std::u16string_view(analysed.normalForm, static_cast<std::size_t>(analysed.normalForm.GetLength())), blocks,
      analysed.dataType, analysed.access);
  if (again.analysed.code != kAddressValid || again.analysed.wireAddress != analysed.wireAddress ||
      again.analysed.area != analysed.area || again.analysed.bitMask != analysed.bitMask || again.zone != udc.zone ||
      again.analysed.normalForm != analysed.normalForm) {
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
  return nx::kit::test::FuzzSettingsLoad(data + 1, size - 1, kModelNames, [](CTableObj* owner) {
    return std::make_unique<CUdcEthDeviceSettings>(owner, nullptr);
  });
}
