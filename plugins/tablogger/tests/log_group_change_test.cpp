// Change logging and value conversion of log groups, the same on SQLite and on the private
// PostgreSQL: every change is logged once whatever its time stamp, and a value that does not
// fit its column is reported instead of being written as NULL.
#include <gtest/gtest.h>

#include "platform/com/safearray.h"
#include "plugins/tablogger/tests/fake_log_group.h"
#include "plugins/tablogger/tests/log_group_rig.h"

namespace nx::tablogger::test {
namespace {

std::u16string U16(const std::string& text) { return {text.begin(), text.end()}; }

FILETIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME time{year, month, 0, day, hour, minute, second, 0};
  FILETIME file{};
  SystemTimeToFileTime(&time, &file);
  return file;
}

class BothDatabases : public ::testing::TestWithParam<const char16_t*> {
 protected:
  void SetUp() override {
    if (DataSource() == u"pg") {
      ASSERT_TRUE(DataSources::Postgres().Started()) << "PostgreSQL did not start";
    }
  }
  std::u16string DataSource() const { return GetParam(); }
  // A fresh table of the narrow layout, its value column of the type given.
  void MakeNarrowTable(const std::u16string& table, const std::u16string& valueType = u"VARCHAR(64)") {
    Query(DataSource(), u"DROP TABLE IF EXISTS " + table);
    Query(DataSource(), u"CREATE TABLE " + table + u" (id INTEGER PRIMARY KEY, _NAME VARCHAR(64), _VALUE " + valueType +
                            u", _QUALITY INTEGER, _TIMESTAMP TIMESTAMP)");
  }
  size_t Count(const std::u16string& table) {
    const Rows rows = Query(DataSource(), u"SELECT COUNT(*) FROM " + table);
    return rows.empty() ? 0 : std::stoul(std::string(rows[0][0].begin(), rows[0][0].end()));
  }
  // Ids are given by the table's own key: SQLite numbers them, PostgreSQL needs a default.
  void NumberRows(const std::u16string& table) {
    if (DataSource() == u"pg")
      Query(DataSource(), u"CREATE SEQUENCE " + table + u"_seq OWNED BY " + table + u".id; ALTER TABLE " + table +
                              u" ALTER id SET DEFAULT nextval('" + table + u"_seq')");
  }
  std::shared_ptr<CLogGroup> RunChangeGroup(const std::u16string& table, const std::vector<std::u16string>& items) {
    return rig.Run(MakeGroup(table, DataSource(), table, true, items, AlwaysTrigger(true, false)));
  }
  // Waits until the group's trigger runs on an open table.
  void OpenTable(const std::u16string& group) {
    rig.PassReopenInterval();
    ASSERT_TRUE(WaitFor([&] { return rig.host.Value(u"_Tablogger." + group + u"._Triggered") == 1; }));
  }

