// The tree below a device: the hint and model tag groups made from its model, finding and
// counting tags, browsing by dotted paths, and placing tags read from a CSV file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/files/text_file.h"
#include "platform/mfc/cstring_array.h"
#include "server/model/channel_runtime/tests/channel_runtime_test_support.h"
#include "server/model/devices/device_table.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tag_texts.h"
#include "tests/support/temp_folder.h"

namespace nx::model::records_test {
namespace {

using Names = std::vector<std::u16string>;

CModelInfo ModelWithHints(const WCHAR* name, int hints, int tags) {
  CModelInfo model = Model(name, 0);
  for (int index = 0; index < hints; ++index) {
    CString text;
    text.Format(u"H%d", index);
    model.AddHint(text, DATATYPE_WORD, index == 0);
  }
  for (int index = 0; index < tags; ++index) {
    CString text;
    text.Format(u"T%d", index);
    model.AddTag(text, DATATYPE_LONG, false);
  }
  return model;
}

DriverSpec HintSpec() {
  DriverSpec spec;
  spec.models = {ModelWithHints(u"Hinted", 3, 0), ModelWithHints(u"Bare", 0, 0), ModelWithHints(u"Full", 2, 2)};
  return spec;
}

Names NamesOf(const CStringArray& names) {
  Names out;
  for (INT_PTR index = 0; index < names.GetSize(); ++index) out.emplace_back(static_cast<const WCHAR*>(names[index]));
  return out;
}

Names TagNames(CTagTable* table) {
  Names out;
  for (int index = 0; table != nullptr && index < table->GetCount(); ++index)
    out.emplace_back(table->GetAt(index)->GetName());
  return out;
}

std::u16string Name(UINT id) { return std::u16string(static_cast<const WCHAR*>(InternalName(id))); }

CTag* NewTag(const WCHAR* name) {
  auto* tag = new CTag(true);
  tag->SetName(name);
  return tag;
}

class DeviceTagTree : public ::testing::Test {
 protected:
  DeviceTagTree() : fixture(HintSpec()) {
    channel.SetDriver(&fixture.Driver());
    device = NewDevice(fixture.Driver(), u"Device1", u"hinted");
    channel.GetDeviceTable()->Add(device);
    device->InitializeHints();
  }

  CTagGroup* AddGroup(const WCHAR* name) {
    auto* group = new CTagGroup();
    group->SetName(name);
    device->GetTagGroupTable()->Add(group);
    return group;
  }

