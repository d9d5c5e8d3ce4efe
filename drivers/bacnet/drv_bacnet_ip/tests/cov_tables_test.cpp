// A device client's COV tables: the values of notifications as tags read them, and the
// subscriptions with their renewal times.
#include "drivers/bacnet/drv_bacnet_ip/cov_tables.h"

#include <gtest/gtest.h>

#include "drivers/bacnet/drv_bacnet_ip/addresses.h"
#include "drivers/bacnet/drv_bacnet_ip/tag_fields.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::bacnet {
namespace {

constexpr std::int32_t kAnalogInput = 0;
constexpr std::int32_t kPresentValue = 85, kStatusFlags = 111, kDescription = 28;

// Builds a tag as the tables see it. `wholeObject` selects between a subscription to the object
// and one to the single property; by default the tag has no subfield and takes a bit string as a
// whole.
CScanTag Tag(std::int32_t type, std::int32_t instance, std::int32_t property, bool wholeObject = false,
             std::uint8_t subField = kNoSubField, std::uint16_t element = kWholeBitString) {
  CScanTag record;
  SetTagFields(record, BacnetTagFields{.objectType = type,
                                       .instance = instance,
                                       .property = property,
                                       .element = element,
                                       .subField = subField,
                                       .servedByCov = true,
                                       .covProperty = wholeObject});
  return record;
}

PropertyValue Reported(std::int32_t property, Value value) {
  PropertyValue reported;
  reported.property = property;
  reported.value = std::move(value);
  return reported;
}

TEST(BacnetCovValues, ANotificationsValuesAreWhatTagsRead) {
  // Values are filed under object and property, so the two reports for the same input below do not
  // replace each other.
  CovValueStore store;
  const ObjectId input{kAnalogInput, 3};
  EXPECT_TRUE(store.StoreValue(input, Reported(kPresentValue, Value::Real(21.5F))));
  EXPECT_TRUE(store.StoreValue(input, Reported(kStatusFlags, Value::Bits({false, true, false, false}))));

  CScanTag present = Tag(kAnalogInput, 3, kPresentValue);
  ASSERT_TRUE(store.GetTagValue(present));
  EXPECT_FLOAT_EQ(present.value.GetFloat(), 21.5F);
  CScanTag flags = Tag(kAnalogInput, 3, kStatusFlags);
  ASSERT_TRUE(store.GetTagValue(flags));
  EXPECT_EQ(flags.value.GetDWord(), 2U) << "the first flag is bit 0";

  struct Case {
    std::uint16_t bit;
    bool read;
    int value;
  };
  // Four flags were stored, so bits 0 to 3 can be read and 4 is the first one refused. Bit 3 reads
  // as 0 and still succeeds, which keeps a cleared flag apart from a missing one.
  for (const Case& c : {Case{0, true, 0}, Case{1, true, 1}, Case{3, true, 0}, Case{4, false, 0}, Case{5, false, 0}}) {
    CScanTag member = Tag(kAnalogInput, 3, kStatusFlags, false, 1, c.bit);
    EXPECT_EQ(store.GetTagValue(member), c.read) << c.bit;
    if (c.read) {
      EXPECT_EQ(member.value.GetByte(), c.value) << c.bit;
    }
  }
  // Same type and property but instance 4: a value of instance 3 must not be found for it.
  CScanTag otherObject = Tag(kAnalogInput, 4, kPresentValue);
  EXPECT_FALSE(store.GetTagValue(otherObject));

  // A later report replaces the value; an unsigned and an enumerated read as numbers.
  EXPECT_TRUE(store.StoreValue(input, Reported(kPresentValue, Value::Real(22.0F))));
  ASSERT_TRUE(store.GetTagValue(present));
  EXPECT_FLOAT_EQ(present.value.GetFloat(), 22.0F);
  // The enumerated value goes to another object, type 4 instance 1, and is read as a plain 32-bit
  // number.
  EXPECT_TRUE(store.StoreValue({4, 1}, Reported(kPresentValue, Value::Enumerated(1))));
  CScanTag binary = Tag(4, 1, kPresentValue);
  ASSERT_TRUE(store.GetTagValue(binary));
  EXPECT_EQ(binary.value.GetDWord(), 1U);

  store.Clear();
  EXPECT_FALSE(store.GetTagValue(present));
}

// StoreValue reports with false that a value was not taken, and a tag then finds nothing. The
// caller can tell this way that a notification brought nothing for the tag.
TEST(BacnetCovValues, KindsNoTagShowsAreNotStored) {
  CovValueStore store;
  const ObjectId input{kAnalogInput, 1};
  EXPECT_FALSE(store.StoreValue(input, Reported(kPresentValue, Value::Boolean(true))));
  EXPECT_FALSE(store.StoreValue(input, Reported(kDescription, Value::Text("pump"))));
  // A report that names its property but was given no value is refused like an unsuitable kind.
  PropertyValue valueless;
  valueless.property = kPresentValue;
  EXPECT_FALSE(store.StoreValue(input, valueless));
  CScanTag present = Tag(kAnalogInput, 1, kPresentValue);
  CScanTag description = Tag(kAnalogInput, 1, kDescription);
  EXPECT_FALSE(store.GetTagValue(present));
  EXPECT_FALSE(store.GetTagValue(description));

  // Such a report leaves a stored value as it was; a string of more than 32 bits shows nothing.
  ASSERT_TRUE(store.StoreValue(input, Reported(kPresentValue, Value::Real(1.5F))));
  EXPECT_FALSE(store.StoreValue(input, Reported(kPresentValue, Value::Boolean(true))));
  ASSERT_TRUE(store.GetTagValue(present));
  EXPECT_FLOAT_EQ(present.value.GetFloat(), 1.5F);
  // The 33 flags are accepted by the store and refused on reading, since a whole bit string is
  // shown as one 32-bit number. The limit therefore belongs to GetTagValue.
  ASSERT_TRUE(store.StoreValue(input, Reported(kStatusFlags, Value::Bits(std::vector<bool>(33, true)))));
  CScanTag flags = Tag(kAnalogInput, 1, kStatusFlags);
  EXPECT_FALSE(store.GetTagValue(flags));
}

TEST(BacnetCovSubscriptions, ASubscriptionIsRenewedASecondBeforeItsIntervalEnds) {
  CovSubscriptions table;
  const CScanTag tag = Tag(kAnalogInput, 1, kPresentValue, true);
  // The start is 4096 ticks before the 32-bit counter wraps, so kArmed + 59000 is the small number
  // 54904. Due times have to be compared by their difference; a plain comparison of the tick
  // values would go wrong here.
  constexpr DWORD kArmed = 0xFFFFF000;  // the tick counter wraps meanwhile
  EXPECT_TRUE(table.IsDue(tag, 60, kArmed)) << "never made";
  table.SetSubscribed(tag, true, 60, kArmed);
  EXPECT_FALSE(table.IsDue(tag, 60, kArmed));
  // 60 s are 60000 ticks, and the renewal falls due 1000 earlier: at 58999 not yet, at 59000 it
  // is.
  EXPECT_FALSE(table.IsDue(tag, 60, kArmed + 58999));
  EXPECT_TRUE(table.IsDue(tag, 60, kArmed + 59000));
  // Marking the tag as not subscribed makes it due at once, although most of the interval is left.
  table.SetSubscribed(tag, false, 60, kArmed + 100);
  EXPECT_TRUE(table.IsDue(tag, 60, kArmed + 100)) << "dropped";

  // An interval of 0 is one indefinite subscription.
  table.SetSubscribed(tag, true, 0, kArmed);
  EXPECT_FALSE(table.IsDue(tag, 0, kArmed));
  // Even an hour later there is nothing to renew.
  EXPECT_FALSE(table.IsDue(tag, 0, kArmed + 3600000));
}

TEST(BacnetCovSubscriptions, WholeObjectAndPropertySubscriptionsAreTwoEntries) {
  CovSubscriptions table;
  // An empty table gives no entry, which is also what ends the loop below.
  EXPECT_EQ(table.PopAny(), std::nullopt);
  const CScanTag object = Tag(kAnalogInput, 7, kPresentValue, true);
  const CScanTag property = Tag(kAnalogInput, 7, kDescription);
  table.SetSubscribed(object, true, 60, 0);
  // The subscription to the whole object does not cover a tag that wants its own property
  // subscription, even on the same object.
  EXPECT_TRUE(table.IsDue(property, 60, 0));
  table.SetSubscribed(property, true, 60, 0);
  // Another tag of the whole object shares its subscription.
  EXPECT_FALSE(table.IsDue(Tag(kAnalogInput, 7, kStatusFlags, true), 60, 0));

  bool wholeSeen = false, propertySeen = false;
  // The flags are collected over the loop because the order in which entries come out is not part
  // of the contract.
  while (const std::optional<CovKeyParts> entry = table.PopAny()) {
    EXPECT_EQ(entry->type, 0U);
    EXPECT_EQ(entry->instance, 7U);
    // A subscription to the whole object comes back with property -1, which no real property
    // number can be.
    wholeSeen |= entry->property == -1;
    propertySeen |= entry->property == kDescription;
  }
  EXPECT_TRUE(wholeSeen);
  EXPECT_TRUE(propertySeen);
  // PopAny also removes what it returns, so the object has to be subscribed again.
  EXPECT_TRUE(table.IsDue(object, 60, 0)) << "popped";
}

TEST(BacnetCovKeys, KeysSplitIntoTheirParts) {
  struct Case {
    std::uint32_t type, instance, property;
    std::int64_t split;
  };
  // The largest type and instance must not spill into their neighbours. The marker for the whole
  // object splits to -1, while the high number 0x3FFFFE stays an ordinary property.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1023, kMaxInstance, 85, 85}, Case{8, 5, kWholeObject, -1},
                        Case{5, 1, 0x3FFFFE, 0x3FFFFE}}) {
    const CovKeyParts parts = SplitCovKey(MakeCovKey(c.type, c.instance, c.property));
    EXPECT_EQ(parts.type, c.type);
    EXPECT_EQ(parts.instance, c.instance);
    EXPECT_EQ(parts.property, c.split);
  }
  // The instance starts at bit 22, above the property: instance 3 and property 85 give 12582912 +
  // 85 = 12582997.
  EXPECT_EQ(MakeCovKey(0, 3, 85), (std::uint64_t{3} << 22) | 85);
}

}  // namespace
}  // namespace nx::bacnet
