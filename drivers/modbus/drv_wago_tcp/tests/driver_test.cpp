// The driver in the test host against libmodbus's TCP server in a private network namespace
// (its map large enough for the coupler's output image at 512), and against a scripted
// device for what libmodbus does not do: silence, exceptions other than 2, wrong lengths.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/tables/record_fields.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/test_host/tick_runs.h"
#include "platform/files/memory_file.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/peers/net_namespace.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/modbus/scripted_mbap_peer.h"
#include "tests/sim/sockets.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::wago {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using driver_test::TagReport;
using modbus::test::AnswerWith;
using modbus::test::Bytes;
using modbus::test::Replies;
using modbus::test::ScriptedMbapPeer;
using tables::records::Write;

// The tests also use ports just above this one: kPort + 1 for a second server and kPort + 7 for a
// connect that must be refused.
constexpr int kPort = 15020;
// The device's ID is its IP address, so it has to be the address the libmodbus server listens on.
constexpr const char16_t* kDeviceId = u"10.77.0.2";

// A device's settings record as a project stores it.
struct Record {
  std::int32_t port = kPort;
  // One size stands for all four block sizes in the record.
  std::int32_t blocks = 32;
  bool oneBased = true;
  bool firstWordLow = true;
  bool maskWrites = false;
  std::vector<std::pair<int, int>> modules;  // slot, catalogue index
};

// Builds the stored form by hand and loads it as a project would. It also works on a running
// driver, which then takes over the port.
void LoadRecord(CCustomProp* prop, const Record& r) {
  ASSERT_NE(prop, nullptr);
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 2);
  for (int i = 0; i < 4; ++i) Write<std::int32_t>(&file, r.blocks);
  for (const bool flag : {r.oneBased, r.firstWordLow, r.maskWrites}) Write<BYTE>(&file, flag ? 1 : 0);
  Write<std::int32_t>(&file, static_cast<std::int32_t>(r.modules.size()));
  for (const auto& [slot, index] : r.modules) {
    Write<std::int32_t>(&file, slot);
    Write<std::int32_t>(&file, index);
    // Sixteen bytes: two 16-bit fields, eight one-byte counts and the first of four 32-bit fields.
    // With slot, index and the three values below, a module comes to 36 bytes.
    for (int i = 0; i < 4; ++i) Write<std::int32_t>(&file, 0);  // refilled from the catalogue
    Write<std::int32_t>(&file, DATATYPE_WORD);                  // a serial module's value types
    Write<std::int32_t>(&file, DATATYPE_WORD);
    Write<std::int32_t>(&file, 0);
  }
  Write<std::int32_t>(&file, r.port);
  file.SeekToBegin();
  prop->Load(&file);
}

Record OnPort(std::int32_t port) {
  Record record;
  record.port = port;
  return record;
}

