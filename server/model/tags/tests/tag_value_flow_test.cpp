#include <gtest/gtest.h>

#include <string>

#include "common/contract/channel.h"
#include "common/contract/tag.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_client_calls.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tests/tag_test_support.h"

namespace {

using nx::model::test::NumberOf;
using nx::model::test::RecordingItem;
using nx::model::test::TagDriverFixture;
using nx::model::test::TagTestEnvironment;

// A runtime tag as the item service makes it: valid, and gone when its driver lets it go.
class RuntimeTag : public CTag {
 public:
  RuntimeTag() : CTag(false) {
    SetFlag(kFlagValid | kFlagClientTag, true);
    SetName(u"Runtime");
  }
};

CScaling ToShortTenth() {
  CScaling s;
  s.Type = CScaling::kLinear;
  s.ScaledHigh = 100;
  s.ScaledDataType = DATATYPE_SHORT;
  return s;
}

class TagValueFlowTest : public ::testing::Test {
 protected:
  TagValueFlowTest() {
    channel.SetDriver(&fixture.Driver());
    fixture.TakeCalls();
  }

  TagTestEnvironment env;
  TagDriverFixture fixture;
  CChannel channel;
  CTagTable runtimeTable{false};
};

TEST_F(TagValueFlowTest, FirstItemHandsTheTagToTheDriverAndTheLastTakesItBack) {
  auto* tag = new RuntimeTag;
  runtimeTable.Add(tag);
  RecordingItem first(&channel), second(&channel);
  ASSERT_EQ(tag->AddClientItem(&first), 1);
  EXPECT_EQ(fixture.TakeCalls(), "fn_AddTag");
  EXPECT_EQ(tag->GetDriverID(), 0x5A5Au) << "the driver's handle";
  EXPECT_EQ(first.GetTag(), tag);
  ASSERT_EQ(tag->AddClientItem(&second), 1);
  EXPECT_EQ(tag->GetRefCount(), 2u);
  EXPECT_EQ(second.GetNext(), &first) << "newest first";

  tag->RemoveClientItem(&first);
  EXPECT_EQ(fixture.TakeCalls(), "") << "neither the second item nor detaching the first calls the driver";
  EXPECT_EQ(first.GetTag(), nullptr);
  EXPECT_EQ(runtimeTable.GetCount(), 1);

  fixture.SetReleaseOnRemove(true);
  tag->RemoveClientItem(&second);
  EXPECT_EQ(fixture.TakeCalls(), "fn_RemoveTag");
  EXPECT_EQ(runtimeTable.GetCount(), 0) << "the tag left its table; released by its driver, it destroyed itself";
  EXPECT_TRUE(env.services.pausedMs.empty());
}

TEST_F(TagValueFlowTest, TheDriverIsAskedAgainEveryTenMillisecondsUntilItAgrees) {
  RuntimeTag tag;
  RecordingItem item(&channel);
  tag.AddClientItem(&item);
  fixture.TakeCalls();
  fixture.SetRemoveTagRefusals(3);
  tag.RemoveClientItem(&item);
  EXPECT_EQ(fixture.TakeCalls(), "fn_RemoveTag fn_RemoveTag fn_RemoveTag fn_RemoveTag");
  EXPECT_EQ(env.services.pausedMs, (std::vector<DWORD>{10, 10, 10}));
}

TEST_F(TagValueFlowTest, ADriverThatNeverAgreesIsAskedABoundedNumberOfTimes) {
  RuntimeTag tag;
  RecordingItem item(&channel);
  tag.AddClientItem(&item);
  fixture.TakeCalls();
  fixture.SetRemoveTagRefusals(1000000);
  tag.RemoveClientItem(&item);
  EXPECT_EQ(env.services.pausedMs.size(), 999u) << "a thousand attempts, about ten seconds";
  EXPECT_EQ(tag.GetRefCount(), 0u) << "the tag is left alive to the driver that still holds it";
}

TEST_F(TagValueFlowTest, ARefusedTagKeepsNoItem) {
  RuntimeTag tag;
  RecordingItem item(&channel);
  fixture.SetAddTagResult(0);
  EXPECT_EQ(tag.AddClientItem(&item), 0);
  EXPECT_EQ(item.GetTag(), nullptr);
  EXPECT_EQ(item.GetNext(), nullptr);
  EXPECT_EQ(tag.GetRefCount(), 0u);
  EXPECT_EQ(tag.GetDriverID(), 0u);

  fixture.SetAddTagResult(1);
  EXPECT_EQ(tag.AddClientItem(&item), 1) << "the next first item asks the driver again";
  EXPECT_EQ(fixture.TakeCalls(), "fn_AddTag fn_AddTag");
  tag.RemoveClientItem(&item);
}

TEST_F(TagValueFlowTest, WithoutAChannelOrADriverTheTagIsRefused) {
  RuntimeTag tag;
  RecordingItem lost;
  EXPECT_EQ(tag.AddClientItem(&lost), 0);
  CChannel withoutDriver;
  RecordingItem item(&withoutDriver);
  EXPECT_EQ(tag.AddClientItem(&item), 0);
}

TEST_F(TagValueFlowTest, InternalTagsNeverReachTheDriver) {
  CTagTable group;
  auto* tag = new CInternalTag(u"_Errors", DATATYPE_LONG, false);
  group.Add(tag);
  RecordingItem item(&channel);
  ASSERT_EQ(tag->AddClientItem(&item), 1);
  tag->RemoveClientItem(&item);
  EXPECT_EQ(fixture.TakeCalls(), "");
  EXPECT_EQ(group.GetCount(), 1) << "an internal tag stays in its table";
}

TEST_F(TagValueFlowTest, DriverReleaseDeletesOnlyRuntimeTagsThatAreNotBeingAdded) {
  CTag configured(true);
  configured.OnDriverAttach(9);
  configured.OnDriverRelease();
  EXPECT_EQ(configured.GetDriverID(), 0u) << "a configured tag only forgets the handle";

  RuntimeTag tag;
  RecordingItem item(&channel);
  fixture.SetReleaseOnAdd(true);
  ASSERT_EQ(tag.AddClientItem(&item), 1) << "released while being added: not deleted under its caller";
  EXPECT_EQ(tag.GetDriverID(), 0u);
  fixture.SetReleaseOnAdd(false);
  tag.RemoveClientItem(&item);
}

TEST_F(TagValueFlowTest, ScaledUpdatesReachItemsScaledAndLeaveTheDriversValue) {
  RuntimeTag tag;
  tag.SetRawDataType(DATATYPE_WORD);
  const CScaling scaling = ToShortTenth();
  tag.SetScaling(&scaling);
  RecordingItem first(&channel), second(&channel);
  tag.AddClientItem(&first);
  tag.AddClientItem(&second);

  VARIANT raw;
  raw.vt = VT_UI2;
  raw.uiVal = 505;
  const WORD quality = 0xC0;
  const FILETIME time{1, 2};
  tag.OnUpdate(raw, &quality, &time);
  EXPECT_EQ(raw.vt, VT_UI2);
  EXPECT_EQ(raw.uiVal, 505) << "the driver's value is unchanged";
  for (RecordingItem* item : {&first, &second}) {
    ASSERT_EQ(item->updates.size(), 1u);
    EXPECT_EQ(item->updates[0].value.vt, VT_I2);
    EXPECT_EQ(item->updates[0].value.iVal, 51);
    EXPECT_EQ(item->updates[0].quality, quality);
    EXPECT_EQ(item->updates[0].timestamp, nx::win::FileTimeToTicks(time));
  }

  tag.SetScaling(nullptr);
  tag.OnUpdate(raw, nullptr, nullptr);
  EXPECT_EQ(first.updates[1].value.uiVal, 505);
  EXPECT_FALSE(first.updates[1].quality.has_value()) << "null pointers reach the items as null";
  EXPECT_FALSE(first.updates[1].timestamp.has_value());
  tag.RemoveClientItem(&first);
  tag.RemoveClientItem(&second);
}

TEST_F(TagValueFlowTest, AnItemMayDetachItselfDuringItsOwnUpdate) {
  RuntimeTag tag;
  RecordingItem oldest(&channel), middle(&channel), newest(&channel);
  for (RecordingItem* item : {&oldest, &middle, &newest}) tag.AddClientItem(item);
  middle.duringUpdate = [&tag](RecordingItem& self) { tag.RemoveClientItem(&self); };
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = 3;
  tag.OnUpdate(value, nullptr, nullptr);
  EXPECT_EQ(newest.updates.size(), 1u);
  EXPECT_EQ(middle.updates.size(), 1u);
  EXPECT_EQ(oldest.updates.size(), 1u) << "the item after a detached one is still told";
  EXPECT_EQ(tag.GetRefCount(), 2u);
  tag.RemoveClientItem(&oldest);
  tag.RemoveClientItem(&newest);
}

TEST_F(TagValueFlowTest, InvalidationsAndWriteResultsReachEveryItem) {
  RuntimeTag tag;
  const CScaling scaling = ToShortTenth();
  tag.SetScaling(&scaling);
  RecordingItem first(&channel), second(&channel);
  tag.AddClientItem(&first);
  tag.AddClientItem(&second);
  tag.OnInvalidate(nullptr, nullptr);
  const WORD bad = 0x18;
  const FILETIME time{};
  tag.OnInvalidate(&bad, &time);
  tag.OnWriteComplete(1, 77);
  for (RecordingItem* item : {&first, &second}) {
    ASSERT_EQ(item->invalidations.size(), 2u);
    EXPECT_EQ(item->invalidations[0].quality, 0) << "a null quality reaches the items as 0";
    EXPECT_FALSE(item->invalidations[0].hasTimestamp);
    EXPECT_EQ(item->invalidations[1].quality, bad);
    EXPECT_TRUE(item->invalidations[1].hasTimestamp);
    EXPECT_EQ(item->writeResults, (std::vector<std::pair<int, DWORD>>{{1, 77}}));
  }
  tag.RemoveClientItem(&first);
  tag.RemoveClientItem(&second);
}

TEST_F(TagValueFlowTest, ActivationStartsAndStopsScanning) {
  RuntimeTag tag;
  RecordingItem first(&channel), second(&channel);
  tag.AddClientItem(&first);
  tag.AddClientItem(&second);
  fixture.TakeCalls();
  EXPECT_TRUE(nx::model::SetClientItemActive(&first, true));
  EXPECT_TRUE(nx::model::SetClientItemActive(&second, true));
  EXPECT_TRUE(tag.IsActive());
  EXPECT_TRUE(nx::model::SetClientItemActive(&first, false));
  EXPECT_TRUE(tag.IsActive());
  EXPECT_TRUE(nx::model::SetClientItemActive(&second, false));
  EXPECT_FALSE(tag.IsActive());
  EXPECT_EQ(fixture.TakeCalls(), "fn_StartScan fn_StartScan fn_StopScan fn_StopScan");
  EXPECT_EQ(tag.UpdateActiveRefCount(2), 0u);
  EXPECT_EQ(tag.UpdateActiveRefCount(-2), 2u);

  RecordingItem detached(&channel);
  EXPECT_FALSE(nx::model::SetClientItemActive(&detached, true));
  tag.RemoveClientItem(&first);
  tag.RemoveClientItem(&second);
}

TEST_F(TagValueFlowTest, ActivatingAnItemOfAnInternalTagTellsItTheValue) {
  CInternalTag tag(u"_State", DATATYPE_LONG, false);
  CValue value;
  value.SetLong(12);
  tag.SetValue(value);
  RecordingItem item(&channel);
  tag.AddClientItem(&item);
  EXPECT_TRUE(nx::model::SetClientItemActive(&item, true));
  ASSERT_EQ(item.updates.size(), 1u);
  EXPECT_EQ(item.updates[0].value.GetLong(), 12);
  EXPECT_EQ(fixture.TakeCalls(), "");
  tag.RemoveClientItem(&item);
}

TEST_F(TagValueFlowTest, WritesAreScaledBackIntoTheRawType) {
  RuntimeTag tag;
  tag.SetRawDataType(DATATYPE_WORD);
  const CScaling scaling = ToShortTenth();
  tag.SetScaling(&scaling);
  VARIANT client{};
  client.vt = VT_R8;
  client.dblVal = 50.04;
  EXPECT_EQ(nx::model::WriteTagToDriver(fixture.Driver(), &tag, client, 3), 1);
  EXPECT_EQ(fixture.LastWrite(), (std::pair<VARTYPE, double>{VT_UI2, 500}));
  EXPECT_EQ(client.dblVal, 50.04) << "the client's value is unchanged";

  VARIANT empty{};
  EXPECT_EQ(nx::model::WriteTagToDriver(fixture.Driver(), &tag, empty, 4), 0);
  CScaling none = scaling;
  none.Type = CScaling::kNone;
  tag.SetScaling(&none);
  EXPECT_EQ(nx::model::WriteTagToDriver(fixture.Driver(), &tag, client, 5), 0) << "a scaling of type none";
  EXPECT_EQ(fixture.TakeCalls(), "fn_WriteTag");

  tag.SetScaling(nullptr);
  EXPECT_EQ(nx::model::WriteTagToDriver(fixture.Driver(), &tag, client, 6), 1);
  EXPECT_EQ(fixture.LastWrite(), (std::pair<VARTYPE, double>{VT_R8, 50.04})) << "unscaled: the client's value";
}

}  // namespace
