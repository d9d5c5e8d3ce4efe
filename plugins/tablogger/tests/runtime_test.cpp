// The runtime core with a fake host: the executive thread publishes the "_Tablogger"
// counters, loads the configuration, reloads it once per change of the file's time (newer
// or older), counts the groups and withdraws everything on Stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>

#include "platform/paths/paths.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/tablogger.h"
#include "plugins/tablogger/tests/fake_log_group.h"
#include "plugins/tablogger/tests/fake_logger_host.h"

namespace nx::tablogger::test {
namespace {

using namespace std::chrono_literals;

// Builds one fake group per entry of `groups` on each read, or fails with `error`. The
// runtime's thread reads while the test changes the groups (SetGroups).
class FakeReader final : public ConfigurationReader {
 public:
  // Counts the call before looking at `error`, so a failed read shows in `reads` too. A failure
  // fills the message, returns -1 and leaves `built` untouched; success appends the groups and
  // returns 0.
  int Read(const std::u16string&, const std::u16string&, RuntimeExecutive& runtime,
           std::vector<std::shared_ptr<RuntimeLogGroup>>& built, std::u16string& failure) override {
    // Held for the whole read, so a SetGroups from the test's thread lands before or after a read
    // and never in the middle of one.
    std::lock_guard hold(lock);
    ++reads;
    if (!error.empty()) {
      failure = error;
      return -1;
    }
    for (const auto& name : groups) {
      auto group = std::make_shared<FakeLogGroup>(name, u"Plant", record, &runtime);
      // Only a group named Line1 starts out triggered: {Line1, Line2} therefore gives one
      // triggered and one non-triggered group.
      group->triggered.store(name == u"Line1");
      group->dataSource = dataSource;
      // Grows over all reads and is not cleared by a reload, so index 1 is the second group of the
      // first read. It also keeps the replaced groups alive until the reader goes.
      lastBuilt.push_back(group);
      built.push_back(group);
    }
    return 0;
  }
  // Changes what the next read builds. Groups already running are not affected until the file's
  // time changes and brings that read.
  void SetGroups(std::vector<std::u16string> names) {
    std::lock_guard hold(lock);
    groups = std::move(names);
  }

