// The driver in the test host over loopback sockets: against libmodbus's and pymodbus's
// servers for reads and writes of every table and type, against a scripted device for the
// request forms, the unit identifier and the messages of refused replies, and against the
// counting slave of tests/sim/modbus through the shared fault cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/test_host/tick_runs.h"
#include "platform/files/memory_file.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/peers/pymodbus_server.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/modbus/scripted_mbap_peer.h"
#include "tests/sim/sockets.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::hc900 {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using driver_test::TagReport;
using modbus::test::AnswerWith;
using modbus::test::Bytes;
using modbus::test::Replies;
using modbus::test::ScriptedMbapPeer;
using tables::records::Write;

// Apart from the naming style test, the tests here start a server or scripted peer, point a hosted
// driver at its port with StartDriver, and work through tags added to the one device. LoadRecord
// turns a Record into the byte stream that the device's settings load from, both at start and in
// the middle of a run. Results are judged from tag reports, the server's registers, the requests a
// peer recorded, or the host's log. The fixture owns the host, and channel_ and device_ point to
// objects made through it, so they are good until host_ is reset or replaced.
constexpr const WCHAR* kDriverName = u"Honeywell HC900 Ethernet";

// A device's settings record as a project stores it (version 2).
struct Record {
  std::int32_t port = 502;
  std::int32_t blocks = 32;
  bool oneBased = true;
  bool firstWordLow = false;
  bool maskWrites = false;
  std::int32_t loops = 0;
  std::int32_t variables = 0;
  std::vector<std::u16string> importFiles{};
};

// Writes the fields one after another with no names or tags between them, so the order and width
// of each Write is the format: a field added, dropped or widened here shifts everything Load reads
// after it.
void LoadRecord(CCustomProp* prop, const Record& r) {
  ASSERT_NE(prop, nullptr);
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 2);
  Write<std::int32_t>(&file, r.port);
  // One block size fills four consecutive 32-bit fields, so a test cannot set them apart.
  for (int i = 0; i < 4; ++i) Write<std::int32_t>(&file, r.blocks);
  for (const bool flag : {r.oneBased, r.firstWordLow, r.maskWrites}) Write<BYTE>(&file, flag ? 1 : 0);
  Write<std::int32_t>(&file, r.loops);
  Write<std::int32_t>(&file, r.variables);
  for (int i = 0; i < 10; ++i) Write<std::int32_t>(&file, 0);
  for (const WORD head : {0, 0}) Write<WORD>(&file, head);
  // The count goes ahead of the entries and must equal the number of entries the loop writes; with
  // no import files it is 0 and the loop adds nothing.
  Write<std::int32_t>(&file, static_cast<std::int32_t>(r.importFiles.size()));
  Write<std::int32_t>(&file, -1);
  for (const std::u16string& path : r.importFiles) {
    Write<WORD>(&file, 0);
    Write<std::int16_t>(&file, 0);
    Write<WORD>(&file, 0);
    Write<BYTE>(&file, 0);
    WriteArchiveString(&file, CString(path.c_str()));
  }
  Write<DWORD>(&file, 1);
  // The last four bytes of the record. The naming style test below reads the style from this place
  // in a saved record, so records loaded here carry style 1.
  Write<std::int32_t>(&file, 1);
  // Writing leaves the position at the end; without the rewind Load would start where there is
  // nothing left to read.
  file.SeekToBegin();
  prop->Load(&file);
}

// Copies each UTF-16 unit into one char, which is right for ASCII alone. The addresses it prints
// in failure messages are ASCII.
std::string Narrow(const char16_t* text) { return {text, text + std::char_traits<char16_t>::length(text)}; }

