// Helpers shared by the COM and OPC tests: COM entered for a scope, a registry store in a
// temporary file, and a wait for a condition with a deadline.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/com/apartment.h"
#include "platform/registry/registry_store.h"
#include "platform/text/utf.h"
#include "tests/support/wait_until.h"

namespace nx::com::testing {

class ComScope {
 public:
  explicit ComScope(DWORD model = COINIT_MULTITHREADED) { EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, model))); }
  ~ComScope() { CoUninitialize(); }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
};

// Points the registry at an empty store of its own and removes it at the end.
class TemporaryRegistry {
 public:
  TemporaryRegistry() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("nx_com_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
    std::filesystem::create_directories(folder_);
    nx::registry::UseStoreFile(nx::text::Utf8ToUtf16((folder_ / "registry.reg").string()));
  }
  ~TemporaryRegistry() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TemporaryRegistry(const TemporaryRegistry&) = delete;
  TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;

 private:
  std::filesystem::path folder_;
};

using nx::test::WaitUntil;

}  // namespace nx::com::testing
