// The driver in the test host against simulated A-series and Q-series PLCs on the fake port, on
// the simulated tick: the frames of reads and writes (normal and extended commands, bit units,
// DLE doubling), values of each type, a bit of a word read before its write, the device's
// refusals and end codes, two PLCs on one line, and the fault plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/mitsubishi/mel_ser/device_prop.h"
#include "drivers/mitsubishi/tests/sim/melsec/serial_fault_cases.h"
#include "drivers/mitsubishi/tests/sim/melsec/serial_plc.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::mitsubishi {
namespace {

using driver_test::FakeTag;
using sim::FaultKind;
using sim::MelsecSerialPlc;
using Series = MelsecSerialPlc::Series;

constexpr const WCHAR* kModule = u"mel_ser_fakeport_u.dll";
constexpr std::uint8_t kStation = 1;
constexpr std::uint8_t kD = 0xA8;
constexpr std::uint8_t kM = 0x90;
constexpr std::uint8_t kTS = 0xC1;
constexpr std::uint8_t kX = 0x9C;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class MelSerialEngineTest : public sim::FakePortEngineTest, public ::testing::WithParamInterface<Series> {
 protected:
  MelSerialEngineTest()
      : FakePortEngineTest(sim_,
                           {.module = kModule, .portFactoryExport = "MelSerialSetPortFactory", .station = kStation}) {}
  void SetUp() override {
    Start(GetParam() == Series::A ? u"A Series" : u"Q Series");
    device_->requestTimeoutMs = 200;
    device_->attempts = 3;
  }

  bool Logged(std::u16string_view text) {
    return host_->Log().CountIf(
               [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; }) > 0;
  }
  std::size_t LoggedCount(std::u16string_view text) {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }
  std::optional<double> Read(FakeTag& tag) {
    if (!RunUntil([&] { return LastGood(tag).has_value(); })) return std::nullopt;
    return LastGood(tag);
  }
  // The requests the PLC took (the master's link bytes left out).
  std::vector<std::string> Requests() {
    std::vector<std::string> texts;
    for (const auto& r : plc_.Requests()) texts.push_back(AsText(r));
    return texts;
  }

  MelsecSerialPlc plc_{GetParam()};
  sim::Simulator sim_{plc_};
};

using MelSerialEngineBoth = MelSerialEngineTest;

TEST_P(MelSerialEngineBoth, ValuesOfEachTypeReadAndWrite) {
  plc_.SetWord(kStation, kD, 100, 1234);
  plc_.SetWord(kStation, kD, 200, 0x0002);  // first word low: 0x00010002
  plc_.SetWord(kStation, kD, 201, 0x0001);
  plc_.SetWord(kStation, kD, 300, 0x1234);  // BCD
  plc_.SetBit(kStation, kM, 17, true);
  plc_.SetBit(kStation, kX, 0x1F, true);
  FakeTag& word = Tag(u"D100", DATATYPE_SHORT);
  FakeTag& dword = Tag(u"D200", DATATYPE_DWORD);
  FakeTag& bcd = Tag(u"D300", DATATYPE_BCD);
  FakeTag& relay = Tag(u"M17", DATATYPE_BOOLEAN);
  FakeTag& input = Tag(u"X1F", DATATYPE_BOOLEAN);
  EXPECT_EQ(Read(word), 1234);
  EXPECT_EQ(Read(dword), 0x00010002);
  EXPECT_EQ(Read(bcd), 1234);
  EXPECT_EQ(Read(relay), -1);
  EXPECT_EQ(Read(input), -1);

  EXPECT_TRUE(WriteDone(word, Number(VT_R8, -2)));
  EXPECT_EQ(plc_.Word(kStation, kD, 100), 0xFFFE);
  EXPECT_TRUE(WriteDone(dword, Number(VT_R8, 0x00050006)));
  EXPECT_EQ(plc_.Word(kStation, kD, 200), 6);
  EXPECT_EQ(plc_.Word(kStation, kD, 201), 5);
  EXPECT_TRUE(WriteDone(relay, Number(VT_BOOL, 0)));
  EXPECT_FALSE(plc_.Bit(kStation, kM, 17));

  // First word low off: the first register is the high word.
  static_cast<CMelSerialDeviceProp*>(device_->CustomProp())->SetFirstWordLow(false);
  FakeTag& swapped = Tag(u"D200", DATATYPE_DWORD, false);
  host_->StartScan(swapped);
  ASSERT_TRUE(RunUntil([&] { return LastGood(swapped) == 0x00060005; }));
}

TEST_P(MelSerialEngineBoth, ABitOfAWordIsReadFirstUnlessItsBlockIsValid) {
  plc_.SetWord(kStation, kD, 100, 0x0100);
  FakeTag& bit = Tag(u"D100.5", DATATYPE_BOOLEAN, false);
  const std::size_t before = plc_.Requests().size();
  EXPECT_TRUE(WriteDone(bit, Number(VT_BOOL, 1)));
  EXPECT_EQ(plc_.Word(kStation, kD, 100), 0x0120);
  ASSERT_EQ(plc_.Requests().size(), before + 2) << "the word is read, then written";
  const auto wordRead = plc_.Requests()[before];
  const auto wordReads = [&] {
    const auto requests = plc_.Requests();
    return std::count(requests.begin(), requests.end(), wordRead);
  };

  // A scanned bit whose block (D100 and D101) was read good merges into the block's word as
  // last read: the word alone is never read again.
  FakeTag& scanned = Tag(u"D100.0", DATATYPE_BOOLEAN);
  Tag(u"D101", DATATYPE_WORD);
  EXPECT_EQ(Read(scanned), 0.0);
  EXPECT_TRUE(WriteDone(scanned, Number(VT_BOOL, 1)));
  EXPECT_EQ(plc_.Word(kStation, kD, 100), 0x0121);
  EXPECT_EQ(wordReads(), 1) << "no read first while the block's data is valid";
}

TEST_P(MelSerialEngineBoth, AWriteWhoseWordCouldNotBeReadFailsUnsent) {
  plc_.SetWord(kStation, kD, 400, 0x0004);
  FakeTag& bit = Tag(u"D400.1", DATATYPE_BOOLEAN, false);
  // The read of the word is refused (NAK 10h, or end code C059h).
  sim_.SetPlan(
      sim::FaultPlan{}.On(sim_.Requests() + 1, {.kind = FaultKind::OwnFault,
                                                .value = GetParam() == Series::A ? std::uint8_t{0x10} : std::uint8_t{4},
                                                .custom = MelsecSerialPlc::kErrorFault}));
  const std::uint64_t before = sim_.Requests();
  EXPECT_FALSE(WriteDone(bit, Number(VT_BOOL, 1)));
  RunUntil([] { return false; }, 500);
  EXPECT_EQ(sim_.Requests(), before + 1) << "only the read went";
  EXPECT_EQ(plc_.Word(kStation, kD, 400), 0x0004);
}

TEST_P(MelSerialEngineBoth, TextsHoldTwoCharactersARegister) {
  plc_.SetWord(kStation, kD, 200, 'A' | 'B' << 8);  // DSH: the first character in the low byte
  plc_.SetWord(kStation, kD, 201, 'C' | 'D' << 8);
  plc_.SetWord(kStation, kD, 300, 'A' << 8 | 'B');  // DSL: the first in the high byte
  FakeTag& high = Tag(u"DSH200.4", DATATYPE_STRING);
  FakeTag& low = Tag(u"DSL300.2", DATATYPE_STRING);
  const auto text = [](const FakeTag& tag) {
    std::u16string last;
    for (const auto& report : tag.reports.Events()) {
      if (report.good) last = report.text;
    }
    return last;
  };
  ASSERT_TRUE(RunUntil([&] { return text(high) == u"ABCD" && text(low) == u"AB"; })) << sim_.Record().Dump();

  // "xyz" and its ending zero byte fill the two registers.
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"xyz");
  EXPECT_TRUE(WriteDone(high, value));
  EXPECT_EQ(plc_.Word(kStation, kD, 200), 'x' | 'y' << 8);
  EXPECT_EQ(plc_.Word(kStation, kD, 201), 'z');
}

