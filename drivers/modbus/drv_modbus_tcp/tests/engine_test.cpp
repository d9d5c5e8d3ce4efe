// The driver in the test host against libmodbus's TCP server: reads and writes of every data
// type, a bit written through its register, several sockets per device sharing the channel's
// requests, block members after their
// block failed, a refused connect, and a device that falls silent beside one that answers (its
// event naming where its requests went).
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "drivers/modbus/drv_modbus_tcp/tests/driver_fixture.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/sim/peer.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::modbus_tcp::test {
namespace {

using driver_test::FakeTag;
using driver_test::TagReport;

// Holding register i holds 100 + i; coil 3 is on.
void FillMap(modbus_mapping_t& map) {
  for (int i = 0; i < 100; ++i) map.tab_registers[i] = static_cast<std::uint16_t>(100 + i);
  map.tab_bits[3] = 1;
}

using TcpEngineTest = TcpDriverTest;

TEST_F(TcpEngineTest, ReadsEveryRegisterTypeAndCoils) {
  modbus::test::LibmodbusTcpServer server(kPeerAddressText, kPeerPort, FillMap);
  ASSERT_TRUE(server.Listening());
  // Registers 10 and 11 hold a float of 1.5 with the first word low (the default order).
  float value = 1.5f;
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  server.Map()->tab_registers[10] = static_cast<std::uint16_t>(bits & 0xFFFF);
  server.Map()->tab_registers[11] = static_cast<std::uint16_t>(bits >> 16);

  FakeTag& word = Scan(u"400003", DATATYPE_WORD);
  FakeTag& real = Scan(u"400011", DATATYPE_FLOAT);
  FakeTag& coil = Scan(u"000004", DATATYPE_BOOLEAN);
  FakeTag& bit = Scan(u"400002.0", DATATYPE_BOOLEAN);  // register 1 holds 101: bit 0 set
  FakeTag& dword = Scan(u"400005", DATATYPE_DWORD);    // 104, 105: first word low

  EXPECT_TRUE(RunUntil(word, [](const TagReport& r) { return r.good && r.number == 102; }));
  EXPECT_TRUE(RunUntil(real, [](const TagReport& r) { return r.good && r.number == 1.5; }));
  EXPECT_TRUE(RunUntil(coil, [](const TagReport& r) { return r.good && r.number != 0; }));
  EXPECT_TRUE(RunUntil(bit, [](const TagReport& r) { return r.good && r.number != 0; }));
  EXPECT_TRUE(RunUntil(dword, [](const TagReport& r) { return r.good && r.number == 105.0 * 65536 + 104; }));
}

TEST_F(TcpEngineTest, EveryDataTypeWrittenReadsBack) {
  // Nothing here is about time-outs: a reply that a loaded machine holds back longer than the
  // fixture's 500 ms, twice, must not fail a write.
  device_->requestTimeoutMs = 5000;
  modbus::test::LibmodbusTcpServer server(kPeerAddressText, kPeerPort, FillMap);
  ASSERT_TRUE(server.Listening());
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    double value;
  };
  const Case kCases[] = {
      {u"400021", DATATYPE_SHORT, -1234},   {u"400022", DATATYPE_WORD, 54321},
      {u"400023", DATATYPE_LONG, -7000000}, {u"400025", DATATYPE_DWORD, 3000000000.0},
      {u"400027", DATATYPE_FLOAT, -2.5},    {u"400029", DATATYPE_DOUBLE, 1234.0625},
      {u"400033", DATATYPE_BCD, 1234},      {u"400034", DATATYPE_LBCD, 12345678},
      {u"400036.3", DATATYPE_BOOLEAN, 1},   {u"000020", DATATYPE_BOOLEAN, 1},
      {u"000021#4", DATATYPE_WORD, 9},
  };
  for (const Case& c : kCases) {
    const std::string label(c.address, c.address + std::char_traits<char16_t>::length(c.address));
    FakeTag& tag = Scan(c.address, c.type);
    EXPECT_TRUE(Write(tag, Number(c.value))) << label;
    // Booleans read as VARIANT_TRUE.
    const double want = c.type == DATATYPE_BOOLEAN && c.value != 0 ? -1 : c.value;
    EXPECT_TRUE(RunUntil(tag, [&](const TagReport& r) { return r.good && r.number == want; })) << label;
  }
  EXPECT_EQ(server.Map()->tab_registers[35], 135 | 0x08) << "a bit write leaves the other bits";
  EXPECT_EQ(server.Map()->tab_bits[20] + server.Map()->tab_bits[23], 2) << "coil group 9 = coils 21 and 24";