// Members are destroyed in reverse order, so host_ goes before registry_ and the driver never
// outlives the registry values it was started with. Keep registry_ declared first.
class Hc900DriverTest : public ::testing::Test {
 protected:
  // The registry value is set before the host is made and the settings are loaded before Start, so
  // the driver starts with both in place. The port argument replaces the one in settings. When
  // called in a loop, host_ has to be reset first: the assignment builds the new host before it
  // destroys the old one.
  void StartDriver(std::uint16_t port, const Record& settings = {}, DWORD presetSingle = 0) {
    Record record = settings;
    record.port = port;
    registry_.SetDriverDword(kDriverName, u"UsePresetSingle", presetSingle);
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"HC900", 1);
    device_->SetStringId(u"127.0.0.1");
    // A request waits 300 ms, well inside the 3 s that RunUntil allows by default, so a lost reply
    // can be followed by further tries before a test gives up.
    device_->requestTimeoutMs = 300;
    device_->attempts = 2;
    device_->connectTimeoutS = 1;
    LoadRecord(device_->CustomProp(), record);
    ASSERT_TRUE(host_->Start());
    host_->StartChannel(*channel_);
  }

  // Adds the tag to the running host and starts its scan at once. The address doubles as the tag's
  // name, and two tags may share an address with different types, as 400027 does for Short and
  // Word.
  FakeTag& Scan(const WCHAR* address, DATATYPE type, DWORD scanRateMs = 50) {
    FakeTag& tag = device_->AddTag(address, address, type, scanRateMs);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  // Waits on the reports of one tag; the overload below takes a condition on anything else, such
  // as a request count or the log. The callers take true to mean that the condition was met within
  // the limit.
  bool RunUntil(FakeTag& tag, const std::function<bool(const TagReport&)>& match,
                std::chrono::milliseconds limit = 3s) {
    return driver_test::RunUntil(*host_, tag, match, limit);
  }
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    return driver_test::RunUntil(*host_, done, limit);
  }
  // Inside the tests this member hides the record writer Write named by the using declaration, so
  // Write(tag, value) is a tag write there, while LoadRecord, a free function, gets the record
  // writer.
  bool Write(FakeTag& tag, double value) { return driver_test::WriteAndRun(*host_, tag, value); }
  int CountLogged(std::u16string_view text) const { return driver_test::CountLogged(*host_, text); }

  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
};

// The two registers of a 32-bit value in the word order.
void PutDword(std::uint16_t* registers, std::uint32_t value, bool firstWordLow) {
  registers[firstWordLow ? 1 : 0] = static_cast<std::uint16_t>(value >> 16);
  registers[firstWordLow ? 0 : 1] = static_cast<std::uint16_t>(value);
}

// The bits of a quiet NaN and, below, of the smallest positive denormal. The read test expects
// both to arrive as 0.0 with good quality, and the NaN to read as false when taken as a Boolean.
constexpr std::uint32_t kNan = 0x7FC00000;
constexpr std::uint32_t kDenormal = 0x00000001;

// Holding registers: a NaN, a denormal, 1.5, the float Booleans 1.0, 0.0 and a NaN, a Long,
// an LBCD and a Short; input registers: a Word, a BCD and a register with bit 3 set.
void FillController(modbus_mapping_t& map, bool firstWordLow) {
  std::uint16_t* h = map.tab_registers;
  PutDword(h + 10, kNan, firstWordLow);
  PutDword(h + 12, kDenormal, firstWordLow);
  PutDword(h + 14, std::bit_cast<std::uint32_t>(1.5f), firstWordLow);
  PutDword(h + 16, std::bit_cast<std::uint32_t>(1.0f), firstWordLow);
  PutDword(h + 18, 0, firstWordLow);
  PutDword(h + 20, kNan, firstWordLow);
  // Read as a signed Long, 0xFFFFFFFE is -2.
  PutDword(h + 22, 0xFFFFFFFE, firstWordLow);
  PutDword(h + 24, 0x12345678, firstWordLow);
  // One register serves two cases: all bits set is -1 as a Short and 65535 as a Word.
  h[26] = 0xFFFF;
  map.tab_input_registers[0] = 4321;
  // BCD holds one decimal digit in four bits, so 0x0987 reads as 987 and not as 2439.
  map.tab_input_registers[1] = 0x0987;
  map.tab_input_registers[2] = 0x0008;
  map.tab_bits[3] = 1;
  map.tab_input_bits[5] = 1;
}

