// The settings of a test's device on a simulated CP module: its port, transport and request form.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/test_host/fake_device.h"
#include "platform/text/utf.h"

namespace nx::ti505::testing {

inline void LoadModuleSettings(driver_test::FakeDevice& device, std::uint16_t port, bool tcp, bool packed) {
  const std::u16string body = u"<Device><Communications><Port>" + text::Utf8ToUtf16(std::to_string(port)) +
                              u"</Port><Protocol>" + (tcp ? u"TCP/IP" : u"UDP") + u"</Protocol><TI505Protocol>" +
                              (packed ? u"CAMP+Packed Task Code" : u"CAMP") +
                              u"</TI505Protocol></Communications></Device>";
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment(body.c_str()));
  ASSERT_TRUE(device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
}

}  // namespace nx::ti505::testing
