// The SNPX driver in the test host against simulated controllers on the fake port, on the
// simulated tick: one broadcast attach for the controllers of a line, X messages by ID, a Float
// written with its go-ahead and text buffer, short writes of a Word and of an empty string, the
// attach's timing by radio-modem values and on a modem channel, a refused address, the attach's
// sends the port refuses, and the attempts running out.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "drivers/ge/common/serial/tests/serial_engine_fixture.h"
#include "drivers/ge/tests/sim/ge/ge_snpx_controller.h"
#include "drivers/protocols/ge/snp_frames.h"
#include "drivers/protocols/ge/snpx_frames.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::ge {
namespace {

using driver_test::FakeTag;
using sim::Bytes;
using sim::GeSnpxController;

namespace px = protocols::ge;

constexpr const WCHAR* kModule = u"drv_ge_snpx_fakeport_u.dll";
constexpr const WCHAR* k350 = u"9030 - 350";
constexpr const WCHAR* kDriverKey = u"GE SNPX";

bool IsXMessage(const Bytes& frame) {
  return frame.size() == px::kSnpxMessageBytes && frame[0] == px::kSnpEsc && frame[1] == 'X';
}
bool IsBroadcast(const Bytes& frame) { return IsXMessage(frame) && frame[2] == 0xFF && frame[9] == 0xFF; }
std::string IdIn(const Bytes& frame) { return std::string(frame.begin() + 2, frame.begin() + 6); }

class SnpxEngineTest : public test::GeSerialEngineTest {
 protected:
  SnpxEngineTest() : GeSerialEngineTest(sim_, kModule, "GeSnpxSetPortFactory") {}

  GeSnpxController plc_{u"PLC1"};
  sim::Simulator sim_{plc_};
};

TEST_F(SnpxEngineTest, OneBroadcastAttachServesTwoControllersAddressedByTheirIds) {
  GeSnpxController second(u"PLC2");
  sim::Simulator secondSim(second);
  plc_.SetRegister(1, 1);
  second.SetRegister(1, 2);
  StartOn(k350);
  host_->Ports().SetTimedResponder(sim::OnFakePort({&sim_, &secondSim}));
  driver_test::FakeDevice& other = channel_->AddDevice(u"Device2", k350, 0);
  other.SetStringId(u"PLC2");
  other.driverNum = 1;
  FakeTag& first = Tag(u"R1", DATATYPE_WORD);
  FakeTag& two = other.AddTag(u"R1", u"R1", DATATYPE_WORD, 100);
  two.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(two));
  host_->StartScan(two);
  ASSERT_TRUE(RunUntil([&] { return LastGood(first) == 1.0 && LastGood(two) == 2.0; })) << sim_.Record().Dump();
  RunUntil([] { return false; }, 500);
  EXPECT_EQ(Port().breaks.Count(), 1u);
  EXPECT_EQ(plc_.BroadcastAttaches(), 1);
  EXPECT_EQ(second.BroadcastAttaches(), 1);
  std::size_t toFirst = 0, toSecond = 0;
  for (const auto& f : ToDevice(sim_)) {
    if (!IsXMessage(f.bytes) || IsBroadcast(f.bytes)) continue;
    toFirst += IdIn(f.bytes) == "PLC1" ? 1 : 0;
    toSecond += IdIn(f.bytes) == "PLC2" ? 1 : 0;
  }
  EXPECT_GE(toFirst, 2u);
  EXPECT_GE(toSecond, 2u);
  host_.reset();
}

