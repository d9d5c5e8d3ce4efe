// The device ID's address and unit reach the device on Modbus's own port, in a network of the
// test's own (it runs in a binary of its own: the namespace is the whole process's).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tick_runs.h"
#include "tests/peers/net_namespace.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::westronics_tcp {
namespace {

constexpr std::uint32_t kRecorderAddress = 0x0A000005;  // 10.0.0.5
constexpr std::uint16_t kModbusPort = 502;

TEST(WestronicsTcpNamespace, TheIdsAddressAndUnitReachTheDeviceOnPort502) {
  std::string reason;
  if (!modbus_tcp::test::EnterPrivateNetwork(reason)) GTEST_SKIP() << "no private network namespace: " << reason;
  ASSERT_EQ(std::system("ip addr add 10.0.0.5/32 dev lo"), 0);
  modbus::test::MbapSlave slave(1);  // answers unit 1 only
  slave.SetHolding(0, 77);
  sim::Simulator simulator(slave);
  sim::TcpServer server(simulator, kRecorderAddress, kModbusPort);
  ASSERT_TRUE(server.Listening());

  driver_test::DriverHost host(DRIVER_MODULE);
  driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
  driver_test::FakeDevice& device = channel.AddDevice(u"Device1", u"SV180", 0);
  device.SetStringId(u"10.0.0.5.1");
  device.requestTimeoutMs = 300;
  device.connectTimeoutS = 1;
  ASSERT_TRUE(host.Start());
  host.StartChannel(channel);
  driver_test::FakeTag& tag = device.AddTag(u"Tag", u"400001", DATATYPE_WORD, 50);
  ASSERT_TRUE(host.AddTag(tag));
  host.StartScan(tag);
  EXPECT_TRUE(
      driver_test::RunUntil(host, tag, [](const driver_test::TagReport& r) { return r.good && r.number == 77; }));
}

}  // namespace
}  // namespace nx::westronics_tcp
