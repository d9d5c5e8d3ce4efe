// The module as it ships, in the driver test host, against the simulated controller on loopback
// TCP: areas, banks and extension ranges of the three models read and written, relays, bit and
// Boolean array writes that read first, "#" multi-point reads, device error codes and echoes,
// attempts and reconnects, two devices on one channel and a device ID that names no device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/tests/toyopuc_host_test.h"
#include "platform/com/safearray.h"
#include "tests/sim/fault_plan.h"

namespace nx::toyopuc::eth {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;
using sim::ToyopucController;

// The command byte of a request without relays.
std::uint8_t CommandOf(const sim::Bytes& request) { return request.size() > 4 ? request[4] : 0; }

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ToyopucEngineTest : public ToyopucHostTest {};

// Each row is a round trip: bytes put into the simulated controller have to come out as the tag's
// value, and a written value has to leave the right bytes behind. Checking the bytes and not only
// the value catches an error that reading and writing share, such as a swapped byte order.
TEST_F(ToyopucEngineTest, EveryKindOfAreaReadsAndWritesOnItsModel) {
  // BCD keeps a decimal digit in each nibble: stored 0x1234 reads as 1234, and 99 is written as
  // 0x0099. A Boolean that is on reads as -1, the value of VARIANT_TRUE. A LONG is signed, so
  // 0xFFFFFFFE reads as -2.
  struct {
    const WCHAR* model;
    const WCHAR* address;
    DATATYPE type;
    int space;
    std::uint32_t byteAddress;
    std::uint32_t stored;  // low byte first from byteAddress, `bytes` of them
    int bytes;
    double value;
    double written;
    std::uint32_t storedAfter;
  } kCases[] = {
      {u"PC2/PC2 Interchange", u"D0100", DATATYPE_WORD, kBasic, 0x2200, 1234, 2, 1234, 4321, 4321},
      {u"PC2/PC2 Interchange", u"D0101", DATATYPE_BCD, kBasic, 0x2202, 0x1234, 2, 1234, 99, 0x0099},
      // 32-bit values without a program number are written byte by byte (0x25).
      {u"PC2/PC2 Interchange", u"D0200", DATATYPE_DWORD, kBasic, 0x2400, 0x12345678, 4, 0x12345678, 0x0A0B0C0D,
       0x0A0B0C0D},
      {u"PC2/PC2 Interchange", u"X07FH", DATATYPE_BYTE, kBasic, 0x02FF, 0x5A, 1, 0x5A, 0xA5, 0xA5},
      {u"PC2/PC2 Interchange", u"X0011", DATATYPE_BOOLEAN, kBasic, 0x0202, 0x02, 1, -1, 0, 0x00},
      {u"PC3 Device", u"P1-D0100", DATATYPE_WORD, kProgram1, 0x2200, 777, 2, 777, 778, 778},
      {u"PC3 Device", u"P1-D0102", DATATYPE_LONG, kProgram1, 0x2204, 0xFFFFFFFE, 4, -2, -7, 0xFFFFFFF9},
      {u"PC3 Device", u"EX012", DATATYPE_BOOLEAN, kExtended, 0x0B02, 0x04, 1, -1, 0, 0x00},
      {u"PC3 Device", u"U0010", DATATYPE_WORD, 5, 0x0020, 515, 2, 515, 516, 516},
      {u"PC10G Device", u"P1-P1000", DATATYPE_BOOLEAN, kProgram1, 0xC000, 0x01, 1, -1, 0, 0x00},
      {u"PC10G Device", u"U08001", DATATYPE_WORD, ToyopucController::BankSpace(4), 0x0002, 42, 2, 42, 43, 43},
      {u"PC10G Device", u"P1-JL0001", DATATYPE_WORD, kProgram1, 0x8002, 9, 2, 9, 10, 10},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    Open(c.model);
    for (int i = 0; i < c.bytes; ++i) {
      // Lowest byte first: for D0200 this puts 0x78 at 0x2400 and 0x12 at 0x2403.
      controller_.SetByte(c.space, c.byteAddress + i, static_cast<std::uint8_t>(c.stored >> (8 * i)));
    }
    // The scan starts after the memory is filled, so that the first read already finds the row's
    // value.
    FakeTag& tag = Scan(c.address, c.type);
    EXPECT_TRUE(Reads(tag, c.value));
    // Numbers go in as doubles whatever the tag's type, which leaves the conversion to the driver.
    EXPECT_EQ(Write(tag, Number(c.type == DATATYPE_BOOLEAN ? VT_BOOL : VT_R8, c.written)), true);
    std::uint32_t after = 0;
    for (int i = 0; i < c.bytes; ++i) after |= std::uint32_t{controller_.Byte(c.space, c.byteAddress + i)} << (8 * i);
    EXPECT_EQ(after, c.storedAfter);
  }
}

TEST_F(ToyopucEngineTest, AddressesTheServerLeavesToTheDriverAreReadAndWritten) {
  Open(u"PC3 Device");
  // Type and access go in by reference, so each address starts with fresh ones.
  for (const char16_t* text : {u"p1-d0100", u"_devicetimeouts", u"EX010"}) {
    CString address(text);
    int type = DATATYPE_DEFAULT;
    int access = -1;
    EXPECT_EQ(host_->Entry().IsAddressValid(device_, address, type, access, false, false), 0)
        << text::Utf16ToUtf8(text);
    // Access starts as -1, a value the check does not give, so 1 shows that it was set.
    EXPECT_EQ(access, 1) << text::Utf16ToUtf8(text);
  }
  CString address(u"D0100");
  int type = DATATYPE_DEFAULT;
  int access = -1;
  EXPECT_NE(host_->Entry().IsAddressValid(device_, address, type, access, false, false), 0) << "a PC3 needs a prefix";
  // A refused address leaves the access as it was.
  EXPECT_EQ(access, -1);
}

// The first byte of a hop holds the program in its high nibble and the link in its low one: P1,L2
// is 0x12 and P3,L15 is 0x3F. The station is compared as a 16-bit number.
TEST_F(ToyopucEngineTest, RequestsGoThroughTheDevicesRelayHops) {
  struct {
    const char16_t* path;
    std::vector<std::pair<std::uint8_t, std::uint16_t>> hops;
  } kCases[] = {
      {u"[P1,L2,S3]", {{0x12, 3}}},
      {u"[L1,S2,P2,L3,S400,P3,L15,S65535]", {{0x01, 2}, {0x23, 400}, {0x3F, 65535}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.path));
    Open(u"PC3 Device", c.path);
    controller_.SetWord(kProgram1, 0x2200, 321);
    FakeTag& tag = Scan(u"P1-D0100", DATATYPE_WORD);
    EXPECT_TRUE(Reads(tag, 321));
    EXPECT_EQ(controller_.LastHops(), c.hops);
    // The write takes the same path; the value has to arrive in the controller behind the relays.
    EXPECT_EQ(Write(tag, Number(VT_UI2, 123)), true);
    EXPECT_EQ(controller_.Word(kProgram1, 0x2200), 123);
  }
}

// A controller word is the smallest thing the word write carries, so the neighbouring bits have to
// be fetched first or they would be lost. Command 0x1E is the read and 0x1F the write.
TEST_F(ToyopucEngineTest, ABitOfAWordAndABooleanArrayAreReadBeforeTheyAreWritten) {
  Open(u"PC2/PC2 Interchange");
  controller_.SetWord(kBasic, 0x2200, 0x00F0);
  // No scan of the tag is started, so the commands recorded are just those of the write.
  FakeTag& bit = Tag(u"D0100.3", DATATYPE_BOOLEAN);
  EXPECT_EQ(Write(bit, Number(VT_BOOL, 1)), true);
  // 0x00F0 with bit 3 set is 0x00F8; the four bits that were on stay on.
  EXPECT_EQ(controller_.Word(kBasic, 0x2200), 0x00F8);
  EXPECT_EQ(controller_.Commands(), (std::vector<std::uint8_t>{0x1E, 0x1F}));
  // The controller's word changed meanwhile: a later write reads it again.
  controller_.SetWord(kBasic, 0x2200, 0x0F08);
  EXPECT_EQ(Write(bit, Number(VT_BOOL, 0)), true);
  // 0x0F08 without bit 3. A merge into the word of the first write would have put 0x00F0 here and
  // undone the controller's own change.
  EXPECT_EQ(controller_.Word(kBasic, 0x2200), 0x0F00);

  // M0004[8]: bits 4 to 11 of M, over the bytes 0x300 and 0x301.
  controller_.SetByte(kBasic, 0x0300, 0x0F);
  controller_.SetByte(kBasic, 0x0301, 0xF0);
  FakeTag& bits = Tag(u"M0004[8]", DATATYPE_BOOLEAN_ARRAY);
  SAFEARRAY* values = SafeArrayCreateVector(VT_BOOL, 0, 8);
  ASSERT_NE(values, nullptr);
  for (LONG i = 0; i < 8; ++i) {
    // The even elements are on: elements 0 and 2 are bits 4 and 6 of the first byte, 0x50 added to
    // the kept 0x0F, and elements 4 and 6 are bits 0 and 2 of the second, 0x05 added to the kept
    // 0xF0.
    VARIANT_BOOL on = i % 2 == 0 ? VARIANT_TRUE : VARIANT_FALSE;
    SafeArrayPutElement(values, &i, &on);
  }
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_BOOL;
  value.parray = values;
  // Remembered so that the commands of the bit writes above are left out of the comparison.
  const std::size_t before = controller_.Commands().size();
  EXPECT_EQ(Write(bits, value), true);
  // The variant holds the only reference to the array, so clearing it frees the array too, and it
  // has to wait until the write is done.
  VariantClear(&value);
  const std::vector<std::uint8_t> commands = controller_.Commands();
  EXPECT_EQ(std::vector<std::uint8_t>(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end()),
            (std::vector<std::uint8_t>{0x1E, 0x1F}));
  EXPECT_EQ(controller_.Byte(kBasic, 0x0300), 0x5F) << "bits 0-3 kept, 4 and 6 set";
  EXPECT_EQ(controller_.Byte(kBasic, 0x0301), 0xF5) << "bits 4-7 kept, 8 and 10 set";
}

// 200 words need more than one frame: 128 + 72 without a program number, 64 + 64 + 64 + 8 with
// one.
TEST_F(ToyopucEngineTest, MultiPointTagsAreReadInFramesOf128PointsOr64WithAProgramNumber) {
  struct {
    const WCHAR* model;
    const char16_t* prefix;
    std::uint8_t command;
    std::vector<std::size_t> points;
  } kCases[] = {
      {u"PC2/PC2 Interchange", u"#D", 0x22, {128, 72}},
      {u"PC3 Device", u"#P1-D", 0x98, {64, 64, 64, 8}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.prefix));
    Open(c.model);
    const int space = c.command == 0x22 ? kBasic : kProgram1;
    std::vector<FakeTag*> tags;
    for (int i = 0; i < 200; ++i) {
      controller_.SetWord(space, 0x2000 + 2 * i, static_cast<std::uint16_t>(i + 1));
      char16_t hex[8];
      // Writes the index as four hexadecimal digits, highest first: 199 becomes 00C7, the word at
      // 0x2000 + 2 * 199.
      for (int d = 0; d < 4; ++d) hex[d] = u"0123456789ABCDEF"[(i >> (12 - 4 * d)) & 0xF];
      hex[4] = 0;
      // A scan period of a minute keeps repeated reads from mixing into the frames counted below.
      tags.push_back(&Scan((c.prefix + std::u16string(hex)).c_str(), DATATYPE_WORD, 60000));
    }
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(Reads(*tags[i], i + 1)) << i;
    std::vector<std::size_t> points;
    for (const sim::Bytes& request : Requests()) {
      if (CommandOf(request) != c.command) continue;
      // A 0x22 frame has five bytes up to and including its command, then two for each point; a
      // 0x98 frame carries its number of points in byte 7.
      points.push_back(c.command == 0x22 ? (request.size() - 5) / 2 : request[7]);
    }
    // Drops frames beyond the first full read. With too few frames the list stays short and the
    // comparison fails.
    points.resize(std::min(points.size(), c.points.size()));
    EXPECT_EQ(points, c.points);
  }
}

