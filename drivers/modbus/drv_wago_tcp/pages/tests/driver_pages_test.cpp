// The device pages and module dialogs driven headless by control ID through the driver
// module, as the server's sheets and wizards ask for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/modbus/drv_wago_tcp/device_prop.h"
#include "drivers/modbus/drv_wago_tcp/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::wago::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class WagoPagesTest : public DevicePagesFixture {
 protected:
  WagoPagesTest() : DevicePagesFixture(NX_WAGO_TCP_MODULE) {}
  void SetUp() override {
    OpenDevice(u"750-842");
    device_->SetStringId(u"192.168.1.20");
  }

  CWagoDeviceProp& Prop() { return *static_cast<CWagoDeviceProp*>(device_->CustomProp()); }

  static void SelectSlot(CPropertyPage& page, int slot) {
    auto* slots = page.GetDlgItemAs<CListCtrl>(static_cast<int>(kSlotList));
    ASSERT_NE(slots, nullptr);
    slots->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    slots->SetItemState(slot, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  static void ChooseModule(CPropertyPage& page, int index) {
    auto* modules = page.GetDlgItemAs<CListBox>(static_cast<int>(kModuleList));
    ASSERT_NE(modules, nullptr);
    modules->SetCurSel(index);
  }
  static std::u16string SlotText(CPropertyPage& page, int slot) {
    auto* slots = page.GetDlgItemAs<CListCtrl>(static_cast<int>(kSlotList));
    return std::u16string(std::u16string_view(slots->GetItemText(slot, 1)));
  }
};

TEST_F(WagoPagesTest, ThreePagesInTheSheetAndTheWizard) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kTcpIpProperty, kBlocksProperty, kSlotsProperty}));
  const WizardWalk walk = WalkDeviceWizard();
  const std::vector<UINT> order{kTcpIpWizard, kBlocksWizard, kSlotsWizard};
  EXPECT_EQ(walk.forward, order);
  EXPECT_EQ(walk.backward, std::vector<UINT>(order.rbegin(), order.rend()));
}

