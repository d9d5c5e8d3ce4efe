#include "wrappers/wrapper_support/tests/wrapper_test.h"

#include <stdexcept>

#include "platform/paths/paths.h"

namespace wrapper_tests {

WrapperTest::~WrapperTest() {
  if (m_wrapper != nullptr) FreeLibrary(m_wrapper);
  if (m_fake != nullptr) FreeLibrary(m_fake);
}

bool SetVendorLibraryPath(std::u16string_view name, const char* path) {
  try {
    nx::driver_test::SetVendorLibraryPath(name, nx::paths::FromOs(path));
  } catch (const std::runtime_error&) {
    return false;
  }
  return true;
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
