// A registry of the test's own: while the object lives the process's registry is backed by
// a fresh, empty file, so driver settings can be set without touching any other store.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace nx::driver_test {

class TestRegistry {
 public:
  TestRegistry();
  ~TestRegistry();
  TestRegistry(const TestRegistry&) = delete;
  TestRegistry& operator=(const TestRegistry&) = delete;

  // A REG_DWORD under the named driver's key, as the driver reads its settings.
  void SetDriverDword(const WCHAR* driverName, const WCHAR* valueName, DWORD value);
  // A REG_SZ there.
  void SetDriverString(const WCHAR* driverName, const WCHAR* valueName, const WCHAR* value);

 private:
  std::u16string m_previousStore;
  std::filesystem::path m_folder;
};

// A REG_SZ `valueName` under the key `subkey` of the host's key (the program's own or
// "Software\Valdora\Fieldset"); throws std::runtime_error when it cannot be written.
void SetHostString(std::u16string_view subkey, std::u16string_view valueName, std::u16string_view value);

// Points the vendor library setting `name` (wrapper_support/vendor_library.h) at the file
// `path` in the process's registry; throws std::runtime_error when it cannot be written.
void SetVendorLibraryPath(std::u16string_view name, std::u16string_view path);

}  // namespace nx::driver_test
