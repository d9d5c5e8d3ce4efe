// The module as it ships, in the driver test host, against the simulated CNC on loopback UDP:
// every device and type read and written, the frames that go out with their transaction IDs,
// bit writes by their word, what is retried and what is not, the messages of failed reads and
// writes, and the fault cases every driver goes through.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/mitsubishi/common/tests/melsec_engine_test.h"
#include "drivers/mitsubishi/tests/sim/melsec/cnc_controller.h"
#include "drivers/test_host/driver_host.h"
#include "platform/net/socket.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::mitsubishi {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

// Device codes as they stand in the frames. The tests use them both to fill the simulated CNC's
// memory and to recognise requests.
constexpr std::uint8_t kX = 0x9C, kY = 0x9D, kM = 0x90, kL = 0x92, kF = 0x93, kSb = 0xA1, kB = 0xA0, kSm = 0x91,
                       kSw = 0xB5, kSd = 0xA9, kTc = 0xC0, kTs = 0xC1, kTn = 0xC2, kCc = 0xC3, kCs = 0xC4, kCn = 0xC5,
                       kD = 0xA8, kR = 0xAF, kW = 0xB4, kZ = 0xCC;

// The local port of the UDP socket connected to `remotePort` (Linux's socket table), 0 when
// there is none.
std::uint16_t LocalPortConnectedTo(std::uint16_t remotePort) {
  std::ifstream table("/proc/net/udp");
  std::string line;
  // The first line of the socket table holds the column headings.
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote;
    // The remote end identifies the driver's socket: it is connected, so its row names the
    // server's port there.
    fields >> slot >> local >> remote;
    const auto portOf = [](const std::string& endpoint) {
      // Ports are written in hexadecimal after the colon, so 1389 means 5001.
      return static_cast<std::uint16_t>(std::stoul(endpoint.substr(endpoint.find(':') + 1), nullptr, 16));
    };
    if (remote.find(':') != std::string::npos && portOf(remote) == remotePort) return portOf(local);
  }
  return 0;
}

// What a test may vary when it opens the driver; the other settings come from Open.
struct Options {
  bool firstWordLow = true;
  std::uint16_t port = 0;  // 0: the simulator's
};

// Runs the driver module in a test host against a simulated CNC. The base class supplies the
// controller, the simulator and the read and write helpers, and this class adds the UDP server and
// the device's configuration.
class MelCncEngineTest : public MelsecEngineTest<sim::CncController> {
 protected:
  // Opens with the default options. A test that needs others calls Open again, which replaces the
  // host and the server.
  void SetUp() override { Open(); }

  // The driver with one channel and one C64 on the simulated CNC.
  void Open(Options options = {}) {
    // The old driver goes first, so it is not still sending when its server is replaced below.
    host_.reset();
    // Port 0 lets the system pick a free port, which is read back further down for the device's
    // settings.
    udp_ = std::make_unique<sim::UdpServer>(simulator_, sim::TestLoopbackAddress(), 0);
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    // An ASSERT in this helper leaves Open alone; the calling test goes on after it.
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"CNC1", u"C64", 0);
    device_->SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
    // A short time-out and a single attempt keep the fault tests quick and their request counts
    // exact. Tests about retries raise the attempts.
    device_->requestTimeoutMs = 200;
    device_->attempts = 1;
    device_->connectTimeoutS = 1;
    const std::uint16_t port = options.port != 0 ? options.port : udp_->Port();
    // The settings go in through the same XML loading that a project uses. Only the word order and
    // the port are given, so the route falls back to source 1/1 and destination 1/2, which the
    // expected frames below show.
    CXmlFile xml;
    const std::u16string body = u"<Device><FirstWordLow>" + std::u16string(options.firstWordLow ? u"true" : u"false") +
                                u"</FirstWordLow><NetworkParameters><Port>" + text::Utf8ToUtf16(std::to_string(port)) +
                                u"</Port></NetworkParameters></Device>";
    ASSERT_TRUE(xml.OpenFragment(body.c_str()));
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }

  // A shorter name for the base's controller, not a second CNC.
  sim::CncController& cnc_ = controller_;
  std::unique_ptr<sim::UdpServer> udp_;
};

