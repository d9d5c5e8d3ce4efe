// The driver in the test host over loopback sockets: against libmodbus's and pymodbus's
// servers for reads and writes of the UDC map, against a scripted device for the request forms
// (coil reads by model, Run and Hold never read, the inter-request delay), the refused replies
// and their messages, and against the counting slave of tests/sim/modbus through the shared
// fault cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tick_runs.h"
#include "platform/files/memory_file.h"
#include "platform/net/socket.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/peers/pymodbus_server.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/modbus/scripted_mbap_peer.h"
#include "tests/sim/sockets.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::udc {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using driver_test::TagReport;
using modbus::test::AnswerWith;
using modbus::test::Bytes;
using modbus::test::Replies;
using modbus::test::ScriptedMbapPeer;
using tables::records::Write;

// The settings a test can vary, which LoadRecord writes out for the device's properties.
// StartDriver overwrites port with that of the test's server, so the 502 here does not reach a
// driver started through the fixture.
struct Record {
  std::int32_t port = 502;
  bool firstWordLow = false;
  std::int32_t holding = 22;
  std::int32_t internal = 22;
};

// Fills the property object through its own Load, from a file in memory. The stream has no field
// names, so order and width carry the meaning: two zero WORDs, the port in 32 bits, the word order
// in one byte, then holding and internal in 32 bits each. A field added to the stored record has
// to be added here at the same place.
void LoadRecord(CCustomProp* prop, const Record& r) {
  ASSERT_NE(prop, nullptr);
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 0);
  Write<std::int32_t>(&file, r.port);
  Write<BYTE>(&file, r.firstWordLow ? 1 : 0);
  Write<std::int32_t>(&file, r.holding);
  Write<std::int32_t>(&file, r.internal);
  // Writing leaves the position at the end, so without this Load would find nothing to read.
  file.SeekToBegin();
  prop->Load(&file);
}

// A read's answer of the count the request asks for, `extra` bytes more, the data zero.
Bytes ReadAnswer(const Bytes& request, int extra = 0) {
  // The frame starts with the seven-byte MBAP header, so the function code is byte 7, the start
  // address bytes 8 and 9 and the count bytes 10 and 11, high byte first. The tests below index
  // requests in the same way.
  const int function = request[7];
  const int count = request[10] << 8 | request[11];
  // Functions 1 and 2 pack eight coils to a byte, rounded up: 4 coils take (4 + 7) / 8 = 1 byte.
  // Registers take two bytes each, so 22 of them give 44.
  const int bytes = function <= 2 ? (count + 7) / 8 : count * 2;
  // The byte count includes the extra bytes, so a lengthened reply agrees with itself and differs
  // only from what was asked.
  Bytes pdu{static_cast<std::uint8_t>(function), static_cast<std::uint8_t>(bytes + extra)};
  pdu.resize(2 + static_cast<std::size_t>(bytes + extra));
  return AnswerWith(request, pdu);
}

// Writes echo their request; reads are answered with zeros.
Replies EchoOrZeros(const Bytes& request) {
  // For functions 5, 6 and 16 the normal reply repeats bytes 7 to 11 of the request: the function,
  // the address, and the value or, for function 16, the register count.
  if (request[7] == 5 || request[7] == 6 || request[7] == 16) {
    return Replies{AnswerWith(request, Bytes(&request[7], &request[12]))};
  }
  return Replies{ReadAnswer(request)};
}

// Holds one driver host at a time, and StartDriver sets the host, channel and device anew. Tests
// that start several drivers in turn call host_.reset() at the end of each round, which stops the
// driver while its server, a local of that round, still exists.
class UdcDriverTest : public ::testing::Test {
 protected:
  // Configures the device completely before the host starts. The timeouts are short on purpose:
  // three attempts of 300 ms come to about 0.9 s, which leaves room within the 3 s that RunUntil
  // allows by default.
  void StartDriver(std::uint16_t port, const Record& settings = {}, const WCHAR* model = u"UDC3200",
                   int interRequestDelayMs = 0) {
    Record record = settings;
    record.port = port;
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", model, 1);
    device_->SetStringId(u"127.0.0.1");
    device_->requestTimeoutMs = 300;
    device_->attempts = 3;
    device_->connectTimeoutS = 1;
    device_->interRequestDelayMs = interRequestDelayMs;
    LoadRecord(device_->CustomProp(), record);
    ASSERT_TRUE(host_->Start());
    host_->StartChannel(*channel_);
  }