// The server's map and the driver's setting get the same word order in each round, so the expected
// values do not change between rounds.
TEST_F(Hc900DriverTest, ReadsEveryTableAndTypeInBothWordOrders) {
  struct Case {
    const char16_t* address;
    DATATYPE type;
    double value;  // true: -1
  };
  const Case cases[] = {
      {u"400011", DATATYPE_FLOAT, 0.0},    {u"400013", DATATYPE_FLOAT, 0.0},     {u"400015", DATATYPE_FLOAT, 1.5},
      {u"400017", DATATYPE_BOOLEAN, -1},   {u"400019", DATATYPE_BOOLEAN, 0},     {u"400021", DATATYPE_BOOLEAN, 0},
      {u"400023", DATATYPE_LONG, -2},      {u"400025", DATATYPE_LBCD, 12345678}, {u"400027", DATATYPE_SHORT, -1},
      {u"400027", DATATYPE_WORD, 65535},   {u"300001", DATATYPE_WORD, 4321},     {u"300002", DATATYPE_BCD, 987},
      {u"300003.3", DATATYPE_BOOLEAN, -1}, {u"300003.4", DATATYPE_BOOLEAN, 0},   {u"000004", DATATYPE_BOOLEAN, -1},
      {u"000005", DATATYPE_BOOLEAN, 0},    {u"100006", DATATYPE_BOOLEAN, -1},
  };
  for (const bool firstWordLow : {false, true}) {
    SCOPED_TRACE(firstWordLow ? "first word low" : "first word high");
    // Port 0 lets the system choose a free port, and server.Port() passes the chosen one to the
    // driver.
    modbus::test::LibmodbusTcpServer server("127.0.0.1", 0,
                                            [&](modbus_mapping_t& map) { FillController(map, firstWordLow); });
    ASSERT_TRUE(server.Listening());
    StartDriver(server.Port(), {.firstWordLow = firstWordLow});
    for (const Case& c : cases) {
      FakeTag& tag = Scan(c.address, c.type);
      // The comparison is exact, which holds because 1.5 and the whole numbers in the table have
      // exact binary forms.
      EXPECT_TRUE(RunUntil(tag, [&](const TagReport& r) { return r.good && r.number == c.value; }))
          << Narrow(c.address) << " as " << c.type;
    }
    // The host is a member of the fixture and would outlast this round's server; resetting it here
    // stops the driver while its server still exists.
    host_.reset();
  }
}

// Each write is checked in the server's own map and not by reading the tag back, so an error made
// alike in reading and writing would still show.
TEST_F(Hc900DriverTest, WritesReachEveryWritableTable) {
  modbus::test::LibmodbusTcpServer server("127.0.0.1", 0,
                                          [](modbus_mapping_t& map) { map.tab_registers[40] = 0x0F00; });
  ASSERT_TRUE(server.Listening());
  StartDriver(server.Port());
  FakeTag& word = Scan(u"400031", DATATYPE_WORD);
  FakeTag& dword = Scan(u"400033", DATATYPE_DWORD);
  FakeTag& real = Scan(u"400035", DATATYPE_FLOAT);
  FakeTag& flag = Scan(u"400037", DATATYPE_BOOLEAN);
  // 400041.0 is bit 0 of register 40, which starts as 0x0F00. The result 0x0F01 shows that the
  // other bits were kept; a write built from zero would have left 0x0001.
  FakeTag& bit = Scan(u"400041.0", DATATYPE_BOOLEAN);
  FakeTag& coil = Scan(u"000008", DATATYPE_BOOLEAN);
  EXPECT_TRUE(Write(word, 0xBEEF));
  EXPECT_TRUE(Write(dword, 0x11223344));
  EXPECT_TRUE(Write(real, 2.5));
  EXPECT_TRUE(Write(flag, 1));
  EXPECT_TRUE(Write(bit, 1));
  EXPECT_TRUE(Write(coil, 1));
  const modbus_mapping_t& map = *server.Map();
  EXPECT_EQ(map.tab_registers[30], 0xBEEF);
  EXPECT_EQ(map.tab_registers[32], 0x1122) << "the high word first";
  EXPECT_EQ(map.tab_registers[33], 0x3344);
  // The high word sits at the lower index, so shifting it up by 16 and joining the next register
  // restores the float's 32 bits before they are reinterpreted.
  EXPECT_EQ(std::bit_cast<float>(static_cast<std::uint32_t>(map.tab_registers[34] << 16 | map.tab_registers[35])),
            2.5f);
  EXPECT_EQ(std::bit_cast<float>(static_cast<std::uint32_t>(map.tab_registers[36] << 16 | map.tab_registers[37])), 1.0f)
      << "a Boolean on two holding registers is written as a float";
  EXPECT_EQ(map.tab_registers[40], 0x0F01) << "the register was read before its bit was written";
  EXPECT_EQ(map.tab_bits[7], 1);
}

