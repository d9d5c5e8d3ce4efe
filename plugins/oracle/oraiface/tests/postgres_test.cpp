// The layer on its PostgreSQL back end against a private PostgreSQL 15 through psqlODBC:
// readings rows with their group numbers, device data and item definitions through the
// schema's functions, refusals by the database, and a server that dies and comes back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "plugins/oracle/oraiface/store_file.h"
#include "plugins/oracle/oraiface/tests/layer_support.h"
#include "tests/support/odbc_ini_fixture.h"

// The slower unwinder gives full call stacks even through libraries built without frame pointers.
// The leak suppression below matches a module name anywhere in an allocation's stack, so it
// depends on those stacks being complete.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:psqlodbcw.so\n"; }

namespace nx::oraiface::test {
namespace {

using namespace std::chrono_literals;

// Starts one server for the whole run. Its members are static because the fixture and the tests
// reach them without an instance. SetUp reports no failure itself: it leaves the evidence in
// Started() and schemaOutput, which OnPostgres::SetUp asserts before every test.
class Server : public ::testing::Environment {
 public:
  void SetUp() override {
    server = std::make_unique<nx::test::PostgresServer>();
    folder = std::make_unique<TempFolder>();
    // The ini file gets two sources: orapg for the running server, and deadpg on port 1 of the
    // loopback address, where no server is expected to answer.
    nx::test::UseOdbcIni(*folder,
                         server->DataSourceSection("orapg") +
                             "[deadpg]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=1\nDatabase=x\n",
                         "");
    // schemaOutput stays empty on this path, just as after a clean load, so it means something
    // only together with Started().
    if (!server->Started()) return;
    std::ifstream schema(NX_ORAIFACE_SCHEMA);
    std::stringstream text;
    text << schema.rdbuf();
    schemaOutput = server->Query(text.str());
  }
  void TearDown() override {
    server.reset();
    folder.reset();
  }
  static std::unique_ptr<nx::test::PostgresServer> server;
  static std::unique_ptr<TempFolder> folder;
  static std::string schemaOutput;
};
std::unique_ptr<nx::test::PostgresServer> Server::server;
std::unique_ptr<TempFolder> Server::folder;
std::string Server::schemaOutput;
// GoogleTest takes ownership of the environment. The variable exists only so that registration
// happens during static initialisation, before the tests run.
const auto* const kServer = ::testing::AddGlobalTestEnvironment(new Server);

class OnPostgres : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Server::server->Started());
    ASSERT_EQ(Server::schemaOutput, "");
    // The server outlives each test, and the tests wait for absolute row counts, so leftovers must
    // be gone before the layer starts.
    Query(
        "DELETE FROM MTH_TAG_READINGS_RAW; DELETE FROM qa_device_pub.device_info; "
        "DELETE FROM qa_device_pub.device_data;");
    vextconfig config = TestSettings(folder, storage);
    vextinitialize(config);
  }
  void TearDown() override { vextdeinitialize(); }

  static std::string Query(const std::string& sql) { return Server::server->Query(sql); }
  static vextdbconfig Settings(const char* dataSource, vextdbconfig::vextdbtype type = vextdbconfig::MTH) {
    return vextdbconfig("postgres", "", dataSource, type);
  }
  // Items registered under the same parent form one complex tag; a null parent makes a plain item.
  uint32_t Item(const char16_t* name, const char16_t* parent = nullptr) {
    return vextregisteritem(vextitemdef{parent, name});
  }
  // The vector is taken by value because vextupdateitems wants a mutable pointer. The final pair
  // of arguments is a list of connections, here of length one.
  void Send(std::vector<vextitemvalue> values, uint32_t connection) {
    vextupdateitems(false, static_cast<uint32_t>(values.size()), values.data(), 1, &connection);
  }
  std::string Rows() {
    return Query(
        "SELECT TAG_CODE || '=' || TAG_DATA FROM MTH_TAG_READINGS_RAW ORDER BY CREATION_DATE, GROUP_ID, "
        "TAG_CODE");
  }
  // Succeeds as soon as at least count rows exist, so surplus rows must be caught by later
  // assertions. Output that does not begin with a number counts as 0 and the polling goes on.
  bool RowCountReaches(int count, std::chrono::milliseconds limit = 10s) {
    return WaitUntil(
        [&] {
          // Without the pause each poll would send the server another query at once.
          std::this_thread::sleep_for(20ms);
          return std::atoi(Query("SELECT count(*) FROM MTH_TAG_READINGS_RAW").c_str()) >= count;
        },
        limit);
  }

  TempFolder folder;
  std::u16string storage;
};

