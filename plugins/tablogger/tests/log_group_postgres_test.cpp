// Log groups on a private PostgreSQL through psqlODBC: tables created in both creation
// modes, a read-only data source, an unreachable one, and a server killed while a group
// logs.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "plugins/tablogger/tests/fake_log_group.h"
#include "plugins/tablogger/tests/log_group_rig.h"

namespace nx::tablogger::test {
namespace {

using namespace std::chrono_literals;

// Connections that other components of the server open while a group connects: a thread
// opens and keeps one every 200 us (up to 1,000): TCP connections to a listener of the
// test's, which receive nothing, or local socket pairs, whose received data cannot be
// counted.
class OtherConnections {
 public:
  enum class Kind { kTcp, kLocal };
  explicit OtherConnections(Kind kind) : m_thread([this, kind] { Open(kind); }) {}
  ~OtherConnections() {
    m_stop.store(true);
    m_thread.join();
    for (const int descriptor : m_descriptors) ::close(descriptor);
  }

 private:
  void Open(Kind kind) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1024) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "no listener";
    m_descriptors.push_back(listener);
    while (!m_stop.load() && m_descriptors.size() < 1000) {
      int pair[2] = {-1, -1};
      if (kind == Kind::kLocal) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) break;
      } else {
        pair[0] = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(pair[0], reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) break;
        pair[1] = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      }
      m_descriptors.insert(m_descriptors.end(), {pair[0], pair[1]});
      std::this_thread::sleep_for(200us);
    }
  }

  std::atomic<bool> m_stop{false};
  std::vector<int> m_descriptors;
  std::thread m_thread;
};

// Lets a frozen server go on after `delay` at the latest, so that a write that would wait
// for it for ever ends and the test fails instead of hanging.
class ThawAtTheLatest {
 public:
  explicit ThawAtTheLatest(std::chrono::milliseconds delay)
      : m_thread([this, delay] {
          std::unique_lock lock(m_lock);
          if (!m_done.wait_for(lock, delay, [this] { return m_cancelled; })) ThawPostgres();
        }) {}
  ~ThawAtTheLatest() {
    {
      std::lock_guard lock(m_lock);
      m_cancelled = true;
    }
    m_done.notify_all();
    m_thread.join();
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_done;
  bool m_cancelled = false;
  std::thread m_thread;
};

class PostgresLogGroup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(DataSources::Postgres().Started()) << "PostgreSQL did not start"; }
  static std::string Psql(const std::string& sql) { return DataSources::Postgres().Query(sql); }
  // A fresh table of the narrow layout, and a change-logging group of one item writing into
  // it, connected while `others` (when given) open sockets of their own.
  std::shared_ptr<CLogGroup> RunCrowdedGroup(const std::u16string& name, const std::string& table,
                                             std::optional<OtherConnections::Kind> others) {
    Psql("DROP TABLE IF EXISTS " + table + "; CREATE TABLE " + table +
         " (id serial primary key, \"_NAME\" varchar(64), \"_VALUE\" varchar(64), \"_QUALITY\" integer, "
         "\"_TIMESTAMP\" timestamp)");
    auto group = rig.Run(
        MakeGroup(name, u"pg", std::u16string(table.begin(), table.end()), true, {u"D.A"}, AlwaysTrigger(true, false)));
    std::optional<OtherConnections> connecting;
    if (others.has_value()) connecting.emplace(*others);
    rig.PassReopenInterval();
    EXPECT_TRUE(WaitFor([&] { return rig.host.Value(u"_Tablogger." + name + u"._Triggered") == 1; }));
    return group;
  }
  // With the server frozen, a write of `value` waits while the group stops: how long the
  // stop took. The server is thawed afterwards.
  std::chrono::steady_clock::duration StopWhileAWriteWaits(CLogGroup& group, LONG value) {
    rig.host.PushLong(u"D.A", value);
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    group.Stop();
    group.Uninitialize();
    const auto stopped = std::chrono::steady_clock::now() - start;
    ThawPostgres();
    return stopped;
  }
  static size_t Count(const std::string& table) {
    const std::string text = Psql("SELECT COUNT(*) FROM \"" + table + "\"");
    return text.empty() || text[0] < '0' || text[0] > '9' ? 0 : std::stoul(text);
  }
  void Toggle(const std::u16string& group, bool enable) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = enable ? VARIANT_TRUE : VARIANT_FALSE;
    ASSERT_TRUE(rig.host.WriteTag(u"_Tablogger." + group + u"._Enabled", value));
  }

  LogGroupRig rig;
};

