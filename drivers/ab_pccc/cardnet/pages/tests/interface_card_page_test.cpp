// The channel's Interface Card page driven headless through the module: layouts by card,
// the station's base and range, the in-use rule, the device-ID check and the channels that
// share a card.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/ab_pccc/cardnet/pages/page_ids.h"
#include "drivers/ab_pccc/cardnet/pages/tests/combo_items.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::cardnet::pages {
namespace {

using driver_test::ControlEnabled;
using driver_test::ControlText;
using driver_test::DriverHost;
using driver_test::DriverPages;
using driver_test::FakeChannel;
using driver_test::PageRequest;
using driver_test::RunPropertySheet;
using driver_test::Show;
namespace user = nx::ui::user;
using S = CardChannelSettings;

using testing::Items;

int IndexOf(CWnd& page, UINT id, std::u16string_view text) {
  const std::vector<std::u16string> items = Items(page, id);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == text) return static_cast<int>(i);
  }
  return -1;
}

std::u16string Selected(CWnd& page, UINT id) {
  auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id));
  if (list == nullptr || list->GetCurSel() < 0) return u"";
  CString text;
  list->GetLBText(list->GetCurSel(), text);
  return std::u16string(std::u16string_view(text));
}

class InterfaceCardPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(NX_CARDNET_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
  }

  static CCardChannelProp& Prop(FakeChannel& channel) { return *static_cast<CCardChannelProp*>(channel.CustomProp()); }

  // Runs the channel's property sheet; `script` acts on its one page and ends it.
  INT_PTR Run(const std::function<void(CPropertySheet&, CPropertyPage&)>& script, FakeChannel* channel = nullptr) {
    FakeChannel& c = channel != nullptr ? *channel : *channel_;
    PageRequest request{&c, nullptr, c.CustomProp(), false};
    pages_ = std::make_unique<DriverPages>(request, [this](CDriverPageEntry* entry) {
      host_->Entry().AssignChannelPropSheet(entry);
      return entry->page != nullptr;
    });
    const std::vector<CPropertyPage*> pages = pages_->Pages();
    EXPECT_EQ(pages.size(), 1u);
    if (pages.empty()) return -1;
    return RunPropertySheet(pages, [&](CPropertySheet& sheet) { script(sheet, Show(sheet, pages[0])); });
  }

  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  std::unique_ptr<DriverPages> pages_;  // after the host: pages go first
};

