// The driver in the test host against a simulated FX PLC on the fake port, on the simulated
// tick: the frames of reads, writes and forces in both forms, every device type read and
// written on the models whose memory maps differ, the file registers of FX3U, an FX3U's port
// closed after its last attempt, a count that is one character long, the written value in the
// block data before the next poll, the stalled tick, chatter that cannot hold a request, and
// the fault plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "drivers/mitsubishi/tests/sim/melsec/fx_program_port_fault_cases.h"
#include "drivers/mitsubishi/tests/sim/melsec/fx_program_port_plc.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::mitsubishi::fx_ser {
namespace {

using driver_test::FakeTag;
using sim::FaultKind;
using sim::FxProgramPortPlc;
using Model = FxProgramPortPlc::Model;

constexpr const WCHAR* kModule = u"mel_fx_ser_fakeport_u.dll";
constexpr const WCHAR* kDriverName = u"Mitsubishi FX";

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

const WCHAR* NameOf(Model model) {
  switch (model) {
    case Model::FX:
      return u"FX";
    case Model::FX0:
      return u"FX0";
    case Model::FX0N:
      return u"FX0N";
    case Model::FX2N:
      return u"FX2N";
    case Model::FX3U:
      return u"FX3U";
  }
  return u"";
}

// Where the devices lie in each model's memory, as the PLC's manuals give them: byte addresses
// and force addresses of the first bit.
struct MemoryMap {
  std::uint32_t x, y, m, s, ts, cs, t, c, c32, d, sd, sm, cr;
  std::uint16_t yBit, mBit, sBit, crBit, trBit, smBit;
};
MemoryMap MapOf(Model model) {
  switch (model) {
    case Model::FX2N:
      return {0x0240, 0x0180, 0x0000, 0x0280, 0x0200, 0x01E0, 0x1000, 0x0A00, 0x0C00, 0x4000,
              0x0E00, 0x01C0, 0x06E0, 0x0C00, 0x0000, 0x1400, 0x0F00, 0x1000, 0x0E00};
    case Model::FX3U:
      return {0x8CA0, 0x8BC0, 0x8800, 0x8CE0, 0x8C60, 0x8C40, 0x1000, 0x0A00, 0x0C00, 0x4000,
              0x8000, 0x8C00, 0x92E0, 0x5E00, 0x4000, 0x6700, 0x9700, 0x9800, 0x6000};
    default:
      return {0x0080, 0x00A0, 0x0100, 0x0000, 0x00C0, 0x01C0, 0x0800, 0x0A00, 0x0C00, 0x1000,
              0x0E00, 0x01E0, 0x05C0, 0x0500, 0x0800, 0x0000, 0x0E00, 0x0600, 0x0F00};
  }
}

class FxEngineTest : public sim::FakePortEngineTest, public ::testing::WithParamInterface<Model> {
 protected:
  FxEngineTest()
      : FakePortEngineTest(sim_, {.module = kModule, .portFactoryExport = "MelFxSerialSetPortFactory", .station = 1}) {}
  void SetUp() override { Start(NameOf(GetParam())); }

  std::optional<double> Read(FakeTag& tag) {
    if (!RunUntil([&] { return LastGood(tag).has_value(); })) return std::nullopt;
    return LastGood(tag);
  }
  static std::u16string LastText(const FakeTag& tag) {
    std::u16string last;
    for (const auto& report : tag.reports.Events()) {
      if (report.good) last = report.text;
    }
    return last;
  }
  // The read failed with the device's error.
  bool Failed() const { return device_->GetErrorState(); }
  bool Logged(std::u16string_view text) {
    return host_->Log().CountIf(
               [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; }) > 0;
  }
  void SetFloat(std::uint32_t address, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    plc_.SetWord(address, static_cast<std::uint16_t>(bits & 0xFFFF));
    plc_.SetWord(address + 2, static_cast<std::uint16_t>(bits >> 16));
  }

