// The new-channel wizard's card pages driven headless through the module: the order of the
// pages by card, the lists each card offers, the station's base, and the question about
// channels on the same card.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/ab_pccc/cardnet/pages/page_ids.h"
#include "drivers/ab_pccc/cardnet/pages/tests/combo_items.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::cardnet::pages {
namespace {

using driver_test::ControlText;
using driver_test::DriverHost;
using driver_test::DriverPages;
using driver_test::FakeChannel;
using driver_test::kServerPageAfter;
using driver_test::kServerPageBefore;
using driver_test::PageRequest;
using driver_test::WalkWizard;
using driver_test::WizardWalk;
namespace user = nx::ui::user;

using testing::Items;

class CardWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(NX_CARDNET_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
  }

  CCardChannelProp& Prop() { return *static_cast<CCardChannelProp*>(channel_->CustomProp()); }

  // Walks the wizard with the card of type-list entry `typeIndex`; `onPage` acts on each page.
  WizardWalk Walk(int typeIndex, const std::function<void(CPropertyPage&)>& onPage = {}) {
    PageRequest request{channel_, nullptr, channel_->CustomProp(), true, kServerPageBefore, kServerPageAfter};
    pages_ = std::make_unique<DriverPages>(request, [this](CDriverPageEntry* entry) {
      host_->Entry().AssignChannelPropSheet(entry);
      return entry->page != nullptr;
    });
    CPropertyPage before(kServerPageBefore);
    CPropertyPage after(kServerPageAfter);
    CPropertySheet wizard(u"New Channel");
    wizard.SetWizardMode();
    wizard.AddPage(&before);
    for (CPropertyPage* page : pages_->Pages()) wizard.AddPage(page);
    wizard.AddPage(&after);
    WizardWalk walk;
    nx::ui::ScriptedDialogs dialogs{[&](CWnd&) {
      walk = WalkWizard(wizard, &before, &after, [&](CPropertyPage& page) {
        if (page.GetTemplateId() == kWizardType) {
          EXPECT_TRUE(user::ChooseItem(page, kWizardTypeList, typeIndex));
        }
        if (onPage) onPage(page);
      });
      wizard.EndDialog(ID_WIZFINISH);
    }};
    wizard.DoModal();
    return walk;
  }

  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  std::unique_ptr<DriverPages> pages_;  // after the host: pages go first
};

TEST_F(CardWizardTest, ThePagesFollowTheCard) {
  struct Case {
    int typeIndex;  // KT, KTX(D), PKTX, PKTX-D, PCMK/B, 5136-SD-ISA, 5136-SD-PCI
    std::vector<UINT> forward;
  } cases[] = {
      {0, {kWizardType, kWizardNetwork, kWizardStation, kWizardBaud, kWizardMemory, kWizardInterrupt}},
      {5, {kWizardType, kWizardNetwork, kWizardStation, kWizardBaud, kWizardMemory, kWizardIoPort, kWizardInterrupt}},
      {6, {kWizardType, kWizardNetwork, kWizardStation, kWizardBaud, kWizardPciInstance}},
      {4, {kWizardType, kWizardNetwork, kWizardStation, kWizardBaud, kWizardPciInstance}},
      {3, {kWizardType, kWizardNetwork, kWizardStation, kWizardBaud, kWizardPciInstance, kWizardPktxChannel}},
  };
  for (const Case& c : cases) {
    const WizardWalk walk = Walk(c.typeIndex);
    EXPECT_EQ(walk.forward, c.forward) << c.typeIndex;
    // Back from the server's next page passes the end page to the card's last page.
    ASSERT_GE(walk.backward.size(), 2u);
    EXPECT_EQ(walk.backward[0], kWizardEnd);
    EXPECT_EQ(walk.backward[1], c.forward.back()) << c.typeIndex;
  }
}

