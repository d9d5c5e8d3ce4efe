// The Oracle connector in the server program, the application object in the test's process:
// a user's project forwards its simulated tags to a private PostgreSQL 15 through psqlODBC,
// and a connector whose interface layer refuses to start is left out while the server runs
// on with its project.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "platform/paths/paths.h"
#include "platform/win/computer_name.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/pump_until.h"
#include "tests/support/temp_folder.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:psqlodbcw.so\n"; }

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The texts of the application object's event log file (named after the test program),
// which keeps them as UTF-16 among binary fields: the printable characters, each run of
// others a line break.
std::string EventLogText(const ProgramFolder& folder) {
  const std::string name = std::filesystem::read_symlink("/proc/self/exe").stem().string() + ".log";
  std::ifstream in(folder.Path() / name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned c = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else if (!text.empty() && text.back() != '\n') {
      text += '\n';
    }
  }
  return text;
}

// The program folder's plug-ins in a folder of its own, the connector's module the one given,
// so that the connector's files stay with the test.
void OwnPlugInsFolder(const ProgramFolder& folder, const std::filesystem::path& connector) {
  const std::filesystem::path plugins = folder.Path() / "plugins";
  const std::filesystem::path built = std::filesystem::read_symlink(plugins);
  std::filesystem::remove(plugins);
  std::filesystem::create_directories(plugins);
  for (const auto& entry : std::filesystem::directory_iterator(built)) {
    if (entry.path().filename() != "oralink.dll" && entry.is_regular_file())
      std::filesystem::create_symlink(entry.path(), plugins / entry.path().filename());
  }
  std::filesystem::create_symlink(connector, plugins / "oralink.dll");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The values of one tag's readings in the order they were stored.
std::vector<long long> Readings(const nx::test::PostgresServer& database, const std::string& tagCode) {
  std::vector<long long> values;
  for (const std::string& line : Lines(database.Query("SELECT TAG_DATA FROM MTH_TAG_READINGS_RAW WHERE TAG_CODE = '" +
                                                      tagCode + "' ORDER BY GROUP_ID")))
    values.push_back(std::stoll(line));
  return values;
}

TEST(OralinkEndToEnd, AUsersProjectForwardsItsTagsToTheDatabase) {
  nx::test::PostgresServer database;
  ASSERT_TRUE(database.Started());
  std::ifstream schema(NX_ORAIFACE_SCHEMA);
  std::stringstream script;
  script << schema.rdbuf();
  ASSERT_EQ(database.Query(script.str()), "");
  const TempFolder odbc;
  nx::test::UseOdbcIni(odbc, database.DataSourceSection("orapg"), "");

  ProgramFolder folder(false);
  OwnPlugInsFolder(folder, NX_PROGRAM_DIR "/plugins/oralink.dll");
  const std::filesystem::path project = folder.Path() / "projects" / "oven.xml";
  std::filesystem::copy_file(NX_ORALINK_PROJECT, project);
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  const nx::win::ScopedComputerName computer(u"PLANT7");
  const std::string counter = "\\\\PLANT7\\Valdora.Plexaro.V4\\Line.Oven.Counter";
  const std::string ramp = "\\\\PLANT7\\Valdora.Plexaro.V4\\Line.Oven.Ramp";
  {
    InProcessServer server({project.string()});
    ASSERT_TRUE(server.started);
    // The connection registers at the first tick, 5 s after the start; then a reading a
    // second of each tag.
    const bool forwarded = nx::sync::testing::PumpMessagesUntil(
        [&] {
          std::this_thread::sleep_for(100ms);
          return Readings(database, counter).size() >= 4 && Readings(database, ramp).size() >= 4;
        },
        60s);
    EXPECT_TRUE(forwarded) << database.Query("SELECT TAG_CODE, TAG_DATA FROM MTH_TAG_READINGS_RAW ORDER BY GROUP_ID");
  }
  const std::string log = EventLogText(folder);
  EXPECT_EQ(log.find("Oracle"), std::string::npos) << log;
  // The counter counts by one, the ramp by ten, each reading once.
  const std::vector<long long> counts = Readings(database, counter);
  for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[i - 1] + 1) << "reading " << i;
  const std::vector<long long> ramps = Readings(database, ramp);
  for (size_t i = 1; i < ramps.size(); ++i) EXPECT_EQ(ramps[i], ramps[i - 1] + 10) << "reading " << i;
  EXPECT_EQ(database.Query("SELECT count(*) FROM MTH_TAG_READINGS_RAW WHERE TAG_CODE NOT IN ('" + counter + "', '" +
                           ramp + "')"),
            "0\n")
      << "only the connector's items";
  // Stopped with the server: nothing arrives afterwards.
  const std::string stored = database.Query("SELECT count(*) FROM MTH_TAG_READINGS_RAW");
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(database.Query("SELECT count(*) FROM MTH_TAG_READINGS_RAW"), stored);
}

TEST(OralinkEndToEnd, AConnectorWhoseLayerRefusesToStartIsLeftOut) {
  ProgramFolder folder;
  OwnPlugInsFolder(folder, NX_ORALINK_REFUSING_MODULE);
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  {
    InProcessServer server;
    ASSERT_TRUE(server.started);
    auto* channel = static_cast<CChannel*>(server.app.GetProject().GetChannelTable().Find(u"Simulator"));
    ASSERT_NE(channel, nullptr) << "the default project is open";
    EXPECT_TRUE(channel->IsStarted());
  }
  const std::string log = EventLogText(folder);
  EXPECT_NE(log.find("Failed to initialize Oracle interface (the layer cannot start)."), std::string::npos) << log;
}

}  // namespace
}  // namespace nx::app::test
