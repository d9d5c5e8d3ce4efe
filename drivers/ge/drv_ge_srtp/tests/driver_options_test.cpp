/*
 * Checks that ReadDriverOptions asks its reader once, for UseNewPDU, and brings the answer to 0 or
 * 1.
 */
#include "drivers/ge/drv_ge_srtp/driver_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(GeDriverOptions, UseNewPduIsReadOnceAndClampedToZeroOrOne) {
  struct Case {
    std::optional<DWORD> stored;  // nothing: the value is missing
    DWORD expected;
  };
  const Case kCases[] = {{std::nullopt, 1}, {0, 0}, {1, 1}, {2, 1}, {0xFFFFFFFF, 1}};
  for (const Case& c : kCases) {
    int reads = 0;
    const nx::ge::srtp::DriverOptions options = nx::ge::srtp::ReadDriverOptions([&](const WCHAR* name, DWORD fallback) {
      ++reads;
      EXPECT_EQ(std::u16string(name), u"UseNewPDU");
      // A missing value hands back the caller's own fallback, so the first row tests the default
      // of 1.
      return c.stored.value_or(fallback);
    });
    EXPECT_EQ(options.useNewPdu, c.expected);
    EXPECT_EQ(reads, 1);
  }
}

}  // namespace
