// The unsolicited listener (port 102) with devices that connect or send to it over loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "drivers/vallib_3/ports/comm_port.h"
#include "drivers/vallib_3/ports/tests/port_test_support.h"
#include "platform/net/socket.h"
#include "tests/sim/peer.h"

namespace port_tests {
namespace {

using namespace std::chrono_literals;
using nx::net::Endpoint;
using nx::net::Socket;

class ListenerTest : public ::testing::Test {
 protected:
  CCommPort& MakeListener(ETHERNET_PROTOCOL protocol) {
    channel.unsolicitedPort =
        nx::sim::FreePort(protocol == ETHERNET_PROTOCOL_UDP ? nx::net::Protocol::Udp : nx::net::Protocol::Tcp);
    channel.unsolicitedProtocol = protocol;
    channel.adapterAddress = TableAddress(127, 0, 0, 1);
    auto owned = std::make_unique<CTestPortSite>(channel, 0);
    site = owned.get();
    port = std::make_unique<CCommPort>(PortKind::SerialOrEncapsulation, std::move(owned));
    _tagCOMPARAMS params;
    params.nPort = kPortUnsolicitedEncapsulation;
    port->SetParams(params);
    return *port;
  }

  Endpoint ListenerEndpoint() const {
    return {nx::net::kLoopbackAddress, static_cast<std::uint16_t>(channel.unsolicitedPort.load())};
  }

  // A device connected to the listener (which binds on its own thread: tries until it is
  // there).
  Socket Connect() {
    Socket device;
    WaitUntil([&] {
      Socket::Create(nx::net::Protocol::Tcp, device);
      return device.Connect(ListenerEndpoint(), 1s, nullptr) == 0;
    });
    return device;
  }

  // Waits until the driver has received `count` bytes in all.
  std::string ReceivedWhen(std::size_t count) {
    site->received.WaitForCount(count);
    return TextOf(BytesOf(site->received.Events()));
  }

  DWORD Answer(const std::string& text) {
    const Bytes frame = BytesOf(text);
    return port->Send(frame.data(), static_cast<DWORD>(frame.size()), false, nullptr);
  }

  static std::string ReceiveFrom(Socket& device, std::size_t count) {
    Bytes got(count);
    std::size_t have = 0;
    while (have < count) {
      std::size_t received = 0;
      if (device.Receive(got.data() + have, count - have, received, 5s, nullptr) != 0 || received == 0) break;
      have += received;
    }
    got.resize(have);
    return TextOf(got);
  }