TEST_F(MelCncEngineTest, EveryDeviceAndTypeReadsAndWrites) {
  using C = sim::CncController;
  // These helpers return functions that run long after the helper has returned, so the code,
  // number and value are captured by value.
  const auto word = [](std::uint8_t code, std::uint32_t n, std::uint16_t v) {
    return [=](C& c) { c.SetWord(code, n, v); };
  };
  const auto isWord = [](std::uint8_t code, std::uint32_t n, std::uint16_t v) {
    return [=](const C& c) { return c.Word(code, n) == v; };
  };
  const auto bit = [](std::uint8_t code, std::uint32_t n) { return [=](C& c) { c.SetBit(code, n, true); }; };
  const auto bitOff = [](std::uint8_t code, std::uint32_t n) { return [=](const C& c) { return !c.Bit(code, n); }; };
  const auto on = [](const TagReport& r) { return r.number != 0; };
  // Each row prepares the CNC's memory, states what the driver must report, gives a value to write
  // and checks the memory afterwards. M32 as a word shows the bit order: relay 33 alone reads as
  // 2, and writing 0x8000 sets relay 47 and clears 33.
  struct {
    const WCHAR* address;
    DATATYPE type;
    std::function<void(C&)> set;
    std::function<bool(const TagReport&)> read;
    VARIANT written;
    // Looks at the CNC's memory directly, not at a second read through the driver. For D110.3 it
    // expects 0x0100 from 0x0108: bit 3 is cleared and the neighbouring bit survives.
    std::function<bool(const C&)> stored;
  } kCases[] = {
      {u"D100", DATATYPE_WORD, word(kD, 100, 1234), [](auto& r) { return r.number == 1234; }, Number(VT_UI2, 4321),
       isWord(kD, 100, 4321)},
      {u"D101", DATATYPE_SHORT, word(kD, 101, 0xFFFE), [](auto& r) { return r.number == -2; }, Number(VT_I2, -5),
       isWord(kD, 101, 0xFFFB)},
      {u"D102", DATATYPE_DWORD,
       [](C& c) {
         // The low word lies in the lower register, so D102 and D103 together give 0x12345678.
         c.SetWord(kD, 102, 0x5678);
         c.SetWord(kD, 103, 0x1234);
       },
       [](auto& r) { return r.number == 0x12345678; }, Number(VT_UI4, 0x00010002),
       [](const C& c) { return c.Word(kD, 102) == 2 && c.Word(kD, 103) == 1; }},
      {u"R104", DATATYPE_FLOAT,
       [](C& c) {
         // 1.5 is 0x3FC00000, so R104 gets 0x0000 and R105 gets 0x3FC0. The value written, 2.25,
         // is 0x40100000, and the check looks for 0x4010 in R105.
         c.SetWord(kR, 104, static_cast<std::uint16_t>(FloatBits(1.5F)));
         c.SetWord(kR, 105, static_cast<std::uint16_t>(FloatBits(1.5F) >> 16));
       },
       [](auto& r) { return r.number == 1.5; }, Number(VT_R4, 2.25),
       isWord(kR, 105, static_cast<std::uint16_t>(FloatBits(2.25F) >> 16))},
      {u"W1A", DATATYPE_WORD, word(kW, 0x1A, 9), [](auto& r) { return r.number == 9; }, Number(VT_UI2, 10),
       isWord(kW, 0x1A, 10)},
      {u"SW10", DATATYPE_SHORT, word(kSw, 0x10, 7), [](auto& r) { return r.number == 7; }, Number(VT_I2, 8),
       isWord(kSw, 0x10, 8)},
      {u"SD5", DATATYPE_LONG,
       [](C& c) {
         // Two words of 0xFFFF are -1 as a signed 32-bit value. The written 70000 is 0x11170,
         // which splits into 0x1170 in SD5 and 1 in SD6.
         c.SetWord(kSd, 5, 0xFFFF);
         c.SetWord(kSd, 6, 0xFFFF);
       },
       [](auto& r) { return r.number == -1; }, Number(VT_I4, 70000),
       [](const C& c) { return c.Word(kSd, 5) == (70000 & 0xFFFF) && c.Word(kSd, 6) == 1; }},
      {u"Z3", DATATYPE_SHORT, word(kZ, 3, 33), [](auto& r) { return r.number == 33; }, Number(VT_I2, 34),
       isWord(kZ, 3, 34)},
      {u"TN7", DATATYPE_SHORT, word(kTn, 7, 70), [](auto& r) { return r.number == 70; }, Number(VT_I2, 71),
       isWord(kTn, 7, 71)},
      {u"CN8", DATATYPE_WORD, word(kCn, 8, 80), [](auto& r) { return r.number == 80; }, Number(VT_UI2, 81),
       isWord(kCn, 8, 81)},
      // A bit of a register: the word is read and written whole.
      {u"D110.3", DATATYPE_BOOLEAN, word(kD, 110, 0x0108), on, Number(VT_BOOL, 0), isWord(kD, 110, 0x0100)},
      {u"SW20.15", DATATYPE_BOOLEAN, word(kSw, 0x20, 0x8001), on, Number(VT_BOOL, 0), isWord(kSw, 0x20, 0x0001)},
      // The bit devices: a Boolean by the one-bit write.
      {u"X1F", DATATYPE_BOOLEAN, bit(kX, 0x1F), on, Number(VT_BOOL, 0), bitOff(kX, 0x1F)},
      {u"Y20", DATATYPE_BOOLEAN, bit(kY, 0x20), on, Number(VT_BOOL, 0), bitOff(kY, 0x20)},
      {u"M17", DATATYPE_BOOLEAN, bit(kM, 17), on, Number(VT_BOOL, 0), bitOff(kM, 17)},
      {u"L3", DATATYPE_BOOLEAN, bit(kL, 3), on, Number(VT_BOOL, 0), bitOff(kL, 3)},
      {u"F4", DATATYPE_BOOLEAN, bit(kF, 4), on, Number(VT_BOOL, 0), bitOff(kF, 4)},
      {u"SB5", DATATYPE_BOOLEAN, bit(kSb, 5), on, Number(VT_BOOL, 0), bitOff(kSb, 5)},
      {u"B1FF", DATATYPE_BOOLEAN, bit(kB, 0x1FF), on, Number(VT_BOOL, 0), bitOff(kB, 0x1FF)},
      {u"SM6", DATATYPE_BOOLEAN, bit(kSm, 6), on, Number(VT_BOOL, 0), bitOff(kSm, 6)},
      {u"TC7", DATATYPE_BOOLEAN, bit(kTc, 7), on, Number(VT_BOOL, 0), bitOff(kTc, 7)},
      {u"TS8", DATATYPE_BOOLEAN, bit(kTs, 8), on, Number(VT_BOOL, 0), bitOff(kTs, 8)},
      {u"CC9", DATATYPE_BOOLEAN, bit(kCc, 9), on, Number(VT_BOOL, 0), bitOff(kCc, 9)},
      {u"CS10", DATATYPE_BOOLEAN, bit(kCs, 10), on, Number(VT_BOOL, 0), bitOff(kCs, 10)},
      // Sixteen bits of a bit device as one word, written in points of bits.
      {u"M32", DATATYPE_WORD, bit(kM, 33), [](auto& r) { return r.number == 2; }, Number(VT_UI2, 0x8000),
       [](const C& c) { return c.Bit(kM, 47) && !c.Bit(kM, 33); }},
      // The first character in the register's low byte (DSH), in its high byte (DSL).
      {u"DSH200.6", DATATYPE_STRING,
       [](C& c) {
         // H is 0x48 and E is 0x45, so with the first character in the low byte the register holds
         // 0x4548. Writing ABC leaves 0x4241 and then 0x0043, the C with a zero byte after it.
         c.SetWord(kD, 200, 0x4548);  // "HE"
         c.SetWord(kD, 201, 0x4C4C);  // "LL"
         c.SetWord(kD, 202, 0x004F);  // "O"
       },
       [](auto& r) { return r.text == u"HELLO"; }, Text(u"ABC"),
       [](const C& c) { return c.Word(kD, 200) == 0x4241 && c.Word(kD, 201) == 0x0043; }},
      {u"WSL10.4", DATATYPE_STRING,
       [](C& c) {
         // Here N (0x4E) takes the high byte. Writing the shorter AB must also clear the second
         // register, or the old K would still be read behind it.
         c.SetWord(kW, 0x10, 0x4E4F);  // "NO"
         c.SetWord(kW, 0x11, 0x4B00);  // "K"
       },
       [](auto& r) { return r.text == u"NOK"; }, Text(u"AB"),
       [](const C& c) { return c.Word(kW, 0x10) == 0x4142 && c.Word(kW, 0x11) == 0; }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    // A new driver for each row, so no tag or pending request of the row before can affect this
    // one.
    Open();
    ExpectReadAndWrite(c);
  }
  // The string values own memory, so the variants are released once the loop has finished with
  // them.
  for (auto& c : kCases) VariantClear(&c.written);
}

TEST_F(MelCncEngineTest, TheFramesOfAReadAWordWriteAndAOneBitWriteWithTheirTransactionIds) {
  // Bits 4 to 7 are set beforehand to show that writing bit 3 leaves the rest of the word alone.
  cnc_.SetWord(kD, 100, 0x00F0);
  FakeTag& bit = Tag(u"D100.3", DATATYPE_BOOLEAN);
  EXPECT_EQ(Write(bit, Number(VT_BOOL, 1)), true);
  FakeTag& relay = Tag(u"M20", DATATYPE_BOOLEAN);
  EXPECT_EQ(Write(relay, Number(VT_BOOL, 1)), true);
  const std::vector<sim::Bytes> requests = Requests();
  // The bit of a register costs a read and a write, the relay a single write. In these frames the
  // transaction ID stands at bytes 2 and 23, and byte 19 gives the number of bytes after byte 20:
  // 14 in the 35-byte read. The read and the word write have the device code at byte 27, the first
  // point from byte 29 and the number of points from byte 33. The one-bit write has its device
  // code at byte 31.
  ASSERT_EQ(requests.size(), 3u);
  // The register read first: one word of D100 from station 1/1 to 1/2, transaction 1.
  EXPECT_EQ(requests[0], (sim::Bytes{0x51, 0x01, 0x01, 0x00, 0x00, 0x11, 0x11, 0x07, 0x00, 0x01, 0x02, 0xFF,
                                     0x03, 0x01, 0x01, 0xFE, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x04, 0x01, 0x01,
                                     0x00, 0x00, 0x00, 0xA8, 0x00, 0x64, 0x00, 0x00, 0x00, 0x01, 0x00}));
  // Then the word with bit 3 set, transaction 2.
  EXPECT_EQ(requests[1], (sim::Bytes{0x51, 0x01, 0x02, 0x00, 0x00, 0x11, 0x11, 0x07, 0x00, 0x01, 0x02, 0xFF, 0x03,
                                     0x01, 0x01, 0xFE, 0x00, 0x00, 0x00, 0x10, 0x00, 0x14, 0x01, 0x02, 0x00, 0x00,
                                     0x00, 0xA8, 0x00, 0x64, 0x00, 0x00, 0x00, 0x01, 0x00, 0xF8, 0x00}));
  // A relay by the one-bit write, transaction 3.
  EXPECT_EQ(requests[2],
            (sim::Bytes{0x51, 0x01, 0x03, 0x00, 0x00, 0x11, 0x11, 0x07, 0x00, 0x01, 0x02, 0xFF, 0x03, 0x01, 0x01,
                        0xFE, 0x00, 0x00, 0x00, 0x16, 0x00, 0x14, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                        0x00, 0x90, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}));
  // 0x00F0 with bit 3 (0x08) added.
  EXPECT_EQ(cnc_.Word(kD, 100), 0x00F8);
  EXPECT_TRUE(cnc_.Bit(kM, 20));
}

TEST_F(MelCncEngineTest, ABlockOfBitsIsReadInPointsOfBits) {
  // M2017 is the second relay of the word that starts at 2016, which is 126 times 16.
  cnc_.SetBit(kM, 2017, true);
  FakeTag& tag = Scan(u"M2017", DATATYPE_BOOLEAN);
  ASSERT_TRUE(GoodReport(tag, [](auto& r) { return r.number != 0; })) << simulator_.Record().Dump();
  const sim::Bytes read = Requests().front();
  // The word of M2016-M2031 in the block of M2000-M3999: 16 points.
  EXPECT_EQ(read[27], kM);
  EXPECT_EQ(read[29] | read[30] << 8, 2016);
  // Counted in relays, not words: one word would otherwise appear here as 1.
  EXPECT_EQ(read[33] | read[34] << 8, 16);
}

TEST_F(MelCncEngineTest, ThirtyTwoBitValuesAreReadInTheBlockOfTheRegisters) {
  cnc_.SetWord(kD, 10, 1);
  cnc_.SetWord(kD, 200, 2);
  FakeTag& word = Scan(u"D10", DATATYPE_SHORT);
  FakeTag& wide = Scan(u"D200", DATATYPE_LONG);
  ASSERT_TRUE(GoodReport(word, [](auto& r) { return r.number == 1; })) << simulator_.Record().Dump();
  ASSERT_TRUE(GoodReport(wide, [](auto& r) { return r.number == 2; })) << simulator_.Record().Dump();
  // The last request is taken because an earlier one may have gone out before the second tag was
  // being scanned.
  const sim::Bytes read = Requests().back();
  // D10 to D201 in one read.
  EXPECT_EQ(read[29] | read[30] << 8, 10);
  // From D10 to D201, the second register of the long, is 201 - 10 + 1 = 192 words. The gap
  // between the tags is read along with them.
  EXPECT_EQ(read[33] | read[34] << 8, 192);
}

TEST_F(MelCncEngineTest, AResponseFromAnotherSenderIsIgnored) {
  // Longer than usual, so the forged answer can be built and sent while the driver is still
  // waiting.
  device_->requestTimeoutMs = 1000;
  cnc_.SetWord(kD, 0, 77);
  // The simulator stays silent throughout, so an answer can come only from the test itself.
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  FakeTag& tag = Scan(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(Until([&] { return !Requests().empty(); }));
  // Built from the request actually sent, so its transaction ID and route fit and only the sender
  // is different.
  const sim::Bytes answer = sim::CncController::Response(Requests().front(), 0, sim::Bytes{77, 0});
  const std::uint16_t driverPort = LocalPortConnectedTo(udp_->Port());
  ASSERT_NE(driverPort, 0);
  // This socket has the server's address but a port of its own, so the port alone has to tell the
  // two senders apart.
  net::Socket other;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Udp, other), 0);
  std::size_t sent = 0;
  ASSERT_EQ(other.SendTo({sim::TestLoopbackAddress(), driverPort}, answer.data(), answer.size(), sent), 0);
  ASSERT_TRUE(DeviceFailed()) << "the right answer from another sender is not the CNC's";
  // A failed device is not enough: the value 77 must not have been reported as good at any time
  // either.
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  // The same answer from the CNC's own address is taken.
  const std::size_t before = Requests().size();
  // Waits for a fresh request, because the earlier one has timed out and an answer with its
  // transaction ID would no longer fit.
  ASSERT_TRUE(Until([&] { return Requests().size() > before; }));
  ASSERT_TRUE(udp_->SendToLastSender(sim::CncController::Response(Requests().back(), 0, sim::Bytes{77, 0})));
  ASSERT_TRUE(GoodReport(tag, [](auto& r) { return r.number == 77; })) << simulator_.Record().Dump();
}

