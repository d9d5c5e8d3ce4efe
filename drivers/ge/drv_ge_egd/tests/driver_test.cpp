// The module as it ships, in the driver test host, on loopback UDP in a network namespace of
// the process's own: a producer's packets as an EGD node receives them (size, header, request
// IDs, interval, the values its tags wrote, tshark's decoding of them), a consumer fed by an
// EGD node of the test's own with good and crafted faulty packets (short, oversized, wrong
// type, version or status, no data, a foreign producer, late data) and the messages each
// gives, a second channel's producer feeding a consumer's tags, and a channel without a device.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/ge/tests/sim/ge/egd_peer.h"
#include "drivers/ge/tests/sim/ge/egd_producer.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "platform/text/utf.h"
#include "tests/peers/net_namespace.h"
#include "tests/sim/frame_recorder.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace nx::ge::egd {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using sim::Bytes;

constexpr std::uint32_t kChannelAddress = 0x7F000001;  // 127.0.0.1, the channels' adapter
constexpr std::uint32_t kNodeAddress = 0x7F000002;     // 127.0.0.2, the test's EGD node
constexpr std::uint32_t kOtherAddress = 0x7F000004;    // 127.0.0.4, a producer not configured
constexpr std::uint16_t kEgdPort = 18246;

std::u16string Number(long long value) { return text::Utf8ToUtf16(std::to_string(value)); }

std::u16string RegisterRange(int high) {
  return u"<RangeList><Range><Reference>%R</Reference><LowPoint>1</LowPoint><HighPoint>" + Number(high) +
         u"</HighPoint></Range></RangeList>";
}

// Exchange 10 of 127.0.0.2, %R1 to %R4 (8 bytes), every 100 ms with 50 ms of grace.
std::u16string ConsumerConfig() {
  return u"<ExchangeConfiguration><ConsumerExchangeList><ConsumerExchange><ID>1</ID><ExchangeNumber>10"
         u"</ExchangeNumber><ProducerID>127.0.0.2</ProducerID><GroupID>0</GroupID><ConsumedPeriod>100"
         u"</ConsumedPeriod><UpdateTimeout>50</UpdateTimeout>" +
         RegisterRange(4) + u"</ConsumerExchange></ConsumerExchangeList></ExchangeConfiguration>";
}

std::u16string ProducerConfig(int number, const char16_t* address) {
  return u"<ExchangeConfiguration><ProducerExchangeList><ProducerExchange><ID>3</ID><ExchangeNumber>" + Number(number) +
         u"</ExchangeNumber><ConsumedType>IP</ConsumedType><ConsumedAddress>" + address +
         u"</ConsumedAddress><ProducerInterval>100</ProducerInterval>" + RegisterRange(4) +
         u"</ProducerExchange></ProducerExchangeList></ExchangeConfiguration>";
}

class EgdDriverTest : public driver_test::RealTimeScanTest {
 protected:
  void SetUp() override {
    // Port 18246 of the loopback addresses is this process's alone.
    std::string reason;
    if (!modbus_tcp::test::EnterPrivateNetwork(reason)) GTEST_SKIP() << "no private network namespace: " << reason;
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &AddChannel(u"Channel1", ConsumerConfig(), device_);
  }
  FakeChannel& AddChannel(const WCHAR* name, const std::u16string& config, FakeDevice*& device,
                          std::uint32_t adapter = kChannelAddress) {
    FakeChannel& channel = host_->AddChannel(name);
    channel.SetNetworkAdapter(u"lo", adapter);
    device = &channel.AddDevice(u"Device1", u"EGD", 0);
    CXmlFile xml;
    EXPECT_TRUE(xml.OpenFragment((u"<Device>" + config + u"</Device>").c_str()));
    EXPECT_TRUE(device->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    host_->StartChannel(channel);
    return channel;
  }
  std::size_t Logged(const std::u16string& start) {
    return host_->Log().CountIf([&](const driver_test::LogLine& line) { return line.text.starts_with(start); });
  }
  // Sends to the consumer until `done` holds (the socket appears at the channel's first tick).
  bool SendUntil(sim::EgdPeer& node, const Bytes& packet, const std::function<bool()>& done) {
    return Until([&] {
      node.Send({kChannelAddress, kEgdPort}, packet);
      return done();
    });
  }
  FakeTag& ScanRead(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 20);
    tag.readWrite = 0;  // consumer points are read-only
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  static bool HasRead(const FakeTag& tag, double value) {
    return tag.reports.CountIf([&](const auto& r) { return r.good && r.number == value; }) > 0;
  }
  bool Reads(const FakeTag& tag, double value) {
    return Until([&] { return HasRead(tag, value); });
  }
};

VARIANT WordValue(WORD value) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_UI2;
  variant.uiVal = value;
  return variant;
}

Bytes Image(std::uint16_t first) {
  return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 8), 0, 0, 0, 0, 0, 0};
}

Bytes Good(std::uint16_t first) { return sim::EgdPacket({.producer = kNodeAddress, .exchange = 10}, Image(first)); }

