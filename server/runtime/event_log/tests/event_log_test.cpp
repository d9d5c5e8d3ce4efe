// The event log over its stores and settings: full modes, the filter, the medium switch,
// moving the log at close and many threads logging at once.
#include "server/runtime/event_log/event_log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/event_log/tests/event_log_test_support.h"
#include "server/runtime/settings/settings_category_list.h"

namespace nx::eventlog::test {
namespace {

// Runs the whole log over its store, filter and settings, and compares what it shows with the
// files it leaves in the folder. OpenLog writes the settings file and opens the log, which reads
// its settings from there. Tests then add events, change settings and call ApplySettings for a
// change to take effect on the running log. A changed path is different: the log moves only in
// Close. Shown collects the visible messages, oldest first, after the filter and the maximum have
// done their part.
class CEventLogTest : public EventLogTest {
 protected:
  CEventLogTest() {
    categories.SetIniPath(ini.c_str());
    nx::paths::ScopedProgramFolder program(folder.Wide(""));
  }
  // Opens a log on the folder's "server.log" with the ini lines given.
  void OpenLog(const std::string& extraIni = "") {
    // The extra lines stand before the fixed ones because the first of two equal keys counts:
    // "Maximum Events=30000" given here wins over the 100 that follows.
    folder.WriteAll("server.ini", "[Event Log]\n" + extraIni + "Log File Path=" + folder.Os("server.log").string() +
                                      "\nMaximum Events=100\n");
    ASSERT_TRUE(log.Open());
  }
  // Reads through the log and not the store, so hidden kinds and events beyond the maximum are
  // left out.
  std::vector<CString> Shown() {
    std::vector<CString> messages;
    CEventRecord record;
    for (DWORD index = 0; index < log.GetRecordCount(); ++index) {
      EXPECT_TRUE(log.GetRecord(index, record, false));
      messages.push_back(record.message);
    }
    return messages;
  }

