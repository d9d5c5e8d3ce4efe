// The driver in the test host against simulated FX PLCs on the fake port, on the simulated tick:
// the frames of reads and writes (word units, bit units packed sixteen to a word, one character
// a point), values of every device, the PLC's error codes, an answer one character too long,
// chatter after a wrong first byte, a port that takes a frame in part, an FX3U that stops
// answering, the written value in the block before the next read, the stalled tick, two PLCs
// of one model on one line, and the fault plan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/mitsubishi/tests/sim/melsec/fx_link_fault_cases.h"
#include "drivers/mitsubishi/tests/sim/melsec/fx_link_station.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::mitsubishi {
namespace {

using driver_test::FakeTag;
using sim::FaultKind;
using sim::FxLinkStation;

constexpr const WCHAR* kModule = u"mel_fxnet_ser_fakeport_u.dll";
constexpr const WCHAR* kDriverName = u"Mitsubishi FX Net";
constexpr std::uint8_t kStation = 10;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class FxNetEngineTest : public sim::FakePortEngineTest {
 protected:
  FxNetEngineTest()
      : FakePortEngineTest(sim_, {.module = kModule, .portFactoryExport = "FxNetSetPortFactory", .station = kStation}) {
  }
  void Begin(const WCHAR* model) {
    host_.reset();
    Start(model);
    device_->requestTimeoutMs = 200;
    device_->attempts = 3;
  }

  bool Logged(std::u16string_view text) const {
    return host_->Log().CountIf(
               [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; }) > 0;
  }
  std::optional<double> Read(FakeTag& tag) {
    if (!RunUntil([&] { return LastGood(tag).has_value(); })) return std::nullopt;
    return LastGood(tag);
  }
  // The requests the PLC took, from the command to the end of the data.
  std::vector<std::string> Commands() const {
    std::vector<std::string> texts;
    for (const auto& r : plc_.Requests()) {
      const std::string text = AsText(r);
      texts.push_back(text.substr(5, text.size() - 7));
    }
    return texts;
  }
  bool Asked(const std::string& command) const {
    for (const auto& c : Commands()) {
      if (c == command) return true;
    }
    return false;
  }
  // The event log, for failure messages.
  std::string LogText() const {
    std::string text;
    for (const auto& line : host_->Log().Events()) {
      for (const char16_t c : line.text) text.push_back(static_cast<char>(c));
      text.push_back('\n');
    }
    return text;
  }
  bool LastFailed(const FakeTag& tag) const {
    const auto events = tag.reports.Events();
    return !events.empty() && !events.back().good;
  }

  FxLinkStation plc_{kStation};
  sim::Simulator sim_{plc_};
};

TEST_F(FxNetEngineTest, GoldenFrames) {
  Begin(u"FX2N");
  Tag(u"D96", DATATYPE_WORD);
  Tag(u"D111", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return !plc_.Requests().empty(); }));
  // Station 10 as 0A; the sum of "0AFFWR0D009610".
  EXPECT_EQ(AsText(plc_.Requests().front()),
            "\x05"
            "0AFFWR0D0096104A");

  struct Case {
    const WCHAR* model;
    std::vector<const WCHAR*> addresses;
    const char* command;
  };
  const std::vector<Case> cases{
      {u"FX2N", {u"TS0", u"TS127"}, "BR0TS00080"},   {u"FX2N", {u"S992", u"S999"}, "BR0S099208"},
      {u"FX0N", {u"M8224", u"M8255"}, "BR0M822420"}, {u"FX0N", {u"CS235", u"CS240"}, "BR0CS23506"},
      {u"FX2N", {u"X0", u"X377"}, "WR0X000010"},     {u"FX2N", {u"M100"}, "WR0M009601"},
      {u"FX2N", {u"C200", u"C207"}, "WR0CN20008"},   {u"FX2N", {u"T5"}, "WR0TN00501"},
      {u"FX2N", {u"D8005"}, "WR0D800501"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Begin(c.model);
    for (const WCHAR* address : c.addresses) Tag(address, DATATYPE_DEFAULT, true, 0);
    ASSERT_TRUE(RunUntil([&] { return Asked(c.command); })) << sim_.Record().Dump();
  }
}

