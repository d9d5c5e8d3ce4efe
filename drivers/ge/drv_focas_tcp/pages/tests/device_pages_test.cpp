// The device pages and the data area dialog driven headless by control ID through the driver
// module, with the Focas wrappers in front of the simulated CNC library.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drivers/ge/drv_focas_tcp/device_prop.h"
#include "drivers/ge/drv_focas_tcp/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/test_host/test_registry.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace nx::focas_tcp::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class FocasPagesTest : public DevicePagesFixture {
 protected:
  // Points the wrapper at the simulated library before a test opens a device. EXPECT is used
  // because the ASSERT macros can't return from a constructor.
  FocasPagesTest() : DevicePagesFixture(NX_FOCAS_MODULE) {
    EXPECT_TRUE(wrapper_tests::SetVendorLibraryPath(u"Fwlib32", NX_CNC_SIM_LIBRARY));
  }
  void SetUp() override { Open(u"Series 16i"); }

  // Called again inside a test, it starts a case with another model or with fresh settings, always
  // at the same address.
  void Open(const WCHAR* model) {
    OpenDevice(model);
    device_->SetStringId(u"10.0.0.1");
  }

  // The settings object that the pages write to, so a test can check what was really stored after
  // the sheet has closed.
  CFocasDeviceProp& Prop() { return *static_cast<CFocasDeviceProp*>(device_->CustomProp()); }

  // Gives the texts in the order shown, so one comparison checks the number, order and wording of
  // the messages.
  std::vector<std::u16string> Texts(const ScriptedMessageBoxes& boxes) {
    std::vector<std::u16string> texts;
    for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }

  TestRegistry registry_;
};

// Covers both forms: the property templates by index, and the path through the wizard that the
// OnWizardNext results give.
TEST_F(FocasPagesTest, TheDriverGivesThreeDevicePagesByIndex) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kCommProperty, kUnsolicitedProperty, kDataAreasProperty}));
  const WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kCommWizard, kUnsolicitedWizard, kDataAreasWizard}));
}

TEST_F(FocasPagesTest, WhileInUseOnlyThePortIsApplied) {
  struct Case {
    const char16_t* port;
    int sizeIndex;  // 0: 32 ... 4: 512
    std::uint32_t wantPort;
    std::uint32_t wantSize;
    std::size_t boxes;
  };
  const Case kCases[] = {
      {u"9000", 3, 9000, 256, 0},  // only the port changed
      {u"9001", 1, 9001, 256, 1},  // the request size is refused with 2011
  };
  for (const Case& c : kCases) {
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& comm = Show(sheet, pages[0]);
      EXPECT_TRUE(ControlEnabled(comm, kRequestSize));
      ASSERT_TRUE(user::ReplaceText(comm, kPort, c.port));
      ASSERT_TRUE(user::ChooseItem(comm, kRequestSize, c.sizeIndex));
      // The device comes into use only after the edits, as the size list would be disabled from
      // the start otherwise. The reference is released after OK, so the next case finds the list
      // enabled again.
      device_->AddRef();
      ASSERT_TRUE(user::Click(sheet, IDOK));
      device_->Release();
    });
    EXPECT_EQ(Prop().Get().port, c.wantPort);
    EXPECT_EQ(Prop().Get().maxRequestSize, c.wantSize);
    ASSERT_EQ(boxes.Boxes().size(), c.boxes);
    if (c.boxes == 1) {
      EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
    }
  }
}