  // Adds a tag named after its address and starts scanning it. The check is an EXPECT because
  // gtest's ASSERT macros return without a value and so cannot be used in a function that returns
  // a reference.
  FakeTag& Scan(const WCHAR* address, DATATYPE type, DWORD scanRateMs = 50) {
    FakeTag& tag = device_->AddTag(address, address, type, scanRateMs);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  bool RunUntil(FakeTag& tag, const std::function<bool(const TagReport&)>& match,
                std::chrono::milliseconds limit = 3s) {
    return driver_test::RunUntil(*host_, tag, match, limit);
  }
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    return driver_test::RunUntil(*host_, done, limit);
  }
  bool WriteValue(FakeTag& tag, double value) { return driver_test::WriteAndRun(*host_, tag, value); }
  int CountLogged(std::u16string_view text) const { return driver_test::CountLogged(*host_, text); }

  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
};

// Splits a 32-bit value over two registers. 1.5f is 0x3FC00000: with the first word high the
// registers hold 0x3FC0 and 0x0000, with the first word low 0x0000 and 0x3FC0.
void PutDword(std::uint16_t* registers, std::uint32_t value, bool firstWordLow) {
  registers[firstWordLow ? 1 : 0] = static_cast<std::uint16_t>(value >> 16);
  registers[firstWordLow ? 0 : 1] = static_cast<std::uint16_t>(value);
}

// The same table of addresses has to give the same values in both word orders, because the
// server's 32-bit values are laid out in the order the driver is set to.
TEST_F(UdcDriverTest, ReadsTheMapInBothWordOrders) {
  struct Case {
    const char16_t* address;
    DATATYPE type;
    double value;  // true: -1
  };
  const Case cases[] = {
      {u"400065", DATATYPE_FLOAT, 1.5},  {u"400067", DATATYPE_FLOAT, 0.0},     {u"400069", DATATYPE_LONG, -2},
      {u"400001", DATATYPE_SHORT, -1},   {u"400001", DATATYPE_WORD, 65535},    {u"400002", DATATYPE_BOOLEAN, -1},
      {u"400003", DATATYPE_BOOLEAN, 0},  {u"400063.01", DATATYPE_BOOLEAN, -1}, {u"400063.02", DATATYPE_BOOLEAN, 0},
      {u"300001", DATATYPE_WORD, 4321},  {u"000004", DATATYPE_BOOLEAN, -1},    {u"000005", DATATYPE_BOOLEAN, 0},
      {u"100002", DATATYPE_BOOLEAN, -1}, {u"400056", DATATYPE_WORD, 56},       {u"400058", DATATYPE_WORD, 57},
  };
  for (const bool firstWordLow : {false, true}) {
    SCOPED_TRACE(firstWordLow ? "first word low" : "first word high");
    modbus::test::LibmodbusTcpServer server("127.0.0.1", 0, [&](modbus_mapping_t& map) {
      std::uint16_t* h = map.tab_registers;
      // One register serves two rows of the table: all bits set is -1 as SHORT and 65535 as WORD.
      h[0] = 0xFFFF;
      // Only a bit of the high byte is set, so 400002 is true as a Boolean only if the whole
      // register is tested, not just its low byte.
      h[1] = 0x0100;
      PutDword(h + 64, std::bit_cast<std::uint32_t>(1.5f), firstWordLow);
      PutDword(h + 66, 0x7FC00000, firstWordLow);  // NaN reads as 0.0
      // Reads as -2 as LONG. With the words exchanged it would be 0xFFFEFFFF, or -65537, so a
      // wrong word order cannot pass.
      PutDword(h + 68, 0xFFFFFFFE, firstWordLow);
      // Bit 1 alone is set, which makes 400063.01 true and 400063.02 false: bits are counted from
      // 0.
      h[62] = 0x0002;
      // Each register holds its own offset, so the value read shows which one was asked for.
      // 400056 is expected to give 56, from offset 56, although the other rows use the number less
      // one; 400058 gives 57 and follows that rule.
      h[56] = 56;
      h[57] = 57;
      map.tab_input_registers[0] = 4321;
      map.tab_bits[3] = 1;
      map.tab_input_bits[1] = 1;
    });
    ASSERT_TRUE(server.Listening());
    StartDriver(server.Port(), {.firstWordLow = firstWordLow});
    for (const Case& c : cases) {
      FakeTag& tag = Scan(c.address, c.type);
      // The failure text copies the first six characters only, so a bit address such as 400063.01
      // is shown without its bit.
      EXPECT_TRUE(RunUntil(tag, [&](const TagReport& r) { return r.good && r.number == c.value; }))
          << std::string(c.address, c.address + 6) << " as " << c.type;
    }
    host_.reset();
  }
}

