// The configuration side's event store: trimming by its maintenance thread, the full flag,
// the changed flag, log images it refuses, and the text copy of chosen entries.
#include "plugins/tablogger/ui/event_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace nx::tablogger {
namespace {

// The number in the text tells which record is which after older ones have been trimmed away.
CString Text(int n) {
  CString text;
  text.Format(u"event %d", n);
  return text;
}

// Trimming runs on the store's own thread, so the count is polled for up to ten seconds. On a
// timeout the current count is returned, and the caller's assertion then shows it.
DWORD WaitForCount(CEventStore& store, DWORD wanted) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (store.GetEventCount() != wanted && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return store.GetEventCount();
}

TEST(EventStoreTest, TrimsToTheNewestRecordsAtFiftyOverTheLimit) {
  CEventStore store;
  ASSERT_TRUE(store.Open(u"/nonexistent/tablogger.log"));
  // The filter's path is the log's path with .log replaced by .flt.
  EXPECT_EQ(store.Filter().Path(), CString(u"/nonexistent/tablogger.flt"));
  // One record short of the number that starts trimming: with a slack of 50 this is 49 over the
  // limit.
  const int kept = static_cast<int>(CEventStore::kLimit + CEventLogFile::kTrimSlack) - 1;
  for (int i = 0; i < kept; ++i) ASSERT_TRUE(store.AddEvent(u"Tablogger Runtime", Text(i), 0));
  // Gives the maintenance thread time to run. Without the pause the count could be right merely
  // because the thread had not looked yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(store.GetEventCount(), static_cast<DWORD>(kept));

  ASSERT_TRUE(store.AddEvent(u"Tablogger Runtime", Text(kept), 0));
  ASSERT_EQ(WaitForCount(store, CEventStore::kLimit), CEventStore::kLimit);
  EventEntry entry;
  ASSERT_TRUE(store.GetEvent(0, entry));
  // Records 0 to kLimit + kTrimSlack - 1 were added and the oldest kTrimSlack dropped, so the
  // first one left is number kTrimSlack and the last is number kept.
  EXPECT_EQ(entry.text, Text(static_cast<int>(CEventLogFile::kTrimSlack)));
  ASSERT_TRUE(store.GetEvent(CEventStore::kLimit - 1, entry));
  EXPECT_EQ(entry.text, Text(kept));
  // The trimmed image is a log of its own.
  std::vector<DWORD> offsets;
  const std::vector<BYTE> image = store.Log().Image();
  ASSERT_TRUE(IndexEventImage(image.data(), image.size(), offsets));
  EXPECT_EQ(offsets.size(), CEventStore::kLimit);
  store.Close();
  EXPECT_FALSE(store.AddEvent(u"x", u"closed", 0));
}

TEST(EventStoreTest, RefusesEntriesWhileFullAndResetClearsIt) {
  CEventStore store;
  ASSERT_TRUE(store.Open(u"events.log"));
  // Opening counts as a change, and the test itself clears the flag, so a second call finds
  // nothing.
  EXPECT_TRUE(store.TestAndClearChanged());
  EXPECT_FALSE(store.TestAndClearChanged());
  // A null source is stored as the configurator's name.
  ASSERT_TRUE(store.AddEvent(nullptr, u"first", 2));
  EXPECT_TRUE(store.TestAndClearChanged());
  EventEntry entry;
  ASSERT_TRUE(store.GetEvent(0, entry));
  EXPECT_EQ(entry.source, CString(u"Tablogger Configurator"));

  store.SetFull(true);
  // A refused entry must leave both the count and the changed flag alone.
  EXPECT_FALSE(store.AddEvent(u"Tablogger Runtime", u"refused", 0));
  EXPECT_EQ(store.GetEventCount(), 1u);
  EXPECT_FALSE(store.TestAndClearChanged());

  ASSERT_TRUE(store.ResetEvents());
  EXPECT_FALSE(store.IsFull());
  EXPECT_EQ(store.GetEventCount(), 0u);
  EXPECT_TRUE(store.TestAndClearChanged());
  EXPECT_TRUE(store.AddEvent(u"Tablogger Runtime", u"taken", 0));
}

TEST(EventStoreTest, ImagesThatAreNoEventLogAreStartedAfresh) {
  CEventLogFile source;
  source.SetLimit(10);
  ASSERT_TRUE(source.Open(u"a.log"));
  EventEntry entry;
  entry.text = u"kept";
  ASSERT_TRUE(source.Append(entry));
  const std::vector<BYTE> good = source.Image();

  std::vector<BYTE> versionOne = good;
  // Byte 4 holds the version and byte 8 the record count. The image has one record, so a count of
  // 2 claims more than is there.
  versionOne[4] = 1;
  std::vector<BYTE> wrongMagic = good;
  wrongMagic[0] ^= 0xFF;
  std::vector<BYTE> overCounted = good;
  overCounted[8] = 2;
  const std::vector<BYTE> cut(good.begin(), good.end() - 1);
  std::vector<BYTE> trailing = good;
  trailing.push_back(0x7F);
  // Each image is paired with the records expected after opening. Bytes after the last record are
  // tolerated; a wrong header or a record cut short gives an empty log, yet Open still succeeds.
  const std::pair<std::vector<BYTE>, DWORD> cases[] = {
      {good, 1}, {trailing, 1}, {versionOne, 0}, {wrongMagic, 0}, {overCounted, 0}, {cut, 0}, {{}, 0},
  };
  for (const auto& [image, count] : cases) {
    CEventLogFile log;
    log.SetLimit(10);
    ASSERT_TRUE(log.Open(u"b.log", image));
    EXPECT_EQ(log.Count(), count);
    const std::vector<BYTE> header = log.Image();
    ASSERT_GE(header.size(), CEventLogFile::kHeaderBytes);
    EXPECT_EQ(header[4], 2);  // version 2 in either case
    // What is appended is a record of the log, whatever followed the records before.
    ASSERT_TRUE(log.Append(entry));
    const std::vector<BYTE> after = log.Image();
    std::vector<DWORD> offsets;
    ASSERT_TRUE(IndexEventImage(after.data(), after.size(), offsets));
    EXPECT_EQ(offsets.size(), count + 1);
  }
}

TEST(EventStoreTest, CopiesChosenEntriesAsPaddedColumnsUnderTheirHeadings) {
  CEventLogFile log;
  log.SetLimit(10);
  ASSERT_TRUE(log.Open(u"c.log"));
  EventEntry entry;
  // The fields are year, month, day of week, day, hour, minute, second and milliseconds. 9.6
  // seconds are expected as 10 in the text, so the time is rounded, not cut.
  entry.time = SYSTEMTIME{2026, 3, 0, 7, 15, 7, 9, 600};
  entry.source = u"Tablogger Runtime";
  entry.text = u"Logging started";
  entry.level = 0;
  ASSERT_TRUE(log.Append(entry));
  entry.time = SYSTEMTIME{2026, 12, 0, 19, 0, 5, 0, 0};
  entry.source = u"Tablogger Configurator";
  entry.text = u"Saved";
  entry.level = 2;
  ASSERT_TRUE(log.Append(entry));

  CMemFile out(128);
  // Rows come out in the order of the indices given, here the later entry first.
  ASSERT_TRUE(log.WriteSelectionAsText({1, 0}, out));
  std::vector<BYTE> bytes = out.Detach();
  // The bytes are UTF-16, two to a character, and include a terminating zero, which the expected
  // text therefore carries too.
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  // Each column is as wide as its longest cell plus three spaces: "Tablogger Configurator" has 22
  // characters, so Source takes 25. Times are aligned to the right.
  EXPECT_EQ(text,
            u"Date       Time          Source                   Event             Level   \r\n"
            u"12/19/26   12:05:00 AM   Tablogger Configurator   Saved             2       \r\n"
            u"3/7/26      3:07:10 PM   Tablogger Runtime        Logging started   0       \r\n" +
                std::u16string(1, u'\0'));
  // The log holds two entries, so index 5 makes the whole call fail.
  EXPECT_FALSE(log.WriteSelectionAsText({5}, out));
}

}  // namespace
}  // namespace nx::tablogger
