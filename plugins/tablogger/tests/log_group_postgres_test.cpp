// Log groups on a private PostgreSQL through psqlODBC: tables created in both creation
// modes, a read-only data source, an unreachable one, a server killed, restarted, gone for
// long or frozen while a group logs, and the connection's socket told among those that other
// components open.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/odbc/connection.h"
#include "common/odbc/user_data_sources.h"
#include "plugins/tablogger/tests/fake_log_group.h"
#include "plugins/tablogger/tests/log_group_rig.h"
#include "plugins/tablogger/tests/loopback_listener.h"

namespace nx::tablogger::test {
namespace {

using namespace std::chrono_literals;

// The server's page clients while groups connect: a thread opens a fresh connection to a
// listener of the test's every 200 us, sends a request on every connection it keeps (the
// newest 32) each time, and closes the oldest, so that sockets the server accepted receive
// data all the time.
class PageClients {
 public:
  PageClients() : m_thread([this] { Run(); }) {}
  ~PageClients() {
    m_stop.store(true);
    m_thread.join();
  }

 private:
  void Run() {
    const LoopbackListener listener;
    std::deque<std::pair<int, int>> open;
    constexpr char kRequest[] = "GET /status HTTP/1.1\r\n\r\n";
    while (!m_stop.load()) {
      const auto connection = listener.Connect();
      if (connection.second < 0) break;
      open.push_back(connection);
      for (const auto& [client, accepted] : open) ::send(client, kRequest, sizeof kRequest - 1, MSG_DONTWAIT);
      if (open.size() > 32) {
        ::close(open.front().first);
        ::close(open.front().second);
        open.pop_front();
      }
      std::this_thread::sleep_for(200us);
    }
    for (const auto& [client, accepted] : open) {
      ::close(client);
      ::close(accepted);
    }
  }

  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// Other components' connections to the same database, busy while a group connects: three
// threads each open a connection through the driver, ask it something without pause for
// 20 ms and close it, again and again.
class BusyDatabaseConnections {
 public:
  BusyDatabaseConnections() {
    for (int thread = 0; thread < 3; ++thread) m_threads.emplace_back([this] { Run(); });
  }
  ~BusyDatabaseConnections() {
    m_stop.store(true);
    for (std::thread& thread : m_threads) thread.join();
  }

 private:
  void Run() {
    while (!m_stop.load()) {
      nx::odbc::Connection connection;
      if (!connection.Open({u"pg", u"postgres", u"", 5})) continue;
      const auto end = std::chrono::steady_clock::now() + 20ms;
      while (!m_stop.load() && std::chrono::steady_clock::now() < end) connection.Execute(u"SELECT 1");
    }
  }

  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_threads;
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
  // A fresh table of the narrow layout.
  static void MakeTable(const std::string& table) {
    Psql("DROP TABLE IF EXISTS " + table + "; CREATE TABLE " + table +
         " (id serial primary key, \"_NAME\" varchar(64), \"_VALUE\" varchar(64), \"_QUALITY\" integer, "
         "\"_TIMESTAMP\" timestamp)");
  }
  static std::string Values(const std::string& table) {
    return Psql("SELECT string_agg(\"_VALUE\", ',' ORDER BY id) FROM " + table);
  }
  // Lets the reopen interval pass until the condition holds, for a group whose reopen at once
  // may have come before the server was back.
  bool ReopenUntil(const std::function<bool()>& condition) {
    return WaitFor(
        [&] {
          rig.PassReopenInterval();
          return condition();
        },
        20s);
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

// The server is killed while a change-logging group writes, then started again. The write
// that fails and the changes that come while the server is down wait; the table is opened
// again at once, which fails while the server is down, then after the reopen interval, and
// every change reaches the table in order.
TEST_F(PostgresLogGroup, ServerKilledAndStartedAgainLosesNoRow) {
  MakeTable("crash");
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
  ASSERT_TRUE(WaitFor([&] { return rig.HasMessage(50003, u"'pg'"); })) << "the reopen at once";
  rig.host.PushLong(u"D.A", 4);
  ASSERT_TRUE(DataSources::Postgres().Start());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Count("crash"), 2u);  // no second reopen before the interval has passed
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count("crash") == 4; }));
  rig.host.PushLong(u"D.A", 5);
  ASSERT_TRUE(WaitFor([&] { return Count("crash") == 5; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Values("crash"), "1,2,3,4,5\n");
  EXPECT_EQ(rig.MessageCount(u"Unable to query recordset on Log Group 'Crash'"), 1u);
  EXPECT_EQ(rig.MessageCount(u"Unknown SQL error message"), 0u) << "the driver's message is reported";
  EXPECT_FALSE(rig.HasMessage(50268)) << "nothing was dropped";
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Crash._NoError"), 1);
}

// The server restarted by its administrator (pg_ctl restart -m fast) while a group logs a
// snapshot every 5 ms: the rows taken while it is down wait, the table is opened again as soon
// as the server answers, and every row reaches the table in order.
TEST_F(PostgresLogGroup, RestartWhileAGroupLogsLosesNoRow) {
  MakeTable("restart");
  const auto group = rig.Run(MakeGroup(u"Restart", u"pg", u"restart", true, {u"D.A"}, AlwaysTrigger(false, false)));
  rig.host.PushLong(u"D.A", 0);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return rig.host.Value(u"_Tablogger.Restart._Triggered") == 1; }));
  std::string expected;
  LONG value = 0;
  const auto snapshot = [&] {
    rig.host.PushLong(u"D.A", ++value);
    EXPECT_EQ(group->LogData(true), 1);
    expected += (expected.empty() ? "" : ",") + std::to_string(value);
    std::this_thread::sleep_for(5ms);
  };
  for (int before = 0; before < 20; ++before) snapshot();
  std::atomic<bool> restarted{false};
  std::thread restart([&] {
    EXPECT_TRUE(DataSources::Postgres().Restart());
    restarted.store(true);
  });
  while (!restarted.load()) snapshot();
  restart.join();
  for (int after = 0; after < 20; ++after) snapshot();
  ASSERT_TRUE(rig.HasMessage(50006, u"Restart")) << "the restart did not reach the group";
  ASSERT_TRUE(ReopenUntil([&] { return Count("restart") >= static_cast<size_t>(value); })) << Count("restart");
  EXPECT_EQ(Values("restart"), expected + "\n");
  EXPECT_FALSE(rig.HasMessage(50268)) << "nothing was dropped";
}

