// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end simulated Toshiba stations hold: the device ID ranges by model, the golden frames of the T
// series and the EX200, reads and writes of every form, write status words, error answers, a
// garbled answer passed over until the attempts run out, and the shared fault cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/omron_toyopuc_toshiba/tests/sim/toshiba_controller.h"
#include "drivers/test_host/write_number.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::toshiba::serial {
namespace {

using driver_test::FakeTag;
using sim::FaultKind;
using sim::ToshibaController;

constexpr LONG kPort = 25;

// Frames keep the order in which they were recorded, so front() is the first request and back()
// the latest.
std::vector<std::string> Requests(const sim::Simulator& simulator) {
  std::vector<std::string> texts;
  for (const auto& frame : simulator.Record().BytesOf(sim::Direction::ToDevice)) {
    texts.emplace_back(frame.begin(), frame.end());
  }
  return texts;
}

// Wraps one of ToshibaController's own fault kinds for a fault plan; the value is the fault's
// parameter, such as the 0x03 that yields status 0300.
sim::Fault Own(int kind, std::uint8_t value = 0) {
  return {.kind = FaultKind::OwnFault, .value = value, .custom = kind};
}

// Puts a T3 as station 1 and an EX200 as station 5 on one shared line. The members are built from
// one another, controllers first, then their simulators, then the line, so their declaration order
// has to stay.
class ToshSerLineTest : public sim::PtyLineTest {
 protected:
  // The attempts are passed to both devices; tests that count requests or wait for a device error
  // rely on the number.
  void Open(int attempts = 2) {
    if (!OpenLine(line_, {.module = TOSH_SER_MODULE, .port = kPort, .baud = 9600, .parity = 'O'})) GTEST_SKIP();
    t3_ = &AddDevice(u"T3", u"T3, T3H", 1, 300, attempts);
    ex_ = &AddDevice(u"EX200", u"EX200", 5, 300, attempts);
    ex_->driverNum = 1;
    host_->StartChannel(*channel_);
  }

  // Waits for one more write report than before the call, so an earlier report is not taken for
  // this one. True means that the write was completed, not that it succeeded; callers look at the
  // result.
  bool Write(FakeTag& tag, VARTYPE type, LONG value) {
    const std::size_t before = tag.writes.Count();
    if (!driver_test::WriteNumber(*host_, tag, type, value)) return false;
    return RunUntil([&] { return tag.writes.Count() > before; });
  }

  // Counts log lines that contain the text anywhere, so a message can be matched without its
  // device name.
  std::size_t Logged(std::u16string_view text) const {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }

  ToshibaController plc_{ToshibaController::Model::T3, 1};
  ToshibaController ex200_{ToshibaController::Model::Ex200, 5};
  sim::Simulator sim_{plc_};
  sim::Simulator exSim_{ex200_};
  sim::PtyServer line_{{&sim_, &exSim_}};
  driver_test::FakeDevice* t3_ = nullptr;
  driver_test::FakeDevice* ex_ = nullptr;
};

// Tries IDs at and just past the limits: 0 is valid on the EX100 and EX500 but not on the T1 and
// T2, whose IDs start at 1. An ID that is no number and an unknown model are refused as well.
TEST_F(ToshSerLineTest, DeviceIdRangesByModel) {
  Open();
  struct {
    const WCHAR* model;
    const WCHAR* id;
    int valid;
  } kCases[] = {
      {u"EX100", u"0", 1},    {u"EX100", u"15", 1},   {u"EX100", u"16", 0},  {u"EX200", u"9", 1}, {u"EX200", u"10", 0},
      {u"EX500", u"0", 1},    {u"T1", u"0", 0},       {u"T2", u"0", 0},      {u"T2", u"32", 1},   {u"T2", u"33", 0},
      {u"T3, T3H", u"64", 1}, {u"T3, T3H", u"65", 0}, {u"T3, T3H", u"x", 0}, {u"Other", u"1", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.model) + " " + text::Utf16ToUtf8(c.id));
    CString id(c.id);
    EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, c.model, id, nullptr), c.valid);
  }
}

