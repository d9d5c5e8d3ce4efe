/*
 * Runs a table of device ID texts through NormalDeviceId, comparing each rewritten form or
 * expecting no value, then checks the number ParseDeviceId makes of one address.
 */
#include "drivers/adkoyo/ecom/device_id.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::ecom {
namespace {

// Copies unit by unit, so only ASCII text comes through unchanged; the messages and comparisons
// below print it.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

TEST(EcomDeviceId, ValidIdsAreRewrittenInTheirNormalForm) {
  struct Case {
    const char16_t* text;
    const char16_t* normal;  // nullptr: invalid
  };
  const Case cases[] = {
      {u"192.168.1.10", u"192.168.1.10"},
      {u"  010.001.000.009  ", u"10.1.0.9"},
      {u"10. 1. 2. 3", u"10.1.2.3"},  // blanks after a dot
      {u"10 .1.2.3", nullptr},        // but not before one
      {u"192.168.1.256", nullptr},
      {u"192.168.1", nullptr},
      {u"192.168.1.", nullptr},
      {u"1921.168.1.1", nullptr},
      {u"192.168.1.1a", nullptr},
      {u"a192.168.1.1", nullptr},
      {u"192.168.1.1.5", nullptr},
      {kDefaultDeviceId, nullptr},
      {u"0.0.0.0", nullptr},
      {u"0.0.0.1", u"0.0.0.1"},
      {u"", nullptr},
      {u"   ", nullptr},
  };
  for (const Case& c : cases) {
    const auto normal = NormalDeviceId(c.text);
    if (c.normal == nullptr) {
      EXPECT_FALSE(normal.has_value()) << Narrow(c.text);
    } else {
      // An ASSERT because the next line dereferences the optional; a failure here ends the test
      // with the later rows unchecked.
      ASSERT_TRUE(normal.has_value()) << Narrow(c.text);
      EXPECT_EQ(Narrow(*normal), Narrow(c.normal));
    }
  }
  // The first part is the top byte: 192, 168, 1, 10 give C0, A8, 01, 0A.
  EXPECT_EQ(ParseDeviceId(u"192.168.1.10"), 0xC0A8010Au);
}

}  // namespace
}  // namespace nx::ecom
