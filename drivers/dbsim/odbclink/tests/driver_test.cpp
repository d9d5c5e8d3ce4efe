// The driver module in the driver test host against SQLite's ODBC driver and a private
// PostgreSQL through psqlODBC: fixed tables and queries read and written, the messages
// logged once, the trigger column last, hostile names and queries refused before any SQL,
// and a server restart survived.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "common/odbc/connection.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbclink/tests/data_sources_environment.h"
#include "drivers/dbsim/odbclink/tests/ole_dates.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/bstr.h"
#include "tests/support/odbc_rows.h"
#include "tests/support/wait_until.h"

// The SQLite driver leaves allocations of the ini library it loads behind.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
// LeakSanitizer applies a suppression when a frame of the allocation stack lies in the named
// library. The slow unwinder chosen above can walk through code built without frame pointers, so
// those frames are found.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\n"; }

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::driver_test::WriteCompletion;
using namespace std::chrono_literals;

// Joining u"" to the macro makes the whole literal UTF-16. ODBCLINK_PATH must therefore expand to
// a plain string literal, not to a bare path.
constexpr const WCHAR* kModulePath = u"" ODBCLINK_PATH;

// Each UTF-16 unit is cut to one char, so the result is right for ASCII text alone. Tests use it
// for messages and for the column names they put into server queries.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

using DataSources = nx::odbclink::test::DataSourcesEnvironment;
// Registered during static initialisation, so the data sources exist before the first test of any
// fixture runs. GoogleTest owns the environment and deletes it, so nothing here may free the
// pointer.
const auto* const kDataSources = ::testing::AddGlobalTestEnvironment(new DataSources);

using nx::odbc_common::test::OleDate;

// The driver loaded with one channel on a data source; the host's tick runs on its own, as
// the server's timer would.
class OdbcDriver : public ::testing::Test {
 protected:
  // The ticker starts after the host has started, because its loop uses host_ from its first turn.
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(kModulePath);
    ASSERT_TRUE(host_->Start());
    // No other code here advances the host's tick, so scans go on while the test's own thread
    // blocks in a wait. Each turn moves the tick by 10 and then sleeps 2 ms.
    ticker_ = std::thread([this] {
      while (!stop_.load()) {
        host_->Tick().Advance(10);
        std::this_thread::sleep_for(2ms);
      }
    });
  }
  void TearDown() override {
    // The order matters: the ticker uses host_, so it is stopped and joined before the host is
    // destroyed, and the log is printed while the host that holds it still exists.
    stop_.store(true);
    ticker_.join();
    if (HasFailure()) {
      for (const LogLine& line : host_->Log().Events()) std::cout << "log: " << Narrow(line.text) << "\n";
    }
    host_.reset();
  }

  // Runs one statement on a connection of its own, apart from the driver's, and drops the
  // connection on return. A failed ASSERT leaves this helper but not the calling test, which goes
  // on with the failure recorded.
  void Sql(const std::u16string& dataSource, const std::u16string& sql) {
    nx::odbc::Connection connection;
    ASSERT_TRUE(connection.Open({dataSource, u"postgres", u"", 5})) << Narrow(connection.LastError());
    ASSERT_TRUE(connection.Execute(sql)) << Narrow(sql) << ": " << Narrow(connection.LastError());
  }
  // Reading over a separate connection shows what the driver has committed, not what it may merely
  // hold in an open transaction or in memory. EXPECT is used because ASSERT cannot stand in a
  // function that returns a value.
  nx::test::OdbcRows Rows(const std::u16string& dataSource, const std::u16string& sql) {
    nx::odbc::Connection connection;
    EXPECT_TRUE(connection.Open({dataSource, u"postgres", u"", 5}));
    return nx::test::QueryRows(connection, sql);
  }

  // Adds the channel without starting it, so a test can still add devices before it calls
  // StartChannel. The cast relies on the loaded module having made the channel's properties as
  // COdbcChannelProp.
  FakeChannel& Channel(const WCHAR* dataSource, const WCHAR* name = u"Channel1") {
    FakeChannel& channel = host_->AddChannel(name);
    auto* prop = static_cast<nx::odbc_common::COdbcChannelProp*>(channel.CustomProp());
    prop->SetDataSource(dataSource);
    prop->SetUserName(u"postgres");
    return channel;
  }
  // The device is named Device1 whatever the channel holds, so a test that needs a second one on
  // the same channel adds it with AddDevice and Settings. The last text argument is a query for
  // kQuery and a table name for the other methods.
  FakeDevice& Device(FakeChannel& channel, int method, const WCHAR* tableOrQuery, const WCHAR* model = u"Generic") {
    FakeDevice& device = channel.AddDevice(u"Device1", model, 0);
    auto* prop = static_cast<nx::odbc_common::COdbcDeviceProp*>(device.CustomProp());
    prop->SetAccessMethod(method);
    prop->SetWriteAccess(true);
    prop->SetQueryInterval(100);
    if (method == nx::odbc_common::kQuery) {
      prop->SetQuery(tableOrQuery);
    } else {
      prop->SetTable(tableOrQuery);
    }
    return device;
  }
  // The cast is unchecked: it holds for devices made on a channel of this driver, whose properties
  // are COdbcDeviceProp.
  static nx::odbc_common::COdbcDeviceProp& Settings(FakeDevice& device) {
    return *static_cast<nx::odbc_common::COdbcDeviceProp*>(device.CustomProp());
  }
  // The address doubles as the tag's name. Scanning starts at once, so reports may already be
  // arriving when this returns. A test that expects the address to be refused must call AddTag
  // itself, since this helper counts a refusal as a failure.
  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    EXPECT_TRUE(host_->AddTag(tag)) << Narrow(address);
    host_->StartScan(tag);
    return tag;
  }
  // The next report of the tag.
  static TagReport Next(FakeTag& tag) {
    // The count is taken before the wait, so reports that have already come are passed over: with
    // three seen, the wait is for a fourth and reports[3] is returned. A time-out records a
    // failure and gives a default report, which keeps the index in range.
    const std::size_t seen = tag.reports.Count();
    EXPECT_TRUE(tag.reports.WaitForCount(seen + 1, 10s));
    const auto reports = tag.reports.Events();
    return reports.size() > seen ? reports[seen] : TagReport{};
  }
  // Waits for a good report of that value.
  static bool Reads(FakeTag& tag, double value) {
    // The comparison is exact, so tests choose values that convert without rounding differences.
    // Text is compared by its number: a string column holding '42' matches 42.
    return tag.reports.WaitFor([&](const TagReport& report) { return report.good && report.number == value; }, 10s);
  }
  // Writes the value and frees it.
  bool Write(FakeTag& tag, VARIANT value, DWORD handle = 7) {
    // Counted before the write is issued, because the completion may arrive before WriteValue
    // returns and would then be taken for an old one.
    const std::size_t seen = tag.writes.Count();
    // This expects the request to be taken, even for writes that must fail. The outcome comes
    // later in the completion, so a false result from Write means a write that completed as
    // refused; a completion that does not come is a test failure by itself.
    EXPECT_TRUE(host_->WriteValue(tag, value, handle));
    VariantClear(&value);
    EXPECT_TRUE(tag.writes.WaitForCount(seen + 1, 10s));
    const auto writes = tag.writes.Events();
    return writes.size() > seen && writes[seen].result != 0;
  }
  std::size_t Logged(const std::u16string& start) const {
    // Searching backwards from position 0 can match at position 0 alone, which makes this a
    // starts-with test. Messages can thus be given up to the point where an ODBC driver's own
    // wording begins.
    return host_->Log().CountIf([&](const LogLine& line) { return line.text.rfind(start, 0) == 0; });
  }
  bool WaitLogged(const std::u16string& start, std::size_t times = 1) const {
    // Waits for at least that many messages and would accept more. Tests that forbid repeats add
    // an exact check with Logged.
    return nx::test::WaitUntil([&] { return Logged(start) >= times; }, 10s);
  }
  // The value goes out as VT_R8 whatever the tag's type, so writes to LONG and BOOLEAN tags
  // through this helper also exercise the conversion to the column's type.
  static VARIANT Number(double value) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_R8;
    variant.dblVal = value;
    return variant;
  }

  // Keeps the entries of the tags generated on the channel, as the server receives them.
  void CollectGenerated(FakeChannel& channel) {
    // Set this before generation is requested. The lock guards generated_ because the callback
    // need not run on the test's thread, and entries of several devices are appended one after
    // another in the order they are delivered.
    channel.onAddTags = [this](CTagDatabaseContainer* container) {
      std::lock_guard lock(generatedLock_);
      for (int i = 0; i < container->GetCount(); ++i) container->GetTag(i, generated_.emplace_back());
    };
  }
  // Returns a copy made under the lock, so a test can go through it while later entries are still
  // being added.
  std::vector<GeneratedTagEntry> Generated() {
    std::lock_guard lock(generatedLock_);
    return generated_;
  }

  // Makes the table anew ("name (columns)") with the rows.
  void MakeTable(const WCHAR* dataSource, const std::u16string& definition, const std::u16string& rows) {
    // The name ends at the first blank: "alike (label VARCHAR(8), level INTEGER)" gives "alike". A
    // blank must follow the name, or part of the column list would end up in the DROP and INSERT
    // statements.
    const std::u16string name = definition.substr(0, definition.find(u' '));
    // The data source outlives a single test, so a table left by an earlier one is dropped first
    // and the rows are exactly those given.
    Sql(dataSource, u"DROP TABLE IF EXISTS " + name);
    Sql(dataSource, u"CREATE TABLE " + definition);
    Sql(dataSource, u"INSERT INTO " + name + u" VALUES " + rows);
  }

  // A dynamic table without a key, two of whose records look alike: a write to one of
  // them is refused with the reason and changes neither; a write to a record that no other
  // looks like lands in that record only.
  void WritesChangeTheCurrentRecordOnly(const WCHAR* dataSource) {
    // The two ('a', 1) rows cannot be told apart by any column, so an UPDATE that finds its record
    // by the old values would hit both. The row ('b', 2) is the unambiguous one.
    MakeTable(dataSource, u"alike (label VARCHAR(8), level INTEGER)", u"('a', 1), ('a', 1), ('b', 2)");
    FakeChannel& channel = Channel(dataSource);
    FakeDevice& device = Device(channel, nx::odbc_common::kDynamicTable, u"alike");
    host_->StartChannel(channel);
    FakeTag& level = Tag(device, u"alike.level", DATATYPE_LONG);
    FakeTag& move = Tag(device, u"<INTERNALTAG VAR=Move />", DATATYPE_LONG);
    EXPECT_TRUE(Reads(level, 1));
    // The current record is the first ('a', 1). The refusal must be complete: the rows read back
    // below still hold both records with level 1, not one or two sevens.
    EXPECT_FALSE(Write(level, Number(7)));
    EXPECT_TRUE(WaitLogged(
        u"Unable to write database value '7' for tag 'alike.level' on device 'Device1' (Reason: 'The write would "
        u"change 2 records"));
    EXPECT_EQ(Rows(dataSource, u"SELECT label, level FROM alike ORDER BY label, level"),
              (nx::test::OdbcRows{{u"a", u"1"}, {u"a", u"1"}, {u"b", u"2"}}));
    // Move is relative: from record 1, a step of 2 leads to record 3, which is ('b', 2). The next
    // read of 2 confirms the position before the write that must succeed.
    EXPECT_TRUE(Write(move, Number(2)));
    EXPECT_TRUE(Reads(level, 2));
    EXPECT_TRUE(Write(level, Number(9)));
    EXPECT_EQ(Rows(dataSource, u"SELECT label, level FROM alike ORDER BY label, level"),
              (nx::test::OdbcRows{{u"a", u"1"}, {u"a", u"1"}, {u"b", u"9"}}));
  }

  // The records of a table with a key come in the key's order and keep their places when
  // one is written: the current record stays the one written.
  void RecordsKeepTheirPlacesAcrossWrites(const WCHAR* dataSource) {
    // The rows are inserted out of key order, so a first record of 10 shows that the key decides
    // the order and not the insertion. The keys are text and are read through LONG tags as
    // numbers.
    MakeTable(dataSource, u"keyed (k VARCHAR(8) PRIMARY KEY, level INTEGER)", u"('20', 2), ('10', 1), ('30', 3)");
    FakeChannel& channel = Channel(dataSource);
    FakeDevice& dynamic = Device(channel, nx::odbc_common::kDynamicTable, u"keyed");
    // The access method is left at its default, which addresses records by number, as in "keyed
    // [1].k". The same table is thus open in both ways on one channel.
    FakeDevice& fixed = channel.AddDevice(u"Device2", u"Generic", 0);
    Settings(fixed).SetTable(u"keyed");
    Settings(fixed).SetWriteAccess(true);
    Settings(fixed).SetQueryInterval(100);
    host_->StartChannel(channel);
    FakeTag& key = Tag(dynamic, u"keyed.k", DATATYPE_LONG);
    FakeTag& level = Tag(dynamic, u"keyed.level", DATATYPE_LONG);
    FakeTag& firstKey = Tag(fixed, u"keyed [1].k", DATATYPE_LONG);
    FakeTag& firstLevel = Tag(fixed, u"keyed [1].level", DATATYPE_LONG);
    EXPECT_TRUE(Reads(key, 10));
    EXPECT_TRUE(Reads(firstKey, 10));
    // In PostgreSQL an update stores a new row version, so a read without an order could return
    // the written record in another place. The key is checked again after the write for that
    // reason.
    EXPECT_TRUE(Write(level, Number(5)));
    EXPECT_TRUE(Reads(level, 5));
    EXPECT_EQ(Next(key).number, 10);
    // This goes to the same record as the dynamic device's write, so the level of key 10 goes from
    // 1 to 5 to 6 and the other two rows keep their levels.
    EXPECT_TRUE(Write(firstLevel, Number(6)));
    EXPECT_TRUE(Reads(firstLevel, 6));
    EXPECT_EQ(Next(firstKey).number, 10);
    EXPECT_EQ(Rows(dataSource, u"SELECT k, level FROM keyed ORDER BY k"),
              (nx::test::OdbcRows{{u"10", u"6"}, {u"20", u"2"}, {u"30", u"3"}}));
  }

  // Used by the test's thread and by the ticker. It may be reset only after the ticker has been
  // joined.
  std::unique_ptr<DriverHost> host_;
  // Atomic because the test's thread sets it while the ticker reads it.
  std::atomic<bool> stop_{false};
  std::thread ticker_;
  std::mutex generatedLock_;
  std::vector<GeneratedTagEntry> generated_;
};

