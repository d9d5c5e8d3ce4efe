// The module as it ships against the simulated controller on loopback UDP: the golden frames of
// reads and writes of every form, contacts, floats, strings, the D bit read first, write status
// words, error answers and their messages, attempts against a silent, garbled, short or endless
// answer, two devices on one address, and datagrams from another host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/omron_toyopuc_toshiba/tosh_eth/tests/toshiba_host_test.h"
#include "drivers/test_host/write_number.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_plan.h"

namespace nx::toshiba::eth {
namespace {

using sim::FaultKind;
using sim::ToshibaController;

// Wraps one of the controller's own faults for a plan. The value is the fault's argument where it
// has one, such as error code 0x42 or the high byte of a write status.
sim::Fault Own(int kind, std::uint8_t value = 0) {
  return {.kind = FaultKind::OwnFault, .value = value, .custom = kind};
}

// A client's write of a number, changed to the tag's type.
constexpr auto Number = &sim::FakePortEngineTest::Number;

class ToshibaEngineTest : public ToshibaHostTest {};

// Adjacent registers share one request: first register 0100, count 02. The trailer is the low byte
// of the sum of the characters from ( to &, here 0x319, so 19.
TEST_F(ToshibaEngineTest, GoldenBlockReadOfTwoRegisters) {
  Open();
  controller_.SetWord("D", 100, 1234);
  controller_.SetWord("D", 101, 0xBEEF);
  driver_test::FakeTag& first = Scan(u"D100", DATATYPE_WORD);
  driver_test::FakeTag& second = Scan(u"D101", DATATYPE_SHORT);
  ASSERT_TRUE(Reads(first, 1234)) << simulator_.Record().Dump();
  // The same 16 bits read as a signed number: 0xBEEF is -16657.
  ASSERT_TRUE(Reads(second, static_cast<SHORT>(0xBEEF)));
  EXPECT_EQ(Requests().front(), "(A01DRD0100,02&19)\r");
}

TEST_F(ToshibaEngineTest, RegistersOfEveryFormRead) {
  Open();
  // Bit 2 of XW1 is what both X0012 and I1 2 read: the last digit is the bit, the digits before it
  // the register. Likewise 0x8000 in W12 is bit F, read by Z12 F.
  controller_.SetWord("XW", 1, 0x0004);
  controller_.SetWord("W", 12, 0x8000);
  controller_.SetWord("T", 33, 77);
  controller_.SetContact("T", 33, true);
  // Two-register values hold the low word first, so D200 and D201 make 0x7F800000, a float's
  // infinity. The tag must report it as 0 with good quality. D300 and D301 make 0x12345678 in the
  // same way.
  controller_.SetWord("D", 200, 0x0000);
  controller_.SetWord("D", 201, 0x7F80);
  controller_.SetWord("D", 300, 0x5678);
  controller_.SetWord("D", 301, 0x1234);
  // The low byte of a register is the earlier character: 0x4241 gives A then B, 0x0043 gives C,
  // and the zero byte after it ends the text.
  controller_.SetWord("D", 400, 0x4241);
  controller_.SetWord("D", 401, 0x0043);
  struct {
    const WCHAR* address;
    DATATYPE type;
    double value;
  } kCases[] = {
      {u"X0012", DATATYPE_BOOLEAN, 1},       {u"I1 2", DATATYPE_BOOLEAN, 1}, {u"Z12 F", DATATYPE_BOOLEAN, 1},
      {u"T33", DATATYPE_WORD, 77},           {u"T.33", DATATYPE_BOOLEAN, 1}, {u"D200", DATATYPE_FLOAT, 0},
      {u"D300", DATATYPE_DWORD, 0x12345678},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    driver_test::FakeTag& tag = device_->AddTag(c.address, c.address, c.type, 100);
    tag.readWrite = 0;
    ASSERT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    // A Boolean reports true as -1.
    const double expected = c.type == DATATYPE_BOOLEAN && c.value != 0 ? -1 : c.value;
    EXPECT_TRUE(Reads(tag, expected)) << simulator_.Record().Dump();
  }
  driver_test::FakeTag& text = Scan(u"D400.6H", DATATYPE_STRING);
  EXPECT_TRUE(GoodReport(text, [](const driver_test::TagReport& r) { return r.text == u"ABC"; }));
  const auto requests = Requests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const std::string& r) { return r.starts_with("(A01DRT0033,01&"); }));
}

