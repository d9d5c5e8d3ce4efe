// Multicast exchanges between two network namespaces of the test's own joined by a veth pair
// (skipped where the machine refuses them): a group producer's packets reach a member of
// 224.0.7.g on the other side, and a consumer joins exactly the groups its consumers name.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/ge/tests/sim/ge/egd_peer.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "tests/peers/namespace_pair.h"

namespace nx::ge::egd {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeTag;
using nx::test::NamespacePair;
using sim::Bytes;

// Runs the driver's channel in the left network namespace and a simulated peer in the right one,
// so that multicast packets cross a real link. One test has the driver produce to a group and
// inspects the datagram the peer gets; the other has the peer send to two groups and watches a tag
// and the log. Sockets belong to the namespace they are created in, so both the channel start and
// the peer's construction go through RunIn. Configuration is loaded as XML before the channel
// starts.
constexpr std::uint16_t kEgdPort = 18246;
constexpr std::uint32_t Group(std::uint32_t g) { return 0xE0000700u + g; }

// Registers 1 to 4 make an 8-byte image, and packets sent to this consumer must carry just that
// much data. Tag addresses use the ID, packets the exchange number.
std::u16string Consumer(int id, int number, int group) {
  const std::u16string n = text::Utf8ToUtf16(std::to_string(number));
  return u"<ConsumerExchange><ID>" + text::Utf8ToUtf16(std::to_string(id)) + u"</ID><ExchangeNumber>" + n +
         u"</ExchangeNumber><ProducerID>10.78.0.2</ProducerID><GroupID>" + text::Utf8ToUtf16(std::to_string(group)) +
         u"</GroupID><ConsumedPeriod>1000</ConsumedPeriod><UpdateTimeout>1000</UpdateTimeout><RangeList><Range>"
         u"<Reference>%R</Reference><LowPoint>1</LowPoint><HighPoint>4</HighPoint></Range></RangeList>"
         u"</ConsumerExchange>";
}

class EgdMulticastTest : public driver_test::RealTimeScanTest {
 protected:
  void SetUp() override {
    std::string reason;
    // Skipping in SetUp also skips the test body, so host_ is not needed there.
    if (!pair_.Create(reason)) GTEST_SKIP() << "no network namespaces here: " << reason;
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
  }
  // The channel's runtime (its loop thread and sockets) lives in the left namespace.
  void StartLeftChannel(const std::u16string& config) {
    channel_ = &host_->AddChannel(u"Channel1");
    channel_->SetNetworkAdapter(u"left", NamespacePair::kLeftAddress);
    device_ = &channel_->AddDevice(u"Device1", u"EGD", 0);
    CXmlFile xml;
    // A failed ASSERT in this helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(xml.OpenFragment((u"<Device>" + config + u"</Device>").c_str()));
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    // A thread starts in the namespace of the thread that creates it, so the start itself has to
    // run on the left side for the channel's loop to live there.
    ASSERT_TRUE(pair_.RunIn(NamespacePair::kLeft, [&] { host_->StartChannel(*channel_); }));
  }
  std::unique_ptr<sim::EgdPeer> RightPeer(std::uint16_t port) {
    std::unique_ptr<sim::EgdPeer> peer;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns the peer.
    EXPECT_TRUE(pair_.RunIn(NamespacePair::kRight, [&] {
      peer = std::make_unique<sim::EgdPeer>(0, port);
      EXPECT_TRUE(peer->Bound());
    }));
    return peer;
  }