  LogGroupRig rig;
};

// Each change is logged once, one after the other, whatever its stamp: older than the
// group's start, older than a change already logged (a source whose clock lags), or equal
// to a change already logged.
TEST_P(BothDatabases, ChangesAreLoggedWhateverTheirStamps) {
  struct Change {
    const char16_t* item;
    LONG value;
    FILETIME stamp;
  };
  const FILETIME old = At(2020, 3, 1, 8, 0, 0);
  const FILETIME older = At(2019, 1, 1, 0, 0, 0);
  const FILETIME future = At(2031, 5, 1, 12, 0, 0);
  const Change changes[] = {{u"D.A", 1, old},    {u"D.B", 2, older},  {u"D.A", 3, future},
                            {u"D.B", 4, future}, {u"D.A", 5, future}, {u"D.B", 6, older}};
  MakeNarrowTable(u"stamps");
  NumberRows(u"stamps");
  const auto group = RunChangeGroup(u"stamps", {u"D.A", u"D.B"});
  OpenTable(u"stamps");
  Rows expected;
  for (const Change& change : changes) {
    rig.host.PushLong(change.item, change.value, &change.stamp);
    expected.push_back({change.item, U16(std::to_string(change.value))});
    ASSERT_TRUE(WaitFor([&] { return Count(u"stamps") == expected.size(); })) << expected.size();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Query(DataSource(), u"SELECT _NAME, _VALUE FROM stamps ORDER BY id"), expected);
}

// Many items changing at once while the group writes: each change reaches the table once.
TEST_P(BothDatabases, EveryChangeOfABusyGroupIsLoggedExactlyOnce) {
  MakeNarrowTable(u"busy");
  NumberRows(u"busy");
  std::vector<std::u16string> items;
  for (int i = 0; i < 20; ++i) items.push_back(u"D.I" + U16(std::to_string(i)));
  const auto group = RunChangeGroup(u"busy", items);
  OpenTable(u"busy");
  constexpr int kRounds = 15;
  for (LONG round = 1; round <= kRounds; ++round) {
    for (const auto& item : items) rig.host.PushLong(item, round);
    // The next round once this one is in: an item keeps only its newest value.
    ASSERT_TRUE(WaitFor([&] { return Count(u"busy") >= static_cast<size_t>(round) * items.size(); }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Count(u"busy"), kRounds * items.size());
  EXPECT_EQ(Query(DataSource(), u"SELECT COUNT(*) FROM (SELECT DISTINCT _NAME, _VALUE FROM busy) t"),
            (Rows{{U16(std::to_string(kRounds * items.size()))}}));
}

// A value that does not convert to its integer column abandons the write with a message; no
// row with a NULL value is written, and the next value that converts is logged.
TEST_P(BothDatabases, ValueThatDoesNotConvertIsReportedAndNotWritten) {
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"not a number");
  VARIANT array;
  VariantInit(&array);
  array.vt = VT_ARRAY | VT_I4;
  array.parray = SafeArrayCreateVector(VT_I4, 0, 2);
  VARIANT huge;
  VariantInit(&huge);
  huge.vt = VT_R8;
  huge.dblVal = 1e12;  // beyond a 32-bit integer column
  const std::pair<const char16_t*, VARIANT*> cases[] = {{u"text", &text}, {u"array", &array}, {u"huge", &huge}};
  for (const auto& [name, value] : cases) {
    SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
    const std::u16string table = std::u16string(u"conv_") + name;
    MakeNarrowTable(table, u"INTEGER");
    NumberRows(table);
    const auto group = RunChangeGroup(table, {u"D.A"});
    OpenTable(table);
    rig.host.PushLong(u"D.A", 1);
    ASSERT_TRUE(WaitFor([&] { return Count(table) == 1; }));
    rig.host.Push(u"D.A", *value, kQualityGood);
    ASSERT_TRUE(WaitFor([&] { return rig.HasMessage(50025, u"[" + table + u"]"); }));
    rig.host.PushLong(u"D.A", 7);
    OpenTable(table);
    ASSERT_TRUE(WaitFor([&] { return Count(table) == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Query(DataSource(), u"SELECT _VALUE FROM " + table + u" ORDER BY id"), (Rows{{u"1"}, {u"7"}}));
    group->Stop();
  }
  for (VARIANT* value : {&text, &array, &huge}) VariantClear(value);
}

// A snapshot whose rows go to the database together, one of which the table refuses: only
// that row is lost, the others are written, and the failure is reported.
TEST_P(BothDatabases, RowTheDatabaseRefusesLosesOnlyItself) {
  Query(DataSource(), u"DROP TABLE IF EXISTS refused");
  Query(DataSource(),
        u"CREATE TABLE refused (id INTEGER PRIMARY KEY, _NAME VARCHAR(64), _VALUE VARCHAR(64) "
        u"CHECK (_VALUE <> '13'), _QUALITY INTEGER, _TIMESTAMP TIMESTAMP)");
  NumberRows(u"refused");
  const auto group = rig.Run(
      MakeGroup(u"refused", DataSource(), u"refused", true, {u"D.A", u"D.B", u"D.C"}, AlwaysTrigger(false, true)));
  rig.host.PushLong(u"D.A", 1);
  rig.host.PushLong(u"D.B", 13);
  rig.host.PushLong(u"D.C", 3);
  rig.PassReopenInterval();
  ASSERT_TRUE(WaitFor([&] { return Count(u"refused") == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Query(DataSource(), u"SELECT _NAME, _VALUE FROM refused ORDER BY id"),
            (Rows{{u"D.A", u"1"}, {u"D.C", u"3"}}));
  EXPECT_TRUE(rig.HasMessage(50006, u"refused"));
  EXPECT_EQ(rig.host.Value(u"_Tablogger.refused._SessionInsertionCountLo"), 1);
}

// A snapshot of more rows than a batch holds, offered between two passes: it goes to the
// writer at once rather than wait for a pass, and every row reaches the table, in order.
TEST_P(BothDatabases, ASnapshotLargerThanABatchIsWrittenWhole) {
  MakeNarrowTable(u"large");
  NumberRows(u"large");
  std::vector<std::u16string> items;
  for (int i = 0; i < 600; ++i) items.push_back(u"D.I" + U16(std::to_string(i)));
  const auto group = rig.Run(MakeGroup(u"large", DataSource(), u"large", true, items, AlwaysTrigger(false, false)));
  for (size_t i = 0; i < items.size(); ++i) rig.host.PushLong(items[i], static_cast<LONG>(i));
  OpenTable(u"large");
  ASSERT_EQ(group->LogData(true), 1);
  ASSERT_TRUE(WaitFor([&] { return Count(u"large") == items.size(); })) << Count(u"large");
  EXPECT_EQ(Query(DataSource(),
                  u"SELECT COUNT(*) FROM (SELECT _VALUE, LAG(_VALUE) OVER (ORDER BY id) AS before FROM "
                  u"large) t WHERE CAST(_VALUE AS INTEGER) < CAST(before AS INTEGER)"),
            (Rows{{u"0"}}));
}

INSTANTIATE_TEST_SUITE_P(Databases, BothDatabases, ::testing::Values(u"lite", u"pg"), [](const auto& info) {
  return std::string(info.param == std::u16string(u"pg") ? "pg" : "lite");
});

}  // namespace
}  // namespace nx::tablogger::test
