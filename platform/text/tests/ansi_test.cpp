/*
 * Checks the conversion between 8-bit text and UTF-16 in both directions: that all 256 byte values
 * survive a round trip, which units particular bytes map to, what becomes of characters that have
 * no byte, and that zeros inside a text are kept. The last test runs one conversion on four
 * threads at once, the test's own included, and each thread writes its own flag.
 */
#include "platform/text/ansi.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace nx::text {
namespace {

TEST(TextAnsi, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string wide = AnsiToUtf16(all);
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(Utf16ToAnsi(wide), all);
}

TEST(TextAnsi, CodePageMapping) {
  struct Case {
    unsigned char byte;
    char16_t unit;
  };
  // Byte 0x80 maps to U+20AC, while bytes such as 0x81 map to the unit of the same value, so they
  // too come back unchanged.
  const Case cases[] = {{0x41, u'A'},      {0x00, 0},         {0x80, u'\u20AC'}, {0x81, 0x81},      {0x8D, 0x8D},
                        {0x8F, 0x8F},      {0x90, 0x90},      {0x9D, 0x9D},      {0x9F, u'\u0178'}, {0xA0, u'\u00A0'},
                        {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'}, {0x99, u'\u2122'}, {0x8A, u'\u0160'}};
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(AnsiToUtf16(byte), std::u16string(1, c.unit)) << int(c.byte);
    EXPECT_EQ(Utf16ToAnsi(std::u16string(1, c.unit)), byte) << int(c.byte);
  }
}

TEST(TextAnsi, UnmappableBecomesQuestionMark) {
  EXPECT_EQ(Utf16ToAnsi(u"a\u0100b\u4E2Dc"), "a?b?c");
  EXPECT_EQ(Utf16ToAnsi(u"x\U0001F600y"), "x?y");  // one mark for a surrogate pair
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, u'c', 0xD800};
  EXPECT_EQ(Utf16ToAnsi(std::u16string_view(lone, 6)), "a?b?c?");
  EXPECT_EQ(Utf16ToAnsi(u""), "");
  EXPECT_EQ(AnsiToUtf16(""), u"");
}

TEST(TextAnsi, EmbeddedZerosAreKept) {
  const std::string text("a\0b", 3);
  EXPECT_EQ(AnsiToUtf16(text), std::u16string(u"a\0b", 3));
  EXPECT_EQ(Utf16ToAnsi(std::u16string(u"a\0b", 3)), text);
}

TEST(TextAnsi, ConvertsOnSeveralThreadsAtOnce) {
  auto work = [] {
    for (int i = 0; i < 200; ++i) {
      if (Utf16ToAnsi(AnsiToUtf16("caf\xE9 \x80\x81")) != "caf\xE9 \x80\x81") return false;
    }
    return true;
  };
  bool ok[4] = {};
  {
    // The threads join at the end of this inner block, so the flags are read only after the three
    // workers have written theirs.
    std::jthread a([&] { ok[0] = work(); }), b([&] { ok[1] = work(); }), c([&] { ok[2] = work(); });
    ok[3] = work();
  }
  EXPECT_TRUE(ok[0] && ok[1] && ok[2] && ok[3]);
}

}  // namespace
}  // namespace nx::text