  FakeTag& text = Scan(u"400041.6H", DATATYPE_STRING);
  VARIANT hello;
  VariantInit(&hello);
  hello.vt = VT_BSTR;
  hello.bstrVal = SysAllocString(u"HELLO");
  EXPECT_TRUE(Write(text, hello));
  VariantClear(&hello);
  EXPECT_EQ(server.Map()->tab_registers[40], 'H' << 8 | 'E');
  EXPECT_EQ(server.Map()->tab_registers[42], 'O' << 8);
}

// Without mask writes a bit is written through its whole register, which is read first: the
// other bits stay, and a device that refuses the read fails the write at once.
TEST_F(TcpEngineTest, ABitWrittenThroughItsRegisterReadsItFirst) {
  LoadSettings(device_->CustomProp(),
               u"<Communications><Port>15020</Port></Communications>"
               u"<Settings><HoldingRegisterBitMaskWrites>false</HoldingRegisterBitMaskWrites>"
               u"</Settings>");
  device_->requestTimeoutMs = 5000;
  modbus::test::LibmodbusTcpServer server(kPeerAddressText, kPeerPort, FillMap);
  ASSERT_TRUE(server.Listening());
  FakeTag& bit = Scan(u"400011.4", DATATYPE_BOOLEAN);
  EXPECT_TRUE(Write(bit, Number(1)));
  EXPECT_EQ(server.Map()->tab_registers[10], 110 | 0x10) << "the register's other bits";

  FakeTag& beyond = device_->AddTag(u"400200.2", u"400200.2", DATATYPE_BOOLEAN, 50);
  ASSERT_TRUE(host_->AddTag(beyond));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Write(beyond, Number(1)));
  EXPECT_EQ(beyond.writes.Count(), 1u) << "the write got its outcome";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(TcpEngineTest, SeveralSocketsPerDeviceShareTheChannelsRequests) {
  LoadSettings(channel_->CustomProp(),
               u"<UseMultipleSockets>true</UseMultipleSockets><MaxSocketsPerDevice>3</MaxSocketsPerDevice>");
  modbus::test::LibmodbusTcpServer server(kPeerAddressText, kPeerPort, FillMap);
  ASSERT_TRUE(server.Listening());
  // Three register blocks and two coil blocks: the third worker hands its coil requests to
  // the first two.
  FakeTag* tags[] = {&Scan(u"400001", DATATYPE_WORD), &Scan(u"400040", DATATYPE_WORD), &Scan(u"400070", DATATYPE_WORD),
                     &Scan(u"000004", DATATYPE_BOOLEAN), &Scan(u"000040", DATATYPE_BOOLEAN)};
  for (FakeTag* tag : tags) EXPECT_TRUE(RunUntil(*tag, [](const TagReport& r) { return r.good; }));
  // At most one socket per worker. A worker reading a reply on its socket's thread takes the
  // next request at once, so that on a slow machine two workers may serve every request before
  // the third is given one.
  EXPECT_GE(server.Accepted(), 2) << "the requests are shared";
  EXPECT_LE(server.Accepted(), 3) << "one socket per worker";
}

