// Third-party Modbus masters against the driver's server on a free high port of 127.0.0.1:
// the mbpoll command and a libmodbus client.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "drivers/modbus/drv_modbus_tcp/slave/slave_server.h"
#include "drivers/modbus/drv_modbus_tcp/slave/tests/slave_test_support.h"
#include "platform/win/clock.h"
#include "tests/support/command_run.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::modbus_slave {
namespace {

using nx::test::CommandRun;
using nx::test::RunCommand;

// The server's handler uses the data of the fixture base. Members are destroyed before bases, so
// the server goes before that data does.
class PeerMastersTest : public ::testing::Test, protected testing::SlaveFixture {
 protected:
  // Port 0 lets the system pick a free port, so the tests ask server.Port() for the number once
  // the server has started.
  void SetUp() override { ASSERT_TRUE(server.Start(net::Protocol::Tcp, 0)); }

  // The option -0 makes references count from 0, so -r 10 means address 10 on the wire and not 9.
  // The option -1 polls once; without it a read would repeat and the command would not end.
  CommandRun Mbpoll(const std::string& arguments) {
    return RunCommand("mbpoll -m tcp -p " + std::to_string(server.Port()) + " -a 1 -0 -1 " + arguments);
  }

  // No unit is marked as in use here, so the requests for unit 1 are served from unit 0's map.
  SlaveServer server{
      [this](std::span<const std::uint8_t> request, std::uint32_t peer, std::uint8_t unit, modbus::ReplyPdu& reply) {
        return HandleRequest(data, request, peer, unit, GetTickCount(), reply);
      }};
};

TEST_F(PeerMastersTest, MbpollWritesAndReadsRegistersAndCoils) {
  if (RunCommand("command -v mbpoll").status != 0) GTEST_SKIP() << "mbpoll is not installed";
  // Without -t mbpoll uses holding registers. The values after the double dash go to registers 10,
  // 11 and 12.
  ASSERT_EQ(Mbpoll("-r 10 127.0.0.1 -- 7 8 9").status, 0);
  const CommandRun registers = Mbpoll("-r 10 -c 3 127.0.0.1");
  EXPECT_NE(registers.output.find("[10]: \t7"), std::string::npos) << registers.output;
  EXPECT_NE(registers.output.find("[12]: \t9"), std::string::npos) << registers.output;

  ASSERT_EQ(Mbpoll("-t 0 -r 4 127.0.0.1 -- 1 0 1").status, 0);
  const CommandRun coils = Mbpoll("-t 0 -r 4 -c 3 127.0.0.1");
  EXPECT_NE(coils.output.find("[4]: \t1"), std::string::npos) << coils.output;
  EXPECT_NE(coils.output.find("[5]: \t0"), std::string::npos) << coils.output;
  EXPECT_NE(coils.output.find("[6]: \t1"), std::string::npos) << coils.output;

  // Type 3 reads input registers. The writes above went to holding registers and coils, so these
  // must still read 0.
  const CommandRun inputs = Mbpoll("-t 3 -r 0 -c 2 127.0.0.1");
  EXPECT_EQ(inputs.status, 0) << inputs.output;
  EXPECT_NE(inputs.output.find("[1]: \t0"), std::string::npos) << inputs.output;
}

// Owns a libmodbus context and its connection. The destructor's body closes the connection before
// the unique_ptr member frees the context, and a context that never connected is freed without a
// close.
class LibmodbusMaster {
 public:
  explicit LibmodbusMaster(std::uint16_t port) : m_context(modbus_new_tcp("127.0.0.1", port), modbus_free) {
    if (m_context && modbus_connect(m_context.get()) == 0) m_connected = true;
  }
  ~LibmodbusMaster() {
    if (m_connected) modbus_close(m_context.get());
  }
  bool Connected() const { return m_connected; }
  modbus_t* Get() { return m_context.get(); }

