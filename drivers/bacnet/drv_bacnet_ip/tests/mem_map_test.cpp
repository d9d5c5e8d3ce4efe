// The shared property values: the parts tags take of a property read once, the whole value a
// part's write sends, and entries that last as long as their tags.
#include "drivers/bacnet/drv_bacnet_ip/mem_map.h"

#include <gtest/gtest.h>

namespace nx::bacnet {
namespace {

TEST(BacnetMemMap, PartsOfOneRead) {
  MemMap map;
  // A key joins object type, instance and property number, so these three properties get separate
  // entries even where the object is the same.
  const std::uint64_t flags = PropertyKey(0, 1, 111);
  const std::uint64_t id = PropertyKey(0, 1, 75);
  const std::uint64_t slots = PropertyKey(1, 1, 87);
  ASSERT_TRUE(map.Attach(flags, ValueKind::StatusFlags));
  ASSERT_TRUE(map.Attach(id, ValueKind::ObjectIdentifier));
  ASSERT_TRUE(map.Attach(slots, ValueKind::PriorityArray));
  // Only kinds that can be split into parts are shared through the map, so attaching any other
  // kind is refused.
  EXPECT_FALSE(map.Attach(PropertyKey(0, 1, 85), ValueKind::Real)) << "a real has no parts";
  EXPECT_FALSE(map.IsValid(flags));

  CVariantValue tag;
  EXPECT_FALSE(map.Extract(flags, {ValueKind::StatusFlags, 0, 1}, tag)) << "nothing read yet";
  EXPECT_FALSE(map.Update(flags, Value::Real(1.0f))) << "not a bit string";
  ASSERT_TRUE(map.Update(flags, Value::Bits({false, true, false, false})));
  EXPECT_TRUE(map.IsValid(flags));
  // A part is its kind and two numbers. For status flags the last number is the bit, counted from
  // 0, so 1 picks the second of the four bits and 4 lies past the end.
  ASSERT_TRUE(map.Extract(flags, {ValueKind::StatusFlags, 0, 1}, tag));
  EXPECT_EQ(tag.GetByte(), 1) << "the Fault part";
  EXPECT_FALSE(map.Extract(flags, {ValueKind::StatusFlags, 0, 4}, tag)) << "beyond the bit string";

  ASSERT_TRUE(map.Update(id, Value::Object(8, 1234)));
  // For an object identifier the middle number chooses: 0 gives the object type, 8, and 1 gives
  // the instance, 1234.
  ASSERT_TRUE(map.Extract(id, {ValueKind::ObjectIdentifier, 0, 0}, tag));
  EXPECT_EQ(tag.GetDWord(), 8u);
  CVariantValue instance;
  ASSERT_TRUE(map.Extract(id, {ValueKind::ObjectIdentifier, 1, 0}, instance));
  EXPECT_EQ(instance.GetDWord(), 1234u);

  // Slot 8 holds a Real 21.5, the others Null.
  Value array(Kind::List);
  // Slots count from 1, unlike the bits above, so the Real lands at list position 7 and is asked
  // for as slot 8.
  for (int slot = 1; slot <= 16; ++slot) array.items.push_back(slot == 8 ? Value::Real(21.5f) : Value(Kind::Null));
  ASSERT_TRUE(map.Update(slots, array));
  CVariantValue eight;
  ASSERT_TRUE(map.Extract(slots, {ValueKind::PriorityArray, 0, 8}, eight));
  CString text;
  // A slot comes out as text whether it holds a number or Null: 21.5 gets six decimals and Null
  // reads NULL.
  CVariantValue::ValueToText(eight, text);
  EXPECT_EQ(text, CString(u"21.500000"));
  CVariantValue one;
  ASSERT_TRUE(map.Extract(slots, {ValueKind::PriorityArray, 0, 1}, one));
  CVariantValue::ValueToText(one, text);
  EXPECT_EQ(text, CString(u"NULL"));
}

TEST(BacnetMemMap, WritesOfAPartAndEntryLifetime) {
  MemMap map;
  const std::uint64_t flags = PropertyKey(0, 1, 111);
  ASSERT_TRUE(map.Attach(flags, ValueKind::StatusFlags));
  // Attaching the same property again succeeds and counts a second tag on the one entry.
  ASSERT_TRUE(map.Attach(flags, ValueKind::StatusFlags));
  CVariantValue on;
  on.SetBool(TRUE);
  // A write sends the whole property, so without a read value the other bits are unknown and
  // nothing can be built.
  EXPECT_EQ(map.BuildWriteValue(flags, {ValueKind::StatusFlags, 0, 2}, on), std::nullopt) << "not read yet";
  ASSERT_TRUE(map.Update(flags, Value::Bits({false, true, false, false})));
  // Bit 2 is switched on, and the Fault bit that was read before is sent back as it was.
  EXPECT_EQ(map.BuildWriteValue(flags, {ValueKind::StatusFlags, 0, 2}, on), Value::Bits({false, true, true, false}));

  const std::uint64_t id = PropertyKey(0, 1, 75);
  ASSERT_TRUE(map.Attach(id, ValueKind::ObjectIdentifier));
  ASSERT_TRUE(map.Update(id, Value::Object(8, 1234)));
  CVariantValue instance;
  instance.SetDWord(99);
  // Only the instance changes to 99; the type 8 comes from the value read before.
  EXPECT_EQ(map.BuildWriteValue(id, {ValueKind::ObjectIdentifier, 1, 0}, instance), Value::Object(8, 99));

  // The entry stays while one of its two tags is attached, and goes with the last.
  map.Detach(flags);
  EXPECT_TRUE(map.IsValid(flags));
  map.Detach(flags);
  EXPECT_FALSE(map.IsValid(flags));
  // The remaining entry is the object identifier's, which was never detached.
  EXPECT_EQ(map.Size(), 1u);
  ASSERT_TRUE(map.Attach(flags, ValueKind::StatusFlags));
  EXPECT_FALSE(map.IsValid(flags)) << "a new entry is read anew";
}

}  // namespace
}  // namespace nx::bacnet
