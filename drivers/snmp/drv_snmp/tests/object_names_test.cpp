#include "drivers/snmp/drv_snmp/object_names.h"

#include <gtest/gtest.h>

namespace nx::snmp {
namespace {

TEST(SnmpObjectNames, PortAndMauObjectsAreKnownByTheirExactNames) {
  for (const char16_t* name : {u"dot1dPortCapabilities", u"etherStatsCRCAlignErrors", u"ifInOctets", u"ifType"}) {
    EXPECT_TRUE(IsPortIndexedObject(name));
    EXPECT_FALSE(IsMauIndexedObject(name));
  }
  for (const char16_t* name : {u"ifMauAutoNegAdminStatus", u"ifMauType", u"ifMauTypeList"}) {
    EXPECT_TRUE(IsMauIndexedObject(name));
    EXPECT_FALSE(IsPortIndexedObject(name));
  }
  for (const char16_t* name : {u"ifinoctets", u"IFTYPE", u"sysDescr", u"ifMau", u"", u"ifTypeX"}) {
    EXPECT_FALSE(IsPortIndexedObject(name));
    EXPECT_FALSE(IsMauIndexedObject(name));
  }
}

}  // namespace
}  // namespace nx::snmp