TEST_F(MelCncEngineTest, ArraysAreReadOnTheirOwnFromTheirAddress) {
  for (std::uint16_t i = 0; i < 4; ++i) cnc_.SetWord(kD, 300 + i, static_cast<std::uint16_t>(10 + i));
  FakeTag& words = Scan(u"D300[4]", DATATYPE_WORD);
  // Waits for the latest report to be good and does not compare the elements; the requests checked
  // below are the subject of this test.
  ASSERT_TRUE(Until([&] { return !words.reports.Events().empty() && words.reports.Events().back().good; }))
      << simulator_.Record().Dump();
  FakeTag& relays = Scan(u"M16[2]", DATATYPE_WORD);
  ASSERT_TRUE(Until([&] { return !relays.reports.Events().empty() && relays.reports.Events().back().good; }))
      << simulator_.Record().Dump();
  const std::vector<sim::Bytes> requests = Requests();
  // Finds the first read of a device by the code at byte 27 and returns its first point and number
  // of points, or -1 twice if there was none.
  const auto read = [&](std::uint8_t code) {
    for (const sim::Bytes& r : requests) {
      if (r[27] == code) return std::pair{r[29] | r[30] << 8, r[33] | r[34] << 8};
    }
    return std::pair{-1, -1};
  };
  // Four words of D are four points, while two words of relays are 2 times 16 = 32.
  EXPECT_EQ(read(kD), (std::pair{300, 4}));
  EXPECT_EQ(read(kM), (std::pair{16, 32})) << "two words of relays in points of bits";
}

