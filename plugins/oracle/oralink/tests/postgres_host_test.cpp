// The connector inside the server's Oracle host against a private PostgreSQL 15 through
// psqlODBC: a memory tag's values become rows of MTH_TAG_READINGS_RAW under the item prefix,
// a killed server's values wait in the store-and-forward file and arrive in order once it is
// back, a burst of values ends in the database with its last one, and the stop leaves nothing
// attached.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/xml/xml_file.h"
#include "platform/win/computer_name.h"
#include "server/model/tags/internal_tag.h"
#include "server/runtime/plugin_hosts/oracle_host.h"
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:psqlodbcw.so\n"; }

namespace nx::plugins::test {
namespace {

using namespace std::chrono_literals;

constexpr const WCHAR* kProgId = u"Valdora.Plexaro.V4";

// The server and its data source, one for the whole program with the interface's tables: the
// driver manager reads a data source's settings once per process and keeps them, so that a
// server of each test's own, on a port of its own, would not be reached by a second test.
struct SharedDatabase {
  SharedDatabase() {
    nx::test::UseOdbcIni(odbcFolder, server.DataSourceSection("orapg"), "");
    if (!server.Started()) return;
    std::ifstream schema(NX_ORAIFACE_SCHEMA);
    std::stringstream text;
    text << schema.rdbuf();
    schemaOutput = server.Query(text.str());
  }

  nx::test::PostgresServer server;
  ::TempFolder odbcFolder;
  std::string schemaOutput;
};

SharedDatabase& Shared() {
  static SharedDatabase shared;
  return shared;
}

class OralinkOnPostgres : public PlugInHostTest {
 protected:
  // Each test finds the server running (an earlier one may have ended while it was killed)
  // and the readings table empty.
  OralinkOnPostgres() : programFolder(nx::paths::FromOs(TempFolder().string() + "/")) {
    std::filesystem::create_directories(TempFolder() / "plugins");
    std::filesystem::create_symlink(NX_ORALINK_MODULE_DIR "/oralink.dll", TempFolder() / "plugins" / "oralink.dll");
    if (!database.Started() && !database.Start()) return;
    schemaOutput = Shared().schemaOutput + database.Query("TRUNCATE MTH_TAG_READINGS_RAW;");
  }

  // The project's XML section with one MOC connection sending all updates of the tag.
  std::filesystem::path Project(const std::string& tag) {
    const std::filesystem::path path = TempFolder() / "project.xml";
    std::ofstream(path) << "<?xml version='1.0'?><Project xmlns:oralink='urn:oralink'><oralink:ConnectionList>"
                           "<oralink:Connection><oralink:MOCConnection Name='Line' Username='postgres' Password='' "
                           "ConnectionString='orapg' Enabled='1'><oralink:ItemList><oralink:Item>"
                           "<oralink:MOCItem Name='"
                        << tag
                        << "'/></oralink:Item></oralink:ItemList><oralink:Timezone/>"
                           "<oralink:GoodUpdatesOnly>0</oralink:GoodUpdatesOnly></oralink:MOCConnection>"
                           "</oralink:Connection></oralink:ConnectionList></Project>";
    return path;
  }

  bool Load(COracleHost& host, const std::filesystem::path& path) {
    CXmlFile xml;
    xml.AddNamespace(u"xmlns:oralink='urn:oralink'");
    if (!xml.Open(nx::paths::FromOs(path.string()).c_str(), IXmlFile::modeRead, nullptr)) return false;
    void* root = xml.GetElement(nullptr, nullptr, u"Project", false);
    const BOOL loaded = host.LoadXml(&xml, root, u"oralink");
    xml.ReleaseElement(root);
    return loaded != FALSE;
  }

  std::string Rows() {
    return database.Query("SELECT TAG_CODE || '=' || TAG_DATA FROM MTH_TAG_READINGS_RAW ORDER BY GROUP_ID");
  }
  bool RowCountReaches(int count, std::chrono::milliseconds limit) {
    return nx::test::WaitUntil(
        [&] {
          std::this_thread::sleep_for(50ms);
          return database.Query("SELECT count(*) FROM MTH_TAG_READINGS_RAW") == std::to_string(count) + "\n";
        },
        limit);
  }
  static void Set(CInternalTag* tag, double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    tag->SetValue(v);
  }