TEST_F(SnpxEngineTest, AFloatGoesInATextBufferAfterTheGoAheadAndAWordInTheMessage) {
  StartOn(k350);
  FakeTag& real = Tag(u"R10", DATATYPE_FLOAT, false);
  ASSERT_TRUE(WriteDone(real, Number(VT_R4, 2.5))) << sim_.Record().Dump();
  const auto frames = ToDevice(sim_);
  std::vector<Bytes> requests;
  for (const auto& f : frames) {
    if (IsXMessage(f.bytes) && !IsBroadcast(f.bytes)) requests.push_back(f.bytes);
  }
  ASSERT_EQ(requests.size(), 1u);
  const Bytes& x = requests[0];
  EXPECT_EQ(x[10], px::kSnpxWrite);
  EXPECT_EQ(x[11], 0x08);
  EXPECT_EQ(x[12] | x[13] << 8, 9);
  EXPECT_EQ(x[14] | x[15] << 8, 2);
  EXPECT_EQ(x[19], 'T');
  EXPECT_EQ(x[20] | x[21] << 8, 12);
  const Bytes& text = frames.back().bytes;
  ASSERT_EQ(text.size(), 12u);
  float sent = 0;
  std::memcpy(&sent, text.data() + 2, 4);
  EXPECT_EQ(sent, 2.5f);
  EXPECT_EQ(std::bit_cast<float>(static_cast<std::uint32_t>(plc_.Register(10) | plc_.Register(11) << 16)), 2.5f);

  FakeTag& word = Tag(u"R20", DATATYPE_WORD, false);
  ASSERT_TRUE(WriteDone(word, Number(VT_UI2, 0x1234)));
  const Bytes shortWrite = ToDevice(sim_).back().bytes;
  ASSERT_TRUE(IsXMessage(shortWrite));
  EXPECT_EQ(shortWrite[16], 0x34);
  EXPECT_EQ(shortWrite[17], 0x12);
  EXPECT_EQ(shortWrite[19], 0);
  EXPECT_EQ(plc_.Register(20), 0x1234);
}

TEST_F(SnpxEngineTest, AnEmptyStringIsAShortWriteOfOneRegisterEvenAfterATextBuffer) {
  StartOn(k350);
  FakeTag& text = Tag(u"R5 M", DATATYPE_STRING, false);
  FakeTag& longer = Tag(u"R1-R4 M", DATATYPE_STRING, false);
  ASSERT_TRUE(WriteDone(longer, Text(u"ABCDEF")));
  EXPECT_TRUE(plc_.Requests().back().text);
  ASSERT_TRUE(WriteDone(text, Text(u"")));
  const auto last = plc_.Requests().back();
  EXPECT_FALSE(last.text);
  EXPECT_EQ(last.offset, 4);
  EXPECT_EQ(last.length, 1);
  EXPECT_EQ(last.data, (Bytes{0, 0}));
}

struct AttachCase {
  const char* name;
  DWORD longBreak;
  DWORD t4;
  DWORD broadcastDelay;
  bool modem;     // the channel uses a modem of the server
  DWORD breakMs;  // what the port's break takes
  std::uint32_t characters;
  std::uint64_t attachAfterBreakMs;
  std::uint64_t requestAfterAttachMs;
};

void PrintTo(const AttachCase& c, std::ostream* out) { *out << c.name; }

class SnpxAttachTimingTest : public SnpxEngineTest, public ::testing::WithParamInterface<AttachCase> {};

// Radio-modem mode on: at 9600 baud, 8 data bits, no parity: 0.9375 ms a character.
TEST_P(SnpxAttachTimingTest, TheBreakItsWaitAndTheBroadcastDelayFollowTheRegistryOffAModem) {
  const AttachCase& c = GetParam();
  registry_.SetDriverDword(kDriverKey, u"UsingRadioModem", 1);
  registry_.SetDriverDword(kDriverKey, u"LongBreakDuration", c.longBreak);
  registry_.SetDriverDword(kDriverKey, u"T4", c.t4);
  registry_.SetDriverDword(kDriverKey, u"SNPX_BroadcastDelay", c.broadcastDelay);
  plc_.SetRegister(1, 7);
  StartOn(k350);
  channel_->usingModem = c.modem;
  host_->Ports().charTimeMs = 0.9375;
  host_->Ports().breakMs = c.breakMs;
  FakeTag& r1 = Tag(u"R1", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(r1) == 7.0; })) << sim_.Record().Dump();
  EXPECT_EQ(Port().Kind() == PortKind::Modem, c.modem);
  const auto frames = ToDevice(sim_);
  ASSERT_GE(frames.size(), 2u);
  ASSERT_TRUE(IsBroadcast(frames[0].bytes));
  if (c.characters > 0) {
    const auto breaks = Port().breaks.Events();
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0].characters, c.characters);
    const auto waited = frames[0].ms - breaks[0].tick;
    EXPECT_GE(waited + 10, c.attachAfterBreakMs);
    EXPECT_LE(waited, c.attachAfterBreakMs + 10);
  } else {
    EXPECT_EQ(Port().breaks.Count(), 0u) << "a break of no characters";
  }
  const auto gap = frames[1].ms - frames[0].ms;
  EXPECT_GE(gap + 10, c.requestAfterAttachMs);
  EXPECT_LE(gap, c.requestAfterAttachMs + 10);
}

