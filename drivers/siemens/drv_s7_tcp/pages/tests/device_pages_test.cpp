// The channel and device pages driven headless by control ID through the driver module, as the
// server's sheets and wizards ask for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/siemens/drv_s7_tcp/device_prop.h"
#include "drivers/siemens/drv_s7_tcp/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::s7tcp::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class S7PagesTest : public DevicePagesFixture {
 protected:
  S7PagesTest() : DevicePagesFixture(NX_S7_TCP_MODULE) {}

  void Open(const WCHAR* model) {
    OpenDevice(model);
    device_->SetStringId(u"192.168.1.20");
  }
  CS7DeviceProp& Prop() { return *static_cast<CS7DeviceProp*>(device_->CustomProp()); }

  static std::vector<std::u16string> ComboItems(CWnd& page, UINT id) {
    std::vector<std::u16string> items;
    auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id));
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
      CString text;
      list->GetLBText(i, text);
      items.emplace_back(std::u16string_view(text));
    }
    return items;
  }
};

TEST_F(S7PagesTest, TheBlockSizeListAndTheMpiIdFollowTheModel) {
  for (const WCHAR* model : {u"S7-200", u"S7-300", u"NetLink: S7-400"}) {
    Open(model);
    const bool netLink = std::u16string_view(model).starts_with(u"NetLink");
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& comm = Show(sheet, pages[0]);
      std::vector<std::u16string> sizes{u"8", u"16", u"32", u"64", u"128"};
      if (netLink) sizes.emplace_back(u"216");
      EXPECT_EQ(ComboItems(comm, kBlockSize), sizes);
      EXPECT_EQ(ControlText(comm, kBlockSize), netLink ? u"216" : u"32");
      EXPECT_EQ(ControlEnabled(comm, kMpiId), netLink);
      EXPECT_FALSE(ControlEnabled(comm, kProtocol));
      EXPECT_EQ(ComboItems(comm, kProtocol), std::vector<std::u16string>{u"TCP/IP"});
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
}

TEST_F(S7PagesTest, PortMpiIdRackSlotAndTsapsAreCheckedAndStored) {
  Open(u"S7-300");
  ScriptedMessageBoxes boxes;
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& comm = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ReplaceText(comm, kPort, u"1102"));
    ASSERT_TRUE(user::ChooseItem(comm, kBlockSize, 4));  // 128
    CPropertyPage& s7 = Show(sheet, pages[1]);
    EXPECT_TRUE(ControlEnabled(s7, kRack));
    EXPECT_FALSE(ControlEnabled(s7, kLocalTsap)) << "S7-300 TSAPs come from link type, rack and slot";
    ASSERT_TRUE(user::ReplaceText(s7, kRack, u"8"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "rack 8 is refused";
    ASSERT_TRUE(user::ReplaceText(s7, kRack, u"7"));
    ASSERT_TRUE(user::ReplaceText(s7, kSlot, u"1"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "slot 1 is refused";
    ASSERT_TRUE(user::ReplaceText(s7, kSlot, u"31"));
    ASSERT_TRUE(user::ChooseItem(s7, kLinkType, 2));  // OP
    CPropertyPage& order = Show(sheet, pages[2]);
    ASSERT_TRUE(user::Click(order, kLittleEndian));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes.Boxes().size(), 2u);
  const S7DeviceSettings s = Prop().Get();
  EXPECT_EQ(s.port, 1102);
  EXPECT_EQ(s.blockSize, 128);
  EXPECT_EQ(s.rack, 7);
  EXPECT_EQ(s.slot, 31);
  EXPECT_EQ(s.linkType, kLinkOp);
  EXPECT_TRUE(s.littleEndian);
}

TEST_F(S7PagesTest, S7200TsapsAreHexEdits) {
  Open(u"S7-200");
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& s7 = Show(sheet, pages[1]);
    EXPECT_EQ(ControlText(s7, kLocalTsap), u"4D57");
    EXPECT_FALSE(ControlEnabled(s7, kRack));
    EXPECT_FALSE(ControlEnabled(s7, kLinkType));
    ASSERT_TRUE(user::ReplaceText(s7, kLocalTsap, u"XYZ"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "no hexadecimal number";
    ASSERT_TRUE(user::ReplaceText(s7, kLocalTsap, u"1a02"));
    ASSERT_TRUE(user::ReplaceText(s7, kRemoteTsap, u"0301"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(Prop().Get().localTsap, 0x1A02);
  EXPECT_EQ(Prop().Get().remoteTsap, 0x0301);
}

TEST_F(S7PagesTest, NetLinkDevicesHaveNothingToSetOnTheS7Page) {
  Open(u"NetLink: S7-300");
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& s7 = Show(sheet, pages[1]);
    for (const UINT id : {kLinkType, kRack, kSlot, kLocalTsap, kRemoteTsap}) EXPECT_FALSE(ControlEnabled(s7, id)) << id;
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(S7PagesTest, ADeviceInUseRefusesBlockSizeAndTsapChanges) {
  Open(u"S7-200");
  ScriptedMessageBoxes boxes;
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& comm = Show(sheet, pages[0]);
    EXPECT_FALSE(ControlEnabled(comm, kBlockSize)) << "disabled while in use";
    EXPECT_TRUE(ControlEnabled(comm, kPort));
    ASSERT_TRUE(user::ReplaceText(comm, kPort, u"1200"));
    CPropertyPage& s7 = Show(sheet, pages[1]);
    EXPECT_FALSE(ControlEnabled(s7, kLocalTsap));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  device_->Release();

  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& comm = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ChooseItem(comm, kBlockSize, 0));  // 8
    ASSERT_TRUE(user::ReplaceText(comm, kPort, u"1200"));
    CPropertyPage& s7 = Show(sheet, pages[1]);
    ASSERT_TRUE(user::ReplaceText(s7, kLocalTsap, u"1111"));
    device_->AddRef();  // the driver takes the device while the sheet is open
    ASSERT_TRUE(user::Click(sheet, IDOK));
    device_->Release();
  });
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Block request size may not be changed while the driver is processing tags.");
  EXPECT_EQ(boxes.Boxes()[1].text, u"Items on this page may not be changed while the driver is processing tags.");
  const S7DeviceSettings s = Prop().Get();
  EXPECT_EQ(s.blockSize, 32);
  EXPECT_EQ(s.localTsap, kDefaultTsap);
}

TEST_F(S7PagesTest, TheWizardSkipsTheS7PageForNetLinkModels) {
  Open(u"S7-400");
  const WizardWalk direct = WalkDeviceWizard();
  const std::vector<UINT> order{kCommunicationsWizard, kS7CommWizard, kAddressingWizard};
  EXPECT_EQ(direct.forward, order);
  EXPECT_EQ(direct.backward, std::vector<UINT>(order.rbegin(), order.rend()));

  Open(u"NetLink: S7-400");
  std::u16string port;
  const WizardWalk netLink = WalkDeviceWizard([&](CPropertyPage& page) {
    if (page.GetTemplateId() == kCommunicationsWizard) port = ControlText(page, kPort);
  });
  EXPECT_EQ(netLink.forward, (std::vector<UINT>{kCommunicationsWizard, kAddressingWizard}));
  EXPECT_EQ(netLink.backward, (std::vector<UINT>{kAddressingWizard, kCommunicationsWizard}));
  EXPECT_EQ(port, u"1099") << "the wizard offers the gateway's port";
}

TEST_F(S7PagesTest, TheChannelPageDescribesTheDriver) {
  Open(u"S7-300");
  const auto pages = MakeChannelPages(*host_, *channel_, false);
  EXPECT_EQ(pages->Templates(), std::vector<UINT>{kChannelProperty});
  const auto wizard = MakeChannelPages(*host_, *channel_, true);
  EXPECT_EQ(wizard->Templates(), std::vector<UINT>{kChannelWizard});
}

}  // namespace
}  // namespace nx::s7tcp::pages