// Writes one tag of each kind and then looks in the server's own map, so the result does not
// depend on the driver's reads.
TEST_F(UdcDriverTest, WritesUseTheFunctionOfTheirType) {
  modbus::test::LibmodbusTcpServer server("127.0.0.1", 0,
                                          [](modbus_mapping_t& map) { map.tab_registers[40] = 0x0F00; });
  ASSERT_TRUE(server.Listening());
  StartDriver(server.Port());
  FakeTag& word = Scan(u"400031", DATATYPE_WORD);
  FakeTag& real = Scan(u"400035", DATATYPE_FLOAT);
  FakeTag& flag = Scan(u"400037", DATATYPE_BOOLEAN);
  FakeTag& bit = Scan(u"400041.0", DATATYPE_BOOLEAN);
  FakeTag& coil = Scan(u"000008", DATATYPE_BOOLEAN);
  EXPECT_TRUE(WriteValue(word, 0xBEEF));
  EXPECT_TRUE(WriteValue(real, 2.5));
  EXPECT_TRUE(WriteValue(flag, 1));
  EXPECT_TRUE(WriteValue(bit, 1));
  EXPECT_TRUE(WriteValue(coil, 1));
  const modbus_mapping_t& map = *server.Map();
  EXPECT_EQ(map.tab_registers[30], 0xBEEF);
  // The word order is the default, high word first: 2.5 is 0x40200000, so offset 34 holds 0x4020
  // and offset 35 holds 0.
  EXPECT_EQ(std::bit_cast<float>(static_cast<std::uint32_t>(map.tab_registers[34] << 16 | map.tab_registers[35])),
            2.5f);
  EXPECT_EQ(map.tab_registers[36], 0xFFFF) << "a Boolean on a whole register sets all its bits";
  EXPECT_EQ(map.tab_registers[40], 0x0F01) << "the register was read before its bit was written";
  EXPECT_EQ(map.tab_bits[7], 1);
}

