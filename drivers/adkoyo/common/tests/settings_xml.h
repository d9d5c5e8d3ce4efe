// What the DirectLOGIC drivers' settings tests share: a new settings object of type `Prop`
// loaded from a Device element holding `body`, and the settings it then holds; the XML an
// object saves.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/xml/xml_file.h"
#include "drivers/adkoyo/common/tag_import_prop.h"
#include "tests/support/temp_folder.h"

namespace nx::adkoyo::testing {

template <class Prop>
TagImportSettings LoadXml(const std::u16string& body) {
  CXmlFile xml;
  EXPECT_TRUE(xml.OpenFragment((u"<Device>" + body + u"</Device>").c_str()));
  Prop prop(nullptr, nullptr);
  EXPECT_TRUE(prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  return prop.Get();
}

// The XML `prop` saves as a Device element, as the file holds it.
inline std::string SavedXml(CCustomProp& prop) {
  TempFolder folder;
  const auto path = folder.Wide("device.xml");
  {
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
    EXPECT_TRUE(prop.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
  }
  return folder.ReadAll("device.xml");
}

}  // namespace nx::adkoyo::testing
