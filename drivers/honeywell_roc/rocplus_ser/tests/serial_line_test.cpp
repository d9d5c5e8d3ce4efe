// The module on the fixture catalogue, with the framework's serial port on a pseudo-terminal
// pair whose other end a simulated ROC Plus unit holds: the four initialisation steps before
// the first request, reads and the bytes of BCD, point-reference and bit writes, batches of 212
// bytes, error replies and the new initialisation code 20 asks for, the I/O map's length by
// configuration byte 4, the clock with its four-digit year and the initialisation a failed set
// makes due, and the fault plan's late, split, garbled, missing and over-long replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/honeywell_roc/tests/sim/roc_fault_cases.h"
#include "drivers/honeywell_roc/tests/sim/rocplus_station.h"
#include "drivers/test_host/write_number.h"
#include "drivers/test_host/write_values.h"
#include "platform/com/variant.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

// The text of ../common/rocplus/tests/fixture_catalogue.txt, the catalogue of the module
// ROCPLUS_SER_FIXTURE_MODULE.
extern const char kRocPlusFixtureCatalogueText[];

namespace nx::rocplus_ser {
namespace {

using sim::Fault;
using sim::FaultKind;
using sim::RocStation;
namespace roc = protocols::roc;

constexpr LONG kPort = 24;
// The first request of the framework's, behind general configuration, log-in, version text
// and I/O map.
constexpr int kFirstRequest = 5;
const std::vector<std::uint8_t> kInitialisation = {roc::kOpGeneralConfig, roc::kOpLogin, roc::kOpReadParameters,
                                                   roc::kOpReadIoMap};

const nx::roc::PointTables& Catalogue() {
  static const nx::roc::PointTables catalogue = nx::roc::LoadPointTables(kRocPlusFixtureCatalogueText).tables;
  return catalogue;
}

class RocPlusSerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = ROCPLUS_SER_FIXTURE_MODULE, .port = kPort, .baud = 9600})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"ROC809", 1, 300, 2);
  }
  void Start() { host_->StartChannel(*channel_); }

  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }
  std::size_t Logged(const std::u16string& part) {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& l) { return l.text.find(part) != std::u16string::npos; });
  }
  std::size_t Count(std::uint8_t opcode) const {
    const auto ops = station_.Opcodes();
    return static_cast<std::size_t>(std::count(ops.begin(), ops.end(), opcode));
  }
  // The opcodes from request `first` (from 1) on, at most `count`.
  std::vector<std::uint8_t> OpcodesFrom(std::size_t first, std::size_t count) const {
    const auto ops = station_.Opcodes();
    if (ops.size() < first) return {};
    const auto from = ops.begin() + static_cast<std::ptrdiff_t>(first - 1);
    return {from, from + static_cast<std::ptrdiff_t>(std::min(count, static_cast<std::size_t>(ops.end() - from)))};
  }
  // The data of the last write request that went to the unit.
  std::vector<std::uint8_t> LastWriteData() const {
    const auto requests = sim_.Record().BytesOf(sim::Direction::ToDevice);
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
      if (it->size() > 6 && (*it)[4] == roc::kOpWriteParameters) return {it->begin() + 6, it->end() - 2};
    }
    return {};
  }
  bool WriteFloat(driver_test::FakeTag& tag, float value) { return driver_test::WriteFloat(*host_, tag, value, 7); }
  bool WriteText(driver_test::FakeTag& tag, const char16_t* text) {
    return driver_test::WriteText(*host_, tag, text, 7);
  }
  bool AllWritten(const std::vector<driver_test::FakeTag*>& tags) {
    return RunUntil(
        [&] { return std::all_of(tags.begin(), tags.end(), [](auto* t) { return t->writes.Count() == 1; }); });
  }
  void SyncEvery(std::uint32_t minutes) {
    auto& prop = *static_cast<nx::roc::CRocDeviceSettings*>(device_->CustomProp());
    nx::roc::RocDeviceSettings s = prop.Get();
    s.method = static_cast<std::uint32_t>(kit::SyncMethod::Interval);
    s.intervalMinutes = minutes;
    prop.Set(s);
  }

  sim::RocPlusStation station_{Catalogue()};
  sim::Simulator sim_{station_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(RocPlusSerialLineTest, InitialisesInFourStepsThenReadsAndWrites) {
  station_.SetVersionText("ROC809 Ver 1.50");
  station_.Points().SetFloat({103, 0, 3}, 3.125F);
  station_.Points().SetWord({124, 1, 2}, 2007);
  station_.Points().SetBytes({103, 0, 32}, {0x40});
  Start();
  auto& real = Tag(u"103-0.3", DATATYPE_FLOAT);
  auto& word = Tag(u"124-1.2", DATATYPE_WORD);
  auto& bit = Tag(u"103-0.32:6", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return LastGood(real) && LastGood(word) && LastGood(bit); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(real), 3.125);
  EXPECT_EQ(LastGood(word), 2007.0);
  EXPECT_EQ(LastGood(bit), -1.0);
  EXPECT_EQ(OpcodesFrom(1, 4), kInitialisation);
  const auto requests = sim_.Record().BytesOf(sim::Direction::ToDevice);
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(requests[2].begin() + 4, requests[2].end() - 2),
            (std::vector<std::uint8_t>{167, 4, 91, 0, 1, 3}))
      << "the version text";
  EXPECT_EQ(std::vector<std::uint8_t>(requests[3].begin() + 4, requests[3].end() - 2),
            (std::vector<std::uint8_t>{50, 1, 0}))
      << "the I/O map";
  EXPECT_EQ(station_.Points().Logins(), 1);

  // A BCD of 1234, a 3-byte point reference of 7 and a bit: each the bytes the unit takes.
  struct Write {
    const WCHAR* address;
    DATATYPE type;
    VARTYPE vt;
    LONG value;
    std::vector<std::uint8_t> data;
  };
  const Write writes[] = {
      {u"97-0.0", DATATYPE_BCD, VT_I4, 1234, {1, 97, 0, 0, 0x34, 0x12}},
      {u"99-0.1", DATATYPE_DWORD, VT_UI4, 7, {1, 99, 0, 1, 0x07, 0x00, 0x00}},
      {u"103-0.32:1", DATATYPE_BOOLEAN, VT_BOOL, -1, {1, 103, 0, 32, 0x42}},
  };
  for (const Write& w : writes) {
    auto& tag = Tag(w.address, w.type, false);
    ASSERT_TRUE(driver_test::WriteNumber(*host_, tag, w.vt, w.value));
    ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; })) << sim_.Record().Dump();
    EXPECT_NE(tag.writes.Events().front().result, 0);
    EXPECT_EQ(LastWriteData(), w.data);
  }
  EXPECT_EQ(station_.Points().Bytes({97, 0, 0}), (std::vector<std::uint8_t>{0x34, 0x12}));
  EXPECT_EQ(station_.Points().Bytes({103, 0, 32}), (std::vector<std::uint8_t>{0x42}));
}