// Gives each test a fresh orders table of five records, so tests may change or drop it without
// affecting the next one.
class SqliteDriver : public OdbcDriver {
 protected:
  void SetUp() override {
    OdbcDriver::SetUp();
    // Dropped through a connection of the test's own, before the test has added a channel, so no
    // recordset of the driver is open on the table.
    Sql(u"nexlite", u"DROP TABLE IF EXISTS orders");
    Sql(u"nexlite", u"CREATE TABLE orders (id INTEGER PRIMARY KEY, Amount REAL, Placed TEXT, Done INTEGER)");
    // Record i is (i, i*10 + .5, 2004-03-1i, 0): the third is 3, 30.5, 2004-03-13, 0. The amounts
    // tell the tests which record they are reading. The day is built from one digit, so more than
    // nine records would need another scheme.
    for (int i = 1; i <= 5; ++i) {
      Sql(u"nexlite",
          u"INSERT INTO orders VALUES (" + Wide(i) + u", " + Wide(i * 10) + u".5, '2004-03-1" + Wide(i) + u"', 0)");
    }
  }
  static std::u16string Wide(int value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
  }
};

TEST_F(SqliteDriver, FixedTableAddressesAreRewrittenAndRowsRead) {
  FakeChannel& channel = Channel(u"nexlite");
  FakeDevice& device = Device(channel, nx::odbc_common::kFixedTable, u"orders");
  host_->StartChannel(channel);
  // The check rewrites the address in place: blanks inside the brackets and leading zeros go, so
  // "[ 0012 ]" becomes "[12]". It accepts a record number beyond the table's five rows, since
  // whether a record exists is settled on reading.
  CString address(u"orders [ 0012 ].Amount");
  int type = -1;
  // Type and access are in-out arguments. Passing -1 as the type lets the driver choose, and it
  // answers DATATYPE_STRING although the Amount column is REAL.
  int access = -1;
  EXPECT_EQ(host_->Entry().IsAddressValid(&device, address, type, access, false, false), 0);
  EXPECT_EQ(address, CString(u"orders [12].Amount"));
  EXPECT_EQ(type, DATATYPE_STRING);

  FakeTag& last = Tag(device, u"orders [5].Amount", DATATYPE_DOUBLE);
  // Records count from 1 and the table has five, so 6 and 0 are both valid as addresses but lead
  // to no record. They report bad while record 5 beside them reads well.
  FakeTag& beyond = Tag(device, u"orders [6].Amount", DATATYPE_DOUBLE);
  FakeTag& zero = Tag(device, u"orders [0].Amount", DATATYPE_DOUBLE);
  FakeTag& missingColumn = Tag(device, u"orders [1].Gone", DATATYPE_LONG);
  EXPECT_TRUE(Reads(last, 50.5));
  EXPECT_FALSE(Next(beyond).good);
  EXPECT_FALSE(Next(zero).good);
  EXPECT_TRUE(Reads(missingColumn, 0));  // a column dropped since: empty text, a success
  // A missing record or column is a matter of the single tag. None of the four tags may put the
  // device as a whole into its error state.
  EXPECT_EQ(device.errorStates.CountIf([](bool error) { return error; }), 0u);
}

// Calls the shared data source functions directly, without loading the driver or making a channel.
TEST(DataSourceQuestions, ListAndAccessMethods) {
  std::vector<CString> names;
  ASSERT_TRUE(nx::odbc_common::ListDataSources(names));
  EXPECT_NE(std::find(names.begin(), names.end(), CString(u"nexlite")), names.end());
  // Both start as true so that the checks below prove the call resets them when it fails, instead
  // of leaving them untouched.
  bool tables = true;
  bool procedures = true;
  CString error;
  EXPECT_FALSE(nx::odbc_common::GetAccessMethods({u"", u"", u"", 5}, tables, procedures, error));
  EXPECT_FALSE(tables);
  EXPECT_FALSE(procedures);
  EXPECT_EQ(error, CString(u"DSN is not configured."));
  EXPECT_FALSE(nx::odbc_common::GetAccessMethods({u"nosuchsource", u"", u"", 5}, tables, procedures, error));
  // Just the start is compared, because the reason that follows is worded by the ODBC driver
  // manager.
  EXPECT_EQ(error.Find(u"Unable to retrieve supported access methods (Reason: "), 0);
  // The PostgreSQL checks make no sense without the private server, so the test ends here if it
  // did not start.
  ASSERT_TRUE(DataSources::server->Started());
  EXPECT_TRUE(nx::odbc_common::GetAccessMethods({u"nexpg", u"postgres", u"", 5}, tables, procedures, error));
  EXPECT_TRUE(tables);
  EXPECT_TRUE(procedures);
}

