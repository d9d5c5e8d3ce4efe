// The channel and device pages driven headless by control ID through the driver module, as the
// server's property sheets and wizards ask for them: the port's range and length, the rack and
// slot with their ranges, and a rack and slot another device of the channel already has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/siemens/drv_s7_listen/pages/page_ids.h"
#include "drivers/siemens/drv_s7_listen/settings_props.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::s7listen::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

constexpr const WCHAR* kModel = u"Virtual S7-300";

class CpuPagesTest : public DevicePagesFixture {
 protected:
  CpuPagesTest() : DevicePagesFixture(NX_S7_LISTEN_MODULE) {}

  static CVirtualS7DeviceProp& PropOf(FakeDevice& device) {
    return *static_cast<CVirtualS7DeviceProp*>(device.CustomProp());
  }
  CVirtualS7ChannelProp& ChannelProp() { return *static_cast<CVirtualS7ChannelProp*>(channel_->CustomProp()); }

  // A second device of the channel at rack 0, slot 2, before the one the pages edit.
  FakeDevice& OpenBesideAnother() {
    OpenDevice(kModel);
    FakeDevice& first = *device_;
    PropOf(first).Set({.rack = 0, .slot = 2});
    device_ = &channel_->AddDevice(u"Device2", kModel, 2);
    return first;
  }
};

TEST_F(CpuPagesTest, ThePortIsCheckedToSixteenBitsAndTakesFiveDigits) {
  OpenDevice(kModel);
  const auto wizard = MakeChannelPages(*host_, *channel_, true);
  std::u16string shown;
  const WizardWalk walk =
      WalkPagesWizard(wizard->Pages(), [&](CPropertyPage& page) { shown = ControlText(page, kPort); });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kPortWizard});
  EXPECT_EQ(walk.backward, std::vector<UINT>{kPortWizard});
  EXPECT_EQ(shown, u"102");

  const auto pages = MakeChannelPages(*host_, *channel_, false);
  ASSERT_EQ(pages->Templates(), std::vector<UINT>{kPortProperty});
  ScriptedMessageBoxes boxes;
  const INT_PTR result = RunPropertySheet(pages->Pages(), [&](CPropertySheet& sheet) {
    CPropertyPage& page = Show(sheet, pages->Pages()[0]);
    ASSERT_TRUE(user::ReplaceText(page, kPort, u"123456"));
    EXPECT_EQ(ControlText(page, kPort), u"12345") << "five characters at most";
    ASSERT_TRUE(user::ReplaceText(page, kPort, u"65536"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "65536 is refused";
    ASSERT_TRUE(user::ReplaceText(page, kPort, u"1102"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(ChannelProp().Get().port, 1102);
}

TEST_F(CpuPagesTest, RackAndSlotAreCheckedToTheirRangesAndStored) {
  OpenDevice(kModel);
  ScriptedMessageBoxes boxes;
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    ASSERT_EQ(pages.size(), 1u);
    CPropertyPage& page = Show(sheet, pages[0]);
    EXPECT_EQ(page.GetTemplateId(), kCpuProperty);
    EXPECT_EQ(ControlText(page, kRack), u"0");
    EXPECT_EQ(ControlText(page, kSlot), u"0");
    ASSERT_TRUE(user::ReplaceText(page, kRack, u"8"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "rack 8 is refused";
    ASSERT_TRUE(user::ReplaceText(page, kRack, u"7"));
    ASSERT_TRUE(user::ReplaceText(page, kSlot, u"32"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "slot 32 is refused";
    ASSERT_TRUE(user::ReplaceText(page, kSlot, u"31"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(PropOf(*device_).Get().rack, 7);
  EXPECT_EQ(PropOf(*device_).Get().slot, 31);
}

TEST_F(CpuPagesTest, ARackAndSlotAnotherDeviceHasAreRefusedWithItsName) {
  FakeDevice& first = OpenBesideAnother();
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ReplaceText(page, kSlot, u"2"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "the sheet stays open";
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_TRUE(user::ReplaceText(page, kSlot, u"3"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text,
            u"Unable to change the rack/slot value. A device ('Device1') with that value already exists.");
  EXPECT_EQ(PropOf(*device_).Get().slot, 3);
  EXPECT_EQ(PropOf(first).Get().slot, 2) << "the other device keeps its slot";

  // The first device entering its own rack and slot again is no conflict.
  device_ = &first;
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    ASSERT_TRUE(user::ReplaceText(Show(sheet, pages[0]), kSlot, u"2"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(CpuPagesTest, TheWizardRefusesToLeaveAPageWithATakenRackAndSlot) {
  OpenBesideAnother();
  ScriptedMessageBoxes boxes;
  RunPagesWizard(MakeDevicePages(true), [&](CPropertySheet& wizard, CPropertyPage& before, CPropertyPage& after) {
    ASSERT_TRUE(wizard.SetActivePage(&before));
    wizard.PressButton(PSBTN_NEXT);
    CPropertyPage* page = wizard.GetActivePage();
    ASSERT_EQ(page->GetTemplateId(), kCpuWizard);
    ASSERT_TRUE(user::ReplaceText(*page, kSlot, u"2"));
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), page) << "the page is not left";
    ASSERT_TRUE(user::ReplaceText(*page, kRack, u"1"));
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), &after);
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(PropOf(*device_).Get().rack, 1);
  EXPECT_EQ(PropOf(*device_).Get().slot, 2);
}

TEST_F(CpuPagesTest, ADeviceInUseKeepsItsRackAndSlot) {
  OpenDevice(kModel);
  device_->AddRef();
  ScriptedMessageBoxes boxes;
  const std::vector<CPropertyPage*> pages = MakeDevicePages(false);
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    ExpectAllControlsDisabled(sheet, pages);
    Show(sheet, pages[0]).SetDlgItemText(static_cast<int>(kSlot), u"5");
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(PropOf(*device_).Get().slot, 0);
}

}  // namespace
}  // namespace nx::s7listen::pages