TEST_F(FxNetEngineTest, EveryDeviceIsReadAndWritten) {
  Begin(u"FX2N");
  plc_.SetBit("X", 017, true);
  plc_.SetBit("Y", 0377, true);
  plc_.SetBit("M", 100, true);
  plc_.SetBit("S", 995, true);
  plc_.SetBit("TS", 3, true);
  plc_.SetBit("TS", 127, true);
  plc_.SetBit("CS", 200, true);
  plc_.SetBit("M", 8100, true);
  plc_.SetWord("TN", 5, 55);
  plc_.SetWord("CN", 10, 1010);
  plc_.SetWord("CN", 201, 0x12345678);
  plc_.SetWord("D", 100, 0xFFFE);
  plc_.SetWord("D", 200, 0x0000);  // 3.125, the low word first
  plc_.SetWord("D", 201, 0x4048);
  plc_.SetWord("D", 8005, 85);
  EXPECT_EQ(Read(Tag(u"X17", DATATYPE_DEFAULT, true, 0)), -1);
  EXPECT_EQ(Read(Tag(u"X16", DATATYPE_DEFAULT, true, 0)), 0);
  EXPECT_EQ(Read(Tag(u"Y377", DATATYPE_DEFAULT)), -1);
  EXPECT_EQ(Read(Tag(u"M100", DATATYPE_DEFAULT)), -1);
  EXPECT_EQ(Read(Tag(u"S995", DATATYPE_DEFAULT)), -1);
  EXPECT_EQ(Read(Tag(u"S994", DATATYPE_DEFAULT)), 0);
  EXPECT_EQ(Read(Tag(u"TS3", DATATYPE_DEFAULT, true, 0)), -1);
  EXPECT_EQ(Read(Tag(u"TS127", DATATYPE_DEFAULT, true, 0)), -1);
  EXPECT_EQ(Read(Tag(u"TS126", DATATYPE_DEFAULT, true, 0)), 0);
  EXPECT_EQ(Read(Tag(u"CS200", DATATYPE_DEFAULT, true, 0)), -1);
  EXPECT_EQ(Read(Tag(u"M8100", DATATYPE_DEFAULT)), -1);
  EXPECT_EQ(Read(Tag(u"T5", DATATYPE_DEFAULT)), 55);
  EXPECT_EQ(Read(Tag(u"C10", DATATYPE_DEFAULT)), 1010);
  EXPECT_EQ(Read(Tag(u"C201", DATATYPE_DEFAULT)), 0x12345678);
  EXPECT_EQ(Read(Tag(u"D100", DATATYPE_DEFAULT)), -2);
  EXPECT_EQ(Read(Tag(u"D200", DATATYPE_FLOAT)), 3.125);
  EXPECT_EQ(Read(Tag(u"D8005", DATATYPE_DEFAULT)), 85);

  FakeTag& coil = Tag(u"Y17", DATATYPE_DEFAULT, false);
  EXPECT_TRUE(WriteDone(coil, Number(VT_BOOL, -1)));
  EXPECT_TRUE(plc_.Bit("Y", 017));
  EXPECT_TRUE(Asked("BW0Y0017011"));
  FakeTag& state = Tag(u"S996", DATATYPE_DEFAULT, false);
  EXPECT_TRUE(WriteDone(state, Number(VT_BOOL, -1)));
  EXPECT_TRUE(plc_.Bit("S", 996));
  FakeTag& relay = Tag(u"M117", DATATYPE_DEFAULT, false);
  EXPECT_TRUE(WriteDone(relay, Number(VT_BOOL, -1)));
  EXPECT_TRUE(plc_.Bit("M", 117));
  EXPECT_TRUE(WriteDone(Tag(u"T6", DATATYPE_DEFAULT, false), Number(VT_R8, 66)));
  EXPECT_EQ(plc_.Word("TN", 6), 66u);
  EXPECT_TRUE(WriteDone(Tag(u"D300", DATATYPE_DEFAULT, false), Number(VT_R8, -3)));
  EXPECT_EQ(plc_.Word("D", 300), 0xFFFDu);
  // A 32-bit register goes as two points, the low word first; a 32-bit counter as one point
  // of eight digits, the most significant first.
  EXPECT_TRUE(WriteDone(Tag(u"D200", DATATYPE_DWORD, false), Number(VT_R8, 0x00050006)));
  EXPECT_TRUE(Asked("WW0D02000200060005"));
  EXPECT_EQ(plc_.Word("D", 200), 6u);
  EXPECT_EQ(plc_.Word("D", 201), 5u);
  EXPECT_TRUE(WriteDone(Tag(u"C200", DATATYPE_DWORD, false), Number(VT_R8, 0x00050006)));
  EXPECT_TRUE(Asked("WW0CN2000100050006"));
  EXPECT_EQ(plc_.Word("CN", 200), 0x00050006u);
}

