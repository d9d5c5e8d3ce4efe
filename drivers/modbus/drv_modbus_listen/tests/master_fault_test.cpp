// The slave driver with a simulated RTU master that misbehaves in every way the fault plan
// knows, on the test host's fake port (on the simulated tick) and on the framework's serial
// port at one end of a socat pseudo-terminal pair: no spoiled request reaches the image, and
// the driver answers the good request that follows.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "drivers/modbus/drv_modbus_listen/settings.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/serial/port_names.h"
#include "tests/peers/socat_pair.h"
#include "tests/sim/master.h"
#include "tests/sim/modbus/serial_sim.h"

namespace nx::modbus_listen {
namespace {

using nx::modbus::test::RtuFrame;
using sim::Applied;
using sim::FaultKind;

constexpr LONG kPort = 13;

// The channel of unit 1, a request cut short dropped after 200 ms of silence.
nx::driver_test::FakeDevice& AddSlave(nx::driver_test::DriverHost& host, nx::driver_test::FakeChannel& channel) {
  auto* prop = dynamic_cast<ModbusUnsolSer_Channel_Prop*>(channel.CustomProp());
  EXPECT_NE(prop, nullptr);
  if (prop != nullptr) prop->Set(ChannelSettings{.requestTimeoutMs = 200});
  nx::driver_test::FakeDevice& device = channel.AddDevice(u"Device1", u"Modbus", 1);
  host.StartChannel(channel);
  return device;
}

void RunCases(sim::MasterLink& link) {
  nx::modbus::test::RtuMasterCodec codec;
  sim::Master master(codec, link);
  const std::vector<sim::MasterFaultCase> cases = {
      {"split", {{.kind = FaultKind::Split, .ms = 10}}, Applied::Always},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 10}}, Applied::Always},
      {"late", {{.kind = FaultKind::Late, .ms = 300}}, Applied::Always},
      {"garbled value", {{.kind = FaultKind::Garble, .at = 5}}, Applied::Never},
      {"garbled function", {{.kind = FaultKind::Garble, .at = 1}}, Applied::Never},
      {"bad check code", {{.kind = FaultKind::BadCheck}}, Applied::Never},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}, Applied::Maybe},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}, Applied::Always},
      {"another station", {{.kind = FaultKind::OtherStation}}, Applied::Never},
      {"hang-up mid-frame", {{.kind = FaultKind::HangUp}}, Applied::Never},
      {"silent", {{.kind = FaultKind::Silent}}, Applied::Never},
  };
  sim::RunMasterFaultCases({.master = master,
                            .write =
                                [](std::uint16_t value) {
                                  const std::uint8_t pdu[] = {0x06, 0x00, 0x02, static_cast<std::uint8_t>(value >> 8),
                                                              static_cast<std::uint8_t>(value)};
                                  return RtuFrame(1, pdu);
                                },
                            .read = RtuFrame(1, std::vector<std::uint8_t>{0x03, 0x00, 0x02, 0x00, 0x01}),
                            .readValue = [](const sim::Bytes& answer) -> std::optional<std::uint16_t> {
                              if (answer.size() != 7 || answer[1] != 0x03) return std::nullopt;
                              return static_cast<std::uint16_t>((answer[3] << 8) | answer[4]);
                            },
                            // Longer than the channel's request time-out.
                            .quietMs = 300},
                           cases);
}

TEST(SlaveMasterFaultTest, OnTheFakePortNoSpoiledRequestIsWrittenAndTheNextGoodOneIsAnswered) {
  nx::driver_test::TestRegistry registry;
  nx::driver_test::DriverHost host(u"drv_modbus_listen_fakeport_u.dll", "ModbusListenSetPortFactory");
  ASSERT_TRUE(host.Start());
  AddSlave(host, host.AddChannel(u"Channel1"));
  sim::FakePortLink link(host, 0);
  RunCases(link);
}

TEST(SlaveMasterFaultTest, OnASerialLineNoSpoiledRequestIsWrittenAndTheNextGoodOneIsAnswered) {
  nx::serial::testing::SocatPair socat;
  std::string why;
  if (!socat.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
  nx::serial::SetPortPath(kPort, socat.PathA());
  {
    nx::driver_test::TestRegistry registry;
    nx::driver_test::DriverHost host(NX_MODBUS_LISTEN_MODULE);
    ASSERT_TRUE(host.Start());
    nx::driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 19200;
    params.cParity = 'N';
    channel.SetCommParams(params);
    nx::driver_test::FakeDevice& device = AddSlave(host, channel);
    // Passes until the port is open: a tag's read is answered.
    nx::driver_test::FakeTag& probe = device.AddTag(u"400100", u"400100", DATATYPE_WORD, 50);
    ASSERT_TRUE(host.AddTag(probe));
    host.StartScan(probe);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (probe.reports.CountIf([](const nx::driver_test::TagReport& r) { return r.good; }) == 0) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the port did not open";
      host.Advance(10);
    }
    // The driver's tick follows steady time, one pass at a time.
    sim::SerialLink link(socat.PathB(), [&host](unsigned ms) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      host.Advance(ms);
    });
    ASSERT_TRUE(link.IsOpen());
    RunCases(link);
  }
  nx::serial::SetPortPath(kPort, "");
}

}  // namespace
}  // namespace nx::modbus_listen