TEST_F(OnPostgres, RowsArriveWithOneGroupNumberPerArrayAndPerComplexTag) {
  const uint32_t connection = vextregisterconnection(Settings("orapg"));
  const uint32_t tank = Item(u"Tank");
  const uint32_t speed = Item(u"Pump.Speed", u"Pump");
  const uint32_t load = Item(u"Pump.Load", u"Pump");
  Send({Real(tank, 2.5, 3600, 192)}, connection);
  auto array = RealArray(tank, {1, 2, 3, 4});
  Send({array}, connection);
  // The array is released before any row has been waited for, so the test relies on the layer
  // holding its own copy once the call returns.
  VariantClear(&array.value);
  Send({Real(speed, 10), Real(load, 20)}, connection);
  // One scalar, four array elements and two members of Pump make 7 rows in 3 groups.
  ASSERT_TRUE(RowCountReaches(7));
  EXPECT_EQ(Query("SELECT count(DISTINCT GROUP_ID) FROM MTH_TAG_READINGS_RAW"), "3\n");
  // In PostgreSQL's LIKE the bracket is an ordinary character, so this matches exactly the array
  // elements and not the scalar P.Tank.
  EXPECT_EQ(Query("SELECT count(DISTINCT GROUP_ID) FROM MTH_TAG_READINGS_RAW WHERE TAG_CODE LIKE 'P.Tank[%'"), "1\n");
  EXPECT_EQ(Query("SELECT count(DISTINCT GROUP_ID) FROM MTH_TAG_READINGS_RAW WHERE TAG_CODE LIKE 'P.Pump%'"), "1\n");
  // The third argument of Real is an offset in seconds from midnight on 2026-01-01, so 3600 reads
  // back as 01:00:00.
  EXPECT_EQ(Query("SELECT TAG_DATA || ' ' || READING_TIME || ' ' || QUALITY_FLAG FROM MTH_TAG_READINGS_RAW "
                  "WHERE TAG_CODE = 'P.Tank'"),
            "2.5 2026-01-01 01:00:00 192\n");
  // A second connection finds the sequence in place.
  const uint32_t second = vextregisterconnection(vextdbconfig("postgres", "other", "orapg", vextdbconfig::MTH));
  Send({Real(tank, 9)}, second);
  ASSERT_TRUE(RowCountReaches(8));
  EXPECT_EQ(LogLines::Take(), std::vector<std::string>{});
}

TEST_F(OnPostgres, ARefusedGroupIsPurgedAndTheNextDelivered) {
  // IF EXISTS clears a constraint left behind when an earlier run of this test stopped at an
  // assertion before its last line.
  Query(
      "ALTER TABLE MTH_TAG_READINGS_RAW DROP CONSTRAINT IF EXISTS quality_known; "
      "ALTER TABLE MTH_TAG_READINGS_RAW ADD CONSTRAINT quality_known CHECK (QUALITY_FLAG <> 1);");
  const uint32_t connection = vextregisterconnection(Settings("orapg"));
  const uint32_t a = Item(u"M.A", u"M");
  const uint32_t b = Item(u"M.B", u"M");
  // The row for M.A is valid by itself but shares the group of M.B, so both are lost and only the
  // values 3 and 4 are expected.
  Send({Real(a, 1, 0, 192), Real(b, 2, 0, 1)}, connection);  // the second row breaks the check
  Send({Real(a, 3, 0, 192), Real(b, 4, 0, 192)}, connection);
  ASSERT_TRUE(RowCountReaches(2));
  ASSERT_TRUE(WaitUntil([] { return LogLines::Count(kPurgeLine) == 1; }));
  EXPECT_EQ(Rows(), "P.M.A=3\nP.M.B=4\n");
  Query("ALTER TABLE MTH_TAG_READINGS_RAW DROP CONSTRAINT quality_known;");
}

