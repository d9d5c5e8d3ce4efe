// The channel and device pages driven headless by control ID through the driver module, as
// the server's sheets and wizards ask for them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"
#include "drivers/modbus/drv_modbus_tcp/device_prop.h"
#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::modbus_tcp::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

constexpr const WCHAR* kLocalSlaveId = u"<127.0.0.1>.1";
constexpr const WCHAR* kRemoteId = u"<192.168.1.20>.1";

class EthernetPagesTest : public DevicePagesFixture {
 protected:
  EthernetPagesTest() : DevicePagesFixture(NX_MODBUS_TCP_MODULE) {}
  void SetUp() override { Open(u"Modbus", kRemoteId); }

  void Open(const WCHAR* model, const WCHAR* id) {
    OpenDevice(model);
    device_->SetStringId(id);
  }

  CModbusEthernetDeviceProp& Prop() { return *static_cast<CModbusEthernetDeviceProp*>(device_->CustomProp()); }
  CModbusEthernetChannelProp& ChannelProp() {
    return *static_cast<CModbusEthernetChannelProp*>(channel_->CustomProp());
  }

  std::vector<CPropertyPage*> MakeChannelPages(bool wizard) {
    const PageRequest request{channel_, nullptr, channel_->CustomProp(), wizard};
    pages_ = std::make_unique<DriverPages>(request, [this](CDriverPageEntry* entry) {
      host_->Entry().AssignChannelPropSheet(entry);
      return entry->page != nullptr;
    });
    return pages_->Pages();
  }
};

TEST_F(EthernetPagesTest, TheDriverGivesOneChannelPageAndItsDevicePagesByIndex) {
  MakeChannelPages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kChannelProperty});
  MakeChannelPages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kChannelWizard});
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kEthernetProperty, kSettingsProperty, kBlocksProperty,
                                                    kImportProperty, kUnsolicitedProperty, kErrorHandlingProperty}));
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kEthernetWizard, kDataAccessWizard, kBlocksWizard, kImportWizard,
                                                    kEncodingWizard, kUnsolicitedWizard, kErrorHandlingWizard}));
}

TEST_F(EthernetPagesTest, TheWizardPassesTheUnsolicitedPageOnlyForALocalSlave) {
  const std::vector<UINT> remote = {kEthernetWizard, kDataAccessWizard, kEncodingWizard,
                                    kBlocksWizard,   kImportWizard,     kErrorHandlingWizard};
  const std::vector<UINT> localSlave = {kEthernetWizard,    kDataAccessWizard, kEncodingWizard,     kBlocksWizard,
                                        kUnsolicitedWizard, kImportWizard,     kErrorHandlingWizard};
  WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, remote);
  EXPECT_EQ(walk.backward, std::vector<UINT>(remote.rbegin(), remote.rend()));

  Open(u"Modbus", kLocalSlaveId);
  walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, localSlave);
  EXPECT_EQ(walk.backward, std::vector<UINT>(localSlave.rbegin(), localSlave.rend()));
}

TEST_F(EthernetPagesTest, APageOfADeviceInUseIsDisabledAndAnAppliedChangeShowsMessage2011) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& settings = Show(sheet, pages[1]);
    ASSERT_TRUE(user::Click(settings, kFunction05));
    device_->AddRef();
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    EXPECT_TRUE(ControlChecked(settings, kFunction05));  // back to the stored value
    ExpectAllControlsDisabled(sheet, pages);
    device_->Release();
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_TRUE(Prop().Get().function05);
}