// The server gone for 30 s of the group's tick (a reopen at once and three after the
// interval, all failing) while snapshots of 50 rows each are taken: the group keeps the newest
// snapshots within its batch limit of 500 rows, drops the oldest with one event that says how
// many, and writes what it kept, in order, once the server is back.
TEST_F(PostgresLogGroup, LongOutageKeepsTheNewestRowsWithinTheBatchLimitAndReportsTheRest) {
  MakeTable("outage");
  std::vector<std::u16string> items;
  for (int i = 0; i < 50; ++i) {
    const std::string id = "D.I" + std::to_string(i);
    items.emplace_back(id.begin(), id.end());
  }
  const auto group = rig.Run(MakeGroup(u"Outage", u"pg", u"outage", true, items, AlwaysTrigger(false, false)));
  const auto snapshot = [&](LONG round) {
    for (const auto& item : items) rig.host.PushLong(item, round);
    EXPECT_EQ(group->LogData(true), 1);
  };
  for (const auto& item : items) rig.host.PushLong(item, 0);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return rig.host.Value(u"_Tablogger.Outage._Triggered") == 1; }));
  snapshot(0);
  ASSERT_TRUE(WaitFor([&] { return Count("outage") == 50; }));

  DataSources::Postgres().Kill();
  snapshot(1);
  ASSERT_TRUE(WaitFor([&] { return rig.HasMessage(50006, u"Outage"); }));
  ASSERT_TRUE(WaitFor([&] { return rig.host.Value(u"_Tablogger.Outage._Error") == 1; })) << "the reopen at once";
  for (LONG round = 2; round <= 21; ++round) {
    snapshot(round);
    if (round % 5 == 0) rig.PassReopenInterval();
  }
  EXPECT_FALSE(rig.HasMessage(50268)) << "reported once the outage ends";

  ASSERT_TRUE(DataSources::Postgres().Start());
  ASSERT_TRUE(ReopenUntil([&] { return Count("outage") >= 550; })) << Count("outage");
  std::this_thread::sleep_for(100ms);
  // Snapshots 12 to 21, whole and in order.
  EXPECT_EQ(Psql("SELECT MIN(\"_VALUE\"::int), MAX(\"_VALUE\"::int), COUNT(*), COUNT(DISTINCT \"_VALUE\") FROM outage "
                 "WHERE id > (SELECT MIN(id) + 49 FROM outage)"),
            "12|21|500|10\n");
  EXPECT_EQ(Psql("SELECT COUNT(*) FROM (SELECT \"_VALUE\"::int - LAG(\"_VALUE\"::int) OVER (ORDER BY id) AS step "
                 "FROM outage) t WHERE step < 0"),
            "0\n");
  EXPECT_EQ(rig.MessageCount(u"Log group [Outage] dropped 550 of its rows"), 1u);
  EXPECT_EQ(rig.MessageCount(u"dropped"), 1u);
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Outage._NoError"), 1);
}

// A group reads where its server listens from its data source's settings, the system's
// data sources' here; a key the data source lacks, or one that cannot be a key, reads empty.
TEST_F(PostgresLogGroup, TheServerOfADataSourceIsReadFromItsSettings) {
  const std::string port = DataSources::Postgres().Port();
  EXPECT_EQ(nx::odbc::DataSourceSetting(u"pg", u"Servername"), u"127.0.0.1");
  EXPECT_EQ(nx::odbc::DataSourceSetting(u"pg", u"Port"), std::u16string(port.begin(), port.end()));
  EXPECT_EQ(nx::odbc::DataSourceSetting(u"lite", u"Port"), u"");
  EXPECT_EQ(nx::odbc::DataSourceSetting(u"nowhere", u"Port"), u"");
  EXPECT_EQ(nx::odbc::DataSourceSetting(u"pg", u"Po=rt"), u"");
}