// The request forms: functions by type, unit 0, coil reads from 0 by model, Run and Hold
// never read.
TEST_F(UdcDriverTest, RequestsTakeTheFormsOfTheMap) {
  struct WriteCase {
    const char16_t* address;
    DATATYPE type;
    std::uint8_t function;
  };
  // Each case has its own peer and driver, so the recorded requests belong to that case alone.
  for (const WriteCase& c : {WriteCase{u"400001", DATATYPE_WORD, 6}, WriteCase{u"400001", DATATYPE_SHORT, 6},
                             WriteCase{u"400001", DATATYPE_FLOAT, 16}, WriteCase{u"400001", DATATYPE_LONG, 16},
                             WriteCase{u"400001.2", DATATYPE_BOOLEAN, 6}, WriteCase{u"000002", DATATYPE_BOOLEAN, 5}}) {
    SCOPED_TRACE(c.type);
    ScriptedMbapPeer peer(net::Protocol::Tcp, EchoOrZeros);
    StartDriver(peer.Endpoint().port);
    // The tag is added but its scan is not started. No polling follows the write, so the last
    // recorded request is the write itself, even for the bit address, where a read may come first.
    FakeTag& tag = device_->AddTag(u"Tag", c.address, c.type, 50);
    ASSERT_TRUE(host_->AddTag(tag));
    EXPECT_TRUE(WriteValue(tag, 1));
    // Must stay an ASSERT, since back() on an empty list would be undefined.
    ASSERT_GE(peer.requests.Count(), 1u);
    const Bytes request = peer.requests.Events().back();
    EXPECT_EQ(request[6], 0) << "unit identifier";
    EXPECT_EQ(request[7], c.function);
    host_.reset();
  }
  struct CoilCase {
    const WCHAR* model;
    const char16_t* address;
    std::uint8_t function;
    int count;
  };
  // Both addresses name the second coil, yet the request has to start at 0 and cover as many coils
  // as the model and area give: 8 outputs on UDC3200 but 4 on UDC3500, 2 inputs on UDC2500 but 4
  // on UDC3500.
  for (const CoilCase& c : {CoilCase{u"UDC3500", u"000002", 1, 4}, CoilCase{u"UDC3200", u"000002", 1, 8},
                            CoilCase{u"UDC2500", u"100002", 2, 2}, CoilCase{u"UDC3500", u"100002", 2, 4}}) {
    SCOPED_TRACE(std::string(c.address, c.address + 6));
    ScriptedMbapPeer peer(net::Protocol::Tcp, EchoOrZeros);
    StartDriver(peer.Endpoint().port, {}, c.model);
    FakeTag& tag = Scan(c.address, DATATYPE_BOOLEAN);
    ASSERT_TRUE(RunUntil(tag, [](const TagReport& r) { return r.good; }));
    const Bytes request = peer.requests.Events().front();
    EXPECT_EQ(request[7], c.function);
    EXPECT_EQ(request[8] << 8 | request[9], 0) << "from coil 0";
    EXPECT_EQ(request[10] << 8 | request[11], c.count);
    host_.reset();
  }
  ScriptedMbapPeer peer(net::Protocol::Tcp, EchoOrZeros);
  StartDriver(peer.Endpoint().port);
  // On the wire Run is register 7692 and Hold 7693, directly after the status word at 7691.
  // Reading a full block from the status word would therefore take them in.
  FakeTag& run = Scan(u"407693", DATATYPE_SHORT);
  FakeTag& hold = Scan(u"407694", DATATYPE_SHORT);
  FakeTag& status = Scan(u"407692", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil(status, [](const TagReport& r) { return r.good; }));
  // Both tags must report good quality although the loop below shows that no request touched their
  // registers.
  EXPECT_TRUE(RunUntil(run, [](const TagReport& r) { return r.good; }));
  EXPECT_TRUE(RunUntil(hold, [](const TagReport& r) { return r.good; }));
  for (const Bytes& request : peer.requests.Events()) {
    const int start = request[8] << 8 | request[9];
    const int count = request[10] << 8 | request[11];
    // True when the request overlaps 7692 to 7693. Start 7691 with count 1 ends before Run and
    // passes; with count 2 the sum is 7693, above 7692, and the test fails.
    EXPECT_FALSE(start <= 7693 && start + count > 7692) << "Run and Hold were read from " << start;
  }
  EXPECT_TRUE(WriteValue(run, 1));
  EXPECT_EQ(peer.requests.Events().back()[7], 6) << "Run is written";
}

TEST_F(UdcDriverTest, RefusedRepliesAreLoggedAndALongerReplyIsCutToTheRequest) {
  // Atomic because the test changes it while the peer is answering requests.
  std::atomic<int> mode{0};  // 0 two bytes too many, 1 exception 4, 2 short count, 3 illegal address
  ScriptedMbapPeer peer(net::Protocol::Tcp, [&](const Bytes& request) {
    switch (mode.load()) {
      case 0: {
        // Behind the header the reply has the function in byte 7, the byte count in 8 and the
        // register in 9 and 10, so the tag must read 0x0012. The surplus follows in bytes 11 and
        // 12.
        Bytes answer = ReadAnswer(request, 2);
        answer[10] = 0x12;  // the register's value; the two bytes more are zero
        answer[9] = 0x00;
        return Replies{answer};
      }
      case 1:
        // An exception reply carries the function with its top bit set, 0x03 | 0x80 = 0x83, and
        // then the exception code.
        return Replies{AnswerWith(request, {0x83, 0x04})};
      case 2:
        // The function is right and the frame complete, but a byte count of 0 leaves no data for
        // the register asked for.
        return Replies{AnswerWith(request, {0x03, 0x00})};
      default:
        return Replies{AnswerWith(request, {0x83, 0x02})};
    }
  });
  StartDriver(peer.Endpoint().port);
  FakeTag& tag = Scan(u"400002", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil(tag, [](const TagReport& r) { return r.good && r.number == 0x12; }))
      << "a reply with more data than asked for is read";
  // Switches the peer's answers and waits until that many more requests have come. Each further
  // request shows that the driver has finished with the reply before it, so asking for several
  // leaves time for a message to be logged, and to be logged twice if repeats were not held back.
  const auto serve = [&](int m, std::size_t requests) {
    mode = m;
    const std::size_t asked = peer.requests.Count();
    return RunUntil([&] { return peer.requests.Count() >= asked + requests; });
  };
  EXPECT_TRUE(serve(1, 4));
  // Several refusals in a row have been served by now, and the message must still have appeared
  // once only.
  EXPECT_EQ(CountLogged(u"Device 'Channel1.Device1' block request [400002 to 400002] responded with exception 4"), 1);
  EXPECT_TRUE(serve(0, 2)) << "a good reply: the next refusal is logged again";
  EXPECT_TRUE(serve(2, 4));
  EXPECT_EQ(CountLogged(u"Bad received length [400002 to 400002] on device 'Channel1.Device1'"), 1);
  EXPECT_TRUE(serve(3, 1));
  // Only one request was awaited, so its reply may not have been handled yet. The log is therefore
  // polled instead of checked once.
  EXPECT_TRUE(RunUntil(
      [&] { return CountLogged(u"Bad address in block [400002 to 400002] on device 'Channel1.Device1.'") == 1; }));
}