TEST_F(SqliteDriver, SchemaAsThePagesSeeIt) {
  // The user name is empty here although the tag tests give one; the SQLite data source opens
  // either way.
  const nx::odbc::Login login{u"nexlite", u"", u"", 5};
  std::vector<CString> names;
  CString error;
  ASSERT_TRUE(nx::odbc_common::ListTables(login, names, error)) << Narrow(std::u16string(error, error.GetLength()));
  EXPECT_NE(std::find(names.begin(), names.end(), CString(u"orders")), names.end());
  names.clear();
  ASSERT_TRUE(nx::odbc_common::ListColumns(login, u"orders", names, error));
  // The columns must come in the order in which the table defines them, not sorted by name.
  EXPECT_EQ(names, (std::vector<CString>{u"id", u"Amount", u"Placed", u"Done"}));
  long long count = 0;
  EXPECT_TRUE(nx::odbc_common::GetRowCount(login, u"orders", false, count, error));
  EXPECT_EQ(count, 5);
  // The name holds a quote that would end a quoted identifier and let the rest run as SQL. It is
  // refused because of the name itself, and the count at the end of the test shows that the table
  // survived.
  EXPECT_FALSE(nx::odbc_common::GetRowCount(login, u"x\"; DROP TABLE orders; --", false, count, error));
  EXPECT_EQ(error.Find(u"Unable to retrieve table row count (Reason: The name"), 0);
  EXPECT_TRUE(nx::odbc_common::ValidateQuery(login, u"SELECT Amount FROM orders", error));
  // The text begins with SELECT, so looking at the first word would not be enough: the second
  // statement behind the semicolon must be found as well.
  EXPECT_FALSE(nx::odbc_common::ValidateQuery(login, u"SELECT 1; DROP TABLE orders", error));
  EXPECT_EQ(error, CString(u"Only 'SELECT' queries are supported by the ODBC client driver."));
  // Well formed and a single SELECT, yet it names a table that does not exist, so validation has
  // to ask the data source and not just parse the text.
  EXPECT_FALSE(nx::odbc_common::ValidateQuery(login, u"SELECT nothing FROM nowhere", error));
  // Five rows still there after the hostile name and the hostile query: neither DROP TABLE was
  // carried out.
  EXPECT_EQ(Rows(u"nexlite", u"SELECT COUNT(*) FROM orders"), (nx::test::OdbcRows{{u"5"}}));
}

TEST_F(SqliteDriver, ModelsAndOldModelNames) {
  // Model names are matched without regard to case, and an unknown one gives -1, not the index of
  // a default model.
  EXPECT_EQ(host_->Entry().GetModelIndex(u"mysql"), 1);
  EXPECT_EQ(host_->Entry().GetModelIndex(u"Oracle"), -1);
  using NewModelName = const WCHAR* (*)(const WCHAR*);
  // Looked up by its exported name in the loaded module, so the test fails if the export is lost
  // or renamed. The function type above must match the export, as dlsym cannot check it.
  const auto newModelName = reinterpret_cast<NewModelName>(dlsym(host_->Module(), "fn_GetNewModelName"));
  ASSERT_NE(newModelName, nullptr);
  EXPECT_EQ(std::u16string(newModelName(u"")), u"Generic");
  const WCHAR* kept = u"MySQL";
  // Both sides are pointers, so this compares addresses: a name that needs no change is handed
  // back as the very pointer passed in. The empty name above compares text instead.
  EXPECT_EQ(newModelName(kept), kept);
}

// A "MySQL" device names its table bare and reads again after each write.
TEST_F(SqliteDriver, MySqlModelReadsItsWriteInTheSamePass) {
  FakeChannel& channel = Channel(u"nexlite");
  FakeDevice& device = Device(channel, nx::odbc_common::kFixedTable, u"orders", u"MySQL");
  host_->StartChannel(channel);
  FakeTag& tag = Tag(device, u"orders [1].Done", DATATYPE_LONG);
  // Reading 0 first makes sure the recordset is open before the write, so the 5 read afterwards
  // must come from reading again.
  EXPECT_TRUE(Reads(tag, 0));
  EXPECT_TRUE(Write(tag, Number(5)));
  EXPECT_TRUE(Reads(tag, 5));
}

TEST_F(SqliteDriver, LastTagGoneEndsTheDeviceAccessAndANewTagStartsAgain) {
  FakeChannel& channel = Channel(u"nexlite");
  FakeDevice& device = Device(channel, nx::odbc_common::kFixedTable, u"orders");
  host_->StartChannel(channel);
  FakeTag& first = Tag(device, u"orders [3].Amount", DATATYPE_DOUBLE);
  EXPECT_TRUE(Reads(first, 30.5));
  // The scan is ended before the tag is removed. This was the device's one tag, so nothing remains
  // to be read for it.
  host_->StopScan(first);
  EXPECT_TRUE(host_->RemoveTag(first));
  // The record changes while no tag asks for it. The new tag has the same address, so 33.5 proves
  // a fresh read where a remembered result would give 30.5.
  Sql(u"nexlite", u"UPDATE orders SET Amount = 33.5 WHERE id = 3");
  FakeTag& again = Tag(device, u"orders [3].Amount", DATATYPE_DOUBLE);
  EXPECT_TRUE(Reads(again, 33.5));
}

TEST_F(SqliteDriver, MalformedAddressesAreRefusedWithTheMessage) {
  FakeChannel& channel = Channel(u"nexlite");
  FakeDevice& device = Device(channel, nx::odbc_common::kFixedTable, u"orders");
  host_->StartChannel(channel);
  // Three ways to be malformed: a letter in the record number, no number at all, and a name made
  // of several words with a semicolon.
  for (const WCHAR* address : {u"orders [1a].Amount", u"orders [].Amount", u"x; drop table y [1].A"}) {
    // The tag is added directly and not with the fixture's helper, which would count the refusal
    // as a failure and go on to start the scan.
    FakeTag& tag = device.AddTag(address, address, DATATYPE_LONG, 100);
    EXPECT_FALSE(host_->AddTag(tag)) << Narrow(address);
    // Checked without waiting: the message must be in the log by the time AddTag returns, exactly
    // once for each address.
    EXPECT_EQ(Logged(u"Address '" + std::u16string(address) + u"' is not valid on device"), 1u) << Narrow(address);
  }
}

TEST_F(SqliteDriver, EqualAddressesShareOneFetchAndWritesLand) {
  FakeChannel& channel = Channel(u"nexlite");
  FakeDevice& device = Device(channel, nx::odbc_common::kFixedTable, u"orders");
  host_->StartChannel(channel);
  FakeTag& first = Tag(device, u"orders [2].Amount", DATATYPE_DOUBLE);
  // Differs from the first address in the case of the letters alone, so both tags stand for the
  // same cell of record 2.
  FakeTag& second = Tag(device, u"ORDERS [2].amount", DATATYPE_DOUBLE);
  EXPECT_TRUE(Reads(first, 20.5));
  EXPECT_TRUE(Reads(second, 20.5));
  EXPECT_TRUE(Write(first, Number(77.25)));
  EXPECT_EQ(Rows(u"nexlite", u"SELECT Amount FROM orders WHERE id = 2"), (nx::test::OdbcRows{{u"77.25"}}));
  // The write went through the first tag; the second must show it too, since both refer to one
  // cell.
  EXPECT_TRUE(Reads(second, 77.25));
  // Record 9 does not exist, so the write has no row to go to. It must complete as failed with a
  // message, not succeed with nothing changed.
  EXPECT_FALSE(Write(Tag(device, u"orders [9].Amount", DATATYPE_DOUBLE), Number(1)));
  EXPECT_TRUE(WaitLogged(u"Unable to write to address 'orders [9].Amount'"));
}

TEST_F(SqliteDriver, DateColumnsFollowTheTextRules) {
  FakeChannel& channel = Channel(u"nexlite");
  FakeDevice& device = Device(channel, nx::odbc_common::kFixedTable, u"orders");
  host_->StartChannel(channel);
  FakeTag& placed = Tag(device, u"orders [5].Placed", DATATYPE_DATE);
  // The stored text is '2004-03-15' without a time, which reads as midnight.
  EXPECT_TRUE(Reads(placed, OleDate(2004, 3, 15, 0, 0, 0)));
  VARIANT date;
  VariantInit(&date);
  // VT_DATE carries a double: whole days since 30 December 1899 and the time as the fraction.
  // 08:30 adds 8.5/24 to the day's number.
  date.vt = VT_DATE;
  date.date = OleDate(2004, 3, 15, 8, 30, 0);
  EXPECT_TRUE(Write(placed, date));
  // The column is plain TEXT, so this is the very form the driver sends: date, time and three
  // digits of milliseconds. It must also be a form the driver can read back, which the last check
  // shows.
  EXPECT_EQ(Rows(u"nexlite", u"SELECT Placed FROM orders WHERE id = 5"),
            (nx::test::OdbcRows{{u"2004-03-15 08:30:00.000"}}));
  EXPECT_TRUE(Reads(placed, OleDate(2004, 3, 15, 8, 30, 0)));
}