// Host, channel and device for one test, made by StartDriver, which a test calls once its peer, if
// it has one, is listening. The host is declared after the registry, so it is destroyed first,
// while the registry values still exist.
class WagoDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    // A skip in SetUp keeps the test body from running, so a system that denies the namespace
    // reports skipped tests and not failures.
    if (!modbus_tcp::test::EnterPrivateNetwork(reason)) GTEST_SKIP() << "no private network namespace: " << reason;
  }

  // The driver with one channel and one device at `id` with `record`.
  void StartDriver(const Record& record, const char16_t* id = kDeviceId, bool presetSingle = false) {
    // Goes into the registry before the host loads the driver module, so the value is in place
    // whenever the driver reads it.
    registry_.SetDriverDword(u"WAGO Ethernet", u"UsePresetSingle", presetSingle ? 1 : 0);
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"750-842", 1);
    device_->SetStringId(id);
    // Short limits keep the failing cases quick: a silent device costs 2 x 300 ms, an unanswered
    // connect 1 s.
    device_->requestTimeoutMs = 300;
    device_->attempts = 2;
    device_->connectTimeoutS = 1;
    // Loaded before the start, so the first connection already goes to the test's port.
    LoadRecord(device_->CustomProp(), record);
    ASSERT_TRUE(host_->Start());
    host_->StartChannel(*channel_);
  }

  // The address doubles as the tag's name. The tag is added to the driver before its scan starts,
  // and it stays on scan for the rest of the test.
  FakeTag& Scan(const WCHAR* address, DATATYPE type, DWORD scanRateMs = 50) {
    FakeTag& tag = device_->AddTag(address, address, type, scanRateMs);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  // Waits for a report of this tag that matches; the overload below waits for a condition of any
  // kind. Both keep the host running meanwhile and return whether it came within the limit.
  bool RunUntil(FakeTag& tag, const std::function<bool(const TagReport&)>& match,
                std::chrono::milliseconds limit = 3s) {
    return driver_test::RunUntil(*host_, tag, match, limit);
  }
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    return driver_test::RunUntil(*host_, done, limit);
  }
  // Hides the record-writing Write of the same name inside the fixture, so in a test body Write
  // sends a value through the driver.
  bool Write(FakeTag& tag, double value) { return driver_test::WriteAndRun(*host_, tag, value); }
  bool Logged(std::u16string_view text) const { return driver_test::CountLogged(*host_, text) > 0; }
  int CountLogged(std::u16string_view text) const { return driver_test::CountLogged(*host_, text); }

  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
};

// Sized for the tests: coil 512 and holding register 1499 exist, while input register 2000 does
// not.
constexpr modbus::test::MapSizes kCouplerMap{
    .coils = 1024, .inputs = 64, .holdingRegisters = 2048, .inputRegisters = 100};

// Holding register i holds 1000 + i, input register i 100 + i; output coil 512 is on (the
// image of coil 0), input 1 is on.
void FillCoupler(modbus_mapping_t& map) {
  for (int i = 0; i < 2048; ++i) map.tab_registers[i] = static_cast<std::uint16_t>(1000 + i);
  for (int i = 0; i < 100; ++i) map.tab_input_registers[i] = static_cast<std::uint16_t>(100 + i);
  // Replaces the loop's 105 with two different bytes, so that reading the wrong half of the
  // register shows. It has to come after the loop.
  map.tab_input_registers[5] = 0x12AB;
  map.tab_bits[512] = 1;
  map.tab_input_bits[1] = 1;
}

TEST_F(WagoDriverTest, ReadsReachTheOutputImageOverOneConnection) {
  modbus::test::LibmodbusTcpServer server(modbus_tcp::test::kPeerAddressText, kPort, FillCoupler, kCouplerMap);
  ASSERT_TRUE(server.Listening());
  StartDriver({});
  struct Case {
    const char16_t* address;
    DATATYPE type;
    double value;
  };
  // FillCoupler's values show which register was really read: 1000 + 512 = 1512 for 400001. The
  // DWord at 400003 joins registers 514 and 515, hence 1515 x 65536 + 1514. A boolean that is on
  // is reported as -1.
  const Case cases[] = {
      {u"400001", DATATYPE_WORD, 1512},   // holding register 0, read at 512
      {u"400002", DATATYPE_WORD, 1513},   // 513
      {u"401100", DATATYPE_WORD, 2099},   // 1099: above 1024, read where it is
      {u"000001", DATATYPE_BOOLEAN, -1},  // output coil 0, read at 512
      {u"100002", DATATYPE_BOOLEAN, -1},  // input 1: inputs have no offset
      {u"300003", DATATYPE_WORD, 102},   {u"300006L", DATATYPE_BYTE, 0xAB},
      {u"300006H", DATATYPE_BYTE, 0x12}, {u"400003", DATATYPE_DWORD, 1515.0 * 65536 + 1514},  // first word low
  };
  // Tags of earlier cases stay on scan, so later ones are read alongside them and the connection
  // count at the end covers them all.
  for (const Case& c : cases) {
    FakeTag& tag = Scan(c.address, c.type);
    EXPECT_TRUE(RunUntil(tag, [&](const TagReport& r) { return r.good && r.number == c.value; }))
        << std::string(c.address, c.address + std::char_traits<char16_t>::length(c.address));
  }
  EXPECT_EQ(server.Accepted(), 1) << "every request goes over one connection";
}

