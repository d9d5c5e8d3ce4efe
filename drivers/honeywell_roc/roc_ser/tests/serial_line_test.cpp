// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a simulated ROC unit holds: the initialisation before the first request, reads and
// writes (a bit's byte read first), write batches, error replies and the new log-in they may
// ask for, a refused log-in, a device that stops answering, and the fault plan's late, split,
// garbled and missing replies; on fixture tables, a batch of 40-character texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/honeywell_roc/roc_ser/models.h"
#include "drivers/honeywell_roc/tests/sim/roc_fault_cases.h"
#include "drivers/honeywell_roc/tests/sim/roc_station.h"
#include "drivers/test_host/write_number.h"
#include "drivers/test_host/write_values.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

extern const char kRocPointTablesText[];
// The text of tests/fixture_point_tables.txt, the tables of the module ROC_SER_FIXTURE_TABLES_MODULE.
extern const char kRocFixturePointTablesText[];

namespace nx::roc_ser {
namespace {

using sim::Fault;
using sim::FaultKind;
using sim::RocStation;
namespace roc = protocols::roc;

constexpr LONG kPort = 23;

const nx::roc::PointTables& StationTables() {
  static const nx::roc::PointTables tables = nx::roc::LoadPointTables(kRocPointTablesText).tables;
  return tables;
}

const nx::roc::PointTables& FixtureTables() {
  static const nx::roc::PointTables tables = nx::roc::LoadPointTables(kRocFixturePointTablesText).tables;
  return tables;
}

// The driver module a test opens and the tables its simulated unit is laid out by (the module's).
struct Build {
  const WCHAR* module;
  const nx::roc::PointTables& tables;
};

class RocSerialLineTest : public sim::PtyLineTest {
 protected:
  explicit RocSerialLineTest(Build build = {ROC_SER_MODULE, StationTables()})
      : module_(build.module), station_(build.tables) {}
  void SetUp() override {
    if (!OpenLine(line_, {.module = module_, .port = kPort, .baud = 9600})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"FloBoss407", 1, 300, 2);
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
  bool WriteFloat(driver_test::FakeTag& tag, float value) { return driver_test::WriteFloat(*host_, tag, value, 7); }
  bool WriteText(driver_test::FakeTag& tag, const char16_t* text) {
    return driver_test::WriteText(*host_, tag, text, 7);
  }
  bool AllWritten(const std::vector<driver_test::FakeTag*>& tags) {
    return RunUntil(
        [&] { return std::all_of(tags.begin(), tags.end(), [](auto* t) { return t->writes.Count() == 1; }); });
  }

  // The device's clock synchronisation, set on its settings object before the channel starts.
  void SyncEvery(std::uint32_t minutes, bool utc) {
    auto& prop = *static_cast<nx::roc::CRocDeviceSettings*>(device_->CustomProp());
    nx::roc::RocDeviceSettings s = prop.Get();
    s.method = static_cast<std::uint32_t>(kit::SyncMethod::Interval);
    s.intervalMinutes = minutes;
    s.useUtc = utc;
    prop.Set(s);
  }

  // Sets the clock on an interval schedule, in local time or UTC, and checks the set-time
  // request that goes before the first read.
  void ExpectClockSetFirst(bool utc) {
    SyncEvery(5, utc);
    station_.SetWord({1, 0, 12}, 7);
    station_.SetConfigurationBytes(100);  // more than the driver keeps: the reply is still good
    SYSTEMTIME before{};
    utc ? GetSystemTime(&before) : GetLocalTime(&before);
    Start();
    auto& word = Tag(u"1-0.12", DATATYPE_WORD);
    ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); })) << sim_.Record().Dump();
    const auto ops = station_.Opcodes();
    ASSERT_GE(ops.size(), 5u);
    EXPECT_EQ(ops[3], roc::kOpSetTime);
    EXPECT_EQ(station_.ClockSets(), 1) << "the next one is 5 minutes later";
    const auto clock = station_.LastClock();
    ASSERT_EQ(clock.size(), 6u);
    EXPECT_EQ(clock[2], before.wHour);
    EXPECT_EQ(clock[3], before.wDay);
    EXPECT_EQ(clock[4], before.wMonth);
    EXPECT_EQ(clock[5], before.wYear - 2000);
  }

  const WCHAR* module_;
  RocStation station_;
  sim::Simulator sim_{station_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(RocSerialLineTest, InitialisesThenReadsAndWrites) {
  station_.SetFloat({1, 0, 13}, 3.125F);
  station_.SetWord({1, 0, 12}, 1111);
  station_.SetBytes({1, 0, 3}, {0x01});
  Start();
  auto& real = Tag(u"1-0.13", DATATYPE_FLOAT);
  auto& word = Tag(u"1-0.12", DATATYPE_WORD);
  auto& bit = Tag(u"1-0.3:0", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return LastGood(real) && LastGood(word) && LastGood(bit); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(real), 3.125);
  EXPECT_EQ(LastGood(word), 1111.0);
  EXPECT_EQ(LastGood(bit), -1.0);
  // General configuration, log-in and the I/O map go before the first read.
  const auto ops = station_.Opcodes();
  ASSERT_GE(ops.size(), 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(ops.begin(), ops.begin() + 3),
            (std::vector<std::uint8_t>{roc::kOpGeneralConfig, roc::kOpLogin, roc::kOpReadParameters}));
  EXPECT_EQ(station_.Logins(), 1);

  auto& written = Tag(u"1-0.14", DATATYPE_FLOAT, false);
  ASSERT_TRUE(WriteFloat(written, 1.5F));
  auto& other = Tag(u"1-0.3:2", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(driver_test::WriteNumber(*host_, other, VT_BOOL, -1));
  ASSERT_TRUE(RunUntil([&] { return written.writes.Count() == 1 && other.writes.Count() == 1; }));
  EXPECT_NE(written.writes.Events().front().result, 0);
  EXPECT_NE(other.writes.Events().front().result, 0);
  EXPECT_EQ(station_.Float({1, 0, 14}), 1.5F);
  EXPECT_EQ(station_.Bytes({1, 0, 3}), (std::vector<std::uint8_t>{0x05}));  // bit 0 kept, bit 2 set
}

TEST_F(RocSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  station_.CountRequestsIn({1, 0, 10});
  Start();
  auto& value = Tag(u"1-0.12", DATATYPE_WORD);
  auto& counter = Tag(u"1-0.10", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue =
                          [&](std::uint16_t v) {
                            station_.SetWord({1, 0, 12}, v);
                          },
                      .run = RealClockRun()},
                     sim::RocFaultCases(18));  // the echo, two Words and a 10-character text
}

TEST_F(RocSerialLineTest, ARefusedLogInIsToldWithItsCodeAndTheInitialisationGoesOn) {
  station_.SetOperator("ABC", 12, 63);
  station_.SetWord({1, 0, 12}, 7);
  Start();
  auto& word = Tag(u"1-0.12", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(Logged(u"The username or password supplied was not accepted. Error = 63."), 1u);
  const auto ops = station_.Opcodes();
  ASSERT_GE(ops.size(), 3u);
  EXPECT_EQ(ops[2], roc::kOpReadParameters);  // the I/O map
}

TEST_F(RocSerialLineTest, ErrorRepliesFailTheReadOnceToldAndCode21LogsInAgain) {
  station_.SetWord({1, 0, 12}, 7);
  sim::FaultPlan plan;
  // Request 4 is the first read (after configuration, log-in and the I/O map).
  plan.For(4, 3, {.kind = FaultKind::OwnFault, .value = 5, .custom = RocStation::kErrorFault});
  plan.On(7, {.kind = FaultKind::OwnFault, .value = 21, .custom = RocStation::kErrorFault});
  sim_.SetPlan(plan);
  Start();
  auto& word = Tag(u"1-0.12", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); }, std::chrono::seconds(20))) << sim_.Record().Dump();
  EXPECT_EQ(Logged(u"Failed to obtain data block for PointType = 1, Logical Address = 0, Starting Parameter = 12, "
                   u"Ending Parameter 12 for device 'Channel1.Device1'. Error = 5."),
            1u);
  EXPECT_EQ(station_.Logins(), 2) << "code 21 asks for a new log-in";
  EXPECT_EQ(Count(roc::kOpGeneralConfig), 2u);
}

