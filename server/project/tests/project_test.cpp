#include <gtest/gtest.h>

#include "common/contract/tag_group.h"
#include "platform/mfc/cstring_array.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"
#include "server/project/project_texts.h"
#include "server/project/tests/project_test_support.h"

namespace nx::project::test {
namespace {

TEST_F(ProjectTest, ANewProjectIsEmptyAndMarkedNew) {
  CProject fresh;
  EXPECT_EQ(fresh.GetFlags(), CProject::kFlagNew);
  EXPECT_TRUE(fresh.GetTitle().IsEmpty());
  EXPECT_TRUE(fresh.GetPath().IsEmpty());
  EXPECT_EQ(CString(fresh.GetAdvancedTagRoot().GetName()), CString(u"_AdvancedTags"));
  EXPECT_FALSE(fresh.GetAdvancedTagRoot().IsModified());
  EXPECT_EQ(fresh.GetSystemGroup(), nullptr);
  EXPECT_EQ(fresh.GetReferencedTagCount(), 0u);
}

TEST_F(ProjectTest, ResetEmptiesTheConfigurationAndKeepsTheSystemGroup) {
  AddAlias(u"MyAlias", u"Channel1.Device1");
  project.SetPath(u"/projects/plant.opf");
  project.SetCommentsText(u"notes");
  project.SetFlags(CProject::kFlagHasFile | CProject::kFlagModified);
  project.Start();
  CTagGroup* system = project.GetSystemGroup();
  ASSERT_NE(system, nullptr);

  project.Reset();
  EXPECT_EQ(project.GetFlags(), CProject::kFlagNew);
  EXPECT_EQ(project.GetTitle(), model::host::ServerText(kTextDefaultTitle));
  EXPECT_TRUE(project.GetPath().IsEmpty());
  EXPECT_TRUE(project.GetComments().IsEmpty());
  EXPECT_EQ(project.GetChannelTable().GetCount(), 0);
  EXPECT_EQ(project.GetAliasTable().GetCount(), 0);
  EXPECT_EQ(project.GetSystemGroup(), system);
}

TEST_F(ProjectTest, StartAndStopTheRuntime) {
  project.Start();
  EXPECT_TRUE(project.GetFlags() & CProject::kFlagStarted);
  EXPECT_TRUE(channel->IsStarted());
  CTagGroup* system = project.GetSystemGroup();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetTagTable()->GetCount(), 18);

  project.Start();
  EXPECT_EQ(project.GetSystemGroup(), system) << "a second start makes no second group";

  project.Stop();
  EXPECT_FALSE(project.GetFlags() & CProject::kFlagStarted);
  EXPECT_FALSE(channel->IsStarted());
  EXPECT_EQ(project.GetSystemGroup(), nullptr);
  project.Stop();
  EXPECT_FALSE(project.GetFlags() & CProject::kFlagStarted) << "stopping a stopped project";
}

TEST_F(ProjectTest, StartAndStopManyTimesWhileTheClockRuns) {
  for (int round = 0; round < 100; ++round) {
    project.Start();
    tick.Advance(round % 2 == 0 ? 1000 : 100);
    project.Stop();
  }
  EXPECT_EQ(project.GetSystemGroup(), nullptr);
  EXPECT_FALSE(project.GetFlags() & CProject::kFlagStarted);
}

TEST_F(ProjectTest, FindTagByPath) {
  AddAlias(u"MyAlias", u"Channel1.Device1");
  project.Start();
  struct Case {
    const WCHAR* path;
    CTag* want;
  };
  CTableObj* year2 = project.GetSystemGroup()->GetTagTable()->Find(u"_Date_Year2");
  const Case cases[] = {
      {u"Channel1.Device1.Tag1", tag1},
      {u"channel1.DEVICE1.tag1", tag1},
      {u"MyAlias.Tag1", tag1},
      {u"Channel1.Device1.Error", device->GetErrorTag()},
      {u"Channel1.Device1.error", device->GetErrorTag()},
      {u"_System._Date_Year2", static_cast<CTag*>(year2)},
      {u"_System.Date_Year2", static_cast<CTag*>(year2)},
      {u"Channel1.Device1.\"Tag1", nullptr},
      {u"Channel1.Device1.Tag2", nullptr},
      {u"Tag1", nullptr},
      {u"Nowhere.Device1.Tag1", nullptr},
      {u"", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(project.FindTag(c.path), c.want) << Narrow(c.path);
}

TEST_F(ProjectTest, AnUnknownAliasIsLoggedOncePerCall) {
  AddAlias(u"MyAlias", u"Channel1.Device1");
  EXPECT_TRUE(project.IsAliasDefined(u"myalias"));
  EXPECT_TRUE(env.events.texts.empty());
  EXPECT_FALSE(project.IsAliasDefined(u"Other"));
  EXPECT_FALSE(project.IsAliasDefined(u"Other"));
  const std::vector<std::u16string> want(2, EventText(kEvtUnknownTopic, u"Other"));
  EXPECT_EQ(env.events.texts, want);
}

}  // namespace
}  // namespace nx::project::test
