// The project as the DDE server's project, on a project whose channel runs on the stand-in
// driver: topics are aliases, items reach the driver, and the application's hooks run.
#include "server/project/adapters/dde_project.h"

#include <gtest/gtest.h>

#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_kinds.h"
#include "server/dde/dde_item.h"
#include "server/dde/dde_settings.h"
#include "server/model/tags/value.h"
#include "server/project/adapters/adapter_texts.h"
#include "server/project/project_texts.h"
#include "server/project/tests/project_test_support.h"

namespace nx::project::adapters::test {
namespace {

using project::test::EventText;

// Runs the adapter against a started project with one alias, Plant, for Channel1.Device1, and one
// complex advanced tag, Record. The tests call the adapter and then read what came out at the
// other end: the calls and last write recorded by the driver, the logged events, the project's
// count of referenced tags, or the values kept by the two hooks. The constructor clears the driver
// calls and events caused by the set-up, and TakeCalls empties the record each time, so every
// check sees only what happened since the previous one. The destructor releases the shared item in
// case a test left it attached.
class DdeProjectTest : public project::test::ProjectTest {
 protected:
  DdeProjectTest() {
    AddAlias(u"Plant", u"Channel1.Device1");
    auto* complex = CreateAdvancedTag(CAdvancedTag::kComplex);
    complex->SetName(u"Record");
    project.GetAdvancedTagRoot().AddTag(complex, false);
    project.Start();
    driver.TakeCalls();
    env.events.texts.clear();
  }
  ~DdeProjectTest() override { project.ReleaseItem(&item); }

  std::vector<CString> registered;
  int released = 0;
  DdeProject dde{
      project,
      {.registerSettings = [this](dde::CDdeSettings& settings) { registered.push_back(settings.serviceName); },
       .clientsReleased = [this] { ++released; }}};
  dde::CDdeItem item;
};

TEST_F(DdeProjectTest, TopicsAreTheAliases) {
  // The lower-case spelling finds the alias Plant, so topic names match without regard to case.
  EXPECT_TRUE(dde.IsAliasDefined(u"plant"));
  EXPECT_FALSE(dde.IsAliasDefined(u"Nowhere"));
  // The failed lookup logs the unknown topic by itself, while the successful one before it adds no
  // event.
  EXPECT_EQ(env.events.texts, std::vector<std::u16string>{EventText(kEvtUnknownTopic, u"Nowhere")});
  EXPECT_EQ(dde.AliasNames(), std::vector<CString>{CString(u"Plant")});
}

TEST_F(DdeProjectTest, AFailedValidationIsLoggedAsAskedFor) {
  struct Case {
    const WCHAR* itemId;
    bool log;
    bool poke;
    bool valid;
    UINT event;  // 0: none
  };
  // The alias form Plant.Tag1 must validate like the full path. The last row shows that without
  // log a failed poke leaves no event.
  const Case cases[] = {
      {u"Channel1.Device1.Tag1", true, false, true, 0},
      {u"Plant.Tag1", true, true, true, 0},
      {u"Channel1.Device1.Missing", true, false, false, kEvtDdeItemNotResolved},
      {u"Channel1.Device1.Missing", true, true, false, kEvtWriteRefused},
      {u"Channel1.Device1.Missing", false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(project::test::Narrow(c.itemId) + (c.log ? " logged" : "") + (c.poke ? " poke" : ""));
    // Events of the previous case would otherwise be counted against this one.
    env.events.texts.clear();
    EXPECT_EQ(dde.ValidateItem(c.itemId, c.log, c.poke), c.valid);
    const std::vector<std::u16string> expected =
        c.event != 0 ? std::vector<std::u16string>{EventText(c.event, c.itemId)} : std::vector<std::u16string>{};
    EXPECT_EQ(env.events.texts, expected);
  }
  EXPECT_EQ(project.GetReferencedTagCount(), 0u) << "validation keeps no reference";
}

TEST_F(DdeProjectTest, AnItemIsReadAndWrittenThroughItsDriver) {
  ASSERT_TRUE(dde.ResolveItem(item, u"Channel1.Device1.Tag1"));
  EXPECT_EQ(driver.TakeCalls(), "fn_AddTag");
  // Resolving adds the tag to the driver but does not start its scan, so a refresh is refused
  // until the item is activated.
  EXPECT_FALSE(dde.RefreshItem(item)) << "not scanned: no value would come";
  ASSERT_TRUE(dde.ActivateItem(item, true));
  EXPECT_EQ(driver.TakeCalls(), "fn_StartScan");
  EXPECT_TRUE(dde.RefreshItem(item));
  EXPECT_EQ(driver.TakeCalls(), "fn_Rescan") << "the driver reads the tag now";

  CValue text;
  text.SetString(u"7");
  // The string "7" arrives at the driver as a VT_UI2 of 7, so the conversion takes place before
  // the project's write.
  EXPECT_TRUE(dde.WriteItem(item, text, 0)) << "text is converted to the tag's Word";
  EXPECT_EQ(driver.TakeCalls(), "fn_WriteTag");
  EXPECT_EQ(driver.LastWrite(), std::make_pair(VARTYPE(VT_UI2), 7.0));
  CValue garbage;
  garbage.SetString(u"seven");
  EXPECT_FALSE(dde.WriteItem(item, garbage, 0));
  EXPECT_EQ(driver.TakeCalls(), "") << "nothing reaches the driver";

  EXPECT_TRUE(dde.ActivateItem(item, false));
  EXPECT_TRUE(dde.ReleaseItem(item));
  // Releasing an item that is no longer attached returns false and does no harm, which the
  // fixture's destructor relies on.
  EXPECT_FALSE(dde.ReleaseItem(item));
  EXPECT_FALSE(dde.WriteItem(item, text, 0)) << "no longer attached";
}

TEST_F(DdeProjectTest, AComplexAdvancedTagIsNoDdeItem) {
  EXPECT_FALSE(dde.ResolveItem(item, u"_AdvancedTags.Record"));
  // The project resolves the complex tag before the adapter turns it down, so a count of zero
  // proves that the reference was given back.
  EXPECT_EQ(project.GetReferencedTagCount(), 0u) << "released again";
  EXPECT_FALSE(dde.ResolveItem(item, u"Channel1.Device1.Missing"));
}

TEST_F(DdeProjectTest, SettingsAndTheLastClientGoToTheApplication) {
  dde::CDdeSettings settings(u"nexhost");
  // The name is changed after construction, so the hook can only record "plant" if it receives
  // this very settings object.
  settings.serviceName = u"plant";
  dde.RegisterSettings(settings);
  EXPECT_EQ(registered, std::vector<CString>{CString(u"plant")});
  dde.DdeClientsReleased();
  EXPECT_EQ(released, 1);

  // Empty hooks must be skipped, since calling an empty std::function throws. The counts below
  // stay at 1 because this adapter shares nothing with the fixture's hooks.
  DdeProject withoutHooks{project, {}};
  withoutHooks.RegisterSettings(settings);
  withoutHooks.DdeClientsReleased();
  EXPECT_EQ(registered.size(), 1u);
  EXPECT_EQ(released, 1);
}

}  // namespace
}  // namespace nx::project::adapters::test