TEST_F(PostgresLogGroup, CreateEachEnableTakesTheFirstFreeNameAndStartsAgainAfterADisable) {
  Psql(
      "DROP TABLE IF EXISTS \"Log\", log0, \"Log1\", \"Log2\", \"Log3\"; CREATE TABLE \"Log\"(x int); "
      "CREATE TABLE log0(x int); CREATE TABLE \"Log1\"(x int);");
  const auto group =
      rig.Run(MakeGroup(u"Each", u"pg", u"Log", true, {u"D.A"}, AlwaysTrigger(true, false), kCreateTableEachEnable));
  rig.host.PushLong(u"D.A", 5);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count("Log2") == 1; }));
  EXPECT_EQ(Psql("SELECT \"_NAME\", \"_VALUE\", \"_QUALITY\" FROM \"Log2\""), "D.A|5|192\n");
  // The trigger stays active over a disable (only stop snapshots reset it): the next
  // enable logs changes, not a start snapshot.
  Toggle(u"Each", false);
  Toggle(u"Each", true);
  rig.PassReopenInterval();
  rig.host.PushLong(u"D.A", 6);
  ASSERT_TRUE(WaitFor([&] { return Count("Log3") == 1; }));
  EXPECT_EQ(Psql("SELECT column_name || ' ' || data_type FROM information_schema.columns WHERE table_name = 'Log3' "
                 "ORDER BY ordinal_position"),
            "id integer\n_NAME character varying\n_VALUE character varying\n_TIMESTAMP timestamp without time "
            "zone\n_QUALITY integer\n");
}

TEST_F(PostgresLogGroup, CreateOnceAppendsToTheTableItFinds) {
  Psql("DROP TABLE IF EXISTS \"Once\", \"Once0\"");
  const std::vector<std::u16string> items{u"Tank 1.Level", u"Pump-2"};
  const auto group =
      rig.Run(MakeGroup(u"Once", u"pg", u"Once", false, items, AlwaysTrigger(true, false), kCreateTableOnce));
  rig.host.PushLong(u"Tank 1.Level", 11);
  rig.host.PushLong(u"Pump-2", 22);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count("Once") == 1; }));
  Toggle(u"Once", false);
  Toggle(u"Once", true);
  rig.PassReopenInterval();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  rig.host.PushLong(u"Pump-2", 23);
  ASSERT_TRUE(WaitFor([&] { return Count("Once") == 2; }));
  EXPECT_EQ(Psql("SELECT \"Tank_1_Level_VALUE\", \"Pump_2_VALUE\", \"Pump_2_QUALITY\" FROM \"Once\" ORDER BY id"),
            "11|22|192\n11|23|192\n");
  EXPECT_EQ(Psql("SELECT COUNT(*) FROM pg_tables WHERE tablename LIKE 'Once%'"), "1\n");
}

TEST_F(PostgresLogGroup, NarrowAndWideGroupsLogIntoTablesOfBothCreationModes) {
  for (const int32_t mode : {kCreateTableEachEnable, kCreateTableOnce}) {
    for (const bool narrow : {true, false}) {
      const std::string table = std::string(narrow ? "narrow" : "wide") + std::to_string(mode);
      SCOPED_TRACE(table);
      Psql("DROP TABLE IF EXISTS " + table);
      const std::u16string name(table.begin(), table.end());
      const auto group =
          rig.Run(MakeGroup(name, u"pg", name, narrow, {u"D.A", u"D.B"}, AlwaysTrigger(false, true), mode));
      rig.host.PushLong(u"D.A", 1);
      rig.host.PushLong(u"D.B", 2);
      rig.PassReopenInterval();
      ASSERT_TRUE(WaitFor([&] { return Count(table) == (narrow ? 2u : 1u); }));
      group->Stop();
    }
  }
}

TEST_F(PostgresLogGroup, SnapshotOfThreeItemsIsOneTransaction) {
  // now() is the start of the transaction that inserts the row.
  Psql(
      "DROP TABLE IF EXISTS snapshot; CREATE TABLE snapshot (\"_NAME\" varchar(64), \"_VALUE\" varchar(64), "
      "\"_QUALITY\" integer, \"_TIMESTAMP\" timestamp, written timestamptz DEFAULT now())");
  const auto group =
      rig.Run(MakeGroup(u"Snapshot", u"pg", u"snapshot", true, {u"D.A", u"D.B", u"D.C"}, AlwaysTrigger(false, true)));
  for (const auto* id : {u"D.A", u"D.B", u"D.C"}) rig.host.PushLong(id, 1);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count("snapshot") == 3; }));
  EXPECT_EQ(Psql("SELECT COUNT(DISTINCT written) FROM snapshot"), "1\n");
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Snapshot._SessionInsertionCountLo"), 1);
}