TEST_F(SqliteDriver, ConnectionFailuresAreLoggedOnceUntilASuccess) {
  FakeChannel& channel = Channel(u"nosuchsource");
  FakeDevice& device = Device(channel, nx::odbc_common::kFixedTable, u"orders");
  host_->StartChannel(channel);
  FakeTag& tag = Tag(device, u"orders [1].Amount", DATATYPE_DOUBLE);
  // Three bad reports in a row stand for several failed attempts, and still a single message may
  // have been logged.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Next(tag).good);
  EXPECT_EQ(Logged(u"Unable to connect to data source on channel 'Channel1'"), 1u);
  auto* prop = static_cast<nx::odbc_common::COdbcChannelProp*>(channel.CustomProp());
  // Changed while the channel runs and without a restart: the next attempt to connect must take up
  // the new name.
  prop->SetDataSource(u"nexlite");
  EXPECT_TRUE(Reads(tag, 10.5));
  // The open connection goes on serving after this change. The name matters once the driver has to
  // connect again, which dropping the table brings about.
  prop->SetDataSource(u"nosuchsource");
  Sql(u"nexlite", u"DROP TABLE orders");  // the requery fails and the next pass connects again
  EXPECT_TRUE(WaitLogged(u"Unable to connect to data source on channel 'Channel1'", 2));
  std::this_thread::sleep_for(500ms);  // passes that fail again log nothing more
  // One message from before the successful connection and one from after it: a success makes the
  // next failure worth reporting again.
  EXPECT_EQ(Logged(u"Unable to connect to data source on channel 'Channel1'"), 2u);
  EXPECT_EQ(Logged(u"Unable to query recordset on device 'Device1'"), 1u);
}

// Asks for the device's tag generation as its pages do.
void RequestGeneration(FakeChannel& channel, FakeDevice& device) {
  // The device is marked before the channel is told to begin, so that the work the second call
  // sets off finds the mark.
  static_cast<nx::odbc_common::COdbcDeviceProp*>(device.CustomProp())->SetGenerationPending(true);
  static_cast<nx::odbc_common::COdbcChannelProp*>(channel.CustomProp())->BeginGeneration();
}

TEST_F(SqliteDriver, TagsAreGeneratedForEveryPendingDeviceInOrder) {
  FakeChannel& channel = Channel(u"nexlite");
  FakeDevice& fixed = Device(channel, nx::odbc_common::kFixedTable, u"orders");
  // The table has no column Gone. It must be left out, so 12 records and two names give 12
  // addresses and not 24. That the table holds just five records does not reduce the number
  // either.
  std::vector<CString> columns{u"Amount", u"Gone"};
  const int records = 12;
  Settings(fixed).SetFixedTableOptions(&records, &columns, true);
  FakeDevice& dynamic = channel.AddDevice(u"Device2", u"Generic", 0);
  Settings(dynamic).SetAccessMethod(nx::odbc_common::kDynamicTable);
  Settings(dynamic).SetTable(u"orders");
  FakeDevice& empty = channel.AddDevice(u"Device3", u"Generic", 0);
  Settings(empty).SetAccessMethod(nx::odbc_common::kQuery);
  // No record matches, so there is nothing to number and no tag can be made. This device stands
  // between two good ones to show that its failure does not stop the devices after it.
  Settings(empty).SetQuery(u"SELECT Amount FROM orders WHERE id > 99");
  FakeDevice& query = channel.AddDevice(u"Device4", u"Generic", 0);
  Settings(query).SetAccessMethod(nx::odbc_common::kQuery);
  Settings(query).SetQuery(u"SELECT Amount AS \"Unit Price\" FROM orders");
  CollectGenerated(channel);
  host_->StartChannel(channel);
  // Four requests are made before any result is awaited. Device3 delivers nothing, so three
  // deliveries are expected.
  for (FakeDevice* device : {&fixed, &dynamic, &empty, &query}) RequestGeneration(channel, *device);
  ASSERT_TRUE(channel.generatedTags.WaitForCount(3, 10s));
  const auto generated = channel.generatedTags.Events();
  ASSERT_EQ(generated.size(), 3u);
  EXPECT_EQ(generated[0].device, &fixed);
  ASSERT_EQ(generated[0].addresses.size(), 12u);
  EXPECT_EQ(generated[0].addresses[0], u"orders [1].Amount");
  EXPECT_EQ(generated[0].addresses[11], u"orders [12].Amount");
  EXPECT_EQ(generated[1].device, &dynamic);
  // Four columns of the table and seven internal tags, such as CurrentRecord and Move, make
  // eleven. The columns come first, so index 1 is Amount and index 10 is the last internal tag.
  ASSERT_EQ(generated[1].addresses.size(), 4u + 7u);
  EXPECT_EQ(generated[1].addresses[1], u"orders.Amount");
  EXPECT_EQ(generated[1].addresses[10], u"<INTERNALTAG VAR=Move />");
  EXPECT_EQ(generated[2].device, &query);
  // For a query the number of tags follows the records returned: one column times five rows.
  ASSERT_EQ(generated[2].addresses.size(), 5u);
  EXPECT_EQ(generated[2].addresses[4], u"Unit Price [5]");
  const std::vector<GeneratedTagEntry> entries = Generated();
  // The collected entries lie one device after another: 0 to 11 for the fixed table, 12 to 22 for
  // the dynamic one and 23 to 27 for the query. The indexes below rest on these sizes.
  ASSERT_EQ(entries.size(), 12u + 11u + 5u);
  // The name of record 1 carries a leading zero among twelve records, while its address has the
  // plain number, "orders [1].Amount".
  EXPECT_EQ(entries[0].name, CString(u"orders__01__Amount"));
  EXPECT_EQ(entries[0].groupPath, CString(u"Amount"));
  EXPECT_EQ(entries[0].dataType, DATATYPE_DOUBLE);
  // The fixed device was given write access, so its tags are generated with access 1.
  // CurrentRecord, checked further down, gets 0 because it can be read but not written.
  EXPECT_EQ(entries[0].access, 1u);
  EXPECT_EQ(entries[12 + 4].name, CString(u"CurrentRecord"));
  EXPECT_EQ(entries[12 + 4].access, 0u);
  // Each character that a tag name cannot hold becomes one '_': in "Unit Price [1]" these are the
  // two blanks and both brackets, which gives "Unit_Price__1_".
  EXPECT_EQ(entries[23].name, CString(u"Unit_Price__1_"));
  EXPECT_EQ(entries[23].groupPath, CString(u"Unit_Price"));
  EXPECT_TRUE(WaitLogged(u"Failed to automatically generate tags for device 'Device3'."));
  // All four devices are announced, including Device3, whose attempt ends in the failure message.
  EXPECT_EQ(Logged(u"Attempting to automatically generate tags for device"), 4u);
  EXPECT_EQ(static_cast<nx::odbc_common::COdbcChannelProp*>(channel.CustomProp())->GetPendingGenerations(), 0);
}