  CTestChannel channel{u"Listener"};
  CTestPortSite* site = nullptr;
  std::unique_ptr<CCommPort> port;
};

TEST_F(ListenerTest, ATcpDeviceIsHeardAndAnswered) {
  CCommPort& p = MakeListener(ETHERNET_PROTOCOL_TCPIP);
  ASSERT_TRUE(p.Open(false, nullptr));
  EXPECT_TRUE(p.IsOpen());
  Socket device = Connect();
  std::size_t sent = 0;
  ASSERT_EQ(device.Send("request", 7, sent), 0);
  EXPECT_EQ(ReceivedWhen(7), "request");
  EXPECT_TRUE(PendingCountsRunDown(site->received.Events()));
  EXPECT_EQ(Answer("answer"), 6u);
  EXPECT_EQ(ReceiveFrom(device, 6), "answer");
  ASSERT_TRUE(channel.sentFrames.WaitForCount(1));
  EXPECT_EQ(TextOf(channel.AllSent()), "answer");
}

TEST_F(ListenerTest, ASecondConnectionEndsTheFirst) {
  CCommPort& p = MakeListener(ETHERNET_PROTOCOL_TCPIP);
  ASSERT_TRUE(p.Open(false, nullptr));
  Socket first = Connect();
  std::size_t sent = 0;
  ASSERT_EQ(first.Send("a", 1, sent), 0);
  ASSERT_EQ(ReceivedWhen(1), "a");  // the first connection is being served

  Socket second = Connect();
  char byte = 0;
  std::size_t received = 1;
  EXPECT_EQ(first.Receive(&byte, 1, received, 5s, nullptr), 0);
  EXPECT_EQ(received, 0u) << "the first connection was closed";

  ASSERT_EQ(second.Send("b", 1, sent), 0);
  EXPECT_EQ(ReceivedWhen(2), "ab");
  EXPECT_EQ(Answer("B"), 1u);
  EXPECT_EQ(ReceiveFrom(second, 1), "B");
}

TEST_F(ListenerTest, ADeviceThatHangsUpLeavesTheListenerServingTheNext) {
  CCommPort& p = MakeListener(ETHERNET_PROTOCOL_TCPIP);
  ASSERT_TRUE(p.Open(false, nullptr));
  {
    Socket gone = Connect();
    std::size_t sent = 0;
    ASSERT_EQ(gone.Send("x", 1, sent), 0);
    ASSERT_EQ(ReceivedWhen(1), "x");
  }
  Socket next = Connect();
  std::size_t sent = 0;
  ASSERT_EQ(next.Send("y", 1, sent), 0);
  EXPECT_EQ(ReceivedWhen(2), "xy");
  EXPECT_TRUE(p.IsOpen());
}

TEST_F(ListenerTest, AnswersADatagramQueuedWhileItsRequestArrivesToItsSender) {
  CCommPort& p = MakeListener(ETHERNET_PROTOCOL_UDP);
  site->onByte = [&](BYTE byte, DWORD pending) {
    if (byte == '?' && pending == 0) Answer("pong");
  };
  ASSERT_TRUE(p.Open(false, nullptr));
  Socket device;
  ASSERT_EQ(Socket::Create(nx::net::Protocol::Udp, device), 0);
  ASSERT_EQ(device.Bind({nx::net::kLoopbackAddress, 0}), 0);
  const Bytes tooLarge(1500, 'L');
  std::size_t sent = 0;
  std::string answer;
  // The listener binds on its own thread: ask until it answers.
  ASSERT_TRUE(WaitUntil([&] {
    device.SendTo(ListenerEndpoint(), tooLarge.data(), tooLarge.size(), sent);  // dropped whole
    device.SendTo(ListenerEndpoint(), "ping?", 5, sent);
    char got[16] = {};
    std::size_t received = 0;
    Endpoint from;
    if (device.ReceiveFrom(got, sizeof got, received, from, 100ms, nullptr) != 0) return false;
    answer.assign(got, received);
    return from == ListenerEndpoint();
  }));
  EXPECT_EQ(answer, "pong");
  const std::string heard = TextOf(BytesOf(site->received.Events()));
  EXPECT_EQ(heard.find('L'), std::string::npos) << "an oversized datagram reaches no driver";
  EXPECT_TRUE(p.IsOpen());
}

TEST_F(ListenerTest, KnowsWhenTheChannelsListenerSettingsChanged) {
  CCommPort& p = MakeListener(ETHERNET_PROTOCOL_TCPIP);
  ASSERT_TRUE(p.Open(false, nullptr));
  EXPECT_TRUE(p.ListensAsConfigured(&channel));
  channel.unsolicitedPort = channel.unsolicitedPort + 1;
  EXPECT_FALSE(p.ListensAsConfigured(&channel));
  channel.unsolicitedPort = channel.unsolicitedPort - 1;
  channel.unsolicitedProtocol = ETHERNET_PROTOCOL_UDP;
  EXPECT_FALSE(p.ListensAsConfigured(&channel));
  channel.unsolicitedProtocol = ETHERNET_PROTOCOL_TCPIP;
  channel.adapterAddress = kNoAddress;
  EXPECT_FALSE(p.ListensAsConfigured(&channel));
}

}  // namespace
}  // namespace port_tests
