// The MBAP client against libmodbus's TCP server, a third-party implementation of the
// protocol, running in this process on loopback.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/kit/modbus_tcp/mbap_client.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/test_host/recorder.h"
#include "tests/peers/libmodbus_tcp_server.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Holding registers hold 100 + address, input registers 1000 + address, input 1 is on,
// coils are all off.
void FillMap(modbus_mapping_t& map) {
  // Values that differ by address let a reply show which registers it was read from.
  for (int i = 0; i < 100; ++i) {
    map.tab_registers[i] = static_cast<std::uint16_t>(100 + i);
    map.tab_input_registers[i] = static_cast<std::uint16_t>(1000 + i);
  }
  map.tab_input_bits[1] = 1;
}

// Copies each response, since a span owns nothing and the test looks at the bytes after the
// callback has returned.
class Owner final : public MbapClientOwner {
 public:
  void OnResponse(std::span<const std::uint8_t> pdu) override { responses.Add(Bytes(pdu.begin(), pdu.end())); }
  driver_test::Recorder<Bytes> responses;
};

TEST(MbapClientPeer, ReadsAndWritesEveryFunctionAgainstLibmodbus) {
  // Port 0 leaves the choice of a free port to the system, so the destination takes it from
  // server.Port().
  test::LibmodbusTcpServer server("127.0.0.1", 0, FillMap);
  ASSERT_TRUE(server.Listening());
  Owner owner;
  MbapClient client(owner, {});
  ASSERT_TRUE(client.StartThread());
  const MbapDestination to{.address = net::kLoopbackAddress, .port = server.Port(), .unit = 1};

  const std::uint8_t registers[] = {0x12, 0x34, 0x56, 0x78};
  const std::uint8_t coils[] = {1, 0, 1};
  struct Case {
    const char* name;
    Request request;
  };
  // The order counts: the checks after the loop pick replies by index, and the loop expects an
  // exception from the last case alone. Builders that return an optional are dereferenced
  // unchecked, so their arguments must stay within the protocol's limits.
  const Case cases[] = {
      {"read coils", *ReadBits(fc::kReadCoils, 0, 8)},
      {"read inputs", *ReadBits(fc::kReadDiscreteInputs, 0, 8)},
      {"read holding", *ReadRegisters(fc::kReadHoldingRegisters, 0, 3)},
      {"read input registers", *ReadRegisters(fc::kReadInputRegisters, 2, 2)},
      {"write coil", WriteSingleCoil(5, true)},
      {"write register", WriteSingleRegister(10, 0xBEEF)},
      {"write coils", *WriteMultipleCoils(20, coils)},
      {"write registers", *WriteRegisters(fc::kWriteMultipleRegisters, 30, registers)},
      {"mask write", MaskWriteRegister(40, 0x00F2, 0x0025)},
      {"read beyond the map", *ReadRegisters(fc::kReadHoldingRegisters, 5000, 1)},
  };
  std::vector<Bytes> replies;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(client.BuildRequest(cases[i].request.Pdu(), to)) << cases[i].name;
    // Waiting here before the next post keeps one request under way, so response i belongs to case
    // i.
    ASSERT_TRUE(owner.responses.WaitForCount(i + 1)) << cases[i].name;
    const Bytes reply = owner.responses.Events()[i];
    const Verdict verdict = CheckPdu(cases[i].request, reply);
    if (i + 1 < std::size(cases)) {
      EXPECT_EQ(verdict.cause, Cause::Ok) << cases[i].name;
    } else {
      EXPECT_EQ(verdict.cause, Cause::Exception) << cases[i].name;
      EXPECT_EQ(verdict.exceptionCode, exception::kIllegalDataAddress);
    }
    replies.push_back(reply);
  }
  // After the function code and the byte count comes one byte of packed bits; input 1 alone is on,
  // which gives 0x02.
  EXPECT_EQ(replies[1], (Bytes{0x02, 0x01, 0x02}));
  EXPECT_EQ(replies[2], (Bytes{0x03, 0x06, 0x00, 100, 0x00, 101, 0x00, 102}));
  // Input registers 2 and 3 hold 1002 and 1003, which are 0x03EA and 0x03EB.
  EXPECT_EQ(replies[3], (Bytes{0x04, 0x04, 0x03, 0xEA, 0x03, 0xEB}));
  // The writes are checked in the server's own map, which shows what was stored and not just what
  // was echoed.
  EXPECT_EQ(server.Map()->tab_bits[5], 1);
  EXPECT_EQ(server.Map()->tab_registers[10], 0xBEEF);
  EXPECT_EQ(server.Map()->tab_bits[20], 1);
  EXPECT_EQ(server.Map()->tab_bits[21], 0);
  EXPECT_EQ(server.Map()->tab_bits[22], 1);
  EXPECT_EQ(server.Map()->tab_registers[30], 0x1234);
  EXPECT_EQ(server.Map()->tab_registers[31], 0x5678);
  // Register 40 started at 140, or 0x8C: the AND mask keeps 0x80, the OR mask adds 0x05 where the
  // AND mask is 0, and the result is 0x85.
  EXPECT_EQ(server.Map()->tab_registers[40], (140 & 0x00F2) | (0x0025 & ~0x00F2));
  // Each request uses one transaction, the one answered by an exception included.
  EXPECT_EQ(client.TransactionId(), std::size(cases));
}

}  // namespace
}  // namespace nx::modbus
