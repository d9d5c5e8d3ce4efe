// The helpers every driver is made of: the driver's fields in a scan tag's area; the name
// fields of the information block.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/tag_fields.h"

namespace {

struct Fields {
  int kind;
  void* item;
  WORD reg;
};

TEST(TagFieldsTest, SetFieldsReplaceTheAreaAndTravelWithACopiedRecord) {
  CScanTag record;
  EXPECT_EQ(TagFields<Fields>(record).item, nullptr) << "a record that never got fields reads empty";
  std::fill(std::begin(record.driverArea), std::end(record.driverArea), BYTE{0xEE});
  int item = 0;
  SetTagFields(record, Fields{.kind = 3, .item = &item, .reg = 7});
  EXPECT_EQ(record.driverArea[kScanTagDriverAreaSize - 1], 0) << "the bytes past the fields are cleared";
  TagFields<Fields>(record).reg = 9;
  const CScanTag block = record;
  EXPECT_EQ(TagFields<Fields>(block).kind, 3);
  EXPECT_EQ(TagFields<Fields>(block).item, &item);
  EXPECT_EQ(TagFields<Fields>(block).reg, 9);
}

TEST(DriverInfoNameTest, NamesAreCutToTheFieldAndAlwaysTerminated) {
  _tagDRIVERINFO info;
  const std::u16string longName(kDriverNameUnits + 10, u'x');
  SetDriverInfoName(info.szName, longName.c_str());
  EXPECT_EQ(std::u16string(info.szName), longName.substr(0, kDriverNameUnits - 1));
  SetDriverInfoName(info.szName, u"Modbus Serial");
  EXPECT_EQ(std::u16string(info.szName), u"Modbus Serial");
  SetDriverInfoName(info.szFamilyName, nullptr);
  EXPECT_EQ(info.szFamilyName[0], 0);
}

}  // namespace
