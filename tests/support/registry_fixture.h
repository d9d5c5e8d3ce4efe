// Each test gets a registry store of its own, in a fresh folder.
#pragma once

#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "tests/support/temp_folder.h"

class RegistryTest : public ::testing::Test {
 protected:
  TempFolder folder_;

  void SetUp() override { nx::registry::UseStoreFile(StorePath()); }

  std::u16string StorePath() const { return folder_.Wide("registry.reg"); }

  // Drops what the store holds and reads its file again, as a new process would.
  void Reload() const { nx::registry::UseStoreFile(StorePath()); }

  HKEY Create(HKEY root, const WCHAR* path) const {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }

  static LONG Set(HKEY key, const WCHAR* name, DWORD type, const std::vector<BYTE>& data) {
    return RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  }

  struct Queried {
    LONG status;
    DWORD type;
    std::vector<BYTE> data;
  };
  static Queried Query(HKEY key, const WCHAR* name) {
    Queried out{0, REG_NONE, std::vector<BYTE>(256)};
    DWORD size = static_cast<DWORD>(out.data.size());
    out.status = RegQueryValueEx(key, name, nullptr, &out.type, out.data.data(), &size);
    out.data.resize(out.status == ERROR_SUCCESS ? size : 0);
    return out;
  }
};