TEST_F(EgdDriverTest, ConsumerTagsReadTheReceivedImage) {
  sim::EgdPeer node(kNodeAddress);
  ASSERT_TRUE(node.Bound());
  FakeTag& tag = ScanRead(u"C1:1:R1", DATATYPE_WORD);
  EXPECT_TRUE(SendUntil(node, Good(0x1234), [&] { return HasRead(tag, 0x1234); }));
}

TEST_F(EgdDriverTest, FaultyPacketsAreReportedOnceOrEveryTimeAndReceivingGoesOn) {
  using sim::EgdFault;
  using sim::Fault;
  using sim::FaultKind;
  sim::EgdProducer producer(kNodeAddress, {kChannelAddress, kEgdPort}, {.producer = kNodeAddress, .exchange = 10},
                            kOtherAddress);
  ASSERT_TRUE(producer.Bound());
  FakeTag& tag = ScanRead(u"C1:1:R1", DATATYPE_WORD);
  const auto produceUntilRead = [&](std::uint16_t value) {
    producer.SetData(Image(value));
    return Until([&] {
      producer.Produce();
      return HasRead(tag, value);
    });
  };
  ASSERT_TRUE(produceUntilRead(1));
  const struct {
    const char* name;
    Fault fault;
    const char16_t* message;  // its start; null: none
    std::size_t reportsOfTwo;
  } kCases[] = {
      {"short data",
       {.kind = FaultKind::OwnFault, .value = 6, .custom = static_cast<int>(EgdFault::DataLength)},
       u"The driver has not been properly configured to receive exchange (10) from producer (127.0.0.2)",
       1},
      {"foreign producer",
       {.kind = FaultKind::OtherStation},
       u"The driver has not been properly configured to receive exchange (10) from producer (127.0.0.4)",
       1},
      {"garbled exchange number",
       {.kind = FaultKind::Garble, .at = 8, .value = 0x01},
       u"The driver has not been properly configured to receive exchange (11) from producer (127.0.0.2)",
       1},
      {"type 14",
       {.kind = FaultKind::OwnFault, .value = 14, .custom = static_cast<int>(EgdFault::Type)},
       u"Non-production exhange (10) received from producer (127.0.0.2)",
       1},
      {"version 2",
       {.kind = FaultKind::OwnFault, .value = 2, .custom = static_cast<int>(EgdFault::Version)},
       u"Received exhange (10) with an unsupported protocol version (2) from producer (127.0.0.2)",
       1},
      {"out of date",
       {.kind = FaultKind::OwnFault, .value = 1, .custom = static_cast<int>(EgdFault::Status)},
       u"Consumer exchange (10) is receiving out of date data from producer (127.0.0.2)",
       2},
      {"no data",
       {.kind = FaultKind::OwnFault, .value = 0, .custom = static_cast<int>(EgdFault::DataLength)},
       u"Consumer exchange (10) is not receiving production data from producer (127.0.0.2)",
       1},
      {"under a header", {.kind = FaultKind::HangUp, .at = 20}, nullptr, 0},
      {"oversized", {.kind = FaultKind::NoiseAfter, .noise = Bytes(3000, 0x55)}, nullptr, 0},
  };
  std::uint16_t value = 2;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = c.message != nullptr ? Logged(c.message) : 0;
    producer.SetData(Bytes(8, 0x55));
    producer.SetPlan(sim::FaultPlan().For(producer.Productions() + 1, 2, c.fault));
    producer.Produce();
    producer.Produce();
    // A good packet after them is taken (the receipt goes on) and clears what was reported.
    ASSERT_TRUE(produceUntilRead(value));
    if (c.message != nullptr) {
      EXPECT_EQ(Logged(c.message) - before, c.reportsOfTwo);
    }
    ++value;
  }
  // Nothing of a refused packet reached the image.
  EXPECT_EQ(tag.reports.CountIf([](const auto& r) { return r.good && r.number == 0x5555; }), 0u);
}

TEST_F(EgdDriverTest, LateDataIsReportedOnceAndDataInTimeAgainToo) {
  sim::EgdPeer node(kNodeAddress);
  FakeTag& tag = ScanRead(u"C1:1:R1", DATATYPE_WORD);
  ASSERT_TRUE(SendUntil(node, Good(1), [&] { return HasRead(tag, 1); }));
  const std::u16string late = u"Consumer exchange (10) is not receiving updates within the configured period";
  const std::u16string inTime = u"Consumer exchange (10) is receiving updates from producer (127.0.0.2)";
  // Packets in time: back in time once.
  ASSERT_TRUE(SendUntil(node, Good(2), [&] { return Logged(inTime) > 0; }));
  const std::size_t lateBefore = Logged(late);
  const std::size_t inTimeBefore = Logged(inTime);
  // A gap of well over 150 ms: reads fail, reported once.
  EXPECT_TRUE(Until([&] { return Logged(late) > lateBefore; }));
  Until([] { return false; }, 300ms);
  EXPECT_EQ(Logged(late), lateBefore + 1);
  const std::size_t badBefore = tag.reports.CountIf([](const auto& r) { return !r.good; });
  EXPECT_GT(badBefore, 0u);
  // The next packet is late itself (no new report), the one after it in time again.
  node.Send({kChannelAddress, kEgdPort}, Good(3));
  EXPECT_TRUE(SendUntil(node, Good(4), [&] { return Logged(inTime) > inTimeBefore && HasRead(tag, 4); }));
  EXPECT_EQ(Logged(late), lateBefore + 1);
}

