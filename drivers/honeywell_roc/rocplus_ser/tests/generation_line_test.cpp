// Tag generation through the module on the fixture catalogue, on a pseudo-terminal pair whose
// other end a simulated ROC Plus unit holds: online, the device is initialised first and its
// version text, general configuration and I/O map decide the parameters, the point types and
// the logical numbers; offline, from SQLite stand-ins of the configuration tool's databases
// through unixODBC, the firmware version from the project file's "tVersion".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/honeywell_roc/tests/generations.h"
#include "drivers/honeywell_roc/tests/sim/rocplus_station.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"
#include "tests/support/temp_folder.h"

// The text of ../common/rocplus/tests/fixture_catalogue.txt, the catalogue of the module
// ROCPLUS_SER_FIXTURE_MODULE.
extern const char kRocPlusFixtureCatalogueText[];

namespace nx::rocplus_ser {
namespace {

using nx::roc::test::GeneratedTag;
using nx::roc::test::Generation;
using nx::roc::test::Generations;
namespace roc = protocols::roc;

constexpr LONG kPort = 27;

const nx::roc::PointTables& FixtureCatalogue() {
  static const nx::roc::PointTables catalogue = nx::roc::LoadPointTables(kRocPlusFixtureCatalogueText).tables;
  return catalogue;
}

class RocPlusGenerationLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = ROCPLUS_SER_FIXTURE_MODULE, .port = kPort, .baud = 9600})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"ROC809", 1, 300, 2);
    generations_.Watch(*channel_);
  }
  void Change(const std::function<void(nx::roc::RocDeviceSettings&)>& change) {
    auto& prop = *static_cast<nx::roc::CRocDeviceSettings*>(device_->CustomProp());
    nx::roc::RocDeviceSettings s = prop.Get();
    change(s);
    prop.Set(s);
  }
  // Asks for the device's tags and waits for the `count`th generation to be handed over.
  std::optional<Generation> Generate(std::size_t count = 1) {
    host_->Entry().AutoGenerateTagDatabase(channel_, device_);
    if (!RunUntil([&] { return generations_.Count() == count; }, std::chrono::seconds(20))) return std::nullopt;
    return generations_.Last();
  }

  sim::RocPlusStation station_{FixtureCatalogue()};
  sim::Simulator sim_{station_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
  Generations generations_;
};

// The general configuration's data bytes as the unit sends them, with the given bytes set.
std::vector<std::uint8_t> Configuration(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
  std::vector<std::uint8_t> configuration(230, 0);
  for (const auto& [at, value] : bytes) configuration[at] = value;
  return configuration;
}

TEST_F(RocPlusGenerationLineTest, OnlineTheCataloguesParametersTheDeviceHas) {
  station_.SetVersionText("ROC809 Ver 1.50");
  // One system-variables point, two analog inputs, no clock point.
  station_.SetConfiguration(Configuration({{91 - 41, 1}, {103 - 41, 2}}));
  std::vector<std::uint8_t> map(160, 0);
  map[4] = map[9] = 103;
  station_.SetIoMap(map);
  host_->StartChannel(*channel_);
  const auto g = Generate();
  ASSERT_TRUE(g) << sim_.Record().Dump();
  EXPECT_FALSE(g->failed);
  // 91: 8 parameters; 103: 55 less the one of firmware 2.1, and the 7 named bits of its alarm
  // byte; at logical numbers 4 and 9 from the map.
  EXPECT_EQ(g->tags.size(), 8u + 2 * (54 + 7));
  EXPECT_EQ(g->tags.front(),
            (GeneratedTag{u"PointType-91", u"System_Variables_ROC_Address_91_0", u"91-0.0", u"", DATATYPE_BYTE, 1}));
  const GeneratedTag* version = g->Named(u"System_Variables_Part_Number_and_Version_91_0");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->type, DATATYPE_STRING);
  EXPECT_EQ(version->access, 0u);
  const GeneratedTag* bit = g->Named(u"Analog_Inputs_Alarm_Code_103_9_Point_Fail_Alarm_6");
  ASSERT_NE(bit, nullptr);
  EXPECT_EQ(bit->address, u"103-9.32:6");
  EXPECT_EQ(bit->type, DATATYPE_BOOLEAN);
  const auto addresses = g->Addresses();
  for (const std::u16string_view absent : {u"103-4.33", u"103-0.0", u"103-4.32:5", u"136-0.0"}) {
    EXPECT_EQ(std::count(addresses.begin(), addresses.end(), absent), 0) << std::string(absent.begin(), absent.end());
  }
  EXPECT_EQ(std::count(addresses.begin(), addresses.end(), u"103-4.0"), 1);
  // The initialisation went before, and nothing else.
  EXPECT_EQ(station_.Opcodes(), (std::vector<std::uint8_t>{roc::kOpGeneralConfig, roc::kOpLogin, roc::kOpReadParameters,
                                                           roc::kOpReadIoMap}));
}

