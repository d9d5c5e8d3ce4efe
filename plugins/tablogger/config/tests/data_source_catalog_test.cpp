// Table and column catalogues of real data sources: a private PostgreSQL 15 through psqlODBC
// and a SQLite file through sqliteodbc, each with a table that holds a timestamp column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugins/tablogger/config/data_source_kinds.h"
#include "tests/support/odbc_ini_fixture.h"

// The SQLite driver reads its data source settings through an ini library it loads and
// unloads itself, and leaves that library's allocations behind; the full stacks name the
// driver, so its leaks can be told from ours.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\n"; }

namespace nx::tablogger {
namespace {

const std::string kLongName = "sqlite_data_source_with_a_name_longer_than_thirty_two_characters";

class DataSourceCatalog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new test::PostgresServer;
    folder = new TempFolder;
    const std::string root = folder->Os("").string();
    if (server->Started())
      server->Query(
          "create table readings(id serial primary key, name varchar(32), \"value\" double precision, stamp "
          "timestamp, blob bytea)");
    test::UseOdbcIni(*folder,
                     server->DataSourceSection("nexpg") + "[nexlite]\nDriver=SQLite3\nDatabase=" + root +
                         "/nex.sqlite\n[" + kLongName + "]\nDriver=SQLite3\nDatabase=" + root + "/nex.sqlite\n",
                     "");
    std::system(("sqlite3 '" + root +
                 "/nex.sqlite' 'create table samples(name varchar(40), stamp timestamp, raw varbinary);"
                 "create table only_binary(raw longvarbinary, other varbinary);"
                 "create table log_1(kept int); create table logx1(other int)'")
                    .c_str());
    started = server->Started();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
    delete folder;
    folder = nullptr;
  }
  static test::PostgresServer* server;
  static TempFolder* folder;
  static bool started;
};
test::PostgresServer* DataSourceCatalog::server = nullptr;
TempFolder* DataSourceCatalog::folder = nullptr;
bool DataSourceCatalog::started = false;

TEST_F(DataSourceCatalog, KindsOfTheDataSources) {
  EXPECT_EQ(GetDbmsKind(u"nexpg"), DBMS_POSTGRESQL);
  EXPECT_EQ(GetDbmsKind(u"nexlite"), DBMS_UNKNOWN);
}

TEST_F(DataSourceCatalog, TablesAndColumnsWithTheirTimestampType) {
  ASSERT_TRUE(started) << "PostgreSQL did not start";
  struct Case {
    const WCHAR* dataSource;
    const WCHAR* table;
    std::vector<CString> columns;
  };
  const Case cases[] = {{u"nexpg", u"readings", {u"id", u"name", u"value", u"stamp"}},
                        {u"nexlite", u"samples", {u"name", u"stamp"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(paths::ToOs(c.dataSource));
    const DataSourceLogin login{c.dataSource, u"postgres", u"", 5};
    std::vector<CString> tables;
    CString error;
    ASSERT_TRUE(GetTableNames(login, tables, error)) << paths::ToOs(static_cast<const WCHAR*>(error));
    EXPECT_NE(std::find(tables.begin(), tables.end(), CString(c.table)), tables.end());

    std::vector<CString> names;
    std::vector<int16_t> types, lengths;
    ASSERT_TRUE(GetColumnInfo(login, c.table, names, types, lengths, error))
        << paths::ToOs(static_cast<const WCHAR*>(error));
    EXPECT_EQ(names, c.columns);  // binary columns are left out
    const auto stamp = std::find(names.begin(), names.end(), CString(u"stamp")) - names.begin();
    EXPECT_EQ(types[static_cast<size_t>(stamp)], kSqlTimestamp);
    EXPECT_TRUE(error.IsEmpty());
  }
}

TEST_F(DataSourceCatalog, ColumnsOfTablesThatOnlyMatchTheNameAsAPatternAreLeftOut) {
  std::vector<CString> names;
  std::vector<int16_t> types, lengths;
  CString error;
  ASSERT_TRUE(GetColumnInfo({u"nexlite", u"", u"", 5}, u"log_1", names, types, lengths, error));
  EXPECT_EQ(names, std::vector<CString>{u"kept"});
}

TEST_F(DataSourceCatalog, TableOfBinaryColumnsOnlyHasNoColumns) {
  std::vector<CString> names{u"stale"};
  std::vector<int16_t> types, lengths;
  CString error;
  EXPECT_FALSE(GetColumnInfo({u"nexlite", u"", u"", 5}, u"only_binary", names, types, lengths, error));
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(error, CString(u"Unable to retrieve column names because the table does not exist"));
}

// unixODBC connects to data sources of at most 32 characters; a longer name is kept whole
// and refused with the driver manager's reason, never cut to another data source's name.
TEST_F(DataSourceCatalog, LongDataSourceNameIsListedWholeAndRefusedWithAReason) {
  const CString longName(paths::FromOs(kLongName).c_str());
  std::vector<CString> names;
  ASSERT_TRUE(EnumDataSourceNames(names));
  EXPECT_NE(std::find(names.begin(), names.end(), longName), names.end());
  std::vector<CString> tables;
  CString error;
  EXPECT_FALSE(GetTableNames({longName, u"", u"", 5}, tables, error));
  EXPECT_EQ(error.Find(u"Get table names error "), 0);
  EXPECT_NE(error.Find(u"Invalid string or buffer length"), -1);
}

TEST_F(DataSourceCatalog, RefusedLoginGivesTheDriverText) {
  ASSERT_TRUE(started);
  std::vector<CString> tables;
  CString error;
  EXPECT_FALSE(GetTableNames({u"nexpg", u"nobody", u"", 5}, tables, error));
  EXPECT_EQ(error.Find(u"Get table names error "), 0);
  EXPECT_EQ(error.Find(u'\n'), -1);
}

}  // namespace
}  // namespace nx::tablogger
