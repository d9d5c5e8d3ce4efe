/*
 * Checks the builders of connection strings and quoted SQL names, which give a string or, for
 * input they refuse, an empty optional. Most cases pair accepted input with input that could break
 * out of its value or name.
 */
#include "common/odbc/connect_string.h"

#include <gtest/gtest.h>

namespace nx::odbc {
namespace {

TEST(ConnectString, EveryValueIsBracedAndABraceInAValueIsRefused) {
  // Inside braces `;`, `=` and `{` are plain characters; only `}` could end the value.
  EXPECT_EQ(BuildConnectString({{u"Driver", u"PostgreSQL Unicode"}, {u"Server", u"db;1"}, {u"PWD", u"a;b=c{d"}}),
            u"Driver={PostgreSQL Unicode};Server={db;1};PWD={a;b=c{d}");
  EXPECT_EQ(BuildConnectString({{u"DSN", u""}}), u"DSN={}");
  // The `}` would close the value early and let the rest be read as a second DRIVER setting.
  EXPECT_FALSE(BuildConnectString({{u"PWD", u"x};DRIVER={evil"}}).has_value());
  // The explicit length keeps the NUL in the string; without it the literal would end after `d`.
  EXPECT_FALSE(BuildConnectString({{u"DSN", std::u16string(u"d\0b", 3)}}).has_value());
  EXPECT_FALSE(BuildConnectString({{u"DSN;X", u"v"}}).has_value());
}

// Nothing encloses these values, so `;`, braces and NUL are refused, while `=`, spaces and
// parentheses pass.
TEST(ConnectString, PlainValuesRefuseWhatWouldNeedBraces) {
  EXPECT_EQ(BuildPlainConnectString({{u"Driver", u"SQLite3"}, {u"Database", u"/p/a=b (1).db"}, {u"UID", u""}}),
            u"Driver=SQLite3;Database=/p/a=b (1).db;UID=");
  for (const std::u16string& value :
       std::vector<std::u16string>{u"a;Driver=x", u"{a}", u"a}", u"{a", std::u16string(u"a\0b", 3)}) {
    EXPECT_FALSE(BuildPlainConnectString({{u"Database", value}}).has_value());
  }
  EXPECT_FALSE(BuildPlainConnectString({{u"Data base", u"v"}}).has_value());
}

TEST(QuoteIdentifier, NamesAreQuotedOrRefused) {
  struct Case {
    std::u16string name;
    std::u16string quote;
    std::optional<std::u16string> expected;
  };
  // The length limit counts the name without its quotes. A blank or empty quote stands for a
  // driver that has none: `_VALUE` then passes bare, but a space or a leading digit is refused.
  const Case cases[] = {
      {u"Log", u"\"", u"\"Log\""},
      {u"Tank 1 Level", u"\"", u"\"Tank 1 Level\""},
      {u"Log\"; DROP TABLE x; --", u"\"", std::nullopt},
      {u"Log`", u"`", std::nullopt},
      {u"", u"\"", std::nullopt},
      {u"a\nb", u"\"", std::nullopt},
      {std::u16string(kMaxIdentifierLength, u'a'), u"\"", u"\"" + std::u16string(kMaxIdentifierLength, u'a') + u"\""},
      {std::u16string(kMaxIdentifierLength + 1, u'a'), u"\"", std::nullopt},
      {u"_VALUE", u" ", u"_VALUE"},
      {u"Tank 1", u" ", std::nullopt},
      {u"1abc", u"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    EXPECT_EQ(QuoteIdentifier(c.name, c.quote), c.expected);
  }
}

// Dots separate the parts, so an empty part, as in `logschema.` or `plant..Log`, refuses the whole
// name.
TEST(QuoteQualifiedName, EachPartIsQuotedOnItsOwn) {
  const std::pair<std::u16string, std::optional<std::u16string>> cases[] = {
      {u"Log", u"\"Log\""},
      {u"logschema.qualified", u"\"logschema\".\"qualified\""},
      {u"plant.logschema.qualified", u"\"plant\".\"logschema\".\"qualified\""},
      {u"my plant.line 1.Log", u"\"my plant\".\"line 1\".\"Log\""},
      {u"logschema.", std::nullopt},
      {u"plant..Log", std::nullopt},
      {u"logschema.Log\"; DROP TABLE x; --", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_EQ(QuoteQualifiedName(name, u"\""), expected);
  }
  EXPECT_EQ(QuoteQualifiedName(u"logschema.Log", u" "), u"logschema.Log") << "a driver without a quote";
}

}  // namespace
}  // namespace nx::odbc