  FxProgramPortPlc plc_{GetParam()};
  sim::Simulator sim_{plc_};
};

using FxEngineEveryMap = FxEngineTest;

TEST_P(FxEngineEveryMap, EveryDeviceTypeIsReadAndWritten) {
  const MemoryMap map = MapOf(GetParam());
  plc_.SetByte(map.x + 1, 0x80);        // X17
  plc_.SetByte(map.y, 0x04);            // Y2
  plc_.SetByte(map.m + 12, 0x10);       // M100
  plc_.SetByte(map.s, 0x20);            // S5
  plc_.SetByte(map.ts, 0x08);           // TS3
  plc_.SetByte(map.cs + 1, 0x01);       // CS8
  plc_.SetByte(map.sm, 0x02);           // M8001
  plc_.SetWord(map.t + 10, 321);        // T5
  plc_.SetWord(map.c + 20, 4321);       // C10
  plc_.SetWord(map.c32 + 140, 0x5678);  // C235, low word first
  plc_.SetWord(map.c32 + 142, 0x0012);
  plc_.SetWord(map.d + 200, 0xFFFE);  // D100
  plc_.SetWord(map.d + 220, 0x0002);  // D110 L
  plc_.SetWord(map.d + 222, 0x0001);
  SetFloat(map.d + 240, 3.125f);              // D120
  plc_.SetWord(map.sd + 4, 77);               // D8002
  plc_.SetWord(map.d + 300, 'A' << 8 | 'B');  // DSH150.4: the first of each pair in the high byte
  plc_.SetWord(map.d + 302, 'C' << 8 | 'D');
  plc_.SetWord(map.d + 320, 'A' | 'B' << 8);  // DSL160.2: in the low byte

  struct Reading {
    const WCHAR* address;
    DATATYPE type;
    double value;
  };
  const Reading readings[] = {
      {u"X17", DATATYPE_BOOLEAN, -1},    {u"X16", DATATYPE_BOOLEAN, 0},       {u"Y2", DATATYPE_BOOLEAN, -1},
      {u"M100", DATATYPE_BOOLEAN, -1},   {u"S5", DATATYPE_BOOLEAN, -1},       {u"TS3", DATATYPE_BOOLEAN, -1},
      {u"CS8", DATATYPE_BOOLEAN, -1},    {u"M8001", DATATYPE_BOOLEAN, -1},    {u"T5", DATATYPE_WORD, 321},
      {u"C10", DATATYPE_WORD, 4321},     {u"C235", DATATYPE_DWORD, 0x125678}, {u"D100", DATATYPE_SHORT, -2},
      {u"D110", DATATYPE_LONG, 0x10002}, {u"D120", DATATYPE_FLOAT, 3.125},    {u"D8002", DATATYPE_SHORT, 77},
  };
  std::vector<FakeTag*> tags;
  for (const Reading& r : readings) tags.push_back(&Tag(r.address, r.type, true, 0));
  FakeTag& high = Tag(u"DSH150.4", DATATYPE_STRING);
  FakeTag& low = Tag(u"DSL160.2", DATATYPE_STRING);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    EXPECT_EQ(Read(*tags[i]), readings[i].value) << "reading " << i;
  }
  ASSERT_TRUE(RunUntil([&] { return LastText(high) == u"ABCD" && LastText(low) == u"AB"; })) << sim_.Record().Dump();