// Offline, from SQLite databases that stand in for the configuration tool's files.
class RocPlusOfflineGenerationLineTest : public RocPlusGenerationLineTest {
 protected:
  void SetUp() override {
    registry_.SetDriverString(u"Fisher ROC Plus Serial", u"DatabaseDriver", u"SQLite3");
    RocPlusGenerationLineTest::SetUp();
  }
  void Run(const std::string& path, const std::vector<std::string>& statements) {
    odbc::Connection connection;
    ASSERT_TRUE(connection.Open(u"Driver=SQLite3;Database=" + folder_.Wide(path), 5));
    for (const std::string& sql : statements) ASSERT_TRUE(connection.Execute(std::u16string(sql.begin(), sql.end())));
  }
  ::TempFolder folder_;
};

TEST_F(RocPlusOfflineGenerationLineTest, TheDatabasesGiveTheTagsWithoutAskingTheDevice) {
  std::string config(2 * 90, '0');
  config.replace(2 * (6 + 103 - 41), 2, "02");  // two analog inputs
  std::string map(2 * 140, '0');
  map.replace(2 * 4, 2, "67");  // 103 at position 4
  const std::string longName(300, 'A');
  Run("device.800", {"CREATE TABLE tConfig (Id INTEGER, Name TEXT, Config BLOB, IoMap BLOB)",
                     "INSERT INTO tConfig VALUES (1, 'ROC809', X'" + config + "', X'" + map + "')",
                     "CREATE TABLE tVersion (Version REAL)", "INSERT INTO tVersion VALUES (1.0)"});
  Run("ROC.mdb", {"CREATE TABLE tParameters (PointType INTEGER, Parameter REAL, Name TEXT, Description TEXT)",
                  "INSERT INTO tParameters VALUES (103, 32.8, 'Alarm Code', 'Alarms \"\" x')",
                  "INSERT INTO tParameters VALUES (103, 1, 'Not Used', '')",
                  "INSERT INTO tParameters VALUES (50, 1, 'Below sixty', '')",
                  "INSERT INTO tParameters VALUES (103, 32.0, 'Byte only', '')",
                  "INSERT INTO tParameters VALUES (103, 2, '" + longName + "', NULL)"});
  Change([&](nx::roc::RocDeviceSettings& s) {
    s.offlineGeneration = true;
    s.tagImportFile = folder_.Wide("device.800").c_str();
    s.masterFile = folder_.Wide("ROC.mdb").c_str();
  });
  host_->StartChannel(*channel_);
  const auto g = Generate();
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->failed) << std::string(g->message.begin(), g->message.end());
  // "32.8": the byte and bits 0-6 of those named on firmware 1.0 (5 has none), at logical number
  // 4 from the map and then 1.
  const std::vector<std::u16string> alarm = {u"103-4.32",   u"103-4.32:0", u"103-4.32:1", u"103-4.32:2",
                                             u"103-4.32:3", u"103-4.32:4", u"103-4.32:6"};
  auto addresses = g->Addresses();
  ASSERT_EQ(addresses.size(), 2 * alarm.size() + 2 + 2);
  EXPECT_EQ(std::vector<std::u16string>(addresses.begin(), addresses.begin() + 7), alarm);
  EXPECT_EQ(addresses[7], u"103-1.32");
  EXPECT_EQ(g->tags[0].name, u"AlarmCode_103_4");
  EXPECT_EQ(g->tags[1].name, u"AlarmCode_103_4_Low_Alarm_0");
  EXPECT_EQ(g->tags[1].description, u"Alarms \" x");
  EXPECT_EQ(g->tags[14].name, u"Byteonly_103_4");
  EXPECT_EQ(g->tags[16].name, std::u16string(251, u'A') + u"00000_4");
  EXPECT_EQ(g->tags[16].type, DATATYPE_FLOAT);
  EXPECT_TRUE(station_.Opcodes().empty());

  // A project file without its version.
  Run("device.800", {"DROP TABLE tVersion"});
  const auto noVersion = Generate(2);
  ASSERT_TRUE(noVersion);
  EXPECT_TRUE(noVersion->failed);
  EXPECT_EQ(noVersion->message, u"Failed to open recordset.");

  // A project file that cannot be opened.
  Change([&](nx::roc::RocDeviceSettings& s) { s.tagImportFile = folder_.Wide("missing.800").c_str(); });
  const auto missing = Generate(3);
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->failed);
  EXPECT_EQ(missing->message, u"Low memory resources.");
}

}  // namespace
}  // namespace nx::rocplus_ser
