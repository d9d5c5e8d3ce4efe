// Channel and device settings saved by earlier builds, in both project formats, load and save
// again unchanged.
#include "drivers/kit/settings/tests/settings_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drivers/modbus/drv_modbus_listen/settings.h"

namespace modbus_listen {
namespace {

using nx::kit::test::ModelDevice;

TEST(ModbusListenSettingsFilesTest, ChannelRecordsAndXmlOfEarlierBuildsLoadAndSaveUnchanged) {
  const std::filesystem::path folder = NX_SETTINGS_FILES;
  for (const bool changed : {false, true}) {
    nx::kit::test::CheckSettingsFiles<ModbusUnsolSer_Channel_Prop>(
        folder, changed ? "channel_changed" : "channel_defaults",
        [] { return std::make_unique<ModbusUnsolSer_Channel_Prop>(nullptr, nullptr); },
        [&](ModbusUnsolSer_Channel_Prop& prop) {
          if (changed) prop.Set({.communicationsTimeoutS = 120, .requestTimeoutMs = 2500});
        });
  }
}

TEST(ModbusListenSettingsFilesTest, DeviceRecordsAndXmlOfEarlierBuildsLoadAndSaveUnchanged) {
  const std::filesystem::path folder = NX_SETTINGS_FILES;
  struct Case {
    const char* name;
    const WCHAR* model;
    bool changed;
  };
  for (const Case& c :
       {Case{"device_modbus_defaults", u"Modbus", false}, Case{"device_daniels_defaults", u"Daniels/Enron", false},
        Case{"device_modbus_changed", u"Modbus", true}}) {
    ModelDevice device(c.model);
    nx::kit::test::CheckSettingsFiles<CModbusSlaveDeviceProp>(
        folder, c.name, [&] { return std::make_unique<CModbusSlaveDeviceProp>(&device, nullptr); },
        [&](CModbusSlaveDeviceProp& prop) {
          if (!c.changed) return;
          ASSERT_TRUE(prop.Set({.zeroBased = false,
                                .firstWordLow = false,
                                .firstDwordLow = false,
                                .allowedAddresses = 20000,
                                .badUntilWrite = true}));
        });
  }
}

}  // namespace
}  // namespace modbus_listen
