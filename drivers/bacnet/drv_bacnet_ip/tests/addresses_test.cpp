// Tag addresses: the grammar, the property tables behind the validation, the normal form, and
// which tags a device serves by COV and which share one read of their property.
#include "drivers/bacnet/drv_bacnet_ip/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/bacnet/drv_bacnet_ip/mem_map.h"
#include "platform/text/utf.h"

namespace nx::bacnet {
namespace {

constexpr std::int32_t kReadWrite = 1;
constexpr std::int32_t kReadOnly = 0;

TEST(BacnetAddresses, CheckedAsTheTablesSay) {
  struct Case {
    const char16_t* address;
    std::int32_t type;    // asked for
    std::int32_t access;  // asked for
    AddressResult want;
    const char16_t* normal = nullptr;  // on Valid
    std::int32_t typeAfter = DATATYPE_DEFAULT;
  };
  const Case cases[] = {
      {u"analoginput.1.presentvalue", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogInput.1.PresentValue", DATATYPE_FLOAT},
      {u"AnalogInput.1.PresentValue", DATATYPE_LONG, kAccessDefault, AddressResult::DataType},
      {u"AnalogInput.4194304.PresentValue", DATATYPE_DEFAULT, kAccessDefault, AddressResult::OutOfRange},
      {u"AnalogInput.4194303.PresentValue", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogInput.4194303.PresentValue", DATATYPE_FLOAT},
      {u"AnalogInput.1.PresentValue[1]", DATATYPE_DEFAULT, kAccessDefault, AddressResult::NoArraySupport},
      {u"AnalogOutput.1.PriorityArray", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogOutput.1.PriorityArray[17]", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogOutput.1.PriorityArray[0]", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogOutput.1.PriorityArray[16]", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogOutput.1.PriorityArray[16]", DATATYPE_STRING},
      {u"AnalogOutput.1.PriorityArray [16]", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogOutput.1.PriorityArray[16]", DATATYPE_STRING},
      {u"AnalogOutput.1.PriorityArray[8] RELINQUISH", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogOutput.1.PriorityArray[8]", DATATYPE_FLOAT, kAccessDefault, AddressResult::DataType},
      {u"AnalogInput.1.StatusFlags.InAlarm", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogInput.1.StatusFlags.InAlarm", DATATYPE_BOOLEAN},
      {u"AnalogInput.1.StatusFlags", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogInput.1.StatusFlags", DATATYPE_WORD},
      {u"AnalogInput.1.StatusFlags", DATATYPE_SHORT, kAccessDefault, AddressResult::Valid, u"AnalogInput.1.StatusFlags",
       DATATYPE_SHORT},
      {u"AnalogInput.1.StatusFlags", DATATYPE_BOOLEAN, kAccessDefault, AddressResult::DataType},
      {u"AnalogInput.1.StatusFlags.Alarm", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogInput.1.StatusFlags.Fault", DATATYPE_WORD, kAccessDefault, AddressResult::DataType},
      {u"AnalogInput.1.PresentValue.Fault", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"analogoutput.7.statusflags.fault", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogOutput.7.StatusFlags.Fault", DATATYPE_BOOLEAN},
      {u"AnalogInput.1.LimitEnable.HighLimitEnable", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogInput.1.LimitEnable.HighLimitEnable", DATATYPE_BOOLEAN},
      {u"AnalogInput.1.EventEnable.ToNormal", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogInput.1.EventEnable.ToNormal", DATATYPE_BOOLEAN},
      {u"AnalogInput.1.ObjectIdentifier", DATATYPE_DEFAULT, kReadWrite, AddressResult::ReadOnly},
      {u"AnalogInput.1.ObjectName", DATATYPE_DEFAULT, kReadWrite, AddressResult::Valid, u"AnalogInput.1.ObjectName",
       DATATYPE_STRING},
      {u"AnalogInput.1.ObjectIdentifier.ObjectInstance", DATATYPE_DEFAULT, kReadOnly, AddressResult::Valid,
       u"AnalogInput.1.ObjectIdentifier.ObjectInstance", DATATYPE_DWORD},
      {u"AnalogInput.1.ObjectIdentifier", DATATYPE_LONG, kReadOnly, AddressResult::Valid,
       u"AnalogInput.1.ObjectIdentifier", DATATYPE_LONG},
      {u"AnalogInput.1.ObjectIdentifier", DATATYPE_FLOAT, kReadOnly, AddressResult::DataType},
      {u"Device.1234.VendorIdentifier", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"Device.1234.VendorIdentifier", DATATYPE_WORD},
      {u"Device.1234.VendorIdentifier", DATATYPE_SHORT, kAccessDefault, AddressResult::Valid,
       u"Device.1234.VendorIdentifier", DATATYPE_SHORT},
      {u"Group.1.PresentValue", DATATYPE_DEFAULT, kAccessDefault, AddressResult::OutOfRange},
      {u"Widget.1.PresentValue", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogInput..1.PresentValue", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogInput.1.Presentvalu", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogInput.1", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogValue.3.PresentValue  COV", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogValue.3.PresentValue COV", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogValue.3.PresentValue COV", DATATYPE_FLOAT},
      {u"AnalogValue.3.PresentValue cov", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogValue.3.PresentValue COV", DATATYPE_FLOAT},
      {u"AnalogValue.3.PresentValue Often", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogValue.3.PresentValue", DATATYPE_FLOAT},
      {u"AnalogValue.3.PresentValue COV2", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogValue.3.StatusFlags.Fault COV", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogValue.3.StatusFlags.Fault COV", DATATYPE_BOOLEAN},
      {u"BinaryOutput.2.PresentValue RELINQUISH", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"BinaryOutput.2.PresentValue RELINQUISH", DATATYPE_BOOLEAN},
      {u"AnalogOutput.2.PresentValue RELINQUISH", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"AnalogOutput.2.PresentValue RELINQUISH", DATATYPE_BOOLEAN},
      {u"AnalogOutput.2.PresentValue RELINQUISH", DATATYPE_FLOAT, kAccessDefault, AddressResult::DataType},
      {u"BinaryValue.1.PresentValue", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid,
       u"BinaryValue.1.PresentValue", DATATYPE_BOOLEAN},
      {u"MultistateValue.1.PresentValue", DATATYPE_LONG, kAccessDefault, AddressResult::Valid,
       u"MultistateValue.1.PresentValue", DATATYPE_LONG},
      {u"LifeSafetyPoint.1.Setting", DATATYPE_CHAR, kAccessDefault, AddressResult::Valid, u"LifeSafetyPoint.1.Setting",
       DATATYPE_CHAR},
      {u"Device.1.LocalDate", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Valid, u"Device.1.LocalDate",
       DATATYPE_STRING},
      {u"AnalogInput.1.PresentValue[", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"AnalogInput.1.PresentValue.", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
      {u"", DATATYPE_DEFAULT, kAccessDefault, AddressResult::Syntax},
  };
  for (const Case& c : cases) {
    std::u16string text = c.address;
    std::int32_t type = c.type;
    std::int32_t access = c.access;
    const std::string name = nx::text::Utf16ToUtf8(c.address);
    EXPECT_EQ(CheckAddress(text, type, access), c.want) << name;
    if (c.want != AddressResult::Valid) continue;
    EXPECT_EQ(text, c.normal) << name;
    EXPECT_EQ(type, c.typeAfter) << name;
  }
}

TEST(BacnetAddresses, DefaultAccessComesFromTheTable) {
  for (const auto& [address, want] :
       {std::pair{u"AnalogOutput.1.PresentValue", kReadWrite}, std::pair{u"AnalogInput.1.ObjectName", kReadOnly},
        std::pair{u"AnalogInput.1.OutOfService", kReadWrite}, std::pair{u"Device.1.VendorName", kReadOnly}}) {
    std::u16string text = address;
    std::int32_t type = DATATYPE_DEFAULT;
    std::int32_t access = kAccessDefault;
    ASSERT_EQ(CheckAddress(text, type, access), AddressResult::Valid);
    EXPECT_EQ(access, want) << nx::text::Utf16ToUtf8(address);
  }
}

TagAddress TagOf(const char16_t* address, CovMode mode) {
  ParsedAddress parsed;
  std::int32_t type = DATATYPE_DEFAULT;
  std::int32_t access = kAccessDefault;
  EXPECT_EQ(ParseAddress(address, parsed), AddressResult::Valid);
  EXPECT_EQ(ValidateAddress(type, access, parsed), AddressResult::Valid);
  return MakeTagAddress(parsed, mode);
}

TEST(BacnetAddresses, CovByModeAndSharedReads) {
  // A COV property is served by COV unless the device uses none; a COV modifier asks for it too.
  EXPECT_TRUE(TagOf(u"AnalogInput.1.PresentValue", CovMode::Unconfirmed).servedByCov);
  EXPECT_TRUE(TagOf(u"AnalogInput.1.PresentValue", CovMode::Confirmed).servedByCov);
  EXPECT_FALSE(TagOf(u"AnalogInput.1.PresentValue", CovMode::None).servedByCov);
  EXPECT_FALSE(TagOf(u"AnalogInput.1.Description", CovMode::Unconfirmed).servedByCov);
  EXPECT_TRUE(TagOf(u"AnalogInput.1.Description COV", CovMode::Unconfirmed).servedByCov);
  EXPECT_FALSE(TagOf(u"AnalogInput.1.Description COV", CovMode::None).servedByCov);

  // Parts of one property of one device share one entry and one read; a part served by COV
  // is read on its own, and written into the property's value as every part is.
  const TagAddress inAlarm = TagOf(u"AnalogInput.1.StatusFlags.InAlarm", CovMode::None);
  const TagAddress fault = TagOf(u"AnalogInput.1.StatusFlags.Fault", CovMode::None);
  const TagAddress faultCov = TagOf(u"AnalogInput.1.StatusFlags.Fault COV", CovMode::Unconfirmed);
  EXPECT_TRUE(inAlarm.blockMember);
  EXPECT_TRUE(fault.blockMember);
  EXPECT_FALSE(faultCov.blockMember);
  EXPECT_TRUE(faultCov.partOfProperty);
  EXPECT_EQ(fault.address.element, 1);
  EXPECT_EQ(fault.address.bitCount, 4);
  const auto key = [](const TagAddress& t) {
    return PropertyKey(t.address.objectType, t.address.instance, t.address.property);
  };
  EXPECT_EQ(key(inAlarm), key(fault));
  MemMap map;
  ASSERT_TRUE(map.Attach(key(inAlarm), inAlarm.address.kind));
  ASSERT_TRUE(map.Attach(key(fault), fault.address.kind));
  EXPECT_EQ(map.Size(), 1u);

  const TagAddress slot = TagOf(u"AnalogOutput.1.PriorityArray[8]", CovMode::Unconfirmed);
  EXPECT_TRUE(slot.blockMember);
  EXPECT_TRUE(slot.address.priorityArraySlot);
  EXPECT_EQ(slot.address.element, 8);
  EXPECT_EQ(slot.address.bitCount, 16);
  EXPECT_FALSE(TagOf(u"AnalogOutput.1.PresentValue", CovMode::None).blockMember);
  EXPECT_FALSE(TagOf(u"AnalogOutput.1.PresentValue", CovMode::Unconfirmed).partOfProperty);
}

TEST(BacnetAddresses, NameTables) {
  EXPECT_EQ(FindProperty(u"presentVALUE"), 85);
  EXPECT_EQ(PropertyName(168), u"ProfileName");
  EXPECT_EQ(PropertyName(18), u"") << "no property 18";
  EXPECT_EQ(FindObjectType(u"lifesafetyzone"), 22);
  EXPECT_EQ(ObjectTypeName(23), u"");
  // Every listed property of every object type has its rule.
  for (std::int32_t type = 0; type < 23; ++type) {
    EXPECT_TRUE(FindPropertyInfo(type, 75)) << "every object has its identifier";
    EXPECT_TRUE(FindPropertyInfo(type, 168)) << "and a profile name";
  }
  EXPECT_FALSE(FindPropertyInfo(23, 75));
  EXPECT_EQ(FindPropertyInfo(16, 111)->flags & kCovProperty, 0u) << "a program's status flags are no COV property";
  EXPECT_NE(FindPropertyInfo(0, 111)->flags & kCovProperty, 0u);
  EXPECT_EQ(FindPropertyInfo(21, 158)->kind, ValueKind::Maintenance);
  EXPECT_EQ(FindPropertyInfo(22, 158)->kind, ValueKind::Boolean);
  EXPECT_EQ(FindPropertyInfo(1, 85)->required, 2u);
}

}  // namespace
}  // namespace nx::bacnet