// Points are words, so the bytes at 0x0200 and 0x0201 need only one, and each tag takes its half
// of 0xBEEF.
TEST_F(ToyopucEngineTest, BothBytesOfAWordAreOneMultiPointPoint) {
  Open(u"PC2/PC2 Interchange");
  controller_.SetWord(kBasic, 0x0200, 0xBEEF);
  FakeTag& low = Scan(u"#X000L", DATATYPE_BYTE, 60000);
  FakeTag& high = Scan(u"#X000H", DATATYPE_BYTE, 60000);
  EXPECT_TRUE(Reads(low, 0xEF));
  EXPECT_TRUE(Reads(high, 0xBE));
  const std::vector<sim::Bytes> requests = Requests();
  ASSERT_FALSE(requests.empty());
  // The length 3 covers the command and one address, both numbers low byte first; the address is
  // the word's, 0x0200 / 2 = 0x0100.
  EXPECT_EQ(requests.front(), (sim::Bytes{0x00, 0x00, 0x03, 0x00, 0x22, 0x00, 0x01}));
}

TEST_F(ToyopucEngineTest, DeviceErrorCodesFailTheRequestAndEchoesAreChecked) {
  Open(u"PC2/PC2 Interchange");
  controller_.SetWord(kBasic, 0x2200, 5);
  FakeTag& tag = Scan(u"D0100", DATATYPE_WORD);
  ASSERT_TRUE(Reads(tag, 5));
  // Builds a fault that the Toyopuc simulator itself carries out: the kind selects an error code
  // or a wrong echo, and the value is the code or the command echoed.
  const auto own = [](int kind, int value) {
    return sim::Fault{.kind = FaultKind::OwnFault, .value = static_cast<std::uint8_t>(value), .custom = kind};
  };
  // A read answered with code 0x20: message 2500, the device not in error.
  const std::uint64_t served = simulator_.Requests();
  simulator_.SetPlan(sim::FaultPlan().On(served + 1, own(ToyopucController::kErrorCodeFault, 0x20)));
  EXPECT_EQ(Write(tag, Number(VT_UI2, 6)), false) << "the write fails";
  EXPECT_EQ(Logged(u"Device responded with error code"), 0u) << "a write logs no error code";
  // The plan counts requests from the start of the simulator, so the fault is set for the one
  // after those already served. With no write pending this is a read of the running scan.
  simulator_.SetPlan(sim::FaultPlan().On(simulator_.Requests() + 1, own(ToyopucController::kErrorCodeFault, 0x20)));
  EXPECT_TRUE(
      Until([&] { return Logged(u"Device responded with error code '20' for tag request 'D0100' on device") == 1; }));
  // An error code is still an answer, so the device must not be taken for one that has stopped
  // responding.
  EXPECT_EQ(device_->errorStates.CountIf([](bool error) { return error; }), 0u);

  // A write answered with another command's echo fails; a read's 0x98 echo is taken.
  simulator_.SetPlan(sim::FaultPlan().On(simulator_.Requests() + 1, own(ToyopucController::kWrongEchoFault, 0x1E)));
  // 0x1E is the echo of a word read, so taking it for a write would report success without proof.
  EXPECT_EQ(Write(tag, Number(VT_UI2, 7)), false);
  controller_.SetWord(kBasic, 0x2200, 8);
  simulator_.SetPlan(sim::FaultPlan().From(simulator_.Requests() + 1, own(ToyopucController::kWrongEchoFault, 0x98)));
  // The value 8 is new, so this report has to come from a response with the 0x98 echo.
  EXPECT_TRUE(Reads(tag, 8));
  // The wrong echo was set for all requests from then on and would reach the block test below.
  simulator_.SetPlan({});

  // A block refused with 0x40 is deactivated with 2501; the device's other blocks read on.
  controller_.RefuseFrom(kBasic, 0x2400);
  FakeTag& refused = Scan(u"D0200", DATATYPE_WORD);
  EXPECT_TRUE(Until([&] { return Logged(u"Block request for tag 'D0200' on device") == 1; }));
  EXPECT_TRUE(BadReport(refused));
  // A fresh value, so that a report from before the refusal cannot satisfy the check.
  controller_.SetWord(kBasic, 0x2200, 9);
  EXPECT_TRUE(Reads(tag, 9));
}