TEST_F(PostgresLogGroup, ColumnTypesOfEveryServerTypeAreAccepted) {
  Psql("DROP TABLE IF EXISTS \"Typed\"");
  CConfigLogGroup configuration =
      MakeGroup(u"Typed", u"pg", u"Typed", false, {u"D.Dbl", u"D.Bool", u"D.Char", u"D.Byte"},
                AlwaysTrigger(false, true), kCreateTableOnce);
  const std::pair<const char16_t*, int16_t> types[] = {
      {u"D.Dbl", kSqlDouble}, {u"D.Bool", kSqlBit}, {u"D.Char", kSqlTinyInt}, {u"D.Byte", kSqlTinyInt}};
  for (const auto& [id, type] : types) configuration.TableAliases[id].Value.SqlDataType = type;
  const auto group = rig.Run(configuration);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R8;
  value.dblVal = 2.5;
  rig.host.Push(u"D.Dbl", value, 0xC0);
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  rig.host.Push(u"D.Bool", value, 0xC0);
  rig.host.PushLong(u"D.Char", -5);
  rig.host.PushLong(u"D.Byte", 200);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count("Typed") == 1; })) << Psql("SELECT 1");
  EXPECT_EQ(Psql("SELECT \"D_Dbl_VALUE\", \"D_Bool_VALUE\", \"D_Char_VALUE\", \"D_Byte_VALUE\" FROM \"Typed\""),
            "2.5|t|-5|200\n");
}

TEST_F(PostgresLogGroup, ReadOnlyDataSourceReportsItsMessageAndWritesNothing) {
  Psql(
      "DROP TABLE IF EXISTS readonly; CREATE TABLE readonly (\"_NAME\" varchar(64), \"_VALUE\" varchar(64), "
      "\"_QUALITY\" integer, \"_TIMESTAMP\" timestamp)");
  const auto group = rig.Run(MakeGroup(u"ReadOnly", u"pg_ro", u"readonly", true, {u"D.A"}, AlwaysTrigger(true, true)));
  rig.host.PushLong(u"D.A", 3);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return rig.HasMessage(50020); }));
  rig.host.PushLong(u"D.A", 4);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(rig.MessageCount(u"not appendable"), 1u);
  EXPECT_EQ(Count("readonly"), 0u);
}