TEST_F(OnPostgres, AKilledServerFillsTheFileAndGetsItsRowsFirstOnceBack) {
  const auto settings = Settings("orapg");
  const uint32_t connection = vextregisterconnection(settings);
  const uint32_t tank = Item(u"Tank");
  Send({Real(tank, 1)}, connection);
  // The first row must be in the table before the kill; otherwise it could land in the file too
  // and the count of 2 stored readings would not hold.
  ASSERT_TRUE(RowCountReaches(1));
  Server::server->Kill();
  Send({Real(tank, 2)}, connection);
  Send({Real(tank, 3)}, connection);
  const auto path = nx::paths::ToOs(StoreFileName(settings, storage.c_str()));
  // The file is reopened on every poll because the layer is still writing it. Parsing starts after
  // the first 12 bytes, and the size test before it keeps the unsigned subtraction from wrapping.
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes.size() > 12 &&
               ParseStoredReadings(reinterpret_cast<const unsigned char*>(bytes.data()) + 12, bytes.size() - 12)
                       .size() == 2;
      },
      20s));
  ASSERT_TRUE(Server::server->Start());
  Send({Real(tank, 4)}, connection);
  ASSERT_TRUE(RowCountReaches(4, 30s));
  // Ordering by group number shows that 2 and 3 were numbered before 4, although 4 was sent with
  // the server already back. Gaps in the numbers would not matter.
  EXPECT_EQ(Query("SELECT string_agg(TAG_DATA, ',' ORDER BY GROUP_ID) FROM MTH_TAG_READINGS_RAW"), "1,2,3,4\n");
}

TEST_F(OnPostgres, AnUnreachableServerStoresAndAMissingDataSourceIsRefused) {
  const auto dead = Settings("deadpg");
  // With the server down, registration must still succeed, unlike the two refusals below, where
  // the source is unknown or the login is rejected.
  const uint32_t connection = vextregisterconnection(dead);
  Send({Real(Item(u"Tank"), 1)}, connection);
  const auto path = nx::paths::ToOs(StoreFileName(dead, storage.c_str()));
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::file_size(path) > 12; }));
  EXPECT_NE(Message([] { vextregisterconnection(Settings("nosuchsource")); }).find("not found"), std::string::npos);
  const std::string refused =
      Message([] { vextregisterconnection(vextdbconfig("nosuchrole", "", "orapg", vextdbconfig::MTH)); });
  EXPECT_NE(refused.find("nosuchrole"), std::string::npos) << refused;
}

TEST_F(OnPostgres, DeviceDataAndItemsGoThroughTheProcedures) {
  const uint32_t connection = vextregisterconnection(Settings("orapg", vextdbconfig::MES));
  // The expiration 4294967295 does not fit a signed 32-bit integer and is expected back as the
  // largest one, 2147483647.
  vextaddMESitem(connection, u"Tank", u"Level of \u00fc tank", 4294967295u);
  EXPECT_EQ(Query("SELECT tag_code || ' ' || description || ' ' || expiration FROM qa_device_pub.device_info"),
            "P.Tank Level of \xC3\xBC tank 2147483647\n");
  EXPECT_EQ(Message([&] { vextaddMESitem(connection, u"Tank", u"again", 1); }), "Device P.Tank is already defined.");
  const uint32_t a = Item(u"A", u"G");
  const uint32_t b = Item(u"B \"quoted\"", u"G");
  Send({Real(a, 1.5, 60, 192), Real(b, 2, 61, 0)}, connection);
  // RowCountReaches watches the readings table, so this table needs its own wait.
  ASSERT_TRUE(WaitUntil([&] {
    std::this_thread::sleep_for(20ms);
    return Query("SELECT count(*) FROM qa_device_pub.device_data") == "2\n";
  }));
  EXPECT_EQ(Query("SELECT user_name || ' ' || tag_code || ' ' || tag_value || ' ' || reading_time || ' ' || quality "
                  "FROM qa_device_pub.device_data ORDER BY tag_code"),
            "postgres P.A 1.5 2026-01-01 00:01:00 192\npostgres P.B \"quoted\" 2 2026-01-01 00:01:01 0\n");
  vextdeleteMESitem(connection, u"Tank");
  EXPECT_EQ(Message([&] { vextdeleteMESitem(connection, u"Tank"); }), "Device P.Tank is not defined.");
}

}  // namespace
}  // namespace nx::oraiface::test