TEST_F(InterfaceCardPageTest, TheLayoutFollowsTheCard) {
  struct Case {
    const char16_t* type;
    std::vector<std::u16string> networks;
    std::vector<std::u16string> bauds;
    std::u16string field1;
    std::size_t field1Items;
    std::u16string field2;
    std::u16string field3;
  } cases[] = {
      {u"KT", {u"DH+"}, {u"57.6K"}, u"Memory Address:", 80, u"Interrupt:", u""},
      {u"KTX(D)", {u"DH+", u"DH-485"}, {u"57.6K", u"115K", u"230K"}, u"Memory Address:", 80, u"Interrupt:", u""},
      {u"PKTX-D", {u"DH+", u"DH-485"}, {u"57.6K", u"115K", u"230K"}, u"PCI Card Instance:", 4, u"PKTX Channel:", u""},
      {u"PCMK/B", {u"DH+", u"DH-485"}, {u"57.6K", u"115K", u"230K"}, u"PCI Card Instance:", 4, u"", u""},
      {u"5136-SD-PCI", {u"DH+"}, {u"57.6K", u"115K", u"230K"}, u"PCI Card Instance:", 1, u"", u""},
      {u"5136-SD-ISA",
       {u"DH+"},
       {u"57.6K", u"115K", u"230K"},
       u"Memory Address:",
       23,
       u"I/O Port Address:",
       u"Interrupt:"},
  };
  Run([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_EQ(Items(page, kCardType), (std::vector<std::u16string>{u"KT", u"KTX(D)", u"PKTX", u"PKTX-D", u"PCMK/B",
                                                                   u"5136-SD-ISA", u"5136-SD-PCI"}));
    EXPECT_EQ(Selected(page, kField1), u"D4000");
    EXPECT_EQ(Selected(page, kField2), u"None");
    for (const Case& c : cases) {
      ASSERT_TRUE(user::ChooseItem(page, kCardType, IndexOf(page, kCardType, c.type)));
      EXPECT_EQ(Items(page, kNetwork), c.networks);
      EXPECT_EQ(Items(page, kBaudRate), c.bauds);
      EXPECT_EQ(ControlText(page, kField1Label), c.field1);
      EXPECT_EQ(Items(page, kField1).size(), c.field1Items);
      EXPECT_EQ(ControlText(page, kField2Label), c.field2);
      EXPECT_EQ(ControlText(page, kField3Label), c.field3);
    }
    // Only "0" on the SST PCI card; the stored station 0 shows as 1.
    ASSERT_TRUE(user::ChooseItem(page, kCardType, IndexOf(page, kCardType, u"5136-SD-PCI")));
    EXPECT_EQ(Items(page, kField1), std::vector<std::u16string>{u"0"});
    EXPECT_EQ(ControlText(page, kStation), u"1");
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(InterfaceCardPageTest, TheStationFollowsTheNetworkAndItsRange) {
  ui::ScriptedMessageBoxes boxes;
  Prop(*channel_).Set({kCardKtxd, kNetworkDhPlus, 9, 1, 0xD4000, 0, -1, 0, 1});
  Run([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kStationLabel), u"Station Address (oct):");
    EXPECT_EQ(ControlText(page, kStation), u"9");  // shown as 11, read in decimal
    EXPECT_EQ(Selected(page, kBaudRate), u"115K");
    ASSERT_TRUE(user::ChooseItem(page, kNetwork, 1));
    EXPECT_EQ(ControlText(page, kStationLabel), u"Station Address (dec):");
    EXPECT_EQ(Items(page, kBaudRate),
              (std::vector<std::u16string>{u"300", u"600", u"1.2K", u"2.4K", u"4.8K", u"9.6K", u"19.2K"}));
    ASSERT_TRUE(user::ReplaceText(page, kStation, u"40"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value());
    ASSERT_TRUE(user::ReplaceText(page, kStation, u"31"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Please enter a station address between 0 and 31 (decimal)");
  EXPECT_EQ(Prop(*channel_).GetNetwork(), kNetworkDh485);
  EXPECT_EQ(Prop(*channel_).GetStationAddress(), 31);
  EXPECT_EQ(Prop(*channel_).GetBaudRate(), 3);
  EXPECT_EQ(Prop(*channel_).TestAndClearChanged(), 1);

  // Octal on DH+: 8 is no digit there, and the SST cards start at 1.
  Prop(*channel_).Set({kCardSstPci, kNetworkDhPlus, 5, 0, 0xD4000, 0, -1, 0, 1});
  Run([&](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, kStation, u"77"));
    EXPECT_EQ(ControlText(page, kStation), u"63");
    ASSERT_TRUE(user::ReplaceText(page, kStation, u"8"));
    EXPECT_EQ(ControlText(page, kStation), u"63");
    ASSERT_TRUE(user::ReplaceText(page, kStation, u"0"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value());
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].text, u"Please enter a station address between 0 and 77 (octal)");
}

TEST_F(InterfaceCardPageTest, ARunningChannelsPageIsDisabledAndKeepsTheStoredValues) {
  Prop(*channel_).Set({kCardKt, kNetworkDhPlus, 3, 0, 0xC8000, 0, 5, 0, 1});
  channel_->AddRef();
  Run([&](CPropertySheet& sheet, CPropertyPage& page) {
    for (UINT id : {kCardType, kNetwork, kStation, kBaudRate, kField1, kField2}) {
      EXPECT_FALSE(ControlEnabled(page, id)) << id;
    }
    EXPECT_EQ(Selected(page, kField1), u"C8000");
    EXPECT_EQ(Selected(page, kField2), u"5");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  channel_->Release();
  EXPECT_EQ(Prop(*channel_).TestAndClearChanged(), 0);
}

TEST_F(InterfaceCardPageTest, AStationOfADeviceIdIsRefusedWhileTheOtherSettingsApply) {
  channel_->AddDevice(u"Plc", u"PLC-5 Family", 7);
  ui::ScriptedMessageBoxes boxes;
  Prop(*channel_).Set({kCardKtxd, kNetworkDhPlus, 3, 0, 0xD4000, 0, -1, 0, 1});
  Run([&](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, kStation, u"7"));
    ASSERT_TRUE(user::ChooseItem(page, kBaudRate, 2));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"The Interface Card Node Id '7' conflicts with the Id assigned to Device 'Plc'");
  EXPECT_EQ(Prop(*channel_).GetStationAddress(), 3);
  EXPECT_EQ(Prop(*channel_).GetBaudRate(), 2);
}

TEST_F(InterfaceCardPageTest, UnchangedValuesRunNoCheck) {
  FakeChannel& other = host_->AddChannel(u"Channel2");
  Prop(*channel_).Set({kCardKtxd, kNetworkDhPlus, 3, 0, 0xD4000, 0, -1, 0, 1});
  Prop(other).Set({kCardKtxd, kNetworkDhPlus, 4, 1, 0xD4000, 0, -1, 0, 1});
  host_->StartChannel(other);  // a check would list it
  ui::ScriptedMessageBoxes boxes;
  Run([&](CPropertySheet& sheet, CPropertyPage&) { ASSERT_TRUE(user::Click(sheet, IDOK)); });
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Prop(*channel_).TestAndClearChanged(), 0);
}

TEST_F(InterfaceCardPageTest, ChannelsOnTheSameCardAreAskedAbout) {
  FakeChannel& other = host_->AddChannel(u"Channel2");
  FakeChannel& elsewhere = host_->AddChannel(u"Channel3");
  // The driver sees its started channels.
  host_->StartChannel(other);
  host_->StartChannel(elsewhere);
  for (int answer : {IDNO, IDYES}) {
    Prop(*channel_).Set({kCardKtxd, kNetworkDhPlus, 3, 0, 0xD4000, 0, -1, 0, 1});
    Prop(other).Set({kCardKtxd, kNetworkDhPlus, 4, 0, 0xD4000, 0, -1, 0, 1});
    Prop(elsewhere).Set({kCardKtxd, kNetworkDhPlus, 4, 0, 0xC8000, 0, -1, 0, 1});
    ui::ScriptedMessageBoxes boxes{answer, IDOK};
    Run([&](CPropertySheet& sheet, CPropertyPage& page) {
      ASSERT_TRUE(user::ChooseItem(page, kBaudRate, 2));
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    ASSERT_EQ(boxes.Boxes().size(), answer == IDYES ? 2u : 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              u"The following channels have been detected with some significant properties that are same as your "
              u"current channel. \nWould you like to re-initialize all the properties of all these channels to match "
              u"yours?\n\nChannel2\n");
    EXPECT_EQ(boxes.Boxes()[0].style & MB_YESNO, MB_YESNO);
    if (answer == IDYES) {
      EXPECT_EQ(boxes.Boxes()[1].text, u"All matching channels have been updated with your new configured properties.");
      EXPECT_EQ(Prop(*channel_).GetBaudRate(), 2);
      EXPECT_EQ(Prop(other).GetBaudRate(), 2);
      EXPECT_EQ(Prop(other).GetStationAddress(), 3);
      EXPECT_EQ(Prop(*channel_).TestAndClearChanged(), 1);
    } else {
      EXPECT_EQ(Prop(*channel_).GetBaudRate(), 0);
      EXPECT_EQ(Prop(other).GetBaudRate(), 0);
      EXPECT_EQ(Prop(*channel_).TestAndClearChanged(), 0);
    }
    EXPECT_EQ(Prop(elsewhere).GetStationAddress(), 4);
  }
}

}  // namespace
}  // namespace nx::cardnet::pages
