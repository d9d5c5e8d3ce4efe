// The next address of the duplicate button: the number counts up, a trailing part after the
// last '.' stays, and numbers of any length count on without overflowing.
#include "server/ui/tag_sheets/next_address.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::ui::tags {
namespace {

TEST(NextTagAddress, CountsTheAddressOn) {
  struct Case {
    const char16_t* address;
    const char16_t* next;
  };
  const Case cases[] = {
      {u"40001", u"40002"},
      {u"N7:0.1", u"N7:0.2"},
      {u"40001.F", u"40002.F"},
      {u"N7:0", u"N8"},
      {u"N7:0.99", u"N7:0.100"},
      {u"K0099", u"K100"},
      {u"R 1 2", u"R 1 3"},
      {u"40001.", u"40002."},
      {u"99999999999999999999999", u"100000000000000000000000"},
      {u"HR.18446744073709551615", u"HR.18446744073709551616"},
      {u"Tag", u"Tag"},
      {u"A1 ", u"A1 "},
      {u"D.x1", u"D.x1"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    const CString next = NextTagAddress(CString(c.address));
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(next)), std::u16string(c.next))
        << std::string(c.address, c.address + std::char_traits<char16_t>::length(c.address));
  }
}

}  // namespace
}  // namespace nx::ui::tags