// The expected values follow the server's contents, 100 plus the register's index: 400003 is index
// 2 and reads 102, 400005 is index 4 and reads 104.
TEST_F(Hc900DriverTest, PymodbusServesUnitZeroAndMaskWrites) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "/usr/bin/python3 with pymodbus is not installed";
  modbus::test::PymodbusServer server(NX_PYMODBUS_SERVER_SCRIPT, net::Protocol::Tcp);
  ASSERT_TRUE(server.Started());
  StartDriver(server.Port(), {.maskWrites = true});
  FakeTag& word = Scan(u"400003", DATATYPE_WORD);
  FakeTag& bit = Scan(u"400005.1", DATATYPE_BOOLEAN);
  // This first read also covers the time until the server process answers, hence 15 s in place of
  // the default 3 s.
  ASSERT_TRUE(RunUntil(
      word, [](const TagReport& r) { return r.good && r.number == 102; }, 15s))
      << "pymodbus did not answer";
  EXPECT_TRUE(RunUntil(bit, [](const TagReport& r) { return r.good && r.number == 0; }));  // 104
  // 104 is 0b1101000 with bit 1 clear; setting that bit adds 2, so the whole register must then
  // read 106.
  EXPECT_TRUE(Write(bit, 1));
  FakeTag& whole = Scan(u"400005", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil(whole, [](const TagReport& r) { return r.good && r.number == 106; }))
      << "function 22 set bit 1 alone";
}

// The request frames a write sends: the unit identifier and the function code, by the data
// type and the registry value UsePresetSingle (clamped into 0 and 1).
TEST_F(Hc900DriverTest, RequestsCarryUnitZeroAndPresetSingleChoosesFunction6ForWords) {
  struct Case {
    DWORD presetSingle;
    const char16_t* address;
    DATATYPE type;
    std::uint8_t function;
  };
  const Case cases[] = {
      {1, u"400001", DATATYPE_WORD, 6},  {1, u"400001", DATATYPE_LONG, 16},
      {5, u"400001", DATATYPE_SHORT, 6}, {static_cast<DWORD>(-3), u"400001", DATATYPE_WORD, 16},
      {0, u"400001", DATATYPE_BCD, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "UsePresetSingle " << static_cast<std::int32_t>(c.presetSingle) << ", type "
                                    << c.type);
    ScriptedMbapPeer peer(net::Protocol::Tcp, [](const Bytes& request) {
      // Bytes 0 to 6 are the header, with the unit identifier last, and byte 7 is the function.
      // The range stops before byte 12, so the reply repeats five bytes: function, address, and
      // the value or register count, which is the normal answer to both write functions.
      if (request[7] == 6 || request[7] == 16) return Replies{AnswerWith(request, Bytes(&request[7], &request[12]))};
      // A read is answered with zeros. Byte 11 is the low byte of the register count, so two
      // registers give a byte count of 4 and a PDU of 6 bytes.
      Bytes pdu{request[7], static_cast<std::uint8_t>(request[11] * 2)};
      pdu.resize(2 + pdu[1]);
      return Replies{AnswerWith(request, pdu)};
    });
    StartDriver(peer.Endpoint().port, {}, c.presetSingle);
    // The tag is added but no scan is started, so the last request recorded after the write is the
    // write itself and not a later poll.
    FakeTag& tag = device_->AddTag(u"Tag", c.address, c.type, 50);
    ASSERT_TRUE(host_->AddTag(tag));
    EXPECT_TRUE(Write(tag, 7));
    ASSERT_GE(peer.requests.Count(), 1u);
    const Bytes request = peer.requests.Events().back();
    EXPECT_EQ(request[6], 0) << "unit identifier";
    EXPECT_EQ(request[7], c.function);
    host_.reset();
  }
}