INSTANTIATE_TEST_SUITE_P(Values, SnpxAttachTimingTest,
                         ::testing::Values(AttachCase{"RadioModem", 300, 50, 200, false, 300, 320, 350, 200},
                                           // Negative values count as 0.
                                           AttachCase{"NegativeValues", 0xFFFFFFFF, 0xFFFFFFF6, 0xFFFFFF00, false, 0, 0,
                                                      0, 0},
                                           // On a modem channel the registry's values are ignored:
                                           // 10 characters, the break and 250 ms, then 100 ms.
                                           AttachCase{"ModemChannel", 300, 50, 200, true, 10, 10, 260, 100}),
                         [](const ::testing::TestParamInfo<AttachCase>& info) { return std::string(info.param.name); });

TEST_F(SnpxEngineTest, ARefusedAddressFailsTheReadAtOnceAndIsLoggedOnce) {
  plc_.SetRegisterLimit(100);
  plc_.SetRegister(1, 3);
  StartOn(k350);
  FakeTag& good = Tag(u"R1", DATATYPE_WORD);
  FakeTag& missing = Tag(u"R300", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(good) == 3.0 && !missing.reports.Events().empty(); }));
  RunUntil([] { return false; }, 1000);
  EXPECT_FALSE(LastGood(missing).has_value());
  EXPECT_EQ(host_->Log().CountIf([](const driver_test::LogLine& line) {
    return line.text.find(u"Invalid tag in block starting at R300 for device") != std::u16string::npos;
  }),
            1u);
  EXPECT_EQ(plc_.BroadcastAttaches(), 1) << "the controller answered: no new attach";
}

// The port refuses sends while the break is pending: the third refusal of the broadcast attach
// in a row fails the read; the next read attaches after a new break.
TEST_F(SnpxEngineTest, TheThirdRefusedSendOfTheAttachFailsTheRead) {
  plc_.SetRegister(1, 4);
  StartOn(k350);
  host_->Ports().refuseSends = 3;
  FakeTag& r1 = Tag(u"R1", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(r1) == 4.0; })) << sim_.Record().Dump();
  EXPECT_EQ(host_->Ports().refusedSends, 3);
  EXPECT_EQ(LogCount(u"Device 'Channel1.Device1' is not responding."), 1u) << "the read of the refused attach failed";
  EXPECT_EQ(Port().breaks.Count(), 2u) << "one break for the three sends, one for the next read's attach";
  EXPECT_EQ(plc_.BroadcastAttaches(), 1);
}

TEST_F(SnpxEngineTest, ASilentControllerRunsTheAttemptsOutAndIsAttachedAgainAfter) {
  plc_.SetRegister(1, 5);
  StartOn(k350);
  FakeTag& r1 = Tag(u"R1", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(r1) == 5.0; }));
  const auto before = sim_.Requests();
  sim_.SetPlan(sim::FaultPlan().For(before + 1, 3, {.kind = sim::FaultKind::Silent}));
  ASSERT_TRUE(RunUntil([&] { return !r1.reports.Events().back().good; }, 5000)) << sim_.Record().Dump();
  plc_.SetRegister(1, 6);
  ASSERT_TRUE(RunUntil([&] { return LastGood(r1) == 6.0; }, 5000)) << sim_.Record().Dump();
  EXPECT_EQ(plc_.BroadcastAttaches(), 2) << "attached again once the attempts had run out";
}

}  // namespace
}  // namespace nx::ge
