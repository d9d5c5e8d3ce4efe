// The new-channel wizard driven headless by control ID between the server's pages: the pages it
// visits for each kind of adapter and configuration, every Back step, what the pages write into
// the configuration, and the enable rules of the adapter, line and time-out controls.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/ti505/hiunet/pages/channel_wizard_page.h"
#include "drivers/ti505/hiunet/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"

namespace nx::ti505::tiway_pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

using PageScript = std::function<void(CPropertyPage&)>;

// Holds one channel configuration and drives the wizard's pages over it. GoogleTest builds the
// fixture anew for each test, so no test sees another's edits. The pages are local to Walk and are
// gone when it returns, while prop_ lives on, so what a test reads from prop_ afterwards is what
// the pages stored, not what a control still shows.
class TiwayChannelWizardTest : public ::testing::Test {
 protected:
  // Walks the wizard, running on each page the script for its template.
  WizardWalk Walk(const std::map<UINT, PageScript>& scripts = {}) {
    // The second member is null because a channel has no device behind it; the last one asks for
    // the wizard's pages rather than the sheet's.
    PageRequest request{nullptr, nullptr, &prop_, true};
    request.previousTemplate = kServerPageBefore;
    request.nextTemplate = kServerPageAfter;
    DriverPages pages(request, [](CDriverPageEntry* entry) { return AssignChannelWizardPage(entry) != 0; });
    // All sixteen pages are assigned whatever path the walk takes; skipping is done by the page
    // order, not by leaving pages out. EXPECT is used because ASSERT needs a function returning
    // void and Walk returns the walk.
    EXPECT_EQ(pages.Templates().size(), 16u);
    return WalkPagesWizard(pages.Pages(), [&](CPropertyPage& page) {
      const auto script = scripts.find(page.GetTemplateId());
      // A page without a script is passed through untouched, so a test names just the pages it
      // changes or inspects.
      if (script != scripts.end()) script->second(page);
    });
  }

  CTiwayChannelProp prop_{nullptr, nullptr};
};

// The two reverse iterators select the vector's range constructor, since they cannot convert to
// UINT elements. {20081, 20083} becomes {20083, 20081}.
std::vector<UINT> Reversed(const std::vector<UINT>& pages) { return {pages.rbegin(), pages.rend()}; }

TEST_F(TiwayChannelWizardTest, Tiway1LeavesAfterTheFirstPageAndComesBackToIt) {
  const WizardWalk walk = Walk({{kWizardAdapter, [](CPropertyPage& page) {
                                   // Item 1 is TIWAY1. The host configuration and macro storage
                                   // must go disabled at once, while the page is still showing,
                                   // not after Next.
                                   ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kAdapterType), 1));
                                   EXPECT_FALSE(ControlEnabled(page, kHostConfiguration));
                                   EXPECT_FALSE(ControlEnabled(page, kMacroStorage));
                                 }}});
  EXPECT_EQ(walk.forward, std::vector<UINT>{kWizardAdapter});
  // Back from the server's next page must skip the fourteen pages that were not visited;
  // WizardBack does this by testing the adapter type at kWizardDummy.
  EXPECT_EQ(walk.backward, std::vector<UINT>{kWizardAdapter});
  EXPECT_EQ(prop_.Adapter().Value(&TiwayAdapterSettings::adapterType), kAdapterTiway1);
}

TEST_F(TiwayChannelWizardTest, UnilinkMhiuOnDefaults) {
  const WizardWalk walk =
      Walk({{kWizardAdapter,
             [](CPropertyPage& page) {
               EXPECT_TRUE(ControlEnabled(page, kHostConfiguration));
               EXPECT_EQ(ControlText(page, kHostConfiguration), u"MHIU");
             }},
            {kWizardMhiu, [](CPropertyPage& page) {
               ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kMaximumSecondaryAddress), u"77"));
             }}});
  // The identifiers are written as numbers, so a change to the constants in wizard_flow.h shows up
  // here. With both "use defaults" choices kept, 20084 goes straight to 20093 and 20093 straight
  // to 20094.
  const std::vector<UINT> pages = {20081, 20082, 20084, 20093, 20094, 20095};
  EXPECT_EQ(walk.forward, pages);
  EXPECT_EQ(walk.backward, Reversed(pages));
  EXPECT_EQ(prop_.Adapter().Value(&TiwayAdapterSettings::maximumSecondaryAddress), 77u);
}

