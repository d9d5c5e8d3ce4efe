// The stores of the event log on disk and in memory: the file format, trimming, refused
// files, the medium switch and the text forms.
#include "server/runtime/event_log/event_log_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/memory_file.h"
#include "server/runtime/event_log/tests/event_log_test_support.h"
#include "tests/support/wait_until.h"

namespace nx::eventlog::test {
namespace {

using nx::test::WaitUntil;

// Puts one store through appending, reading, trimming, switching and exporting, and checks the
// outcome both through the store and in the raw bytes of its files. OpenStore sets the medium and
// maximum before opening, AppendNumbered fills the store with messages that carry their own
// number, and MessageAt then shows which events survived. Trimming runs beside the test on the
// store's writer, so a test waits with WaitUntil for the count to fall before it reads on. The
// store and the folder live for one test, and closing and reopening the store within it is how
// persistence is checked.
class EventLogFileTest : public EventLogTest {
 protected:
  // Medium and maximum come before Open, so that a file too long for the new maximum is already
  // trimmed as a result of opening. The function must return void, because ASSERT_TRUE leaves it
  // with a plain return.
  void OpenStore(bool memoryOnly, DWORD maximum = 100, int cache = 16) {
    store.SetMedium(Path("server.log"), memoryOnly, cache);
    store.SetMaxEvents(maximum, false);
    ASSERT_TRUE(store.Open());
  }
  // The number in the text is the event's place in the whole sequence, so a later call goes on
  // where the last one ended: (0, 149) writes 0 to 149 exclusive, then (149, 1) adds just "event
  // 149".
  void AppendNumbered(DWORD first, DWORD count) {
    for (DWORD number = first; number < first + count; ++number) {
      CString text;
      text.Format(u"event %u", number);
      ASSERT_TRUE(store.Append(Record(kEventInformation, text)));
    }
  }
  // With hideExcess set, index 0 is the oldest visible event and not the oldest stored one: with
  // 149 stored and a maximum of 100 it is "event 49".
  CString MessageAt(DWORD index, bool hideExcess = true) {
    CEventRecord record;
    EXPECT_TRUE(store.GetRecord(index, record, false, hideExcess)) << index;
    return record.message;
  }
  // Builds the 16 bytes a log file starts with: magic, version, record count and a zero field,
  // each 32 bits with the low byte first. A count of 1 becomes 01 00 00 00. Shifting keeps the
  // result independent of the byte order of the machine.
  std::string Header(DWORD version, DWORD count) {
    std::string bytes;
    for (DWORD field : {CEventLogFile::kMagic, version, count, DWORD{0}}) {
      for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((field >> shift) & 0xFF);
    }
    return bytes;
  }

  // Line breaks inside a message are written as spaces in the text copy, so the number of newlines
  // equals the number of records.
  long LinesOf(const std::string& name) const {
    const std::string text = folder.ReadAll(name);
    return std::count(text.begin(), text.end(), '\n');
  }