// After a write the framework reads the tag again at once (its block, polled often, is not read
// at once too): from its block's data, which holds the written value only when the registry
// says so. The block's next poll, held back here, comes later.
TEST_F(FxNetEngineTest, TheWrittenValueIsInTheBlockBeforeTheNextPollOnlyWhenTheRegistrySaysSo) {
  for (const DWORD update : {1u, 0u}) {
    SCOPED_TRACE(update);
    registry_.SetDriverDword(kDriverName, u"UpdateMemMapOnWriteComplete", update);
    Begin(u"FX2N");
    plc_.SetWord("D", 10, 1);
    FakeTag& written = Tag(u"D10", DATATYPE_WORD, true, 1, 60000);
    FakeTag& polled = Tag(u"D11", DATATYPE_WORD, true, 1, 100);
    ASSERT_EQ(Read(written), 1);
    ASSERT_TRUE(Read(polled).has_value());
    sim_.SetPlan(sim::FaultPlan{}.From(sim_.Requests() + 2, {.kind = FaultKind::Late, .ms = 150}));
    const std::size_t reports = written.reports.Count();
    ASSERT_TRUE(Write(written, Number(VT_R8, 77)));
    ASSERT_TRUE(RunUntil([&] { return written.writes.Count() == 1; }));
    ASSERT_TRUE(RunUntil([&] { return written.reports.Count() > reports; }, 1000)) << sim_.Record().Dump();
    const auto first = written.reports.Events()[reports];
    EXPECT_TRUE(first.good);
    EXPECT_EQ(first.number, update == 1 ? 77 : 1) << sim_.Record().Dump();
    sim_.SetPlan({});
  }
}

TEST_F(FxNetEngineTest, ErrorCodes) {
  Begin(u"FX2N");
  FakeTag& tag = Tag(u"D50", DATATYPE_WORD);
  plc_.SetWord("D", 50, 7);
  EXPECT_EQ(Read(tag), 7);
  // 02h: the request goes again.
  sim_.SetPlan(sim::FaultPlan{}.On(sim_.Requests() + 1,
                                   {.kind = FaultKind::OwnFault, .value = 0x02, .custom = FxLinkStation::kErrorFault}));
  plc_.SetWord("D", 50, 8);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag) == 8; }));
  EXPECT_FALSE(Logged(u"Error code"));
  // The error code is acknowledged.
  bool acknowledged = false;
  for (const auto& frame : Sent())
    acknowledged = acknowledged || AsText(frame) ==
                                       "\x06"
                                       "0AFF02";
  EXPECT_TRUE(acknowledged);
  // Another code: 2502, and the read fails.
  sim_.SetPlan(sim::FaultPlan{}.On(sim_.Requests() + 1,
                                   {.kind = FaultKind::OwnFault, .value = 0x10, .custom = FxLinkStation::kErrorFault}));
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Error code 10h received from device 'Channel1.Device1.'"); }))
      << LogText() << sim_.Record().Dump();
  // 06h: 1501 with the range, and the block is asked for no more.
  plc_.SetHighest("D", 100);
  FakeTag& missing = Tag(u"D200", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Logged(u"reported an invalid address in the range D0200 to D0201."); }))
      << sim_.Record().Dump();
  const std::size_t asked = plc_.Requests().size();
  RunUntil([] { return false; }, 1000);
  for (std::size_t i = asked; i < plc_.Requests().size(); ++i) EXPECT_NE(Commands()[i], "WR0D020001");
  EXPECT_FALSE(LastGood(missing).has_value());
}