TEST_F(ToshSerLineTest, GoldenReadsOfTheTSeriesAndTheEx200) {
  Open();
  plc_.SetWord("D", 100, 1234);
  plc_.SetWord("D", 101, 4321);
  ex200_.SetWord("D", 100, 77);
  FakeTag& first = Tag(*t3_, u"D100", DATATYPE_WORD);
  FakeTag& second = Tag(*t3_, u"D101", DATATYPE_WORD);
  FakeTag& ex = Tag(*ex_, u"D100", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(first) && LastGood(second) && LastGood(ex); })) << sim_.Record().Dump();
  EXPECT_EQ(*LastGood(first), 1234);
  EXPECT_EQ(*LastGood(second), 4321);
  EXPECT_EQ(*LastGood(ex), 77);
  // D100 and D101 are fetched by one request for 02 registers. The digits after "&" are the low
  // byte of the sum of the characters from "(" through "&": here the sum is 0x319, which gives 19.
  EXPECT_EQ(Requests(sim_).front(), "(A01DRD0100,02&19)\r");
  // Every station's recorder holds the whole line's requests.
  const auto line = Requests(exSim_);
  // The EX200 form has a one-digit station and no "A" or register letter before the address.
  EXPECT_NE(std::find(line.begin(), line.end(), "(5DR0100,01&67)\r"), line.end());
}

TEST_F(ToshSerLineTest, ContactsLongsAndStringsRead) {
  Open();
  plc_.SetWord("T", 3, 9);
  plc_.SetContact("T", 3, true);
  // The two series order the words of a 32-bit value differently. The T3 has the low word first,
  // 0x5678 in D10, and the EX200 the high word, 0x1234 in D10; both must read as 0x12345678.
  plc_.SetWord("D", 10, 0x5678);
  plc_.SetWord("D", 11, 0x1234);
  // The low byte of each word comes first: 0x4241 is "A" then "B", and 0x0043 is "C" followed by a
  // zero, where the expected text ends.
  plc_.SetWord("D", 20, 0x4241);
  plc_.SetWord("D", 21, 0x0043);
  ex200_.SetWord("D", 10, 0x1234);
  ex200_.SetWord("D", 11, 0x5678);
  // T3 and T.3 share a number but are different things: the timer's value, 9, and its contact, set
  // separately above.
  FakeTag& value = Tag(*t3_, u"T3", DATATYPE_WORD);
  FakeTag& contact = Tag(*t3_, u"T.3", DATATYPE_BOOLEAN, 0);
  FakeTag& dword = Tag(*t3_, u"D10", DATATYPE_DWORD);
  FakeTag& exDword = Tag(*ex_, u"D10", DATATYPE_DWORD);
  FakeTag& text = Tag(*t3_, u"D20.6H", DATATYPE_STRING);
  ASSERT_TRUE(RunUntil([&] {
    return LastGood(value) && LastGood(contact) && LastGood(dword) && LastGood(exDword) &&
           text.reports.CountIf([](const driver_test::TagReport& r) { return r.good && r.text == u"ABC"; }) > 0;
  })) << sim_.Record().Dump();
  EXPECT_EQ(*LastGood(value), 9);
  EXPECT_NE(*LastGood(contact), 0);
  EXPECT_EQ(*LastGood(dword), 0x12345678);
  EXPECT_EQ(*LastGood(exDword), 0x12345678);
}

TEST_F(ToshSerLineTest, WritesOfTheTSeriesAndTheEx200) {
  Open();
  FakeTag& bit = Tag(*t3_, u"X0012", DATATYPE_BOOLEAN, 1, false);
  ASSERT_TRUE(Write(bit, VT_BOOL, -1));
  EXPECT_NE(bit.writes.Last()->result, 0);
  // The bit goes out as a value of its own, 0001, not as a changed word.
  EXPECT_EQ(Requests(sim_).back(), "(A01DWX0012,1,0001&F0)\r");
  // A timer write of the T series carries an extra field, 00, after the value; the EX200 form
  // below has none and uses a three-digit address.
  FakeTag& timer = Tag(*t3_, u"T5", DATATYPE_WORD, 1, false);
  ASSERT_TRUE(Write(timer, VT_UI2, 0x102));
  EXPECT_TRUE(Requests(sim_).back().starts_with("(A01DWT0005,1,0102,00&"));
  FakeTag& exTimer = Tag(*ex_, u"T5", DATATYPE_WORD, 1, false);
  ASSERT_TRUE(Write(exTimer, VT_UI2, 0x102));
  EXPECT_TRUE(Requests(exSim_).back().starts_with("(A5DWT005,1,0102&")) << Requests(exSim_).back();
  EXPECT_EQ(ex200_.Word("T", 5), 0x102);
  FakeTag& exLong = Tag(*ex_, u"D10", DATATYPE_DWORD, 1, false);
  ASSERT_TRUE(Write(exLong, VT_UI4, 0x12345678));
  // The high word is sent first, in line with the EX200's order for reads.
  EXPECT_TRUE(Requests(exSim_).back().starts_with("(A5DW0010,2,1234,5678&")) << Requests(exSim_).back();
  // The bit written first is checked in its word: X0012 is bit 2 of word 1, hence 0x0004.
  EXPECT_EQ(plc_.Word("XW", 1), 0x0004);
}