  NamespacePair pair_;
};

TEST_F(EgdMulticastTest, GroupProducerReachesTheGroupsMemberOnTheOtherSide) {
  std::unique_ptr<sim::EgdPeer> member = RightPeer(kEgdPort);
  // The membership is taken before the channel starts, so the producer's first packets already
  // find a listener.
  ASSERT_EQ(member->JoinGroup(Group(5), NamespacePair::kRightAddress), 0);
  StartLeftChannel(
      u"<ExchangeConfiguration><ProducerExchangeList><ProducerExchange><ID>1</ID><ExchangeNumber>77</ExchangeNumber>"
      u"<ConsumedType>Group ID</ConsumedType><ConsumedAddress>5</ConsumedAddress><ProducerInterval>100"
      u"</ProducerInterval><RangeList><Range><Reference>%R</Reference><LowPoint>1</LowPoint><HighPoint>4</HighPoint>"
      u"</Range></RangeList></ProducerExchange></ProducerExchangeList></ExchangeConfiguration>");
  member->KeepTimeToLive();
  std::optional<sim::ReceivedDatagram> packet;
  // Receive is asked with no wait of its own; Until does the repeating until a datagram is there.
  ASSERT_TRUE(Until([&] { return (packet = member->Receive(0ms)).has_value(); }));
  // A 32-byte header and 8 bytes for %R 1..4.
  ASSERT_EQ(packet->bytes.size(), 40u);
  EXPECT_EQ(Bytes(packet->bytes.begin() + 4, packet->bytes.begin() + 12), (Bytes{10, 78, 0, 1, 77, 0, 0, 0}));
  // Group datagrams stay on the producer's network: they leave with a time-to-live of 1.
  std::optional<int> timeToLive;
  ASSERT_TRUE(Until([&] { return (timeToLive = member->ReceiveTimeToLive(0ms)).has_value(); }));
  EXPECT_EQ(timeToLive, 1);
}

TEST_F(EgdMulticastTest, ConsumerJoinsTheGroupsOfItsConsumersOnly) {
  // Groups 0, 3 and 3: one membership, 224.0.7.3.
  StartLeftChannel(u"<ExchangeConfiguration><ConsumerExchangeList>" + Consumer(1, 10, 0) + Consumer(2, 11, 3) +
                   Consumer(3, 12, 3) + u"</ConsumerExchangeList></ExchangeConfiguration>");
  // C2 is the consumer with ID 2, which listens for exchange 11 in group 3.
  FakeTag& tag = device_->AddTag(u"C2:1:R1", u"C2:1:R1", DATATYPE_WORD, 20);
  tag.readWrite = 0;
  ASSERT_TRUE(host_->AddTag(tag));
  host_->StartScan(tag);
  // Declared outside the lambda so that the peer and its socket outlive the call that creates them
  // on the right side.
  std::unique_ptr<sim::EgdPeer> producer;
  ASSERT_TRUE(pair_.RunIn(NamespacePair::kRight, [&] {
    producer = std::make_unique<sim::EgdPeer>(NamespacePair::kRightAddress);
    ASSERT_EQ(producer->SetMulticastInterface(NamespacePair::kRightAddress), 0);
  }));
  // Eight data bytes fill the consumer's image. The value is the low byte of the first register,
  // so 42 shows up as R1 = 42.
  const auto packet = [](std::uint32_t exchange, std::uint8_t value) {
    return sim::EgdPacket({.producer = NamespacePair::kRightAddress, .exchange = exchange},
                          {value, 0, 0, 0, 0, 0, 0, 0});
  };
  // To group 4, which no consumer names: never heard (no complaint of an unknown exchange).
  ASSERT_TRUE(Until([&] {
    // The packet for group 4 goes out first in each round. By the time 42 reaches the tag,
    // exchange 99 has been sent at least once, and a wrongly joined group would have had its
    // chance to leave a log line.
    producer->Send({Group(4), kEgdPort}, packet(99, 9));
    producer->Send({Group(3), kEgdPort}, packet(11, 42));
    // Both packets are sent again in each round, so one that goes out before the channel has
    // joined its group does no harm.
    return tag.reports.CountIf([](const auto& r) { return r.good && r.number == 42; }) > 0;
  }));
  EXPECT_EQ(
      host_->Log().CountIf([](const auto& line) { return line.text.find(u"exchange (99)") != std::u16string::npos; }),
      0u);
}

}  // namespace
}  // namespace nx::ge::egd