TEST_F(RocSerialLineTest, ASilentDeviceIsToldOnceUntilItAnswers) {
  station_.SetWord({1, 0, 12}, 7);
  sim::FaultPlan plan;
  plan.For(4, 6, {.kind = FaultKind::Silent});
  sim_.SetPlan(plan);
  Start();
  auto& word = Tag(u"1-0.12", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); }, std::chrono::seconds(20))) << sim_.Record().Dump();
  EXPECT_EQ(Logged(u"is not responding"), 1u);
}

// Writes of one device go in batches of at most 25, whose values and their 3-byte heads take at
// most 232 bytes: 26 Floats (7 bytes each) as 25 and 1, 26 texts of 10 bytes (13 each) as 17
// (221 bytes) and 9.
TEST_F(RocSerialLineTest, WritesGoInBatchesBoundByCountAndBytes) {
  struct Case {
    const char16_t* parameter;
    DATATYPE type;
    std::vector<int> batches;
  };
  const Case cases[] = {{u".13", DATATYPE_FLOAT, {25, 1}}, {u".0", DATATYPE_STRING, {17, 9}}};
  Start();
  std::size_t done = 0;
  for (const Case& c : cases) {
    std::vector<driver_test::FakeTag*> tags;
    for (int logical = 0; logical < 26; ++logical) {
      std::u16string text = u"1-";
      for (const char d : std::to_string(logical)) text.push_back(static_cast<char16_t>(d));
      text += c.parameter;
      tags.push_back(&Tag(text.c_str(), c.type, false));
    }
    // The channel ticks only in RunUntil: the writes are all there at its first pass.
    for (auto* tag : tags) ASSERT_TRUE(c.type == DATATYPE_FLOAT ? WriteFloat(*tag, 2.5F) : WriteText(*tag, u"TEXT"));
    ASSERT_TRUE(AllWritten(tags)) << sim_.Record().Dump();
    const auto sizes = station_.WriteSizes();
    EXPECT_EQ(std::vector<int>(sizes.begin() + static_cast<std::ptrdiff_t>(done), sizes.end()), c.batches);
    done = sizes.size();
  }
  EXPECT_EQ(station_.Float({1, 25, 13}), 2.5F);
  EXPECT_EQ(station_.Bytes({1, 25, 0}), (std::vector<std::uint8_t>{'T', 'E', 'X', 'T', ' ', ' ', ' ', ' ', ' ', ' '}));
}

