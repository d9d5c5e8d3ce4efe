#include "wrappers/wrapper_support/vendor_library.h"

#include "platform/registry/registry_read.h"
#include "platform/resources/host_registry_key.h"

namespace {

constexpr std::u16string_view kDefaultHostKey = u"Software\\Valdora\\Fieldset";
constexpr std::u16string_view kVendorLibrariesKey = u"\\Vendor Libraries";

}  // namespace

std::u16string VendorLibraryPath(std::u16string_view name) {
  const std::u16string key = nx::resources::HostApplicationKeyPath().value_or(std::u16string(kDefaultHostKey)) +
                             std::u16string(kVendorLibrariesKey);
  const std::u16string ownName = std::u16string(name) + u".dll";
  return nx::registry::ReadString(HKEY_LOCAL_MACHINE, key, name, ownName);
}

bool CVendorLibrary::Load(std::u16string_view name, std::span<const char* const> functions) {
  Free();
  m_module = LoadLibrary(VendorLibraryPath(name).c_str());
  if (m_module == nullptr) return false;
  for (const char* function : functions) {
    const FARPROC bound = GetProcAddress(m_module, function);
    if (bound == nullptr) {
      Free();
      return false;
    }
    m_functions.push_back(bound);
  }
  return true;
}

void CVendorLibrary::Free() {
  m_functions.clear();
  if (m_module == nullptr) return;
  FreeLibrary(m_module);
  m_module = nullptr;
}

BOOL VendorWrapperMain(CVendorLibrary& library, DWORD reason, std::u16string_view name,
                       std::span<const char* const> functions) {
  if (reason == DLL_PROCESS_ATTACH) return library.Load(name, functions) ? TRUE : FALSE;
  if (reason == DLL_PROCESS_DETACH) library.Free();
  return TRUE;
}
