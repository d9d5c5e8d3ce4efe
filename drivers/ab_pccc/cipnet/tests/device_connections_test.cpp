// A channel's controller connections against the Logix simulator: which devices share one,
// what a device's connection reports through the framework (the channel's frame diagnostics,
// the device's error state), and a device whose ID changed moving to a new connection.
#include "drivers/ab_pccc/cipnet/channel/device_connections.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "tests/sim/sockets.h"
#include "tests/support/wait_until.h"

namespace nx::cipnet {
namespace {

using driver_test::FakeChannel;
using driver_test::FakeDevice;

constexpr DWORD kTimeoutMs = 1000;

std::shared_ptr<DintRead> Read(CVALSock& socket) {
  auto read = std::make_shared<DintRead>("Counter");
  // ProcessRequest is called only while the socket is not busy, and polling stops at the first
  // call that takes the request, so the read is handed over once. EXPECT is used because ASSERT
  // cannot return from a function with a result.
  EXPECT_TRUE(test::WaitUntil([&] { return !socket.Busy() && socket.ProcessRequest(read, kTimeoutMs, 1); }));
  // A failed read also ends this wait, so callers check succeeded themselves. That lets the
  // refused-connect test share the helper.
  EXPECT_TRUE(read->Wait());
  return read;
}

TEST(ConnectionKey, DevicesHaveTheirOwnAndGatewayDevicesShareTheAddress) {
  EXPECT_EQ(ConnectionKey(kControlLogix, u"Device1", u"10.0.0.1,1,0"), u"Device1:10.0.0.1,1,0");
  EXPECT_NE(ConnectionKey(kControlLogix, u"Device1", u"10.0.0.1,1,0"),
            ConnectionKey(kControlLogix, u"Device2", u"10.0.0.1,1,0"));
  // For a DH+ gateway the device name and the final node number drop out of the key: 2.A.3 and
  // 2.A.7 both reduce to 2.A, so two PLCs behind one channel of the gateway get one connection.
  EXPECT_EQ(ConnectionKey(kDhPlusPlc5, u"Plc1", u"10.0.0.1,1,2.A.3"), u"10.0.0.1,1,2.A");
  EXPECT_EQ(ConnectionKey(kDhPlusPlc5, u"Plc2", u"10.0.0.1,1,2.A.7"), u"10.0.0.1,1,2.A");
}

class DeviceConnectionsTest : public ::testing::Test {
 protected:
  DeviceConnectionsTest() {
    controller.SetDints("Counter", {42});
    channel.recordFrames = true;
  }

  // The declaration order matters: the simulator refers to the controller, the server to the
  // simulator, and the connections hold a pointer to the channel. Destruction runs in reverse, so
  // the connections go first, while the channel and the server still exist.
  sim::LogixSimulator controller;
  sim::Simulator simulator{controller};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress(), 44818};
  FakeChannel channel{u"Channel1", u"ControlLogix Ethernet"};
  // Held in an optional so that a test can destroy the table midway and look at the controller
  // afterwards.
  std::optional<DeviceConnections> connections{std::in_place, &channel, DriverServices{}};
};

TEST_F(DeviceConnectionsTest, ADeviceReadsThroughItsConnectionAndTheChannelSeesTheFrames) {
  FakeDevice& device = channel.AddDevice(u"Device1", u"ControlLogix 5500", 1);
  device.SetStringId(LogixDeviceId(server.Endpoint().address).c_str());
  CVALSock* socket = connections->For(device);
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(connections->For(device), socket) << "the same connection on the next request";

  const auto read = Read(*socket);
  ASSERT_TRUE(read->succeeded);
  EXPECT_EQ(read->Value(), 42);
  // Register Session, Forward Open and the read, each way.
  EXPECT_GE(channel.txFrames.Count(), 3u);
  EXPECT_GE(channel.rxFrames.Count(), 3u);
  EXPECT_FALSE(device.GetErrorState());
}

TEST_F(DeviceConnectionsTest, DevicesAtOneAddressGetTheirOwnConnectionsAndAChangedIdANewOne) {
  FakeDevice& first = channel.AddDevice(u"Device1", u"ControlLogix 5500", 1);
  FakeDevice& second = channel.AddDevice(u"Device2", u"ControlLogix 5500", 2);
  const std::u16string id = LogixDeviceId(server.Endpoint().address);
  first.SetStringId(id.c_str());
  second.SetStringId(id.c_str());
  CVALSock* one = connections->For(first);
  CVALSock* two = connections->For(second);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(one, two);
  EXPECT_EQ(connections->Count(), 2u);
  // The read opens a connection on the controller. Without it the later check that the controller
  // still has one would have nothing to find.
  ASSERT_TRUE(Read(*one)->succeeded);

  // The device moves on to a connection of its new ID; the old one is retired and shut down by
  // protocol with the table.
  first.SetStringId((id.substr(0, id.size() - 1) + u"1").c_str());
  CVALSock* moved = connections->For(first);
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, one);
  // Two devices still count two connections: the retired one is no longer counted, although it
  // remains open on the controller until the table goes.
  EXPECT_EQ(connections->Count(), 2u);
  EXPECT_FALSE(controller.Connections().empty());
  // Destroying the table has to close the connections before it returns, since the controller is
  // inspected right after.
  connections.reset();
  EXPECT_TRUE(controller.Connections().empty());
}

TEST_F(DeviceConnectionsTest, ARefusedConnectPutsTheDeviceInErrorAndABadIdGivesNoConnection) {
  simulator.SetPlan(sim::FaultPlan().Connect(sim::ConnectFault::Refuse));
  // The plan reaches the listening server asynchronously. Connecting before it is in force could
  // be accepted, and the read would then succeed.
  ASSERT_TRUE(test::WaitUntil([&] { return server.Arranged() == sim::ConnectFault::Refuse; }));
  FakeDevice& device = channel.AddDevice(u"Device1", u"ControlLogix 5500", 1);
  device.SetStringId(LogixDeviceId(server.Endpoint().address).c_str());
  // A connection object exists although connects are refused: For fails only for an unusable ID,
  // and the refusal appears with the first request.
  CVALSock* socket = connections->For(device);
  ASSERT_NE(socket, nullptr);
  const auto read = Read(*socket);
  EXPECT_FALSE(read->succeeded);
  EXPECT_TRUE(device.GetErrorState());

  FakeDevice& bad = channel.AddDevice(u"Device2", u"ControlLogix 5500", 2);
  bad.SetStringId(u"not an address");
  // Callers must expect null here, as an ID that cannot be parsed gives no connection to report
  // errors through.
  EXPECT_EQ(connections->For(bad), nullptr);
}

}  // namespace
}  // namespace nx::cipnet
