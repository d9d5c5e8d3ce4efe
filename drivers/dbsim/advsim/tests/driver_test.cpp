// The module in the driver test host against SQLite's ODBC driver: records played back at
// the device's interval in the order of the table's key (with and without moving to the
// first again), the first value of a long interval, "MoveTo", a table the data source
// loses, and the tags generated for a chosen table.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/driver_info.h"
#include "common/contract/tag_database_container.h"
#include "common/odbc/connection.h"
#include "drivers/dbsim/advsim/sim_device_prop.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/test_host/driver_host.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/wait_until.h"

// The SQLite driver leaves allocations of the ini library it loads behind.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
// The suppression matches a module name in the allocation's stack. That is why the option above
// turns the fast unwinder off: it can lose frames in libraries built without frame pointers, and
// the name would then not be found.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\n"; }

namespace {

using nx::advsim::CSimDeviceProp;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using namespace std::chrono_literals;

// The empty u"" prefix makes the joined literal a UTF-16 one, so ADVSIM_PATH has to be a string
// literal set by the build.
constexpr const WCHAR* kModulePath = u"" ADVSIM_PATH;
constexpr const WCHAR* kMoveTo = u"<INTERNALTAG VAR=MoveTo />";

// Cuts each UTF-16 unit down to one char, which is right for ASCII only; it serves the output of
// messages, not comparisons.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A SQLite data source in a file of the test run's own.
class DataSources : public ::testing::Environment {
 public:
  // Runs once before the first test, so the tests share one database file and a table left by one
  // is still there in the next. That is why they drop a table before they create it.
  void SetUp() override {
    folder = std::make_unique<TempFolder>();
    nx::test::UseOdbcIni(*folder, "[simlite]\nDriver=SQLite3\nDatabase=" + folder->Os("sim.sqlite").string() + "\n",
                         "");
  }
  void TearDown() override { folder.reset(); }
  static std::unique_ptr<TempFolder> folder;
};
std::unique_ptr<TempFolder> DataSources::folder;
// Registered during static initialization, ahead of the test run; the test framework takes
// ownership of the object and deletes it.
const auto* const kDataSources = ::testing::AddGlobalTestEnvironment(new DataSources);

// Runs one statement on a connection of its own, apart from the driver's. A failed ASSERT leaves
// only this function: the calling test is marked as failed but goes on.
void Sql(const std::u16string& sql) {
  nx::odbc::Connection connection;
  ASSERT_TRUE(connection.Open({u"simlite", u"", u"", 5})) << Narrow(connection.LastError());
  ASSERT_TRUE(connection.Execute(sql)) << Narrow(sql) << ": " << Narrow(connection.LastError());
}

// The driver with one channel on the data source and the table Orders of three records.
// The tick moves on by 10 ms at a time, either freely on a thread of the fixture's own (as
// the server's timer would) or step by step in the test.
class AdvancedSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made anew for each test, because one of them drops the table and fills it with other
    // records.
    Sql(u"DROP TABLE IF EXISTS Orders");
    Sql(u"CREATE TABLE Orders (Id INTEGER PRIMARY KEY, Name TEXT, Price REAL)");
    Sql(u"INSERT INTO Orders VALUES (1, 'one', 1.5), (2, 'two', 2.5), (3, 'three', 3.5)");
    host_ = std::make_unique<DriverHost>(kModulePath);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    ChannelSettings().SetDataSource(u"simlite");
  }
  void TearDown() override {
    // The ticking thread uses host_, so it has to end before the host is destroyed. The log is
    // printed before that too, since it is read through the host.
    StopTicking();
    if (HasFailure()) {
      for (const LogLine& line : host_->Log().Events()) std::cout << "log: " << Narrow(line.text) << "\n";
    }
    host_.reset();
  }

  nx::odbc_common::COdbcChannelProp& ChannelSettings() {
    return *static_cast<nx::odbc_common::COdbcChannelProp*>(channel_->CustomProp());
  }
  static CSimDeviceProp& Settings(FakeDevice& device) { return *static_cast<CSimDeviceProp*>(device.CustomProp()); }

  // The device is named Device1 each time, so a test calls this once and adds further devices
  // itself. The settings are in place before the test starts the channel.
  FakeDevice& Device(DWORD interval, bool moveToFirst = true, const WCHAR* table = u"Orders") {
    FakeDevice& device = channel_->AddDevice(u"Device1", u"Generic", 0);
    Settings(device).SetTableName(table);
    Settings(device).SetInterval(interval);
    Settings(device).SetMoveToFirst(moveToFirst);
    return device;
  }
  // A read-only tag, but for "MoveTo".
  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type, DWORD scanRate = 100) {
    FakeTag& tag = device.AddTag(address, address, type, scanRate);
    // Set before the tag is added, because the module refuses a column tag that can be written.
    // The address doubles as the tag's name, so log lines show it, as in 'Vacant.Id'.
    tag.readWrite.store(std::u16string(address) == kMoveTo ? 1 : 0);
    EXPECT_TRUE(host_->AddTag(tag)) << Narrow(address);
    host_->StartScan(tag);
    return tag;
  }

  // Each pass moves the tick by 10 ms and sleeps for at least 2 ms, so the driver's time runs up
  // to five times as fast as the clock: an interval of 250 ms takes 25 passes, some 50 ms or more.
  void StartTicking() {
    ticker_ = std::thread([this] {
      while (!stop_.load()) {
        host_->Tick().Advance(10);
        std::this_thread::sleep_for(2ms);
      }
    });
  }
  // Also works when no thread was started. The flag is not cleared again, so ticking cannot resume
  // within the same test.
  void StopTicking() {
    stop_.store(true);
    if (ticker_.joinable()) ticker_.join();
  }

  // The tag's good values, each run of equal values once.
  static std::vector<double> Sequence(FakeTag& tag) {
    // Reports of 1, 1, 2, 2, 3 give 1, 2, 3. Bad reports are passed over without ending a run, so
    // 1, bad, 1 gives a single 1. Tests can thus compare the order of records without knowing how
    // often each was read.
    std::vector<double> values;
    for (const TagReport& report : tag.reports.Events()) {
      if (report.good && (values.empty() || values.back() != report.number)) values.push_back(report.number);
    }
    return values;
  }
  static bool ReadsAgain(FakeTag& tag, double value) {
    // Only reports that arrive after this call count. The predicate numbers the reports it is
    // shown and skips those below seen, which relies on WaitFor showing it each report once,
    // beginning with the oldest. Without this, a value read earlier would satisfy the wait at
    // once.
    const std::size_t seen = tag.reports.Count();
    return tag.reports.WaitFor(
        [&, index = std::size_t{0}](const TagReport& report) mutable {
          return index++ >= seen && report.good && report.number == value;
        },
        10s);
  }
  bool Write(FakeTag& tag, double value) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_R8;
    variant.dblVal = value;
    // The count is taken before the write, so the entry at index seen is the answer to this write;
    // writes to one tag must therefore not overlap. A refused write must still be taken and
    // answered, with a result of zero, or the expectations here fail.
    const std::size_t seen = tag.writes.Count();
    EXPECT_TRUE(host_->WriteValue(tag, variant, 7));
    EXPECT_TRUE(tag.writes.WaitForCount(seen + 1, 10s));
    const auto writes = tag.writes.Events();
    return writes.size() > seen && writes[seen].result != 0;
  }
  std::size_t Logged(const std::u16string& start) const {
    // Compares only the start of the line, so a caller can leave out a reason whose wording comes
    // from the ODBC driver.
    return host_->Log().CountIf([&](const LogLine& line) { return line.text.rfind(start, 0) == 0; });
  }

  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread ticker_;
};