TEST_F(RocPlusSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  station_.Points().CountRequestsIn({97, 0, 2});
  Start();
  auto& value = Tag(u"97-0.1", DATATYPE_WORD);
  auto& counter = Tag(u"97-0.2", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue =
                          [&](std::uint16_t v) {
                            station_.Points().SetWord({97, 0, 1}, v);
                          },
                      .run = RealClockRun()},
                     sim::RocFaultCases(8));  // the echo and two Words
}

// An error reply whose codes hold 20 (or 21) makes the next request start with all four
// initialisation steps; one with other codes does not.
TEST_F(RocPlusSerialLineTest, OnlyCodes20And21AskForANewInitialisation) {
  station_.Points().SetWord({124, 1, 2}, 9);
  sim::FaultPlan plan;
  plan.On(kFirstRequest, {.kind = FaultKind::OwnFault, .value = 3, .custom = RocStation::kErrorFault});
  plan.On(kFirstRequest + 1, {.kind = FaultKind::OwnFault, .value = 20, .custom = RocStation::kErrorFault});
  sim_.SetPlan(plan);
  Start();
  auto& word = Tag(u"124-1.2", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(word), 9.0);
  // Error 3, the read again at once, error 20, then the four steps and the read.
  EXPECT_EQ(OpcodesFrom(kFirstRequest + 1, 5),
            (std::vector<std::uint8_t>{roc::kOpReadParameters, roc::kOpGeneralConfig, roc::kOpLogin,
                                       roc::kOpReadParameters, roc::kOpReadIoMap}));
  EXPECT_EQ(Count(roc::kOpGeneralConfig), 2u);
}