// The peer refuses function 6 with code 3 and answers reads normally. The driver must log the
// message with the code, and the general message without a code must not appear beside it.
TEST_F(UdcDriverTest, AWriteExceptionLogsItsCodeAlone) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, [](const Bytes& request) {
    if (request[7] == 6) return Replies{AnswerWith(request, {0x86, 0x03})};
    return Replies{ReadAnswer(request)};
  });
  StartDriver(peer.Endpoint().port);
  FakeTag& tag = device_->AddTag(u"Tag", u"400005", DATATYPE_WORD, 50);
  ASSERT_TRUE(host_->AddTag(tag));
  EXPECT_FALSE(WriteValue(tag, 7));
  // Waits for the message, since the failed write may return before the log entry arrives.
  EXPECT_TRUE(RunUntil([&] {
    return CountLogged(
               u"Unable to write to address '400005' on device 'Channel1.Device1':  Device responded with exception "
               u"code 3.") == 1;
  }));
  EXPECT_EQ(CountLogged(u"Unable to write to address '400005' on device 'Channel1.Device1.'"), 0);
}

TEST_F(UdcDriverTest, ARefusedConnectionFailsTheReadAndSetsTheDeviceError) {
  std::uint16_t closedPort = 0;
  {
    // A peer is opened only to be given a free port. It is gone at the end of the block, so
    // nothing listens there when the driver connects.
    ScriptedMbapPeer gone(net::Protocol::Tcp, EchoOrZeros);
    closedPort = gone.Endpoint().port;
  }
  StartDriver(closedPort);
  FakeTag& tag = Scan(u"400001", DATATYPE_WORD);
  // The error state of the device and the bad quality of the tag are separate results of the
  // failed connection, and each is awaited on its own.
  EXPECT_TRUE(RunUntil([&] { return device_->errorStates.CountIf([](bool error) { return error; }) > 0; }));
  EXPECT_TRUE(RunUntil(tag, [](const TagReport& r) { return !r.good; }));
}

// The device's inter-request delay spaces the requests on an open connection.
TEST_F(UdcDriverTest, TheInterRequestDelaySpacesTheRequests) {
  // Guards times, which the peer's handler fills while the test reads it. The peer is still
  // running during the final loop, so the lock is needed there too.
  std::mutex lock;
  std::vector<std::chrono::steady_clock::time_point> times;
  ScriptedMbapPeer peer(net::Protocol::Tcp, [&](const Bytes& request) {
    std::lock_guard guard(lock);
    times.push_back(std::chrono::steady_clock::now());
    return EchoOrZeros(request);
  });
  StartDriver(peer.Endpoint().port, {}, u"UDC3200", 400);
  // The two registers are 99 apart, more than a block of 22, so they need separate requests. At a
  // scan rate of 10 ms something is nearly always due, and the delay alone sets the pace.
  Scan(u"400001", DATATYPE_WORD, 10);
  Scan(u"400100", DATATYPE_WORD, 10);
  ASSERT_TRUE(RunUntil([&] { return peer.requests.Count() >= 4; }, 5s));
  std::lock_guard guard(lock);
  // Starts at 2, so the first gap compared is that between the second and third requests; the one
  // after the first request is left out.
  for (std::size_t i = 2; i < times.size(); ++i) {
    // The times are taken where the requests arrive, so 20 ms of the 400 are allowed for jitter.
    EXPECT_GE(times[i] - times[i - 1], 380ms) << "request " << i;
  }
}

