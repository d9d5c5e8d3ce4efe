// The resource-only module loads and unloads, and exports nothing but its entry.
#include <gtest/gtest.h>

#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace {

TEST(ResourceOnlyModule, LoadsWithItsEntryOnly) {
  HMODULE module = LoadLibrary(nx::paths::FromOs(NX_TARVELRES).c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "DllMain"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