// Configuration byte 4 gives the I/O map's reply length (168, 248, 232 bytes); a general
// configuration of 230 bytes is good (213 of them are kept).
struct IoMapCase {
  std::uint8_t kind;
  std::size_t frame;
};

class RocPlusIoMapTest : public RocPlusSerialLineTest, public ::testing::WithParamInterface<IoMapCase> {};

TEST_P(RocPlusIoMapTest, TheIoMapsLengthComesFromConfigurationByte4) {
  std::vector<std::uint8_t> configuration(230, 0xEE);
  configuration[4] = GetParam().kind;
  station_.SetConfiguration(configuration);
  station_.Points().SetWord({124, 1, 2}, 77);
  Start();
  auto& word = Tag(u"124-1.2", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(word), 77.0);
  EXPECT_EQ(Count(roc::kOpGeneralConfig), 1u);
  const auto replies = sim_.Record().BytesOf(sim::Direction::FromDevice);
  const auto map = std::find_if(replies.begin(), replies.end(),
                                [](const auto& r) { return r.size() > 4 && r[4] == roc::kOpReadIoMap; });
  ASSERT_NE(map, replies.end());
  EXPECT_EQ(map->size(), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RocPlusIoMapTest,
                         ::testing::Values(IoMapCase{0, 168}, IoMapCase{1, 248}, IoMapCase{2, 232}));

// A step of the initialisation that gets no reply on either attempt fails the request and is
// told once with its own text; the next request initialises the device again.
struct StepCase {
  int request;  // of the four steps, from 1
  const char16_t* text;
};

class RocPlusInitialisationStepTest : public RocPlusSerialLineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RocPlusInitialisationStepTest, AStepWithoutReplyIsToldWithItsText) {
  station_.Points().SetWord({124, 1, 2}, 5);
  sim::FaultPlan plan;
  plan.For(GetParam().request, 2, {.kind = FaultKind::Silent});
  sim_.SetPlan(plan);
  Start();
  auto& word = Tag(u"124-1.2", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); }, std::chrono::seconds(20))) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(word), 5.0);
  EXPECT_EQ(Logged(std::u16string(u"ROC initialization error: ") + GetParam().text), 1u);
  // The general configuration again, and its own second attempt where it was the step.
  EXPECT_EQ(Count(roc::kOpGeneralConfig), GetParam().request == 1 ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Steps, RocPlusInitialisationStepTest,
                         ::testing::Values(StepCase{1, u"Unable to read general configuration"},
                                           StepCase{2, u"Unable to login"},
                                           StepCase{3, u"Unable to retrieve version string"},
                                           StepCase{4, u"Unable to retrieve I/O map"}));

// Any other value of byte 4 fails the step on every try: the device never initialises and its
// reads fail.
TEST_F(RocPlusSerialLineTest, AnIoMapKindAbove2NeverCompletesTheInitialisation) {
  std::vector<std::uint8_t> configuration(230);
  configuration[4] = 3;
  station_.SetConfiguration(configuration);
  station_.Points().SetWord({124, 1, 2}, 77);
  Start();
  auto& word = Tag(u"124-1.2", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Count(roc::kOpGeneralConfig) >= 3; }, std::chrono::seconds(20)))
      << sim_.Record().Dump();
  EXPECT_FALSE(LastGood(word).has_value());
  for (const auto& request : sim_.Record().BytesOf(sim::Direction::ToDevice)) {
    if (request.size() > 6 && request[4] == roc::kOpReadParameters) {
      EXPECT_EQ(request[6], 91) << "only the version text is read";
    }
  }
  EXPECT_EQ(Logged(u"ROC initialization error: Unable to retrieve I/O map"), 1u);
}