// Low outputs are read 512 higher but written where they are addressed: 400011 must land in
// register 10, not 522. The results are checked in the server's map and not through the tags,
// because this server does not copy a written register to its image.
TEST_F(WagoDriverTest, WritesGoWhereTheyAreAddressed) {
  modbus::test::LibmodbusTcpServer server(modbus_tcp::test::kPeerAddressText, kPort, FillCoupler, kCouplerMap);
  ASSERT_TRUE(server.Listening());
  Record record;
  record.maskWrites = true;
  // With single presets on, the word fits function 6; the DWord still needs 16, and mask writes
  // send the bit with 22.
  StartDriver(record, kDeviceId, true);
  FakeTag& word = Scan(u"400011", DATATYPE_WORD);
  FakeTag& dword = Scan(u"400021", DATATYPE_DWORD);
  FakeTag& bit = Scan(u"400031.3", DATATYPE_BOOLEAN);
  FakeTag& coil = Scan(u"000005", DATATYPE_BOOLEAN);
  EXPECT_TRUE(Write(word, 0xBEEF));
  EXPECT_TRUE(Write(dword, 0x11223344));
  EXPECT_TRUE(Write(bit, 1));
  EXPECT_TRUE(Write(coil, 1));
  modbus_mapping_t& map = *server.Map();
  EXPECT_EQ(map.tab_registers[10], 0xBEEF);
  EXPECT_EQ(map.tab_registers[20], 0x3344) << "the low word first";
  EXPECT_EQ(map.tab_registers[21], 0x1122);
  // 1030 is 0x0406 with bit 3 clear, so the register must end as 0x040E with its other bits as
  // they were.
  EXPECT_EQ(map.tab_registers[30], (1030 & ~0x0008) | 0x0008) << "a mask write sets the bit alone";
  EXPECT_EQ(map.tab_bits[4], 1);
}

// 401500 is register 1499, above the range that is read 512 higher, so the read before the write
// and the write itself reach the same register.
TEST_F(WagoDriverTest, BitWritesWithoutMaskWritesReadTheRegisterFirst) {
  modbus::test::LibmodbusTcpServer server(modbus_tcp::test::kPeerAddressText, kPort, FillCoupler, kCouplerMap);
  ASSERT_TRUE(server.Listening());
  StartDriver({});
  // Added but not put on scan, so no earlier scan supplies the register's other bits.
  FakeTag& bit = device_->AddTag(u"bit", u"401500.0", DATATYPE_BOOLEAN, 50);
  ASSERT_TRUE(host_->AddTag(bit));
  // Changed after the start and before the write: the expected 0x0F01 keeps the high bits, which
  // the driver can only know by reading them.
  server.Map()->tab_registers[1499] = 0x0F00;
  EXPECT_TRUE(Write(bit, 1));
  EXPECT_EQ(server.Map()->tab_registers[1499], 0x0F01);
}

// Input register 0 tells the servers apart, 100 on the first and 7 on the second. The tag stays on
// scan throughout, so a running device has to take up the new port.
TEST_F(WagoDriverTest, AnotherPortReconnects) {
  modbus::test::LibmodbusTcpServer first(modbus_tcp::test::kPeerAddressText, kPort, FillCoupler, kCouplerMap);
  modbus::test::LibmodbusTcpServer second(modbus_tcp::test::kPeerAddressText, kPort + 1,
                                          [](modbus_mapping_t& map) { map.tab_input_registers[0] = 7; });
  ASSERT_TRUE(first.Listening() && second.Listening());
  StartDriver({});
  FakeTag& tag = Scan(u"300001", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil(tag, [](const TagReport& r) { return r.good && r.number == 100; }));
  LoadRecord(device_->CustomProp(), OnPort(kPort + 1));
  EXPECT_TRUE(RunUntil(tag, [](const TagReport& r) { return r.good && r.number == 7; }));
  EXPECT_EQ(second.Accepted(), 1);
}