  std::u16string ini = folder.Wide("server.ini");
  nx::settings::CSettingsCategoryList categories;
  // Built from the category list, so it has to be declared after it.
  CEventLog log{categories};
};

TEST_F(CEventLogTest, StopWhenFullStoresTheFullEventAtTheFirstEventPastTheLimit) {
  OpenLog("When Full=1\n");
  // Exactly 100 events fill the log without marking it full; that happens only when one more
  // arrives.
  for (int event = 0; event < 100; ++event) ASSERT_TRUE(log.AddEvent(kEventInformation, u"op", u"event", u"src"));
  EXPECT_FALSE(log.IsFull());
  // The call still succeeds, but the newest event afterwards is the log's own error about being
  // full. Only the call after it is refused.
  EXPECT_TRUE(log.AddEvent(kEventInformation, u"op", u"101st", u"src"));
  EXPECT_TRUE(log.IsFull());
  EXPECT_FALSE(log.AddEvent(kEventInformation, u"op", u"102nd", u"src"));
  CEventRecord last;
  ASSERT_TRUE(log.GetRecord(99, last, true));
  EXPECT_EQ(last.type, kEventError);
  EXPECT_EQ(last.message, CString(u"The event log is full. No more events are logged."));
  EXPECT_EQ(last.source, CString(u"Plexaro"));
  // The closing event carries the user of the call that triggered it, but the log's own source
  // instead of "src".
  EXPECT_EQ(last.user, CString(u"op"));
  // Leaving the stop mode lifts the full state once the settings are applied, without clearing the
  // log.
  log.Settings().whenFull = 0;
  log.ApplySettings();
  EXPECT_TRUE(log.AddEvent(kEventInformation, u"op", u"again", nullptr));
}

TEST_F(CEventLogTest, KeepLoggingDropsTheOldestFromView) {
  OpenLog();
  // 120 events are fewer than the 150 that start a trim, so events 0 to 19 are merely hidden and
  // the first one shown is "20".
  for (int event = 0; event < 120; ++event) {
    CString text;
    text.Format(u"%d", event);
    ASSERT_TRUE(log.AddEvent(kEventInformation, u"", text, nullptr));
  }
  EXPECT_EQ(log.GetRecordCount(), 100u);
  EXPECT_EQ(Shown().front(), CString(u"20"));
}

TEST_F(CEventLogTest, TheFilterShowsOnlyTheKindsSwitchedOnAndGoesWithTheLastSwitch) {
  OpenLog("Log Warnings=0\n");
  log.AddEvent(kEventInformation, u"", u"info", nullptr);
  log.AddEvent(kEventWarning, u"", u"warning", nullptr);
  // The fourth kind stays visible in all three filter states of this test, whichever other kinds
  // are off.
  log.AddEvent(kEventFourth, u"", u"fourth", nullptr);
  EXPECT_TRUE(std::filesystem::exists(folder.Os("server.flt")));
  EXPECT_EQ(Shown(), (std::vector<CString>{u"info", u"fourth"}));
  log.Settings().logWarnings = true;
  // The flag tells ApplySettings to rebuild the filter and has to be set along with the switch.
  log.Settings().filterChanged = true;
  log.ApplySettings();
  // With all kinds shown again no filter is needed, and its file is deleted.
  EXPECT_FALSE(std::filesystem::exists(folder.Os("server.flt")));
  // The warning reappears in its old place, because the filter only hid it and the log had stored
  // it all along.
  EXPECT_EQ(Shown(), (std::vector<CString>{u"info", u"warning", u"fourth"}));
  log.Settings().logInformation = false;
  log.Settings().filterChanged = true;
  log.ApplySettings();
  EXPECT_EQ(Shown(), (std::vector<CString>{u"warning", u"fourth"}));
}

TEST_F(CEventLogTest, TheFilterFileIsAnEventLogOfTheShownEvents) {
  OpenLog("Log Information=0\n");
  log.AddEvent(kEventInformation, u"op", u"hidden", nullptr);
  log.AddEvent(kEventError, u"op", u"shown", u"PLC");
  log.AddEvent(kEventWarning, u"op", u"also shown", nullptr);
  // Closing leaves the filter file in the folder, so a plain store can open it below.
  log.Close();
  CEventLogFile filter;
  filter.SetMedium(Path("server.flt"), false, 0);
  filter.SetMaxEvents(100, false);
  ASSERT_TRUE(filter.Open());
  // An empty path means that the file was accepted and not moved aside as foreign.
  EXPECT_TRUE(filter.SetAsidePath().IsEmpty());
  ASSERT_EQ(filter.RawCount(), 2u);
  CEventRecord record;
  ASSERT_TRUE(filter.GetRecord(0, record, true, true));
  EXPECT_EQ(record.message, CString(u"shown"));
  EXPECT_EQ(record.source, CString(u"PLC"));
  EXPECT_EQ(record.type, kEventError);
  ASSERT_TRUE(filter.GetRecord(1, record, true, true));
  EXPECT_EQ(record.message, CString(u"also shown"));
}

TEST_F(CEventLogTest, TheFilterNeverTakesTheLogsOwnFileOrAnotherFile) {
  // The ending ".log" is replaced by ".flt", while another ending is kept and extended, as in
  // "events.txt.flt".
  EXPECT_EQ(FilterPathOf(u"C:\\Logs\\server.log"), CString(u"C:\\Logs\\server.flt"));
  EXPECT_EQ(FilterPathOf(u"/var/log/events.txt"), CString(u"/var/log/events.txt.flt"));
  // Put there before the log opens, so the filter finds its name taken; it moves the foreign file
  // to ".bad" and then starts its own.
  folder.WriteAll("server.flt", "a file of somebody else");
  OpenLog("Log Warnings=0\n");
  log.AddEvent(kEventInformation, u"", u"kept", nullptr);
  EXPECT_EQ(folder.ReadAll("server.flt.bad"), "a file of somebody else");
  EXPECT_EQ(Shown(), (std::vector<CString>{u"kept"}));
}

TEST_F(CEventLogTest, SwitchingTheLogFileOffAndOnLosesNoEvent) {
  OpenLog();
  log.AddEvent(kEventInformation, u"", u"on disk", nullptr);
  // Applying this moves the stored events to memory and deletes the file; switching back writes
  // them to disk together with those logged in between.
  log.Settings().createLogFile = false;
  log.ApplySettings();
  EXPECT_FALSE(std::filesystem::exists(folder.Os("server.log")));
  log.AddEvent(kEventInformation, u"", u"in memory", nullptr);
  log.Settings().createLogFile = true;
  log.ApplySettings();
  log.AddEvent(kEventInformation, u"", u"on disk again", nullptr);
  EXPECT_EQ(Shown(), (std::vector<CString>{u"on disk", u"in memory", u"on disk again"}));
  // The log has to let go of its file before a second one opens it. The three events found there
  // include the one logged in memory.
  log.Close();
  CEventLog reopened{categories};
  ASSERT_TRUE(reopened.Open());
  EXPECT_EQ(reopened.GetRecordCount(), 3u);
}

TEST_F(CEventLogTest, AChangedPathMovesTheLogAtCloseButNeverOverAnotherFile) {
  OpenLog();
  log.AddEvent(kEventInformation, u"", u"kept", nullptr);
  // No ApplySettings follows, since a new path is acted on in Close.
  log.Settings().logFilePath = Path("moved.log");
  log.Close();
  EXPECT_TRUE(std::filesystem::exists(folder.Os("moved.log")));
  EXPECT_FALSE(std::filesystem::exists(folder.Os("server.log")));

  folder.WriteAll("other.log", "somebody else's file");
  // Finds the log at its new place because closing the first one saved the changed path in the
  // settings file.
  CEventLog second{categories};
  ASSERT_TRUE(second.Open());
  EXPECT_EQ(second.LogPath(), Path("moved.log"));
  // The target exists this time, so Close leaves both files alone and puts the path of the log
  // back into the settings.
  second.Settings().logFilePath = Path("other.log");
  second.Close();
  EXPECT_EQ(folder.ReadAll("other.log"), "somebody else's file");
  EXPECT_TRUE(std::filesystem::exists(folder.Os("moved.log")));
  EXPECT_NE(folder.ReadAll("server.ini").find("moved.log"), std::string::npos) << "the setting keeps the log's path";
}

TEST_F(CEventLogTest, TheEventsAreTextLinesBesideTheLogFileAndMoveWithIt) {
  OpenLog();
  log.AddEvent(kEventWarning, u"Operator", u"The changes are lost.", u"Plexaro");
  EXPECT_NE(folder.ReadAll("server.log.txt").find("\tWarning\tOperator\tPlexaro\tThe changes are lost.\n"),
            std::string::npos);
  log.Settings().logFilePath = Path("moved.log");
  log.Close();
  // The text copy moves together with the log file, so none stays under the old name.
  EXPECT_FALSE(std::filesystem::exists(folder.Os("server.log.txt")));
  EXPECT_NE(folder.ReadAll("moved.log.txt").find("The changes are lost."), std::string::npos);

  // Without a log file there is no text copy either.
  folder.WriteAll("server.ini",
                  "[Event Log]\nCreate Log File=0\nLog File Path=" + folder.Os("memory.log").string() + "\n");
  CEventLog inMemory{categories};
  ASSERT_TRUE(inMemory.Open());
  inMemory.AddEvent(kEventInformation, u"", u"kept in memory", nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder.Os("memory.log.txt")));
}

TEST_F(CEventLogTest, SixteenThreadsLoseNoEventAndKeepTheirOrder) {
  // 16 times 200 are 3200 events, far below 30000, so neither trimming nor hiding can disturb the
  // count.
  OpenLog("Maximum Events=30000\n");
  constexpr int kThreads = 16;
  constexpr int kEach = 200;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    // The thread number is captured by value, as the loop changes its variable while earlier
    // threads are still running.
    threads.emplace_back([&, thread] {
      CString source;
      source.Format(u"t%d", thread);
      for (int event = 0; event < kEach; ++event) {
        CString text;
        text.Format(u"%d", event);
        log.AddEvent(kEventInformation, u"", text, source);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  ASSERT_EQ(log.GetRecordCount(), static_cast<DWORD>(kThreads * kEach));
  // Holds the number expected next from each thread. Events of different threads may mix freely,
  // but those of one thread must appear in the order they were added.
  std::vector<int> next(kThreads, 0);
  CEventRecord record;
  for (DWORD index = 0; index < log.GetRecordCount(); ++index) {
    ASSERT_TRUE(log.GetRecord(index, record, false));
    int thread = 0;
    // Reads the digits after the "t" back into a number: "t12" gives 1, then 1 * 10 + 2 = 12.
    for (int at = 1; at < record.source.GetLength(); ++at) thread = thread * 10 + (record.source[at] - u'0');
    EXPECT_EQ(record.message, [&] {
      CString expected;
      // The counter advances here, once for each record checked.
      expected.Format(u"%d", next[thread]++);
      return expected;
    }());
  }
}

TEST_F(CEventLogTest, TheDriverHostSlotRecordsTheUserInEffect) {
  OpenLog();
  log.SetUserNameSource([] { return CString(u"Administrator"); });
  // Replaces the fixture's services, which have no log, so that calls through the driver host
  // reach this one.
  nx::model::host::ScopedRuntimeServices installed{nx::model::host::RuntimeServices{&application, &log, nullptr}};
  // The call names neither a user nor a source: the user comes from the function set above, and
  // the null source becomes the log's own name.
  nx::model::host::Log().AddEvent(kEventWarning, u"from a driver", nullptr);
  CEventRecord record;
  ASSERT_TRUE(log.GetRecord(0, record, true));
  EXPECT_EQ(record.user, CString(u"Administrator"));
  EXPECT_EQ(record.source, CString(u"Plexaro"));
  EXPECT_EQ(record.type, kEventWarning);

  // Text and type both follow from the message ID, and the argument fills the place in the text.
  LogEventById(nx::model::host::kMsgDriverLoaded, u"Modbus TCP");
  ASSERT_TRUE(log.GetRecord(1, record, true));
  EXPECT_EQ(record.message, CString(u"Driver 'Modbus TCP' loaded."));
  EXPECT_EQ(record.type, kEventInformation);
}

}  // namespace
}  // namespace nx::eventlog::test
