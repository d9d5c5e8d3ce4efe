#include "server/model/tags/tag_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/tables/tests/test_records.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_texts.h"
#include "server/model/tags/tests/tag_test_support.h"

namespace {

using nx::model::test::LegacyTag;
using nx::model::test::LegacyTagRecord;
using nx::model::test::TagDriverFixture;
using nx::model::test::TagTestEnvironment;

CTag* NewTag(const WCHAR* name, const WCHAR* address) {
  auto* tag = new CTag(true);
  tag->SetName(name);
  tag->SetAddress(address);
  return tag;
}

CTag* TagAt(CTagTable& table, int index) { return static_cast<CTag*>(table.GetAt(index)); }

// Channel C on the stand-in driver, with device D whose tag table the tests use.
class TagTableTest : public ::testing::Test {
 protected:
  TagTableTest() {
    channel.SetName(u"C");
    channel.SetDriver(&fixture.Driver());
    devices.SetOwner(&channel);
    device = new CDevice(&fixture.Driver());
    device->SetName(u"D");
    devices.Add(device);
    tags = device->GetTagTable();
    tags->SetModified(false);
    fixture.TakeCalls();
    env.events.texts.clear();
  }

  TagTestEnvironment env;
  TagDriverFixture fixture;
  CChannel channel;
  TestTable devices;
  CDevice* device = nullptr;
  CTagTable* tags = nullptr;
};

TEST_F(TagTableTest, AddedTagsAreCheckedByTheDriver) {
  CTag* tag = NewTag(u"Level", u"r5");
  ASSERT_EQ(tags->AddTag(tag, false), 1);
  EXPECT_EQ(fixture.TakeCalls(), "fn_IsAddressValid");
  EXPECT_TRUE(tag->IsValid());
  EXPECT_EQ(CString(tag->GetAddress()), CString(u"R5")) << "the driver's address";
  EXPECT_EQ(tag->GetRawDataType(), DATATYPE_WORD) << "the driver's data type for Default";
  EXPECT_EQ(tags->GetSelectedRecord(), tag);
  EXPECT_TRUE(tags->IsModified());

  CTag* refused = NewTag(u"level", u"X1");
  ASSERT_EQ(tags->AddTag(refused, false), 1) << "a refused address still adds the tag";
  EXPECT_FALSE(refused->IsValid());
  EXPECT_EQ(CString(refused->GetName()), CString(u"level1")) << "a name unique in the table";

  CTag* badScaling = NewTag(u"Scaled", u"R6");
  badScaling->SetRawDataType(DATATYPE_WORD);
  CScaling scaling;
  scaling.Type = CScaling::kLinear;
  scaling.RawHigh = 70000;
  badScaling->SetScaling(&scaling);
  ASSERT_EQ(tags->AddTag(badScaling, false), 1);
  EXPECT_FALSE(badScaling->IsValid()) << "the scaling does not fit the raw type";
  EXPECT_EQ(tags->GetCount(), 3);
}

TEST_F(TagTableTest, WithoutATagThePropertySheetMakesOne) {
  EXPECT_EQ(tags->AddTag(nullptr, false), 0) << "the sheet made nothing";
  int editIndex = 0;
  bool editMode = false;
  env.services.propertySheet = [&](CTagTable& table, CString* name) {
    editIndex = table.GetEditIndex();
    editMode = table.IsInEditMode();
    table.Add(NewTag(u"New", u"R1"));
    if (name != nullptr) *name = u"New";
  };
  CString name;
  EXPECT_EQ(tags->AddTag(nullptr, false, nullptr, &name), 1);
  EXPECT_EQ(editIndex, -1);
  EXPECT_TRUE(editMode);
  EXPECT_FALSE(tags->IsInEditMode());
  EXPECT_EQ(name, CString(u"New"));
  EXPECT_EQ(tags->EditTag(TagAt(*tags, 0), nullptr), 1);
  EXPECT_EQ(editIndex, 0);
}

TEST_F(TagTableTest, ValidationAsksAgainAndLogsRefusals) {
  tags->Add(NewTag(u"Good", u"r1"));
  tags->Add(NewTag(u"Bad", u"Q1"));
  CTag* scaled = NewTag(u"Scaled", u"R2");
  CScaling scaling;
  scaling.Type = CScaling::kLinear;
  scaling.ScaledHigh = -1;
  scaled->SetScaling(&scaling);
  tags->Add(scaled);
  tags->ValidateTags();
  EXPECT_EQ(fixture.TakeCalls(), "fn_IsAddressValid fn_IsAddressValid fn_IsAddressValid");
  CTag* bad = static_cast<CTag*>(tags->Find(u"Bad"));
  CTag* good = static_cast<CTag*>(tags->Find(u"Good"));
  EXPECT_FALSE(bad->IsValid());
  EXPECT_TRUE(good->IsValid());
  EXPECT_EQ(CString(good->GetAddress()), CString(u"R1"));
  EXPECT_FALSE(scaled->IsValid());
  for (int i = 0; i < tags->GetCount(); ++i) EXPECT_FALSE(TagAt(*tags, i)->IsModified()) << "validation is no edit";
  EXPECT_EQ(env.events.texts,
            (std::vector<std::u16string>{
                nx::test::ServerMessage(nx::model::kEvtAddressInvalid, u"C.D.Bad", u"Address does not start with R."),
                nx::test::ServerMessage(nx::model::kEvtScalingInvalid, u"C.D.Scaled"),
            }));
}

TEST_F(TagTableTest, ADeviceWithoutADriverValidatesNothing) {
  CTag* tag = NewTag(u"Level", u"Q1");
  tag->SetValid(true);
  tags->Add(tag);
  channel.SetDriver(static_cast<CDriver*>(nullptr));
  tags->ValidateTags();
  EXPECT_EQ(fixture.TakeCalls(), "");
  EXPECT_TRUE(tag->IsValid()) << "left as it was";
  EXPECT_TRUE(env.events.texts.empty());
}

TEST_F(TagTableTest, LegacyTagLists) {
  std::vector<std::uint8_t> bytes;
  nx::bytes::ByteWriter out(bytes);
  out.u32le(0x80000003u);
  out.u32le(2);
  for (const WCHAR* name : {u"B", u"A"}) {
    const std::vector<std::uint8_t> record = LegacyTagRecord(3, LegacyTag{.name = name, .typeIndex = 4});
    out.bytes(record.data(), record.size());
  }
  nx::bytes::ByteReader in(bytes);
  CTagTable table;
  ASSERT_EQ(table.LoadKDP(in), 1);
  EXPECT_EQ(in.remaining(), 0u);
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(CString(TagAt(table, 0)->GetName()), CString(u"A"));
  EXPECT_EQ(TagAt(table, 1)->GetRawDataType(), DATATYPE_WORD);
  EXPECT_FALSE(table.IsModified());

  std::vector<std::uint8_t> plain;
  nx::bytes::ByteWriter five(plain);
  five.u32le(5);
  for (int i = 0; i < 5; ++i) {
    const std::vector<std::uint8_t> record =
        LegacyTagRecord(1, LegacyTag{.name = u"T" + std::u16string(1, static_cast<char16_t>(u'0' + i))});
    five.bytes(record.data(), record.size());
  }
  nx::bytes::ByteReader fiveIn(plain);
  CTagTable fiveTags;
  ASSERT_EQ(fiveTags.LoadKDP(fiveIn), 1);
  EXPECT_EQ(fiveTags.GetCount(), 5);

  plain.resize(plain.size() - 6);
  nx::bytes::ByteReader cut(plain);
  CTagTable partial;
  EXPECT_EQ(partial.LoadKDP(cut), 0);
  EXPECT_EQ(partial.GetCount(), 4) << "the tags before the damaged one stay";
}

TEST_F(TagTableTest, AssignmentCopiesTagsAndEditState) {
  CTagTable source;
  source.Add(NewTag(u"T1", u"R1"));
  source.SetEditIndex(5);
  CTagTable copy;
  copy = source;
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_NE(copy.GetAt(0), source.GetAt(0));
  EXPECT_EQ(copy.GetAt(0)->GetTable(), &copy);
  EXPECT_EQ(copy.GetEditIndex(), 5);
}

}  // namespace