TEST_F(EthernetPagesTest, TheModiconCaptionFollowsTheZeroBasedBitBox) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& settings = Show(sheet, pages[1]);
    EXPECT_EQ(ControlText(settings, kModiconBits), u"Use Modicon bit &ordering ( bit 0 is MSB )");
    ASSERT_TRUE(user::Click(settings, kZeroBasedBits));
    EXPECT_EQ(ControlText(settings, kModiconBits), u"Use Modicon bit &ordering ( bit 1 is MSB )");
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(EthernetPagesTest, BlockSizesAreRefusedOutsideTheirRangesAndStoredClamped) {
  ScriptedMessageBoxes boxes;
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& blocks = Show(sheet, pages[2]);
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"121"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"120"));
    ASSERT_TRUE(user::ReplaceText(blocks, kOutputCoilsEdit, u"2001"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value());
    ASSERT_TRUE(user::ReplaceText(blocks, kOutputCoilsEdit, u"1999"));
    ASSERT_TRUE(user::Click(blocks, kBlockStringReads));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Prop().Get().holdingBlock, 120u);
  EXPECT_EQ(Prop().Get().outputCoilBlock, 1992u);  // rounded down to a multiple of 8
  EXPECT_TRUE(Prop().Get().blockStrings);
}

TEST_F(EthernetPagesTest, ModelsDisableWhatTheyFix) {
  struct Case {
    const WCHAR* model;
    const WCHAR* id;
    std::vector<UINT> disabled;
    std::vector<UINT> enabled;
  };
  const Case cases[] = {
      {u"Modbus",
       kRemoteId,
       {kPrivileges, kDataBadUntilWrite, kSlaveTimeout},
       {kProtocol, kZeroBased, kModbusByteOrder, kFirstWordLow, kBlockStringReads}},
      {u"Modbus", kLocalSlaveId, {}, {kDataBadUntilWrite, kSlaveTimeout}},
      {u"Mailbox", kRemoteId, {kProtocol, kModbusByteOrder, kBlockStringReads}, {kPrivileges, kZeroBased}},
      {u"Roxar RFM", kRemoteId, {kProtocol, kZeroBased, kModbusByteOrder, kFirstWordLow}, {kFirstDwordLow}},
  };
  for (const Case& c : cases) {
    Open(c.model, c.id);
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      auto enabled = [&](UINT id) { return EnabledOnItsPage(sheet, pages, id); };
      for (UINT id : c.disabled) EXPECT_FALSE(enabled(id)) << ::testing::PrintToString(std::u16string(c.model)) << id;
      for (UINT id : c.enabled) EXPECT_TRUE(enabled(id)) << ::testing::PrintToString(std::u16string(c.model)) << id;
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
}

TEST_F(EthernetPagesTest, TheChannelPageStoresSocketUsageAndTheServersPortAndProtocol) {
  const std::vector<CPropertyPage*> pages = MakeChannelPages(false);
  const INT_PTR result = RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    CPropertyPage& page = *pages[0];
    ASSERT_TRUE(user::Click(page, kSingleSocket));
    EXPECT_FALSE(ControlEnabled(page, kMaxSocketsEdit));
    ASSERT_TRUE(user::Click(page, kMultipleSockets));
    EXPECT_TRUE(ControlEnabled(page, kMaxSocketsEdit));
    ASSERT_TRUE(user::ReplaceText(page, kMaxSocketsEdit, u"4"));
    ASSERT_TRUE(user::ReplaceText(page, kGlobalPort, u"1502"));
    ASSERT_TRUE(user::ChooseItem(page, kGlobalProtocol, 1));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  int max = 0;
  EXPECT_TRUE(ChannelProp().IsMultipleSockets(max));
  EXPECT_EQ(max, 4);

  // The server's settings live in the driver module: a new page shows what it stored.
  const std::vector<CPropertyPage*> again = MakeChannelPages(false);
  RunPropertySheet(again, [&](CPropertySheet& sheet) {
    EXPECT_EQ(ControlText(*again[0], kGlobalPort), u"1502");
    EXPECT_EQ(again[0]->SendDlgItemMessage(kGlobalProtocol, CB_GETCURSEL), 1);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

}  // namespace
}  // namespace nx::modbus_tcp::pages