// The target of a numeric ID is kept between requests; an edited ID is followed at once.
TEST_F(TcpEngineTest, AnEditedDeviceIdIsFollowed) {
  modbus::test::LibmodbusTcpServer server(kPeerAddressText, kPeerPort, FillMap);
  ASSERT_TRUE(server.Listening());
  FakeTag& word = Scan(u"400003", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil(word, [](const TagReport& r) { return r.good; }));
  const auto rescanWithId = [&](const WCHAR* id) {
    host_->StopScan(word);
    for (int i = 0; i < 10; ++i) {  // the read in progress ends
      host_->Tick().Advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    device_->SetStringId(id);
    word.reports.Clear();
    device_->errorStates.Clear();
    host_->StartScan(word);
  };
  rescanWithId(u"<10.77.0.3>.1");  // no route to it
  EXPECT_TRUE(RunUntilDeviceError(*device_));
  EXPECT_FALSE(word.reports.WaitFor([](const TagReport& r) { return r.good; }, std::chrono::milliseconds(0)));
  rescanWithId(kPeerDeviceId);
  EXPECT_TRUE(RunUntil(word, [](const TagReport& r) { return r.good; }));
}

TEST_F(TcpEngineTest, ARefusedConnectFailsTheReadWithinTheTimeout) {
  device_->connectTimeoutS = 2;
  FakeTag& word = Scan(u"400003", DATATYPE_WORD);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(RunUntilDeviceError(*device_));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(word.reports.WaitFor([](const TagReport& r) { return r.good; }, std::chrono::milliseconds(0)));
}

// Tags read in one block are handed out alone as well, between their block's reads: served
// from the block's data, they must not bring back its last good values once the block fails.
TEST_F(TcpEngineTest, MembersOfAFailedBlockStayBad) {
  auto server = std::make_unique<modbus::test::LibmodbusTcpServer>(kPeerAddressText, kPeerPort, FillMap);
  ASSERT_TRUE(server->Listening());
  FakeTag& first = Scan(u"400001", DATATYPE_WORD);
  FakeTag& second = Scan(u"400002", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil(first, [](const TagReport& r) { return r.good && r.number == 100; }));
  ASSERT_TRUE(RunUntil(second, [](const TagReport& r) { return r.good && r.number == 101; }));
  server.reset();
  ASSERT_TRUE(RunUntilDeviceError(*device_));
  // Further passes over the failing block and its members.
  for (int i = 0; i < 100; ++i) {
    host_->Tick().Advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (FakeTag* tag : {&first, &second}) {
    const std::vector<TagReport> reports = tag->reports.Events();
    ASSERT_FALSE(reports.empty());
    EXPECT_FALSE(reports.back().good) << "a good value after the block failed, " << reports.size() << " reports";
  }
}

TEST_F(TcpEngineTest, ASilentDeviceTimesOutWhileTheOtherIsReadOnTheSameWorker) {
  modbus::test::LibmodbusTcpServer server(kPeerAddressText, kPeerPort, FillMap);
  ASSERT_TRUE(server.Listening());
  // A device that takes connections and never answers.
  sim::TcpPeer silent(std::make_unique<sim::SilentCodec>(), {}, kPeerAddress, kPeerPort + 1);
  ASSERT_NE(silent.Port(), 0);
  driver_test::FakeDevice& quiet = channel_->AddDevice(u"Device2", u"Modbus", 2);
  quiet.SetStringId(kPeerDeviceId);
  quiet.driverNum = 1;
  quiet.requestTimeoutMs = 300;
  quiet.attempts = 2;
  LoadSettings(quiet.CustomProp(), u"<Communications><Port>15021</Port></Communications>");
  FakeTag& answered = Scan(u"400001", DATATYPE_WORD);
  FakeTag& unanswered = quiet.AddTag(u"400002", u"400002", DATATYPE_WORD, 50);
  ASSERT_TRUE(host_->AddTag(unanswered));
  host_->StartScan(unanswered);
  // The answering device's replies lead straight to the silent device's requests: their time-out
  // holds all the same, and the answering device goes on being read.
  ASSERT_TRUE(RunUntil(answered, [](const TagReport& r) { return r.good; }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(RunUntilDeviceError(quiet));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300)) << "waited for a reply";
  // The event says where the unanswered requests went.
  EXPECT_TRUE(host_->Log().WaitFor(
      [](const driver_test::LogLine& line) {
        return line.text == u"Device 'Channel1.Device2' is not responding (requests go to unit 1 at 10.77.0.2).";
      },
      std::chrono::seconds(2)));
  // Reads go on: the answering device's block keeps coming back good, between the silent
  // device's attempts (each holds the channel's one worker for its time-out).
  const auto good = [](bool success) { return success; };
  const std::size_t before = channel_->blockReads.CountIf(good);
  bool readOn = false;
  for (int i = 0; i < 400 && !readOn; ++i) {
    host_->Tick().Advance(10);
    channel_->blockReads.WaitForCount(channel_->blockReads.Count() + 1, std::chrono::milliseconds(10));
    readOn = channel_->blockReads.CountIf(good) >= before + 2;
  }
  EXPECT_TRUE(readOn);
}

}  // namespace
}  // namespace nx::modbus_tcp::test