  // A member of the derived class, so it is destroyed before the folder in the base class that
  // holds its files.
  CEventLogFile store;
};

TEST_F(EventLogFileTest, RecordsRoundTripInTheFileFormatAcrossReopening) {
  OpenStore(false);
  // The accented letters and the check mark fail the comparison below if the text is narrowed to
  // an 8-bit code page on its way to disk.
  CEventRecord written = Record(kEventWarning, u"Ünïcode message ✓", 9);
  ASSERT_TRUE(store.Append(written));
  store.Close();
  const std::string bytes = folder.ReadAll("server.log");
  ASSERT_GE(bytes.size(), 16u);
  EXPECT_EQ(bytes.substr(0, 16), Header(2, 1));
  OpenStore(false);
  CEventRecord read;
  ASSERT_TRUE(store.GetRecord(0, read, true, true));
  EXPECT_EQ(read.type, kEventWarning);
  EXPECT_EQ(read.message, written.message);
  EXPECT_EQ(read.user, CString(u"Operator"));
  EXPECT_EQ(read.source, CString(u"Source"));
  EXPECT_EQ(read.time.calendar.wSecond, 9);
  // 15:04:09 is 54249 seconds into the day, thus 54249000 milliseconds.
  EXPECT_EQ(read.time.millisecondsOfDay, ((15u * 60 + 4) * 60 + 9) * 1000);
  // The day of the year counts from zero: 31 days of January, 28 of February and 6 full days
  // before 7 March give 65.
  EXPECT_EQ(read.time.dayOfYear, 31u + 28u + 6u);
}

TEST_F(EventLogFileTest, TheStoreTrimsToItsMaximumAtTheMaximumPlusFifty) {
  for (const bool memoryOnly : {false, true}) {
    SCOPED_TRACE(memoryOnly ? "memory" : "disk");
    OpenStore(memoryOnly, 100);
    AppendNumbered(0, 149);
    EXPECT_EQ(store.RawCount(), 149u) << "49 beyond the maximum are kept untrimmed";
    EXPECT_EQ(store.VisibleCount(), 100u);
    EXPECT_EQ(MessageAt(0), CString(u"event 49"));
    // The 150th event reaches the maximum plus fifty. The trim cuts to 100 and not just below the
    // threshold, so events 0 to 49 go at once and the next trim is fifty events away.
    AppendNumbered(149, 1);
    EXPECT_TRUE(WaitUntil([&] { return store.RawCount() == 100; }));
    EXPECT_EQ(MessageAt(0), CString(u"event 50"));
    EXPECT_EQ(MessageAt(99), CString(u"event 149"));
    AppendNumbered(150, 1);
    // There are 101 stored events now, but the one in excess is hidden, so index 99 is still the
    // newest.
    EXPECT_EQ(MessageAt(99), CString(u"event 150"));
    // Both rounds use the same path, so the store is emptied for the memory round to count from
    // zero.
    store.Clear();
    store.Close();
  }
}

TEST_F(EventLogFileTest, ALowerMaximumAndAnOverfullFileAreTrimmed) {
  OpenStore(false, 200);
  // 150 events stay below 200 plus fifty, so nothing is trimmed until the maximum changes.
  AppendNumbered(0, 150);
  store.SetMaxEvents(100, true);
  EXPECT_TRUE(WaitUntil([&] { return store.RawCount() == 100; })) << "a lower maximum on an open store";
  store.Close();
  // The 100 events left in the file are exactly 50 plus fifty. The first trim kept 50 to 149 and
  // this one keeps 100 to 149.
  OpenStore(false, 50);
  EXPECT_TRUE(WaitUntil([&] { return store.RawCount() == 50; })) << "a file opened with 50 beyond its maximum";
  EXPECT_EQ(MessageAt(0), CString(u"event 100"));
  store.Close();
}

TEST_F(EventLogFileTest, OpeningAndClosingWhileTheWriterTrimsEndsEveryTimeWithinItsBound) {
  for (int round = 0; round < 200; ++round) {
    // Even rounds run on disk and odd ones in memory, so that closing is timed against a trim on
    // both media.
    OpenStore(round % 2 == 1, 100);
    AppendNumbered(0, 150);  // the last append wakes the writer
    const auto started = std::chrono::steady_clock::now();
    store.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(CEventLogFile::kCloseWaitMs));
    // The next disk round must start without a file, or it would open with the events of this one.
    if (round % 2 == 0) std::filesystem::remove(folder.Os("server.log"));
  }
}

TEST_F(EventLogFileTest, AFileThatIsNoEventLogIsKeptAsideAndLoggingGoesOn) {
  // Each entry fails a different check: an older version, no magic, 10 of the 16 header bytes, a
  // count of 2147483647 with no records behind it, and one promised record with only 20 bytes
  // following.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"version 1", Header(1, 0)},
      {"wrong magic", std::string("not a log file at all")},
      {"short header", Header(2, 0).substr(0, 10)},
      {"count beyond the file", Header(2, 0x7FFFFFFF)},
      {"truncated record", Header(2, 1) + std::string(20, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WriteAll("server.log", c.bytes);
    OpenStore(false);
    EXPECT_EQ(store.SetAsidePath(), Path("server.log.bad"));
    EXPECT_EQ(folder.ReadAll("server.log.bad"), c.bytes) << "the refused file is never destroyed";
    EXPECT_EQ(store.RawCount(), 0u);
    EXPECT_TRUE(store.Append(Record(kEventError, u"still logging")));
    store.Close();
    // The name has to be free again, so that the next case cannot pass on the file set aside by
    // this one.
    std::filesystem::remove(folder.Os("server.log.bad"));
  }
}

TEST_F(EventLogFileTest, SwitchingTheMediumKeepsEveryEvent) {
  OpenStore(false, 1000);
  AppendNumbered(0, 30);
  // SetMedium only names the new medium here; SwitchMedium then carries the events over and
  // removes the file.
  store.SetMedium(Path("server.log"), true, 16);
  ASSERT_TRUE(store.SwitchMedium(true));
  EXPECT_FALSE(std::filesystem::exists(folder.Os("server.log")));
  // Numbers 30 to 34 are logged in memory only, so finding all 35 in order later proves that the
  // way back carries old and new events alike.
  AppendNumbered(30, 5);
  store.SetMedium(Path("server.log"), false, 16);
  ASSERT_TRUE(store.SwitchMedium(false));
  ASSERT_EQ(store.RawCount(), 35u);
  for (DWORD index = 0; index < 35; ++index) {
    CString expected;
    expected.Format(u"event %u", index);
    EXPECT_EQ(MessageAt(index), expected);
  }
  store.Close();
  OpenStore(false, 1000);
  EXPECT_EQ(store.RawCount(), 35u) << "the events are back in the log file";
}

TEST_F(EventLogFileTest, TheTextCopyBesideTheFileHoldsItsRecordsAsLines) {
  store.SetTextCopy(Path("server.log.txt"));
  OpenStore(false, 100);
  ASSERT_TRUE(store.Append(Record(kEventInformation, u"first")));
  // The tab, the carriage return and the line feed each become one space, so a message can add
  // neither a column nor a line.
  ASSERT_TRUE(store.Append(Record(kEventError, u"two\tlines\r\nin one ✓", 9)));
  // This kind has no name in the text copy and is written as its number, 3.
  ASSERT_TRUE(store.Append(Record(kEventFourth, u"fourth kind")));
  EXPECT_EQ(folder.ReadAll("server.log.txt"),
            "2026-03-07 15:04:00.000\tInformation\tOperator\tSource\tfirst\n"
            "2026-03-07 15:04:09.000\tError\tOperator\tSource\ttwo lines  in one ✓\n"
            "2026-03-07 15:04:00.000\t3\tOperator\tSource\tfourth kind\n");

  // Written anew at the next opening, whatever became of it.
  store.Close();
  folder.WriteAll("server.log.txt", "stale");
  OpenStore(false, 100);
  EXPECT_EQ(folder.ReadAll("server.log.txt").find("stale"), std::string::npos);
  EXPECT_NE(folder.ReadAll("server.log.txt").find("\tfourth kind\n"), std::string::npos);

  // Trimmed with the file: the newest hundred events, excess included until then.
  store.Clear();
  EXPECT_EQ(folder.ReadAll("server.log.txt"), "");
  AppendNumbered(0, 149);
  EXPECT_EQ(LinesOf("server.log.txt"), 149);
  AppendNumbered(149, 1);
  ASSERT_TRUE(WaitUntil([&] { return store.RawCount() == 100; }));
  // Appended after the trim, this event follows the 100 kept lines, which makes 101.
  AppendNumbered(150, 1);
  std::string text = folder.ReadAll("server.log.txt");
  EXPECT_EQ(LinesOf("server.log.txt"), 101);
  // The search cannot hit "event 149" by mistake, since the word and the blank stand directly
  // before the 49.
  EXPECT_EQ(text.find("event 49\n"), std::string::npos);
  EXPECT_TRUE(text.starts_with("2026-03-07 15:04:00.000\tInformation\tOperator\tSource\tevent 50\n")) << text;
  EXPECT_TRUE(text.ends_with("\tevent 150\n"));

  // Gone with the file when the store moves to memory, back when it returns to disk.
  store.SetMedium(Path("server.log"), true, 0);
  ASSERT_TRUE(store.SwitchMedium(true));
  EXPECT_FALSE(std::filesystem::exists(folder.Os("server.log.txt")));
  ASSERT_TRUE(store.Append(Record(kEventWarning, u"in memory")));
  EXPECT_FALSE(std::filesystem::exists(folder.Os("server.log.txt")));
  store.SetMedium(Path("server.log"), false, 16);
  ASSERT_TRUE(store.SwitchMedium(false));
  text = folder.ReadAll("server.log.txt");
  // The copy is written anew from the store: the 101 events from before plus the one logged in
  // memory.
  EXPECT_EQ(LinesOf("server.log.txt"), 102);
  EXPECT_TRUE(text.ends_with("\tWarning\tOperator\tSource\tin memory\n"));
  store.Close();
}

TEST_F(EventLogFileTest, TheCacheWindowFollowsTheRequestedIndex) {
  OpenStore(false, 1000, 8);
  AppendNumbered(0, 40);
  // Neighbouring requests lie at least 14 apart, so no window of 8 events can serve two in a row
  // and each read has to move it.
  for (const DWORD index : {0u, 39u, 20u, 3u, 35u, 21u}) {
    CString expected;
    expected.Format(u"event %u", index);
    EXPECT_EQ(MessageAt(index), expected);
  }
  CEventRecord record;
  // Valid indexes end at 39; one past the end is refused.
  EXPECT_FALSE(store.GetRecord(40, record, false, true));
}

TEST_F(EventLogFileTest, TheTextFormsEqualTheirFixtures) {
  OpenStore(false, 100);
  ASSERT_TRUE(store.Append(Record(kEventInformation, u"Started.", 5)));
  CEventRecord second = Record(kEventError, u"Device 'PLC1' is not responding.", 6);
  // Only the calendar fields change here, and the text follows them: hour 0 prints as 12 AM, and 6
  // seconds with 700 milliseconds round up to :07.
  second.time.calendar.wHour = 0;
  second.time.calendar.wMilliseconds = 700;
  second.source = u"Modbus";
  ASSERT_TRUE(store.Append(second));
  CMemFile clipboard;
  // The rows come out in the order of the indexes given, so the second event is printed first.
  ASSERT_TRUE(store.WriteSelectionAsText({1, 0}, clipboard));
  const auto bytes = clipboard.Detach();
  std::u16string text;
  // The clipboard bytes are UTF-16 with the low byte first, joined here in pairs.
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
    text += static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
  const std::u16string expected =
      u"Date     Time          Type    User Name  Source   Message                            \r\n"
      u"3/7/26   12:04:07 AM   2       Operator   Modbus   Device 'PLC1' is not responding.   \r\n"
      u"3/7/26    3:04:05 PM   0       Operator   Source   Started.                           \r\n";
  // The clipboard text ends with one terminating zero character.
  EXPECT_EQ(text, expected + u'\0');

  ASSERT_TRUE(store.ExportText(Path("export.txt")));
  // The export keeps the stored order, has neither a heading row nor the type column, and pads
  // columns to their widest entry.
  EXPECT_EQ(folder.ReadAll("export.txt"),
            "*** Best viewed with word wrap disabled ***\r\n\r\n"
            "3/7/26    3:04:05 PM   Operator   Source   Started.\r\n"
            "3/7/26   12:04:07 AM   Operator   Modbus   Device 'PLC1' is not responding.\r\n");
  store.Clear();
  ASSERT_TRUE(store.ExportText(Path("empty.txt")));
  EXPECT_EQ(folder.ReadAll("empty.txt"), "*** Best viewed with word wrap disabled ***\r\n\r\n");
}

}  // namespace
}  // namespace nx::eventlog::test
