// The channel's bus page driven headless through the module: a local address taken by a
// device, the in-use rule, the wizard, and what OK stores.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drivers/siemens/drv_s7_mpi/channel_prop.h"
#include "drivers/siemens/drv_s7_mpi/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::s7mpi::pages {
namespace {

using driver_test::ControlEnabled;
using driver_test::ControlText;
using driver_test::Show;
namespace user = nx::ui::user;

// Builds one channel with a device at station 2, lets a script act as the user inside the open
// sheet, then compares the settings left in the channel. RunProperties makes the property pages,
// shows the first and hands it to the script; the wizard test builds its own set and steps past it
// with Next. The refusal tests create their ScriptedMessageBoxes before the sheet opens, so that
// the message raised on OK is recorded.
class BusPageTest : public ::testing::Test {
 protected:
  BusPageTest() : host_(NX_S7_MPI_MODULE) {
    EXPECT_TRUE(host_.Start());
    channel_ = &host_.AddChannel(u"Channel1");
    channel_->AddDevice(u"Device1", u"Siemens S7-300/400 family", 2);
  }
  CMpiChannelProp& Prop() { return *static_cast<CMpiChannelProp*>(channel_->CustomProp()); }
  void RunProperties(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    pages_ = driver_test::MakeChannelPages(host_, *channel_, false);
    // A failed ASSERT returns from this helper only: the script does not run, and the calling test
    // goes on to its own checks.
    ASSERT_EQ(pages_->Templates(), std::vector<UINT>{kBusProperty});
    driver_test::RunPropertySheet(pages_->Pages(),
                                  [&](CPropertySheet& sheet) { script(sheet, Show(sheet, pages_->Pages()[0])); });
  }

  // Declared first so that it is destroyed last: channel_ points to a channel added to this host,
  // and pages_ was made from both.
  driver_test::DriverHost host_;
  driver_test::FakeChannel* channel_ = nullptr;
  std::unique_ptr<driver_test::DriverPages> pages_;
};

TEST_F(BusPageTest, LocalAddressOfADeviceIsRefusedAndOkStoresAll) {
  Prop().Set({.onlyMaster = 1, .highestIndex = 2, .localStation = 1});
  ui::ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kLocalStation), u"1");
    EXPECT_EQ(ControlText(page, kHighestStation), u"63");
    // 2 is the station of Device1, so this OK has to be refused; 5 below is free.
    ASSERT_TRUE(user::ReplaceText(page, kLocalStation, u"2"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_EQ(sheet.GetActivePage(), &page) << "the page stays open";
    ASSERT_TRUE(user::ReplaceText(page, kLocalStation, u"5"));
    // The click toggles the box from the 1 set above to the 0 expected at the end.
    ASSERT_TRUE(user::Click(page, kOnlyMaster));
    ASSERT_TRUE(user::ChooseItem(page, kHighestStation, 3));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  // One box for two OKs: the second, with address 5, raised none.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text,
            u"The Local Station address conflicts with the station address assigned to device 'Device1'.");
  const MpiChannelSettings s = Prop().Get();
  EXPECT_EQ(s.localStation, 5);
  EXPECT_EQ(s.onlyMaster, 0);
  EXPECT_EQ(s.highestIndex, 3);
}

TEST_F(BusPageTest, ChannelInUseKeepsItsSettings) {
  // The reference puts the channel in use; it is held until the sheet has closed and given back by
  // the Release below.
  channel_->AddRef();
  ui::ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, CPropertyPage& page) {
    for (const UINT id : {kLocalStation, kLocalStationSpin, kOnlyMaster, kHighestStation}) {
      EXPECT_FALSE(ControlEnabled(page, id)) << id;
    }
    // The control is disabled, so the text is set directly. OK must then refuse it and put the
    // stored 1 back into the field.
    page.SetDlgItemText(kLocalStation, u"9");
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_EQ(ControlText(page, kLocalStation), u"1");
  });
  channel_->Release();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().Get().localStation, 1);
}

TEST_F(BusPageTest, WizardPageStoresWhenLeft) {
  const auto wizard = driver_test::MakeChannelPages(host_, *channel_, true);
  ASSERT_EQ(wizard->Templates(), std::vector<UINT>{kBusWizard});
  driver_test::RunPagesWizard(wizard->Pages(), [&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage& after) {
    CPropertyPage& page = Show(sheet, wizard->Pages()[0]);
    EXPECT_TRUE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    ASSERT_TRUE(user::ReplaceText(page, kLocalStation, u"12"));
    // Next is the only button pressed, so the 12 found in the channel afterwards was stored by
    // leaving the page.
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.GetActivePage(), &after);
  });
  EXPECT_EQ(Prop().Get().localStation, 12);
}

}  // namespace
}  // namespace nx::s7mpi::pages
