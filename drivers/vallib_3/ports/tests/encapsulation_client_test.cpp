// The Ethernet encapsulation client (port 101) against devices on loopback sockets.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "common/contract/driver_info.h"
#include "drivers/vallib_3/ports/comm_port.h"
#include "drivers/vallib_3/ports/tests/port_test_support.h"
#include "platform/win/clock.h"
#include "tests/sim/peer.h"

namespace port_tests {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The port is declared last, so it is destroyed first, while the channel, the devices and the site
// pointer still exist. Tests may therefore return early from a failed ASSERT and leave the port
// open: its destruction still comes before that of the objects it was given.
class EncapsulationClientTest : public ::testing::Test {
 protected:
  // Builds the port but does not open it, so a test can still choose when Open runs and what it
  // finds. The port owns the site; the raw pointer kept in site serves the checks and is good only
  // while that port lives. A second call replaces the port, which ends the life of the first port
  // and its site, and with it any reference returned earlier.
  CCommPort& MakePort(DWORD flags = 0, std::u16string folder = ShimFolder()) {
    auto owned = std::make_unique<CTestPortSite>(channel, flags, std::move(folder));
    site = owned.get();
    port = std::make_unique<CCommPort>(PortKind::SerialOrEncapsulation, std::move(owned));
    _tagCOMPARAMS params;
    params.nPort = kPortEncapsulation;
    channel.SetCommParams(params);
    port->SetParams(params);
    return *port;
  }

  // Returns what the port accepted: the frame's full length, or 0 while the frame before it still
  // fills the buffer. Accepted does not mean sent, as a frame whose connection fails also counts
  // here.
  DWORD Send(const std::string& text, CDevice* device) {
    const Bytes frame = BytesOf(text);
    return port->Send(frame.data(), static_cast<DWORD>(frame.size()), false, device);
  }

  // Sends once the buffer has taken the frame before it (the thread drops a frame when it
  // is out or cannot go).
  DWORD SendWhenFree(const std::string& text, CDevice* device) {
    DWORD taken = 0;
    // The lambda stores each try's result, so the count returned is that of the try that
    // succeeded. If the wait gives up, taken is still 0 and the caller's comparison with the frame
    // length fails.
    WaitUntil([&] { return (taken = Send(text, device)) != 0; });
    return taken;
  }

  // Holds everything since the site was made, not just the last answer. Counts given to
  // WaitForCount add up in the same way.
  std::string Received() const { return TextOf(BytesOf(site->received.Events())); }

  // Devices live as long as the port that may still name them.
  CTestDevice& Device(std::uint16_t devicePort, ETHERNET_PROTOCOL protocol, int connectTimeoutSeconds = 2) {
    // Each device sits behind its own pointer, so a reference handed out earlier stays valid when
    // a later call makes the vector grow.
    devices.push_back(std::make_unique<CTestDevice>(u"127.0.0.1", devicePort, protocol, connectTimeoutSeconds));
    return *devices.back();
  }

