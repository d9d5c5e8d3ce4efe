// Debugger output reaches standard error only while the switch variable is set.
#include "platform/win/debug_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DebugOutput, WrittenToStandardErrorOnlyWhenSwitchedOn) {
  unsetenv(kDebugOutputVariable);
  testing::internal::CaptureStderr();
  OutputDebugStringA("hidden\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  setenv(kDebugOutputVariable, "1", 1);
  testing::internal::CaptureStderr();
  OutputDebugStringA("shown\r\n");
  OutputDebugStringA(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown\r\n");
  unsetenv(kDebugOutputVariable);
}

}  // namespace