TEST_F(AdvancedSimulator, RecordsFollowEachOtherAndTheFirstFollowsTheLast) {
  FakeDevice& device = Device(250);
  host_->StartChannel(*channel_);
  FakeTag& id = Tag(device, u"Orders.Id", DATATYPE_LONG);
  FakeTag& name = Tag(device, u"orders . Name", DATATYPE_STRING);
  StartTicking();
  // Five values are the fewest that show the wrap and the step after it: three records, then 1 and
  // 2 again.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return Sequence(id).size() >= 5; }, 20s));
  const std::vector<double> values = Sequence(id);
  EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + 5), (std::vector<double>{1, 2, 3, 1, 2}));
  EXPECT_TRUE(name.reports.WaitForCount(1, 10s));
  // The driver accepts the loose spelling, yet the tag keeps the address as it was entered.
  EXPECT_EQ(name.GetAddress(), std::u16string(u"orders . Name"));
}

// Records play back in the order of the table's key, whatever order they were stored in.
TEST_F(AdvancedSimulator, RecordsFollowTheTablesKey) {
  Sql(u"DROP TABLE IF EXISTS Keyed");
  // A text key is used because SQLite stores a table with an INTEGER PRIMARY KEY in key order
  // anyway. Here the stored order would give levels 2, 3, 1 and the key order gives 1, 2, 3.
  Sql(u"CREATE TABLE Keyed (Code TEXT PRIMARY KEY, Level INTEGER)");
  Sql(u"INSERT INTO Keyed VALUES ('b', 2), ('c', 3), ('a', 1)");
  FakeDevice& device = Device(250, true, u"Keyed");
  host_->StartChannel(*channel_);
  FakeTag& level = Tag(device, u"Keyed.Level", DATATYPE_LONG);
  StartTicking();
  ASSERT_TRUE(nx::test::WaitUntil([&] { return Sequence(level).size() >= 4; }, 20s));
  const std::vector<double> values = Sequence(level);
  EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + 4), (std::vector<double>{1, 2, 3, 1}));
}