// The frames show the order of words: 0x12345678 goes as 5678,1234, the long -2 as FFFE,FFFF and
// the float 1.0 (0x3F800000) as 0000,3F80. A contact is written by its own address with 0001.
TEST_F(ToshibaEngineTest, WritesOfEveryForm) {
  Open(u"S3");
  // The start value for the D bit case. Setting bit 5 adds 0x0020, so 0x8001 must go back as
  // 0x8021 with the other bits kept.
  controller_.SetWord("D", 100, 0x8001);
  struct {
    const WCHAR* address;
    DATATYPE type;
    VARTYPE variant;
    double value;
    const char* frame;  // up to the trailer
  } kCases[] = {
      {u"X0012", DATATYPE_BOOLEAN, VT_BOOL, -1, "(A01DWX0012,1,0001&"},
      {u"D10", DATATYPE_DWORD, VT_UI4, 0x12345678, "(A01DWD0010,2,5678,1234&"},
      {u"DW[7]", DATATYPE_LONG, VT_I4, -2, "(A01DWRW0007,2,FFFE,FFFF&"},
      {u"D20", DATATYPE_FLOAT, VT_R4, 1.0, "(A01DWD0020,2,0000,3F80&"},
      {u"D[100].B[5]", DATATYPE_BOOLEAN, VT_BOOL, -1, "(A01DWD0100,1,8021&"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    // With the record cleared for each case, the last request in it is this case's write.
    simulator_.Record().Clear();
    driver_test::FakeTag& tag = device_->AddTag(c.address, c.address, c.type, 100);
    tag.readWrite = 1;
    ASSERT_TRUE(host_->AddTag(tag));
    VARIANT value = Number(c.variant, c.value);
    EXPECT_EQ(Write(tag, value), true) << simulator_.Record().Dump();
    VariantClear(&value);
    const auto requests = Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests.back().starts_with(c.frame)) << requests.back();
  }
  // The record still holds the last case's requests, so the D bit must stay last in the table.
  const auto dbit = Requests();
  ASSERT_EQ(dbit.size(), 2u) << "the D bit's register is read first";
  EXPECT_TRUE(dbit.front().starts_with("(A01DRD0100,01&"));
  EXPECT_EQ(controller_.Word("D", 100), 0x8021);
  // X0012 is bit 2 of XW1, so the contact write shows up in the register as 0x0004.
  EXPECT_EQ(controller_.Word("XW", 1), 0x0004);
}

// A timer write carries one more field, 00, after its value. ABC fills two registers, so the
// string write sends a count of 02 although the tag has room for six characters.
TEST_F(ToshibaEngineTest, TimerValuesAndStringsWrite) {
  Open();
  driver_test::FakeTag& timer = device_->AddTag(u"T5", u"T5", DATATYPE_WORD, 100);
  timer.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(timer));
  VARIANT value = Number(VT_UI2, 0x102);
  EXPECT_EQ(Write(timer, value), true);
  VariantClear(&value);
  EXPECT_TRUE(Requests().back().starts_with("(A01DWT0005,1,0102,00&")) << Requests().back();
  driver_test::FakeTag& text = device_->AddTag(u"D100.6H", u"D100.6H", DATATYPE_STRING, 100);
  text.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(text));
  EXPECT_EQ(WriteText(text, u"ABC"), true);
  EXPECT_TRUE(Requests().back().starts_with("(A01DWD0100,02,4241,0043&")) << Requests().back();
  EXPECT_EQ(controller_.Word("D", 101), 0x0043);
}

// A status of 3 in the high byte fails the write; 0, 1 and 2 let it succeed. With two attempts
// allowed, a refused write is sent twice and an accepted one once.
TEST_F(ToshibaEngineTest, WriteStatusWords) {
  struct {
    std::uint8_t status;  // high byte
    bool done;
  } kCases[] = {{0x03, false}, {0x01, true}, {0x02, true}, {0x00, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.status);
    Open(u"T3", 2);
    simulator_.SetPlan(sim::FaultPlan().From(1, Own(ToshibaController::kStatusFault, c.status)));
    simulator_.Record().Clear();
    driver_test::FakeTag& tag = device_->AddTag(u"D1", u"D1", DATATYPE_WORD, 100);
    tag.readWrite = 1;
    ASSERT_TRUE(host_->AddTag(tag));
    VARIANT value = Number(VT_UI2, 5);
    EXPECT_EQ(Write(tag, value), c.done);
    VariantClear(&value);
    EXPECT_EQ(Requests().size(), c.done ? 1u : 2u) << "a refused write uses its attempts";
    // The fixture's simulator outlives each host, so its plan is cleared before the next case
    // opens a new one.
    simulator_.SetPlan({});
  }
}

