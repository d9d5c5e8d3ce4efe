// Channel and device settings saved by earlier builds, in both project formats, load and save
// again unchanged for every model.
#include "drivers/kit/settings/tests/settings_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"
#include "drivers/modbus/drv_modbus_tcp/device_prop.h"

namespace nx::modbus_tcp {
namespace {

// Answers every lookup with the caller's default, so the results don't depend on the registry of
// the machine running the test.
DWORD NoRegistry(const WCHAR*, DWORD defaultValue) { return defaultValue; }

// Every setting away from its default.
DeviceSettings Changed() {
  // The block sizes stay inside the limits the settings are clamped to, and the coil sizes are
  // multiples of 8, so clamping leaves them as they are here.
  DeviceSettings s;
  s.port = 1502;
  s.tcp = false;
  s.zeroBased = false;
  s.zeroBasedBits = false;
  s.maskWrites = false;
  s.function06 = false;
  s.function05 = false;
  s.privileges = ClientPrivileges::MemoryMapWrites;
  s.firstWordLow = false;
  s.modbusByteOrder = false;
  s.firstDwordLow = false;
  s.modiconBits = true;
  s.outputCoilBlock = 64;
  s.inputCoilBlock = 16;
  s.internalBlock = 8;
  s.holdingBlock = 100;
  s.blockStrings = true;
  s.importFile = u"plant vars.txt";
  s.flags = 0;
  s.badUntilWrite = true;
  s.communicationsTimeoutS = 30;
  s.deactivateOnIllegalAddress = false;
  return s;
}

TEST(ModbusTcpSettingsFilesTest, DeviceRecordsAndXmlOfEarlierBuildsLoadAndSaveUnchanged) {
  const std::filesystem::path folder = NX_SETTINGS_FILES;
  for (const bool changed : {false, true}) {
    for (const std::u16string_view model : kModelNames) {
      nx::kit::test::ModelDevice device(std::u16string(model).c_str());
      std::string name = changed ? "device_changed_" : "device_defaults_";
      // Builds the file name from the model name: capitals become lower case and spaces become
      // underscores, so "Roxar RFM" gives device_defaults_roxar_rfm. The cast to `char` only suits
      // plain ASCII names.
      for (const char16_t c : model) name += c == u' ' ? '_' : static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
      // The helper gets a factory and a separate step that fills in the settings, so it can make
      // fresh objects itself. The XML check is looser for changed settings, since some models
      // leave elements out of their XML; Roxar, for one, doesn't write its protocol.
      nx::kit::test::CheckSettingsFiles<CModbusEthernetDeviceProp>(
          folder, name, [&] { return std::make_unique<CModbusEthernetDeviceProp>(&device, nullptr, NoRegistry); },
          [&](CModbusEthernetDeviceProp& prop) {
            // `Set` reports false when it refuses a setting. The assertion catches that here,
            // where otherwise the files would be compared with a half-changed object.
            if (changed) {
              ASSERT_TRUE(prop.Set(Changed()));
            }
          },
          changed ? nx::kit::test::XmlHolds::Some : nx::kit::test::XmlHolds::All);
    }
  }
}

TEST(ModbusTcpSettingsFilesTest, ChannelRecordsAndXmlOfEarlierBuildsLoadAndSaveUnchanged) {
  const std::filesystem::path folder = NX_SETTINGS_FILES;
  for (const bool changed : {false, true}) {
    nx::kit::test::CheckSettingsFiles<CModbusEthernetChannelProp>(
        folder, changed ? "channel_changed" : "channel_defaults",
        [] { return std::make_unique<CModbusEthernetChannelProp>(nullptr, nullptr); },
        [&](CModbusEthernetChannelProp& prop) {
          if (changed) {
            // Sharing has to stay off for the count to mean anything: with `false` it would be
            // forced to 1. A count of 4 also lies below the limit of 10.
            prop.SetSocketUsage(true, 4);
            prop.SetLocalAddress(0x7F000002);
          }
        });
  }
}

}  // namespace
}  // namespace nx::modbus_tcp
