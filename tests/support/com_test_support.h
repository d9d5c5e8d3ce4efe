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
#include "platform/com/guid.h"
#include "platform/registry/registry.h"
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

// The class's text form, "{...}".
inline std::u16string ClsidText(REFCLSID clsid) {
  OLECHAR text[kGuidStringLength];
  StringFromGUID2(clsid, text, kGuidStringLength);
  return text;
}

// Sets the default value of a key under HKEY_CLASSES_ROOT (a ProgID's CLSID, a class's
// description or LocalServer32), making the key when it is missing.
inline void SetClassesRootDefault(const std::u16string& path, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

using nx::test::WaitUntil;

}  // namespace nx::com::testing