TEST_F(TiwayChannelWizardTest, UnilinkHiu) {
  const WizardWalk walk = Walk({{kWizardAdapter, [](CPropertyPage& page) {
                                   // Item 1 is the plain HIU, which swaps page 20082 for 20083 and
                                   // leaves out the network manager page 20084 as well.
                                   ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kHostConfiguration), 1));
                                 }}});
  const std::vector<UINT> pages = {20081, 20083, 20093, 20094, 20095};
  EXPECT_EQ(walk.forward, pages);
  EXPECT_EQ(walk.backward, Reversed(pages));
  EXPECT_EQ(prop_.Adapter().Value(&TiwayAdapterSettings::hostConfiguration), kHostHiu);
}

// Two choices are needed to reach channel B: leaving the manager's defaults opens 20085 to 20088,
// and the redundant media box set on 20085 then adds 20089 and 20090 after channel A's time-outs.
TEST_F(TiwayChannelWizardTest, AutoRedundantMediaVisitsChannelB) {
  const WizardWalk walk = Walk({
      {kWizardManager, [](CPropertyPage& page) { ASSERT_TRUE(user::Click(page, static_cast<int>(kUseDefaults))); }},
      {kWizardManagerParameters,
       [](CPropertyPage& page) { ASSERT_TRUE(user::Click(page, static_cast<int>(kAutoRedundantMedia))); }},
      {kWizardChannelA,
       [](CPropertyPage& page) {
         // The line settings are locked while the DIP switches rule. The click clears that choice,
         // which is why useDipSwitchSettings is expected to be 0 below, and the baud rate can be
         // chosen after it but not before.
         EXPECT_FALSE(ControlEnabled(page, kBaudRate));
         ASSERT_TRUE(user::Click(page, static_cast<int>(kDipSwitches)));
         EXPECT_TRUE(ControlEnabled(page, kBaudRate));
         // The configuration stores the item's position, not the speed: 8 is stored, and the
         // string table's text for kBaudRates + 8 is 19200.
         ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kBaudRate), 8));
       }},
      {kWizardChannelATimeouts,
       [](CPropertyPage& page) {
         EXPECT_FALSE(ControlEnabled(page, kRtsCtsDelay));
         // The same rule holds for the time-outs: they open once the defaults are given up, so
         // this click has to come before the text is replaced.
         ASSERT_TRUE(user::Click(page, static_cast<int>(kUseDefaults)));
         EXPECT_TRUE(ControlEnabled(page, kRtsCtsDelay));
         ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kSecondaryTurnAround), u"25"));
       }},
  });
  const std::vector<UINT> pages = {20081, 20082, 20084, 20085, 20086, 20087, 20088, 20089, 20090, 20093, 20094, 20095};
  EXPECT_EQ(walk.forward, pages);
  EXPECT_EQ(walk.backward, Reversed(pages));
  const TiwayChannelSettings a = prop_.ChannelA().Get();
  EXPECT_EQ(a.useDipSwitchSettings, 0u);
  EXPECT_EQ(a.baudRate, 8u);
  EXPECT_EQ(a.useDefaultTimeouts, 0u);
  EXPECT_EQ(a.secondaryTurnAround, 25u);
  EXPECT_EQ(prop_.NetworkManager().Value(&TiwayNetworkManagerSettings::enableAutoRedundantMedia), 1u);
}

