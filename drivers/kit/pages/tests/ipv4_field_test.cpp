#include "drivers/kit/pages/ipv4_field.h"

#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace nx::kit::pages {
namespace {

constexpr int kAddressId = 1018;

TEST(Ipv4Field, DottedTextGoesInAndComesBackInItsNormalForm) {
  struct Case {
    const char16_t* stored;
    const char16_t* shown;
    const char16_t* saved;
  };
  const Case kCases[] = {
      {u"192.168.0.10", u"192.168.0.10", u"192.168.0.10"},
      {u" 10. 0 .0.7", u"10.0.0.7", u"10.0.0.7"},  // blanks allowed, the normal form saved
      {u"", u"...", u""},                          // blank both ways
      {u"plc-7", u"...", u""},                     // a host name is no address for this field
      {u"300.1.1.1", u"...", u""},
  };
  nx::ui::testing::RecordingWindow page;
  HWND control = page.Add(WC_IPADDRESS, WS_TABSTOP, kAddressId);
  for (const Case& c : kCases) {
    std::u16string text = c.stored;
    CDataExchange in(&page, FALSE);
    DDX_Ipv4Text(&in, kAddressId, text);
    CString shown;
    CWnd::FromHandle(control)->GetWindowText(shown);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(shown)), c.shown) << std::string(text.begin(), text.end());
    CDataExchange out(&page, TRUE);
    DDX_Ipv4Text(&out, kAddressId, text);
    EXPECT_EQ(text, c.saved);
  }

  // What the user types is saved; blank fields of a partly typed address as 0.
  std::u16string text;
  ASSERT_TRUE(nx::ui::user::Type(control, u"172.16"));
  CDataExchange out(&page, TRUE);
  DDX_Ipv4Text(&out, kAddressId, text);
  EXPECT_EQ(text, u"172.16.0.0");
}

}  // namespace
}  // namespace nx::kit::pages