TEST_F(ToshibaEngineTest, ErrorAnswersFailReadsWithTheirMessages) {
  Open();
  simulator_.SetPlan(sim::FaultPlan().From(1, Own(ToshibaController::kErrorCodeFault, 0x42)));
  driver_test::FakeTag& tag = Scan(u"D5", DATATYPE_WORD, 50);
  // Four requests give the same error time to repeat, so the check for a single message means
  // something.
  ASSERT_TRUE(Until([&] { return simulator_.Requests() >= 4; }));
  EXPECT_TRUE(BadReport(tag));
  EXPECT_EQ(Logged(u"responded with error code '0042' (Tag 'D5')"), 1u) << "once a tag";
  // An error answer is still an answer: the tag goes bad, but the device is not marked as failed.
  EXPECT_EQ(device_->errorStates.CountIf([](bool error) { return error; }), 0u);
  simulator_.SetPlan({});
  controller_.SetWord("D", 5, 9);
  ASSERT_TRUE(Reads(tag, 9));
  // The simulator's request count runs on through the test, so the new fault starts at the next
  // request. The count of 2 below takes in the first message.
  simulator_.SetPlan(sim::FaultPlan().From(simulator_.Requests() + 1, Own(ToshibaController::kErrorCodeFault, 0x42)));
  ASSERT_TRUE(Until([&] { return Logged(u"error code '0042'") == 2; })) << "logged again after a good read";
}

// D40 and D41 are read as one block, so one bad address answer must turn both tags bad, and the
// message names the whole range.
TEST_F(ToshibaEngineTest, BadAddressesDeactivateTheBlock) {
  Open();
  simulator_.SetPlan(sim::FaultPlan().From(1, Own(ToshibaController::kBadAddressFault)));
  driver_test::FakeTag& tag = Scan(u"D40", DATATYPE_WORD, 50);
  driver_test::FakeTag& next = Scan(u"D41", DATATYPE_WORD, 50);
  ASSERT_TRUE(Until([&] { return Logged(u"Bad address in block [D000040 to D000041] on device") > 0; }))
      << simulator_.Record().Dump();
  EXPECT_TRUE(BadReport(tag));
  EXPECT_TRUE(BadReport(next));
}

TEST_F(ToshibaEngineTest, SpentAttemptsFailTheDevice) {
  struct {
    const char* why;
    sim::Fault fault;
  } kCases[] = {
      {"silent", {.kind = FaultKind::Silent}},
      {"no final CR", Own(ToshibaController::kNoEndFault)},
      {"a wrong checksum", {.kind = FaultKind::BadCheck}},
      {"too few data", Own(ToshibaController::kShortFault)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // A new host for each case, so the device that failed in the last one does not carry its state
    // over.
    Open(u"T3", 3);
    // The simulator's own count goes on across the cases, while the fixture's Requests() holds
    // just the frames recorded since the last Clear.
    simulator_.SetPlan(sim::FaultPlan().From(simulator_.Requests() + 1, c.fault));
    simulator_.Record().Clear();
    driver_test::FakeTag& tag = Scan(u"D1", DATATYPE_WORD, 1000);
    ASSERT_TRUE(DeviceFailed()) << simulator_.Record().Dump();
    EXPECT_EQ(Requests().size(), 3u) << "three sends with 3 attempts";
    EXPECT_TRUE(BadReport(tag));
    simulator_.SetPlan({});
  }
}

// Two attempts are allowed and one answer is spoiled, so the second attempt must bring the value.
TEST_F(ToshibaEngineTest, AGarbledOrShortAnswerCostsOneAttempt) {
  for (const sim::Fault& fault : {sim::Fault{.kind = FaultKind::BadCheck}, Own(ToshibaController::kShortFault)}) {
    Open(u"T3", 2);
    controller_.SetWord("D", 1, 31);
    // On spoils this one request; From would spoil every request after it as well.
    simulator_.SetPlan(sim::FaultPlan().On(simulator_.Requests() + 1, fault));
    simulator_.Record().Clear();
    driver_test::FakeTag& tag = Scan(u"D1", DATATYPE_WORD, 1000);
    ASSERT_TRUE(Reads(tag, 31)) << simulator_.Record().Dump();
    const auto requests = Requests();
    ASSERT_GE(requests.size(), 2u);
    // The retry must send the very same frame again.
    EXPECT_EQ(requests[0], requests[1]);
    simulator_.SetPlan({});
  }
}

// Every answer comes in parts, and Open allows one attempt, so no resend can make up for a part
// that was dropped.
TEST_F(ToshibaEngineTest, AnAnswerSplitAcrossDatagramsIsWhole) {
  Open();
  controller_.SetWord("D", 7, 4321);
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Split, .at = 5, .ms = 20}));
  driver_test::FakeTag& tag = Scan(u"D7", DATATYPE_WORD);
  EXPECT_TRUE(Reads(tag, 4321)) << simulator_.Record().Dump();
}