TEST_F(TiwayChannelWizardTest, TheHiuConfiguredVisitsItsPages) {
  const WizardWalk walk =
      Walk({{kWizardAdapter,
             [](CPropertyPage& page) { ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kHostConfiguration), 3)); }},
            {kWizardHiuConfiguration,
             [](CPropertyPage& page) { ASSERT_TRUE(user::Click(page, static_cast<int>(kUseDefaults))); }}});
  // The order is not numeric. The configuration page 20093 comes first because it decides whether
  // the parameters 20091 and the time-outs 20092 are shown at all.
  const std::vector<UINT> pages = {20081, 20083, 20093, 20091, 20092, 20094, 20095};
  EXPECT_EQ(walk.forward, pages);
  EXPECT_EQ(walk.backward, Reversed(pages));
}

TEST_F(TiwayChannelWizardTest, AReadMacroAndALinkMacro) {
  const WizardWalk walk = Walk({
      {kWizardReadMacros,
       [](CPropertyPage& page) {
         // The list is still empty here, so there is no macro to edit.
         EXPECT_FALSE(ControlEnabled(page, kEditReadMacro));
         // The first OK is refused (the range ends before it starts) and keeps the dialog open.
         ScriptedDialogs dialog{[](CWnd& box) {
           ASSERT_TRUE(user::ReplaceText(box, static_cast<int>(kMacroStart), u"10"));
           ASSERT_TRUE(user::ReplaceText(box, static_cast<int>(kMacroEnd), u"5"));
           ASSERT_TRUE(user::Click(box, IDOK));
           EXPECT_TRUE(box.IsWindowVisible());
           // Both ends count: 10 to 19 is ten elements, the count checked after the walk.
           ASSERT_TRUE(user::ReplaceText(box, static_cast<int>(kMacroEnd), u"19"));
           ASSERT_TRUE(user::ReplaceText(box, static_cast<int>(kMacroSecondary), u"4"));
           ASSERT_TRUE(user::Click(box, IDOK));
         }};
         // The click runs the modal dialog, so the script has to be in place before it.
         ASSERT_TRUE(user::Click(page, static_cast<int>(kAddReadMacro)));
       }},
      {kWizardLinkMacros,
       [](CPropertyPage& page) {
         ScriptedDialogs dialog{[](CWnd& box) {
           // The new link macro is offered macro 1 as its trigger, the read macro added on the
           // page before.
           EXPECT_EQ(ControlText(box, kMacroTrigger), u"1");
           ASSERT_TRUE(user::ReplaceText(box, static_cast<int>(kMacroSecondary), u"9"));
           // No end is typed. The link takes its length from its trigger's ten elements, so a
           // start of 100 gives an end of 100 + 10 - 1 = 109.
           ASSERT_TRUE(user::ReplaceText(box, static_cast<int>(kMacroStart), u"100"));
           ASSERT_TRUE(user::Click(box, IDOK));
         }};
         ASSERT_TRUE(user::Click(page, static_cast<int>(kAddLinkMacro)));
         auto* list = page.GetDlgItemAs<CListCtrl>(static_cast<int>(kLinkMacroList));
         ASSERT_NE(list, nullptr);
         EXPECT_EQ(list->GetItemText(0, 4), u"V100 - V109");
       }},
  });
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(walk.forward, (std::vector<UINT>{20081, 20082, 20084, 20093, 20094, 20095}));
  const TiwayMacroLists lists = prop_.Macros().List().Lists();
  // ASSERT stops the test here if a list is empty, since the checks below index element 0.
  ASSERT_EQ(lists.reads.size(), 1u);
  ASSERT_EQ(lists.links.size(), 1u);
  EXPECT_EQ(lists.reads[0].count, 10u);
  // Read and link macros share one run of numbers: the read macro took 1, so the link macro gets
  // 2.
  EXPECT_EQ(lists.links[0].number, 2u);
  EXPECT_EQ(lists.links[0].trigger, 1u);
  EXPECT_EQ(lists.links[0].end, 109u);
  // The wizard's pages are gone: the secondaries are made again and the macros to be defined.
  EXPECT_EQ(prop_.Macros().List().Secondaries(), (std::vector<std::uint32_t>{4, 9}));
  EXPECT_TRUE(prop_.Macros().List().NeedsInitialization());
}

}  // namespace
}  // namespace nx::ti505::tiway_pages