  // Sends a raw request PDU to unit 1 and returns the reply PDU (empty when none came).
  std::vector<std::uint8_t> Raw(std::initializer_list<std::uint8_t> pdu) {
    // The first byte is the unit, 1, and the PDU follows it. libmodbus puts the rest of the MBAP
    // header in front when it sends.
    std::array<std::uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> request{1};
    std::copy(pdu.begin(), pdu.end(), request.begin() + 1);
    if (modbus_send_raw_request(m_context.get(), request.data(), static_cast<int>(pdu.size() + 1)) < 0) return {};
    std::array<std::uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> reply{};
    // The length covers the whole frame, so the 7 header bytes are cut off. An error gives -1,
    // which the same comparison turns into an empty reply.
    const int length = modbus_receive_confirmation(m_context.get(), reply.data());
    constexpr int kMbapHeader = 7;
    if (length <= kMbapHeader) return {};
    return {reply.begin() + kMbapHeader, reply.begin() + length};
  }

 private:
  std::unique_ptr<modbus_t, void (*)(modbus_t*)> m_context;
  bool m_connected = false;
};

TEST_F(PeerMastersTest, LibmodbusReadsWritesAndMeetsTheLimits) {
  LibmodbusMaster master(server.Port());
  ASSERT_TRUE(master.Connected());
  // Sets the unit for the calls made through the libmodbus API; Raw carries its own unit byte.
  modbus_set_slave(master.Get(), 1);

  const std::array<std::uint16_t, 3> values{0x1111, 0x2222, 0x3333};
  ASSERT_EQ(modbus_write_registers(master.Get(), 100, 3, values.data()), 3);
  std::array<std::uint16_t, 3> read{};
  ASSERT_EQ(modbus_read_registers(master.Get(), 100, 3, read.data()), 3);
  EXPECT_EQ(read, values);

  const std::array<std::uint8_t, 4> bits{1, 1, 0, 1};
  ASSERT_EQ(modbus_write_bits(master.Get(), 20, 4, bits.data()), 4);
  std::array<std::uint8_t, 4> bitsRead{};
  ASSERT_EQ(modbus_read_bits(master.Get(), 20, 4, bitsRead.data()), 4);
  EXPECT_EQ(bitsRead, bits);

  ASSERT_EQ(modbus_write_register(master.Get(), 5, 0x3456), 1);
  // The result is (0x3456 AND 0xFF00) OR (0x0012 AND NOT 0xFF00), which is 0x3400 OR 0x0012 =
  // 0x3412.
  ASSERT_EQ(modbus_mask_write_register(master.Get(), 5, 0xFF00, 0x0012), 1);
  std::uint16_t masked = 0;
  ASSERT_EQ(modbus_read_registers(master.Get(), 5, 1, &masked), 1);
  EXPECT_EQ(masked, 0x3412);

  using Pdu = std::vector<std::uint8_t>;
  // Sent raw because libmodbus itself refuses to ask for more than 125 registers. In an exception
  // reply the function code has its top bit set: 0x03 becomes 0x83 and 0x17 becomes 0x97.
  EXPECT_EQ(master.Raw({0x03, 0x00, 0x00, 0x00, 126}), (Pdu{0x83, 0x02})) << "126 registers";
  EXPECT_EQ(master.Raw({0x17, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x01}), (Pdu{0x97, 0x01}));
}

// 124 registers make a PDU of 254 bytes, one more than libmodbus sends: pymodbus's client
// writes them.
TEST_F(PeerMastersTest, PymodbusWritesTheLargestRegisterBlock) {
  // The shell gets the script inside double quotes, so the Python code must use single quotes
  // only. The port arrives as sys.argv[1].
  const std::string script =
      "import sys\n"
      "from pymodbus.client import ModbusTcpClient\n"
      "c = ModbusTcpClient('127.0.0.1', port=int(sys.argv[1]))\n"
      "assert c.connect()\n"
      "print('write', not c.write_registers(0, list(range(124)), slave=1).isError())\n"
      "print('read', c.read_holding_registers(121, 3, slave=1).registers)\n"
      "r = c.read_holding_registers(0, 126, slave=1)\n"
      "print('refused', r.isError(), getattr(r, 'exception_code', None))\n";
  const CommandRun run = RunCommand("/usr/bin/python3 -c \"" + script + "\" " + std::to_string(server.Port()));
  if (run.output.find("No module named") != std::string::npos) GTEST_SKIP() << "pymodbus is not installed";
  EXPECT_NE(run.output.find("write True"), std::string::npos) << run.output;
  // Register n was written with the value n, so 121 to 123 prove that the last three of the 124
  // registers arrived.
  EXPECT_NE(run.output.find("read [121, 122, 123]"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("refused True 2"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace nx::modbus_slave