// Generated names are cut to the server's length and unique within their group; a table of
// only binary columns gives no tags and says so; a fixed table without columns gives none
// and says nothing.
TEST_F(SqliteDriver, GeneratedNamesAreBoundedAndUniqueAndBinaryTablesSaySo) {
  // Both columns are binary, so the dynamic device on this table has no column to offer as a tag.
  Sql(u"nexlite", u"DROP TABLE IF EXISTS blobs");
  Sql(u"nexlite", u"CREATE TABLE blobs (a BLOB, b BLOB)");
  // One character short of the 256 a name may have, so the " [1]" added to it for the record must
  // overflow the limit.
  const std::u16string longName(255, u'a');
  FakeChannel& channel = Channel(u"nexlite");
  // The second and third aliases differ in a blank and an underscore. They are different columns
  // but become the same tag name, which forces the generator to tell them apart. One record keeps
  // the result to three entries.
  FakeDevice& query = Device(channel, nx::odbc_common::kQuery,
                             (u"SELECT Amount AS \"" + longName +
                              u"\", Amount AS \"Unit Price\", Done AS \"Unit_Price\" FROM orders WHERE id = 1")
                                 .c_str());
  FakeDevice& binary = channel.AddDevice(u"Device2", u"Generic", 0);
  Settings(binary).SetAccessMethod(nx::odbc_common::kDynamicTable);
  Settings(binary).SetTable(u"blobs");
  FakeDevice& noColumns = channel.AddDevice(u"Device3", u"Generic", 0);
  Settings(noColumns).SetTable(u"orders");
  const int records = 5;
  const std::vector<CString> columns;
  // The column list is deliberately empty; the five records alone give nothing to generate.
  Settings(noColumns).SetFixedTableOptions(&records, &columns, false);
  CollectGenerated(channel);
  host_->StartChannel(channel);
  for (FakeDevice* device : {&query, &binary, &noColumns}) RequestGeneration(channel, *device);
  EXPECT_TRUE(WaitLogged(u"Failed to automatically generate tags for device 'Device2'."));
  EXPECT_TRUE(WaitLogged(u"Attempting to automatically generate tags for device 'Device3'."));
  // Device3 ends without tags and without a failure message, so the count of pending generations
  // is the one sign that it is done. The checks for absent messages below would prove nothing
  // before that.
  EXPECT_TRUE(nx::test::WaitUntil(
      [&] {
        return static_cast<nx::odbc_common::COdbcChannelProp*>(channel.CustomProp())->GetPendingGenerations() == 0;
      },
      10s));
  ASSERT_TRUE(channel.generatedTags.WaitForCount(1, 10s));
  const std::vector<GeneratedTagEntry> entries = Generated();
  // All three belong to Device1, one for each column of its single record. The other two devices
  // add none.
  ASSERT_EQ(entries.size(), 3u);
  // The 255 letters and " [1]" become 259 characters with '_' for blank and brackets; cut to 256,
  // the letters and the first '_' remain.
  EXPECT_EQ(entries[0].name, CString((longName + u"_").c_str()));  // the server's 256 characters
  // The address is not shortened with the name: it keeps all 259 characters, since it must still
  // lead to the column.
  EXPECT_EQ(entries[0].address, CString((longName + u" [1]").c_str()));
  EXPECT_EQ(entries[1].name, CString(u"Unit_Price__1_"));
  // The name was already taken in the group, so "_2" is added. The address keeps the column's own
  // spelling with the underscore, which still separates it from "Unit Price [1]".
  EXPECT_EQ(entries[2].name, CString(u"Unit_Price__1__2"));
  EXPECT_EQ(entries[2].groupPath, entries[1].groupPath);
  EXPECT_EQ(entries[2].address, CString(u"Unit_Price [1]"));
  EXPECT_EQ(Logged(u"Failed to automatically generate tags for device 'Device1'."), 0u);
  EXPECT_EQ(Logged(u"Failed to automatically generate tags for device 'Device3'."), 0u);
}

// Internal tags move the one current record of a dynamic table; column tags show it.
TEST_F(SqliteDriver, DynamicTableMovesItsCurrentRecord) {
  FakeChannel& channel = Channel(u"nexlite");
  FakeDevice& device = Device(channel, nx::odbc_common::kDynamicTable, u"orders");
  host_->StartChannel(channel);
  FakeTag& amount = Tag(device, u"orders.Amount", DATATYPE_DOUBLE);
  FakeTag& current = Tag(device, u"<INTERNALTAG VAR=CurrentRecord />", DATATYPE_LONG);
  FakeTag& count = Tag(device, u"<INTERNALTAG VAR=RecordCount />", DATATYPE_LONG);
  // The variable's name may stand in quotes; the other internal tags here give it without.
  FakeTag& last = Tag(device, u"<INTERNALTAG VAR=\"MoveLast\" />", DATATYPE_BOOLEAN);
  FakeTag& previous = Tag(device, u"<INTERNALTAG VAR=MovePrev />", DATATYPE_BOOLEAN);
  FakeTag& move = Tag(device, u"<INTERNALTAG VAR=Move />", DATATYPE_LONG);
  EXPECT_TRUE(Reads(amount, 10.5));
  EXPECT_TRUE(Reads(current, 1));
  EXPECT_TRUE(Reads(count, 5));
  // From record 1 of 5 this leads to position 6, one past the last record.
  EXPECT_TRUE(Write(last, Number(1)));  // past the last record: no record is current
  EXPECT_TRUE(Reads(current, 6));
  EXPECT_TRUE(WaitLogged(u"Unable to retrieve database value for tag 'orders.Amount' on device 'Device1'"));
  // One step back from 6 gives record 5, whose amount is 50.5. The device thus recovers from
  // having no current record without being opened again.
  EXPECT_TRUE(Write(previous, Number(1)));
  EXPECT_TRUE(Reads(amount, 50.5));
  // A negative value moves backwards: 5 - 2 = 3. The write after it must land in the record with
  // id 3.
  EXPECT_TRUE(Write(move, Number(-2)));
  EXPECT_TRUE(Reads(current, 3));
  EXPECT_TRUE(Write(amount, Number(3.25)));
  EXPECT_EQ(Rows(u"nexlite", u"SELECT Amount FROM orders WHERE id = 3"), (nx::test::OdbcRows{{u"3.25"}}));
  // CurrentRecord shows the position but cannot set it; moving is left to the Move tags.
  EXPECT_FALSE(Write(current, Number(1)));
  // Still one message, although the value could not be retrieved on any pass while no record was
  // current.
  EXPECT_EQ(Logged(u"Unable to retrieve database value for tag 'orders.Amount'"), 1u);
}

TEST_F(SqliteDriver, DynamicTableWithoutRecords) {
  // The table stays but holds no records, which must count as a normal state and not as an error.
  Sql(u"nexlite", u"DELETE FROM orders");
  FakeChannel& channel = Channel(u"nexlite");
  FakeDevice& device = Device(channel, nx::odbc_common::kDynamicTable, u"orders");
  host_->StartChannel(channel);
  FakeTag& count = Tag(device, u"<INTERNALTAG VAR=RecordCount />", DATATYPE_LONG);
  FakeTag& first = Tag(device, u"<INTERNALTAG VAR=MoveFirst />", DATATYPE_BOOLEAN);
  EXPECT_TRUE(Reads(count, 0));
  // Moving in an empty table has no record to go to and still completes as a success.
  EXPECT_TRUE(Write(first, Number(1)));
  Sql(u"nexlite", u"DROP TABLE orders");  // a failed requery of an empty table says nothing
  EXPECT_TRUE(WaitLogged(u"Unable to open recordset on device 'Device1'"));
  EXPECT_EQ(Logged(u"Unable to query recordset"), 0u);
}

// The shared check runs against both databases, here SQLite and further down PostgreSQL, because
// the two ODBC drivers differ in how they return and change records.
TEST_F(SqliteDriver, WritesChangeTheCurrentRecordOnly) { WritesChangeTheCurrentRecordOnly(u"nexlite"); }

TEST_F(SqliteDriver, RecordsKeepTheirPlacesAcrossWrites) { RecordsKeepTheirPlacesAcrossWrites(u"nexlite"); }

TEST_F(SqliteDriver, ReadOnlyResultSetRefusesWritesAndSaysSoOnce) {
  FakeChannel& channel = Channel(u"nexlite");
  // A result joined from two tables has no single table to update, so its records can be read but
  // not written.
  FakeDevice& device = Device(channel, nx::odbc_common::kQuery,
                              u"SELECT a.Amount FROM orders a JOIN orders b ON a.id = b.id ORDER BY a.id");
  host_->StartChannel(channel);
  FakeTag& tag = Tag(device, u"Amount [1]", DATATYPE_DOUBLE);
  EXPECT_TRUE(Reads(tag, 10.5));
  EXPECT_FALSE(Write(tag, Number(1)));
  // The second refusal completes as failed like the first but adds no message, so the log holds
  // one for both.
  EXPECT_FALSE(Write(tag, Number(2)));
  EXPECT_EQ(Logged(u"Data source 'nexlite' is configured as read-only"), 1u);
}

TEST_F(SqliteDriver, QueryRowsAndTriggerColumnLast) {
  FakeChannel& channel = Channel(u"nexlite");
  FakeDevice& device =
      Device(channel, nx::odbc_common::kQuery, u"SELECT id, Amount, Done FROM orders WHERE id <= 3 ORDER BY id");
  // Given in lower case while the query has Done: the trigger column is matched without regard to
  // case.
  Settings(device).SetTriggerColumn(u"done");
  host_->StartChannel(channel);
  FakeTag& third = Tag(device, u"Amount [3]", DATATYPE_DOUBLE);
  FakeTag& fourth = Tag(device, u"Amount [4]", DATATYPE_DOUBLE);
  FakeTag& done = Tag(device, u"Done [3]", DATATYPE_LONG);
  EXPECT_TRUE(Reads(third, 30.5));
  // The trigger column's value of a pass comes a settling wait after the other values.
  EXPECT_LT(done.reports.Count(), third.reports.Count());
  EXPECT_TRUE(Reads(done, 0));
  // The query returns three records, so a fourth has none behind it. The tag reports bad and the
  // device stays out of its error state.
  EXPECT_FALSE(Next(fourth).good);
  EXPECT_EQ(device.errorStates.CountIf([](bool error) { return error; }), 0u);
  EXPECT_TRUE(Write(third, Number(31.5)));  // the key in the result names the one record
  EXPECT_EQ(Rows(u"nexlite", u"SELECT id FROM orders WHERE Amount = 31.5"), (nx::test::OdbcRows{{u"3"}}));
}

