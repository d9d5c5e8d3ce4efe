/*
 * Exercises the editor's operations on the sample project: looking up, adding, renaming, deleting,
 * rebuilding and selecting. A test acts through the editor and reads the result back through
 * FindObject, the tables or the frame's list of messages. Ownership needs care: an object made
 * with new belongs to the project once an add succeeds, while a refused one is either destroyed by
 * AddObject or deleted by the test, depending on the flag passed.
 */
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/text/utf.h"
#include "server/computed/alias.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_kinds.h"
#include "server/model/tags/tag_table.h"
#include "server/project/editing/main_window_messages.h"
#include "server/project/editing/tests/editing_test_support.h"

namespace nx::project::editing::test {
namespace {

class OperationsTest : public EditingTest {
 protected:
  OperationsTest() { BuildProject(); }
};

TEST_F(OperationsTest, FindObjectResolvesEachKindByItsPathForm) {
  auto* device1 = static_cast<CDevice*>(Find(u"Channel1.Device1", kRecordDevice));
  auto* channel1 = device1->GetChannel();
  auto* group = device1->FindTagGroup(u"G1");
  auto* inner = new CTagGroup();
  inner->SetName(u"Deeper");
  group->AddTagGroup(inner, nullptr, nullptr);
  auto* advanced = new CAdvancedTagGroup();
  advanced->SetName(u"Calc");
  project.GetAdvancedTagRoot().AddTagGroup(advanced);
  CAdvancedTag* sum = CreateAdvancedTag(CAdvancedTag::kMaximum);
  sum->SetName(u"Sum");
  ASSERT_TRUE(advanced->AddTag(sum, false));
  // The alias stands for the computed group, so "Calcs.Anything.Sum" finds Sum although nothing is
  // called Anything: the middle part is not matched. The same form with the unknown first part
  // "Nobody" finds nothing.
  project.GetAliasTable().Add(new CAlias(u"Calcs", u"_AdvancedTags.Calc"));
  struct Case {
    const WCHAR* path;
    short type;
    CTableObj* expected;
  };
  // The type decides which depth of path is accepted: "Channel1.Device1" is a device when asked
  // for as one and null when asked for as a channel. Letter case does not matter in any part. A
  // path that exists still gives null for a type that does not fit it, as the last row shows.
  const Case cases[] = {
      {u"channel1", kRecordChannel, channel1},
      {u"CHANNEL1", kRecordChannel, channel1},
      {u"Channel1.Device1", kRecordChannel, nullptr},
      {u"Channel1.Device1", kRecordDevice, device1},
      {u"Channel1.device1", kRecordDevice, device1},
      {u"Channel1.Device1.G1", kRecordDevice, nullptr},
      {u"Nowhere.Device1", kRecordDevice, nullptr},
      {u"Channel1", kRecordTagGroup, nullptr},
      {u"Channel1.Device1.G1", kRecordTagGroup, group},
      {u"Channel1.Device1.G1.Deeper", kRecordTagGroup, inner},
      {u"Channel1.Device1.G1.Missing", kRecordTagGroup, nullptr},
      {u"Channel1._Statistics", kRecordTagGroup, channel1->FindTagGroup(u"_Statistics")},
      {u"Channel1.Device1.Counter", kRecordTag, device1->FindTag(u"Counter")},
      {u"Channel1.Device1.G1.Inner", kRecordTag, group->FindTag(u"Inner")},
      {u"Channel1.Device1.Counter", kRecordTagGroup, nullptr},
      {u"_AdvancedTags", kRecordComputedTagGroup, &project.GetAdvancedTagRoot()},
      {u"_advancedtags.calc", kRecordComputedTagGroup, advanced},
      {u"Channel1.Calc", kRecordComputedTagGroup, nullptr},
      {u"_AdvancedTags.Calc.Sum", kRecordComputedTag, sum},
      {u"_AdvancedTags.Calc.Sum", kRecordComputedTagGroup, nullptr},
      {u"Calcs.Anything.Sum", kRecordComputedTag, sum},
      {u"Nobody.Anything.Sum", kRecordComputedTag, nullptr},
      {u"Channel1", 4, nullptr},
  };
  // Row 11 takes its expected value from a lookup of _Statistics. If that group were missing, the
  // row would compare null with null and pass, so it is checked first. The index has to move when
  // a row is inserted above it.
  ASSERT_NE(cases[11].expected, nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(project.FindObject(c.path, c.type), c.expected) << text::Utf16ToUtf8(c.path) << " kind " << c.type;
  }
}

// The driver checks a new tag's address against its device's own settings, whose lock comes
// before any record lock in the lock order: the tag table is not locked while it asks.
TEST_F(OperationsTest, ATagOfADeviceWithSettingsOfItsOwnIsCheckedOutsideItsTablesLock) {
  CChannel* channel = AddChannel(u"Line", files::test::kModbusEthernet);
  CDevice* device = AddDevice(*channel, u"PLC");
  ASSERT_NE(device, nullptr);
  auto* tag = new CTag(true);
  tag->SetName(u"Level");
  tag->SetAddress(u"400001");
  tag->SetRawDataType(DATATYPE_WORD);
  // Also guards the next line, which follows the result of Find without a check: a refused tag
  // would not be in the table.
  ASSERT_NE(editor.AddObject(device, tag, true), 0);
  EXPECT_TRUE(static_cast<CTag*>(device->GetTagTable()->Find(u"Level"))->IsValid());
}

TEST_F(OperationsTest, RenameRefusesPeriodsQuotesAndTakenNamesInAnyCase) {
  CTableObj* counter = Find(u"Channel1.Device1.Counter", kRecordTag);
  // The four names cover a period, a quote, the sibling Ramp in capitals and the tag's own name in
  // another case. The last shows that the record's own name counts as taken, so a rename that
  // changes nothing but letter case is refused.
  for (const WCHAR* refused : {u"A.B", u"A\"B", u"RAMP", u"counter"}) {
    EXPECT_FALSE(editor.RenameObject(counter, refused)) << text::Utf16ToUtf8(refused);
    EXPECT_EQ(std::u16string(counter->GetName()), u"Counter");
  }
  EXPECT_TRUE(editor.RenameObject(counter, u"Total"));
  EXPECT_EQ(project.FindObject(u"Channel1.Device1.Total", kRecordTag), counter);
  // A tag in no table has no neighbours to check a name against and is refused. It was never
  // handed over, so the test deletes it.
  auto* orphan = new CTag(true);
  EXPECT_FALSE(editor.RenameObject(orphan, u"Free"));
  delete orphan;
}

TEST_F(OperationsTest, DeletingTheOnlyDeviceOfAnUnusedChannelStopsTheChannel) {
  auto* channel2 = static_cast<CChannel*>(Find(u"Channel2", kRecordChannel));
  auto* channel1 = static_cast<CChannel*>(Find(u"Channel1", kRecordChannel));
  // With a second device, deleting "Second" leaves Device1 behind and Channel1 keeps running.
  // Channel2 loses its single device and stops, as no client uses it.
  AddDevice(*channel1, u"Second");
  channel1->Start();
  channel2->Start();
  ASSERT_TRUE(channel1->IsStarted());
  ASSERT_TRUE(channel2->IsStarted());

  editor.DeleteObject(Find(u"Channel1.Second", kRecordDevice), true);
  EXPECT_TRUE(channel1->IsStarted());
  editor.DeleteObject(Find(u"Channel2.Device2", kRecordDevice), true);
  EXPECT_FALSE(channel2->IsStarted());
  EXPECT_EQ(frame.Count(kObjectDeletedMessage), 2);
  // Channel1 was left running by the first deletion, so the test stops it itself.
  channel1->Stop();
}

TEST_F(OperationsTest, DeletingWithoutDestroyKeepsTheObjectAndItsAliases) {
  project.GetAliasTable().Add(new CAlias(u"Plant", u"Channel1.Device1"));
  CTableObj* device = Find(u"Channel1.Device1", kRecordDevice);
  // Without destroy the device leaves its table but stays alive, and the test holds it until
  // AddObject puts it back. The alias survives meanwhile, although its path resolves to nothing.
  editor.DeleteObject(device, false);
  EXPECT_EQ(project.FindObject(u"Channel1.Device1", kRecordDevice), nullptr);
  EXPECT_FALSE(device->IsInTable());
  EXPECT_NE(project.GetAliasTable().Find(u"Plant"), nullptr);
  EXPECT_EQ(editor.AddObject(Find(u"Channel1", kRecordChannel), device, true), 1);

  // Destroying the same device now takes the alias Plant along, because it points at the destroyed
  // path.
  editor.DeleteObject(device, true);
  EXPECT_EQ(project.GetAliasTable().Find(u"Plant"), nullptr);
}

TEST_F(OperationsTest, AddObjectRefusesAParentThatCannotHoldTheObject) {
  auto* group = new CTagGroup();
  group->SetName(u"Stray");
  EXPECT_EQ(editor.AddObject(Find(u"Channel1", kRecordChannel), group, true), 0);  // destroyed
  auto* kept = new CTagGroup();
  // A null parent is refused as well. With deleteOnFailure false the group stays with the caller,
  // hence the delete that follows.
  EXPECT_EQ(editor.AddObject(nullptr, kept, false), 0);
  delete kept;
  auto* tag = new CTag(true);
  tag->SetName(u"Added");
  EXPECT_EQ(editor.AddObject(Find(u"Channel1.Device1.G1", kRecordTagGroup), tag, true), 1);
  EXPECT_NE(project.FindObject(u"Channel1.Device1.G1.Added", kRecordTag), nullptr);
}

TEST_F(OperationsTest, RebuildingADeviceKeepsItsSettingsTagsAndGroups) {
  auto* device = static_cast<CDevice*>(Find(u"Channel1.Device1", kRecordDevice));
  // The value differs from the 1000 a new device starts with, so finding 2500 later shows that it
  // came through the saved state.
  device->SetRequestTimeout(2500);
  const auto before = ProjectBytes();
  EXPECT_FALSE(editor.RebuildDevice(Find(u"Channel1.Device1.G1.Inner", kRecordTag)));
  // The device is re-created, so `device` must not be used after this call; the test looks the
  // path up again. The byte comparison below also shows that the earlier refusal of a tag changed
  // nothing.
  EXPECT_TRUE(editor.RebuildDevice(device));
  auto* rebuilt = static_cast<CDevice*>(Find(u"Channel1.Device1", kRecordDevice));
  EXPECT_EQ(rebuilt->GetRequestTimeout(), 2500);
  EXPECT_NE(project.FindObject(u"Channel1.Device1.G1.Inner", kRecordTag), nullptr);
  EXPECT_EQ(ProjectBytes(), before);
  EXPECT_TRUE(editor.RebuildAllDevices());
  EXPECT_EQ(ProjectBytes(), before);
  // This device has a driver but was never added to a channel, so there is no place to rebuild it
  // in. The refusal leaves it with the test.
  auto* outside = new CDevice(static_cast<CChannel*>(Find(u"Channel1", kRecordChannel))->GetDriver());
  EXPECT_FALSE(editor.RebuildDevice(outside));
  delete outside;
}

TEST_F(OperationsTest, SelectingSendsTheObjectToTheMainWindow) {
  CTableObj* device = Find(u"Channel1.Device1", kRecordDevice);
  editor.SelectObject(device);
  // The messages from building the sample were already taken, so exactly one is expected here.
  const auto received = frame.Take();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, kSelectObjectMessage);
  EXPECT_EQ(received[0].object, device);
}

}  // namespace
}  // namespace nx::project::editing::test