// Every refusal message is tied to the kind of refusal, and a good reply between two rounds arms
// it again.
TEST_F(Hc900DriverTest, RefusedRepliesAreLoggedOnceUntilAGoodReply) {
  // Atomic because the test changes the mode while the peer may be answering.
  std::atomic<int> mode{0};  // 0 exception 4, 1 good, 2 byte count wrong, 3 illegal address
  ScriptedMbapPeer peer(net::Protocol::Tcp, [&](const Bytes& request) {
    const int m = mode.load();
    // 0x84 is function 4 with the high bit set, which marks an exception reply; the second byte is
    // the exception code.
    if (m == 0) return Replies{AnswerWith(request, {0x84, 0x04})};
    if (m == 3) return Replies{AnswerWith(request, {0x84, 0x02})};
    const std::uint8_t count = request[11] * 2;
    // For the one register asked, mode 2 announces 4 bytes and sends 4. The reply agrees with
    // itself and is wrong only against the request.
    Bytes pdu{0x04, static_cast<std::uint8_t>(m == 1 ? count : count + 2)};
    pdu.resize(2 + pdu[1]);
    return Replies{AnswerWith(request, pdu)};
  });
  StartDriver(peer.Endpoint().port);
  Scan(u"300001", DATATYPE_WORD);
  // The device answers `requests` more requests in `m`.
  const auto serve = [&](int m, std::size_t requests) {
    mode = m;
    const std::size_t asked = peer.requests.Count();
    return RunUntil([&] { return peer.requests.Count() >= asked + requests; });
  };
  const std::u16string exception = u"block request [300001 to 300001] responded with exception 4";
  const std::u16string length = u"Bad received length [300001 to 300001]";
  const std::u16string address = u"Bad address in block [300001 to 300001]";
  EXPECT_TRUE(serve(0, 4));
  EXPECT_EQ(CountLogged(exception), 1) << "logged once while the device keeps refusing";
  EXPECT_TRUE(serve(1, 2));
  EXPECT_TRUE(serve(0, 2));
  EXPECT_EQ(CountLogged(exception), 2) << "logged again after a good reply";
  EXPECT_TRUE(serve(1, 2));
  EXPECT_TRUE(serve(2, 4));
  EXPECT_EQ(CountLogged(length), 1);
  EXPECT_TRUE(serve(1, 2));
  EXPECT_TRUE(serve(3, 1));
  // The round before waited for a single request, so the message may not be in the log yet and is
  // waited for.
  EXPECT_TRUE(RunUntil([&] { return CountLogged(address) == 1; }));
}

// Nothing is started here: a device that has just been added is saved, and the style is read from
// the last four bytes of its record. Both the registry value and the host are made anew for each
// style.
TEST_F(Hc900DriverTest, ANewDeviceTakesItsNamingStyleFromTheRegistry) {
  for (const DWORD style : {0u, 1u}) {
    registry_.SetDriverDword(kDriverName, u"Tag Naming", style);
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    driver_test::FakeDevice& device = host_->AddChannel(u"Channel1").AddDevice(u"Device1", u"HC900", 1);
    CMemFile file;
    device.CustomProp()->Save(&file);
    const std::vector<BYTE> record = file.Detach();
    // Guards the subtraction below, which would wrap around for a record shorter than four bytes.
    ASSERT_GE(record.size(), 4u);
    std::int32_t saved = 0;
    std::memcpy(&saved, record.data() + record.size() - 4, 4);
    EXPECT_EQ(saved, static_cast<std::int32_t>(style));
    host_.reset();
  }
}

// The controller simulated through every fault of the plan, one case after another: no tag
// reports a wrong value with good quality, and once it behaves again the driver reads it again.
TEST_F(Hc900DriverTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  modbus::test::CountingMbapSlave controller(0, 0);
  sim::Simulator simulator(controller);
  sim::TcpServer server(simulator, net::kLoopbackAddress);
  ASSERT_TRUE(server.Listening());
  StartDriver(server.Port());
  FakeTag& value = Scan(u"400001", DATATYPE_WORD);
  FakeTag& counter = Scan(u"400002", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = simulator,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { controller.SetValue(v); },
                      .run = [&](const std::function<bool()>& done,
                                 std::chrono::milliseconds limit) { return RunUntil(done, limit); }},
                     modbus::test::MbapFaultCases());
}