TEST_F(SqliteDriver, HostileNamesAndStatementsNeverReachTheDataSource) {
  FakeChannel& channel = Channel(u"nexlite");
  // The quote in the table's name would end a quoted identifier and turn the rest into statements
  // of its own.
  FakeDevice& table = Device(channel, nx::odbc_common::kFixedTable, u"orders\"; DROP TABLE orders; --");
  FakeDevice& query = channel.AddDevice(u"Device2", u"Generic", 0);
  Settings(query).SetAccessMethod(nx::odbc_common::kQuery);
  Settings(query).SetQueryInterval(100);
  Settings(query).SetQuery(u"SELECT 1 AS x; DROP TABLE orders");
  host_->StartChannel(channel);
  // The address repeats the device's own table name and is accepted. The name is refused later,
  // when the recordset is to be opened, which is why bad reports and a log message are checked and
  // not a refused tag.
  FakeTag& cell = Tag(table, u"orders\"; DROP TABLE orders; -- [1].Amount", DATATYPE_DOUBLE);
  FakeTag& result = Tag(query, u"x [1]", DATATYPE_LONG);
  EXPECT_FALSE(Next(cell).good);
  EXPECT_FALSE(Next(result).good);
  EXPECT_TRUE(WaitLogged(u"Unable to open recordset on device 'Device1' (Reason: 'The name"));
  EXPECT_TRUE(WaitLogged(u"Only 'SELECT' queries are supported"));
  // With either DROP TABLE carried out, this count would fail or differ from 5.
  EXPECT_EQ(Rows(u"nexlite", u"SELECT COUNT(*) FROM orders"), (nx::test::OdbcRows{{u"5"}}));
}

// Record 1 holds sample values of the column types and serves as the pattern; record 2 starts with
// zeros, false and nulls and is the one the tests read and write.
class PostgresDriver : public OdbcDriver {
 protected:
  void SetUp() override {
    // Checked before the base SetUp so that a missing server ends the set-up before the driver is
    // loaded.
    ASSERT_TRUE(DataSources::server->Started());
    OdbcDriver::SetUp();
    Sql(u"nexpg", u"DROP TABLE IF EXISTS pgtypes");
    Sql(u"nexpg",
        u"CREATE TABLE pgtypes (id INTEGER PRIMARY KEY, flag BOOLEAN, tiny SMALLINT, word INTEGER, long INTEGER, "
        u"dword BIGINT, single REAL, twice DOUBLE PRECISION, money NUMERIC(10,2), label VARCHAR(32), note TEXT, "
        u"stamp TIMESTAMP, day DATE)");
    // The label and note columns hold digits, so that text can be compared through the number of a
    // report. The value 4000000000 needs BIGINT, as it does not fit a signed 32-bit INTEGER.
    Sql(u"nexpg",
        u"INSERT INTO pgtypes VALUES (1, true, -5, 60000, -70000, 4000000000, 1.5, 2.25, 12.34, '42', '7', "
        u"'2004-03-15 08:30:05', '2004-03-15'), (2, false, 0, 0, 0, 0, 0, 0, 0, '0', '0', NULL, NULL)");
  }
};

// Converts through VariantChangeType, so 43 as VT_BSTR becomes the text "43" and 0 as VT_BOOL
// becomes false. A string in the result belongs to the caller; the fixture's Write frees it.
VARIANT Typed(VARTYPE type, double value) {
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_R8;
  number.dblVal = value;
  VARIANT typed;
  VariantInit(&typed);
  VariantChangeType(&typed, &number, 0, type);
  return typed;
}

// Every tag data type over a column of a fitting type: read, written, read back, through a
// fixed table and through a query.
TEST_F(PostgresDriver, EveryDataTypeReadsAndWrites) {
  // One column can serve several types: tiny holds -5, which a CHAR tag reads as -5 and a BYTE tag
  // as 251, that is 256 - 5.
  struct Case {
    const WCHAR* column;
    DATATYPE type;
    // The value that record 1 holds, as the tag's type shows it.
    double initial;
    VARTYPE writeType;
    double written;
    // The text the server itself prints for the written value, which may differ in form from the
    // number: 99.5 in a NUMERIC(10,2) column is stored as "99.50". The fractions written to REAL
    // and DOUBLE PRECISION, 2.75 and -0.125, are exact in binary, so no rounding gets into the
    // text.
    const char* stored;
  } const cases[] = {
      {u"flag", DATATYPE_BOOLEAN, -1, VT_BOOL, 0, "f"},  // VARIANT_TRUE reads as -1
      {u"tiny", DATATYPE_CHAR, -5, VT_I1, -7, "-7"},
      {u"tiny", DATATYPE_BYTE, 251, VT_UI1, 200, "200"},
      {u"tiny", DATATYPE_SHORT, -5, VT_I2, -300, "-300"},
      {u"word", DATATYPE_WORD, 60000, VT_UI2, 65535, "65535"},
      {u"long", DATATYPE_LONG, -70000, VT_I4, -123456, "-123456"},
      {u"dword", DATATYPE_DWORD, 4000000000.0, VT_UI4, 4000000001.0, "4000000001"},
      {u"single", DATATYPE_FLOAT, 1.5, VT_R4, 2.75, "2.75"},
      {u"twice", DATATYPE_DOUBLE, 2.25, VT_R8, -0.125, "-0.125"},
      {u"money", DATATYPE_DOUBLE, 12.34, VT_R8, 99.5, "99.50"},
      {u"label", DATATYPE_STRING, 42, VT_BSTR, 43, "43"},
      {u"note", DATATYPE_STRING, 7, VT_BSTR, 8, "8"},
      {u"stamp", DATATYPE_DATE, OleDate(2004, 3, 15, 8, 30, 5), VT_DATE, OleDate(2005, 6, 7, 1, 2, 3),
       "2005-06-07 01:02:03"},
      {u"day", DATATYPE_DATE, OleDate(2004, 3, 15), VT_DATE, OleDate(2006, 1, 2), "2006-01-02"},
  };
  FakeChannel& channel = Channel(u"nexpg");
  FakeDevice& table = Device(channel, nx::odbc_common::kFixedTable, u"pgtypes");
  FakeDevice& query = channel.AddDevice(u"Device2", u"Generic", 0);
  Settings(query).SetAccessMethod(nx::odbc_common::kQuery);
  Settings(query).SetQueryInterval(100);
  // Ordered by id so that record 2 of the query is the row with id 2, the same one that the fixed
  // table reaches as its second record by key.
  Settings(query).SetQuery(u"SELECT * FROM pgtypes ORDER BY id");
  host_->StartChannel(channel);
  for (const Case& c : cases) {
    const std::u16string column(c.column);
    SCOPED_TRACE(Narrow(column) + " as type " + std::to_string(c.type));
    // Copies the column from record 1 to record 2, so the case starts from its initial value
    // whatever the cases before it have written.
    Sql(u"nexpg",
        u"UPDATE pgtypes SET " + column + u" = (SELECT " + column + u" FROM pgtypes WHERE id = 1) WHERE id = 2");
    FakeTag& cell = Tag(table, (u"pgtypes [2]." + column).c_str(), c.type);
    FakeTag& result = Tag(query, (column + u" [2]").c_str(), c.type);
    EXPECT_TRUE(Reads(cell, c.initial));
    EXPECT_TRUE(Reads(result, c.initial));
    // Written through the fixed table and read through the query, then the other way round below.
    // Each device must therefore pick up a change it did not make itself.
    EXPECT_TRUE(Write(cell, Typed(c.writeType, c.written)));
    // Asked of the server directly and not through ODBC, so a mistake made alike in writing and
    // reading cannot hide. The server's answer ends in a newline.
    EXPECT_EQ(DataSources::server->Query("SELECT " + Narrow(column) + " FROM pgtypes WHERE id = 2"),
              std::string(c.stored) + "\n");
    EXPECT_TRUE(Reads(result, c.written));
    // Back to the initial value, as the second write would otherwise store what is already there
    // and prove nothing.
    Sql(u"nexpg",
        u"UPDATE pgtypes SET " + column + u" = (SELECT " + column + u" FROM pgtypes WHERE id = 1) WHERE id = 2");
    EXPECT_TRUE(Write(result, Typed(c.writeType, c.written)));
    EXPECT_EQ(DataSources::server->Query("SELECT " + Narrow(column) + " FROM pgtypes WHERE id = 2"),
              std::string(c.stored) + "\n");
    EXPECT_TRUE(Reads(cell, c.written));
    // Some columns, tiny for one, come up again with another type but the same address. Taking the
    // tags away lets the next case start with new ones.
    host_->StopScan(cell);
    host_->StopScan(result);
    host_->RemoveTag(cell);
    host_->RemoveTag(result);
  }
}

TEST_F(PostgresDriver, WritesChangeTheCurrentRecordOnly) { WritesChangeTheCurrentRecordOnly(u"nexpg"); }

// This matters most here, where an update can change the place a row has in an unordered read.
TEST_F(PostgresDriver, RecordsKeepTheirPlacesAcrossWrites) { RecordsKeepTheirPlacesAcrossWrites(u"nexpg"); }

