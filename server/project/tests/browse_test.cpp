/*
 * Tests how a project presents itself as a tree to a browsing client: GetBranches names the
 * children of a path, GetLeaves returns the table of tags there and IsValidBranch says whether the
 * path is a branch at all. The tests build on the Channel1 and Device1 that ProjectTest provides
 * and add channels, groups, aliases, an advanced tag or a fake plug-in host. Paths are often given
 * in another case than the names, since the lookup must ignore case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/tag_group.h"
#include "platform/mfc/cstring_array.h"
#include "server/computed/derived_tag.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/project/tests/project_test_support.h"

namespace nx::project::test {
namespace {

// A plug-in host with one branch "Plugin" holding one table of tags.
class FakeBranchHost final : public BranchHost {
 public:
  bool HasBranches() override { return active; }
  void GetBranches(const WCHAR* path, CStringArray& names) override {
    if (CString(path).IsEmpty()) names.Add(CString(u"Plugin"));
  }
  CTagTable* GetLeaves(const WCHAR* path) override {
    return CString(path).CompareNoCase(u"Plugin") == 0 ? &tags : nullptr;
  }
  bool IsValidBranch(const WCHAR* path) override { return CString(path).CompareNoCase(u"Plugin") == 0; }
  CTag* FindTag(const WCHAR*) override { return nullptr; }

  // When false, GetBranches and GetLeaves here still answer as before, so a plug-in branch that
  // disappears proves that the project heeds HasBranches.
  bool active = true;
  CTagTable tags{false};
};

class BrowseTest : public ProjectTest {
 protected:
  // Keeps the order in which the project lists the names, so comparing whole vectors checks the
  // order too.
  std::vector<std::u16string> Branches(const WCHAR* path) {
    CStringArray names;
    project.GetBranches(path, names);
    std::vector<std::u16string> result;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) result.emplace_back(static_cast<const WCHAR*>(names[i]));
    return result;
  }
};

TEST_F(BrowseTest, TheRootListsTheReservedBranchesAndTheChannels) {
  AddChannel(u"Channel2");
  using Names = std::vector<std::u16string>;
  // "_AdvancedTags" is missing until the advanced root holds a tag; "_System" is listed even
  // though the project has not been started.
  EXPECT_EQ(Branches(u""), (Names{u"_System", u"Channel1", u"Channel2"}));
  auto* derived = new CAdvancedDerivedTag();
  derived->SetName(u"Sum");
  project.GetAdvancedTagRoot().AddTag(derived, false);
  EXPECT_EQ(Branches(u""), (Names{u"_AdvancedTags", u"_System", u"Channel1", u"Channel2"}));
  EXPECT_TRUE(Branches(u"_System").empty());
  EXPECT_TRUE(Branches(u"_ADVANCEDTAGS").empty());
  EXPECT_EQ(project.GetLeaves(u"_advancedtags"), &project.GetAdvancedTagRoot().GetTags());
}

TEST_F(BrowseTest, TheSystemGroupHasTheSystemTagsAsLeaves) {
  EXPECT_EQ(project.GetLeaves(u"_System"), nullptr) << "no system tags while stopped";
  project.Start();
  CTable* leaves = project.GetLeaves(u"_system");
  ASSERT_NE(leaves, nullptr);
  EXPECT_EQ(leaves->GetCount(), 18);
  EXPECT_NE(leaves->Find(u"_Time"), nullptr);
  EXPECT_EQ(project.GetLeaves(u""), nullptr);
}

TEST_F(BrowseTest, ADeviceListsItsGroupsAndHasItsOwnTagsAsLeaves) {
  auto* group = new CTagGroup();
  group->SetName(u"Pumps");
  ASSERT_EQ(device->AddTagGroup(group, nullptr, nullptr), 1);
  const auto branches = Branches(u"Channel1.Device1");
  // Searched for instead of comparing the whole list, so other branches of the device do not
  // matter.
  EXPECT_NE(std::find(branches.begin(), branches.end(), u"Pumps"), branches.end());
  EXPECT_EQ(project.GetLeaves(u"channel1.device1"), device->GetTagTable());
  EXPECT_EQ(project.GetLeaves(u"Channel1.Device1.Pumps"), group->GetTagTable());
  const auto channelBranches = Branches(u"Channel1");
  EXPECT_NE(std::find(channelBranches.begin(), channelBranches.end(), u"Device1"), channelBranches.end());
}

TEST_F(BrowseTest, ValidBranches) {
  AddAlias(u"MyAlias", u"Channel1.Device1");
  auto* group = new CTagGroup();
  group->SetName(u"Pumps");
  device->AddTagGroup(group, nullptr, nullptr);
  struct Case {
    const WCHAR* path;
    bool valid;
  };
  // An alias counts as a branch, a tag such as Tag1 does not. "_System" is valid here although the
  // project is stopped and would return no leaves for it.
  const Case cases[] = {
      {u"_System", true},          {u"_system", true},           {u"_AdvancedTags", true},
      {u"Channel1", true},         {u"Channel1.Device1", true},  {u"Channel1.Device1.Pumps", true},
      {u"MyAlias", true},          {u"myalias", true},           {u"Nothing", false},
      {u"Nothing.Device1", false}, {u"Channel1.Device9", false}, {u"Channel1.Device1.Tag1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(project.IsValidBranch(c.path), c.valid) << Narrow(c.path);
}

TEST_F(BrowseTest, PlugInHostsAddTheirBranchesWhileTheyHaveAny) {
  FakeBranchHost host;
  ProjectHosts hosts;
  hosts.dataLogger = &host;
  project.SetHosts(&hosts);
  using Names = std::vector<std::u16string>;
  EXPECT_EQ(Branches(u""), (Names{u"_System", u"Channel1", u"Plugin"}));
  EXPECT_EQ(project.GetLeaves(u"Plugin"), &host.tags);
  EXPECT_TRUE(project.IsValidBranch(u"plugin"));
  host.active = false;
  EXPECT_EQ(Branches(u""), (Names{u"_System", u"Channel1"}));
  EXPECT_EQ(project.GetLeaves(u"Plugin"), nullptr);
  EXPECT_FALSE(project.IsValidBranch(u"Plugin"));
  // The host and the hosts structure are locals that end before the fixture's project does, so the
  // project must let go of them here.
  project.SetHosts(nullptr);
}

}  // namespace
}  // namespace nx::project::test
