// The slave server on loopback TCP with a simulated master that misbehaves in every way the
// fault plan knows for a byte stream: no spoiled request reaches the slave's data, and the
// server answers the good request that follows (on a new connection where the stream was
// spoiled, as a master closes a connection that got out of step).
#include <gtest/gtest.h>

#include "drivers/modbus/drv_modbus_tcp/slave/slave_server.h"
#include "drivers/modbus/drv_modbus_tcp/slave/tests/slave_test_support.h"
#include "platform/win/clock.h"
#include "tests/sim/master.h"
#include "tests/sim/modbus/mbap_sim.h"

namespace nx::modbus_slave {
namespace {

using sim::Applied;
using sim::FaultKind;

sim::Bytes Mbap(std::uint8_t function, std::uint16_t address, std::uint16_t value) {
  return {0x00,
          0x01,
          0x00,
          0x00,
          0x00,
          0x06,
          0x01,
          function,
          static_cast<std::uint8_t>(address >> 8),
          static_cast<std::uint8_t>(address),
          static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value)};
}

TEST(SlaveServerMasterFaultTest, NoSpoiledRequestIsWrittenAndTheNextGoodOneIsAnswered) {
  testing::SlaveFixture fixture;
  // Unit 1 has a map of its own; another unit's requests are served from unit 0's.
  fixture.unitsInUse = {1};
  SlaveServer server(
      [&](std::span<const std::uint8_t> request, std::uint32_t peer, std::uint8_t unit, modbus::ReplyPdu& reply) {
        return HandleRequest(fixture.data, request, peer, unit, GetTickCount(), reply);
      });
  ASSERT_TRUE(server.Start(net::Protocol::Tcp, 0));

  modbus::test::MbapMasterCodec codec;
  sim::TcpClientLink link({testing::kLoopback, server.Port()});
  ASSERT_TRUE(link.Connected());
  sim::Master master(codec, link);
  const std::vector<sim::MasterFaultCase> cases = {
      {"split", {{.kind = FaultKind::Split, .ms = 20}}, Applied::Always},
      {"split in the header", {{.kind = FaultKind::Split, .at = 3, .ms = 20}}, Applied::Always},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}, Applied::Always},
      {"late", {{.kind = FaultKind::Late, .ms = 200}}, Applied::Always},
      {"garbled function", {{.kind = FaultKind::Garble, .at = 7}}, Applied::Never},
      {"length one too long", {{.kind = FaultKind::BadCheck}}, Applied::Never},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}, Applied::Maybe},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}, Applied::Always},
      {"another unit", {{.kind = FaultKind::OtherStation}}, Applied::Never},
      {"hang-up mid-frame", {{.kind = FaultKind::HangUp}}, Applied::Never},
      {"silent", {{.kind = FaultKind::Silent}}, Applied::Never},
  };
  sim::RunMasterFaultCases({.master = master,
                            .write = [](std::uint16_t value) { return Mbap(0x06, 2, value); },
                            .read = Mbap(0x03, 2, 1),
                            .readValue = [](const sim::Bytes& answer) -> std::optional<std::uint16_t> {
                              if (answer.size() != 11 || answer[7] != 0x03) return std::nullopt;
                              return static_cast<std::uint16_t>((answer[9] << 8) | answer[10]);
                            },
                            .answerMs = 500,
                            .quietMs = 100},
                           cases);
  server.Stop();
}

}  // namespace
}  // namespace nx::modbus_slave
