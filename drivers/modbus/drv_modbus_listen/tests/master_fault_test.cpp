// The slave driver in the driver test host, with a simulated RTU master on its fake port that
// misbehaves in every way the fault plan knows: no spoiled request reaches the image, and the
// driver answers the good request that follows.
#include <gtest/gtest.h>

#include <memory>

#include "drivers/modbus/common/tests/serial_sim.h"
#include "drivers/modbus/drv_modbus_listen/settings.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "tests/sim/master.h"

namespace nx::modbus_listen {
namespace {

using nx::modbus::test::RtuFrame;
using sim::Applied;
using sim::FaultKind;

TEST(SlaveMasterFaultTest, NoSpoiledRequestIsWrittenAndTheNextGoodOneIsAnswered) {
  nx::driver_test::TestRegistry registry;
  nx::driver_test::DriverHost host(u"drv_modbus_listen_fakeport_u.dll", "ModbusListenSetPortFactory");
  ASSERT_TRUE(host.Start());
  nx::driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
  // A request cut short is dropped after 200 ms of silence.
  auto* prop = dynamic_cast<ModbusUnsolSer_Channel_Prop*>(channel.CustomProp());
  ASSERT_NE(prop, nullptr);
  prop->Set(ChannelSettings{.requestTimeoutMs = 200});
  channel.AddDevice(u"Device1", u"Modbus", 1);
  host.StartChannel(channel);

  nx::modbus::test::RtuMasterCodec codec;
  sim::FakePortLink link(host, 0);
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

}  // namespace
}  // namespace nx::modbus_listen
