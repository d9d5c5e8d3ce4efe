// The layer against SQLite's and PostgreSQL's ODBC drivers: connecting, statements with
// parameters of every kind, transactions, the driver's answers and its failures, and
// recordsets read whole or on demand and written back.
#include "common/odbc/connection.h"

#include <gtest/gtest.h>

#include <chrono>

#include "common/odbc/recordset.h"
#include "common/odbc/statement.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/odbc_rows.h"
#include "tests/support/small_disk.h"

// The SQLite driver reads its data source settings through an ini library it loads and
// unloads itself, and leaves that library's allocations behind; psqlODBC leaves behind a
// block of the column information it gathers when it describes some results.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\nleak:psqlodbcw.so\n"; }

namespace nx::odbc {
namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The data sources of every test: SQLite, the private PostgreSQL, and a PostgreSQL address
// that never answers.
class DataSources : public ::testing::Environment {
 public:
  void SetUp() override {
    server = std::make_unique<test::PostgresServer>();
    folder = std::make_unique<TempFolder>();
    test::UseOdbcIni(*folder,
                     server->DataSourceSection("nexpg") +
                         "[nexlite]\nDriver=SQLite3\nDatabase=" + folder->Os("nex.sqlite").string() +
                         "\n[deadpg]\nDriver=PostgreSQL Unicode\nServername=192.0.2.1\nPort=5432\nDatabase=x\n",
                     "");
  }
  void TearDown() override {
    server.reset();
    folder.reset();
  }
  static std::unique_ptr<test::PostgresServer> server;
  static std::unique_ptr<TempFolder> folder;
};
std::unique_ptr<test::PostgresServer> DataSources::server;
std::unique_ptr<TempFolder> DataSources::folder;
const auto* const kDataSources = ::testing::AddGlobalTestEnvironment(new DataSources);

class OdbcDrivers : public ::testing::TestWithParam<const char16_t*> {
 protected:
  void SetUp() override {
    const auto& server = DataSources::server;
    if (std::u16string(GetParam()) == u"nexpg") {
      ASSERT_TRUE(server->Started());
    }
    ASSERT_TRUE(connection.Open({GetParam(), u"postgres", u"", 5})) << Narrow(connection.LastError());
    connection.Execute(u"DROP TABLE samples");
    ASSERT_TRUE(connection.Execute(
        u"CREATE TABLE samples (name VARCHAR(32), count INTEGER, level DOUBLE PRECISION, flag SMALLINT, stamp "
        u"TIMESTAMP)"))
        << Narrow(connection.LastError());
  }
  test::OdbcRows Rows(const std::u16string& query) { return test::QueryRows(connection, query); }
  Connection connection;
};

TEST_P(OdbcDrivers, PreparedInsertTakesEveryKindOfParameter) {
  Statement insert(connection);
  ASSERT_TRUE(insert.Prepare(u"INSERT INTO samples (name, count, level, flag, stamp) VALUES (?, ?, ?, ?, ?)"));
  ASSERT_TRUE(insert.Execute({Parameter::OfText(u"Tank 1 ü"), Parameter::OfInteger(-42), Parameter::OfDouble(2.5),
                              Parameter::OfBit(true), Parameter::OfTimestamp({2026, 12, 18, 4, 5, 6, 789'000'000})}))
      << Narrow(insert.LastError());
  ASSERT_TRUE(insert.Execute({Parameter::OfText(u""), Parameter(), Parameter(), Parameter::OfBit(false), Parameter()}))
      << Narrow(insert.LastError());
  const auto rows = Rows(u"SELECT name, count, level, flag, stamp FROM samples ORDER BY name DESC");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], u"Tank 1 ü");
  EXPECT_EQ(rows[0][1], u"-42");
  EXPECT_EQ(rows[0][2].substr(0, 3), u"2.5");
  EXPECT_EQ(rows[0][3], u"1");
  EXPECT_EQ(rows[0][4].substr(0, 23), u"2026-12-18 04:05:06.789");
  EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"", u"NULL", u"NULL", u"0", u"NULL"}));
}

TEST_P(OdbcDrivers, CommitKeepsRowsAndRollbackDropsThem) {
  ASSERT_TRUE(connection.SupportsTransactions());
  for (const bool commit : {true, false}) {
    ASSERT_TRUE(connection.BeginTransaction());
    Statement insert(connection);
    ASSERT_TRUE(insert.Prepare(u"INSERT INTO samples (name) VALUES (?)"));
    EXPECT_TRUE(insert.Execute({Parameter::OfText(commit ? u"kept" : u"dropped")}));
    EXPECT_TRUE(connection.EndTransaction(commit)) << Narrow(connection.LastError());
  }
  EXPECT_EQ(Rows(u"SELECT name FROM samples"), (test::OdbcRows{{u"kept"}}));
}

