// Log groups writing into SQLite tables made beforehand, with the tests' host pushing the
// items' updates.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "plugins/tablogger/tests/fake_log_group.h"
#include "plugins/tablogger/tests/log_group_rig.h"
#include "tests/support/small_disk.h"

// The SQLite driver reads its data source settings through an ini library it loads and
// unloads itself, and leaves that library's allocations behind.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\n"; }

namespace nx::tablogger::test {
namespace {

const auto* const kDataSources = ::testing::AddGlobalTestEnvironment(new DataSources);

constexpr const char16_t* kNarrowTable =
    u"CREATE TABLE %s (id INTEGER PRIMARY KEY, _NAME VARCHAR(64), _VALUE VARCHAR(64), _QUALITY INTEGER, "
    u"_TIMESTAMP TIMESTAMP)";

FILETIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms) {
  SYSTEMTIME time{year, month, 0, day, hour, minute, second, ms};
  FILETIME file{};
  SystemTimeToFileTime(&time, &file);
  return file;
}

class SqliteLogGroup : public ::testing::Test {
 protected:
  // A fresh table of the narrow layout.
  static void MakeNarrowTable(const std::u16string& table, const std::u16string& dataSource = u"lite") {
    Query(dataSource, u"DROP TABLE IF EXISTS " + table);
    std::u16string create = kNarrowTable;
    create.replace(create.find(u"%s"), 2, table);
    Query(dataSource, create);
  }
  static size_t Count(const std::u16string& table, const std::u16string& dataSource = u"lite") {
    const Rows rows = Query(dataSource, u"SELECT COUNT(*) FROM " + table);
    return rows.empty() ? 0 : std::stoul(std::string(rows[0][0].begin(), rows[0][0].end()));
  }

  LogGroupRig rig;
};

TEST_F(SqliteLogGroup, SnapshotOfThreeItemsIsThreeRowsInOneWrite) {
  MakeNarrowTable(u"snap");
  const auto group =
      rig.Run(MakeGroup(u"Snap", u"lite", u"snap", true, {u"D.A", u"D.B", u"D.C"}, AlwaysTrigger(false, true)));
  ASSERT_TRUE(group->IsEnabled());
  rig.host.PushLong(u"D.A", 1);
  rig.host.PushLong(u"D.B", 2);
  rig.host.PushLong(u"D.C", 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Count(u"snap"), 0u);  // the table opens no earlier than ten seconds after the start
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count(u"snap") == 3; }));
  EXPECT_EQ(Query(u"lite", u"SELECT _NAME, _VALUE, _QUALITY FROM snap ORDER BY id"),
            (Rows{{u"D.A", u"1", u"192"}, {u"D.B", u"2", u"192"}, {u"D.C", u"3", u"192"}}));
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Snap._SessionInsertionCountLo"), 1);
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Snap._SessionInsertionCountHi"), 0);
  EXPECT_EQ(group->GetInsertionCount(), 1u);
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Snap._NoError"), 1);
}

// An open table holds no lock: another writer of the same file gets in at once.
TEST_F(SqliteLogGroup, OpenTableLeavesTheFileToOtherWriters) {
  MakeNarrowTable(u"shared");
  Query(u"lite", u"INSERT INTO shared (_NAME) VALUES ('earlier')");
  const auto group = rig.Run(MakeGroup(u"Shared", u"lite", u"shared", true, {u"D.A"}, AlwaysTrigger(true, false)));
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return group->IsTriggered(); }));
  nx::odbc::Connection other;
  ASSERT_TRUE(other.Open({u"lite_impatient", u"", u"", 5}));
  EXPECT_TRUE(other.Execute(u"INSERT INTO shared (_NAME) VALUES ('other writer')"))
      << std::string(other.LastError().begin(), other.LastError().end());
  rig.host.PushLong(u"D.A", 1);
  ASSERT_TRUE(WaitFor([&] { return Count(u"shared") == 3; }));
}