  FakeTag& output = Tag(u"Y3", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(WriteDone(output, Number(VT_BOOL, 1)));
  EXPECT_TRUE(plc_.Forced(static_cast<std::uint16_t>(map.yBit + 3)));
  EXPECT_TRUE(WriteDone(output, Number(VT_BOOL, 0)));
  EXPECT_FALSE(plc_.Forced(static_cast<std::uint16_t>(map.yBit + 3)));
  EXPECT_TRUE(WriteDone(Tag(u"M101", DATATYPE_BOOLEAN, false), Number(VT_BOOL, 1)));
  EXPECT_TRUE(plc_.Forced(static_cast<std::uint16_t>(map.mBit + 101)));
  EXPECT_TRUE(WriteDone(Tag(u"S6", DATATYPE_BOOLEAN, false), Number(VT_BOOL, 1)));
  EXPECT_TRUE(plc_.Forced(static_cast<std::uint16_t>(map.sBit + 6)));
  EXPECT_TRUE(WriteDone(Tag(u"CR9", DATATYPE_BOOLEAN, false), Number(VT_BOOL, 1)));
  EXPECT_TRUE(plc_.Forced(static_cast<std::uint16_t>(map.crBit + 9)));
  EXPECT_TRUE(WriteDone(Tag(u"TR4", DATATYPE_BOOLEAN, false), Number(VT_BOOL, 1)));
  EXPECT_TRUE(plc_.Forced(static_cast<std::uint16_t>(map.trBit + 4)));
  EXPECT_TRUE(WriteDone(Tag(u"M8005", DATATYPE_BOOLEAN, false), Number(VT_BOOL, 1)));
  EXPECT_TRUE(plc_.Forced(static_cast<std::uint16_t>(map.smBit + 5)));
  EXPECT_TRUE(WriteDone(Tag(u"T6", DATATYPE_WORD, false), Number(VT_UI2, 999)));
  EXPECT_EQ(plc_.Word(map.t + 12), 999);
  EXPECT_TRUE(WriteDone(Tag(u"C11", DATATYPE_WORD, false), Number(VT_UI2, 12)));
  EXPECT_EQ(plc_.Word(map.c + 22), 12);
  EXPECT_TRUE(WriteDone(Tag(u"C236", DATATYPE_DWORD, false), Number(VT_UI4, 0x00030004)));
  EXPECT_EQ(plc_.Word(map.c32 + 144), 4);
  EXPECT_EQ(plc_.Word(map.c32 + 146), 3);
  EXPECT_TRUE(WriteDone(Tag(u"D101", DATATYPE_SHORT, false), Number(VT_I2, -3)));
  EXPECT_EQ(plc_.Word(map.d + 202), 0xFFFD);
  EXPECT_TRUE(WriteDone(Tag(u"D112 L", DATATYPE_LONG, false), Number(VT_I4, 0x00050006)));
  EXPECT_EQ(plc_.Word(map.d + 224), 6);
  EXPECT_EQ(plc_.Word(map.d + 226), 5);
  EXPECT_TRUE(WriteDone(Tag(u"D8003", DATATYPE_WORD, false), Number(VT_UI2, 8)));
  EXPECT_EQ(plc_.Word(map.sd + 6), 8);
  // "xyz" and its ending zero byte, the first of each pair in the high byte.
  EXPECT_TRUE(WriteDone(high, Text(u"xyz")));
  EXPECT_EQ(plc_.Word(map.d + 300), 'x' << 8 | 'y');
  EXPECT_EQ(plc_.Word(map.d + 302), 'z' << 8);
}

INSTANTIATE_TEST_SUITE_P(Models, FxEngineEveryMap, ::testing::Values(Model::FX0N, Model::FX2N, Model::FX3U),
                         [](const auto& info) {
                           const std::u16string name = NameOf(info.param);
                           return std::string(name.begin(), name.end());
                         });

using FxEngineGolden = FxEngineTest;

TEST_P(FxEngineGolden, TheFramesOfAReadAndAForce) {
  const bool extended = GetParam() == Model::FX2N;
  Tag(u"D0", DATATYPE_WORD);
  FakeTag& last = Tag(u"D30", DATATYPE_WORD);
  ASSERT_TRUE(Read(last));
  // D0-D30, 62 bytes, at 1000h (4000h in the extended form).
  EXPECT_EQ(AsText(Sent().front()), extended ? "\x02"
                                               "E0040003E\x03"
                                               "E4"
                                             : "\x02"
                                               "010003E\x03"
                                               "6C");
  ASSERT_TRUE(WriteDone(Tag(u"Y10", DATATYPE_BOOLEAN, false), Number(VT_BOOL, 1)));
  // Y10 (octal) forced ON: force address 0508h (0C08h) sent low byte first.
  EXPECT_EQ(AsText(Sent().back()).substr(0, extended ? 7 : 6), extended ? "\x02"
                                                                          "E7080C"
                                                                        : "\x02"
                                                                          "70805");
}

INSTANTIATE_TEST_SUITE_P(Models, FxEngineGolden, ::testing::Values(Model::FX0N, Model::FX2N),
                         [](const auto& info) { return info.param == Model::FX0N ? "FX0N" : "FX2N"; });

using FxEngineFx3u = FxEngineTest;

TEST_P(FxEngineFx3u, FileRegistersLieAbove60000h) {
  plc_.SetWord(FxProgramPortPlc::kFileRegisters + 200, 4242);
  FakeTag& r = Tag(u"R100", DATATYPE_WORD);
  EXPECT_EQ(Read(r), 4242);
  EXPECT_EQ(AsText(Sent().front()).substr(0, 10),
            "\x02"
            "E0600C802");
  EXPECT_TRUE(WriteDone(Tag(u"R101", DATATYPE_WORD, false), Number(VT_UI2, 5)));
  EXPECT_EQ(plc_.Word(FxProgramPortPlc::kFileRegisters + 202), 5);
}

TEST_P(FxEngineFx3u, APortThatStopsAnsweringIsClosedAfterTheLastAttempt) {
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::Silent}));
  Tag(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Failed(); }, 5000)) << sim_.Record().Dump();
  EXPECT_GE(sim_.Requests(), 3u) << "three attempts";
  driver_test::FakePort* port = host_->Ports().PortOfSlot(0);
  EXPECT_TRUE((port != nullptr && port->closes.load() > 0) || host_->Ports().Created() > 1) << "the port was closed";
}

