// A test device's settings loaded from the XML a project holds for them: `body` is what stands
// inside the device's element; the Communications element of a device on a network port is
// written by CommunicationsXml. (Programs that use it link nx_xml.)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/xml/xml_file.h"
#include "drivers/test_host/fake_device.h"
#include "platform/text/utf.h"

namespace nx::driver_test {

// False when the XML does not parse or the device's settings refuse it.
inline bool LoadDeviceSettings(FakeDevice& device, std::u16string_view body) {
  const std::u16string xmlText = u"<Device>" + std::u16string(body) + u"</Device>";
  CXmlFile xml;
  return xml.OpenFragment(xmlText.c_str()) &&
         device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
}

// The port, then `more` (further elements of Communications).
inline std::u16string CommunicationsXml(std::uint16_t port, std::u16string_view more = u"") {
  return u"<Communications><Port>" + text::Utf8ToUtf16(std::to_string(port)) + u"</Port>" + std::u16string(more) +
         u"</Communications>";
}

}  // namespace nx::driver_test
