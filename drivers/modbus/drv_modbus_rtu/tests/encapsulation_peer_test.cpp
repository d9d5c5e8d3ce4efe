// Modbus TCP framing over the Ethernet encapsulation port (port 101) against libmodbus's TCP
// server on loopback: directly, and behind a proxy that puts the device's leading and
// trailing bytes around every answer or sends a stale answer (another transaction) first.
#include <cstdint>
#include <memory>
#include <vector>

#include "drivers/modbus/drv_modbus_rtu/tests/answer_wrapping_proxy.h"
#include "drivers/modbus/drv_modbus_rtu/tests/peer_fixture.h"
#include "tests/peers/libmodbus_tcp_server.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace modbus_rtu_peer {
namespace {

using nx::modbus::test::LibmodbusTcpServer;

struct Framing {
  const char* name;
  bool proxied;
  AnswerWrapping wrapping;
};

class ModbusRtuEncapsulationTest : public PeerHostTest {
 protected:
  void StartEncapsulated(std::uint16_t port, const Framing& framing) {
    _tagCOMPARAMS params;
    params.nPort = kPortEncapsulation;
    StartDriver(params, [&](FakeDevice& device) {
      device.SetEncapsulationTarget(u"127.0.0.1", port, ETHERNET_PROTOCOL_TCPIP);
    });
    const auto leading = static_cast<DWORD>(framing.wrapping.leading.size());
    const auto trailing = static_cast<DWORD>(framing.wrapping.trailing.size());
    ChangeSettings([&](modbus_rtu::ModbusDeviceSettings& s) {
      s.tcpFraming = 1;
      s.leadingBytes = leading;
      s.trailingBytes = trailing;
    });
  }
};

TEST_F(ModbusRtuEncapsulationTest, TcpFramingAgainstLibmodbusWithBytesAroundTheAnswers) {
  const Framing framings[] = {
      {"plain answers", false, {}},
      {"leading and trailing bytes", true, {{0xAA, 0x00, 0x55}, {0xFF, 0x01}}},
      {"a stale answer first", true, {{}, {}, true}},
      {"a stale answer first, with leading and trailing bytes", true, {{0x00, 0x00}, {0x03}, true}},
  };
  for (const Framing& framing : framings) {
    SCOPED_TRACE(framing.name);
    LibmodbusTcpServer server("127.0.0.1", 0, [](modbus_mapping_t& map) {
      SeedReadValues(map);
      map.tab_registers[5] = 0x00F0;
    });
    ASSERT_TRUE(server.Listening());
    std::unique_ptr<AnswerWrappingProxy> proxy;
    if (framing.proxied) {
      proxy = std::make_unique<AnswerWrappingProxy>(server.Port(), framing.wrapping);
      ASSERT_TRUE(proxy->Listening());
    }
    StartEncapsulated(proxy != nullptr ? proxy->Port() : server.Port(), framing);

    ASSERT_NO_FATAL_FAILURE(ExpectReadValues());

    FakeTag& setWord = Tag(u"400011", DATATYPE_WORD, false);
    FakeTag& setLong = Tag(u"400013", DATATYPE_LONG, false);
    FakeTag& setCoil = Tag(u"000011", DATATYPE_BOOLEAN, false);
    FakeTag& setBit = Tag(u"400006.1", DATATYPE_BOOLEAN, false);
    EXPECT_TRUE(WriteAndWait(setWord, VT_UI2, 0xCAFE));
    EXPECT_TRUE(WriteAndWait(setLong, VT_I4, -2));
    EXPECT_TRUE(WriteAndWait(setCoil, VT_BOOL, 1));
    EXPECT_TRUE(WriteAndWait(setBit, VT_BOOL, 1));
    modbus_mapping_t& map = *server.Map();
    EXPECT_EQ(map.tab_registers[10], 0xCAFE);
    EXPECT_EQ(map.tab_registers[12], 0xFFFE);
    EXPECT_EQ(map.tab_registers[13], 0xFFFF);
    EXPECT_EQ(map.tab_bits[10], 1);
    EXPECT_EQ(map.tab_registers[5], 0x00F2) << "read, then only bit 1 set";
    m_host.reset();
  }
}

TEST_F(ModbusRtuEncapsulationTest, IllegalAddressOverTcpFramingDeactivatesTheTag) {
  LibmodbusTcpServer server("127.0.0.1", 0, [](modbus_mapping_t&) {});
  ASSERT_TRUE(server.Listening());
  StartEncapsulated(server.Port(), {"plain", false, {}});
  ASSERT_NO_FATAL_FAILURE(ExpectIllegalAddressDeactivatesTheTag(std::chrono::milliseconds(300)));
}

}  // namespace
}  // namespace modbus_rtu_peer