// 302001 is input register 2000, which libmodbus itself answers with exception 2. The logged range
// is that of the single tag: a full block of 32 would begin at register 1984, or 301985.
TEST_F(WagoDriverTest, IllegalAddressLogs2501AndDeactivatesTheBlock) {
  modbus::test::LibmodbusTcpServer server(modbus_tcp::test::kPeerAddressText, kPort, FillCoupler, kCouplerMap);
  ASSERT_TRUE(server.Listening());
  StartDriver({});
  Scan(u"302001", DATATYPE_WORD);  // the map has 100 input registers
  EXPECT_TRUE(RunUntil([&] { return Logged(u"Bad address in block [302001 to 302001] on device"); }));
}

TEST_F(WagoDriverTest, RefusedConnectFailsWithinItsTimeout) {
  StartDriver(OnPort(kPort + 7));  // nothing listens there
  Scan(u"300001", DATATYPE_WORD);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(RunUntil([&] { return device_->GetErrorState(); }));
  // Two attempts that waited out the connect timeout of 1 s would take 2 s. RunUntil allows 3 s,
  // so such a wait would show here and not there.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "two refused connects";
}

TEST_F(WagoDriverTest, LargestModuleListGeneratesItsTagsInOnePass) {
  Record record;
  for (int slot = 0; slot < 64; ++slot) record.modules.emplace_back(slot, 99);  // 750-631
  StartDriver(record);
  // The test does not ask for generation: loading a record that holds modules is enough to request
  // it.
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() >= 1; }));
  const driver_test::GeneratedTags generated = channel_->generatedTags.Events()[0];
  EXPECT_FALSE(generated.failed);
  // Each: status bits, three counters, control bits, three outputs; four registers each way.
  ASSERT_EQ(generated.addresses.size(), 64u * 22);
  // Generated addresses go without leading zeros: 31.0 is bit 0 of input register 1. Eight status
  // bits come first, then the counters in registers 2 to 4, which puts 34 at index 10. The last
  // output register is 64 x 4 = 256.
  EXPECT_EQ(generated.addresses.front(), u"31.0");
  EXPECT_EQ(generated.addresses[10], u"34");
  EXPECT_EQ(generated.addresses.back(), u"4256");
  EXPECT_EQ(channel_->generatedTags.Count(), 1u) << "generated once, not again on each tick";
}

// The scripted device on loopback: silence, exception 4 and a wrong length.
// The coupler simulated through every fault of the plan, one case after another: no tag
// reports a wrong value with good quality, and once the coupler behaves again the driver reads
// it again.
TEST_F(WagoDriverTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  modbus::test::CountingMbapSlave coupler(512);  // holding registers 0 and 1, read at 512
  sim::Simulator simulator(coupler);
  sim::TcpServer server(simulator, net::kLoopbackAddress);
  ASSERT_TRUE(server.Listening());
  // The port comes from the server, so the server has to exist before the driver is configured.
  StartDriver(OnPort(server.Port()), u"127.0.0.1");
  FakeTag& value = Scan(u"400001", DATATYPE_WORD);
  FakeTag& counter = Scan(u"400002", DATATYPE_WORD);
  // The cases wait through the fixture's RunUntil, so waiting for a condition also keeps the
  // driver running.
  sim::RunFaultCases({.simulator = simulator,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { coupler.SetValue(v); },
                      .run = [&](const std::function<bool()>& done,
                                 std::chrono::milliseconds limit) { return RunUntil(done, limit); }},
                     modbus::test::MbapFaultCases());
}

