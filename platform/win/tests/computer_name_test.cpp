/*
 * Checks that GetComputerNameW reports the size it needs, succeeds when called again with that
 * size, and falls back to the host's own name without an override.
 */
#include "platform/win/computer_name.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win/last_error.h"

namespace {

TEST(ComputerName, ShortBufferReportsTheSizeNeeded) {
  nx::win::ScopedComputerName name(u"PLANT-FLOOR-SERVER-17");
  WCHAR buffer[16] = {};
  DWORD size = 16;
  EXPECT_FALSE(GetComputerNameW(buffer, &size));
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  // The name has 21 characters: a failure counts the terminating zero (22), a success leaves it
  // out (21).
  EXPECT_EQ(size, 22u);

  std::u16string bigger(size, u'\0');
  EXPECT_TRUE(GetComputerNameW(bigger.data(), &size));
  EXPECT_EQ(size, 21u);
  EXPECT_EQ(std::u16string(bigger.c_str()), u"PLANT-FLOOR-SERVER-17");
}

TEST(ComputerName, OsHostNameWithoutOverride) {
  WCHAR buffer[300] = {};
  DWORD size = 300;
  ASSERT_TRUE(GetComputerNameW(buffer, &size));
  EXPECT_GT(size, 0u);
}

}  // namespace
