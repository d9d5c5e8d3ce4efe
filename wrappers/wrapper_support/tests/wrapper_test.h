// A wrapper loaded as its users load it, in front of a fake vendor library that the test's
// own registry names.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "drivers/test_host/test_registry.h"
#include "platform/resources/library.h"
#include "tests/sim/stand_in.h"

namespace wrapper_tests {

// Points the vendor library setting `name` at the file `path` in the registry the test has
// installed; false when the value cannot be written.
bool SetVendorLibraryPath(std::u16string_view name, const char* path);

class WrapperTest : public ::testing::Test {
 protected:
  ~WrapperTest() override;

  // Points the vendor library setting `name` at the file `path`.
  void UseVendorLibrary(std::u16string_view name, const char* path);
  // Loads the wrapper; null when its load fails.
  HMODULE LoadWrapper(const char* path);
  // The wrapper's export of that name, as the given function type; fails the test when it
  // is missing.
  template <typename Function>
  Function Export(const char* name) {
    const auto function = reinterpret_cast<Function>(GetProcAddress(m_wrapper, name));
    EXPECT_NE(function, nullptr) << name;
    return function;
  }
  // The last call the fake library at `path` recorded.
  std::string LastCall(const char* fakePath);

  // Calls the export with `args` and expects the fake at `fakePath` to have seen them
  // unchanged in a call of `target`, and its answer `expected` to come back.
  template <typename Function, typename Result, typename... Args>
  void ExpectForwarded(const char* exportName, const char* target, Result expected, const char* fakePath,
                       Args... args) {
    const auto function = Export<Function>(exportName);
    if (function == nullptr) return;
    EXPECT_EQ(function(args...), expected) << exportName;
    EXPECT_EQ(LastCall(fakePath), nx::sim::stand_in::CallText(target, args...)) << exportName;
  }

 private:
  nx::driver_test::TestRegistry m_registry;
  HMODULE m_wrapper = nullptr;
  HMODULE m_fake = nullptr;
};

}  // namespace wrapper_tests
