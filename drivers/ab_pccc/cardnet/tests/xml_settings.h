// Loads a driver settings object from an XML fragment, as a project's channel or device
// element holds it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/contract/custom_prop.h"
#include "common/xml/xml_file.h"

namespace nx::cardnet::testing {

inline void LoadSettings(CCustomProp* prop, const std::u16string& body) {
  ASSERT_NE(prop, nullptr);
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment((u"<Settings>" + body + u"</Settings>").c_str()));
  ASSERT_TRUE(prop->Load(&xml, xml.GetElement(nullptr, nullptr, u"Settings", false), nullptr));
}

}  // namespace nx::cardnet::testing
