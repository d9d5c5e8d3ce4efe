// The data slave paths: the commands of the network answered from an adapter's images (the
// reply of each function, exceptions for functions not served, counts past the limits, ranges
// past register 65535 and byte counts that do not match), function 16 writes going to the
// unsolicited devices once the driver has any, and the paths of both kinds reached through the
// stand-ins by commands of the test and by Modbus TCP clients (mbpoll, libmodbus) through the
// stand-in's bridge, staying up after every refused command.
#include "drivers/modbus/common/mbplus/slave_path.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/modbus/common/mbplus/tests/stand_in_folder.h"
#include "drivers/modbus/tests/sim/mbplus/slave_network.h"
#include "tests/support/command_run.h"

// libmodbus's header defines TRUE and FALSE; it comes after the project's.
#include <modbus/modbus.h>

namespace nx::mbplus::test {
namespace {

using enum Present;
using Bytes = std::vector<std::uint8_t>;
using nx::modbus::Table;

Bytes Serve(const Bytes& command, MbpAdapterImage& image, CMbpUnsolicitedTable* unsolicited = nullptr) {
  nx::modbus::ReplyPdu reply{};
  const std::size_t length = ServeSlaveCommand(command, image, unsolicited, reply);
  return {reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(length)};
}

TEST(SlaveCommandTest, CommandsAreAnsweredFromTheImages) {
  MbpAdapterImage image;
  // Coils 3, 5, 10 and 12 on; registers 0x1234 at 7 and 0xABCD at 8; input register 9 = 0x0102;
  // input 0 on.
  for (const std::uint32_t coil : {3u, 5u, 10u, 12u})
    image.Coils()[coil / 8] |= static_cast<std::uint8_t>(1 << (coil % 8));
  image.HoldingRegisters()[7] = 0x1234;
  image.HoldingRegisters()[8] = 0xABCD;
  image.InputRegisters()[9] = 0x0102;
  image.Inputs()[0] = 1;
  struct Case {
    const char* what;
    Bytes command;
    Bytes reply;
  };
  const Case cases[] = {
      // Coils 3..10 in the first byte (coil 3 in bit 0), 11..12 in bits 0 and 1 of the second.
      {"coils 3 to 12", {1, 0, 3, 0, 10}, {1, 2, 0b1000'0101, 0b10}},
      {"an input", {2, 0, 0, 0, 1}, {2, 1, 1}},
      {"holding registers", {3, 0, 7, 0, 2}, {3, 4, 0x12, 0x34, 0xAB, 0xCD}},
      {"an input register", {4, 0, 9, 0, 1}, {4, 2, 0x01, 0x02}},
      {"function 7", {7}, {0x87, 1}},
      {"mask writes are not served", {22, 0, 7, 0xFF, 0, 0, 0}, {0x96, 1}},
      {"nor diagnostics", {8, 0, 0, 0x12, 0x34}, {0x88, 1}},
      {"126 registers", {3, 0, 0, 0, 126}, {0x83, 3}},
      {"2001 coils", {1, 0, 0, 0x07, 0xD1}, {0x81, 3}},
      {"124 registers written", {16, 0, 0, 0, 124, 248}, {0x90, 3}},
      {"registers past 65535", {3, 0xFF, 0xFA, 0, 10}, {0x83, 2}},
      {"register 65535 itself", {3, 0xFF, 0xFF, 0, 1}, {3, 2, 0, 0}},
      {"coils past 65535", {1, 0xFF, 0xF0, 0, 17}, {0x81, 2}},
      {"a coil write past 65535", {15, 0xFF, 0xFF, 0, 2, 1, 3}, {0x8F, 2}},
      {"a coil value of 0x1234", {5, 0, 1, 0x12, 0x34}, {0x85, 3}},
      {"coils with a byte count too short", {15, 0, 0, 0, 10, 1, 0xFF}, {0x8F, 3}},
      {"registers with a byte count too short", {16, 0, 0, 0, 2, 2, 0, 1}, {0x90, 3}},
      {"a command cut short", {3, 0}, {0x83, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(Serve(c.command, image), c.reply) << c.what;
  EXPECT_EQ(image.HoldingRegisters()[0], 0) << "refused writes leave the images alone";
  EXPECT_TRUE(Serve({}, image).empty());
}

TEST(SlaveCommandTest, WritesChangeTheImagesAndEchoTheCommand) {
  MbpAdapterImage image;
  struct Case {
    Bytes command;
    std::uint8_t coilByte;  // coils 0..7 afterwards
  };
  // A function 5 value is read by its bytes: a high byte of 0xFF sets, a low byte of 0 clears.
  const Case coils[] = {{{5, 0, 2, 0xFF, 0x00}, 0b100},
                        {{5, 0, 3, 0xFF, 0x12}, 0b1100},
                        {{5, 0, 2, 0x00, 0x00}, 0b1000},
                        {{5, 0, 3, 0x12, 0x00}, 0},
                        {{15, 0, 1, 0, 3, 1, 0b101}, 0b1010}};
  for (const Case& c : coils) {
    const Bytes echo(c.command.begin(), c.command.begin() + 5);
    EXPECT_EQ(Serve(c.command, image), echo);
    EXPECT_EQ(image.Coils()[0], c.coilByte);
  }
  // Function 15 keeps the other coils of the bytes it touches.
  image.Coils()[1] = 0xFF;
  EXPECT_EQ(Serve({15, 0, 9, 0, 2, 1, 0b00}, image), (Bytes{15, 0, 9, 0, 2}));
  EXPECT_EQ(image.Coils()[1], 0b1111'1001);

  EXPECT_EQ(Serve({6, 0, 4, 0xBE, 0xEF}, image), (Bytes{6, 0, 4, 0xBE, 0xEF}));
  EXPECT_EQ(Serve({16, 0, 5, 0, 2, 4, 1, 2, 3, 4}, image), (Bytes{16, 0, 5, 0, 2}));
  EXPECT_EQ(image.HoldingRegisters()[4], 0xBEEF);
  EXPECT_EQ(image.HoldingRegisters()[5], 0x0102);
  EXPECT_EQ(image.HoldingRegisters()[6], 0x0304);
}

TEST(SlaveCommandTest, OnceUnsolicitedDevicesExistFunction16WritesReachThem) {
  MbpAdapterImage image;
  CMbpUnsolicitedTable table;
  const int device = table.FindOrAdd(u"U.1.2.3.4.5");
  ASSERT_GT(device, 0);
  // Eight registers from 20: the sender's routing 1..5, then three of data.
  const Bytes write{16, 0, 20, 0, 8, 16, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0xA0, 1, 0xA0, 2, 0xA0, 3};
  EXPECT_EQ(Serve(write, image, &table), (Bytes{16, 0, 20, 0, 8}));
  std::array<std::uint16_t, 3> stored{};
  ASSERT_TRUE(table.ReadImage(device, 20, stored));
  EXPECT_EQ(stored, (std::array<std::uint16_t, 3>{0xA001, 0xA002, 0xA003}));
  EXPECT_EQ(image.HoldingRegisters()[20], 0) << "the holding registers are left alone";

  // A routing no device has is answered as well, and dropped.
  Bytes stranger = write;
  stranger[16] = 9;
  EXPECT_EQ(Serve(stranger, image, &table), (Bytes{16, 0, 20, 0, 8}));
  EXPECT_EQ(image.HoldingRegisters()[25], 0);

  // Before any unsolicited device, the same write goes to the holding registers; function 6
  // always does.
  EXPECT_EQ(Serve(write, image), (Bytes{16, 0, 20, 0, 8}));
  EXPECT_EQ(image.HoldingRegisters()[20], 1);
  EXPECT_EQ(image.HoldingRegisters()[27], 0xA003);
  EXPECT_EQ(Serve({6, 0, 40, 0, 7}, image, &table), (Bytes{6, 0, 40, 0, 7}));
  EXPECT_EQ(image.HoldingRegisters()[40], 7);
}

TEST(SlaveCommandTest, ACommandsLengthIsWhatItsFieldsDeclareWithinWhatCame) {
  struct Case {
    Bytes received;
    std::size_t length;
  };
  const Case cases[] = {
      {{}, 0},
      {{3, 0, 1}, 3},
      {{3, 0, 1, 0, 2, 0xEE, 0xEE}, 5},
      {{16, 0, 1, 0, 1, 2, 0xAA, 0xBB, 0xEE}, 8},
      {{16, 0, 1, 0, 1, 200, 0xAA}, 7},
      {{15, 0, 1, 0, 3}, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(DeclaredCommandLength(c.received), c.length) << c.received.size();
}

// The paths of a layer whose first channel object exists, reached through the stand-in of the
// kind.
class SlavePathTest : public ::testing::TestWithParam<Libraries> {
 protected:
  void SetUp() override {
    const char* file = GetParam().mbx == Whole ? "peermbxx.edl" : "peernetx.edl";
    m_library = LoadLibrary(m_folder.Folder().Wide(file).c_str());
    ASSERT_NE(m_library, nullptr);
    m_send =
        reinterpret_cast<MbplusStandInSlaveCommandFunction>(GetProcAddress(m_library, "MbplusStandInSlaveCommand"));
    m_bridge =
        reinterpret_cast<MbplusStandInSlaveBridgeFunction>(GetProcAddress(m_library, "MbplusStandInSlaveBridge"));
    ASSERT_NE(m_send, nullptr);
    ASSERT_NE(m_bridge, nullptr);
    ASSERT_TRUE(m_layer.Start(m_folder.Path(), {}));
    ASSERT_EQ(m_layer.CreateChannel(nullptr, nullptr), 0);
  }
  void TearDown() override {
    m_layer.Stop();
    if (m_library != nullptr) FreeLibrary(m_library);
  }

  Bytes Send(int adapter, int path, const Bytes& command) {
    std::array<std::uint8_t, 260> reply{};
    const int length = m_send(adapter, path, command.data(), static_cast<int>(command.size()), reply.data(),
                              static_cast<int>(reply.size()), 3000);
    if (length < 0) return {};
    return {reply.begin(), reply.begin() + length};
  }

  StandInFolder m_folder{GetParam()};
  HMODULE m_library = nullptr;
  MbplusStandInSlaveCommandFunction m_send = nullptr;
  MbplusStandInSlaveBridgeFunction m_bridge = nullptr;
  CMbpLayer m_layer;
};

TEST_P(SlavePathTest, EveryPathOfEveryAdapterServesItsAdaptersImages) {
  for (int adapter = 0; adapter < CMbpLayer::kAdapters; ++adapter) {
    CMbpSlavePath* path = m_layer.GetSlavePath(adapter);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->Number(), 1);
    // Path 8 writes, path 1 reads what it wrote; another adapter's images are apart.
    EXPECT_EQ(Send(adapter, 8, {6, 0, 3, 0, static_cast<std::uint8_t>(adapter + 1)}),
              (Bytes{6, 0, 3, 0, static_cast<std::uint8_t>(adapter + 1)}));
    EXPECT_EQ(Send(adapter, 1, {3, 0, 3, 0, 1}), (Bytes{3, 2, 0, static_cast<std::uint8_t>(adapter + 1)}));
    std::lock_guard lock(path->Image().Lock());
    EXPECT_EQ(path->Image().HoldingRegisters()[3], adapter + 1);
  }
}

TEST_P(SlavePathTest, RefusedCommandsLeaveThePathUp) {
  const Bytes refused[] = {{3, 0xFF, 0xFF, 0, 2}, {3, 0, 0, 0, 200}, {65}, {16, 0, 0, 0, 1, 9, 1}};
  for (const Bytes& command : refused) {
    const Bytes reply = Send(0, 2, command);
    ASSERT_EQ(reply.size(), 2u);
    EXPECT_EQ(reply[0], command[0] | 0x80);
  }
  EXPECT_EQ(Send(0, 2, {4, 0, 0, 0, 1}), (Bytes{4, 2, 0, 0}));
}

TEST_P(SlavePathTest, UnsolicitedWritesReachTheirDeviceOnceOneExists) {
  const int device = m_layer.Unsolicited()->FindOrAdd(u"U.1.2.3.4.5");
  const Bytes write{16, 0, 0, 0, 6, 12, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0x77, 0x66};
  EXPECT_EQ(Send(1, 1, write), (Bytes{16, 0, 0, 0, 6}));
  {
    MbpAdapterImage& image = m_layer.GetSlavePath(1)->Image();
    std::lock_guard lock(image.Lock());
    EXPECT_EQ(image.HoldingRegisters()[0], 1) << "before the first unsolicited tag";
  }
  m_layer.StopImageWrites();
  EXPECT_EQ(Send(1, 1, write), (Bytes{16, 0, 0, 0, 6}));
  std::array<std::uint16_t, 1> stored{};
  ASSERT_TRUE(m_layer.Unsolicited()->ReadImage(device, 0, stored));
  EXPECT_EQ(stored[0], 0x7766);
}

using nx::test::CommandRun;
using nx::test::RunCommand;

TEST_P(SlavePathTest, MbpollReadsAndWritesTheImagesThroughTheBridge) {
  if (RunCommand("command -v mbpoll").status != 0) GTEST_SKIP() << "mbpoll is not installed";
  const int port = m_bridge(2, 3);
  ASSERT_GT(port, 0);
  const std::string mbpoll = "mbpoll -m tcp -p " + std::to_string(port) + " -a 1 -0 -1 -o 3 ";
  ASSERT_EQ(RunCommand(mbpoll + "-r 10 127.0.0.1 -- 7 8 9").status, 0);
  const CommandRun registers = RunCommand(mbpoll + "-r 10 -c 3 127.0.0.1");
  EXPECT_NE(registers.output.find("[10]: \t7"), std::string::npos) << registers.output;
  EXPECT_NE(registers.output.find("[12]: \t9"), std::string::npos) << registers.output;
  ASSERT_EQ(RunCommand(mbpoll + "-t 0 -r 4 127.0.0.1 -- 1 0 1").status, 0);
  const CommandRun coils = RunCommand(mbpoll + "-t 0 -r 4 -c 3 127.0.0.1");
  EXPECT_NE(coils.output.find("[4]: \t1"), std::string::npos) << coils.output;
  EXPECT_NE(coils.output.find("[5]: \t0"), std::string::npos) << coils.output;
  EXPECT_NE(coils.output.find("[6]: \t1"), std::string::npos) << coils.output;
  // A read past register 65535 gets an exception and the path stays up.
  EXPECT_NE(RunCommand(mbpoll + "-r 65530 -c 10 127.0.0.1").status, 0);
  EXPECT_EQ(RunCommand(mbpoll + "-r 10 127.0.0.1").status, 0);
}

TEST_P(SlavePathTest, LibmodbusReadsAndWritesTheImagesThroughTheBridge) {
  const int port = m_bridge(3, 1);
  ASSERT_GT(port, 0);
  std::unique_ptr<modbus_t, void (*)(modbus_t*)> master(modbus_new_tcp("127.0.0.1", port), modbus_free);
  ASSERT_NE(master, nullptr);
  ASSERT_EQ(modbus_connect(master.get()), 0);
  modbus_set_response_timeout(master.get(), 3, 0);
  modbus_set_slave(master.get(), 1);
  const std::array<std::uint16_t, 3> values{0x1111, 0x2222, 0x3333};
  EXPECT_EQ(modbus_write_registers(master.get(), 100, 3, values.data()), 3);
  std::array<std::uint16_t, 3> read{};
  EXPECT_EQ(modbus_read_registers(master.get(), 100, 3, read.data()), 3);
  EXPECT_EQ(read, values);
  const std::array<std::uint8_t, 4> bits{1, 1, 0, 1};
  EXPECT_EQ(modbus_write_bits(master.get(), 20, 4, bits.data()), 4);
  std::array<std::uint8_t, 4> bitsRead{};
  EXPECT_EQ(modbus_read_bits(master.get(), 20, 4, bitsRead.data()), 4);
  EXPECT_EQ(bitsRead, bits);
  // The protocol's limits and the tables' end, then a read that still works.
  // (libmodbus refuses to ask for more than 125 registers itself: the request goes raw.)
  const std::array<std::uint8_t, 6> tooMany{1, 3, 0, 0, 0, 126};
  ASSERT_GT(modbus_send_raw_request(master.get(), tooMany.data(), static_cast<int>(tooMany.size())), 0);
  std::array<std::uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> confirmation{};
  ASSERT_EQ(modbus_receive_confirmation(master.get(), confirmation.data()), 9);
  EXPECT_EQ(confirmation[7], 0x83);
  EXPECT_EQ(confirmation[8], 3);
  std::array<std::uint16_t, 2> many{};
  EXPECT_EQ(modbus_read_input_registers(master.get(), 65535, 2, many.data()), -1);
  EXPECT_EQ(errno, EMBXILADD);
  EXPECT_EQ(modbus_read_registers(master.get(), 100, 1, read.data()), 1);
  EXPECT_EQ(read[0], 0x1111);
  modbus_close(master.get());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SlavePathTest, ::testing::Values(Libraries{.mbx = Whole}, Libraries{.net = Whole}),
                         [](const auto& info) { return info.param.mbx == Whole ? "Mailbox" : "Netlib"; });

}  // namespace
}  // namespace nx::mbplus::test