TEST_F(FxNetEngineTest, OneCharacterTooManyFailsTheReadWith2501AfterTheLastAttempt) {
  Begin(u"FX2N");
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::OwnFault, .custom = FxLinkStation::kLongAnswer}));
  Tag(u"D0", DATATYPE_WORD);
  const std::u16string message = u"Received block length of 5 does not match expected length of 4";
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() >= 5; }));
  EXPECT_EQ(host_->Log().CountIf([&](const driver_test::LogLine& line) { return line.text == message; }), 1u)
      << "once for the three attempts of the first read, the second not yet over\n"
      << LogText();
  // Each bad answer is refused with NAK.
  bool refused = false;
  for (const auto& frame : Sent())
    refused = refused || AsText(frame) ==
                             "\x15"
                             "0AFF";
  EXPECT_TRUE(refused);
}

TEST_F(FxNetEngineTest, ChatterAfterAWrongFirstByteEndsTheRequestOneTimeoutLater) {
  Begin(u"FX2N");
  device_->attempts = 1;
  plc_.SetWord("D", 0, 5);
  FakeTag& tag = Tag(u"D0", DATATYPE_WORD);
  ASSERT_EQ(Read(tag), 5);
  // Bytes for about two seconds, long after the time-out.
  const std::uint64_t next = sim_.Requests() + 1;
  sim_.SetPlan(sim::FaultPlan{}
                   .On(next, {.kind = FaultKind::OwnFault, .value = 20, .custom = FxLinkStation::kChatter})
                   .On(next, {.kind = FaultKind::ByteByByte, .ms = 5}));
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() == next; }));
  const DWORD sent = host_->Tick().Now();
  // The read fails and the device enters its error state.
  ASSERT_TRUE(RunUntil([&] { return device_->GetErrorState(); }, 2000));
  const DWORD failed = host_->Tick().Now() - sent;
  EXPECT_GE(failed, 200u);
  EXPECT_LE(failed, 260u) << "one time-out after the first byte, not after the chatter";
}

TEST_F(FxNetEngineTest, AFrameThePortTakesInPartIsOfferedAgainUntilTheTimeout) {
  Begin(u"FX2N");
  device_->attempts = 2;
  plc_.SetWord("D", 0, 5);
  host_->Ports().refuseSends = 3;
  FakeTag& tag = Tag(u"D0", DATATYPE_WORD);
  EXPECT_EQ(Read(tag), 5);
  EXPECT_EQ(host_->Ports().refusedSends.load(), 3);
  EXPECT_EQ(sim_.Requests(), 1u);
  // Never taken: each attempt's time-out spends it, and the read fails after the last.
  host_->Ports().refuseSends = 1000000;
  ASSERT_TRUE(RunUntil([&] { return LastFailed(tag); }, 3000));
  EXPECT_GE(host_->Ports().refusedSends.load(), 30);
  EXPECT_EQ(sim_.Requests(), 1u);
  host_->Ports().refuseSends = 0;
}