INSTANTIATE_TEST_SUITE_P(Models, FxEngineFx3u, ::testing::Values(Model::FX3U), [](const auto&) { return "FX3U"; });

using FxEngineFx2n = FxEngineTest;

TEST_P(FxEngineFx2n, APortIsNotClosedForOtherModels) {
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::Silent}));
  Tag(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Failed(); }, 5000));
  driver_test::FakePort* port = host_->Ports().PortOfSlot(0);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->closes.load(), 0);
  EXPECT_EQ(host_->Ports().Created(), 1);
}

TEST_P(FxEngineFx2n, OneCharacterTooManyFailsTheReadWith2501) {
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::OwnFault, .custom = FxProgramPortPlc::kLongAnswerFault}));
  FakeTag& tag = Tag(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Failed(); }, 5000)) << sim_.Record().Dump();
  EXPECT_GE(sim_.Requests(), 3u) << "each attempt";
  EXPECT_TRUE(Logged(u"Received block length of 5 does not match expected length of 4"));
  EXPECT_FALSE(LastGood(tag).has_value());
}

TEST_P(FxEngineFx2n, ABadSumFailsTheReadWithoutTheLengthMessage) {
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::BadCheck}));
  Tag(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Failed(); }, 5000));
  EXPECT_FALSE(Logged(u"Received block length"));
}