TEST_F(MelCncEngineTest, FirstWordLowOffSendsTheHighWordFirst) {
  // Opens the driver again, since SetUp has already opened it with the low word first.
  Open({.firstWordLow = false});
  FakeTag& tag = Tag(u"D0", DATATYPE_DWORD);
  EXPECT_EQ(Write(tag, Number(VT_UI4, 0x12345678)), true);
  const std::vector<sim::Bytes> requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The data of a word write begins at byte 35. The high word 0x1234 comes first, but each word
  // keeps its low byte first, so the setting swaps words and not bytes.
  EXPECT_EQ(sim::Bytes(requests[0].begin() + 35, requests[0].end()), (sim::Bytes{0x34, 0x12, 0x78, 0x56}));
}

TEST_F(MelCncEngineTest, ADeviceErrorIsNotRetriedWhileAMissingResponseIsSentUntilTheAttemptsAreSpent) {
  // Three attempts are allowed, so a retry of the device error would show up in the request count.
  device_->attempts = 3;
  simulator_.SetPlan(sim::FaultPlan().On(
      1, {.kind = FaultKind::OwnFault, .value = 0x51, .custom = sim::CncController::kErrorCodeFault}));
  FakeTag& tag = Tag(u"D0", DATATYPE_WORD);
  EXPECT_EQ(Write(tag, Number(VT_UI2, 1)), false);
  // The CNC has answered, so sending the same write again would only repeat the refusal.
  EXPECT_EQ(Requests().size(), 1u) << "a device error is the answer";
  EXPECT_EQ(Logged(u"Write failed for address 'D0' on device 'Channel1.CNC1'. Device responded with error code: "
                   u"0x0051."),
            1u);
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  EXPECT_EQ(Write(tag, Number(VT_UI2, 2)), false);
  // One request from the write refused above and three from this one.
  EXPECT_EQ(Requests().size(), 4u) << "three sends of the silent one";
  // The count is still that of the device error, so the silent write added no message of the
  // driver's own.
  EXPECT_EQ(Logged(u"Write failed for address"), 1u) << "the framework tells a write that got no answer";
}