  CTestChannel channel{u"Channel1"};
  std::vector<std::unique_ptr<CTestDevice>> devices;
  CTestPortSite* site = nullptr;
  std::unique_ptr<CCommPort> port;
};

// The first frame finds an empty buffer and is sent with a single try; the second has to wait
// until the first has left it. The wait for 10 bytes covers both echoes, 5 for "hello" and 5 for
// "again".
TEST_F(EncapsulationClientTest, TcpFramesReachTheDeviceAndItsAnswersTheDriver) {
  nx::sim::TcpPeer device(std::make_unique<nx::sim::EchoCodec>(), {}, nx::net::kLoopbackAddress, 0,
                          nx::sim::Connections::Replace);
  CTestDevice& target = Device(device.Port(), ETHERNET_PROTOCOL_TCPIP);
  CCommPort& p = MakePort();
  ASSERT_TRUE(p.Open(false, nullptr));
  EXPECT_TRUE(p.IsOpen());
  EXPECT_FALSE(p.IsSerial());

  EXPECT_EQ(Send("hello", &target), 5u);
  ASSERT_TRUE(site->received.WaitForCount(5));
  EXPECT_EQ(Received(), "hello");
  EXPECT_TRUE(PendingCountsRunDown(site->received.Events()));
  EXPECT_EQ(SendWhenFree("again", &target), 5u);
  ASSERT_TRUE(site->received.WaitForCount(10));
  EXPECT_EQ(Received(), "helloagain");
  EXPECT_EQ(device.Transport().connections, 1) << "one connection serves every frame";
  EXPECT_EQ(TextOf(channel.AllSent()), "helloagain");
  EXPECT_FALSE(p.SetRts(true)) << "no RTS on a socket";
}

// SendChar gets a single try, so the test first waits for the 3 echoed bytes of "one", which show
// that the earlier frame has gone out. The fourth byte is then the echo of the character, and the
// two entries at the device show that it travelled as a datagram of its own.
TEST_F(EncapsulationClientTest, UdpFramesTravelAsDatagrams) {
  nx::sim::UdpPeer device(std::make_unique<nx::sim::EchoCodec>());
  CTestDevice& target = Device(device.Port(), ETHERNET_PROTOCOL_UDP);
  CCommPort& p = MakePort();
  ASSERT_TRUE(p.Open(false, nullptr));
  EXPECT_EQ(Send("one", &target), 3u);
  ASSERT_TRUE(device.WaitForRequests(1));
  ASSERT_TRUE(site->received.WaitForCount(3));
  EXPECT_TRUE(p.SendChar('2', &target));
  ASSERT_TRUE(device.WaitForRequests(2));
  EXPECT_EQ(TextOf(device.Received()[0]), "one");
  EXPECT_EQ(TextOf(device.Received()[1]), "2");
  ASSERT_TRUE(site->received.WaitForCount(4));
  EXPECT_EQ(Received(), "one2");
}

// Both devices stay silent and are checked for their whole input. A frame sent to the wrong one
// would be missing on one side and extra on the other.
TEST_F(EncapsulationClientTest, EachFrameGoesToTheDeviceItIsFor) {
  nx::sim::TcpPeer first(std::make_unique<nx::sim::SilentCodec>(), {}, nx::net::kLoopbackAddress, 0,
                         nx::sim::Connections::Replace);
  nx::sim::TcpPeer second(std::make_unique<nx::sim::SilentCodec>(), {}, nx::net::kLoopbackAddress, 0,
                          nx::sim::Connections::Replace);
  CTestDevice& a = Device(first.Port(), ETHERNET_PROTOCOL_TCPIP);
  CTestDevice& b = Device(second.Port(), ETHERNET_PROTOCOL_TCPIP);
  MakePort();
  ASSERT_TRUE(port->Open(false, nullptr));
  EXPECT_EQ(Send("to-a", &a), 4u);
  ASSERT_TRUE(first.WaitForRequests(1));
  EXPECT_EQ(SendWhenFree("to-b", &b), 4u);
  ASSERT_TRUE(second.WaitForRequests(1));
  EXPECT_EQ(TextOf(first.AllReceived()), "to-a");
  EXPECT_EQ(TextOf(second.AllReceived()), "to-b");
}

// The second frame must arrive on a new connection, whole and without a repeat of the first, hence
// exactly "abcdefgh" over two connections. The third connection follows the explicit Disconnect,
// after which the port must connect again by itself for the next frame.
TEST_F(EncapsulationClientTest, APeerThatHangsUpIsReconnectedForTheNextFrame) {
  nx::sim::TcpPeer device(std::make_unique<nx::sim::EchoCodec>(),
                          nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::HangUp}), nx::net::kLoopbackAddress,
                          0, nx::sim::Connections::Replace);
  CTestDevice& target = Device(device.Port(), ETHERNET_PROTOCOL_TCPIP);
  MakePort();
  ASSERT_TRUE(port->Open(false, nullptr));
  EXPECT_EQ(Send("abcd", &target), 4u);
  ASSERT_TRUE(site->received.WaitForCount(2));  // half an answer, then the peer is gone
  EXPECT_EQ(SendWhenFree("efgh", &target), 4u);
  ASSERT_TRUE(device.WaitForRequests(2));
  EXPECT_EQ(device.Transport().connections, 2);
  EXPECT_EQ(TextOf(device.AllReceived()), "abcdefgh");

  port->Disconnect();  // a device error drops the connection
  EXPECT_EQ(SendWhenFree("ijkl", &target), 4u);
  ASSERT_TRUE(device.WaitForRequests(3));
  EXPECT_EQ(device.Transport().connections, 3);
}

TEST_F(EncapsulationClientTest, AConnectionThatIsNotMadeInTimeDropsTheFrame) {
  nx::sim::StalledTcpAddress nowhere;
  CTestDevice& target = Device(nowhere.Port(), ETHERNET_PROTOCOL_TCPIP, 1);
  MakePort();
  ASSERT_TRUE(port->Open(false, nullptr));
  // Taken before Send, so the measured time covers the whole attempt. The bounds of 900 ms and 3 s
  // leave room around the device's time-out of 1 second for timer steps and a slow machine.
  const auto start = Clock::now();
  EXPECT_EQ(Send("lost", &target), 4u);
  // The attempt has to be seen starting before its end is awaited. Otherwise the next wait could
  // succeed at once, before the port had begun to connect.
  ASSERT_TRUE(WaitUntil([&] { return port->IsConnecting(); }));
  ASSERT_TRUE(WaitUntil([&] { return !port->IsConnecting(); }, 5s));
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, 900ms);
  EXPECT_LT(waited, 3s);
  EXPECT_EQ(SendWhenFree("next", &target), 4u) << "the frame was dropped";
  EXPECT_EQ(channel.sentFrames.Count(), 0u);

  // A close in the middle of a connection attempt does not wait for its time-out.
  ASSERT_TRUE(WaitUntil([&] { return port->IsConnecting(); }));
  // The attempt for "next" is now running with up to 1 second left, so a Close that sat out the
  // time-out would exceed the 500 ms allowed.
  const auto closing = Clock::now();
  port->Close();
  EXPECT_LT(Clock::now() - closing, 500ms);
  EXPECT_FALSE(port->IsOpen());
}