// Settings changed so that the tags are to be generated again are picked up on an idle tick
// while the device is not in use: the export file's tags, then the generated ones, reach the
// server once, and reads go on through late, cut, garbled and missing replies around the
// generation with no wrong value.
TEST_F(Hc900DriverTest, RegenerationHandsTheImportedAndGeneratedTagsOverOnceWhileReadsGoOn) {
  modbus::test::CountingMbapSlave controller(0, 0);
  controller.SetValue(1234);
  sim::Simulator simulator(controller);
  sim::TcpServer server(simulator, net::kLoopbackAddress);
  ASSERT_TRUE(server.Listening());
  StartDriver(server.Port());
  FakeTag& value = Scan(u"400001", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil(value, [](const TagReport& r) { return r.good && r.number == 1234; }));

  const std::uint64_t served = simulator.Requests();
  // The faults are counted from the requests already served and fall on every second one, leaving
  // an ordinary exchange between them. A reply 800 ms late comes after the 300 ms request timeout,
  // so it can arrive when the driver has moved on.
  simulator.SetPlan(sim::FaultPlan()
                        .On(served + 2, {.kind = sim::FaultKind::Late, .ms = 800})
                        .On(served + 4, {.kind = sim::FaultKind::HangUp, .at = 5})
                        .On(served + 6, {.kind = sim::FaultKind::Garble, .at = 8})
                        .On(served + 8, {.kind = sim::FaultKind::Silent}));
  const std::string fixture = std::string(EXPORT_FIXTURES) + "/user_defined.csv";
  // The port must be repeated, since the whole record is loaded again and the default of 502 would
  // point the device away from this server.
  Record changed{.port = static_cast<std::int32_t>(server.Port()),
                 .loops = 1,
                 .variables = 1,
                 .importFiles = {std::u16string(fixture.begin(), fixture.end())}};

  // In use: the counts stay as they were, the new import file asks for a generation that waits.
  device_->AddRef();
  LoadRecord(device_->CustomProp(), changed);
  // The last fault is at served + 8, so passing served + 10 shows that reading went on after all
  // four.
  ASSERT_TRUE(RunUntil([&] { return simulator.Requests() > served + 10; }, 10s)) << "reads go on through the faults";
  EXPECT_EQ(channel_->generatedTags.Count(), 0u);
  device_->Release();
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() >= 1; }));
  // The two addresses come from the import file alone: the loop and variable counts loaded while
  // in use were not taken.
  EXPECT_EQ(channel_->generatedTags.Events()[0].addresses, (std::vector<std::u16string>{u"46337", u"46339"}));

  // Not in use: the counts are taken too.
  LoadRecord(device_->CustomProp(), changed);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() >= 2; }));
  const driver_test::GeneratedTags generated = channel_->generatedTags.Events()[1];
  EXPECT_FALSE(generated.failed);
  // The two imported tags come first, so index 2 is the first generated one. One loop and one
  // variable bring the total to 37.
  ASSERT_EQ(generated.addresses.size(), 2u + 33u + 2u);
  EXPECT_EQ(generated.addresses[2], u"400065");
  EXPECT_EQ(generated.addresses.back(), u"406337");
  // The message appears once for each of the two generations, as the file is read again for the
  // second.
  EXPECT_EQ(
      CountLogged(u"Importing tag database from file: '" + std::u16string(fixture.begin(), fixture.end()) + u"'."), 2);

  const std::uint64_t afterGeneration = simulator.Requests();
  ASSERT_TRUE(RunUntil([&] { return simulator.Requests() > afterGeneration + 3; }));
  ASSERT_TRUE(RunUntil([&] { return value.reports.Count() > 0 && value.reports.Events().back().good; }));
  // Reports of bad quality are allowed during the faults; a good one with any value but 1234 would
  // be data from a damaged or mismatched reply.
  for (const TagReport& report : value.reports.Events()) {
    if (report.good) {
      EXPECT_EQ(report.number, 1234);
    }
  }
  EXPECT_EQ(channel_->generatedTags.Count(), 2u) << "each generation handed over once";
}

}  // namespace
}  // namespace nx::hc900
