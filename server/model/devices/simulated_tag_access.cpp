#include "server/model/devices/simulated_tag_access.h"

#include <optional>
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/registry_read.h"
#include "platform/resources/host_registry_key.h"

namespace nx::model {

bool ReadSimulatedTagWritesAllowed() {
  const std::optional<std::u16string> key = resources::HostApplicationKeyPath();
  if (!key) return false;
  return registry::ReadDword(HKEY_LOCAL_MACHINE, *key, u"AllowWritesToDeviceSimulatedTag", 0) != 0;
}

bool SimulatedTagWritesAllowed() {
  static const bool allowed = ReadSimulatedTagWritesAllowed();
  return allowed;
}

}  // namespace nx::model