TEST_P(MelSerialEngineBoth, AnIllegalAddressDeactivatesTheBlockWith1503) {
  FakeTag& missing = Tag(GetParam() == Series::A ? u"D8180[12]" : u"D12280[8]", DATATYPE_SHORT_ARRAY);
  // D8180 to D8191 exist on the A series; the simulated PLC refuses the range when told.
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::OwnFault,
                                         .value = GetParam() == Series::A ? std::uint8_t{0x06} : std::uint8_t{0},
                                         .custom = MelsecSerialPlc::kErrorFault}));
  ASSERT_TRUE(RunUntil([&] { return Logged(u"the block has been deactivated"); })) << sim_.Record().Dump();
  EXPECT_TRUE(Logged(GetParam() == Series::A ? u"range D08180 to D08192" : u"range D12280 to D12288"));
  const std::uint64_t asked = sim_.Requests();
  RunUntil([] { return false; }, 1000);
  EXPECT_EQ(sim_.Requests(), asked) << "the block is not asked for again";
  EXPECT_FALSE(LastGood(missing).has_value());
}

TEST_P(MelSerialEngineBoth, TwoPlcsOfOneModelOnOneLineReadTheirOwnValues) {
  driver_test::FakeDevice& second =
      channel_->AddDevice(u"Device2", GetParam() == Series::A ? u"A Series" : u"Q Series", 2);
  second.driverNum = 1;
  plc_.SetWord(kStation, kD, 10, 111);
  plc_.SetWord(2, kD, 10, 222);
  FakeTag& mine = Tag(u"D10", DATATYPE_WORD);
  FakeTag& theirs = second.AddTag(u"D10b", u"D10", DATATYPE_WORD, 100);
  ASSERT_TRUE(host_->AddTag(theirs));
  host_->StartScan(theirs);
  EXPECT_EQ(Read(mine), 111);
  EXPECT_EQ(Read(theirs), 222);
}