  TestServer server;
  FixtureDriver fixture;
  CChannel channel;
  CDevice* device;
};

TEST_F(DeviceTagTree, HintsBecomeValuelessInternalTagsAndTheDriverSpellsTheModel) {
  EXPECT_EQ(std::u16string(device->GetModel()), u"Hinted");
  CTagTable* hints = device->GetHints();
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(TagNames(hints), (Names{u"H0", u"H1", u"H2"}));
  auto* first = static_cast<CInternalTag*>(hints->GetAt(0));
  EXPECT_EQ(std::u16string(first->GetAddress()), u"H0");
  EXPECT_EQ(first->GetRawDataType(), DATATYPE_WORD);
  EXPECT_TRUE(first->IsReadWrite());
  EXPECT_FALSE(static_cast<CInternalTag*>(hints->GetAt(1))->IsReadWrite());
  EXPECT_TRUE(first->IsValid() && first->IsInternal() && first->GetRespectGUIDataType() != 0);
  EXPECT_EQ(first->GetValue().vt, VT_EMPTY);
}

TEST_F(DeviceTagTree, BranchesListInternalGroupsBeforeTheUsersGroups) {
  AddGroup(u"Group1");
  CStringArray names;
  device->GetBranches(u"", names);
  EXPECT_EQ(NamesOf(names), (Names{Name(kGroupSystem), Name(kGroupHints), u"Group1"}));
}

TEST_F(DeviceTagTree, ModelWithoutHintsDropsTheHintGroupAndModelTagsGetTheirGroup) {
  device->SetModel(u"Bare");
  EXPECT_EQ(device->GetHints(), nullptr);
  CStringArray names;
  device->GetBranches(u"", names);
  EXPECT_EQ(NamesOf(names), (Names{Name(kGroupSystem)}));

  device->SetModel(u"Full");
  names.RemoveAll();
  device->GetBranches(u"", names);
  EXPECT_EQ(NamesOf(names), (Names{Name(kGroupSystem), Name(kGroupHints), Name(kGroupModelTags)}));
  EXPECT_EQ(TagNames(device->GetLeaves(Name(kGroupModelTags).c_str())), (Names{u"T0", u"T1"}));
}

TEST_F(DeviceTagTree, LeavesFollowTheirPath) {
  CTag* own = NewTag(u"Tag1");
  device->GetTagTable()->Add(own);
  CTagGroup* group = AddGroup(u"Group1");
  auto* sub = new CTagGroup();
  sub->SetName(u"Sub");
  group->GetTagGroupTable()->Add(sub);
  group->GetTagTable()->Add(NewTag(u"InGroup"));
  sub->GetTagTable()->Add(NewTag(u"InSub"));

  EXPECT_EQ(device->GetLeaves(u""), device->GetTagTable());
  EXPECT_EQ(device->GetLeaves(u"Group1"), group->GetTagTable());
  EXPECT_EQ(device->GetLeaves(u"Group1.Sub"), sub->GetTagTable());
  EXPECT_EQ(device->GetLeaves(u"Tag1"), own->GetProperties());
  EXPECT_EQ(device->GetLeaves(Name(kGroupSystem).c_str()), device->GetInternalTagGroup()->GetTagTable());
  EXPECT_EQ(device->GetLeaves(u"Missing"), nullptr);
  EXPECT_EQ(device->GetLeaves(u"Missing.Tag"), nullptr);

  CStringArray names;
  device->GetBranches(u"Group1", names);
  EXPECT_EQ(NamesOf(names), (Names{u"Sub"}));
  EXPECT_EQ(device->GetTagCount(), 3);
}

TEST_F(DeviceTagTree, NamesOfInternalObjectsAreNeverFoundAsOwnTags) {
  device->GetTagTable()->Add(NewTag(u"_Hidden"));
  device->GetTagTable()->Add(NewTag(u"Shown"));
  EXPECT_EQ(device->FindTag(u"_Hidden"), nullptr);
  EXPECT_NE(device->FindTag(u"shown"), nullptr);
  EXPECT_EQ(device->FindTagGroup(Name(kGroupSystem).c_str()), device->GetInternalTagGroup());
  EXPECT_TRUE(device->CanAlias(device->GetInternalTagGroup()));
  EXPECT_FALSE(
      device->CanAlias(static_cast<CTagGroup*>(device->GetInternalTagGroups()->Find(Name(kGroupHints).c_str()))));
}

TEST_F(DeviceTagTree, CsvTagsMakeMissingGroupsAndReplaceTagsOfTheSameName) {
  device->ImportCSV(NewTag(u"Group1.Sub.Tag1"), 2);
  auto* group = device->FindTagGroup(u"Group1");
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->IsInternal());
  EXPECT_NE(group->FindTagGroup(u"Sub"), nullptr);
  EXPECT_EQ(TagNames(device->GetLeaves(u"Group1.Sub")), (Names{u"Tag1"}));

  device->GetTagTable()->Add(NewTag(u"Tag2"));
  CTag* replacement = NewTag(u"Tag2");
  device->ImportCSV(replacement, 3);
  EXPECT_EQ(device->GetTagTable()->GetCount(), 1);
  EXPECT_EQ(device->FindTag(u"Tag2"), replacement);
}

TEST_F(DeviceTagTree, CsvGroupNamesOfInternalObjectsAbandonTheImport) {
  for (const WCHAR* name : {u"_Sys.Tag1", u".Tag1"}) {
    server.ClearEvents();
    CTag* tag = NewTag(name);
    EXPECT_THROW(device->ImportCSV(tag, 7), int) << std::u16string(name).size();
    delete tag;
    ASSERT_EQ(server.eventLog.events.size(), 1u);
    EXPECT_EQ(server.eventLog.events[0].type, 1) << "a warning";
  }
  EXPECT_EQ(device->GetTagGroupTable()->GetCount(), 0);
}

TEST_F(DeviceTagTree, CsvExportHoldsOwnAndGroupTagsOnly) {
  device->GetTagTable()->Add(NewTag(u"Own"));
  AddGroup(u"Group1")->GetTagTable()->Add(NewTag(u"Grouped"));
  device->AddClientTag(NewTag(u"ClientMade"));
  TempFolder dir;
  {
    CStdioFile file(dir.Wide("device.csv").c_str(), CFile::modeCreate | CFile::modeWrite);
    device->ExportCSV(file);
  }
  const std::string text = dir.ReadAll("device.csv");
  EXPECT_NE(text.find("\n\"Own\","), std::string::npos) << text;
  EXPECT_NE(text.find("\n\"Group1.Grouped\","), std::string::npos) << text;
  for (const char* absent : {"ClientMade", "H0", "_System", "_Error"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

}  // namespace
}  // namespace nx::model::records_test
