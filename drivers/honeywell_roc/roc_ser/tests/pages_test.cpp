// The ROC device pages of the module, driven headless by control ID as the server's sheet and
// wizard ask for them: their templates and order, the address page's checks (6027, 6029), the
// operator's three characters, the interval's range, and the address page refusing a change
// while the device is in use (2011).
#include <gtest/gtest.h>

#include <vector>

#include "drivers/honeywell_roc/common/roc/pages/page_ids.h"
#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::roc::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class RocPagesTest : public DevicePagesFixture {
 protected:
  RocPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"FloBoss407"); }
  CRocDeviceSettings& Prop() { return *static_cast<CRocDeviceSettings*>(device_->CustomProp()); }
  // Types `texts` into the page's edits, presses OK and says which message boxes came up; the
  // sheet is cancelled when it stays open.
  std::vector<std::u16string> Save(std::size_t index, const std::vector<std::pair<UINT, const char16_t*>>& texts) {
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 5u);
      CPropertyPage& page = Show(sheet, pages[index]);
      for (const auto& [id, text] : texts) ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(id), text));
      user::Click(sheet, IDOK);
      if (!boxes.Boxes().empty()) user::Click(sheet, IDCANCEL);
    });
    std::vector<std::u16string> shown;
    for (const auto& box : boxes.Boxes()) shown.push_back(box.text);
    return shown;
  }
};

TEST_F(RocPagesTest, TheSheetAndTheWizardHaveFivePages) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kTagImportProperty, kMoreTagImportProperty, kAddressProperty,
                                                    kOperatorProperty, kTimeSyncProperty}));
  const WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kTagImportWizard, kMoreTagImportWizard, kAddressWizard, kOperatorWizard,
                                             kTimeSyncWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kTimeSyncWizard, kOperatorWizard, kAddressWizard, kMoreTagImportWizard,
                                              kTagImportWizard}));
}

TEST_F(RocPagesTest, TheAddressesAreCheckedOnSave) {
  struct Case {
    const char16_t* host;
    const char16_t* device;
    const char16_t* message;  // none: saved
  };
  const Case cases[] = {
      {u"3", u"3", u"The Host and Destination addresses must be different"},
      {u"0", u"3", u"ROC addresses must be 1 - 255"},
      {u"3", u"256", u"ROC addresses must be 1 - 255"},
      {u"3", u"200", nullptr},
  };
  for (const Case& c : cases) {
    const auto boxes = Save(2, {{kHostUnit, c.host}, {kDeviceUnit, c.device}});
    const RocDeviceSettings s = Prop().Get();
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(s.hostUnit, 3);
      EXPECT_EQ(s.deviceUnit, 200);
    } else {
      EXPECT_EQ(boxes, (std::vector<std::u16string>{c.message}));
      EXPECT_EQ(s.hostUnit, 1);
      EXPECT_EQ(s.deviceUnit, 240);
    }
  }
}

TEST_F(RocPagesTest, TheOperatorHasThreeCharactersAndTheIntervalItsRange) {
  EXPECT_EQ(Save(3, {{kUserName, u"AB"}}), (std::vector<std::u16string>{u"Operator ID must be 3 characters"}));
  EXPECT_TRUE(Save(3, {{kUserName, u"abc"}, {kPassword, u"1234"}}).empty());
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(Prop().Get().operatorId)), u"ABC");
  EXPECT_EQ(Prop().Get().PasswordNumber(), 1234);

  RocDeviceSettings s = Prop().Get();
  s.method = static_cast<std::uint32_t>(kit::SyncMethod::Interval);
  Prop().Set(s);
  EXPECT_EQ(Save(4, {{kInterval, u"3"}}),
            (std::vector<std::u16string>{u"Please enter an interval between 5 and 1440 minutes."}));
  EXPECT_TRUE(Save(4, {{kInterval, u"30"}}).empty());
  EXPECT_EQ(Prop().Get().intervalMinutes, 30u);
}

TEST_F(RocPagesTest, AnInUseSheetRefusesAnAddressChange) {
  device_->AddRef();
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[2]);
    EXPECT_FALSE(ControlEnabled(page, kHostUnit));
    // A change made anyway (the edit is disabled): its text set and the page told.
    HWND edit = page.GetDlgItem(static_cast<int>(kHostUnit))->GetSafeHwnd();
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"9"));
    SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kHostUnit, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes().front().text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().Get().hostUnit, 1);
  device_->Release();
}

}  // namespace
}  // namespace nx::roc::pages