TEST_P(MelSerialEngineBoth, AStalledTickCountsTenMilliseconds) {
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::Silent}));
  Tag(u"D1", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() == 1; }));
  // 200 ms of time-out: nineteen passes of 250 ms count 190 ms; the request goes again once the
  // time-out and the quiet line after it have been counted.
  for (int pass = 0; pass < 19; ++pass) ASSERT_TRUE(host_->Advance(250));
  EXPECT_EQ(sim_.Requests(), 1u);
  int passes = 19;
  while (sim_.Requests() == 1 && passes < 100) {
    ASSERT_TRUE(host_->Advance(250));
    ++passes;
  }
  EXPECT_EQ(sim_.Requests(), 2u);
  EXPECT_GE(passes, 40);
}

TEST_P(MelSerialEngineBoth, FaultPlan) {
  FakeTag& value = Tag(u"D100", DATATYPE_WORD);
  FakeTag& counter = Tag(u"D3000", DATATYPE_WORD);
  plc_.CountRequestsAt(kStation, kD, 3000);
  channel_->PaceTick(&host_->Tick(), kPassMs);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord(kStation, kD, 100, v); }},
                     sim::MelsecSerialFaultCases(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Series, MelSerialEngineBoth, ::testing::Values(Series::A, Series::Q),
                         [](const auto& info) { return info.param == Series::A ? "A" : "Q"; });

class MelSerialEngineA : public MelSerialEngineTest {};
class MelSerialEngineQ : public MelSerialEngineTest {};

TEST_P(MelSerialEngineA, CommandsAndHeadDevices) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    const char* sent;  // from the command to the number of points
  };
  const std::vector<Case> cases{
      {u"D1000[25]", DATATYPE_SHORT_ARRAY, "QR0D00100019"},
      {u"D1000[24]", DATATYPE_SHORT_ARRAY, "WR0D100018"},
      {u"M9000", DATATYPE_WORD, "WR0M900001"},
      {u"TS100", DATATYPE_BOOLEAN, "BR0TS09610"},
      {u"X800[2]", DATATYPE_WORD_ARRAY, "QR0X00080002"},
  };
  for (const Case& c : cases) {
    // M9000 and up are read-only.
    FakeTag& tag = Tag(c.address, c.type, false, 0);
    const std::size_t before = plc_.Requests().size();
    host_->StartScan(tag);
    ASSERT_TRUE(RunUntil([&] { return plc_.Requests().size() > before; }));
    const std::string sent = AsText(plc_.Requests()[before]);
    EXPECT_EQ(sent.substr(5, sent.size() - 7), c.sent) << sent;
    host_->StopScan(tag);
    RunUntil([] { return false; }, 200);
  }
}