TEST_F(AdvancedSimulator, ANewFirstTagStartsAgainAtTheFirstRecord) {
  FakeDevice& device = Device(250);
  host_->StartChannel(*channel_);
  FakeTag& first = Tag(device, u"Orders.Id", DATATYPE_LONG);
  StartTicking();
  ASSERT_TRUE(ReadsAgain(first, 3));
  // Takes away the device's only tag, so that the one added next is a first tag again.
  host_->StopScan(first);
  EXPECT_TRUE(host_->RemoveTag(first));
  FakeTag& again = Tag(device, u"Orders.Id", DATATYPE_LONG);
  ASSERT_TRUE(again.reports.WaitFor([](const TagReport& report) { return report.good; }, 10s));
  EXPECT_EQ(Sequence(again).front(), 1);
}

TEST_F(AdvancedSimulator, WithoutMoveToFirstTheLastRecordStays) {
  FakeDevice& device = Device(250, false);
  host_->StartChannel(*channel_);
  FakeTag& price = Tag(device, u"Orders.Price", DATATYPE_DOUBLE);
  StartTicking();
  ASSERT_TRUE(ReadsAgain(price, 3.5));
  const std::size_t seen = price.reports.Count();
  ASSERT_TRUE(price.reports.WaitForCount(seen + 20, 10s));  // two seconds of reads and more
  // Twenty reads at 100 ms span about eight intervals of 250 ms, enough for several rounds of the
  // table; going back to the first record would have added another 1.5.
  EXPECT_EQ(Sequence(price), (std::vector<double>{1.5, 2.5, 3.5}));
}

TEST_F(AdvancedSimulator, LongIntervalGivesTheFirstValueAfterOneToOneAndAQuarterSeconds) {
  FakeDevice& device = Device(10000);
  host_->StartChannel(*channel_);
  // No ticking thread runs in this test. The steps below are the only thing that moves the tick,
  // so the time of the first value is known to within a step, apart from the delay of the threads.
  host_->Tick().Advance(3000);  // the worker is somewhere in its interval
  std::this_thread::sleep_for(50ms);
  FakeTag& id = Tag(device, u"Orders.Id", DATATYPE_LONG);
  const DWORD start = host_->Tick().Now();
  // Stays 0 when no value comes within 300 steps. Those are 3000 ms, and with the 3000 ms before
  // them still short of the 10000 ms interval, so a value seen here cannot be due to the interval
  // running out.
  DWORD firstValue = 0;
  // The driver's threads show nothing a test could wait for between their looks at the
  // tick, so each step gives them 50 ms to see it: a loaded machine that keeps a thread
  // waiting a few hundred milliseconds then costs a few steps, not tens of them.
  for (int step = 0; step < 300 && id.reports.Count() == 0; ++step) {
    host_->Tick().Advance(10);
    std::this_thread::sleep_for(50ms);
    if (id.reports.Count() > 0) firstValue = host_->Tick().Now();
  }
  ASSERT_NE(firstValue, 0u);
  // The request reaches the worker within the framework's next passes, and the threads
  // see each 10 ms step of the tick a little later (more so on a loaded machine): 100 ms
  // are allowed for both. The rule itself is exact in playback_schedule_test.
  EXPECT_GE(firstValue - start, 1000u);
  EXPECT_LE(firstValue - start, 1250u + 100u);
  EXPECT_EQ(Sequence(id), std::vector<double>{1});
}

