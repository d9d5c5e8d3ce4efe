#include "wrappers/wrapper_support/tests/wrapper_test.h"

#include <stdexcept>

#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/resources/host_registry_key.h"

namespace wrapper_tests {

WrapperTest::~WrapperTest() {
  if (m_wrapper != nullptr) FreeLibrary(m_wrapper);
  if (m_fake != nullptr) FreeLibrary(m_fake);
}

bool SetVendorLibraryPath(std::u16string_view name, const char* path) {
  const std::u16string key =
      nx::resources::HostApplicationKeyPath().value_or(u"Software\\Valdora\\Fieldset") + u"\\Vendor Libraries";
  HKEY opened = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     &opened, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::u16string value = nx::paths::FromOs(path);
  const std::u16string valueName(name);
  const LONG status = RegSetValueEx(opened, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(opened);
  return status == ERROR_SUCCESS;
}

void WrapperTest::UseVendorLibrary(std::u16string_view name, const char* path) {
  ASSERT_TRUE(SetVendorLibraryPath(name, path));
}

HMODULE WrapperTest::LoadWrapper(const char* path) {
  m_wrapper = LoadLibrary(nx::paths::FromOs(path).c_str());
  return m_wrapper;
}

std::string WrapperTest::LastCall(const char* fakePath) {
  if (m_fake == nullptr) m_fake = LoadLibrary(nx::paths::FromOs(fakePath).c_str());
  const auto lastCall = reinterpret_cast<const char* (*)()>(GetProcAddress(m_fake, "StandInLastCall"));
  if (lastCall == nullptr) throw std::runtime_error("the fake library lacks StandInLastCall");
  return lastCall();
}

}  // namespace wrapper_tests