// The connect time-out counts on the tick: on a simulated one the attempt lasts, however much
// real time passes, until the test moves the tick past it (here across the tick's wrap).
TEST_F(EncapsulationClientTest, TheConnectTimeOutRunsOnTheTick) {
  // The start lies 512 ms before the 32-bit tick wraps. After 999 ms the tick reads 487, and one
  // more makes 488; only an unsigned difference from the start still gives 1000 ms, the device's
  // time-out. Comparing the tick with a computed end time would go wrong here.
  nx::win::SimulatedTick tick(0xFFFFFE00);
  const nx::win::ScopedTickSource scope(tick);
  nx::sim::StalledTcpAddress nowhere;
  CTestDevice& target = Device(nowhere.Port(), ETHERNET_PROTOCOL_TCPIP, 1);
  MakePort();
  ASSERT_TRUE(port->Open(false, nullptr));
  EXPECT_EQ(Send("lost", &target), 4u);
  ASSERT_TRUE(WaitUntil([&] { return port->IsConnecting(); }));
  // Longer than the 1 second time-out, so an attempt timed by the real clock would be over by now.
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(port->IsConnecting()) << "real time does not end the attempt";
  tick.Advance(999);
  // Gives the port's thread real time to notice the new tick; without the pause the check could
  // pass merely because the thread had not looked yet.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(port->IsConnecting()) << "a millisecond is still to go";
  tick.Advance(1);
  EXPECT_TRUE(WaitUntil([&] { return !port->IsConnecting(); }, 5s));
  EXPECT_EQ(channel.sentFrames.Count(), 0u);
  // The port belongs to the fixture and outlives the local tick, so it is closed while the
  // simulated tick is still in place.
  port->Close();
}

// Three attempts fail, two as a client and one as a listener, yet the log holds a single entry:
// the message is given once per port object, and a change of parameters does not bring it back.
// Send on the port that never opened accepts nothing.
TEST_F(EncapsulationClientTest, WithoutTheSocketWrapperEthernetPortsFailAndSaySoOnce) {
  CCommPort& p = MakePort(0, u"/nonexistent/");
  EXPECT_FALSE(p.Open(false, nullptr));
  EXPECT_FALSE(p.Open(false, nullptr));
  _tagCOMPARAMS listener;
  listener.nPort = kPortUnsolicitedEncapsulation;
  p.SetParams(listener);
  EXPECT_FALSE(p.Open(false, nullptr));
  EXPECT_EQ(site->log.Count(1009), 1u);
  EXPECT_EQ(site->log.entries.Count(), 1u);
  EXPECT_EQ(p.Send(reinterpret_cast<const BYTE*>("x"), 1, false, nullptr), 0u);
}

// A wrapper that loads but lacks an export is reported with the same message as one that is not
// there at all.
TEST_F(EncapsulationClientTest, AWrapperMissingARequiredExportIsNotUsed) {
  CCommPort& p = MakePort(0, ShimWithoutSelectFolder());
  EXPECT_FALSE(p.Open(false, nullptr));
  EXPECT_EQ(site->log.Count(1009), 1u);
}

TEST_F(EncapsulationClientTest, AFailingSocketStartUpOrCleanUpIsLoggedWithItsError) {
  {
    CCommPort& p = MakePort(0, ShimFailingStartupFolder());
    // The result is not checked, because the failure shows itself afterwards, in the log entry and
    // in the port ceasing to be open. The detail 10091 is WSASYSNOTREADY, the code the failing
    // start-up returns.
    p.Open(false, nullptr);
    ASSERT_TRUE(site->log.entries.WaitForCount(1));
    EXPECT_EQ(site->log.Count(1010), 1u);
    EXPECT_EQ(site->log.entries.Events().front().detail, u"10091");
    EXPECT_TRUE(WaitUntil([&] { return !p.IsOpen(); })) << "the thread ends without sockets";
    p.Close();
    EXPECT_EQ(site->log.entries.Count(), 1u) << "nothing started, nothing to clean up";
  }
  // The block above ends before this call because MakePort destroys the first port, and the
  // reference to it must not be used any more. Here start-up succeeds, so the error appears only
  // on Close: 10036 is WSAEINPROGRESS, left as the last error by the failing clean-up.
  CCommPort& p = MakePort(0, ShimFailingCleanupFolder());
  ASSERT_TRUE(p.Open(false, nullptr));
  ASSERT_TRUE(p.IsOpen());
  p.Close();
  ASSERT_TRUE(site->log.entries.WaitForCount(1));
  EXPECT_EQ(site->log.Count(1011), 1u);
  EXPECT_EQ(site->log.entries.Events().front().detail, u"10036");
}

