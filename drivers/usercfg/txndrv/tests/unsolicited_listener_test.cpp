// The driver module as it ships with a channel in unsolicited mode on the framework's listener
// (port 102) over TCP: a simulated device connects over loopback and sends the tests' keyed
// packets whole, cut and garbled, hangs up mid-packet and connects again; a write that awaits
// its response fails when a packet comes instead, and the packet runs.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_clock.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/usercfg/txndrv/tests/unsolicited_profile.h"
#include "tests/sim/master.h"
#include "tests/sim/sockets.h"

namespace nx::txndrv {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using sim::FaultKind;

constexpr BYTE kUnit = 1;

// The device's side: it sends packets and is answered nothing.
class PacketCodec final : public sim::MasterCodec {
 public:
  std::size_t AnswerLength(std::span<const std::uint8_t>) const override { return 0; }
};

class TxnListenerTest : public ::testing::Test {
 protected:
  void Start(const TxnChannelSettings& settings, bool answeredWrite = false) {
    host_ = std::make_unique<driver_test::DriverHost>(TXNDRV_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPortUnsolicitedEncapsulation;
    channel_->SetCommParams(params);
    listenerPort_ = sim::FreePort(net::Protocol::Tcp);
    channel_->unsolicitedPort = listenerPort_;
    channel_->unsolicitedProtocol = ETHERNET_PROTOCOL_TCPIP;
    ASSERT_TRUE(test::GiveChannelSettings(*channel_, settings));
    driver_test::FakeDevice& device = channel_->AddDevice(u"Device1", u"Default", kUnit);
    auto profile = test::KeyedProfile();
    if (answeredWrite) test::AddAnsweredWrite(*profile);
    ASSERT_TRUE(test::GiveProfile(device, profile));
    host_->StartChannel(*channel_);
    tag_ = &device.AddTag(u"T", u"T", DATATYPE_WORD, 50);
    ASSERT_TRUE(host_->AddTag(*tag_));
    host_->StartScan(*tag_);
    // The listener binds on its own thread once the port opens.
    ASSERT_TRUE(RunUntil([&] {
      link_.emplace(net::Endpoint{net::kLoopbackAddress, listenerPort_});
      return link_->Connected();
    })) << Logged();
    device_.emplace(codec_, *link_);
  }

  std::string Logged() const {
    std::string all;
    for (const auto& line : host_->Log().Events()) all += std::string(line.text.begin(), line.text.end()) + "\n";
    return all;
  }
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = 5s) {
    return driver_test::RunOnRealClock(*host_, done, limit);
  }
  void RunFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    RunUntil([&] { return std::chrono::steady_clock::now() >= end; });
  }
  void SendPacket(std::uint16_t value) {
    const BYTE packet[] = {0x01, 0x05, static_cast<BYTE>(value >> 8), static_cast<BYTE>(value)};
    device_->Ask(packet, 0);
  }
  bool Shows(std::uint16_t value) {
    return RunUntil([&] { return driver_test::LastGoodNumber(*tag_) == value; }, 3s);
  }

  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  FakeTag* tag_ = nullptr;
  std::uint16_t listenerPort_ = 0;
  PacketCodec codec_;
  std::optional<sim::TcpClientLink> link_;
  std::optional<sim::Master> device_;
};

TEST_F(TxnListenerTest, PacketsOverAConnectionUpdateTheTagOfTheirKeyWhateverTheirCut) {
  ASSERT_NO_FATAL_FAILURE(
      Start({.unsolicited = true, .receiveTimeoutMs = 500, .deadTimeMs = 300, .keyLength = 2, .logTimeouts = true}));
  struct Case {
    const char* name;
    std::vector<sim::Fault> faults;
    bool lands;
  };
  const std::vector<Case> cases = {
      {"whole", {}, true},
      {"split", {{.kind = FaultKind::Split, .ms = 40}}, true},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 15}}, true},
      {"key garbled", {{.kind = FaultKind::Garble, .at = 1, .value = 0x40}}, false},
      {"hung up mid-packet", {{.kind = FaultKind::HangUp, .at = 3}}, false},
      {"after connecting again", {}, true},
  };
  sim::FaultPlan plan;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (const sim::Fault& fault : cases[i].faults) plan.On(i + 1, fault);
  }
  device_->SetPlan(plan);
  std::uint16_t shown = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto value = static_cast<std::uint16_t>(100 + i);
    SendPacket(value);
    if (cases[i].lands) {
      EXPECT_TRUE(Shows(value)) << device_->Record().Dump();
      shown = value;
    } else {
      RunFor(900ms);  // the dead time or the receive time-out is over
      EXPECT_EQ(driver_test::LastGoodNumber(*tag_), shown);
    }
  }
  const std::size_t timeouts = host_->Log().CountIf(
      [](const driver_test::LogLine& line) { return line.text == u"Unsolicited message receive timeout."; });
  EXPECT_EQ(timeouts, 1u) << "the packet cut by the hang-up";
}

TEST_F(TxnListenerTest, AWriteAwaitingItsResponseFailsWhenAPacketComesInstead) {
  ASSERT_NO_FATAL_FAILURE(Start({.unsolicited = true, .receiveTimeoutMs = 8000, .keyLength = 2}, true));
  ASSERT_TRUE(host_->WriteWord(*tag_, 0x0007, 1));
  sim::Bytes written;
  ASSERT_TRUE(RunUntil([&] {
    const sim::Bytes more = link_->Take();
    written.insert(written.end(), more.begin(), more.end());
    return written.size() >= 2;
  }));
  EXPECT_EQ(written, (sim::Bytes{0x00, 0x07}));
  const auto start = std::chrono::steady_clock::now();
  SendPacket(9);
  ASSERT_TRUE(RunUntil([&] { return tag_->writes.Count() == 1; }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "ended by the packet, not the receive time-out";
  EXPECT_EQ(tag_->writes.Events().front().result, 0);
  EXPECT_TRUE(Shows(9)) << "the packet ran";
}

}  // namespace
}  // namespace nx::txndrv
