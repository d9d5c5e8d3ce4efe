#include "server/model/driver_host/ip_address_text.h"

#include <gtest/gtest.h>

namespace {

TEST(IPAddressText, ValidTextsAreRewrittenInNormalForm) {
  struct Case {
    const char16_t* text;
    const char16_t* normal;  // null: invalid, text unchanged
  };
  const Case cases[] = {
      {u" 192.168.001.010 ", u"192.168.1.10"},
      {u"10.0.0.1", u"10.0.0.1"},
      {u"\t1 0. 2 .3.4\t ", u"10.2.3.4"},
      {u"0.0.0.1", u"0.0.0.1"},
      {u"255.255.255.254", u"255.255.255.254"},
      {u"1.2.3", nullptr},
      {u"1.2.3.4.5", nullptr},
      {u"1.2.3.", nullptr},
      {u"1.2..4", nullptr},
      {u"1234.1.1.1", nullptr},
      {u"1.1.1.0001", nullptr},
      {u"256.1.1.1", nullptr},
      {u"1.1.1.300", nullptr},
      {u"0.0.0.0", nullptr},
      {u"255.255.255.255", nullptr},
      {u"1.2.3.4 5", nullptr},
      {u"1.2.3.4x", nullptr},
      {u"a.b.c.d", nullptr},
      {u"", nullptr},
      {u"   ", nullptr},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    const bool valid = IsValidIPAddress(text);
    EXPECT_EQ(valid, c.normal != nullptr) << testing::PrintToString(std::u16string(c.text));
    EXPECT_EQ(text, CString(c.normal != nullptr ? c.normal : c.text));
  }
}

TEST(IPAddressText, FormatPutsTheLowestByteFirst) {
  CString text;
  FormatIPAddress(16777343, text);
  EXPECT_EQ(text, CString(u"127.0.0.1"));
  FormatIPAddress(0xFF0AA8C0, text);
  EXPECT_EQ(text, CString(u"192.168.10.255"));
}

}  // namespace
