/*
 * Checks how a written Net ID is parsed into its six bytes and written back. A table drives both
 * directions: each text either parses and comes back in normal form, or is refused.
 */
#include "drivers/twincat_optilogic/adsdrv/settings/net_id.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::adsdrv {
namespace {

// Cuts each UTF-16 unit to one char, which is enough for the ASCII texts of the table.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

TEST(AdsNetId, IdsAreCheckedAndWrittenInNormalForm) {
  struct Case {
    const char16_t* text;
    const char16_t* normal;  // null: refused
  };
  // Leading zeros go and a number may not exceed 255. Six valid numbers can still be refused:
  // 255.255.255.255.1.1 and all zeros are, while 255.255.255.254.1.1 passes.
  const Case cases[] = {
      {u"5.12.34.56.1.1", u"5.12.34.56.1.1"},
      {u"5.12.34.56.1.1 ", u"5.12.34.56.1.1"},
      {u"  5.12.34.56.1.1   ", u"5.12.34.56.1.1"},
      {u"005.012.034.056.001.001", u"5.12.34.56.1.1"},
      {u"1 2.0.0.1.1.1", u"12.0.0.1.1.1"},
      {u"5. 12.34.56.1.1", u"5.12.34.56.1.1"},
      {u"255.255.255.254.1.1", u"255.255.255.254.1.1"},
      {u"0.0.0.0.0.1", u"0.0.0.0.0.1"},
      {u"", nullptr},
      {u"   ", nullptr},
      {u"5.12.34.56.1", nullptr},
      {u"5.12.34.56.1.", nullptr},
      {u"5.12.34.56.1.1.1", nullptr},
      {u"5.12.34.256.1.1", nullptr},
      {u"5.12.34.1000.1.1", nullptr},
      {u"5.12.34.56.1.1000", nullptr},
      {u"5.12.34.56.1.1 1", nullptr},
      {u"5..34.56.1.1", nullptr},
      {u"5.12.34.56.1.x", nullptr},
      {u"-5.12.34.56.1.1", nullptr},
      {u"255.255.255.255.1.1", nullptr},
      {u"0.0.0.0.0.0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    const auto netId = ParseNetId(c.text);
    // Being an ASSERT, this ends the test at the first text wrongly taken or refused.
    ASSERT_EQ(netId.has_value(), c.normal != nullptr);
    if (netId) {
      EXPECT_EQ(NetIdText(*netId), c.normal);
    }
  }
}

TEST(AdsNetId, TheNumbersAreTheNetIdBytesInOrder) {
  EXPECT_EQ(ParseNetId(u"192.168.0.9.1.1"), (NetIdBytes{192, 168, 0, 9, 1, 1}));
}

}  // namespace
}  // namespace nx::adsdrv