TEST_F(AdvancedSimulator, MoveToJumpsToARecordAndKeepsItForNumbersOutside) {
  // The longest interval is more than 27 hours of the tick, so within the test the record changes
  // only through MoveTo.
  FakeDevice& device = Device(CSimDeviceProp::kMaxInterval);
  host_->StartChannel(*channel_);
  FakeTag& name = Tag(device, u"Orders.Id", DATATYPE_LONG);
  FakeTag& moveTo = Tag(device, kMoveTo, DATATYPE_DEFAULT);
  StartTicking();
  ASSERT_TRUE(ReadsAgain(name, 1));
  EXPECT_TRUE(ReadsAgain(moveTo, 0));
  // Positive numbers count from the first record and negative ones from the last: of three
  // records, -1 is the third and -3 the first. 0, 9 and -4 name no record and leave the current
  // one, so each case builds on the one before and their order matters.
  const struct {
    double written;
    double shown;
  } cases[] = {{2, 2}, {0, 2}, {9, 2}, {-1, 3}, {-3, 1}, {-4, 1}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Write(moveTo, c.written)) << c.written;
    EXPECT_TRUE(ReadsAgain(name, c.shown)) << c.written;
  }
  // Reading MoveTo gives 0 even after the writes, not the record number.
  EXPECT_TRUE(ReadsAgain(moveTo, 0));
  FakeTag& column = Tag(device, u"Orders.Id", DATATYPE_LONG);
  EXPECT_FALSE(Write(column, 5));  // column tags are read only
  // Added without the Tag helper, which would make it read-only; the module must refuse a column
  // tag with write access.
  FakeTag& writable = device.AddTag(u"Writable", u"Orders.Id", DATATYPE_LONG, 100);
  EXPECT_FALSE(host_->AddTag(writable));
}

TEST_F(AdvancedSimulator, ColumnsTheTableLacksReadEmptyAndALostTableFailsUntilItReturns) {
  FakeDevice& device = Device(250);
  host_->StartChannel(*channel_);
  FakeTag& missing = Tag(device, u"Orders.Vacant", DATATYPE_STRING);
  FakeTag& id = Tag(device, u"Orders.Id", DATATYPE_LONG);
  StartTicking();
  // A column that the table lacks does not hold up the device: its tag reports good values while
  // Id plays on.
  ASSERT_TRUE(missing.reports.WaitFor([](const TagReport& report) { return report.good; }, 10s));
  ASSERT_TRUE(ReadsAgain(id, 2));
  Sql(u"DROP TABLE Orders");
  // A second message shows that the driver keeps trying to open the table instead of giving up
  // after the first failure.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return Logged(u"Unable to open recordset on device 'Device1'") >= 2; }, 10s));
  EXPECT_TRUE(id.reports.WaitFor([](const TagReport& report) { return !report.good; }, 10s));
  Sql(u"CREATE TABLE Orders (Id INTEGER PRIMARY KEY, Name TEXT, Price REAL)");
  // The keys differ from the earlier 1 to 3, so a value left from the old table cannot pass for a
  // new one.
  Sql(u"INSERT INTO Orders VALUES (7, 'seven', 7.5), (8, 'eight', 8.5)");
  EXPECT_TRUE(ReadsAgain(id, 7));  // opened again at the first record
}