TEST_F(FxNetEngineTest, AnFx3uThatStopsAnsweringHasItsPortClosedAfterTheLastAttempt) {
  for (const WCHAR* model : {u"FX3U", u"FX2N"}) {
    Begin(model);
    plc_.SetWord("D", 0, 5);
    FakeTag& tag = Tag(u"D0", DATATYPE_WORD);
    ASSERT_EQ(Read(tag), 5);
    driver_test::FakePort* port = host_->Ports().PortOfSlot(0);
    ASSERT_NE(port, nullptr);
    const int closes = port->closes.load();
    sim_.SetPlan(sim::FaultPlan{}.From(sim_.Requests() + 1, {.kind = FaultKind::Silent}));
    const std::uint64_t before = sim_.Requests();
    ASSERT_TRUE(RunUntil([&] { return LastFailed(tag); }));
    EXPECT_GE(sim_.Requests(), before + 3);
    const bool fx3u = std::u16string_view(model) == u"FX3U";
    EXPECT_EQ(host_->Ports().PortOfSlot(0) == nullptr || host_->Ports().PortOfSlot(0)->closes.load() > closes, fx3u);
    sim_.SetPlan({});
  }
}

// A write still awaiting its answer when the channel goes fails rather than being lost.
TEST_F(FxNetEngineTest, AWriteInProgressWhenTheChannelGoesFails) {
  Begin(u"FX2N");
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::Silent}));
  FakeTag& tag = Tag(u"D5", DATATYPE_WORD, false);
  ASSERT_TRUE(Write(tag, Number(VT_R8, 9)));
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() == 1; }));
  host_->StopChannel(*channel_);
  ASSERT_EQ(tag.writes.Count(), 1u);
  EXPECT_EQ(tag.writes.Events().front().result, 0);
}

TEST_F(FxNetEngineTest, AStalledTickCountsAHundredMilliseconds) {
  Begin(u"FX2N");
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::Silent}));
  Tag(u"D1", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() == 1; }));
  // 200 ms of time-out: two passes of 250 ms count 200 ms, the third ends it; the request goes
  // again once the quiet line after it (another time-out) has been counted.
  for (int pass = 0; pass < 2; ++pass) ASSERT_TRUE(host_->Advance(250));
  EXPECT_EQ(sim_.Requests(), 1u);
  int passes = 2;
  while (sim_.Requests() == 1 && passes < 40) {
    ASSERT_TRUE(host_->Advance(250));
    ++passes;
  }
  EXPECT_EQ(sim_.Requests(), 2u);
  EXPECT_LE(passes, 6);
}

TEST_F(FxNetEngineTest, TwoPlcsOfOneModelOnOneLineReadTheirOwnValues) {
  FxLinkStation second{3};
  sim::Simulator secondSim{second};
  Begin(u"FX2N");
  host_->Ports().SetTimedResponder(sim::OnFakePort({&sim_, &secondSim}));
  driver_test::FakeDevice& other = channel_->AddDevice(u"Device2", u"FX2N", 3);
  other.driverNum = 1;
  plc_.SetWord("D", 10, 111);
  second.SetWord("D", 10, 222);
  FakeTag& mine = Tag(u"D10", DATATYPE_WORD);
  FakeTag& theirs = other.AddTag(u"D10b", u"D10", DATATYPE_WORD, 100);
  ASSERT_TRUE(host_->AddTag(theirs));
  host_->StartScan(theirs);
  EXPECT_EQ(Read(mine), 111);
  EXPECT_EQ(Read(theirs), 222);
  host_.reset();
}

TEST_F(FxNetEngineTest, FaultPlan) {
  Begin(u"FX2N");
  FakeTag& value = Tag(u"D100", DATATYPE_WORD);
  FakeTag& counter = Tag(u"D3000", DATATYPE_WORD);
  plc_.CountRequestsAt(3000);
  channel_->PaceTick(&host_->Tick(), kPassMs);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord("D", 100, v); }},
                     sim::FxLinkFaultCases());
}

}  // namespace
}  // namespace nx::mitsubishi