TEST_F(SqliteLogGroup, ChangeWriteLogsEveryItemChangedInTheTick) {
  MakeNarrowTable(u"changes");
  const auto group = rig.Run(MakeGroup(u"Changes", u"lite", u"changes", true, {u"D.A", u"D.B", u"D.C", u"D.Idle"},
                                       AlwaysTrigger(true, false)));
  // Three changes with distinct times before one write, while the table is closed.
  rig.host.PushLong(u"D.A", 10);
  rig.host.PushLong(u"D.B", 20);
  rig.host.PushLong(u"D.C", 30);
  rig.host.PushLong(u"D.A", 10);  // the same value again: no change
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count(u"changes") >= 3; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Query(u"lite", u"SELECT _NAME, _VALUE FROM changes ORDER BY id"),
            (Rows{{u"D.A", u"10"}, {u"D.B", u"20"}, {u"D.C", u"30"}}));
  rig.host.PushLong(u"D.B", 21);
  ASSERT_TRUE(WaitFor([&] { return Count(u"changes") == 4; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Query(u"lite", u"SELECT _NAME, _VALUE FROM changes WHERE id > 3"), (Rows{{u"D.B", u"21"}}));
}

TEST_F(SqliteLogGroup, WideGroupWritesOneRowWithEveryMappedItem) {
  Query(u"lite", u"DROP TABLE IF EXISTS wide");
  Query(
      u"lite",
      u"CREATE TABLE wide (id INTEGER PRIMARY KEY, Tank_1_Level_VALUE INTEGER, Tank_1_Level_QUALITY SMALLINT, "
      u"Tank_1_Level_TIMESTAMP TIMESTAMP, Pump_2_VALUE INTEGER, Pump_2_QUALITY SMALLINT, Pump_2_TIMESTAMP TIMESTAMP)");
  CConfigLogGroup configuration =
      MakeGroup(u"Wide", u"lite", u"wide", false, {u"Tank 1.Level", u"Pump-2", u"Extra"}, AlwaysTrigger(false, true));
  configuration.TableAliases.erase(u"Extra");  // an item without columns is left out of the row
  const auto group = rig.Run(configuration);
  const FILETIME stamp = At(2026, 6, 1, 12, 0, 0, 250);
  rig.host.PushLong(u"Tank 1.Level", 42, &stamp);
  rig.host.PushLong(u"Pump-2", -1, &stamp);
  rig.host.PushLong(u"Extra", 5, &stamp);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count(u"wide") == 1; }));
  EXPECT_EQ(Query(u"lite",
                  u"SELECT Tank_1_Level_VALUE, Tank_1_Level_QUALITY, Tank_1_Level_TIMESTAMP, Pump_2_VALUE FROM wide"),
            (Rows{{u"42", u"192", u"2026-06-01 12:00:00.250", u"-1"}}));
}