TEST_F(PostgresLogGroup, UnreachableDataSourceReportsOncePerStreak) {
  const auto group = rig.Run(MakeGroup(u"Dead", u"deadpg", u"Log", true, {u"D.A"}, AlwaysTrigger(true, false)));
  for (int reopen = 0; reopen < 3; ++reopen) {
    rig.PassReopenInterval();
    ASSERT_TRUE(WaitFor([&] { return rig.HasMessage(50003, u"deadpg"); }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(rig.MessageCount(u"Unable to connect to data source 'deadpg'"), 1u);
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Dead._Error"), 1);
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Dead._NoError"), 0);
}

// The server is killed while a change-logging group writes, then started again. A write that
// fails is abandoned and rolled back, and an item keeps only its newest value: of the values
// delivered while the server was down, only the newest of each item reaches the table
// (here 3 is dropped: its write failed and 4 replaced it before the table reopened).
TEST_F(PostgresLogGroup, ServerKilledAndRestartedLosesOnlyWhatTheRetryRulesDrop) {
  Psql(
      "DROP TABLE IF EXISTS crash; CREATE TABLE crash (id serial primary key, \"_NAME\" varchar(64), \"_VALUE\" "
      "varchar(64), \"_QUALITY\" integer, \"_TIMESTAMP\" timestamp)");
  const auto group = rig.Run(MakeGroup(u"Crash", u"pg", u"crash", true, {u"D.A"}, AlwaysTrigger(true, false)));
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return rig.host.Value(u"_Tablogger.Crash._Triggered") == 1; }));
  for (LONG value : {1, 2}) {
    rig.host.PushLong(u"D.A", value);
    ASSERT_TRUE(WaitFor([&] { return Count("crash") == static_cast<size_t>(value); }));
  }
  DataSources::Postgres().Kill();
  rig.host.PushLong(u"D.A", 3);
  ASSERT_TRUE(WaitFor([&] { return rig.HasMessage(50006, u"Crash"); }));
  rig.host.PushLong(u"D.A", 4);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return rig.HasMessage(50003, u"'pg'"); }));
  ASSERT_TRUE(DataSources::Postgres().Start());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Count("crash"), 2u);  // no reopen before the interval has passed
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count("crash") == 3; }));
  rig.host.PushLong(u"D.A", 5);
  ASSERT_TRUE(WaitFor([&] { return Count("crash") == 4; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Psql("SELECT string_agg(\"_VALUE\", ',' ORDER BY id) FROM crash"), "1,2,4,5\n");
  EXPECT_EQ(rig.MessageCount(u"Unable to query recordset on Log Group 'Crash'"), 1u);
  EXPECT_EQ(rig.MessageCount(u"Unknown SQL error message"), 0u) << "the driver's message is reported";
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Crash._NoError"), 1);
}

// Other components connecting while the group connects do not hide its socket: a server
// that then stops answering has the write cut within its bound, and a stop during the
// freeze ends within the data source's bound.
TEST_F(PostgresLogGroup, FrozenServerCutsTheWriteWhileOtherComponentsConnect) {
  const auto group = RunCrowdedGroup(u"Crowded", "crowded", OtherConnections::Kind::kTcp);
  EXPECT_FALSE(rig.HasMessage(50267));
  rig.host.PushLong(u"D.A", 1);
  ASSERT_TRUE(WaitFor([&] { return Count("crowded") == 1; }));
  FreezePostgres();
  const ThawAtTheLatest thaw(3 * kServiceStopBound);
  rig.host.PushLong(u"D.A", 2);
  const bool reported = WaitFor([&] { return rig.HasMessage(50006, u"Crowded"); }, kServiceStopBound);
  const auto stopped = StopWhileAWriteWaits(*group, 3);
  EXPECT_TRUE(reported) << "the write waits for the server";
  EXPECT_LT(stopped, kServiceStopBound);
}

// A connection whose socket cannot be told from those of other components is reported:
// its writes are not bounded.
TEST_F(PostgresLogGroup, ConnectionThatCannotBeWatchedIsReported) {
  const auto group = RunCrowdedGroup(u"Unwatched", "unwatched", OtherConnections::Kind::kLocal);
  EXPECT_TRUE(rig.HasMessage(50267, u"'pg'"));
}

// A table of another schema than the user's, named with its schema: each part is quoted
// on its own, and the group validates and logs into it.
TEST_F(PostgresLogGroup, SchemaQualifiedTableIsValidatedAndLoggedInto) {
  Psql(
      "DROP SCHEMA IF EXISTS logschema CASCADE; CREATE SCHEMA logschema; CREATE TABLE logschema.qualified (id serial "
      "primary key, \"_NAME\" varchar(64), \"_VALUE\" varchar(64), \"_QUALITY\" integer, \"_TIMESTAMP\" "
      "timestamp)");
  const auto group =
      rig.Run(MakeGroup(u"Qualified", u"pg", u"logschema.qualified", true, {u"D.A"}, AlwaysTrigger(true, false)));
  rig.host.PushLong(u"D.A", 7);
  rig.PassReopenInterval();
  EXPECT_TRUE(WaitFor([&] { return Psql("SELECT \"_VALUE\" FROM logschema.qualified") == "7\n"; }))
      << Psql("SELECT COUNT(*) FROM logschema.qualified");
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Qualified._Error"), 0);
}

// A server that stops answering (frozen, while the machine still takes its packets): the
// write is cut within its bound and reported with the driver's message, a stop during the
// freeze ends within its bound, and after the thaw the next write tries again.
TEST_F(PostgresLogGroup, FrozenServerCutsTheWriteWithinItsBound) {
  Psql(
      "DROP TABLE IF EXISTS frozen; CREATE TABLE frozen (id serial primary key, \"_NAME\" varchar(64), \"_VALUE\" "
      "varchar(64), \"_QUALITY\" integer, \"_TIMESTAMP\" timestamp)");
  const auto group = rig.Run(MakeGroup(u"Frozen", u"pg", u"frozen", true, {u"D.A"}, AlwaysTrigger(true, false)));
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return rig.host.Value(u"_Tablogger.Frozen._Triggered") == 1; }));
  rig.host.PushLong(u"D.A", 1);
  ASSERT_TRUE(WaitFor([&] { return Count("frozen") == 1; }));
  FreezePostgres();
  rig.host.PushLong(u"D.A", 2);
  const bool reported = WaitFor([&] { return rig.HasMessage(50006, u"Frozen"); }, kServiceStopBound);
  rig.host.PushLong(u"D.A", 3);
  ThawPostgres();
  ASSERT_TRUE(reported) << "the write waits for the server";
  EXPECT_EQ(rig.MessageCount(u"Unknown SQL error message"), 0u);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count("frozen") == 2; }));
  EXPECT_EQ(Psql("SELECT string_agg(\"_VALUE\", ',' ORDER BY id) FROM frozen"), "1,3\n");

  // Frozen again, while a write waits: the group stops within the data source's bound.
  FreezePostgres();
  EXPECT_LT(StopWhileAWriteWaits(*group, 4), kServiceStopBound);
}

}  // namespace
}  // namespace nx::tablogger::test
