#include "drivers/ge/common/serial/scan_fields.h"

#include <gtest/gtest.h>

#include "drivers/ge/common/addressing/serial.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ge {
namespace {

TEST(GeSerialScanFields, SelectorsPrivilegeWidthAndByteOrder) {
  struct Case {
    const char16_t* text;
    const char16_t* model;
    int type;
    int accessSelector;
    bool privilege;
    bool thirtyTwoBit;
    bool highByteFirst;
  };
  const Case cases[] = {
      {u"I17", u"9030 - 311", DATATYPE_DEFAULT, 0x46, false, false, false},
      {u"I17", u"9030 - 311", DATATYPE_WORD, 0x10, false, false, false},
      {u"R10 F", u"9070 - 731", DATATYPE_DEFAULT, 0x08, true, true, false},
      {u"R10", u"GE OPEN", DATATYPE_DWORD, 0x08, true, true, false},
      {u"R10 [4]", u"GE OPEN", DATATYPE_LONG, 0x08, true, false, false},
      {u"AQ1", u"9030 - 360", DATATYPE_LBCD, 0x0C, false, true, false},
      {u"R1-R4 M H", u"9030 - 360", DATATYPE_DEFAULT, 0x08, false, false, true},
  };
  for (const Case& c : cases) {
    int type = c.type;
    int access = -1;
    _tagGEADDRESS a;
    ASSERT_EQ(CheckGeAddress(c.text, GeSerialDeviceOfModel(c.model), type, access, a), kAddressValid);
    const GeSerialScanFields fields = GeSerialScanFieldsOf(a, type);
    EXPECT_EQ(fields.accessSelector, c.accessSelector);
    EXPECT_EQ(fields.privilegeForReads, c.privilege);
    EXPECT_EQ(fields.thirtyTwoBit, c.thirtyTwoBit);
    EXPECT_EQ(fields.highByteFirst, c.highByteFirst);
    EXPECT_EQ(fields.offset, a.offset);
    EXPECT_FALSE(fields.errorReported);
  }
}

}  // namespace
}  // namespace nx::ge