TEST_F(ToyopucEngineTest, AResponseThatAnswersNoRequestIsLoggedOnceAndTheRequestGoesAgain) {
  Open(u"PC2/PC2 Interchange");
  // More attempts than the three garbled responses, so the request can still succeed before the
  // device is given up.
  device_->attempts = 5;
  controller_.SetWord(kBasic, 0x2200, 77);
  simulator_.SetPlan(sim::FaultPlan().For(1, 3, {.kind = FaultKind::Garble, .at = 0, .value = 0x01}));
  FakeTag& tag = Scan(u"D0100", DATATYPE_WORD);
  EXPECT_TRUE(Reads(tag, 77));
  EXPECT_EQ(Logged(u"Device 'Channel1.PLC1' sent a response that does not answer the request for tag 'D0100'"), 1u);
  EXPECT_EQ(device_->errorStates.CountIf([](bool error) { return error; }), 0u);
  // None of the garbled data may have reached the tag as a good value.
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return r.good && r.number != 77; }), 0u);
}

TEST_F(ToyopucEngineTest, ThreeAttemptsSendFourFramesEachAfterTheTimeOutAnd250Ms) {
  Open(u"PC2/PC2 Interchange");
  device_->attempts = 3;
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  // With a minute between scans, the frames recorded are the first request and its repeats.
  Scan(u"D0100", DATATYPE_WORD, 60000);
  ASSERT_TRUE(DeviceFailed());
  // The message reaches the log after the device's error state.
  EXPECT_TRUE(Until([&] { return Logged(u"Device 'Channel1.PLC1' is not responding.") == 1; }));
  const std::vector<sim::RecordedFrame> sent = RequestsFrom(0);
  // The loop below reads four entries, so fewer must end the test here.
  ASSERT_GE(sent.size(), 4u);
  EXPECT_FALSE(Until([&] { return RequestsFrom(0).size() > 4; }, 300ms)) << "no fifth frame";
  for (std::size_t i = 1; i < 4; ++i) {
    // The time-out of 200 ms and the pause of 250 ms, less 20 ms for the clocks: at least 430 ms
    // between frames.
    EXPECT_GE(sent[i].ms - sent[i - 1].ms, 200u + 250u - 20u) << i;
    EXPECT_EQ(sent[i].bytes, sent[0].bytes);
  }
}