// The driver on fixture tables whose point type 1 has a 40-character text (parameter 0) and a
// Float (parameter 1).
class RocSerialFixtureTablesTest : public RocSerialLineTest {
 protected:
  RocSerialFixtureTablesTest() : RocSerialLineTest({ROC_SER_FIXTURE_TABLES_MODULE, FixtureTables()}) {}
};

// Three 40-character texts and a Float: 43 + 43 + 43 + 7 = 136 bytes, one batch.
TEST_F(RocSerialFixtureTablesTest, ThreeFortyCharacterTextsAndAFloatGoInOneBatch) {
  Start();
  const std::u16string texts[] = {std::u16string(40, u'A'), std::u16string(40, u'B'), u"SHORT"};
  std::vector<driver_test::FakeTag*> tags;
  for (const WCHAR* address : {u"1-0.0", u"1-1.0", u"1-2.0"}) tags.push_back(&Tag(address, DATATYPE_STRING, false));
  tags.push_back(&Tag(u"1-0.1", DATATYPE_FLOAT, false));
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(WriteText(*tags[i], texts[i].c_str()));
  ASSERT_TRUE(WriteFloat(*tags[3], 6.5F));
  ASSERT_TRUE(AllWritten(tags)) << sim_.Record().Dump();
  for (auto* tag : tags) EXPECT_NE(tag->writes.Events().front().result, 0);
  EXPECT_EQ(station_.WriteSizes(), (std::vector<int>{4}));
  const auto requests = sim_.Record().BytesOf(sim::Direction::ToDevice);
  ASSERT_EQ(requests.back()[4], roc::kOpWriteParameters);
  EXPECT_EQ(requests.back()[5], 1 + 136) << "the count, then the values and their heads";
  EXPECT_EQ(station_.Bytes({1, 1, 0}), std::vector<std::uint8_t>(40, 'B'));
  std::vector<std::uint8_t> padded(40, ' ');
  std::copy_n("SHORT", 5, padded.begin());
  EXPECT_EQ(station_.Bytes({1, 2, 0}), padded);
  EXPECT_EQ(station_.Float({1, 0, 1}), 6.5F);
}

