// Tag generation through the module on the fixture tables and parameter list, on a
// pseudo-terminal pair whose other end a simulated ROC unit holds: online, the device is
// initialised first and its configuration and I/O map number the points (the I/O map's places,
// the points past them, the clock's one point), descriptions shown or not; a device that does
// not answer ends the generation with its message and polling goes on; two channels generating
// at once keep their own rename counters; offline, the SQLite stand-ins of the configuration
// tool's databases through unixODBC.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/honeywell_roc/tests/generations.h"
#include "drivers/honeywell_roc/tests/sim/roc_station.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"
#include "tests/support/temp_folder.h"

// The text of tests/fixture_point_tables.txt, the tables of the module ROC_SER_FIXTURE_TABLES_MODULE.
extern const char kRocFixturePointTablesText[];

namespace nx::roc_ser {
namespace {

using nx::roc::test::GeneratedTag;
using nx::roc::test::Generation;
using nx::roc::test::Generations;
using sim::FaultKind;
using sim::RocStation;
namespace roc = protocols::roc;

// The two ports need different numbers, because SetPortPath ties each number to its own
// pseudo-terminal.
constexpr LONG kPort = 25;
constexpr LONG kSecondPort = 26;
// 40 times 7 letters make 280 characters, too long for a tag name. The tests expect the first 251
// followed by "00000_0", 258 in all.
const std::u16string kLongName = [] {
  std::u16string name;
  for (int i = 0; i < 40; ++i) name += u"Minutes";
  return name;
}();

// The simulated units are laid out by these tables, the same ones the fixture module carries, so
// driver and unit agree on where each parameter lies.
const nx::roc::PointTables& FixtureTables() {
  static const nx::roc::PointTables tables = nx::roc::LoadPointTables(kRocFixturePointTablesText).tables;
  return tables;
}

// A configuration whose count bytes are as given (the rest 0), 72 bytes as the unit sends it.
std::vector<std::uint8_t> Configuration(std::initializer_list<std::pair<std::size_t, std::uint8_t>> counts) {
  // Each pair is a byte position and the count to put there; position 0 holds the number of
  // discrete inputs and position 1 the analog inputs.
  std::vector<std::uint8_t> bytes(72, 0);
  for (const auto& [at, count] : counts) bytes[at] = count;
  return bytes;
}

// Runs the module against a simulated unit over a pseudo-terminal. A test prepares the station and
// the device settings, calls Start, then Generate, and reads the outcome from generations_.
class RocGenerationLineTest : public sim::PtyLineTest {
 protected:
  RocGenerationLineTest() : station_(FixtureTables()) {}
  void SetUp() override {
    // When the line cannot be opened the test is skipped, and SetUp returns here with device_
    // still null.
    if (!OpenLine(line_, {.module = ROC_SER_FIXTURE_TABLES_MODULE, .port = kPort, .baud = 9600})) GTEST_SKIP();
    // Device ID 1, a 300 ms request time-out and two attempts, which keeps the test of a silent
    // unit short.
    device_ = &AddDevice(u"Device1", u"FloBoss407", 1, 300, 2);
    // Watching begins before a test can request a generation, so that none ends unnoticed.
    generations_.Watch(*channel_);
  }
  void Start() { host_->StartChannel(*channel_); }
  // Edits a copy of the settings and stores it back; nothing changes in the device until Set.
  void Change(driver_test::FakeDevice& device, const std::function<void(nx::roc::RocDeviceSettings&)>& change) {
    auto& prop = *static_cast<nx::roc::CRocDeviceSettings*>(device.CustomProp());
    nx::roc::RocDeviceSettings s = prop.Get();
    change(s);
    prop.Set(s);
  }
  // `count` is the total of generations ended since SetUp, not the number of new ones. A second
  // call in the same test must pass 2, or the wait would be satisfied by the first generation. It
  // gives false after 20 seconds.
  bool Generate(driver_test::FakeDevice& device, std::size_t count = 1) {
    host_->Entry().AutoGenerateTagDatabase(channel_, &device);
    return RunUntil([&] { return generations_.Count() == count; }, std::chrono::seconds(20));
  }
  std::size_t Count(std::uint8_t opcode) const {
    const auto ops = station_.Opcodes();
    return static_cast<std::size_t>(std::count(ops.begin(), ops.end(), opcode));
  }