TEST_F(SqliteLogGroup, TimestampsAreLocalOrUtcAsSet) {
  const char* zone = ::getenv("TZ");
  const std::string saved = zone != nullptr ? zone : "";
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  const FILETIME stamp = At(2026, 6, 1, 12, 0, 0, 250);
  for (const bool local : {false, true}) {
    const std::u16string table = local ? u"local_time" : u"utc_time";
    MakeNarrowTable(table);
    CConfigLogGroup configuration = MakeGroup(table, u"lite", table, true, {u"D.T"}, AlwaysTrigger(false, true));
    configuration.LocalTimestamps = local;
    const auto group = rig.Run(configuration);
    rig.host.PushLong(u"D.T", 1, &stamp);
    rig.PassReopenInterval();
    ASSERT_TRUE(WaitFor([&] { return Count(table) == 1; }));
    EXPECT_EQ(Query(u"lite", u"SELECT _TIMESTAMP FROM " + table)[0][0],
              local ? u"2026-06-01 14:00:00.250" : u"2026-06-01 12:00:00.250");
  }
  if (zone != nullptr)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST_F(SqliteLogGroup, EnabledTagEnablesAndDisablesTheGroup) {
  MakeNarrowTable(u"toggled");
  CConfigLogGroup configuration = MakeGroup(u"Toggle", u"lite", u"toggled", true, {u"D.A"}, AlwaysTrigger(true, false));
  configuration.EnabledAtRuntime = false;
  const auto group = rig.Run(configuration);
  EXPECT_FALSE(group->IsEnabled());
  EXPECT_EQ(rig.host.AddedItemCount(u"D.A"), 0u);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  ASSERT_TRUE(rig.host.WriteTag(u"_Tablogger.Toggle._Enabled", value));
  EXPECT_TRUE(group->IsEnabled());
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Toggle._Enabled"), 1);
  EXPECT_EQ(rig.host.AddedItemCount(u"D.A"), 1u);
  ASSERT_TRUE(rig.host.WriteTag(u"_Tablogger.Toggle._Enabled", value));  // the same value: acknowledged only
  EXPECT_EQ(rig.host.AddedItemCount(u"D.A"), 1u);
  value.boolVal = VARIANT_FALSE;
  ASSERT_TRUE(rig.host.WriteTag(u"_Tablogger.Toggle._Enabled", value));
  EXPECT_FALSE(group->IsEnabled());
  EXPECT_EQ(rig.host.Value(u"_Tablogger.Toggle._Enabled"), 0);
  EXPECT_EQ(rig.host.AddedItemCount(u"D.A"), 0u);
  EXPECT_EQ(rig.host.WriteCompletions(), 3u);
}

TEST_F(SqliteLogGroup, RefusedItemIsReportedAndTheOthersLog) {
  MakeNarrowTable(u"partial");
  rig.host.Refuse(u"D.Gone");
  const auto group =
      rig.Run(MakeGroup(u"Partial", u"lite", u"partial", true, {u"D.Gone", u"D.A"}, AlwaysTrigger(false, true)));
  EXPECT_TRUE(rig.HasMessage(50261, u"D.Gone"));
  rig.host.PushLong(u"D.A", 3);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count(u"partial") == 1; }));
  EXPECT_EQ(Query(u"lite", u"SELECT _NAME FROM partial"), (Rows{{u"D.A"}}));
}

TEST_F(SqliteLogGroup, MissingColumnFailsValidationOnce) {
  MakeNarrowTable(u"validated");
  CConfigLogGroup configuration =
      MakeGroup(u"Validated", u"lite", u"validated", true, {u"D.A"}, AlwaysTrigger(false, true));
  configuration.TableAliases.begin()->second.Value.ColumnHeader = u"NoSuchColumn";
  const auto group = rig.Run(configuration);
  for (int reopen = 0; reopen < 3; ++reopen) {
    rig.PassReopenInterval();
    ASSERT_TRUE(WaitFor([&] { return rig.host.Value(u"_Tablogger.Validated._Error") == 1; }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(rig.MessageCount(u"The configured column name [NoSuchColumn] could not be found"), 1u);
}

// A write that fails for a full disk closes the table; once the disk has room again, the
// group's next reopen finds a clean connection and logs the value that came meanwhile.
TEST_F(SqliteLogGroup, GroupOnAFullDiskLogsAgainOnceTheDiskHasRoom) {
  SmallDisk disk(512 * 1024, DataSources::SmallDiskFolder());
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  MakeNarrowTable(u"full", u"lite_small");
  const auto group = rig.Run(MakeGroup(u"Full", u"lite_small", u"full", true, {u"D.A"}, AlwaysTrigger(true, false)));
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return group->IsTriggered(); }));
  rig.host.PushLong(u"D.A", 1);
  ASSERT_TRUE(WaitFor([&] { return Count(u"full", u"lite_small") == 1; }));
  disk.Fill();
  for (LONG value = 2; value < 200 && !rig.HasMessage(50006, u"Full"); ++value) {
    rig.host.PushLong(u"D.A", value);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(WaitFor([&] { return rig.HasMessage(50006, u"Full"); })) << "the disk never filled";
  disk.Free();
  rig.host.PushLong(u"D.A", 1000);
  rig.PassReopenInterval();
  EXPECT_TRUE(WaitFor([&] {
    return Query(u"lite_small", u"SELECT COUNT(*) FROM full WHERE _VALUE = '1000'") == Rows{{u"1"}};
  })) << "the group did not log again";
}

}  // namespace
}  // namespace nx::tablogger::test