TEST_F(RocSerialLineTest, ABitWriteWhoseByteCannotBeReadFailsWithTheDevicesCode) {
  station_.SetBytes({1, 0, 3}, {0x01});
  sim::FaultPlan plan;
  plan.On(4, {.kind = FaultKind::OwnFault, .value = 5, .custom = RocStation::kErrorFault});  // the byte's read
  sim_.SetPlan(plan);
  Start();
  auto& bit = Tag(u"1-0.3:2", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(driver_test::WriteNumber(*host_, bit, VT_BOOL, -1));
  ASSERT_TRUE(RunUntil([&] { return bit.writes.Count() == 1; })) << sim_.Record().Dump();
  EXPECT_EQ(bit.writes.Events().front().result, 0);
  EXPECT_EQ(Count(roc::kOpWriteParameters), 0u) << "nothing is written";
  EXPECT_EQ(station_.Bytes({1, 0, 3}), (std::vector<std::uint8_t>{0x01}));
  EXPECT_EQ(Logged(u"Failed to write data for PointType = 1, Logical Address = 0, Parameter = 3  for device "
                   u"'Channel1.Device1'. Error = 5."),
            1u);
}

TEST_F(RocSerialLineTest, AnErrorPairFailsTheMemberItNames) {
  Start();
  std::vector<driver_test::FakeTag*> tags;
  for (const WCHAR* address : {u"1-0.13", u"1-0.14", u"1-0.15"}) tags.push_back(&Tag(address, DATATYPE_FLOAT, false));
  sim::FaultPlan plan;
  plan.On(4, {.kind = FaultKind::OwnFault, .value = 2, .custom = RocStation::kErrorAtOffset});
  sim_.SetPlan(plan);
  for (auto* tag : tags) ASSERT_TRUE(WriteFloat(*tag, 4.0F));
  ASSERT_TRUE(AllWritten(tags)) << sim_.Record().Dump();
  EXPECT_NE(tags[0]->writes.Events().front().result, 0);
  EXPECT_EQ(tags[1]->writes.Events().front().result, 0);
  EXPECT_NE(tags[2]->writes.Events().front().result, 0);
  EXPECT_EQ(Logged(u"Failed to write data for PointType = 1, Logical Address = 0, Parameter = 14  for device "
                   u"'Channel1.Device1'. Error = 5."),
            1u);
}

TEST_F(RocSerialLineTest, TheClockIsSetBeforeTheFirstRequestInLocalTime) { ExpectClockSetFirst(false); }
TEST_F(RocSerialLineTest, TheClockIsSetBeforeTheFirstRequestInUtc) { ExpectClockSetFirst(true); }

TEST_F(RocSerialLineTest, AClockSetThatGetsNoReplyIsToldForEachAttemptAndTheRequestGoesOn) {
  SyncEvery(5, false);
  station_.SetWord({1, 0, 12}, 7);
  sim::FaultPlan plan;
  plan.For(4, 2, {.kind = FaultKind::Silent});  // both attempts of the set-time
  sim_.SetPlan(plan);
  Start();
  auto& word = Tag(u"1-0.12", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(word), 7.0);
  EXPECT_EQ(Logged(u"Failed to sync time and date for device 'Channel1.Device1'. Will retry in 5 minutes."), 2u);
}

// A new device takes its operator from the driver's registry values.
class RocSerialDefaultOperatorTest : public RocSerialLineTest {
 protected:
  void SetUp() override {
    registry_.SetDriverString(u"Fisher ROC Serial", u"DefaultOperatorID", u"abc");
    registry_.SetDriverDword(u"Fisher ROC Serial", u"DefaultOperatorPassword", 4321);
    RocSerialLineTest::SetUp();
  }
};

TEST_F(RocSerialDefaultOperatorTest, ANewDeviceLogsInWithTheRegistrysOperator) {
  station_.SetOperator("ABC", 4321);
  station_.SetWord({1, 0, 12}, 7);
  Start();
  auto& word = Tag(u"1-0.12", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(station_.Logins(), 1);
  EXPECT_EQ(Logged(u"not accepted"), 0u);
}

}  // namespace
}  // namespace nx::roc_ser