  // The order of these members matters: the simulator refers to the station and the line to the
  // simulator, so they are built in this order and destroyed in reverse.
  RocStation station_;
  sim::Simulator sim_{station_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
  Generations generations_;
};

TEST_F(RocGenerationLineTest, OnlineTheDevicesPointsGetTheListsTags) {
  station_.SetConfiguration(Configuration({{0, 1}, {1, 4}}));  // a discrete input, four analog inputs
  // The index in the map is the point's place and the byte its point type: place 3 holds a
  // discrete input (type 1), places 8, 9, 20 and 21 analog inputs (type 3).
  std::vector<std::uint8_t> map(136, 0);
  map[3] = 1;
  for (const std::size_t at : {8, 9, 20, 21}) map[at] = 3;
  station_.SetIoMap(map);
  Start();
  ASSERT_TRUE(Generate(*device_)) << sim_.Record().Dump();
  const Generation g = generations_.Last();
  EXPECT_FALSE(g.failed);
  // The places become the point numbers: 1-3 for the discrete input, then 3-8, 3-9, 3-20 and 3-21.
  // The clock, type 12, has its one point 0.
  EXPECT_EQ(g.Addresses(), (std::vector<std::u16string>{u"1-3.0", u"1-3.2", u"1-3.1", u"3-8.14", u"3-9.14", u"3-20.14",
                                                        u"3-21.14", u"12-0.0", u"12-0.1", u"12-0.8"}));
  // Three tags for the discrete input, one for each of the four analog inputs and three for the
  // clock.
  ASSERT_EQ(g.tags.size(), 10u);
  EXPECT_EQ(g.tags[0],
            (GeneratedTag{u"PointType-1", u"PointTagID_1_3", u"1-3.0", u"Point Tag ID", DATATYPE_STRING, 1}));
  EXPECT_EQ(g.tags[2].type, DATATYPE_FLOAT) << "the Long row of a Float made nothing, the Float row did";
  // The name is the row's name without its space, then point type and point number: "EU Value" of
  // point 3-9 becomes EUValue_3_9.
  EXPECT_EQ(g.tags[4], (GeneratedTag{u"PointType-3", u"EUValue_3_9", u"3-9.14", u"EU Value", DATATYPE_FLOAT, 1}));
  EXPECT_EQ(g.tags[8].name, kLongName.substr(0, 251) + u"00000_0");
  EXPECT_EQ(g.tags[9].type, DATATYPE_DATE);
  // The initialisation went before, and nothing else.
  const auto ops = station_.Opcodes();
  EXPECT_EQ(ops, (std::vector<std::uint8_t>{roc::kOpGeneralConfig, roc::kOpLogin, roc::kOpReadParameters}));
}

TEST_F(RocGenerationLineTest, PointsPastTheMapAndDescriptionsOff) {
  station_.SetConfiguration(Configuration({{0, 3}, {1, 0}}));
  // With an empty map the three discrete inputs have no place to take their numbers from and are
  // numbered 0, 1 and 2.
  station_.SetIoMap(std::vector<std::uint8_t>(136, 0));
  Change(*device_, [](nx::roc::RocDeviceSettings& s) { s.displayDescription = false; });
  Start();
  ASSERT_TRUE(Generate(*device_)) << sim_.Record().Dump();
  const Generation g = generations_.Last();
  // Tags come row by row, not point by point: parameter 0 of all three points, then parameter 2,
  // then parameter 1.
  EXPECT_EQ(g.Addresses(),
            (std::vector<std::u16string>{u"1-0.0", u"1-1.0", u"1-2.0", u"1-0.2", u"1-1.2", u"1-2.2", u"1-0.1", u"1-1.1",
                                         u"1-2.1", u"12-0.0", u"12-0.1", u"12-0.8"}));
  for (const GeneratedTag& t : g.tags) EXPECT_EQ(t.description, u"") << std::string(t.name.begin(), t.name.end());
}

TEST_F(RocGenerationLineTest, ADeviceThatDoesNotAnswerEndsTheGenerationAndPollingGoesOn) {
  // Gives the unit a value for 1-0.2, the address polled after the failed generation.
  station_.SetWord({1, 0, 2}, 0);
  sim::FaultPlan plan;
  plan.For(1, 4, {.kind = FaultKind::Silent});  // the general configuration's two attempts, and more
  sim_.SetPlan(plan);
  Start();
  ASSERT_TRUE(Generate(*device_)) << sim_.Record().Dump();
  const Generation g = generations_.Last();
  EXPECT_TRUE(g.failed);
  EXPECT_EQ(g.message, u"Auto tag generation failed: device is not responding");
  // A failed generation hands over no tags at all, not a part of them.
  EXPECT_TRUE(g.tags.empty());
  // The tag is added only now, so a good value shows that the channel still polls after the
  // failure.
  auto& mode = Tag(*device_, u"1-0.2", DATATYPE_BYTE);
  EXPECT_TRUE(RunUntil([&] { return LastGood(mode).has_value(); })) << sim_.Record().Dump();
  // A later generation, the device answering, goes through.
  ASSERT_TRUE(Generate(*device_, 2));
  EXPECT_FALSE(generations_.Last().failed);
}

// Both channels meet the same overlong name. A rename counter shared between them would give one
// of them a suffix other than _0.
TEST_F(RocGenerationLineTest, TwoChannelsGeneratingAtOnceKeepTheirOwnCounters) {
  RocStation other(FixtureTables());
  sim::Simulator otherSim(other);
  sim::PtyServer otherLine(otherSim);
  std::string why;
  ASSERT_TRUE(otherLine.Start(why)) << why;
  // The second line is set up by hand, as OpenLine serves only the fixture's own channel; the path
  // must be known before the channel starts.
  serial::SetPortPath(kSecondPort, otherLine.DevicePath());
  auto& second = host_->AddChannel(u"Channel2");
  _tagCOMPARAMS params;
  params.nPort = kSecondPort;
  params.dwBaudRate = 9600;
  params.nDataBits = 8;
  params.cParity = 'N';
  params.nStopBits = 1;
  second.SetCommParams(params);
  auto& secondDevice = second.AddDevice(u"Device2", u"FloBoss407", 1);
  secondDevice.requestTimeoutMs = 300;
  secondDevice.attempts = 2;
  Generations secondGenerations;
  secondGenerations.Watch(second);
  Start();
  host_->StartChannel(second);
  // Both requests are made before RunUntil waits for either, so neither generation is waited out
  // before the other is asked for.
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  host_->Entry().AutoGenerateTagDatabase(&second, &secondDevice);
  const bool both =
      RunUntil([&] { return generations_.Count() == 1 && secondGenerations.Count() == 1; }, std::chrono::seconds(20));
  // The host belongs to the fixture and would otherwise outlive otherLine, a local of this test.
  // The result is asserted only after this clean-up, because a failing ASSERT returns at once and
  // would skip it.
  host_.reset();  // before the second line goes
  serial::SetPortPath(kSecondPort, "");
  ASSERT_TRUE(both);
  for (const Generation& g : {generations_.Last(), secondGenerations.Last()}) {
    const auto renamed =
        std::find_if(g.tags.begin(), g.tags.end(), [](const GeneratedTag& t) { return t.address == u"12-0.1"; });
    ASSERT_NE(renamed, g.tags.end());
    EXPECT_EQ(renamed->name, kLongName.substr(0, 251) + u"00000_0");
  }
}

// Offline, from SQLite databases that stand in for the configuration tool's files.
class RocOfflineGenerationLineTest : public RocGenerationLineTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp opens the module, so the setting is already there whenever the
    // driver looks for it. It names the same ODBC driver that Run uses to create the files.
    registry_.SetDriverString(u"Fisher ROC Serial", u"DatabaseDriver", u"SQLite3");
    RocGenerationLineTest::SetUp();
  }
  // Creates the database file and runs the statements in order, stopping at the first that fails.
  // The SQL is widened character by character, so it must be plain ASCII.
  void Run(const std::string& path, const std::vector<std::string>& statements) {
    odbc::Connection connection;
    ASSERT_TRUE(connection.Open(u"Driver=SQLite3;Database=" + folder_.Wide(path), 5));
    for (const std::string& sql : statements) ASSERT_TRUE(connection.Execute(std::u16string(sql.begin(), sql.end())));
  }
  ::TempFolder folder_;
};

TEST_F(RocOfflineGenerationLineTest, TheDatabasesGiveTheTagsWithoutAskingTheDevice) {
  // The blobs are written as hex, two digits a byte, so byte n starts at digit 2 * n. Digit 15 is
  // the low half of byte 7, which makes that byte 2.
  std::string config(2 * 90, '0');
  config[2 * 7 + 1] = '2';  // configuration byte 1: two analog inputs
  std::string map(2 * 140, '0');
  // Byte 4 of the map becomes 3, placing an analog input there.
  map.replace(2 * 4, 2, "03");
  Run("device.800", {"CREATE TABLE tConfig (Id INTEGER, Name TEXT, Config BLOB, IoMap BLOB)",
                     "INSERT INTO tConfig VALUES (1, 'FB407', X'" + config + "', X'" + map + "')"});
  // The second row carries a name from kSkippedNames, so only parameter 14 may yield tags.
  Run("ROC.mdb", {"CREATE TABLE tParameters (PointType INTEGER, Parameter REAL, Name TEXT, Description TEXT, "
                  "Access TEXT, DataType TEXT)",
                  "INSERT INTO tParameters VALUES (3, 14, 'EU Value', 'Scaled', 'R/W', 'FL')",
                  "INSERT INTO tParameters VALUES (3, 15, 'Not Used', '', 'R/W', 'FL')"});
  // The two files have separate parts: the import file describes the device's points, the master
  // file the parameters of each point type.
  Change(*device_, [&](nx::roc::RocDeviceSettings& s) {
    s.offlineGeneration = true;
    s.tagImportFile = folder_.Wide("device.800").c_str();
    s.masterFile = folder_.Wide("ROC.mdb").c_str();
  });
  Start();
  ASSERT_TRUE(Generate(*device_));
  const Generation g = generations_.Last();
  EXPECT_FALSE(g.failed) << std::string(g.message.begin(), g.message.end());
  // Two analog inputs but one place in the map: the first takes place 4, and the second, left
  // without a place, is numbered 1.
  EXPECT_EQ(g.Addresses(), (std::vector<std::u16string>{u"3-4.14", u"3-1.14"}));
  EXPECT_EQ(g.tags[0].description, u"Scaled");
  EXPECT_TRUE(station_.Opcodes().empty());

  // A project file that cannot be opened.
  Change(*device_, [&](nx::roc::RocDeviceSettings& s) { s.tagImportFile = folder_.Wide("missing.800").c_str(); });
  ASSERT_TRUE(Generate(*device_, 2));
  EXPECT_TRUE(generations_.Last().failed);
  EXPECT_EQ(generations_.Last().message, u"Low memory resources.");
}

}  // namespace
}  // namespace nx::roc_ser
