// The ping device's device IDs and tag addresses.
#include "drivers/weather_host_tools/drv_ping/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ping {
namespace {

// Keeps the low byte of each unit, enough for the ASCII cases' failure messages.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(PingDeviceId, NormalisesQuadsAndKeepsHostNames) {
  struct Case {
    std::u16string_view id;
    std::optional<std::u16string> normal;
  };
  // Blanks at either end or before a dot are dropped, and leading zeros go, as 001 becomes 1. A
  // blank after a dot, a four-digit part or a wrong number of parts makes the text no quad, so it
  // is kept as a host name. A quad with a part above 255 is refused, not kept as a name.
  const Case cases[] = {
      {u"192.168.001.010", u"192.168.1.10"},
      {u"  10.0.0.1\t", u"10.0.0.1"},
      {u"10 .0\t.0 .1", u"10.0.0.1"},
      {u"255.255.255.255", std::nullopt},
      {u"0.0.0.0", std::nullopt},
      {u"000.000.000.000", std::nullopt},
      {u"255.255.255.0", u"255.255.255.0"},
      // A number above 255 would otherwise wrap to another host.
      {u"10.0.0.257", std::nullopt},
      {u"999.1.1.1", std::nullopt},
      {u"www-server", u"www-server"},
      {u" www-server ", u"www-server"},
      {u"10.0.0", u"10.0.0"},
      {u"1.2.3.4.5", u"1.2.3.4.5"},
      {u"1.2.3.0004", u"1.2.3.0004"},
      {u"1. 2.3.4", u"1. 2.3.4"},
      {u"", std::nullopt},
      {u" \t ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalPingDeviceId(c.id), c.normal) << Narrow(c.id);
}

TEST(PingAddressCheck, FindsTheFourNamesAndFillsTheirDefaults) {
  struct Case {
    std::u16string_view address;
    int type;
    int access;
    int code;
    std::u16string_view normal;
    int typeAfter;
  };
  // A type or access of -1 is left open by the caller and gets the default. The name is found
  // whatever its letter case and written back in its own, even when the type or access is then
  // refused; an unknown name leaves text and type as they were.
  const Case cases[] = {
      {u"STATUS", -1, -1, kAddressValid, u"Status", DATATYPE_DWORD},
      {u"status", DATATYPE_DWORD, 0, kAddressValid, u"Status", DATATYPE_DWORD},
      {u"comStatus", -1, -1, kAddressValid, u"comStatus", DATATYPE_DWORD},
      {u"roundtriptime", -1, -1, kAddressValid, u"RoundTripTime", DATATYPE_LONG},
      {u"COMTIME", -1, -1, kAddressValid, u"comTime", DATATYPE_LONG},
      {u"RoundTripTime", DATATYPE_WORD, -1, kAddressBadDataType, u"RoundTripTime", DATATYPE_WORD},
      {u"Status", -1, 1, kAddressReadOnly, u"Status", DATATYPE_DWORD},
      {u"Ping", -1, -1, kAddressSyntaxError, u"Ping", -1},
      {u"Status ", -1, -1, kAddressSyntaxError, u"Status ", -1},
  };
  for (const Case& c : cases) {
    CString address(std::u16string(c.address).c_str());
    int type = c.type;
    int access = c.access;
    EXPECT_EQ(CheckPingAddress(address, type, access), c.code) << Narrow(c.address);
    EXPECT_EQ(std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()), c.normal);
    EXPECT_EQ(type, c.typeAfter) << Narrow(c.address);
    // What access holds after a refusal is not part of this test.
    if (c.code == kAddressValid) {
      EXPECT_EQ(access, 0);
    }
  }
  ASSERT_NE(FindPingAddress(u"comTime"), nullptr);
  // comTime is a second name for RoundTripTime: the same value and the same word at offset 4,
  // behind the four bytes of Status.
  EXPECT_EQ(FindPingAddress(u"comTime")->value, PingValue::RoundTripTime);
  EXPECT_EQ(FindPingAddress(u"comTime")->blockOffset, 4u);
  EXPECT_EQ(FindPingAddress(u"comStatus")->blockOffset, 0u);
}

}  // namespace
}  // namespace nx::ping