  std::mutex lock;
  // Atomic so that the WaitFor conditions can poll it without taking the lock.
  std::atomic<int> reads{0};
  std::vector<std::u16string> groups;
  std::shared_ptr<DataSource> dataSource;
  std::u16string error;
  CallRecord record;
  std::vector<std::shared_ptr<FakeLogGroup>> lastBuilt;
};

class RuntimeTest : public ::testing::Test {
 protected:
  // The test's own name is part of the folder name, so tests of this fixture do not see each
  // other's configuration file.
  RuntimeTest()
      : folder(std::filesystem::temp_directory_path() /
               ("tablogger_runtime_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        config(folder / "plant.opf.tablogger"),
        reader(std::make_shared<FakeReader>()),
        runtime(reader) {
    // Only the folder is created. Until a test calls WriteConfig the runtime is pointed at a file
    // that does not exist.
    std::filesystem::create_directories(folder);
    fn_ConnectRuntime(&host);
  }
  ~RuntimeTest() override {
    // The runtime's thread has to end before its folder is deleted and before the members it works
    // with are destroyed. Tests that already stopped the runtime come through here as well, so a
    // second Stop must be harmless.
    runtime.Stop();
    std::filesystem::remove_all(folder);
  }
  // The temporary stream is closed at the end of the statement, so the file is complete on return.
  // Its content does not matter here, because FakeReader ignores the paths it is given.
  void WriteConfig() { std::ofstream(config) << "<Configuration/>"; }
  // The ASSERT leaves only this helper when it fails; the calling test goes on to its next line.
  void Initialize() {
    ASSERT_EQ(runtime.Initialize(nx::paths::FromOs(config.string()).c_str(), u"tablogger.xsd", -1), 1);
  }
  long long Counter(const char16_t* name) { return host.Value(std::u16string(u"_Tablogger.") + name); }
  // Shifts the file's time and waits for the reload it brings, then a while longer.
  void ShiftTimeAndExpectOneReload(std::filesystem::file_time_type::duration shift) {
    // Taken before the time is shifted. Read afterwards, it could already include the reload, and
    // the wait below would then run out.
    const int before = reader->reads.load();
    // The shift is relative to the file's present time, so successive calls add up: 10s and then
    // -1h end 59 min 50 s before the first time.
    std::filesystem::last_write_time(config, std::filesystem::last_write_time(config) + shift);
    ASSERT_TRUE(WaitFor([&] { return reader->reads.load() > before; }));
    // Gives a wrong second reload three ticks to show up before the exact count is checked.
    std::this_thread::sleep_for(3 * kExecutiveTick);
    EXPECT_EQ(reader->reads.load(), before + 1);
  }

  std::filesystem::path folder;
  std::filesystem::path config;
  FakeLoggerHost host;
  std::shared_ptr<FakeReader> reader;
  // Declared last and so destroyed first, while the host and the reader it uses still exist.
  CTablogger runtime;
};

TEST_F(RuntimeTest, InitializePublishesTheCountersAtZero) {
  Initialize();
  // The wait is for one counter only. The other three are read straight afterwards, so they must
  // have been published by then.
  ASSERT_TRUE(WaitFor([&] { return host.HasTag(u"_Tablogger._DisabledGroupCount"); }));
  EXPECT_EQ(host.Groups().front(), u"_Tablogger");
  for (const auto* name :
       {u"_TriggeredGroupCount", u"_NonTriggeredGroupCount", u"_EnabledGroupCount", u"_DisabledGroupCount"})
    EXPECT_EQ(Counter(name), 0);
  EXPECT_EQ(reader->reads.load(), 0) << "no file, no load";
  runtime.Stop();
  // Checked without a wait: the withdrawal has to be finished when Stop returns.
  EXPECT_FALSE(host.HasTag(u"_Tablogger._TriggeredGroupCount")) << "withdrawn on stop";
}

TEST_F(RuntimeTest, CountersTrackTheGroups) {
  reader->SetGroups({u"Line1", u"Line2"});
  WriteConfig();
  Initialize();
  ASSERT_TRUE(WaitFor([&] { return Counter(u"_EnabledGroupCount") == 2; }));
  EXPECT_EQ(Counter(u"_TriggeredGroupCount"), 1);
  EXPECT_EQ(Counter(u"_NonTriggeredGroupCount"), 1);
  EXPECT_EQ(Counter(u"_DisabledGroupCount"), 0);
  // Index 1 is Line2 of the only read so far. The file is not touched, so the new counts must come
  // from the runtime looking at its running groups again.
  reader->lastBuilt[1]->enabled.store(false);
  ASSERT_TRUE(WaitFor([&] { return Counter(u"_DisabledGroupCount") == 1; }));
  EXPECT_EQ(Counter(u"_EnabledGroupCount"), 1);
  EXPECT_TRUE(host.HasTag(u"Line1._Enabled"));
}

TEST_F(RuntimeTest, ATouchedFileIsReloadedOncePerChangeNewerOrOlder) {
  reader->SetGroups({u"Line1"});
  WriteConfig();
  Initialize();
  // The first load must be over before the time is shifted, or the shift could be taken in by that
  // load and bring no reload.
  ASSERT_TRUE(WaitFor([&] { return reader->reads.load() == 1; }));
  ShiftTimeAndExpectOneReload(10s);
  // Puts the file's time before the one last loaded. A check for newer times alone would miss this
  // change.
  ShiftTimeAndExpectOneReload(-1h);
  const auto entries = reader->record.Entries();
  // Three loads in all, the first and two reloads, give three starts, and the two reloads give two
  // stops.
  EXPECT_EQ(std::count(entries.begin(), entries.end(), u"Line1.Stop"), 2) << "each reload stops the running group";
  EXPECT_EQ(std::count(entries.begin(), entries.end(), u"Line1.Start"), 3);
  EXPECT_TRUE(host.HasTag(u"Line1._Enabled")) << "registered again after the prune";
}

TEST_F(RuntimeTest, AReloadWithdrawsTheItemsAndGroupsOfGroupsThatAreGone) {
  reader->SetGroups({u"Line1", u"Line2"});
  WriteConfig();
  Initialize();
  ASSERT_TRUE(WaitFor([&] { return host.HasTag(u"Line2._Enabled"); }));
  reader->SetGroups({u"Line1"});
  ShiftTimeAndExpectOneReload(10s);
  EXPECT_FALSE(host.HasTag(u"Line2._Enabled"));
  EXPECT_TRUE(host.HasTag(u"Line1._Enabled"));
  EXPECT_TRUE(host.HasTag(u"_Tablogger._EnabledGroupCount"));
  const auto deleted = host.DeletedGroups();
  EXPECT_NE(std::find(deleted.begin(), deleted.end(), u"Line2"), deleted.end());
  // The runtime's own group belongs to no configured group, so the prune after a reload must leave
  // it in place.
  EXPECT_EQ(std::find(deleted.begin(), deleted.end(), u"_Tablogger"), deleted.end());
}

TEST_F(RuntimeTest, AFileReplacedByRenameIsReloadedOnce) {
  WriteConfig();
  Initialize();
  ASSERT_TRUE(WaitFor([&] { return reader->reads.load() == 1; }));
  const auto temporary = folder / "plant.opf.tablogger.new";
  std::ofstream(temporary) << "<Configuration><Group/></Configuration>";
  // The time is set before the rename because a renamed file keeps its write time. The
  // configuration then changes once, to a time 5 s later, with no half-written state in between.
  std::filesystem::last_write_time(temporary, std::filesystem::last_write_time(config) + 5s);
  std::filesystem::rename(temporary, config);
  ASSERT_TRUE(WaitFor([&] { return reader->reads.load() == 2; }));
  std::this_thread::sleep_for(3 * kExecutiveTick);
  EXPECT_EQ(reader->reads.load(), 2);
}

TEST_F(RuntimeTest, AFileStillBeingWrittenIsLoadedOnceItHoldsStill) {
  WriteConfig();
  Initialize();
  ASSERT_TRUE(WaitFor([&] { return reader->reads.load() == 1; }));
  // Twenty changes a fifth of a tick apart last about four ticks, so the runtime looks at the file
  // several times and finds a different time each time.
  for (int write = 1; write <= 20; ++write) {
    std::filesystem::last_write_time(config, std::filesystem::last_write_time(config) + 1s);
    std::this_thread::sleep_for(kExecutiveTick / 5);
  }
  EXPECT_EQ(reader->reads.load(), 1) << "not while the time still moves";
  ASSERT_TRUE(WaitFor([&] { return reader->reads.load() == 2; }));
  std::this_thread::sleep_for(3 * kExecutiveTick);
  EXPECT_EQ(reader->reads.load(), 2);
}

TEST_F(RuntimeTest, NotificationAndMissingFile) {
  Initialize();
  // Two ticks pass with the file missing, which must not count as a change to load.
  std::this_thread::sleep_for(2 * kExecutiveTick);
  EXPECT_EQ(reader->reads.load(), 0);
  WriteConfig();
  runtime.OnConfigFileChange(nx::paths::FromOs(config.string()).c_str(), 1);
  ASSERT_TRUE(WaitFor([&] { return reader->reads.load() == 1; })) << "a file that appears is loaded";
  std::filesystem::remove(config);
  std::this_thread::sleep_for(3 * kExecutiveTick);
  EXPECT_EQ(reader->reads.load(), 1) << "a file that disappears is not reloaded";
}

TEST_F(RuntimeTest, AFailedReadIsReportedOncePerChangeAndRunsNoGroups) {
  reader->SetGroups({u"Line1"});
  reader->error = u"schema violation";
  WriteConfig();
  Initialize();
  ASSERT_TRUE(WaitFor([&] { return reader->reads.load() == 1; }));
  // `error` is still set, so the second read fails too: two reads, two messages. The three ticks
  // waited inside also show that a failure is not repeated while the file stays the same.
  ShiftTimeAndExpectOneReload(10s);
  const auto messages = host.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, u"The Tablogger runtime failed to initialize. Reason: [schema violation].");
  EXPECT_EQ(messages[0].level, 2);
  // The reader has a group to offer but returns before building it, so the counters stay at zero.
  EXPECT_EQ(Counter(u"_EnabledGroupCount"), 0);
  EXPECT_EQ(Counter(u"_TriggeredGroupCount"), 0);
}

TEST_F(RuntimeTest, StopWithoutInitializeDoesNothingAndInitializeAfterStopRunsAgain) {
  runtime.Stop();
  EXPECT_TRUE(host.Groups().empty());
  Initialize();
  // Comes right after Initialize, with no wait, so the thread may hardly have begun. The next
  // Initialize must still publish the counters again.
  runtime.Stop();
  Initialize();
  EXPECT_TRUE(WaitFor([&] { return host.HasTag(u"_Tablogger._EnabledGroupCount"); }));
}

TEST_F(RuntimeTest, StopEndsWithinItsBoundWhenADataSourceNeverAnswers) {
  reader->SetGroups({u"Line1"});
  auto source = std::make_shared<SilentDataSource>();
  reader->dataSource = source;
  WriteConfig();
  Initialize();
  // Waits until the query is under way, so that Stop meets a thread that is blocked in the data
  // source and not one between ticks.
  ASSERT_TRUE(WaitFor([&] { return source->IsCalled(); }));
  const auto start = std::chrono::steady_clock::now();
  runtime.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, kExecutiveStopBound);
  EXPECT_TRUE(host.Messages().empty()) << "no thread overran";
  // The group's items are withdrawn even though its data source gave no answer.
  EXPECT_FALSE(host.HasTag(u"Line1._Enabled"));
}

}  // namespace
}  // namespace nx::tablogger::test