// Page clients send on fresh connections of their own while twenty groups, each on a data
// source of its own, connect: each group tells its socket by the database server's address
// and port, so that when the server then stops answering, every write is cut within its bound
// and reported, and once the server answers again each group writes what waited.
TEST_F(PostgresLogGroup, EveryFrozenWriteIsBoundedWhilePageClientsSendDuringTheConnects) {
  constexpr int kGroups = DataSources::kSeparatePostgresSources;
  const auto name = [](int index) { return "race" + std::to_string(index); };
  const auto wide = [&](int index) {
    const std::string text = name(index);
    return std::u16string(text.begin(), text.end());
  };
  const auto all = [&](const std::function<bool(int)>& holds) {
    for (int index = 0; index < kGroups; ++index) {
      if (!holds(index)) return false;
    }
    return true;
  };
  std::vector<std::shared_ptr<CLogGroup>> groups;
  auto clients = std::make_unique<PageClients>();
  for (int index = 0; index < kGroups; ++index) {
    MakeTable(name(index));
    groups.push_back(rig.Run(MakeGroup(wide(index), DataSources::SeparatePostgres(index), wide(index), true, {u"D.A"},
                                       AlwaysTrigger(true, false))));
  }
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor(
      [&] {
        return all([&](int index) { return rig.host.Value(u"_Tablogger." + wide(index) + u"._Triggered") == 1; });
      },
      20s));
  clients.reset();
  EXPECT_EQ(rig.MessageCount(u"cannot be told from other connections"), 0u);
  rig.host.PushLong(u"D.A", 1);
  ASSERT_TRUE(WaitFor([&] { return all([&](int index) { return Count(name(index)) == 1; }); }));

  FreezePostgres();
  const ThawAtTheLatest thaw(3 * kServiceStopBound);
  rig.host.PushLong(u"D.A", 2);
  const auto cut = [&](int index) { return rig.HasMessage(50006, u"'" + wide(index) + u"'"); };
  const bool bounded = WaitFor([&] { return all(cut); }, kServiceStopBound);
  ThawPostgres();
  for (int index = 0; index < kGroups; ++index)
    EXPECT_TRUE(cut(index)) << name(index) << "'s write waits for the server";
  ASSERT_TRUE(bounded);
  EXPECT_TRUE(ReopenUntil([&] { return all([&](int index) { return Count(name(index)) == 2; }); }));
}

// Other components' connections to the same database, busy while a group connects, can hide
// the group's socket: that is reported, and the next write looks for it again among the
// sockets the connect added that are still there, so that a server that then stops answering
// has the write cut within its bound.
TEST_F(PostgresLogGroup, ASocketHiddenAtTheConnectIsToldAtTheNextWrite) {
  MakeTable("hidden");
  const auto group = rig.Run(MakeGroup(u"Hidden", u"pg", u"hidden", true, {u"D.A"}, AlwaysTrigger(true, false)));
  {
    const BusyDatabaseConnections busy;
    // Each enable connects anew, until a connect overlaps the busy connections.
    for (int attempt = 0; attempt < 40 && !rig.HasMessage(50267, u"'pg'"); ++attempt) {
      if (attempt > 0) {
        Toggle(u"Hidden", false);
        Toggle(u"Hidden", true);
      }
      rig.PassReopenInterval();
      ASSERT_TRUE(WaitFor([&] { return rig.host.Value(u"_Tablogger.Hidden._Triggered") == 1; }));
    }
  }
  ASSERT_TRUE(rig.HasMessage(50267, u"'pg'")) << "no connect overlapped the busy connections";
  rig.host.PushLong(u"D.A", 1);
  ASSERT_TRUE(WaitFor([&] { return Count("hidden") == 1; }));
  FreezePostgres();
  const ThawAtTheLatest thaw(3 * kServiceStopBound);
  rig.host.PushLong(u"D.A", 2);
  const bool reported = WaitFor([&] { return rig.HasMessage(50006, u"Hidden"); }, kServiceStopBound);
  ThawPostgres();
  EXPECT_TRUE(reported) << "the write waits for the server";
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
// freeze ends within its bound, and after the thaw what waited is written.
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
  // The write that was cut waits with the next one for the connection.
  ASSERT_TRUE(ReopenUntil([&] { return Count("frozen") == 3; }));
  EXPECT_EQ(Values("frozen"), "1,2,3\n");
  // A write of one row on the new connection (the two before went in one insert): psqlODBC
  // loses what the first run of a prepared insert allocated when that run is cut.
  rig.host.PushLong(u"D.A", 4);
  ASSERT_TRUE(WaitFor([&] { return Count("frozen") == 4; }));

  // Frozen again, while a write waits: the group stops within the data source's bound.
  FreezePostgres();
  EXPECT_LT(StopWhileAWriteWaits(*group, 5), kServiceStopBound);
}

}  // namespace
}  // namespace nx::tablogger::test
