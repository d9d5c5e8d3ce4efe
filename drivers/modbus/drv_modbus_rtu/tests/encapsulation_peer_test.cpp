// Modbus TCP framing over the Ethernet encapsulation port (port 101): against libmodbus's TCP
// server on loopback, and against a simulated Modbus TCP device that puts leading and
// trailing bytes around every answer and, on cue, sends a stale copy of it (another
// transaction, the data inverted) first.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "drivers/modbus/drv_modbus_rtu/tests/peer_fixture.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/sockets.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace modbus_rtu_peer {
namespace {

using nx::modbus::test::LibmodbusTcpServer;

// A Modbus TCP device behind an encapsulating gateway: every answer frame comes with the
// gateway's leading and trailing bytes.
class WrappedSlave final : public nx::modbus::test::MbapSlave {
 public:
  WrappedSlave(std::vector<std::uint8_t> leading, std::vector<std::uint8_t> trailing)
      : m_leading(std::move(leading)), m_trailing(std::move(trailing)) {}
  nx::sim::Frames Answer(std::span<const std::uint8_t> request) override {
    nx::sim::Frames frames = MbapSlave::Answer(request);
    for (nx::sim::Bytes& frame : frames) {
      frame.insert(frame.begin(), m_leading.begin(), m_leading.end());
      frame.insert(frame.end(), m_trailing.begin(), m_trailing.end());
    }
    return frames;
  }
  // Another transaction's answer: its number moved on, its data inverted.
  bool ShiftSequence(nx::sim::Bytes& frame, int delta) const override {
    const std::size_t around = m_leading.size() + m_trailing.size();
    if (frame.size() < around + 9) return false;
    const auto inner = frame.begin() + static_cast<std::ptrdiff_t>(m_leading.size());
    nx::sim::Bytes answer(inner, frame.end() - static_cast<std::ptrdiff_t>(m_trailing.size()));
    if (!MbapSlave::ShiftSequence(answer, delta)) return false;
    for (std::size_t i = 9; i < answer.size(); ++i) answer[i] = static_cast<std::uint8_t>(~answer[i]);
    std::copy(answer.begin(), answer.end(), inner);
    return true;
  }

 private:
  const std::vector<std::uint8_t> m_leading, m_trailing;
};

class ModbusRtuEncapsulationTest : public PeerHostTest {
 protected:
  void StartEncapsulated(std::uint16_t port, std::size_t leading = 0, std::size_t trailing = 0) {
    _tagCOMPARAMS params;
    params.nPort = kPortEncapsulation;
    StartDriver(params, [&](FakeDevice& device) {
      device.SetEncapsulationTarget(u"127.0.0.1", port, ETHERNET_PROTOCOL_TCPIP);
    });
    ChangeSettings([&](nx::modbus_rtu::ModbusDeviceSettings& s) {
      s.tcpFraming = 1;
      s.leadingBytes = static_cast<DWORD>(leading);
      s.trailingBytes = static_cast<DWORD>(trailing);
    });
  }

  // Reads every table, then writes a word, a long, a coil and a bit of register 6 (0x00F0
  // before); `holding` and `coil` read the device's tables afterwards.
  void ReadAndWrite(const std::function<std::uint16_t(int)>& holding, const std::function<bool(int)>& coil) {
    ASSERT_NO_FATAL_FAILURE(ExpectReadValues());
    FakeTag& setWord = Tag(u"400011", DATATYPE_WORD, false);
    FakeTag& setLong = Tag(u"400013", DATATYPE_LONG, false);
    FakeTag& setCoil = Tag(u"000011", DATATYPE_BOOLEAN, false);
    FakeTag& setBit = Tag(u"400006.1", DATATYPE_BOOLEAN, false);
    EXPECT_TRUE(WriteAndWait(setWord, VT_UI2, 0xCAFE));
    EXPECT_TRUE(WriteAndWait(setLong, VT_I4, -2));
    EXPECT_TRUE(WriteAndWait(setCoil, VT_BOOL, 1));
    EXPECT_TRUE(WriteAndWait(setBit, VT_BOOL, 1));
    EXPECT_EQ(holding(10), 0xCAFE);
    EXPECT_EQ(holding(12), 0xFFFE);
    EXPECT_EQ(holding(13), 0xFFFF);
    EXPECT_TRUE(coil(10));
    EXPECT_EQ(holding(5), 0x00F2) << "read, then only bit 1 set";
    m_host.reset();
  }
};

TEST_F(ModbusRtuEncapsulationTest, TcpFramingAgainstLibmodbus) {
  LibmodbusTcpServer server("127.0.0.1", 0, [](modbus_mapping_t& map) {
    SeedReadValues(map);
    map.tab_registers[5] = 0x00F0;
  });
  ASSERT_TRUE(server.Listening());
  StartEncapsulated(server.Port());
  ReadAndWrite([&](int at) { return server.Map()->tab_registers[at]; },
               [&](int at) { return server.Map()->tab_bits[at] != 0; });
}

TEST_F(ModbusRtuEncapsulationTest, TcpFramingWithBytesAroundTheAnswersAndStaleCopiesFirst) {
  struct Framing {
    const char* name;
    std::vector<std::uint8_t> leading, trailing;
    bool staleFirst;
  };
  const Framing framings[] = {
      {"leading and trailing bytes", {0xAA, 0x00, 0x55}, {0xFF, 0x01}, false},
      {"a stale copy first", {}, {}, true},
      {"a stale copy first, with leading and trailing bytes", {0x00, 0x00}, {0x03}, true},
  };
  for (const Framing& framing : framings) {
    SCOPED_TRACE(framing.name);
    WrappedSlave slave(framing.leading, framing.trailing);
    slave.SetHolding(0, 0x1234);
    const auto floatBits = std::bit_cast<std::uint32_t>(-7.5f);
    slave.SetHolding(2, static_cast<std::uint16_t>(floatBits));  // first word low
    slave.SetHolding(3, static_cast<std::uint16_t>(floatBits >> 16));
    slave.SetInput(9, 4321);
    slave.SetCoil(3, true);
    slave.SetDiscreteInput(4, true);
    slave.SetHolding(5, 0x00F0);
    nx::sim::Simulator simulator(slave);
    if (framing.staleFirst)
      simulator.SetPlan(
          nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::WrongSequence, .at = -1, .thenOwn = true}));
    nx::sim::TcpServer server(simulator);
    ASSERT_TRUE(server.Listening());
    StartEncapsulated(server.Port(), framing.leading.size(), framing.trailing.size());
    const bool failedBefore = HasFailure();
    ReadAndWrite([&](int at) { return slave.Holding(static_cast<std::uint16_t>(at)); },
                 [&](int at) { return slave.Coil(static_cast<std::uint16_t>(at)); });
    if (HasFailure() && !failedBefore) ADD_FAILURE() << simulator.Record().Dump();
  }
}

TEST_F(ModbusRtuEncapsulationTest, IllegalAddressOverTcpFramingDeactivatesTheTag) {
  LibmodbusTcpServer server("127.0.0.1", 0, [](modbus_mapping_t&) {});
  ASSERT_TRUE(server.Listening());
  StartEncapsulated(server.Port());
  ASSERT_NO_FATAL_FAILURE(ExpectIllegalAddressDeactivatesTheTag(std::chrono::milliseconds(300)));
}

}  // namespace
}  // namespace modbus_rtu_peer