TEST_F(AdvancedSimulator, DateColumnsReadAsDatesAndAnEmptyTableHasNoRecord) {
  Sql(u"DROP TABLE IF EXISTS Events");
  Sql(u"CREATE TABLE Events (Placed TEXT)");
  Sql(u"INSERT INTO Events VALUES ('2004-03-15 08:30:05')");
  Sql(u"DROP TABLE IF EXISTS Vacant");
  Sql(u"CREATE TABLE Vacant (Id INTEGER)");
  FakeDevice& events = Device(250, true, u"Events");
  FakeDevice& vacant = channel_->AddDevice(u"Device2", u"Generic", 0);
  Settings(vacant).SetTableName(u"Vacant");
  host_->StartChannel(*channel_);
  // Two tags read the same text column, one converted to a date and one as a string, so the tag's
  // type decides the form of the value.
  FakeTag& date = Tag(events, u"Events.Placed", DATATYPE_DATE);
  FakeTag& text = Tag(events, u"Events.Placed", DATATYPE_STRING);
  FakeTag& id = Tag(vacant, u"Vacant.Id", DATATYPE_LONG);
  StartTicking();
  // 2004-03-15 is day 38061 of the OLE calendar; 08:30:05 is 30605 seconds into it.
  EXPECT_TRUE(ReadsAgain(date, 38061.0 + 30605.0 / 86400.0));
  EXPECT_TRUE(text.reports.WaitFor([](const TagReport& report) { return report.good && report.type == VT_BSTR; }, 10s));
  // Three failed reads are awaited, yet the log must hold the message once: a failure that repeats
  // is not logged again.
  EXPECT_TRUE(id.reports.WaitForCount(3, 10s));
  EXPECT_FALSE(id.reports.Events().front().good);
  EXPECT_EQ(Logged(u"Unable to retrieve database value for tag 'Vacant.Id' on device 'Device2' (Reason: 'There is no "
                   u"current record.')."),
            1u);
}

TEST_F(AdvancedSimulator, ChosenTableGeneratesItsColumnTagsAndMoveTo) {
  Sql(u"DROP TABLE IF EXISTS \"My Table\"");
  Sql(u"CREATE TABLE \"My Table\" (Id INTEGER)");
  Sql(u"DROP TABLE IF EXISTS Blobs");
  // The only column is binary and cannot become a tag, so generation for this device has to fail.
  Sql(u"CREATE TABLE Blobs (Data BLOB)");
  FakeDevice& orders = Device(250);
  FakeDevice& spaced = channel_->AddDevice(u"Device2", u"Generic", 0);
  Settings(spaced).SetTableName(u"My Table");
  FakeDevice& binary = channel_->AddDevice(u"Device3", u"Generic", 0);
  Settings(binary).SetTableName(u"Blobs");
  std::mutex lock;
  std::vector<GeneratedTagEntry> entries;
  // Copies the entries out while the container is at hand. The call may come on another thread
  // than the test's, hence the lock, which the test takes too before it looks at the entries.
  channel_->onAddTags = [&](CTagDatabaseContainer* container) {
    std::lock_guard guard(lock);
    for (int i = 0; i < container->GetCount(); ++i) container->GetTag(i, entries.emplace_back());
  };
  for (FakeDevice* device : {&orders, &spaced, &binary}) {
    // Each device flagged as pending needs its own BeginGeneration, so that the channel's count
    // starts at three and reaches 0 once the last device is done, failed or not. Both happen
    // before the channel starts.
    Settings(*device).SetGenerationPending(true);
    ChannelSettings().BeginGeneration();
  }
  host_->StartChannel(*channel_);
  StartTicking();
  // Two and not three, because the device with the binary table delivers no tags; waiting for the
  // count to reach 0 covers that one.
  ASSERT_TRUE(channel_->generatedTags.WaitForCount(2, 10s));
  ASSERT_TRUE(nx::test::WaitUntil([&] { return ChannelSettings().GetPendingGenerations() == 0; }, 10s));
  const auto generated = channel_->generatedTags.Events();
  ASSERT_EQ(generated.size(), 2u);
  EXPECT_EQ(generated[0].device, &orders);
  EXPECT_EQ(generated[0].addresses,
            (std::vector<std::u16string>{u"Orders.Id", u"Orders.Name", u"Orders.Price", kMoveTo}));
  EXPECT_EQ(generated[1].device, &spaced);
  std::lock_guard guard(lock);
  // Four entries for Orders, its three columns and MoveTo, and two for My Table.
  ASSERT_EQ(entries.size(), 6u);
  const struct {
    const WCHAR* name;
    DATATYPE type;
    DWORD access;
  } expected[] = {{u"Orders_Id", DATATYPE_LONG, 0},      {u"Orders_Name", DATATYPE_STRING, 0},
                  {u"Orders_Price", DATATYPE_DOUBLE, 0}, {u"MoveTo", DATATYPE_LONG, 1},
                  {u"My_Table_Id", DATATYPE_LONG, 0},    {u"MoveTo", DATATYPE_LONG, 1}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, CString(expected[i].name)) << i;
    EXPECT_EQ(entries[i].dataType, expected[i].type) << i;
    EXPECT_EQ(entries[i].access, expected[i].access) << i;
    EXPECT_EQ(entries[i].scanRate, 100u) << i;
  }
  EXPECT_EQ(Logged(u"Attempting to automatically generate tags for device"), 3u);
  EXPECT_EQ(Logged(u"Failed to automatically generate tags for device 'Device3'."), 1u);
  // A failed generation also ends the pending state, so it does not run again by itself.
  EXPECT_FALSE(Settings(binary).IsGenerationPending());
}