// The two controllers share an address and differ in port alone. D1 holds 11 in one and 22 in the
// other, so an answer given to the wrong device would show.
TEST_F(ToshibaEngineTest, TwoDevicesOnOneAddressUseTwoPorts) {
  Open();
  ToshibaController other(ToshibaController::Model::T3, 1);
  sim::Simulator otherSimulator(other);
  // Port 0 lets the system choose a free port; Port() then tells the device which one it is.
  sim::UdpServer otherServer(otherSimulator, sim::TestLoopbackAddress(), 0);
  driver_test::FakeDevice& second = AddDevice(u"PLC2", u"T3", 1, ControllerId(), otherServer.Port());
  controller_.SetWord("D", 1, 11);
  other.SetWord("D", 1, 22);
  driver_test::FakeTag& mine = Scan(u"D1", DATATYPE_WORD);
  driver_test::FakeTag& theirs = second.AddTag(u"D1", u"D1", DATATYPE_WORD, 100);
  theirs.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(theirs));
  host_->StartScan(theirs);
  EXPECT_TRUE(Reads(mine, 11));
  EXPECT_TRUE(Reads(theirs, 22));
}

TEST_F(ToshibaEngineTest, ADatagramFromAnotherHostIsIgnored) {
  Open(u"T3", 1);
  // The true answer comes 300 ms late, which is more than the fixture's 200 ms time-out. It is
  // raised to 1000 ms so that the single attempt still gets it.
  device_->requestTimeoutMs = 1000;
  controller_.SetWord("D", 1, 5);
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Late, .ms = 300}));
  driver_test::FakeTag& tag = Scan(u"D1", DATATYPE_WORD, 2000);
  // The driver's own port is known once its request has arrived, and the stranger needs it as a
  // target.
  ASSERT_TRUE(Until([&] { return server_.LastSender().has_value(); }));
  net::Socket stranger;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Udp, stranger), 0);
  // The next loopback address stands for another host; any port will do.
  ASSERT_EQ(stranger.Bind({sim::TestLoopbackAddress() + 1, 0}), 0);
  // A well-formed answer for station 1 with 0x03E7, which is 999. The sum up to & is 0x265, so its
  // trailer is 65, and nothing but the sender's address tells it from a true answer.
  std::string frame = "(A01DR03E7&";
  unsigned sum = 0;
  for (const char c : frame) sum += static_cast<unsigned char>(c);
  const char hex[] = "0123456789ABCDEF";
  frame += {hex[(sum >> 4) & 0xF], hex[sum & 0xF], ')', '\r'};
  std::size_t sent = 0;
  ASSERT_EQ(stranger.SendTo(*server_.LastSender(), frame.data(), frame.size(), sent), 0);
  ASSERT_TRUE(Reads(tag, 5));
  EXPECT_EQ(tag.reports.CountIf([](const driver_test::TagReport& r) { return r.good && r.number == 999; }), 0u);
}

// The host is built by hand, not by Open, because the adapter has to be set before the channel
// starts.
TEST_F(ToshibaEngineTest, AnAdapterThatCannotBeBoundIsLoggedOnce) {
  host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
  ASSERT_TRUE(host_->Start());
  channel_ = &host_->AddChannel(u"Channel1");
  channel_->SetNetworkAdapter(u"Absent adapter [192.0.2.1]", 0xC0000201);
  host_->StartChannel(*channel_);
  device_ = &AddDevice(u"PLC1", u"T3", 0, ControllerId(), server_.Port(), 2);
  driver_test::FakeTag& tag = Scan(u"D1", DATATYPE_WORD);
  ASSERT_TRUE(DeviceFailed());
  // More than one report means that the failure has been met again, so the single message below is
  // not just the first of several.
  ASSERT_TRUE(Until([&] { return tag.reports.Count() > 1; }));
  EXPECT_EQ(Logged(u"Unable to bind to adapter: 'Absent adapter [192.0.2.1]'.  Connect failed."), 1u);
  // With no bound socket, no request may reach the controller.
  EXPECT_EQ(simulator_.Requests(), 0u);
}

}  // namespace
}  // namespace nx::toshiba::eth