// Flag bit 21: the socket is bound to the channel's adapter and connected ahead of the
// first request, to the channel's own target with flag bit 20.
TEST_F(EncapsulationClientTest, ASecondChannelOnTheSameAdapterAndPortLogsItsBindFailureOnce) {
  constexpr DWORD kFlags = kDriverFlagEncapsulationIdleConnect | kDriverFlagEncapsulationBindAdapter;
  nx::sim::UdpPeer device(std::make_unique<nx::sim::SilentCodec>(), {},
                          0x7F000002);  // 127.0.0.2, so that 127.0.0.1 stays free
  CTestChannel secondChannel(u"Channel2");
  for (CTestChannel* c : {&channel, &secondChannel}) {
    c->encapsulationAddress = u"127.0.0.2";
    c->encapsulationPort = device.Port();
    c->encapsulationProtocol = ETHERNET_PROTOCOL_UDP;
    c->adapterName = u"Loopback";
    c->adapterAddress = TableAddress(127, 0, 0, 1);
  }
  CCommPort& first = MakePort(kFlags);
  ASSERT_TRUE(first.Open(false, nullptr));
  CTestPortSite* firstSite = site;
  // Sent without a device, so the frame goes to the channel's own target. Its arrival shows that
  // the first socket is bound and working before the second port tries the same address; otherwise
  // the second could win it and the wrong port would log the failure.
  ASSERT_TRUE(WaitUntil([&] { return first.Send(reinterpret_cast<const BYTE*>("1"), 1, false, nullptr) == 1; }));
  ASSERT_TRUE(device.WaitForRequests(1));

  // Built by hand, since MakePort would replace the first port and give up the address that must
  // stay taken. The log reference remains good after the move, which hands over ownership but
  // leaves the site where it is.
  auto secondSite = std::make_unique<CTestPortSite>(secondChannel, kFlags);
  CRecordingPortLog& secondLog = secondSite->log;
  CCommPort second(PortKind::SerialOrEncapsulation, std::move(secondSite));
  _tagCOMPARAMS params;
  params.nPort = kPortEncapsulation;
  second.SetParams(params);
  ASSERT_TRUE(second.Open(false, nullptr));
  ASSERT_TRUE(secondLog.entries.WaitForCount(1));
  // Each frame is accepted and then dropped for want of a bound socket. Three of them show that
  // the failure is logged once and not for every frame. Closing before the counts are read keeps
  // the port from adding to them during the checks.
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(WaitUntil([&] { return second.Send(reinterpret_cast<const BYTE*>("2"), 1, false, nullptr) == 1; }));
  }
  second.Close();
  ASSERT_EQ(secondLog.entries.Count(), 1u);
  EXPECT_EQ(secondLog.entries.Events()[0].id, 1013u);
  EXPECT_EQ(secondLog.entries.Events()[0].detail, u"Loopback " + Decimal(device.Port()) + u" Channel2");
  EXPECT_EQ(firstSite->log.entries.Count(), 0u);
  EXPECT_EQ(device.Received().size(), 1u) << "the second channel sent nothing";
}

// The frames are accepted and dropped, and unlike a failed bind this leaves no log entry. That the
// second frame finds the buffer free shows that the first was given up.
TEST_F(EncapsulationClientTest, AWrapperWithoutHostNameLookUpsCannotBindToThisComputersAddress) {
  nx::sim::UdpPeer device(std::make_unique<nx::sim::SilentCodec>());
  CTestDevice& target = Device(device.Port(), ETHERNET_PROTOCOL_UDP);
  CCommPort& p = MakePort(kDriverFlagEncapsulationBindAdapter, ShimWithoutHostNamesFolder());
  ASSERT_TRUE(p.Open(false, nullptr));
  EXPECT_EQ(Send("first", &target), 5u);
  EXPECT_EQ(SendWhenFree("second", &target), 6u) << "the first frame was dropped";
  p.Close();
  EXPECT_EQ(device.Received().size(), 0u);
  EXPECT_EQ(site->log.entries.Count(), 0u);
}

}  // namespace
}  // namespace port_tests
