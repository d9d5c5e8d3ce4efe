// The entity decoder's table, its order (the double decode after "&amp;") and what it leaves.
#include "drivers/weather_host_tools/drv_weather_feed/html_entities.h"

#include <gtest/gtest.h>

#include <memory>

namespace nx::weather {
namespace {

TEST(DecodeHtmlEntities, ReplacesTheTableInItsOrder) {
  struct Case {
    std::u16string_view text;
    std::u16string_view decoded;
  };
  const Case cases[] = {
      {u"72.5 F", u"72.5 F"},
      {u"72&deg;F", u"72\u00B0F"},
      {u"&quot;&apos;&amp;&lt;&gt;&nbsp;", u"\"'&<>\u00A0"},
      {u"&plusmn;&micro;&frac14;&frac12;&frac34;", u"\u00B1\u00B5\u00BC\u00BD\u00BE"},
      // After "&amp;" in the table: decoded twice; before it: once.
      {u"&amp;deg;", u"\u00B0"},
      {u"&amp;lt;&amp;frac12;", u"<\u00BD"},
      {u"&amp;quot;&amp;apos;", u"&quot;&apos;"},
      {u"&amp;amp;", u"&amp;"},
      // Upper case, unknown names and numeric references stay.
      {u"&DEG;&copy;&#176;&#xB0;", u"&DEG;&copy;&#176;&#xB0;"},
      {u"a & b &", u"a & b &"},
  };
  for (const Case& c : cases) {
    std::u16string text(c.text);
    DecodeHtmlEntities(text);
    EXPECT_EQ(text, c.decoded) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(DuplicateWideString, CopiesTheTextAndItsZero) {
  const std::unique_ptr<WCHAR[]> empty(DuplicateWideString(u""));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], u'\0');
  const std::unique_ptr<WCHAR[]> copy(DuplicateWideString(u"ob.temp"));
  EXPECT_EQ(std::u16string_view(copy.get()), u"ob.temp");
}

}  // namespace
}  // namespace nx::weather