// A stop during the delay ends the wait at once and sends nothing more.
TEST_F(UdcDriverTest, AStopDuringTheDelaySendsNothing) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, EchoOrZeros);
  // The next scan is due after 10 ms but must wait 5 s, so once the first request is seen the
  // driver is sitting in the delay.
  StartDriver(peer.Endpoint().port, {}, u"UDC3200", 5000);
  Scan(u"400001", DATATYPE_WORD, 10);
  ASSERT_TRUE(RunUntil([&] { return peer.requests.Count() >= 1; })) << "the first request goes with the connection";
  const auto stopping = std::chrono::steady_clock::now();
  host_.reset();
  // Half the delay: far more than a prompt stop needs, yet too short for one that waits to the
  // end.
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2500ms) << "the stop waited out the delay";
  EXPECT_EQ(peer.requests.Count(), 1u);
}

TEST_F(UdcDriverTest, PymodbusServesTheRegistersAndTheirBits) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "/usr/bin/python3 with pymodbus is not installed";
  modbus::test::PymodbusServer server(NX_PYMODBUS_SERVER_SCRIPT, net::Protocol::Tcp);
  ASSERT_TRUE(server.Started());
  StartDriver(server.Port());
  FakeTag& word = Scan(u"400003", DATATYPE_WORD);
  FakeTag& bit = Scan(u"400005.1", DATATYPE_BOOLEAN);
  // The server holds 102 at 400003 and 104 at 400005. This first read gets 15 s instead of the
  // usual 3.
  ASSERT_TRUE(RunUntil(
      word, [](const TagReport& r) { return r.good && r.number == 102; }, 15s))
      << "pymodbus did not answer";
  // 104 is 64 + 32 + 8, so bit 1 is clear. Setting it adds 2, which gives the 106 expected below
  // and shows that the other bits were kept.
  EXPECT_TRUE(RunUntil(bit, [](const TagReport& r) { return r.good && r.number == 0; }));  // 104
  EXPECT_TRUE(WriteValue(bit, 1));
  // Added only after the write, so its first report already comes from the changed register.
  FakeTag& whole = Scan(u"400005", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil(whole, [](const TagReport& r) { return r.good && r.number == 106; }))
      << "the register was read and written back with bit 1 set";
}

// The controller simulated through every fault of the plan: no tag reports a wrong value with
// good quality, and once it behaves again the driver reads it again.
TEST_F(UdcDriverTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  modbus::test::CountingMbapSlave controller(0, 0);
  sim::Simulator simulator(controller);
  sim::TcpServer server(simulator, net::kLoopbackAddress);
  ASSERT_TRUE(server.Listening());
  StartDriver(server.Port());
  FakeTag& value = Scan(u"400001", DATATYPE_WORD);
  FakeTag& counter = Scan(u"400002", DATATYPE_WORD);
  // The shared cases do not know this driver. They get the two tags, a way to change the value the
  // controller serves, and a way to let the host run until a condition holds.
  sim::RunFaultCases({.simulator = simulator,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { controller.SetValue(v); },
                      .run = [&](const std::function<bool()>& done,
                                 std::chrono::milliseconds limit) { return RunUntil(done, limit); }},
                     modbus::test::MbapFaultCases());
}

TEST_F(UdcDriverTest, GenerationHandsTheModelsTagsOver) {
  ScriptedMbapPeer peer(net::Protocol::Tcp, EchoOrZeros);
  StartDriver(peer.Endpoint().port, {}, u"UDC2500");
  // The tags are handed to the channel later, not by this call's return, hence the wait.
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() >= 1; }));
  const driver_test::GeneratedTags generated = channel_->generatedTags.Events()[0];
  EXPECT_FALSE(generated.failed);
  // Outputs, inputs, integer registers, float registers and setpoint programming of the UDC2500,
  // 158 in all. The counts by group are checked in the generator's own test, so a changed table
  // needs both updated.
  EXPECT_EQ(generated.addresses.size(), 4u + 2u + 49u + 48u + 55u);
}

}  // namespace
}  // namespace nx::udc
