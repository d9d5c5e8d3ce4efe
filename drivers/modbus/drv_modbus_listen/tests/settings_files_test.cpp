// Channel and device settings saved by earlier builds, in both project formats, load and save
// again unchanged.
#include "drivers/kit/settings/tests/settings_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drivers/modbus/drv_modbus_listen/settings.h"

namespace nx::modbus_listen {
namespace {

// Both tests hand a shared checker the stored files' names, a factory for the settings object and
// a function that sets the non-default values. The channel test runs once with defaults and once
// with changes; the device test lists its cases by model. The values set here must stay equal to
// those in the stored files.
TEST(ModbusListenSettingsFilesTest, ChannelRecordsAndXmlOfEarlierBuildsLoadAndSaveUnchanged) {
  const std::filesystem::path folder = NX_SETTINGS_FILES;
  for (const bool changed : {false, true}) {
    nx::kit::test::CheckSettingsFiles<ModbusUnsolSer_Channel_Prop>(
        folder, changed ? "channel_changed" : "channel_defaults",
        [] { return std::make_unique<ModbusUnsolSer_Channel_Prop>(nullptr, nullptr); },
        [&](ModbusUnsolSer_Channel_Prop& prop) {
          // Left untouched for the defaults file, so a changed default in the settings class shows
          // up there.
          if (changed) prop.Set({.communicationsTimeoutS = 120, .requestTimeoutMs = 2500});
        });
  }
}

TEST(ModbusListenSettingsFilesTest, DeviceRecordsAndXmlOfEarlierBuildsLoadAndSaveUnchanged) {
  using nx::kit::test::ModelCase;
  nx::kit::test::CheckModelCases<CModbusSlaveDeviceProp>(
      NX_SETTINGS_FILES,
      {ModelCase{"device_modbus_defaults", u"Modbus", false},
       ModelCase{"device_daniels_defaults", u"Daniels/Enron", false},
       ModelCase{"device_modbus_changed", u"Modbus", true}},
      [](CTableObj* owner) { return std::make_unique<CModbusSlaveDeviceProp>(owner, nullptr); },
      [](CModbusSlaveDeviceProp& prop) {
        // A refused Set fails here rather than as a puzzling file mismatch later.
        ASSERT_TRUE(prop.Set({.zeroBased = false,
                              .firstWordLow = false,
                              .firstDwordLow = false,
                              .allowedAddresses = 20000,
                              .badUntilWrite = true}));
      });
}

}  // namespace
}  // namespace nx::modbus_listen
