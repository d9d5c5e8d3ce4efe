#include "platform/mfc/cstring.h"
#include "platform/resources/string_table.h"

namespace {

BOOL Store(CString& target, std::optional<std::u16string> text) {
  if (!text) return FALSE;
  target = text->c_str();
  return TRUE;
}

}  // namespace

// Not inlined, so that the return address lies in the calling module.
__attribute__((noinline)) BOOL CString::LoadString(UINT id) {
  return Store(*this, nx::resources::LoadStringOfModuleAt(__builtin_return_address(0), id));
}

BOOL CString::LoadString(HMODULE module, UINT id) { return Store(*this, nx::resources::LoadString(module, id)); }