TEST_F(CardWizardTest, TheListsFollowTheCardAndTheStationItsNetwork) {
  Walk(6, [&](CPropertyPage& page) {  // 5136-SD-PCI
    switch (page.GetTemplateId()) {
      case kWizardNetwork:
        EXPECT_EQ(Items(page, kWizardNetworkList), std::vector<std::u16string>{u"DH+"});
        break;
      case kWizardStation:
        EXPECT_EQ(ControlText(page, kWizardStationLabel), u"Station Address (oct):");
        EXPECT_EQ(ControlText(page, kWizardStationEdit), u"1");  // 0 reads as 1 on SST cards
        EXPECT_TRUE(user::ReplaceText(page, kWizardStationEdit, u"17"));
        break;
      case kWizardBaud:
        EXPECT_EQ(Items(page, kWizardBaudList), (std::vector<std::u16string>{u"57.6K", u"115K", u"230K"}));
        EXPECT_TRUE(user::ChooseItem(page, kWizardBaudList, 1));
        break;
      case kWizardPciInstance:
        EXPECT_EQ(Items(page, kWizardPciInstanceList), std::vector<std::u16string>{u"0"});
        break;
      default:
        break;
    }
  });
  EXPECT_EQ(Prop().GetCardType(), kCardSstPci);
  EXPECT_EQ(Prop().GetStationAddress(), 15);  // octal 17
  EXPECT_EQ(Prop().GetBaudRate(), 1);
  EXPECT_EQ(Prop().GetInterrupt(), kNoInterrupt);

  Walk(0, [&](CPropertyPage& page) {  // KT
    if (page.GetTemplateId() == kWizardNetwork) {
      EXPECT_EQ(Items(page, kWizardNetworkList), std::vector<std::u16string>{u"DH+"});
    }
    if (page.GetTemplateId() == kWizardBaud) {
      EXPECT_EQ(Items(page, kWizardBaudList), std::vector<std::u16string>{u"57.6K"});
    }
    if (page.GetTemplateId() == kWizardMemory) {
      EXPECT_EQ(ControlText(page, kWizardMemoryList), u"D4000");
    }
  });

  Walk(1, [&](CPropertyPage& page) {  // KTX(D) on DH-485
    if (page.GetTemplateId() == kWizardNetwork) {
      EXPECT_TRUE(user::ChooseItem(page, kWizardNetworkList, 1));
    }
    if (page.GetTemplateId() == kWizardStation) {
      EXPECT_EQ(ControlText(page, kWizardStationLabel), u"Station Address (dec):");
    }
    if (page.GetTemplateId() == kWizardBaud) {
      EXPECT_EQ(Items(page, kWizardBaudList),
                (std::vector<std::u16string>{u"300", u"600", u"1.2K", u"2.4K", u"4.8K", u"9.6K", u"19.2K"}));
    }
  });
  EXPECT_EQ(Prop().GetNetwork(), kNetworkDh485);
}

TEST_F(CardWizardTest, ASecondChannelOnTheSameCardIsAskedAbout) {
  FakeChannel& other = host_->AddChannel(u"Existing");
  host_->StartChannel(other);
  static_cast<CCardChannelProp*>(other.CustomProp())->Set({kCardKtxd, kNetworkDhPlus, 4, 2, 0xD4000, 0, -1, 0, 1});
  ui::ScriptedMessageBoxes boxes{IDNO, IDYES, IDOK};
  const WizardWalk walk = Walk(1);  // KTX(D) at 0xD4000, 57.6K
  const std::vector<UINT> expected = {kWizardType,   kWizardNetwork,   kWizardStation,  kWizardBaud,
                                      kWizardMemory, kWizardInterrupt, kWizardInterrupt};  // No keeps the page
  EXPECT_EQ(walk.forward, expected);
  ASSERT_EQ(boxes.Boxes().size(), 3u);
  EXPECT_NE(boxes.Boxes()[0].text.find(u"\n\nExisting\n"), std::u16string::npos);
  EXPECT_EQ(boxes.Boxes()[2].text, u"All matching channels have been updated with your new configured properties.");
  auto& existing = *static_cast<CCardChannelProp*>(other.CustomProp());
  EXPECT_EQ(existing.GetBaudRate(), 0);
  EXPECT_EQ(existing.GetStationAddress(), 0);
}

TEST_F(CardWizardTest, AStationOfADeviceKeepsThePage) {
  channel_->AddDevice(u"Plc", u"PLC-5 Family", 5);
  ui::ScriptedMessageBoxes boxes;
  int stationVisits = 0;
  Walk(0, [&](CPropertyPage& page) {
    if (page.GetTemplateId() != kWizardStation) return;
    EXPECT_TRUE(user::ReplaceText(page, kWizardStationEdit, ++stationVisits == 1 ? u"5" : u"6"));
  });
  EXPECT_EQ(stationVisits, 2);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"The Interface Card Node Id '5' conflicts with the Id assigned to Device 'Plc'");
  EXPECT_EQ(Prop().GetStationAddress(), 6);
}

}  // namespace
}  // namespace nx::cardnet::pages