TEST_F(ToshSerLineTest, WriteStatusWords) {
  Open(1);
  FakeTag& tag = Tag(*t3_, u"D1", DATATYPE_WORD, 1, false);
  // Both writes are answered and completed; only the status word in the answer decides whether the
  // result is zero (failed) or not.
  sim_.SetPlan(sim::FaultPlan().From(1, Own(ToshibaController::kStatusFault, 0x03)));
  ASSERT_TRUE(Write(tag, VT_UI2, 5));
  EXPECT_EQ(tag.writes.Last()->result, 0) << "status 0300 fails the write";
  sim_.SetPlan(sim::FaultPlan().From(1, Own(ToshibaController::kStatusFault, 0x00)));
  ASSERT_TRUE(Write(tag, VT_UI2, 6));
  EXPECT_NE(tag.writes.Last()->result, 0) << "status 0000 succeeds";
}

TEST_F(ToshSerLineTest, AWrongChecksumIsIgnoredUntilTheAttemptsRunOut) {
  Open(3);
  sim_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::BadCheck}));
  FakeTag& tag = Tag(*t3_, u"D1", DATATYPE_WORD);
  // The device goes into error only once the attempts are used up, so by then all three sends are
  // on record.
  ASSERT_TRUE(RunUntil([&] { return t3_->errorStates.CountIf([](bool error) { return error; }) > 0; }))
      << sim_.Record().Dump();
  EXPECT_EQ(Requests(sim_).size(), 3u) << "sent three times";
  EXPECT_FALSE(LastGood(tag));
}

TEST_F(ToshSerLineTest, ErrorCode0115DeactivatesTheBlockWithItsMessageOnce) {
  Open();
  sim_.SetPlan(sim::FaultPlan().From(1, Own(ToshibaController::kBadAddressFault)));
  FakeTag& tag = Tag(*t3_, u"D40", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Bad address in block [D000040 to D000040] on device") > 0; }))
      << sim_.Record().Dump();
  // The condition is never true, so this simply lets a second pass, in which a repeated read or
  // message would show up in the counts below.
  RunUntil([] { return false; }, std::chrono::seconds(1));
  EXPECT_EQ(Logged(u"Bad address in block"), 1u);
  EXPECT_EQ(Requests(sim_).size(), 1u) << "the block is not read again";
  EXPECT_FALSE(LastGood(tag));
}

TEST_F(ToshSerLineTest, NoWrongValueWithGoodQualityWhateverTheLineCarries) {
  Open();
  // D101 acts as the controller's count of requests. It lies next to D100, the value under test,
  // and changes as the line is used.
  plc_.CountRequestsAt("D", 101);
  FakeTag& value = Tag(*t3_, u"D100", DATATYPE_WORD);
  FakeTag& counter = Tag(*t3_, u"D101", DATATYPE_WORD);
  // The shared serial faults come first; those added here need Toshiba's own answer format to be
  // expressed.
  std::vector<sim::FaultCase> cases = sim::SerialLineFaultCases();
  cases.push_back({"a device error", {Own(ToshibaController::kErrorCodeFault, 0x42)}});
  cases.push_back({"too few data", {Own(ToshibaController::kShortFault)}});
  cases.push_back({"no final CR", {Own(ToshibaController::kNoEndFault)}});
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord("D", 100, v); },
                      .run = RealClockRun()},
                     cases);
}

}  // namespace
}  // namespace nx::toshiba::serial
