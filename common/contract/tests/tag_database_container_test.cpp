/*
 * Checks the container that collects generated tag entries together with a device pointer, a
 * failure flag and a message. Entry builds recognisable samples and ExpectSame compares them field
 * by field. The tests cover copying on AddTag and GetTag, refused indexes, growth in fixed steps,
 * and refilling after Empty.
 */
#include "common/contract/tag_database_container.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Entry(7) gives Tag7 at address 40007 with scan rate 107 and raw range -7 to 7. The texts use
// only the last digit of n, so keep n from 0 to 9 for distinct names.
GeneratedTagEntry Entry(int n) {
  GeneratedTagEntry entry;
  const CString number(std::u16string(1, static_cast<char16_t>(u'0' + n % 10)).c_str());
  entry.groupPath = CString(u"Area\\Line") + number;
  entry.name = CString(u"Tag") + number;
  entry.address = CString(u"4000") + number;
  entry.description = u"generated";
  entry.dataType = DATATYPE_WORD;
  entry.scanRate = 100 + n;
  entry.access = 1;
  entry.respectFlag = 1;
  entry.scalingType = 1;
  entry.scaledDataType = DATATYPE_FLOAT;
  entry.rawLow = -n;
  entry.rawHigh = n;
  entry.scaledLow = 0.5;
  entry.scaledHigh = 1.5;
  entry.clampLow = 1;
  entry.clampHigh = 0;
  entry.units = u"bar";
  return entry;
}

// Exact comparison suits the floating-point fields, because they are copied and not computed. A
// field added to the entry is only covered once it is listed here and set in Entry.
void ExpectSame(const GeneratedTagEntry& a, const GeneratedTagEntry& b) {
  EXPECT_EQ(a.groupPath, b.groupPath);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.address, b.address);
  EXPECT_EQ(a.description, b.description);
  EXPECT_EQ(a.dataType, b.dataType);
  EXPECT_EQ(a.scanRate, b.scanRate);
  EXPECT_EQ(a.access, b.access);
  EXPECT_EQ(a.respectFlag, b.respectFlag);
  EXPECT_EQ(a.scalingType, b.scalingType);
  EXPECT_EQ(a.scaledDataType, b.scaledDataType);
  EXPECT_EQ(a.rawLow, b.rawLow);
  EXPECT_EQ(a.rawHigh, b.rawHigh);
  EXPECT_EQ(a.scaledLow, b.scaledLow);
  EXPECT_EQ(a.scaledHigh, b.scaledHigh);
  EXPECT_EQ(a.clampLow, b.clampLow);
  EXPECT_EQ(a.clampHigh, b.clampHigh);
  EXPECT_EQ(a.units, b.units);
}

TEST(TagDatabaseContainer, KeepsCopiesOfTheEntriesInOrder) {
  CTagDatabaseContainer container(64);
  GeneratedTagEntry entry = Entry(1);
  container.AddTag(entry);
  // Changing the caller's entry after AddTag must not alter the stored one.
  entry.name = u"changed by the caller";
  container.AddTag(Entry(2));

  ASSERT_EQ(container.GetCount(), 2);
  GeneratedTagEntry out;
  ASSERT_TRUE(container.GetTag(0, out));
  ExpectSame(out, Entry(1));
  ASSERT_TRUE(container.GetTag(1, out));
  ExpectSame(out, Entry(2));
}

TEST(TagDatabaseContainer, GetTagOutsideTheEntriesLeavesTheOutputAlone) {
  CTagDatabaseContainer container(4);
  container.AddTag(Entry(1));
  GeneratedTagEntry out = Entry(7);
  // With one entry stored, the index equal to the count is already outside, as is a negative one.
  for (int index : {-1, 1, 2}) {
    EXPECT_FALSE(container.GetTag(index, out)) << index;
    ExpectSame(out, Entry(7));
  }
}

TEST(TagDatabaseContainer, ArrayGrowsByTheGrowStep) {
  CTagDatabaseContainer container(3);
  EXPECT_EQ(container.GetCapacity(), 0);
  // Capacity after each add with a step of 3: the first, fourth and seventh entries find the array
  // full and add three places.
  const int expected[] = {3, 3, 3, 6, 6, 6, 9};
  for (int i = 0; i < 7; ++i) {
    container.AddTag(Entry(i));
    EXPECT_EQ(container.GetCapacity(), expected[i]) << i;
  }
}

TEST(TagDatabaseContainer, EmptyingKeepsTheEntryObjectsForReuse) {
  CTagDatabaseContainer container(2);
  for (int i = 0; i < 5; ++i) container.AddTag(Entry(i));
  container.Empty();
  EXPECT_EQ(container.GetCount(), 0);
  GeneratedTagEntry out;
  EXPECT_FALSE(container.GetTag(0, out));

  container.AddTag(Entry(9));
  EXPECT_EQ(container.GetCount(), 1);
  // Five entries with a step of 2 needed 6 places, and Empty keeps them. The entry read back next
  // must hold nothing left over from the earlier ones.
  EXPECT_EQ(container.GetCapacity(), 6);
  ASSERT_TRUE(container.GetTag(0, out));
  ExpectSame(out, Entry(9));
}

TEST(TagDatabaseContainer, CarriesTheDeviceTheFailureAndTheMessage) {
  CTagDatabaseContainer container(64);
  EXPECT_EQ(container.GetDevice(), nullptr);
  EXPECT_FALSE(container.HasFailed());
  EXPECT_EQ(std::u16string(container.GetMessageText()), u"");

  CDevice* device = reinterpret_cast<CDevice*>(&container);  // only compared, never used
  // The pointer does not lead to a real device, so the container may only store and return it.
  container.SetDevice(device);
  container.SetFailed(true);
  container.SetMessageText(u"Tag generation initialization failed.");
  EXPECT_EQ(container.GetDevice(), device);
  EXPECT_TRUE(container.HasFailed());
  EXPECT_EQ(std::u16string(container.GetMessageText()), u"Tag generation initialization failed.");
}

}  // namespace
