// Device settings saved by earlier builds load and save again unchanged (the device keeps no
// XML of its own).
#include "drivers/kit/settings/tests/settings_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drivers/modbus/drv_wago_tcp/device_prop.h"

namespace nx::wago {
namespace {

TEST(WagoSettingsFilesTest, DeviceRecordsOfEarlierBuildsLoadAndSaveUnchanged) {
  const std::filesystem::path folder = NX_SETTINGS_FILES;
  for (const bool changed : {false, true}) {
    nx::kit::test::CheckSettingsFiles<CWagoDeviceProp>(
        folder, changed ? "device_changed" : "device_defaults",
        [] { return std::make_unique<CWagoDeviceProp>(nullptr, nullptr); },
        [&](CWagoDeviceProp& prop) {
          if (!changed) return;
          WagoSettings s = prop.Get();
          s.outputCoilBlock = 64;
          s.inputCoilBlock = 16;
          s.holdingBlock = 100;
          s.internalBlock = 8;
          s.oneBased = false;
          s.firstWordLow = false;
          s.maskWrites = true;
          s.port = 1502;
          s.slots[0] = ModuleFromCatalogue(0);
          s.slots[3] = ModuleFromCatalogue(5);
          prop.Set(s);
        },
        nx::kit::test::XmlHolds::None);
  }
}

}  // namespace
}  // namespace nx::wago