// A table locked by another client: the device's statements give up within their time-out,
// and deleting the channel does not wait for the lock to go.
TEST_F(PostgresDriver, LockedTableNeitherBlocksTheDeviceNorTheChannelsDeletion) {
  FakeChannel& channel = Channel(u"nexpg");
  FakeDevice& device = Device(channel, nx::odbc_common::kFixedTable, u"pgtypes");
  host_->StartChannel(channel);
  FakeTag& tag = Tag(device, u"pgtypes [2].long", DATATYPE_LONG);
  // Read once before the lock is taken, so the recordset is open and it is the repeated query that
  // runs into the lock.
  EXPECT_TRUE(Reads(tag, 0));
  nx::odbc::Connection holder;
  ASSERT_TRUE(holder.Open({u"nexpg", u"postgres", u"", 5}));
  ASSERT_TRUE(holder.BeginTransaction());
  // ACCESS EXCLUSIVE conflicts even with a plain SELECT and lasts until the transaction ends, so
  // the holder must keep its transaction open for the rest of the test.
  ASSERT_TRUE(holder.Execute(u"LOCK TABLE pgtypes IN ACCESS EXCLUSIVE MODE"));
  // The lock goes after a while whatever happens, so that a device that waits for it
  // cannot hold up the test for good.
  std::promise<void> done;
  // Ends the lock when done is set or after 40 s, whichever comes first. Use EXPECT and not ASSERT
  // from here to the join: leaving the test with the thread still joinable would end the whole
  // program, and the thread uses holder, which must outlive it.
  std::thread release([&, finished = done.get_future()] {
    finished.wait_for(40s);
    holder.EndTransaction(false);
  });
  const auto locked = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitLogged(u"Unable to query recordset on device 'Device1'"));
  // Well below the 40 s after which the lock goes by itself, so the message must come from the
  // statement's own time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - locked, 10s);
  FakeTag& again = Tag(device, u"pgtypes [1].long", DATATYPE_LONG);
  // A tag added while the table is locked must get a bad report too, instead of waiting without
  // any.
  EXPECT_TRUE(again.reports.WaitFor([](const TagReport& report) { return !report.good; }, 10s));
  // The channel's deletion takes back the requests the device holds, without waiting for
  // the lock.
  const auto stopping = std::chrono::steady_clock::now();
  host_->StopChannel(channel);
  // The lock is still held at this moment, as done is set afterwards.
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, 7s);
  // Must come before the join, which would otherwise wait out what is left of the 40 s.
  done.set_value();
  release.join();
}

TEST_F(PostgresDriver, ServerRestartIsReportedAndReadsResume) {
  FakeChannel& channel = Channel(u"nexpg");
  FakeDevice& device = Device(channel, nx::odbc_common::kFixedTable, u"pgtypes");
  host_->StartChannel(channel);
  FakeTag& tag = Tag(device, u"pgtypes [2].long", DATATYPE_LONG);
  EXPECT_TRUE(Reads(tag, 0));
  DataSources::server->Kill();
  EXPECT_TRUE(tag.reports.WaitFor([](const TagReport& report) { return !report.good; }, 10s));
  EXPECT_TRUE(WaitLogged(u"Unable to query recordset on device 'Device1'"));
  // Waiting for this message makes sure that an attempt to reconnect has failed before the server
  // is started again; otherwise the recovery below could go untested.
  EXPECT_TRUE(WaitLogged(u"Unable to connect to data source on channel 'Channel1'"));
  EXPECT_TRUE(device.errorStates.WaitFor([](bool error) { return error; }));
  // The server is shared with the tests that follow, so it has to be running again when this one
  // ends.
  ASSERT_TRUE(DataSources::server->Start());
  // Record 2 held 0 before, so a reading of 31 can come only from the restarted server. The change
  // is made past the driver, directly on the server.
  DataSources::server->Query("UPDATE pgtypes SET long = 31 WHERE id = 2");
  EXPECT_TRUE(Reads(tag, 31));
  EXPECT_FALSE(device.GetErrorState());
  // The attempts to connect go on while the server is down, yet one outage gives one message.
  EXPECT_EQ(Logged(u"Unable to connect to data source on channel 'Channel1'"), 1u);
}

// Creates the functions that the tests call as stored procedures; each covers one kind of
// parameter or result.
class PostgresProcedures : public OdbcDriver {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DataSources::server->Started());
    OdbcDriver::SetUp();
    // CREATE OR REPLACE lets this run before each test on the same server. gettotals has named
    // inputs and outputs, answer returns a bare value, twice takes an unnamed argument, listing
    // returns a table, and oddnames has names that a tag name cannot hold.
    DataSources::server->Query(
        "CREATE OR REPLACE FUNCTION gettotals(year integer, label varchar, OUT total double precision, "
        "OUT echo varchar) AS $$ SELECT year * 1.5::float8, 'got ' || label $$ LANGUAGE sql;"
        "CREATE OR REPLACE FUNCTION answer() RETURNS integer AS $$ SELECT 42 $$ LANGUAGE sql;"
        "CREATE OR REPLACE FUNCTION twice(integer) RETURNS integer AS $$ SELECT $1 * 2 $$ LANGUAGE sql;"
        "CREATE OR REPLACE FUNCTION listing() RETURNS TABLE (a integer) AS $$ SELECT 1 $$ LANGUAGE sql;"
        "CREATE OR REPLACE FUNCTION oddnames(\"A-1\" integer, INOUT \"B.2\" integer, OUT \"C\" integer, "
        "\"A_1\" integer) AS $$ SELECT $2, $1 + $3 $$ LANGUAGE sql;");
  }
  // The device's name can be chosen, so several procedures can stand on one channel.
  FakeDevice& Procedure(FakeChannel& channel, const WCHAR* name, const WCHAR* device = u"Device1") {
    FakeDevice& made = channel.AddDevice(device, u"Generic", 0);
    Settings(made).SetAccessMethod(nx::odbc_common::kStoredProcedure);
    Settings(made).SetProcedure(name);
    return made;
  }
  // The string is allocated here and belongs to the caller; passing the variant to the fixture's
  // Write frees it.
  static VARIANT Text(const WCHAR* text) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BSTR;
    variant.bstrVal = SysAllocString(text);
    return variant;
  }
};

TEST_F(PostgresProcedures, InputsGoOutputsComeBackAndInputsClear) {
  FakeChannel& channel = Channel(u"nexpg");
  FakeDevice& device = Procedure(channel, u"gettotals");
  // With this set, inputs are cleared once the procedure has run; the two checks after the run
  // show what that means for each type.
  Settings(device).SetClearInputs(true);
  host_->StartChannel(channel);
  FakeTag& year = Tag(device, u"year", DATATYPE_LONG);
  // Written with a capital while the function has label: parameters are found without regard to
  // case.
  FakeTag& label = Tag(device, u"Label", DATATYPE_STRING);
  FakeTag& total = Tag(device, u"total", DATATYPE_DOUBLE);
  FakeTag& echo = Tag(device, u"echo", DATATYPE_STRING);
  FakeTag& execute = Tag(device, u"<INTERNALTAG VAR=Execute />", DATATYPE_BOOLEAN);
  EXPECT_TRUE(Reads(execute, 0));
  EXPECT_TRUE(Write(year, Number(2004)));
  EXPECT_TRUE(Write(label, Text(u"77")));
  EXPECT_TRUE(Reads(total, 0));  // writing inputs runs nothing
  EXPECT_TRUE(Write(execute, Number(1)));
  // 2004 * 1.5 = 3006. The total read as a good 0 before, so this value must come from the run.
  EXPECT_TRUE(Reads(total, 3006));
  // The output is the text 'got 77', which has no number to compare, so the check is for a good
  // report that carries a string.
  EXPECT_TRUE(echo.reports.WaitFor([](const TagReport& report) { return report.good && report.type == VT_BSTR; }));
  EXPECT_TRUE(Reads(year, 2004));  // an INTEGER input keeps its value...
  EXPECT_TRUE(Reads(label, 0));    // ...a character one is cleared
  EXPECT_FALSE(Write(total, Number(1)));
  EXPECT_FALSE(Write(total, Number(2)));
  // Both refused writes are logged, unlike the read-only message of a recordset, which is given
  // once.
  EXPECT_EQ(Logged(u"Unable to write to parameter tag 'total'.  This parameter is read-only."), 2u);
  // The tag is accepted although the procedure has no such parameter. That comes out at the write,
  // which fails with its own message.
  EXPECT_FALSE(Write(Tag(device, u"nosuch", DATATYPE_LONG), Number(1)));
  EXPECT_TRUE(WaitLogged(u"Unable to write to parameter tag 'nosuch'.  This parameter does not exist."));
}

TEST_F(PostgresProcedures, ReturnValuesResultColumnsAndHostileNames) {
  FakeChannel& channel = Channel(u"nexpg");
  FakeDevice& answer = Procedure(channel, u"answer");
  FakeDevice& listing = Procedure(channel, u"listing", u"Device2");
  // The brace in the name would close the ODBC call escape {call ...} and leave the rest to run as
  // SQL.
  FakeDevice& hostile = Procedure(channel, u"answer}; DROP TABLE x; {call answer", u"Device3");
  host_->StartChannel(channel);
  FakeTag& execute = Tag(answer, u"<INTERNALTAG VAR=Execute />", DATATYPE_BOOLEAN);
  // The function's return value has no name of its own and is reached under RETURN_VALUE.
  FakeTag& returned = Tag(answer, u"RETURN_VALUE", DATATYPE_LONG);
  EXPECT_TRUE(Write(execute, Number(1)));
  EXPECT_TRUE(Reads(returned, 42));
  // listing returns its data as a result column, a kind of parameter the driver does not support,
  // so the call is refused with that reason.
  EXPECT_FALSE(Write(Tag(listing, u"<INTERNALTAG VAR=Execute />", DATATYPE_BOOLEAN), Number(1)));
  EXPECT_TRUE(
      WaitLogged(u"Unable to execute stored procedure 'listing' on device 'Device2'.  Procedure requires "
                 u"unsupported parameter type(s)"));
  EXPECT_FALSE(Write(Tag(hostile, u"<INTERNALTAG VAR=Execute />", DATATYPE_BOOLEAN), Number(1)));
  EXPECT_TRUE(
      WaitLogged(u"Call to execute stored procedure 'answer}; DROP TABLE x; {call answer' on device "
                 u"'Device3' failed (Reason: 'The name"));
}

