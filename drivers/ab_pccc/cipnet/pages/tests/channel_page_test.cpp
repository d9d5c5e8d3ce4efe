// The new-channel wizard's page of suggestions and its link into the driver's help file.
#include <gtest/gtest.h>

#include <memory>

#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/cipnet/pages/page_ids.h"
#include "drivers/ab_pccc/cipnet/settings/help_file.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/help.h"

namespace nx::cipnet::pages {
namespace {

// The help file lies in a help folder beside the module, and its name drops the part from the last
// underscore on. The second path shows that only the last one counts: my_driver_x becomes
// my_driver.
TEST(CipnetChannelPage, HelpFileFromTheModuleName) {
  EXPECT_EQ(HelpFilePath(u"/srv/nexhost/drivers/cipnet_u.dll"), u"/srv/nexhost/drivers/help/cipnet.chm");
  EXPECT_EQ(HelpFilePath(u"/a/my_driver_x.dll"), u"/a/help/my_driver.chm");
}

TEST(CipnetChannelPage, OnlyTheWizardShowsThePageAndItsLinkOpensHelp) {
  driver_test::DriverHost host(NX_CIPNET_MODULE);
  ASSERT_TRUE(host.Start());
  driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
  // The property sheet form of a channel contributes no page at all, rather than an empty one.
  EXPECT_TRUE(driver_test::MakeChannelPages(host, channel, false)->Pages().empty());
  const auto wizard = driver_test::MakeChannelPages(host, channel, true);
  ASSERT_EQ(wizard->Templates(), std::vector<UINT>{kChannelWizard});
  // Constructed before the click, so the request made by the link lands in it.
  nx::ui::HelpRecorder help;
  driver_test::RunPagesWizard(wizard->Pages(), [&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage&) {
    CPropertyPage& page = driver_test::Show(sheet, wizard->Pages()[0]);
    CWnd* link = page.GetDlgItem(kHelpLink);
    ASSERT_NE(link, nullptr);
    // A static control has no click of its own to simulate, so the test sends the button release
    // directly.
    link->SendMessage(WM_LBUTTONUP, 0, 0);
  });
  ASSERT_EQ(help.Requests().size(), 1u);
  EXPECT_EQ(help.Requests()[0].command, HH_HELP_CONTEXT);
  EXPECT_EQ(help.Requests()[0].data, kChannelHelp);
  // Only the end is compared, because the folder before it depends on where the module was built.
  EXPECT_TRUE(help.Requests()[0].file.ends_with(u"help/cipnet.chm"));
}

}  // namespace
}  // namespace nx::cipnet::pages