class WagoScriptedTest : public WagoDriverTest {
 protected:
  void StartAgainst(ScriptedMbapPeer& peer) {
    StartDriver(OnPort(peer.Endpoint().port), u"127.0.0.1");
    // Raises the 2 that StartDriver set; no tag is on scan yet, so the first request already
    // counts by it.
    device_->attempts = 3;
  }
};

TEST_F(WagoScriptedTest, SilentDeviceIsAskedAsOftenAsItsAttempts) {
  // The peer takes the request and returns no reply, so each attempt ends by the request timeout
  // and not by a failed connect.
  ScriptedMbapPeer peer(net::Protocol::Tcp, [](const Bytes&) { return Replies{}; });
  StartAgainst(peer);
  Scan(u"300001", DATATYPE_WORD, 600000);  // asked once in the test's time
  EXPECT_TRUE(RunUntil([&] { return device_->GetErrorState(); }, 5s));
  // Three attempts of 300 ms fit well into the 5 s above, and the ten-minute scan rate keeps a
  // second scan from adding requests.
  EXPECT_EQ(peer.requests.Count(), 3u);
  // Byte 6 is the last of the MBAP header and holds the unit ID, 1 for 127.0.0.1.
  EXPECT_EQ(peer.requests.Events()[0][6], 1) << "the unit ID is the last part of the device's address";
  EXPECT_TRUE(RunUntil([&] { return Logged(u"is not responding"); }));
}

TEST_F(WagoScriptedTest, ExceptionsAreLoggedOnceUntilAGoodReply) {
  // Atomic so that the peer's handler can read it while the test changes it.
  std::atomic<int> mode{0};  // 0 exception 4, 1 good, 2 byte count wrong
  ScriptedMbapPeer peer(net::Protocol::Tcp, [&](const Bytes& request) {
    // Read once, so a reply is built for one mode even if the test switches meanwhile.
    const int m = mode.load();
    // 0x84 is function 4 with the exception bit 0x80 set.
    if (m == 0) return Replies{AnswerWith(request, {0x84, 0x04})};
    // Seven header bytes come first, then the function at 7, the start address at 8 and 9 and the
    // register count at 10 and 11. Byte 11 is the count's low byte; one register gives 2 data
    // bytes.
    const std::uint8_t count = request[11] * 2;
    Bytes pdu{0x04, static_cast<std::uint8_t>(m == 1 ? count : count + 2)};
    // The data grows with the wrong count, so in mode 2 the reply is complete in itself, with 4
    // data bytes, and only disagrees with the one register asked for. The fill is zeros, the value
    // expected in mode 1.
    pdu.resize(2 + pdu[1]);
    return Replies{AnswerWith(request, pdu)};
  });
  StartAgainst(peer);
  FakeTag& tag = Scan(u"300001", DATATYPE_WORD);
  // With three attempts, a fourth request cannot belong to the first scan, so the single log entry
  // has outlasted at least one repeat.
  EXPECT_TRUE(RunUntil([&] { return peer.requests.Count() >= 4; }));
  const std::u16string exception = u"block request [300001 to 300001] responded with exception 4";
  EXPECT_EQ(CountLogged(exception), 1);
  mode = 1;
  EXPECT_TRUE(RunUntil(tag, [](const TagReport& r) { return r.good && r.number == 0; }));
  mode = 0;
  EXPECT_TRUE(RunUntil([&] { return CountLogged(exception) == 2; })) << "reported again after a good reply";
  // A wrong length has its own message, so it is logged without a good reply after the exceptions.
  mode = 2;
  EXPECT_TRUE(RunUntil([&] { return Logged(u"Bad received length [300001 to 300001] on device"); }));
}

}  // namespace
}  // namespace nx::wago
