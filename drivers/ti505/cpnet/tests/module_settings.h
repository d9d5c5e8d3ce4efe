// The settings of a test's device on a simulated CP module: its port, transport and request form.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "drivers/test_host/device_settings_xml.h"

namespace nx::ti505::testing {

inline void LoadModuleSettings(driver_test::FakeDevice& device, std::uint16_t port, bool tcp, bool packed) {
  const std::u16string protocols = std::u16string(u"<Protocol>") + (tcp ? u"TCP/IP" : u"UDP") +
                                   u"</Protocol><TI505Protocol>" + (packed ? u"CAMP+Packed Task Code" : u"CAMP") +
                                   u"</TI505Protocol>";
  ASSERT_TRUE(driver_test::LoadDeviceSettings(device, driver_test::CommunicationsXml(port, protocols)));
}

}  // namespace nx::ti505::testing