TEST_P(OdbcDrivers, FailuresCarryTheDriversMessage) {
  EXPECT_FALSE(connection.Execute(u"INSERT INTO no_such_table VALUES (1)"));
  EXPECT_FALSE(connection.LastError().empty());
  EXPECT_EQ(connection.LastError().find(u'\n'), std::u16string::npos);
  Statement statement(connection);
  EXPECT_FALSE(statement.ExecuteDirect(u"SELECT nothing FROM nowhere"));
  EXPECT_NE(statement.LastError(), u"");
  EXPECT_FALSE(connection.IsReadOnly());
  EXPECT_EQ(connection.IdentifierQuote(), u"\"");
}

// A writer that finds the table locked by another connection's open transaction gives up
// within its query time-out. (SQLite's driver waits for locks by its data source's own
// "Timeout" setting instead, whatever the statement's time-out.)
TEST(OdbcConnection, BlockedWriterGivesUpWithinTheQueryTimeout) {
  ASSERT_TRUE(DataSources::server->Started());
  Connection holder;
  Connection connection;
  ASSERT_TRUE(holder.Open({u"nexpg", u"postgres", u"", 5}));
  ASSERT_TRUE(connection.Open({u"nexpg", u"postgres", u"", 5}));
  ASSERT_TRUE(holder.Execute(u"CREATE TABLE IF NOT EXISTS locked (name VARCHAR(8))"));
  ASSERT_TRUE(holder.BeginTransaction());
  ASSERT_TRUE(holder.Execute(u"LOCK TABLE locked IN EXCLUSIVE MODE"));
  connection.SetQueryTimeout(1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(connection.Execute(u"INSERT INTO locked (name) VALUES ('blocked')"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_TRUE(holder.EndTransaction(false));
}

// A commit that fails for a full disk leaves SQLite's connection in a transaction that the
// driver will not disconnect from: the close rolls it back and frees the handle, so that
// the connection opens again and writes once the disk has room.
TEST(OdbcConnection, ConnectionClosedOnAFullDiskOpensAgainOnceTheDiskHasRoom) {
  const TempFolder folder;
  SmallDisk disk(512 * 1024, folder.Os(""));
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const std::u16string connect = u"Driver=SQLite3;Database=" + nx::paths::FromOs(disk.Os("full.sqlite").string());
  Connection connection;
  ASSERT_TRUE(connection.Open(connect, 5)) << Narrow(connection.LastError());
  ASSERT_TRUE(connection.Execute(u"CREATE TABLE lines (text VARCHAR(250))"));
  disk.Fill();
  ASSERT_TRUE(connection.BeginTransaction());
  const std::u16string insert = u"INSERT INTO lines VALUES ('" + std::u16string(250, u'x') + u"')";
  bool failed = false;
  for (int row = 0; row < 20000 && !failed; ++row) failed = !connection.Execute(insert);
  failed = !connection.EndTransaction(true) || failed;
  ASSERT_TRUE(failed) << "the disk never filled";
  connection.Close();
  disk.Free();
  ASSERT_TRUE(connection.Open(connect, 5)) << Narrow(connection.LastError());
  EXPECT_TRUE(connection.Execute(u"INSERT INTO lines VALUES ('after')")) << Narrow(connection.LastError());
  EXPECT_EQ(test::QueryRows(connection, u"SELECT text FROM lines WHERE text = 'after'"), (test::OdbcRows{{u"after"}}));
}

// A table without a key names a record by its values: a write to one of several records
// that hold the same values is refused and changes none of them.
TEST_P(OdbcDrivers, WriteToRecordsThatLookAlikeChangesNothing) {
  for (const Recordset::Reading reading : {Recordset::Reading::kWhole, Recordset::Reading::kOnDemand}) {
    connection.Execute(u"DROP TABLE alike");
    ASSERT_TRUE(connection.Execute(u"CREATE TABLE alike (label VARCHAR(8), count INTEGER)"));
    ASSERT_TRUE(connection.Execute(u"INSERT INTO alike VALUES ('a', 1), ('a', 1), ('b', 2)"));
    Recordset rows(connection, reading);
    ASSERT_TRUE(rows.Open(u"SELECT * FROM alike")) << Narrow(rows.LastError());
    rows.SetUpdateTable({u"alike", u"alike", u"\""});
    ASSERT_TRUE(rows.HasRow(0));
    EXPECT_FALSE(rows.Update(0, 1, u"7"));
    EXPECT_NE(rows.LastError().find(u"The write would change 2 records"), std::u16string::npos)
        << Narrow(rows.LastError());
    EXPECT_EQ(Rows(u"SELECT label, count FROM alike ORDER BY label"),
              (test::OdbcRows{{u"a", u"1"}, {u"a", u"1"}, {u"b", u"2"}}));
    EXPECT_EQ(rows.Text(0, 1), u"1");
    ASSERT_TRUE(rows.HasRow(2));
    EXPECT_TRUE(rows.Update(2, 1, u"9")) << Narrow(rows.LastError());
    EXPECT_EQ(rows.Text(2, 1), u"9");
    EXPECT_EQ(Rows(u"SELECT label, count FROM alike ORDER BY label, count"),
              (test::OdbcRows{{u"a", u"1"}, {u"a", u"1"}, {u"b", u"9"}}));
    EXPECT_TRUE(connection.Execute(u"DELETE FROM alike WHERE label = 'b'"));
    EXPECT_FALSE(rows.Update(2, 1, u"10"));
    EXPECT_EQ(rows.LastError(), u"The record is no longer in the table");
  }
}

// Rows addressed by position come in the order of the table's key, and keep it when one is
// written (PostgreSQL returns an updated row last otherwise).
TEST_P(OdbcDrivers, KeyOrderKeepsRowsInPlaceAcrossWrites) {
  connection.Execute(u"DROP TABLE keyed");
  ASSERT_TRUE(connection.Execute(u"CREATE TABLE keyed (k VARCHAR(8) PRIMARY KEY, level INTEGER)"));
  ASSERT_TRUE(connection.Execute(u"INSERT INTO keyed VALUES ('20', 2), ('10', 1), ('30', 3)"));
  EXPECT_EQ(KeyOrder(connection, u"keyed", u"\""), u" ORDER BY \"k\"");
  EXPECT_EQ(KeyOrder(connection, u"samples", u"\""), u"");  // no key: no order
  Recordset rows(connection, Recordset::Reading::kOnDemand);
  ASSERT_TRUE(rows.Open(u"SELECT * FROM keyed" + KeyOrder(connection, u"keyed", u"\"")));
  rows.SetUpdateTable({u"keyed", u"keyed", u"\""});
  ASSERT_TRUE(rows.HasRow(0));
  EXPECT_EQ(rows.Text(0, 0), u"10");
  EXPECT_TRUE(rows.Update(0, 1, u"5")) << Narrow(rows.LastError());
  ASSERT_TRUE(rows.Requery());
  ASSERT_TRUE(rows.HasRow(0));
  EXPECT_EQ(rows.Text(0, 0), u"10");
  EXPECT_EQ(rows.Text(0, 1), u"5");
}

// Rows read on demand are the rows read whole: any row in any order, the count, the end.
TEST_P(OdbcDrivers, RowsOnDemandAreTheRowsReadWhole) {
  Statement insert(connection);
  ASSERT_TRUE(insert.Prepare(u"INSERT INTO samples (name, count) VALUES (?, ?)"));
  ASSERT_TRUE(connection.BeginTransaction());
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(insert.Execute({Parameter::OfText(u"row"), Parameter::OfInteger(i)}));
  }
  ASSERT_TRUE(connection.EndTransaction(true));
  const std::u16string sql = u"SELECT name, count FROM samples ORDER BY count";
  Recordset whole(connection);
  Recordset onDemand(connection, Recordset::Reading::kOnDemand);
  ASSERT_TRUE(whole.Open(sql));
  ASSERT_TRUE(onDemand.Open(sql));
  EXPECT_EQ(whole.RowCount(), 50u);
  ASSERT_TRUE(onDemand.ReadRows({40, 2, 7}));
  for (const size_t row : {40u, 3u, 49u, 0u, 40u}) {  // back to rows the cursor has passed, and read ones
    ASSERT_TRUE(onDemand.HasRow(row)) << row;
    EXPECT_EQ(onDemand.Text(row, 1), whole.Text(row, 1));
  }
  EXPECT_FALSE(onDemand.HasRow(50));
  EXPECT_TRUE(onDemand.LastError().empty());
  size_t count = 0;
  ASSERT_TRUE(onDemand.CountRows(count));
  EXPECT_EQ(count, 50u);
  ASSERT_TRUE(onDemand.HasRow(1));
  EXPECT_EQ(onDemand.Text(1, 1), u"1");
  // A requery for a few rows still gives any row, and the count, when they are asked for.
  ASSERT_TRUE(onDemand.Requery(3));
  ASSERT_TRUE(onDemand.HasRow(2));
  ASSERT_TRUE(onDemand.HasRow(30));
  EXPECT_EQ(onDemand.Text(30, 1), u"30");
  ASSERT_TRUE(onDemand.Requery(3));
  ASSERT_TRUE(onDemand.CountRows(count));
  EXPECT_EQ(count, 50u);
  ASSERT_TRUE(onDemand.Requery(50));  // as many as there are: the end is the result's end
  EXPECT_FALSE(onDemand.HasRow(50));
  ASSERT_TRUE(onDemand.CountRows(count));
  EXPECT_EQ(count, 50u);
  // A requery reads the rows anew.
  ASSERT_TRUE(connection.Execute(u"DELETE FROM samples WHERE count >= 10"));
  ASSERT_TRUE(onDemand.Requery());
  EXPECT_FALSE(onDemand.HasRow(40));
  ASSERT_TRUE(onDemand.CountRows(count));
  EXPECT_EQ(count, 10u);
  ASSERT_TRUE(onDemand.HasRow(1));
  // A failed requery keeps what it read.
  ASSERT_TRUE(connection.Execute(u"DROP TABLE samples"));
  EXPECT_FALSE(onDemand.Requery());
  EXPECT_EQ(onDemand.KnownRowCount(), 10u);
  EXPECT_TRUE(onDemand.HasRow(1));
  EXPECT_FALSE(onDemand.HasRow(5));
  EXPECT_FALSE(onDemand.LastError().empty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, OdbcDrivers, ::testing::Values(u"nexlite", u"nexpg"),
                         [](const auto& info) { return Narrow(info.param); });

TEST(OdbcConnection, UnreachableServerFailsWithinTheLoginTimeout) {
  Connection connection;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(connection.Open({u"deadpg", u"postgres", u"", 2}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(connection.LastError().empty());
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_FALSE(connection.BeginTransaction());
}

// Each failure names its SQLSTATE, whether the connection or a statement reports it; a
// later failure replaces the state of an earlier one.
TEST(OdbcConnection, FailuresCarryTheirSqlState) {
  ASSERT_TRUE(DataSources::server->Started());
  Connection connection;
  ASSERT_TRUE(connection.Open({u"nexpg", u"postgres", u"", 5}));
  connection.Execute(u"DROP TABLE checked");
  ASSERT_TRUE(connection.Execute(u"CREATE TABLE checked (level INTEGER CHECK (level >= 0))"));
  struct Case {
    const char16_t* sql;
    const char16_t* state;
  };
  const Case kCases[] = {
      {u"CREATE TABLE checked (level INTEGER)", u"42P07"},
      {u"INSERT INTO checked VALUES (-1)", u"23514"},
      {u"SELECT * FROM no_such_table", u"42P01"},
      {u"SELEKT 1", u"42601"},
  };
  for (const auto& c : kCases) {
    EXPECT_FALSE(connection.Execute(c.sql)) << Narrow(c.sql);
    EXPECT_EQ(connection.LastState(), c.state) << Narrow(c.sql) << ": " << Narrow(connection.LastError());
    Statement statement(connection);
    EXPECT_FALSE(statement.ExecuteDirect(c.sql));
    EXPECT_EQ(statement.LastState(), c.state) << Narrow(c.sql);
  }
  Statement prepared(connection);
  ASSERT_TRUE(prepared.Prepare(u"INSERT INTO checked VALUES (?)"));
  EXPECT_FALSE(prepared.Execute({Parameter::OfInteger(-5)}));
  EXPECT_EQ(prepared.LastState(), u"23514");

  Connection dead;
  EXPECT_FALSE(dead.Open({u"deadpg", u"postgres", u"", 1}));
  EXPECT_EQ(dead.LastState().substr(0, 2), u"08") << Narrow(dead.LastState());
}

TEST(OdbcConnection, PasswordWithConnectStringSyntaxIsOnlyAPassword) {
  ASSERT_TRUE(DataSources::server->Started());
  Connection connection;
  EXPECT_TRUE(connection.Open({u"nexpg", u"postgres", u"x};Port={1;Database=other", 5}))
      << Narrow(connection.LastError());
  EXPECT_TRUE(connection.Execute(u"SELECT 1"));
}

}  // namespace
}  // namespace nx::odbc