// Checks that a model without unsolicited messages disables the box, the fields under it and the
// data areas page, and that clicking an enabled box frees both.
TEST_F(FocasPagesTest, TheSlaveBoxFollowsTheModel) {
  struct Case {
    const WCHAR* model;
    bool enabled;
  };
  for (const Case c : {Case{u"Series 15i", false}, Case{u"Power Mate i", false}, Case{u"Series 16i", true}}) {
    Open(c.model);
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& unsolicited = Show(sheet, pages[1]);
      EXPECT_EQ(ControlEnabled(unsolicited, kSlaveDevice), c.enabled);
      EXPECT_FALSE(ControlChecked(unsolicited, kSlaveDevice));
      EXPECT_FALSE(ControlEnabled(unsolicited, kServerPort));
      if (c.enabled) {
        ASSERT_TRUE(user::Click(unsolicited, kSlaveDevice));
        EXPECT_TRUE(ControlEnabled(unsolicited, kServerPort));
      }
      // Nothing has been applied at this point: the page follows the pending flag that was set on
      // leaving the page before.
      CPropertyPage& areas = Show(sheet, pages[2]);
      EXPECT_EQ(ControlEnabled(areas, kAddArea), c.enabled);
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
}

TEST_F(FocasPagesTest, TheTimeoutMayNotBeBelowTheAliveTime) {
  struct Case {
    const char16_t* timeout;
    bool accepted;
  };
  // With an alive time of 5, these are the two sides of the limit: 4 is below it and 5 is equal to
  // it, which passes.
  for (const Case c : {Case{u"4", false}, Case{u"5", true}}) {
    Open(u"Series 16i");
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& unsolicited = Show(sheet, pages[1]);
      ASSERT_TRUE(user::Click(unsolicited, kSlaveDevice));
      ASSERT_TRUE(user::ReplaceText(unsolicited, kAliveTime, u"5"));
      ASSERT_TRUE(user::ReplaceText(unsolicited, kTimeout, c.timeout));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      // A refused OK leaves the sheet open without a result, so the case has to cancel it to
      // finish.
      EXPECT_EQ(sheet.EndResult().has_value(), c.accepted);
      if (!c.accepted) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    EXPECT_EQ(Texts(boxes), c.accepted ? std::vector<std::u16string>{}
                                       : std::vector<std::u16string>{u"Timeout must be greater than alive time."});
    // The checks run before Apply, so a refused page leaves the stored slave flag at 0.
    EXPECT_EQ(Prop().Get().slave, c.accepted ? 1u : 0u);
  }
}

TEST_F(FocasPagesTest, ASecondSlaveDeviceOnOneAddressIsRefused) {
  FakeDevice& other = channel_->AddDevice(u"Other", u"Series 16i", 2);
  other.SetStringId(u"10.0.0.1");
  auto& otherProp = *static_cast<CFocasDeviceProp*>(other.CustomProp());
  DeviceSettings slave = otherProp.Get();
  // The other device's flag is set in its stored settings, since the address check looks at stored
  // values for every device but the edited one.
  slave.slave = 1;
  otherProp.Set(slave);
  host_->StartChannel(*channel_);
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& unsolicited = Show(sheet, pages[1]);
    ASSERT_TRUE(user::Click(unsolicited, kSlaveDevice));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value());
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(Texts(boxes), std::vector<std::u16string>{u"The slave device 'Channel1.Other' already uses this IP."});
  EXPECT_EQ(Prop().Get().slave, 0u);
}