// A write done asks for its tag at once (a tag polled slower than 500 ms), served from its
// block's data when the block is read for a faster tag anyway: the first report shows the
// written value only when the registry value put it there, before the block is read again.
TEST_P(FxEngineFx2n, AWrittenValueIsInTheBlockBeforeTheNextPollWhenTheRegistrySaysSo) {
  // The good values a tag reported from the `from`th report on.
  const auto goodAfter = [](const FakeTag& tag, std::size_t from) {
    std::vector<double> values;
    const auto reports = tag.reports.Events();
    for (std::size_t i = from; i < reports.size(); ++i) {
      if (reports[i].good) values.push_back(reports[i].number);
    }
    return values;
  };
  const auto holds = [](const std::vector<double>& values, double value) {
    return std::find(values.begin(), values.end(), value) != values.end();
  };
  for (const DWORD update : {1u, 0u}) {
    SCOPED_TRACE(update);
    host_.reset();
    registry_.SetDriverDword(kDriverName, u"UpdateMemMapOnWriteComplete", update);
    Start(u"FX2N");
    plc_.SetWord(0x4000 + 20, 5);
    plc_.SetWord(0x4000 + 22, 6);
    plc_.SetByte(0x0000 + 1, 0x00);
    // D10 and M9 keep their blocks polled every 400 ms; D11 and M8 are polled once a minute.
    Tag(u"D10", DATATYPE_WORD, true, 1, 400);
    Tag(u"M9", DATATYPE_BOOLEAN, true, 1, 400);
    FakeTag& value = Tag(u"D11", DATATYPE_WORD, true, 1, 60000);
    FakeTag& relay = Tag(u"M8", DATATYPE_BOOLEAN, true, 1, 60000);
    ASSERT_EQ(Read(value), 6);
    ASSERT_EQ(Read(relay), 0);
    // A poll of the block sent before the write may still report the old value after it; the
    // written one shows within the faster tag's polls only when the registry says so.
    const std::size_t valueFrom = value.reports.Count();
    ASSERT_TRUE(WriteDone(value, Number(VT_UI2, 9)));
    const bool valueShown = RunUntil([&] { return holds(goodAfter(value, valueFrom), 9); }, 1000);
    EXPECT_EQ(valueShown, update == 1) << sim_.Record().Dump();
    const std::size_t relayFrom = relay.reports.Count();
    ASSERT_TRUE(WriteDone(relay, Number(VT_BOOL, 1)));
    const bool relayShown = RunUntil([&] { return holds(goodAfter(relay, relayFrom), -1); }, 1000);
    EXPECT_EQ(relayShown, update == 1);
  }
}

TEST_P(FxEngineFx2n, AStalledTickCountsTenMilliseconds) {
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::Silent}));
  Tag(u"D1", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() == 1; }));
  // 200 ms of time-out: nineteen passes of 250 ms count 190 ms.
  for (int pass = 0; pass < 19; ++pass) ASSERT_TRUE(host_->Advance(250));
  EXPECT_EQ(sim_.Requests(), 1u);
  int passes = 19;
  while (sim_.Requests() == 1 && passes < 100) {
    ASSERT_TRUE(host_->Advance(250));
    ++passes;
  }
  EXPECT_EQ(sim_.Requests(), 2u);
  EXPECT_GE(passes, 21);
}

TEST_P(FxEngineFx2n, ChatterEndsTheRequestOneTimeOutAfterItsFirstByte) {
  device_->attempts = 1;
  // A NAK and then 60 bytes of noise, one every 10 ms: the line chatters for 600 ms.
  sim_.SetPlan(sim::FaultPlan{}
                   .From(1, {.kind = FaultKind::OwnFault, .value = 60, .custom = FxProgramPortPlc::kChatterFault})
                   .From(1, {.kind = FaultKind::ByteByByte, .ms = 10}));
  Tag(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() == 1; }));
  DWORD elapsed = 0;
  while (!Failed() && elapsed < 2000) {
    ASSERT_TRUE(host_->Advance(kPassMs));
    elapsed += kPassMs;
  }
  EXPECT_TRUE(Failed());
  EXPECT_LE(elapsed, 300u) << "the 200 ms time-out from the NAK, not from the last byte of chatter";
}

TEST_P(FxEngineFx2n, FaultPlan) {
  FakeTag& value = Tag(u"D0", DATATYPE_WORD);
  FakeTag& counter = Tag(u"D1", DATATYPE_WORD);
  plc_.CountRequestsAt(0x4000 + 2);
  channel_->PaceTick(&host_->Tick(), kPassMs);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord(0x4000, v); }},
                     sim::FxProgramPortFaultCases());
}

INSTANTIATE_TEST_SUITE_P(Models, FxEngineFx2n, ::testing::Values(Model::FX2N), [](const auto&) { return "FX2N"; });

}  // namespace
}  // namespace nx::mitsubishi::fx_ser
