/*
 * Keeps one resource module handle for the whole process, and looks strings up there first, then
 * under the null handle.
 */
#include "platform/ui/resource_module.h"

#include <atomic>

#include "platform/resources/string_table.h"

namespace {

// A local static is ready at its first use, even during static initialisation.
std::atomic<HINSTANCE>& Current() {
  static std::atomic<HINSTANCE> module{nullptr};
  return module;
}

}  // namespace

HINSTANCE AfxGetResourceHandle() { return Current().load(); }

void AfxSetResourceHandle(HINSTANCE module) { Current().store(module); }

std::optional<std::u16string> nx::ui::LoadResourceString(UINT id) {
  std::optional<std::u16string> text = nx::resources::LoadString(AfxGetResourceHandle(), id);
  return text ? text : nx::resources::LoadString(nullptr, id);
}