TEST_F(MelCncEngineTest, WritesThatFailAreToldByTheirCause) {
  // Both faults leave a response that arrives but cannot be accepted, and each must be told by its
  // own text. Byte 23 is where the frame repeats the transaction ID.
  struct {
    const char* name;
    sim::Fault fault;
    const char16_t* message;
  } kCases[] = {
      {"framing",
       {.kind = FaultKind::BadCheck},
       u"Write failed for address 'D0' on device 'Channel1.CNC1'. Framing error."},
      {"another request's transaction ID",
       {.kind = FaultKind::Garble, .at = 23, .value = 0x40},
       u"Write failed for address 'D0' on device 'Channel1.CNC1'. Device responded with an incorrect transaction ID."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Open();
    // The fault applies to each request from the first on, so a further send could not succeed and
    // hide it.
    simulator_.SetPlan(sim::FaultPlan().From(1, c.fault));
    FakeTag& tag = Tag(u"D0", DATATYPE_WORD);
    EXPECT_EQ(Write(tag, Number(VT_UI2, 1)), false) << simulator_.Record().Dump();
    EXPECT_EQ(Logged(c.message), 1u) << simulator_.Record().Dump();
  }
  // Nothing listens on the port: the CNC's host refuses the datagrams.
  std::uint16_t port = 0;
  {
    // Binding a server and letting it go at the end of the block yields a port number on which
    // nobody listens.
    const sim::UdpServer gone(simulator_, sim::TestLoopbackAddress(), 0);
    port = gone.Port();
  }
  Open({.port = port});
  FakeTag& tag = Tag(u"D0", DATATYPE_WORD);
  // On a connected UDP socket a refused datagram comes back as a socket error, so the cause is
  // told as a connection error and not as silence.
  EXPECT_EQ(Write(tag, Number(VT_UI2, 1)), false);
  EXPECT_EQ(Logged(u"Write failed for address 'D0' on device 'Channel1.CNC1'. Connection error."), 1u);
}

TEST_F(MelCncEngineTest, TheSameReadErrorIsToldOncePerBlockUntilItReads) {
  // Each request is answered with the device error, so both blocks fail again and again until the
  // plan is replaced.
  simulator_.SetPlan(sim::FaultPlan().From(
      1, {.kind = FaultKind::OwnFault, .value = 0x52, .custom = sim::CncController::kErrorCodeFault}));
  // A double word takes two registers, hence the 2 points in the message expected below.
  Scan(u"D10", DATATYPE_DWORD);
  // M1000 lies in the word that starts at M0992 (62 times 16), which is the address and the 16
  // points the message names.
  FakeTag& other = Scan(u"M1000", DATATYPE_BOOLEAN);
  // Eight requests for two blocks mean that failures have repeated, so a count of one message per
  // block shows that the repeats stayed quiet.
  ASSERT_TRUE(Until([&] { return Requests().size() >= 8; })) << simulator_.Record().Dump();
  EXPECT_TRUE(DeviceFailed());
  EXPECT_EQ(Logged(u"Block read failed for 2 points starting at addresses 'D0010' on device 'Channel1.CNC1'. "
                   u"Device responded with error code: 0x0052."),
            1u);
  // Points of a bit device counted in bits.
  EXPECT_EQ(Logged(u"Block read failed for 16 points starting at addresses 'M0992' on device 'Channel1.CNC1'. "
                   u"Device responded with error code: 0x0052."),
            1u);
  EXPECT_EQ(Logged(u"is not responding"), 0u) << "the driver's own message only";
  simulator_.SetPlan({});
  // A good read in between is what allows the same error to be told again.
  ASSERT_TRUE(GoodReport(other, [](auto&) { return true; }));
  simulator_.SetPlan(sim::FaultPlan().From(
      1, {.kind = FaultKind::OwnFault, .value = 0x52, .custom = sim::CncController::kErrorCodeFault}));
  // Two messages were logged before the good read, so four means that two more have followed it.
  ASSERT_TRUE(Until([&] { return Logged(u"Block read failed") >= 4; })) << "told again after a good read";
}

TEST_F(MelCncEngineTest, NoWrongValueWithGoodQualityWhateverTheCncAnswers) {
  // With a second attempt a fault may be overcome by a retry, and an answer to the first attempt
  // may turn up during the second.
  device_->attempts = 2;
  // The counter in a block of its own.
  cnc_.CountRequestsIn(kD, 1000);
  FakeTag& value = Scan(u"D2000", DATATYPE_WORD);
  FakeTag& counter = Scan(u"D1000", DATATYPE_WORD);
  // The list sets no expected outcome for a case, since the same rule holds for each: a good
  // report must carry the right value. The late response takes 400 ms against a time-out of 200
  // ms, so it arrives after the driver has given up on that request.
  const std::vector<sim::FaultCase> cases = {
      {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
      {.name = "another station", .faults = {{.kind = FaultKind::OtherStation}}},
      {.name = "another mark", .faults = {{.kind = FaultKind::BadCheck}}},
      {.name = "a stale transaction ID ahead in the datagram",
       .faults = {{.kind = FaultKind::OwnFault, .custom = sim::CncController::kStaleInBurst}}},
      {.name = "a late answer to the request before first", .faults = {{.kind = FaultKind::StaleReply}}},
      {.name = "a length past the datagram", .faults = {{.kind = FaultKind::Garble, .at = 19, .value = 0x10}}},
      {.name = "cut short", .faults = {{.kind = FaultKind::HangUp, .at = 31}}},
      {.name = "a late response", .faults = {{.kind = FaultKind::Late, .ms = 400}}},
      {.name = "a device error",
       .faults = {{.kind = FaultKind::OwnFault, .value = 0x51, .custom = sim::CncController::kErrorCodeFault}}},
  };
  // The function passed in lets the runner change D2000 itself, so it knows which value a good
  // report may carry.
  RunFaultCases(
      value, counter, [&](std::uint16_t v) { cnc_.SetWord(kD, 2000, v); }, cases);
}

}  // namespace
}  // namespace nx::mitsubishi