TEST_P(MelSerialEngineA, BitUnitsArePackedSixteenToAWord) {
  for (std::uint32_t n : {100u, 102u, 115u}) plc_.SetBit(kStation, kTS, n, true);
  FakeTag& contacts = Tag(u"TS96[1]", DATATYPE_WORD_ARRAY);
  ASSERT_TRUE(RunUntil([&] { return contacts.reports.Count() > 0 && contacts.reports.Events().back().good; }));
  FakeTag& one = Tag(u"TS102", DATATYPE_BOOLEAN);
  EXPECT_EQ(Read(one), -1);
  FakeTag& word = Tag(u"TS96", DATATYPE_WORD);
  EXPECT_EQ(Read(word), (1 << 4) | (1 << 6));  // TS96 to TS111
  // The answer is acknowledged: ACK, station and PC number.
  bool acknowledged = false;
  for (const auto& frame : Sent())
    acknowledged = acknowledged || AsText(frame) ==
                                       "\x06"
                                       "01FF";
  EXPECT_TRUE(acknowledged);
}

INSTANTIATE_TEST_SUITE_P(Series, MelSerialEngineA, ::testing::Values(Series::A), [](const auto&) { return "A"; });

TEST_P(MelSerialEngineQ, ADleInTheFrameIsDoubledAndTheCountIsNot) {
  FakeTag& tag = Tag(u"D16", DATATYPE_WORD);
  plc_.SetWord(kStation, kD, 16, 0x1010);
  EXPECT_EQ(Read(tag), 0x1010);
  const auto sent = Sent().front();
  // DLE STX, count 22 (16h 00h), F8, station 1, network 0, PC FFh, 03FFh, 0, 0, 0401h, 0000h,
  // head 000010h doubled, A8h, 1 point.
  const std::vector<std::uint8_t> head{0x10, 0x02, 0x16, 0x00, 0xF8, 0x01, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x01,
                                       0x04, 0x00, 0x00, 0x10, 0x10, 0x00, 0x00, 0xA8, 0x01, 0x00, 0x10, 0x03};
  ASSERT_GE(sent.size(), head.size());
  EXPECT_EQ(std::vector<std::uint8_t>(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
}

TEST_P(MelSerialEngineQ, EndCodes) {
  FakeTag& tag = Tag(u"D50", DATATYPE_WORD);
  plc_.SetWord(kStation, kD, 50, 7);
  EXPECT_EQ(Read(tag), 7);
  // 7F24h: the request times out and goes again.
  sim_.SetPlan(sim::FaultPlan{}.On(sim_.Requests() + 1,
                                   {.kind = FaultKind::OwnFault, .value = 3, .custom = MelsecSerialPlc::kErrorFault}));
  plc_.SetWord(kStation, kD, 50, 8);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag) == 8; }));
  EXPECT_FALSE(Logged(u"Error code"));
  // 4B00h: 2504 once while the device stays in error.
  plc_.SetRoute(0, 3);
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Possible PC Number problem"); }));
  RunUntil([] { return false; }, 1000);
  EXPECT_EQ(LoggedCount(u"Possible PC Number problem"), 1u);
  plc_.SetRoute(5, 0xFF);
  static_cast<CMelSerialDeviceProp*>(device_->CustomProp())->SetNetworkNumber(4);
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Possible Network Number problem") || LastGood(tag) == 8; }));
}

INSTANTIATE_TEST_SUITE_P(Series, MelSerialEngineQ, ::testing::Values(Series::Q), [](const auto&) { return "Q"; });

}  // namespace
}  // namespace nx::mitsubishi