// The time-outs are counted across requests: the eleventh in a row brings a new connection, while
// six answers in between start the count again.
TEST_F(ToyopucEngineTest, MoreThanTenTimeOutsInARowOpenANewConnectionAndSixAnswersForgiveThem) {
  for (const bool forgiven : {false, true}) {
    SCOPED_TRACE(forgiven ? "six answers between" : "in a row");
    // Clears the plan of the round before, so that its faults cannot meet this round's first
    // requests.
    simulator_.SetPlan({});
    // The server outlives both rounds, so only the difference from here belongs to this one.
    const int connections = server_.connections.load();
    Open(u"PC2/PC2 Interchange");
    device_->requestTimeoutMs = 100;
    device_->attempts = 0;
    const std::uint64_t first = simulator_.Requests() + 1;
    sim::FaultPlan plan;
    if (forgiven) {
      // Requests 1 to 6 and 13 to 18 of the round stay silent and 7 to 12 are answered. That makes
      // twelve time-outs, enough for a new connection if the answers did not count.
      plan.For(first, 6, {.kind = FaultKind::Silent}).For(first + 12, 6, {.kind = FaultKind::Silent});
    } else {
      plan.For(first, 11, {.kind = FaultKind::Silent});
    }
    simulator_.SetPlan(plan);
    FakeTag& tag = Scan(u"D0100", DATATYPE_WORD, 10);
    // Waits past the last silent request of either plan, so a reconnect would have happened by
    // now.
    ASSERT_TRUE(Until([&] { return simulator_.Requests() >= first + 20; }, 20s));
    EXPECT_EQ(server_.connections.load() - connections, forgiven ? 1 : 2);
    EXPECT_TRUE(GoodReport(tag, [](const TagReport&) { return true; }));
  }
}

