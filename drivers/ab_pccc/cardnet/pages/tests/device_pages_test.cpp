// The device pages driven headless through the module: the request size with its in-use rule,
// the slot configuration with the generic module's dialog, and the wizard's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ab_pccc/cardnet/device_prop.h"
#include "drivers/ab_pccc/cardnet/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"

namespace nx::cardnet::pages {
namespace {

using driver_test::ControlEnabled;
using driver_test::ControlText;
using driver_test::Show;
using driver_test::WizardWalk;
namespace user = nx::ui::user;

constexpr const WCHAR* kModular = u"SLC 500 Modular I/O";
constexpr const WCHAR* kPlc5 = u"PLC-5 Family";

class CardDevicePagesTest : public driver_test::DevicePagesFixture {
 protected:
  CardDevicePagesTest() : DevicePagesFixture(NX_CARDNET_MODULE) {}
  CCardDeviceProp& Prop() { return *static_cast<CCardDeviceProp*>(device_->CustomProp()); }
  static std::u16string Row(CPropertyPage& page, int row) {
    auto* list = page.GetDlgItemAs<CListCtrl>(kSlotList);
    return list != nullptr ? std::u16string(std::u16string_view(list->GetItemText(row, 1))) : u"";
  }
};

TEST_F(CardDevicePagesTest, TheWizardShowsTheSlotPageForTheModularSlcOnly) {
  struct Case {
    const WCHAR* model;
    std::vector<UINT> forward;
    std::vector<UINT> backward;
  } cases[] = {
      // Going back from the server's next page passes the end page, whose Back leads to the
      // model's last page (the walk presses Back before the end page's own posted press).
      {kModular, {kRequestSizeWizard, kSlotConfigWizard}, {kDeviceWizardEnd, kSlotConfigWizard, kRequestSizeWizard}},
      {kPlc5, {kRequestSizeWizard}, {kDeviceWizardEnd, kRequestSizeWizard}},
  };
  for (const Case& c : cases) {
    OpenDevice(c.model);
    const WizardWalk walk = WalkDeviceWizard();
    EXPECT_EQ(walk.forward, c.forward);
    EXPECT_EQ(walk.backward, c.backward);
  }
  // The property sheet has no end page.
  OpenDevice(kModular);
  EXPECT_EQ(MakeDevicePages(false).size(), 2u);
  EXPECT_EQ(MakeDevicePages(true).size(), 3u);
}

TEST_F(CardDevicePagesTest, TheWizardStoresTheRequestSizeAndSlots) {
  OpenDevice(kModular);
  ui::ScriptedDialogs dialogs{};
  WalkDeviceWizard([&](CPropertyPage& page) {
    if (page.GetTemplateId() == kRequestSizeWizard) {
      EXPECT_EQ(ControlText(page, kRequestSize), u"230");
      ASSERT_TRUE(user::ChooseItem(page, kRequestSize, 1));
    } else if (page.GetTemplateId() == kSlotConfigWizard) {
      EXPECT_EQ(Row(page, 0), u"<No Module>");
      ASSERT_TRUE(user::ChooseItem(page, kModuleList, 39));
      ASSERT_TRUE(user::Click(page, kAddModule));
      EXPECT_EQ(Row(page, 0), u"1746-NI4 4 Ch Analog Input");
    }
  });
  EXPECT_EQ(Prop().GetRequestSize(), 64);
  EXPECT_EQ(Prop().Slots()[0], (pccc::SlcSlot{39, 4, 0}));
}

TEST_F(CardDevicePagesTest, TheGenericModuleTakesTheTypedWordCounts) {
  OpenDevice(kModular);
  for (int answer : {IDCANCEL, IDOK}) {
    std::vector<std::u16string> shown;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& slots = Show(sheet, pages[1]);
      ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
        ASSERT_TRUE(user::ReplaceText(dialog, kGenericInputWords, u"4"));
        ASSERT_TRUE(user::ReplaceText(dialog, kGenericOutputWords, u"2"));
        ASSERT_TRUE(user::Click(dialog, answer));
      }};
      ASSERT_TRUE(user::ClickListItem(slots, kSlotList, 2));
      ASSERT_TRUE(user::ChooseItem(slots, kModuleList, pccc::kGenericModule));
      // A double click in the module list adds the module as Add does.
      slots.SendMessage(WM_COMMAND, MAKEWPARAM(kModuleList, LBN_DBLCLK),
                        reinterpret_cast<LPARAM>(slots.GetDlgItem(kModuleList)->GetSafeHwnd()));
      shown = dialogs.Shown();
      EXPECT_EQ(Row(slots, 2), answer == IDOK ? u"Generic (Input words: 4, Output words: 2)" : u"<No Module>");
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(shown, std::vector<std::u16string>{u"Generic Module"});
    EXPECT_EQ(Prop().Slots()[2], answer == IDOK ? (pccc::SlcSlot{62, 4, 2}) : pccc::SlcSlot{});
  }
  // Remove empties the row.
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& slots = Show(sheet, pages[1]);
    EXPECT_EQ(Row(slots, 2), u"Generic (Input words: 4, Output words: 2)");
    ASSERT_TRUE(user::ClickListItem(slots, kSlotList, 2));
    ASSERT_TRUE(user::Click(slots, kRemoveModule));
    EXPECT_EQ(Row(slots, 2), u"<No Module>");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().Slots()[2], (pccc::SlcSlot{255, 0, 0}));
}

TEST_F(CardDevicePagesTest, ADeviceInUseKeepsItsSettings) {
  OpenDevice(kModular);
  ui::ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& size = Show(sheet, pages[0]);
    EXPECT_TRUE(ControlEnabled(size, kRequestSize));
    ASSERT_TRUE(user::ChooseItem(size, kRequestSize, 0));
    device_->AddRef();
    Show(sheet, pages[1]);  // leaving the page with another size while in use
    EXPECT_FALSE(ControlEnabled(*pages[1], kAddModule));
    EXPECT_FALSE(ControlEnabled(*pages[1], kSlotList));
    CPropertyPage& again = Show(sheet, pages[0]);
    EXPECT_FALSE(ControlEnabled(again, kRequestSize));
    EXPECT_EQ(ControlText(again, kRequestSize), u"230");
    ASSERT_TRUE(user::Click(sheet, IDOK));
    device_->Release();
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Block request size may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().GetRequestSize(), 230);
}

TEST_F(CardDevicePagesTest, TheSlotPageIsRefusedForOtherModels) {
  OpenDevice(kPlc5);
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_FALSE(sheet.SetActivePage(pages[1]));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

}  // namespace
}  // namespace nx::cardnet::pages