  ScopedFolder programFolder;
  nx::test::PostgresServer& database = Shared().server;
  std::string schemaOutput;
};

TEST_F(OralinkOnPostgres, AMemoryTagsValuesBecomeRowsAndWaitOutADeadServer) {
  ASSERT_TRUE(database.Started());
  ASSERT_EQ(schemaOutput, "");
  nx::win::ScopedComputerName name(u"PLANT7");
  CInternalTag* tag = server.AddTag(u"Line1.Oven.Temperature", DATATYPE_DOUBLE, true);
  COracleHost host(server, kProgId);
  ASSERT_TRUE(Load(host, Project("Line1.Oven.Temperature")));
  host.Start(0);
  // The registration at the first tick opens the connection's store-and-forward file; the
  // item is attached in the same pass.
  const std::filesystem::path storage = TempFolder() / "plugins" / "oralink";
  auto storeFile = [&]() -> std::filesystem::path {
    for (const auto& entry : std::filesystem::directory_iterator(storage))
      if (entry.is_regular_file() && entry.path().extension() != ".key") return entry.path();
    return {};
  };
  ASSERT_TRUE(nx::test::WaitUntil([&] { return !storeFile().empty(); }, 15s)) << "registered at the first tick";
  std::this_thread::sleep_for(500ms);
  Set(tag, 21.5);
  ASSERT_TRUE(RowCountReaches(1, 15s));
  EXPECT_EQ(Rows(), "\\\\PLANT7\\Valdora.Plexaro.V4\\Line1.Oven.Temperature=21.5\n");

  database.Kill();
  for (double value : {22.5, 23.5}) {
    std::this_thread::sleep_for(600ms);  // past the half second between two values
    Set(tag, value);
  }
  ASSERT_TRUE(nx::test::WaitUntil([&] { return std::filesystem::file_size(storeFile()) > 12; }, 20s))
      << "the values went to the store-and-forward file";
  ASSERT_TRUE(database.Start());
  std::this_thread::sleep_for(600ms);
  Set(tag, 24.5);
  ASSERT_TRUE(RowCountReaches(4, 40s));
  EXPECT_EQ(database.Query("SELECT string_agg(TAG_DATA, ',' ORDER BY GROUP_ID) FROM MTH_TAG_READINGS_RAW"),
            "21.5,22.5,23.5,24.5\n");

  host.Stop(true);
  EXPECT_EQ(server.activations.back().second, FALSE) << "deactivated before it was released";
  for (const auto& event : log.Events()) ADD_FAILURE() << std::string(event.text.begin(), event.text.end());
}

// Values closer than half a second: the first is sent, the burst's last one when the half second
// ends, and nothing in between or after, so that the database ends with the tag's value.
TEST_F(OralinkOnPostgres, ABurstOfValuesEndsInTheDatabaseWithItsLastValue) {
  ASSERT_TRUE(database.Started());
  ASSERT_EQ(schemaOutput, "");
  CInternalTag* tag = server.AddTag(u"Line1.Oven.Pressure", DATATYPE_DOUBLE, true);
  COracleHost host(server, kProgId);
  ASSERT_TRUE(Load(host, Project("Line1.Oven.Pressure")));
  host.Start(0);
  ASSERT_TRUE(nx::test::WaitUntil([&] { return server.activationCount > 0; }, 15s)) << "registered at the first tick";
  std::this_thread::sleep_for(600ms);
  for (double value : {1.5, 2.5, 3.5, 4.5}) Set(tag, value);
  ASSERT_TRUE(RowCountReaches(2, 15s));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(database.Query("SELECT string_agg(TAG_DATA, ',' ORDER BY GROUP_ID) FROM MTH_TAG_READINGS_RAW"),
            "1.5,4.5\n");

  host.Stop(true);
  for (const auto& event : log.Events()) ADD_FAILURE() << std::string(event.text.begin(), event.text.end());
}

}  // namespace
}  // namespace nx::plugins::test