TEST_F(WagoPagesTest, PortAndBlockSizesAreStored) {
  ScriptedMessageBoxes boxes;
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& tcp = Show(sheet, pages[0]);
    EXPECT_EQ(ControlText(tcp, kPort), u"502");
    ASSERT_TRUE(user::ReplaceText(tcp, kPort, u"1502"));
    CPropertyPage& blocks = Show(sheet, pages[1]);
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"121"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "121 registers are refused";
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"100"));
    ASSERT_TRUE(user::ReplaceText(blocks, kOutputCoilsEdit, u"799"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(Prop().Get().port, 1502u);
  EXPECT_EQ(Prop().Get().holdingBlock, 100u);
  EXPECT_EQ(Prop().Get().outputCoilBlock, 792u) << "rounded down to a multiple of 8";
}

TEST_F(WagoPagesTest, SlotsAreFilledAndEmptiedAndAChangedListAsksForTags) {
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& slots = Show(sheet, pages[2]);
    EXPECT_EQ(SlotText(slots, 0), u"<No Module>");
    SelectSlot(slots, 0);
    ChooseModule(slots, 3);  // 750-402
    ASSERT_TRUE(user::Click(slots, kAddModule));
    EXPECT_EQ(SlotText(slots, 0), u"750-402 4 Ch Digital Input");
    ChooseModule(slots, 21);  // 750-501, into slot 2, selected after the add
    ASSERT_TRUE(user::Click(slots, kAddModule));
    ASSERT_TRUE(user::Click(slots, kAddModule));  // and again into slot 3
    EXPECT_EQ(SlotText(slots, 2), u"750-501 2 Ch Digital Output");
    SelectSlot(slots, 1);
    ASSERT_TRUE(user::Click(slots, kRemoveModule));
    EXPECT_EQ(SlotText(slots, 1), u"<No Module>");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  const WagoSettings s = Prop().Get();
  EXPECT_EQ(s.slots[0].index, 3);
  EXPECT_TRUE(s.slots[1].Empty());
  EXPECT_EQ(s.slots[2].index, 21);
  EXPECT_EQ(s.ModuleCount(), 2);
  EXPECT_TRUE(Prop().TakeGenerateRequest());
}

TEST_F(WagoPagesTest, TheModuleDialogsCompleteTheirModules) {
  ScriptedMessageBoxes boxes;
  int answered = 0;
  auto generic = [&](CWnd& window) {  // all zero is refused, then 3 analog DWord inputs
    auto& box = static_cast<CDialog&>(window);
    EXPECT_TRUE(user::Click(box, IDOK));
    EXPECT_FALSE(box.EndResult().has_value());
    EXPECT_TRUE(user::ReplaceText(box, kAnalogInputs, u"3"));
    EXPECT_TRUE(user::ChooseItem(box, kInputType, 3));  // DWord
    EXPECT_TRUE(user::ReplaceText(box, kControlStatusBytes, u"1"));
    EXPECT_TRUE(user::Click(box, IDOK));
    ++answered;
  };
  auto spacer = [&](CWnd& window) {  // 3 is refused, both ways is refused, then 4 inputs
    auto& box = static_cast<CDialog&>(window);
    EXPECT_FALSE(box.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_TRUE(user::ReplaceText(box, kSpacerInputs, u"3"));
    EXPECT_TRUE(box.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_TRUE(user::Click(box, IDOK));
    EXPECT_TRUE(user::ReplaceText(box, kSpacerInputs, u"4"));
    EXPECT_TRUE(user::ReplaceText(box, kSpacerOutputs, u"2"));
    EXPECT_TRUE(user::Click(box, IDOK));
    EXPECT_TRUE(user::ReplaceText(box, kSpacerOutputs, u""));
    EXPECT_TRUE(user::Click(box, IDOK));
    ++answered;
  };
  auto serial = [&](CWnd& window) {  // bytes
    auto& box = static_cast<CDialog&>(window);
    EXPECT_TRUE(ControlChecked(box, kWordTags));
    EXPECT_TRUE(user::Click(box, kWordTags));
    EXPECT_TRUE(user::Click(box, IDOK));
    ++answered;
  };
  auto cancel = [&](CWnd& window) {  // the slot stays as it was
    EXPECT_TRUE(user::Click(window, IDCANCEL));
    ++answered;
  };
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& slots = Show(sheet, pages[2]);
    ScriptedDialogs dialogs{generic, spacer, serial, cancel};
    SelectSlot(slots, 0);
    for (const int index : {kGenericModule, kBinarySpacer, kFirstSerialModule, kGenericModule}) {
      ChooseModule(slots, index);
      ASSERT_TRUE(user::Click(slots, kAddModule));
    }
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(answered, 4);
  std::vector<std::u16string> texts;
  for (const auto& shown : boxes.Boxes()) texts.push_back(shown.text);
  EXPECT_EQ(texts,
            (std::vector<std::u16string>{u"Enter a number of input or output channels.", u"Please enter 2, 4, 6 or 8.",
                                         u"A binary spacer can not contain both inputs and outputs."}));
  const WagoSettings s = Prop().Get();
  EXPECT_EQ(s.slots[0].counts.analogInputs, 3);
  EXPECT_EQ(s.slots[0].counts.inputWords, 6);
  EXPECT_EQ(s.slots[0].counts.statusRegisters, 1);
  EXPECT_EQ(s.slots[0].inputType, DATATYPE_DWORD);
  EXPECT_EQ(s.slots[1].counts.digitalInputs, 4);
  EXPECT_EQ(s.slots[2].inputType, DATATYPE_BYTE);
  EXPECT_TRUE(s.slots[3].Empty());
}

TEST_F(WagoPagesTest, ADeviceInUseShowsItsPagesDisabled) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    device_->AddRef();
    CPropertyPage& slots = Show(sheet, pages[2]);
    EXPECT_FALSE(ControlEnabled(slots, kAddModule));
    ExpectAllControlsDisabled(sheet, pages);
    device_->Release();
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

}  // namespace
}  // namespace nx::wago::pages