// Writes of one device go in batches of at most 25 within 212 bytes of values and their 3-byte
// heads: 26 Floats (7 bytes each) as 25 and 1, 26 texts of 10 bytes (13 each) as 16 (208
// bytes) and 10.
TEST_F(RocPlusSerialLineTest, WritesGoInBatchesBoundByCountAndBytes) {
  struct Case {
    const char16_t* parameter;
    DATATYPE type;
    std::vector<int> batches;
  };
  const Case cases[] = {{u".3", DATATYPE_FLOAT, {25, 1}}, {u".0", DATATYPE_STRING, {16, 10}}};
  Start();
  std::size_t done = 0;
  for (const Case& c : cases) {
    std::vector<driver_test::FakeTag*> tags;
    for (int logical = 0; logical < 26; ++logical) {
      std::u16string text = u"103-";
      for (const char d : std::to_string(logical)) text.push_back(static_cast<char16_t>(d));
      text += c.parameter;
      tags.push_back(&Tag(text.c_str(), c.type, false));
    }
    for (auto* tag : tags) ASSERT_TRUE(c.type == DATATYPE_FLOAT ? WriteFloat(*tag, 2.5F) : WriteText(*tag, u"TEXT"));
    ASSERT_TRUE(AllWritten(tags)) << sim_.Record().Dump();
    const auto sizes = station_.Points().WriteSizes();
    EXPECT_EQ(std::vector<int>(sizes.begin() + static_cast<std::ptrdiff_t>(done), sizes.end()), c.batches);
    done = sizes.size();
  }
  EXPECT_EQ(station_.Points().Float({103, 25, 3}), 2.5F);
}

TEST_F(RocPlusSerialLineTest, TheClockGoesWithItsFourDigitYearAfterTheInitialisation) {
  SyncEvery(5);
  station_.Points().SetWord({124, 1, 2}, 7);
  SYSTEMTIME before{};
  GetLocalTime(&before);
  Start();
  auto& word = Tag(u"124-1.2", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(OpcodesFrom(kFirstRequest, 1), (std::vector<std::uint8_t>{roc::kOpSetTime}));
  EXPECT_EQ(station_.ClockSets(), 1);
  const auto clock = station_.LastClock();
  ASSERT_EQ(clock.size(), 7u);
  EXPECT_EQ(clock[3], before.wDay);
  EXPECT_EQ(clock[4], before.wMonth);
  EXPECT_EQ(clock[5], before.wYear & 0xFF);
  EXPECT_EQ(clock[6], before.wYear >> 8);
}

// A set-time that used up its attempts lets the request go on, and the device is initialised
// again before its next one.
TEST_F(RocPlusSerialLineTest, AClockSetWithoutReplyMakesTheInitialisationDue) {
  SyncEvery(5);
  station_.Points().SetWord({124, 1, 2}, 7);
  sim::FaultPlan plan;
  plan.For(kFirstRequest, 2, {.kind = FaultKind::Silent});  // both attempts of the set-time
  sim_.SetPlan(plan);
  Start();
  auto& word = Tag(u"124-1.2", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value() && Count(roc::kOpReadIoMap) == 2; }))
      << sim_.Record().Dump();
  EXPECT_EQ(LastGood(word), 7.0);
  EXPECT_EQ(Logged(u"Failed to sync time and date for device 'Channel1.Device1'. Will retry in 5 minutes."), 2u);
  EXPECT_EQ(OpcodesFrom(kFirstRequest + 2, 5),
            (std::vector<std::uint8_t>{roc::kOpReadParameters, roc::kOpGeneralConfig, roc::kOpLogin,
                                       roc::kOpReadParameters, roc::kOpReadIoMap}));
}

}  // namespace
}  // namespace nx::rocplus_ser
