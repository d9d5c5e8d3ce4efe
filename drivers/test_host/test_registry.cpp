#include "drivers/test_host/test_registry.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "platform/resources/host_registry_key.h"

namespace nx::driver_test {
namespace {

// A folder name no other registry of this or another process uses.
std::filesystem::path FreshFolder() {
  static std::atomic<unsigned> serial{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::string name = "driver_test_registry." + std::to_string(stamp) + "." + std::to_string(++serial) + "." +
                           std::to_string(reinterpret_cast<std::uintptr_t>(&serial));
  std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

TestRegistry::TestRegistry() : m_previousStore(nx::registry::StoreFile()), m_folder(FreshFolder()) {
  nx::registry::UseStoreFile(nx::paths::FromOs((m_folder / "registry.reg").string()));
}

TestRegistry::~TestRegistry() {
  nx::registry::UseStoreFile(m_previousStore);
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

namespace {

void SetValue(const std::u16string& path, const WCHAR* valueName, DWORD type, const BYTE* bytes, DWORD size) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     &key, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create the registry key");
  }
  const LONG status = RegSetValueEx(key, valueName, 0, type, bytes, size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set the registry value");
}

void SetString(const std::u16string& path, const WCHAR* valueName, const std::u16string& text) {
  SetValue(path, valueName, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
           static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

}  // namespace

void TestRegistry::SetDriverDword(const WCHAR* driverName, const WCHAR* valueName, DWORD value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                         static_cast<BYTE>(value >> 24)};
  SetValue(nx::resources::DriverKeyPath(driverName), valueName, REG_DWORD, bytes, sizeof bytes);
}

void TestRegistry::SetDriverString(const WCHAR* driverName, const WCHAR* valueName, const WCHAR* value) {
  SetString(nx::resources::DriverKeyPath(driverName), valueName, value);
}

void SetHostString(std::u16string_view subkey, std::u16string_view valueName, std::u16string_view value) {
  const std::u16string key =
      nx::resources::HostApplicationKeyPath().value_or(u"Software\\Valdora\\Fieldset") + u"\\" + std::u16string(subkey);
  SetString(key, std::u16string(valueName).c_str(), std::u16string(value));
}

void SetVendorLibraryPath(std::u16string_view name, std::u16string_view path) {
  SetHostString(u"Vendor Libraries", name, path);
}

}  // namespace nx::driver_test
