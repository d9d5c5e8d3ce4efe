/*
 * Checks how names become clipboard format numbers, who may touch the clipboard's data, and how
 * text is laid out in it. The clipboard is held by the thread that opened it until that thread
 * closes it, so short-lived threads play the second user and are joined before the test goes on.
 * Data stays behind after a close, for another thread to read or empty.
 */
#include "platform/ui/clipboard.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/sync/message_queue.h"
#include "platform/ui/clipboard_formats.h"
#include "platform/win/last_error.h"

namespace {

using namespace nx::ui;

TEST(ClipboardFormatTest, NamesKeepTheirNumbersInAnyCase) {
  EXPECT_EQ(CF_TEXT, 1u);
  EXPECT_EQ(CF_UNICODETEXT, 13u);
  const char16_t* names[] = {u"NexhostChannel",          u"NexhostDevice",      u"NexhostTagGroup", u"NexhostTag",
                             u"NexhostAdvancedTagGroup", u"NexhostAdvancedTag", u"NexhostLocalData"};
  std::vector<UINT> numbers;
  for (const char16_t* name : names) {
    const UINT number = RegisterClipboardFormatW(name);
    // Registered formats lie from 0xC000 up, clear of the predefined ones such as CF_UNICODETEXT,
    // 13.
    EXPECT_GE(number, 0xC000u) << number;
    for (UINT earlier : numbers) EXPECT_NE(number, earlier);
    numbers.push_back(number);
  }
  EXPECT_EQ(RegisterClipboardFormatW(u"nexhostchannel"), numbers[0]);
  EXPECT_EQ(RegisterClipboardFormatW(u"NEXHOSTTAG"), numbers[3]);
  EXPECT_EQ(RegisterWindowMessageW(u"NexhostDevice"), numbers[1]);  // one table of names
  EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
}

TEST(ClipboardTest, DataNeedsTheClipboardOpenByTheCallingThread) {
  const UINT format = RegisterClipboardFormatW(u"NexhostTag");
  EXPECT_FALSE(SetClipboardBytes(format, {1, 2}));
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(CloseClipboard());

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_TRUE(SetClipboardBytes(format, {1, 2, 3}));
  EXPECT_TRUE(SetClipboardBytes(CF_UNICODETEXT, {'a', 0, 0, 0}));
  EXPECT_FALSE(SetClipboardBytes(0, {1}));
  std::thread([&] {
    EXPECT_FALSE(OpenClipboard(nullptr));  // held by the test's thread
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Asking whether a format is there needs no open clipboard; reading its bytes does.
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    EXPECT_FALSE(GetClipboardBytes(format));
  }).join();
  EXPECT_EQ(GetClipboardBytes(format), (std::vector<BYTE>{1, 2, 3}));
  EXPECT_FALSE(GetClipboardBytes(CF_TEXT));
  EXPECT_TRUE(CloseClipboard());

  std::thread([&] {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardBytes(CF_UNICODETEXT), (std::vector<BYTE>{'a', 0, 0, 0}));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
  }).join();
  EXPECT_FALSE(IsClipboardFormatAvailable(format));
}

TEST(ClipboardTextTest, TextTravelsAsLittleEndianUnitsUpToTheFirstZero) {
  ASSERT_TRUE(WriteClipboardText(nullptr, u"A\u00e9"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Each unit goes low byte first, with a zero unit at the end: 0x41 0, 0xE9 0, 0 0.
  EXPECT_EQ(GetClipboardBytes(CF_UNICODETEXT), (std::vector<BYTE>{0x41, 0, 0xE9, 0, 0, 0}));
  // The 'x' lies behind a zero unit, so the read further down gives "ok" without it.
  EXPECT_TRUE(SetClipboardBytes(CF_UNICODETEXT, {'o', 0, 'k', 0, 0, 0, 'x', 0}));
  std::thread([] {
    EXPECT_FALSE(ReadClipboardText(nullptr));  // held open by the test's thread
    EXPECT_FALSE(WriteClipboardText(nullptr, u"no"));
  }).join();
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(ReadClipboardText(nullptr), u"ok");
  ASSERT_TRUE(OpenClipboard(nullptr));
  // With no text there, reading gives no value.
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(ReadClipboardText(nullptr));
}

}  // namespace