TEST_F(EgdDriverTest, ProducerSendsItsImageAtItsIntervalWithCountingRequestIds) {
  sim::EgdPeer node(kNodeAddress, kEgdPort);
  ASSERT_TRUE(node.Bound());
  FakeDevice* producerDevice = nullptr;
  AddChannel(u"Channel2", ProducerConfig(5, u"127.0.0.2"), producerDevice);
  FakeTag& tag = producerDevice->AddTag(u"P3:1:R2", u"P3:1:R2", DATATYPE_WORD, 100);
  tag.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(tag));
  host_->StartScan(tag);
  std::vector<sim::ReceivedDatagram> received;
  ASSERT_TRUE(Until([&] {
    if (auto datagram = node.Receive(0ms)) received.push_back(std::move(*datagram));
    return received.size() >= 3;
  }));
  received.resize(3);
  for (std::size_t i = 0; i < received.size(); ++i) {
    const Bytes& packet = received[i].bytes;
    ASSERT_EQ(packet.size(), 40u);
    EXPECT_EQ(packet[0], 0x0D);
    EXPECT_EQ(packet[1], 0x01);
    EXPECT_EQ(packet[2] | (packet[3] << 8), static_cast<int>(i));
    EXPECT_EQ(Bytes(packet.begin() + 4, packet.begin() + 8), (Bytes{127, 0, 0, 1}));
    EXPECT_EQ(Bytes(packet.begin() + 8, packet.begin() + 12), (Bytes{5, 0, 0, 0}));
    EXPECT_EQ(Bytes(packet.begin() + 16, packet.begin() + 32), Bytes(16, 0));
  }
  // tshark's own EGD dissector reads them as production data of exchange 5 from 127.0.0.1.
  sim::FrameRecorder record;
  for (const auto& datagram : received) record.Add({.bytes = datagram.bytes, .note = {}});
  TempFolder folder;
  folder.WriteAll("frames.txt", record.Text2pcapInput());
  const std::string capture = folder.Os("frames.pcapng").string();
  ASSERT_EQ(test::RunCommand("text2pcap -q -D -t '%H:%M:%S.%f' -u 50000,18246 '" + folder.Os("frames.txt").string() +
                             "' '" + capture + "'")
                .status,
            0);
  const test::CommandRun decoded = test::RunCommand("(tshark -r '" + capture +
                                                    "' -d udp.port==18246,egd -T fields -e egd.type -e egd.rid "
                                                    "-e egd.pid -e egd.exid 2>/dev/null)");
  EXPECT_EQ(decoded.output,
            "13\t0\t127.0.0.1\t0x00000005\n13\t1\t127.0.0.1\t0x00000005\n13\t2\t127.0.0.1\t0x00000005\n");
  // The interval counts the driver's tick, which follows real time here.
  const auto span = received[2].at - received[0].at;
  EXPECT_GE(span, 150ms);
  EXPECT_LE(span, 1000ms);
  // A write of the producer's tag goes out in the next packets, little endian.
  EXPECT_EQ(Write(tag, WordValue(0xBEEF)), std::optional<bool>(true));
  EXPECT_TRUE(Until([&] {
    auto datagram = node.Receive(0ms);
    return datagram && datagram->bytes.size() == 40 && datagram->bytes[34] == 0xEF && datagram->bytes[35] == 0xBE;
  }));
}

TEST_F(EgdDriverTest, SecondChannelsProducerFeedsTheConsumersTags) {
  FakeTag& tag = ScanRead(u"C1:1:R2", DATATYPE_WORD);
  // The producing channel's adapter is the producer the consumer expects.
  FakeDevice* producerDevice = nullptr;
  AddChannel(u"Channel2", ProducerConfig(10, u"127.0.0.1"), producerDevice, kNodeAddress);
  FakeTag& written = producerDevice->AddTag(u"P3:1:R2", u"P3:1:R2", DATATYPE_WORD, 100);
  written.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(written));
  host_->StartScan(written);
  EXPECT_EQ(Write(written, WordValue(4321)), std::optional<bool>(true));
  EXPECT_TRUE(Reads(tag, 4321));
}

TEST_F(EgdDriverTest, ChannelWithoutDeviceOpensNoSocket) {
  host_.reset();  // the fixture's channel has a consumer
  host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
  ASSERT_TRUE(host_->Start());
  FakeChannel& empty = host_->AddChannel(u"Empty");
  empty.SetNetworkAdapter(u"lo", kChannelAddress);
  host_->StartChannel(empty);
  Until([] { return false; }, 200ms);
  // Port 18246 on the adapter is free: a socket without SO_REUSEADDR binds it.
  net::Socket probe;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Udp, probe), 0);
  EXPECT_EQ(probe.Bind({kChannelAddress, kEgdPort}), 0);
}

}  // namespace
}  // namespace nx::ge::egd
