/*
 * Checks the decoding of UTF-8 against good and malformed input, then a round trip through both
 * conversions. A malformed sequence gives one U+FFFD, and decoding resumes at the byte that did
 * not fit.
 */
#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UtfTest, Utf8DecodesToUtf16WithMalformedSequencesReplaced) {
  struct Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  };
  // The overlong, surrogate and out-of-range rows have well-formed continuation bytes, so the
  // sequence is read whole and gives a single replacement.
  const Case cases[] = {
      {"empty", "", u""},
      {"ASCII", "Tag 42/x", u"Tag 42/x"},
      {"two-byte", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"three-byte", "\xE2\x82\xAC 5", u"\u20AC 5"},
      {"four-byte as a surrogate pair", "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
      {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
      {"sequence cut by the end", "ab\xE2\x82", u"ab\uFFFD"},
      {"sequence cut by ASCII", "\xE2\x82z", u"\uFFFDz"},
      {"overlong form", "\xC0\xAF", u"\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
      {"invalid lead", "\xFF!", u"\uFFFD!"},
  };
  for (const Case& c : cases) EXPECT_EQ(nx::text::Utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

TEST(UtfTest, WellFormedTextRoundTrips) {
  const std::u16string text = u"R1000 \u00E9\u20AC\U0001F600 end";
  EXPECT_EQ(nx::text::Utf8ToUtf16(nx::text::Utf16ToUtf8(text)), text);
}

}  // namespace
