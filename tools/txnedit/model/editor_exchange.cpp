#include "tools/txnedit/model/editor_exchange.h"

#include <optional>

#include "platform/paths/paths.h"

namespace nx::txn {
namespace {

std::u16string SwapPath(const nx::sync::NamedObjectScope& scope, std::u16string_view name) {
  const std::optional<std::string> objectName = nx::sync::SystemObjectName(scope, name);
  if (!objectName) return {};
  // The object name starts with its '/'; the folder ends with one.
  return nx::paths::UserRuntimeFolder() + nx::paths::FromOs(objectName->substr(1));
}

}  // namespace

std::unique_ptr<nx::sync::NamedEvent> OpenExchangeEvent(const nx::sync::NamedObjectScope& scope, const char16_t* name) {
  return nx::sync::NamedEvent::Open(scope, name, false, false);
}

std::u16string DeviceSwapPath(const nx::sync::NamedObjectScope& scope) { return SwapPath(scope, u"GASwap.tmp"); }

std::u16string GlobalSwapPath(const nx::sync::NamedObjectScope& scope) { return SwapPath(scope, u"GlobalSwap.tmp"); }

}  // namespace nx::txn
