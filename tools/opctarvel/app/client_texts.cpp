/*
 * Loads texts by number from the module last given to UseTextModule; without a module, or when a
 * string cannot be loaded, the caller gets an empty CString.
 */
#include "tools/opctarvel/app/client_texts.h"

#include <atomic>
#include <optional>

#include "platform/resources/string_table.h"

namespace nx::opctarvel {
namespace {

std::atomic<HMODULE> g_module{nullptr};

}  // namespace

void UseTextModule(HMODULE module) { g_module = module; }

HMODULE TextModule() { return g_module.load(); }

CString Text(UINT id) {
  HMODULE module = g_module.load();
  if (module == nullptr) return CString();
  const std::optional<std::u16string> text = nx::resources::LoadString(module, id);
  return text ? CString(text->c_str()) : CString();
}

}  // namespace nx::opctarvel
