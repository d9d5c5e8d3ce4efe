// The readable text of RTF documents.
#include "platform/text/rtf_text.h"

#include <gtest/gtest.h>

namespace nx::text {
namespace {

TEST(RtfTextTest, TheTextWithoutTheMarkup) {
  struct Case {
    const char* name;
    std::string rtf;
    std::u16string text;
  };
  const Case cases[] = {
      {"plain text", "Call us: 555-0100", u"Call us: 555-0100"},
      {"paragraphs and tabs", "{\\rtf1\\ansi Line one\\par Line\\tab two\\line end}", u"Line one\r\nLine\ttwo\r\nend"},
      {"tables and hidden groups",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;}{\\*\\generator Writer;}\\f0 Hello}",
       u"Hello"},
      {"escapes", "{\\rtf1 a\\{b\\}c\\\\d\\~e}", u"a{b}c\\d e"},
      {"8-bit and Unicode characters", "{\\rtf1 caf\\'e9 \\u8364?\\uc2\\u-3913xx!}", u"caf\u00e9 \u20ac\uf0b7!"},
      {"unbalanced and deep nesting", "{\\rtf1 }}}}a{{{{{{b", u"ab"},
      {"a cut escape", "{\\rtf1 x\\'4", u"x"},
  };
  for (const Case& c : cases) EXPECT_EQ(RtfToText(c.rtf), c.text) << c.name;
}

}  // namespace
}  // namespace nx::text
