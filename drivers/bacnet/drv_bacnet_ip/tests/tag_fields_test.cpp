// Scan tags of a device: parts of one property share its read value through the device's
// settings record, in a block of that device's own; a part served by COV and a whole property
// take their own values; and a part's write sends the whole property, also under COV.
#include "drivers/bacnet/drv_bacnet_ip/tag_fields.h"

#include <gtest/gtest.h>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::bacnet {
namespace {

class TestDevice final : public CDevice {
 public:
  explicit TestDevice(CovMode covMode, int number = 0) : CDevice(false, kDeviceRecordVersion), m_number(number) {
    BacnetDeviceSettings settings;
    settings.covMode = covMode;
    m_prop.Set(settings);
  }
  CCustomProp* GetCustomProp() override { return &m_prop; }
  int GetDriverNum() override { return m_number; }

 private:
  int m_number;
  CBacnetDeviceProp m_prop{this, nullptr};
};

class AddressedTag final : public CTag {
 public:
  explicit AddressedTag(const WCHAR* address) : CTag(false, kTagRecordVersion), m_address(address) {}
  const WCHAR* GetAddress() override { return m_address; }

 private:
  const WCHAR* m_address;
};

struct TestTag {
  AddressedTag tag;
  CScanTag record;

  TestTag(CDevice& device, const WCHAR* address, DATATYPE type) : tag(address) {
    record.device = &device;
    record.tag = &tag;
    record.dataType = type;
  }
};

TEST(BacnetTagFields, PartsOfAPropertyShareOneReadAndWriteItWhole) {
  TestDevice device(CovMode::None);
  TestDevice covDevice(CovMode::Unconfirmed, 1);
  MemMap& values = *DeviceValues(&device);
  TestTag fault(device, u"AnalogInput.1.StatusFlags.Fault", DATATYPE_BOOLEAN);
  TestTag alarm(device, u"AnalogInput.1.StatusFlags.InAlarm", DATATYPE_BOOLEAN);
  // Status flags are a COV property: a device that takes COV serves them by notification.
  TestTag covFault(covDevice, u"AnalogInput.1.StatusFlags.Fault", DATATYPE_BOOLEAN);
  TestTag present(device, u"AnalogInput.1.PresentValue", DATATYPE_FLOAT);
  TestTag bad(device, u"AnalogInput.1.NoSuchProperty", DATATYPE_FLOAT);
  for (TestTag* t : {&fault, &alarm, &covFault, &present}) ASSERT_TRUE(ParseTagAddress(t->record));
  EXPECT_FALSE(ParseTagAddress(bad.record));

  EXPECT_TRUE(fault.record.flags.blockable);
  EXPECT_EQ(fault.record.blockKey1, alarm.record.blockKey1);
  EXPECT_EQ(fault.record.blockKey2, alarm.record.blockKey2);
  EXPECT_FALSE(covFault.record.flags.blockable) << "served by COV";
  EXPECT_FALSE(present.record.flags.blockable);
  EXPECT_EQ(values.Size(), 1U);
  EXPECT_EQ(DeviceValues(&covDevice)->Size(), 1U) << "what a write of the part sends";

  CVariantValue off;
  off.SetBool(FALSE);
  EXPECT_EQ(MakeWriteValue(fault.record, off), std::nullopt) << "not read yet";
  EXPECT_FALSE(MemMapRead(fault.record));

  // The block's record is its first member's copy with the block flag.
  CScanTag block = fault.record;
  block.flags.blockRecord = true;
  ASSERT_TRUE(StoreReadValue(block, Value::Bits({false, true, false, false})));
  ASSERT_TRUE(MemMapRead(fault.record));
  EXPECT_EQ(fault.record.value.GetByte(), 1);
  ASSERT_TRUE(MemMapRead(alarm.record));
  EXPECT_EQ(alarm.record.value.GetByte(), 0);
  EXPECT_EQ(MakeWriteValue(fault.record, off), Value::Bits({false, false, false, false}));
  ReleaseTagAddress(block);  // a block record holds no share
  EXPECT_EQ(values.Size(), 1U);

  ASSERT_TRUE(StoreReadValue(present.record, Value::Real(2.5f)));
  EXPECT_FLOAT_EQ(present.record.value.GetFloat(), 2.5f);
  CVariantValue written;
  written.SetFloat(7.0f);
  EXPECT_EQ(MakeWriteValue(present.record, written), Value::Real(7.0f));

  // Under COV the part's write sends the property as last notified, with the part changed.
  CVariantValue on;
  on.SetBool(TRUE);
  EXPECT_EQ(MakeWriteValue(covFault.record, on), std::nullopt) << "nothing notified yet";
  const std::uint64_t covKey = TagFields<BacnetTagFields>(covFault.record).Key();
  ASSERT_TRUE(DeviceValues(&covDevice)->Update(covKey, Value::Bits({true, false, false, false})));
  EXPECT_EQ(MakeWriteValue(covFault.record, on), Value::Bits({true, true, false, false}));

  for (TestTag* t : {&fault, &alarm, &covFault, &present}) ReleaseTagAddress(t->record);
  EXPECT_EQ(values.Size(), 0U);
  EXPECT_EQ(DeviceValues(&covDevice)->Size(), 0U);
}

// The same property of two devices of a channel: a block each.
TEST(BacnetTagFields, ThePartsOfTwoDevicesReadInBlocksOfTheirOwn) {
  TestDevice first(CovMode::None, 0);
  TestDevice second(CovMode::None, 1);
  TestTag a(first, u"AnalogInput.1.StatusFlags.Fault", DATATYPE_BOOLEAN);
  TestTag b(second, u"AnalogInput.1.StatusFlags.Fault", DATATYPE_BOOLEAN);
  ASSERT_TRUE(ParseTagAddress(a.record));
  ASSERT_TRUE(ParseTagAddress(b.record));
  EXPECT_TRUE(a.record.blockKey1 != b.record.blockKey1 || a.record.blockKey2 != b.record.blockKey2);
  for (TestTag* t : {&a, &b}) ReleaseTagAddress(t->record);
}

}  // namespace
}  // namespace nx::bacnet