// The server's sheet applies its pages on OK without the one in front being left first: the
// slave device's checks hold all the same.
TEST_F(FocasPagesTest, TheSlaveChecksHoldWhenTheSheetAppliesThePageInFront) {
  struct Case {
    const WCHAR* id;
    const char16_t* timeout;
    const char16_t* message;  // null: applied
  };
  const Case kCases[] = {
      {u"10.0.0.2", u"10", u"The slave device 'Channel1.Other' already uses this IP."},
      {u"10.0.0.1", u"4", u"Timeout must be greater than alive time."},
      {u"10.0.0.1", u"5", nullptr},
      {u"10.0.0.1", nullptr, nullptr},  // the box alone
  };
  for (const Case& c : kCases) {
    Open(u"Series 16i");
    device_->SetStringId(c.id);
    FakeDevice& other = channel_->AddDevice(u"Other", u"Series 16i", 2);
    other.SetStringId(u"10.0.0.2");
    auto& otherProp = *static_cast<CFocasDeviceProp*>(other.CustomProp());
    DeviceSettings slave = otherProp.Get();
    slave.slave = 1;
    otherProp.Set(slave);
    host_->StartChannel(*channel_);
    ScriptedMessageBoxes boxes;
    bool applied = false;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& unsolicited = Show(sheet, pages[1]);
      ASSERT_TRUE(user::Click(unsolicited, kSlaveDevice));
      if (c.timeout != nullptr) {
        ASSERT_TRUE(user::ReplaceText(unsolicited, kAliveTime, u"5"));
        ASSERT_TRUE(user::ReplaceText(unsolicited, kTimeout, c.timeout));
      }
      // The server's sheet applies only a page marked changed.
      EXPECT_TRUE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
      // Repeats what the sheet does for the page in front: take the data, then apply, with no
      // OnKillActive in between. The checks must therefore come from OnApply itself.
      ASSERT_TRUE(unsolicited.UpdateData(TRUE));
      applied = unsolicited.OnApply() != FALSE;
      // Cancelling afterwards does not undo an applied page, as the stored flag below shows.
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    EXPECT_EQ(applied, c.message == nullptr);
    EXPECT_EQ(Texts(boxes),
              c.message != nullptr ? std::vector<std::u16string>{c.message} : std::vector<std::u16string>{});
    EXPECT_EQ(Prop().Get().slave, c.message == nullptr ? 1u : 0u);
  }
}

TEST_F(FocasPagesTest, TheDataAreaDialogChecksItsArea) {
  struct Case {
    const char16_t* start;
    const char16_t* end;
    const char16_t* message;  // null: accepted
  };
  const Case kCases[] = {
      {u"0", u"1414", u"Maximum size of area 2 is 1414 bytes."},
      {u"100", u"99", u"End address can not be less than start address."},
      {u"100", u"1513", nullptr},
  };
  for (const Case& c : kCases) {
    Open(u"Series 16i");
    ScriptedMessageBoxes boxes;
    // Fills the dialog and clicks OK; a refused area is then cancelled.
    auto fill = [](const char16_t* start, const char16_t* end, bool refused) {
      return [start, end, refused](CWnd& dialog) {
        ASSERT_TRUE(user::ReplaceText(dialog, kAreaStart, start));
        ASSERT_TRUE(user::ReplaceText(dialog, kAreaEnd, end));
        ASSERT_TRUE(user::Click(dialog, IDOK));
        if (refused) {
          ASSERT_TRUE(user::Click(dialog, IDCANCEL));
        }
      };
    };
    std::size_t shown = 0;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      // The scripts run in order, one for each dialog opened. The first gives an accepted area 1,
      // so the case under test is area 2 and is measured against that area's maximum.
      ScriptedDialogs dialogs{fill(u"0", u"99", false), fill(c.start, c.end, c.message != nullptr)};
      CPropertyPage& unsolicited = Show(sheet, pages[1]);
      // Needed first, because the Add button stays disabled until the device is marked as a slave.
      ASSERT_TRUE(user::Click(unsolicited, kSlaveDevice));
      CPropertyPage& areas = Show(sheet, pages[2]);
      ASSERT_TRUE(user::Click(areas, kAddArea));
      ASSERT_TRUE(user::Click(areas, kAddArea));
      // The count is saved here because the scripted dialogs exist only inside this function.
      shown = dialogs.Shown().size();
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(shown, 2u);
    EXPECT_EQ(Texts(boxes),
              c.message != nullptr ? std::vector<std::u16string>{c.message} : std::vector<std::u16string>{});
    const DeviceSettings s = Prop().Get();
    // The cancelled second dialog adds no row, so only the first area is stored when the case is
    // refused.
    ASSERT_EQ(s.areaCount, c.message != nullptr ? 1 : 2);
    // The script never touches the type list, so this is the type that Add proposes.
    EXPECT_EQ(s.areas[0].type, 9);  // D
    EXPECT_EQ(s.areas[0].end, 99);
  }
}

}  // namespace
}  // namespace nx::focas_tcp::pages