TEST_F(AdvancedSimulator, InformationBlockNamesTheDriverItsPagesAndFamily) {
  std::vector<BYTE> block(kDriverInfoSize);
  block[0] = static_cast<BYTE>(kDriverInfoSize);  // the size word asks for the 1308-byte form
  // The size is stored low byte first: 1308 is 0x051C, so block starts with 0x1C and 0x05. It must
  // be there before the call, which reads it to choose the form to fill in.
  block[1] = static_cast<BYTE>(kDriverInfoSize >> 8);
  ASSERT_NE(host_->Entry().GetDriverInfo(block.data()), 0);
  nx::bytes::ByteReader in(block);
  _tagDRIVERINFO info;
  ASSERT_TRUE(ReadDriverInfo(in, info));
  EXPECT_EQ(std::u16string(info.szName), u"Advanced Simulator");
  EXPECT_EQ(info.dwMaxChannels, 100u);
  EXPECT_EQ(info.dwNumModels, 2u);
  EXPECT_EQ(info.dwDriverID, 3289u);
  EXPECT_EQ((std::vector<DWORD>{info.dwChannelPageIDs[0], info.dwChannelPageIDs[2], info.dwDevicePageIDs[0],
                                info.dwDevicePageIDs[2]}),
            (std::vector<DWORD>{20316, 5106, 20317, 5110}));
  EXPECT_EQ(info.wNumDeviceWizardPages, 2);
  EXPECT_EQ(info.wServerWord, 2);
  // The mask picks the seven bits under test; the value of the others is left open.
  EXPECT_EQ(info.dwFlags & 0x43199u, 0x1018u);  // bits 3, 4 and 12 set; 0, 7, 8, 13 and 18 clear
  EXPECT_EQ(info.dwFamilyID, 24u);
  EXPECT_EQ(std::u16string(info.szFamilyName), u"Database Simulation");
}

TEST_F(AdvancedSimulator, AddressesOutsideTheTableAreRefused) {
  FakeDevice& device = Device(250);
  host_->StartChannel(*channel_);
  // Added directly, because the Tag helper expects the host to accept the tag. The address is well
  // formed but names a table other than the device's Orders.
  FakeTag& other = device.AddTag(u"Other", u"Customers.Name", DATATYPE_STRING, 100);
  EXPECT_FALSE(host_->AddTag(other));
  EXPECT_EQ(Logged(u"Address 'Customers.Name' is not valid on device"), 1u);
}

}  // namespace