TEST_F(PostgresProcedures, ParametersBecomeTagsAndProceduresAreListed) {
  FakeChannel& channel = Channel(u"nexpg");
  FakeDevice& device = Procedure(channel, u"gettotals");
  std::vector<std::u16string> names;
  std::mutex namesLock;
  // The callback refers to local variables of the test, so they must stay in place for as long as
  // tags are being delivered. The loop ends when GetTag finds no entry at the index.
  channel.onAddTags = [&](CTagDatabaseContainer* container) {
    std::lock_guard lock(namesLock);
    GeneratedTagEntry entry;
    for (int i = 0; container->GetTag(i, entry); ++i) names.emplace_back(entry.name, entry.name.GetLength());
  };
  host_->StartChannel(channel);
  RequestGeneration(channel, device);
  ASSERT_TRUE(channel.generatedTags.WaitForCount(1, 10s));
  std::lock_guard lock(namesLock);
  // The prefix gives the direction and the names follow the order of the declaration, with the
  // Execute tag after the parameters.
  EXPECT_EQ(names,
            (std::vector<std::u16string>{u"input_year", u"input_label", u"output_total", u"output_echo", u"Execute"}));
  std::vector<CString> procedures;
  CString error;
  ASSERT_TRUE(nx::odbc_common::ListProcedures({u"nexpg", u"postgres", u"", 5}, procedures, error));
  EXPECT_NE(std::find(procedures.begin(), procedures.end(), CString(u"gettotals")), procedures.end());
}

// Parameter names become tag names of letters, digits and '_', unique within the device.
TEST_F(PostgresProcedures, ParameterNamesAreSanitisedAndKeptApart) {
  FakeChannel& channel = Channel(u"nexpg");
  FakeDevice& odd = Procedure(channel, u"oddnames");
  FakeDevice& answer = Procedure(channel, u"answer", u"Device2");
  std::vector<std::vector<std::u16string>> generated;
  std::mutex namesLock;
  channel.onAddTags = [&](CTagDatabaseContainer* container) {
    std::lock_guard lock(namesLock);
    GeneratedTagEntry entry;
    // One list for each delivery keeps the two devices apart, as their names need be unique within
    // a device alone.
    auto& names = generated.emplace_back();
    for (int i = 0; container->GetTag(i, entry); ++i) names.emplace_back(entry.name, entry.name.GetLength());
  };
  host_->StartChannel(channel);
  RequestGeneration(channel, odd);
  RequestGeneration(channel, answer);
  ASSERT_TRUE(channel.generatedTags.WaitForCount(2, 10s));
  std::lock_guard lock(namesLock);
  ASSERT_EQ(generated.size(), 2u);
  // "A-1" and "A_1" both become A_1, so the later one gets "_2". The INOUT parameter "B.2" is a
  // single tag with both directions in its prefix.
  EXPECT_EQ(generated[0],
            (std::vector<std::u16string>{u"input_A_1", u"input_output_B_2", u"output_C", u"input_A_1_2", u"Execute"}));
  // psqlODBC reports a function's return value without a name.
  EXPECT_EQ(generated[1], (std::vector<std::u16string>{u"output_RETURN_VALUE", u"Execute"}));
}

// psqlODBC names a function's return value and its unnamed arguments ''; their generated tags
// still get addresses that the framework's check accepts and that write and read them.
TEST_F(PostgresProcedures, UnnamedParametersGetAddressesThatWork) {
  FakeChannel& channel = Channel(u"nexpg");
  FakeDevice& device = Procedure(channel, u"twice");
  CollectGenerated(channel);
  host_->StartChannel(channel);
  RequestGeneration(channel, device);
  ASSERT_TRUE(channel.generatedTags.WaitForCount(1, 10s));
  std::vector<std::u16string> named;
  // The entry is a copy, because the address check may rewrite the address it is given. The text
  // for the comparison is built before the check and so keeps the address as it was generated.
  for (GeneratedTagEntry entry : Generated()) {
    named.emplace_back(CString(entry.name + u"=" + entry.address));
    int type = entry.dataType;
    int access = -1;
    EXPECT_EQ(host_->Entry().IsAddressValid(&device, entry.address, type, access, false, false), 0)
        << Narrow(named.back());
  }
  // The unnamed argument is addressed by its position as PARAMETER_1. Its tag name adds the
  // direction; the address does not.
  EXPECT_EQ(named, (std::vector<std::u16string>{u"output_RETURN_VALUE=RETURN_VALUE", u"input_PARAMETER_1=PARAMETER_1",
                                                u"Execute=<INTERNALTAG VAR=Execute />"}));
  FakeTag& argument = Tag(device, u"PARAMETER_1", DATATYPE_LONG);
  FakeTag& returned = Tag(device, u"RETURN_VALUE", DATATYPE_LONG);
  EXPECT_TRUE(Write(argument, Number(21)));
  EXPECT_TRUE(Write(Tag(device, u"<INTERNALTAG VAR=Execute />", DATATYPE_BOOLEAN), Number(1)));
  // twice(21) returns 42: the value written under the made-up address reached the argument, and
  // the result came back under the other.
  EXPECT_TRUE(Reads(returned, 42));
}

// The catalogue matches a procedure's name as a pattern ('_' matches any character): the
// parameters of getxtotal, and of get_total in another schema, are not get_total's.
TEST_F(PostgresProcedures, ParametersAreThoseOfTheNamedProcedureOnly) {
  // The three functions have different parameters on purpose. Taking in those of getxtotal or of
  // the other schema's function would give the call too many arguments, or the wrong ones.
  DataSources::server->Query(
      "CREATE OR REPLACE FUNCTION get_total(year integer, OUT total double precision) AS $$ SELECT year * 2.0::float8 "
      "$$ LANGUAGE sql;"
      "CREATE OR REPLACE FUNCTION getxtotal(a integer, b varchar, OUT c integer) AS $$ SELECT a $$ LANGUAGE sql;"
      "CREATE SCHEMA IF NOT EXISTS zother;"
      "CREATE OR REPLACE FUNCTION zother.get_total(x integer, y integer, OUT z integer) AS $$ SELECT x $$ "
      "LANGUAGE sql;");
  FakeChannel& channel = Channel(u"nexpg");
  FakeDevice& plain = Procedure(channel, u"get_total");
  // With the schema in front, the name selects the function there and not the one of the same name
  // without it.
  FakeDevice& qualified = Procedure(channel, u"zother.get_total", u"Device2");
  host_->StartChannel(channel);
  FakeTag& year = Tag(plain, u"year", DATATYPE_LONG);
  FakeTag& total = Tag(plain, u"total", DATATYPE_DOUBLE);
  EXPECT_TRUE(Write(year, Number(21)));
  EXPECT_TRUE(Write(Tag(plain, u"<INTERNALTAG VAR=Execute />", DATATYPE_BOOLEAN), Number(1)));
  // 21 * 2.0 = 42, computed by the function whose name carries no schema.
  EXPECT_TRUE(Reads(total, 42));
  FakeTag& x = Tag(qualified, u"x", DATATYPE_LONG);
  FakeTag& z = Tag(qualified, u"z", DATATYPE_LONG);
  EXPECT_TRUE(Write(x, Number(5)));
  EXPECT_TRUE(Write(Tag(qualified, u"y", DATATYPE_LONG), Number(6)));
  EXPECT_TRUE(Write(Tag(qualified, u"<INTERNALTAG VAR=Execute />", DATATYPE_BOOLEAN), Number(1)));
  // The function gives back x, so 5 and not the 6 written to y shows that both inputs went to
  // their own places.
  EXPECT_TRUE(Reads(z, 5));
  // Both calls went through, so no failed call may be in the log at all.
  EXPECT_EQ(Logged(u"Call to execute stored procedure"), 0u);
}

TEST_F(PostgresProcedures, ExecuteWithoutAConnectionSaysSoEachTime) {
  FakeChannel& channel = Channel(u"nosuchsource");
  FakeDevice& device = Procedure(channel, u"answer");
  host_->StartChannel(channel);
  FakeTag& execute = Tag(device, u"<INTERNALTAG VAR=Execute />", DATATYPE_BOOLEAN);
  // Without a connection the write to Execute completes as failed; the request is not kept back
  // until a connection exists.
  EXPECT_FALSE(Write(execute, Number(1)));
  EXPECT_FALSE(Write(execute, Number(1)));
  // Each refused execution is logged, as each was asked for by a client, while the failed
  // connection behind them is reported once.
  EXPECT_EQ(Logged(u"Unable to execute stored procedure 'answer' on device 'Device1'.  A connection"), 2u);
  EXPECT_EQ(Logged(u"Unable to connect to data source on channel 'Channel1'"), 1u);
  // A missing connection affects the whole device and so sets its error state, unlike the bad
  // single tags in the SQLite tests.
  EXPECT_TRUE(device.GetErrorState());
}

}  // namespace