// The controllers hold different values at the same address, so a response handed to the wrong
// device would show as a wrong number.
TEST_F(ToyopucEngineTest, TwoDevicesOfOneChannelTakeTheConnectionInTurn) {
  sim::ToyopucController other;
  sim::Simulator otherSimulator(other);
  sim::TcpServer otherServer(otherSimulator, sim::TestLoopbackAddress(), 0);
  Open(u"PC2/PC2 Interchange");
  driver_test::FakeDevice& second = AddDevice(u"PLC2", u"PC2/PC2 Interchange", 1, ControllerId(), otherServer.Port());
  controller_.SetWord(kBasic, 0x2200, 1);
  other.SetWord(kBasic, 0x2200, 2);
  FakeTag& one = Scan(u"D0100", DATATYPE_WORD, 10);
  FakeTag& two = second.AddTag(u"D0100", u"D0100", DATATYPE_WORD, 10);
  // The second device's tag is added and started by hand: the host has to know it before its scan
  // can start.
  ASSERT_TRUE(host_->AddTag(two));
  host_->StartScan(two);
  EXPECT_TRUE(Reads(one, 1));
  EXPECT_TRUE(Reads(two, 2));
  // At least three connections to each server show that the channel keeps going back and forth and
  // does not stay with one device.
  EXPECT_TRUE(Until([&] { return server_.connections.load() >= 3 && otherServer.connections.load() >= 3; }));
  // Together with the counts above, this shows that an old connection is closed before the same
  // server gets the next one.
  EXPECT_EQ(server_.mostOpen.load(), 1);
  EXPECT_EQ(otherServer.mostOpen.load(), 1);
}

// The ID is well formed and passes the device ID check, relay path included, so the refusal has to
// come when the driver would connect.
TEST_F(ToyopucEngineTest, TheBroadcastAddressNeverConnects) {
  Open(u"PC2/PC2 Interchange");
  device_->SetStringId(u"255.255.255.255[L0,S0,L1,S1,L2,S2]");
  FakeTag& tag = Scan(u"D0100", DATATYPE_WORD);
  EXPECT_TRUE(BadReport(tag));
  // Looked at after the bad report, when the driver has already dealt with the tag's request.
  EXPECT_EQ(server_.connections.load(), 0);
}

}  // namespace
}  // namespace nx::toyopuc::eth
