// The module's pages, driven headless by control ID as the server's sheet and wizard ask for
// them: the port page's range, the request sizes and their lock while the device is in use,
// and the network page with its node numbers taken from the subnet in the wizard.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <vector>

#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/files/memory_file.h"
#include "platform/net/interfaces.h"
#include "platform/text/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::omron::fins_eth::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class FinsEthPagesTest : public DevicePagesFixture {
 protected:
  FinsEthPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"CS1"); }
  // The settings as the objects save them: the device's record holds the request size at
  // bytes 6 and 7 and the five network numbers from byte 12; the channel's ends with its port.
  static std::vector<BYTE> Saved(CCustomProp* prop) {
    CMemFile file;
    EXPECT_EQ(prop->Save(&file), 1);
    return file.Detach();
  }
  int RequestSize() {
    const auto record = Saved(device_->CustomProp());
    return record[6] | record[7] << 8;
  }
  int Network(std::size_t which) { return Saved(device_->CustomProp()).at(12 + which); }
  int Port() {
    const auto record = Saved(channel_->CustomProp());
    return record[record.size() - 2] | record[record.size() - 1] << 8;
  }
};

TEST_F(FinsEthPagesTest, TheDevicePagesAndTheChannelsPort) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kRequestSizeProperty, kNetworkProperty}));
  const auto channelPages = MakeChannelPages(*host_, *channel_, false);
  ASSERT_EQ(channelPages->Templates(), (std::vector<UINT>{kPortProperty}));
  ScriptedMessageBoxes boxes;
  RunPropertySheet(channelPages->Pages(), [&](CPropertySheet& sheet) {
    CPropertyPage& page = Show(sheet, channelPages->Pages().at(0));
    EXPECT_EQ(ControlText(page, kPort), u"9600");
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"0"));
    ASSERT_TRUE(user::Click(sheet, IDOK));  // refused: out of range
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"9700"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u) << "the range check's message";
  EXPECT_EQ(Port(), 9700);
}

// The first interface that is not loopback, as the channel without an adapter takes it.
std::optional<net::IPv4Interface> HostInterface() {
  for (const net::IPv4Interface& entry : net::ListIPv4Interfaces()) {
    if (!entry.flags.loopback && entry.address != 0) return entry;
  }
  return std::nullopt;
}

TEST_F(FinsEthPagesTest, TheWizardStoresTheSizeAndTheNodesOfTheSubnet) {
  const auto local = HostInterface();
  if (!local) GTEST_SKIP() << "no network interface but loopback";
  const std::uint32_t address = ntohl(local->address);
  const std::uint32_t mask = local->mask != 0 ? ntohl(local->mask) : 0xFFFFFF00u;
  // A device on the channel's subnet, host part 7.
  const std::uint32_t deviceAddress = (address & mask) | 7;
  const std::u16string id = kit::FormatIpv4(deviceAddress);
  device_->SetStringId(id.c_str());
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    switch (page.GetTemplateId()) {
      case kRequestSizeWizard:
        EXPECT_EQ(ControlText(page, kRequestSize), u"512");
        ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kRequestSize), 6));
        break;
      case kNetworkWizard:
        EXPECT_EQ(ControlText(page, kSourceNode), text::Utf8ToUtf16(std::to_string(address & ~mask & 0xFF)));
        EXPECT_EQ(ControlText(page, kDestinationNode), u"7");
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kDestinationUnit), u"3"));
        break;
      default:
        break;
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kRequestSizeWizard, kNetworkWizard}));
  EXPECT_EQ(RequestSize(), 1984);
  EXPECT_EQ(Network(3), 7);
  EXPECT_EQ(Network(4), 3);
}

TEST_F(FinsEthPagesTest, NetworkNumbersOutOfRangeAreRefused) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(1));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kSourceNetwork), u"128"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kSourceNetwork), u"127"));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kSourceNode), u"255"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kSourceNode), u"254"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(Network(0), 127);
  EXPECT_EQ(Network(1), 254);
}

TEST_F(FinsEthPagesTest, AConflictWithAnotherChannelsDeviceAppliesNothing) {
  device_->SetStringId(u"10.0.0.5");
  FakeChannel& other = host_->AddChannel(u"Channel2");
  other.AddDevice(u"Twin", u"CS1", 1).SetStringId(u"10.0.0.5");
  // The driver compares the channels it runs.
  host_->StartChannel(*channel_);
  host_->StartChannel(other);
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(1));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kDestinationNode), u"5"));
    ASSERT_TRUE(user::Click(sheet, IDOK));  // refused: the sheet stays
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes().back().text,
            u"The network settings for device 'Channel1.Device1' conflicts with device 'Channel2.Twin'.  Multiple "
            u"connections to the same device requires a unique NIC adapter or port number.");
  EXPECT_EQ(Network(3), 0) << "nothing applied";

  // On another port the same device is no conflict.
  const auto channelPages = MakeChannelPages(*host_, other, false);
  RunPropertySheet(channelPages->Pages(), [&](CPropertySheet& sheet) {
    CPropertyPage& page = Show(sheet, channelPages->Pages().at(0));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"9601"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(1));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kDestinationNode), u"5"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(Network(3), 5);
}

TEST_F(FinsEthPagesTest, InUseTheRequestSizeStays) {
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(0));
    EXPECT_FALSE(ControlEnabled(page, kRequestSize));
    CPropertyPage& network = Show(sheet, pages.at(1));
    EXPECT_TRUE(ControlEnabled(network, kDestinationNode));
    ASSERT_TRUE(user::ReplaceText(network, static_cast<int>(kDestinationNode), u"9"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(RequestSize(), 512);
  EXPECT_EQ(Network(3), 9);
  device_->Release();
}

}  // namespace
}  // namespace nx::omron::fins_eth::pages
