/*
 * Loads and stores the capture's settings under the current user: reading hands the application's
 * registry key to the capture class, writing goes through the application profile.
 */
#include "server/ui/opc_diagnostics/capture_settings.h"

#include <optional>
#include <string>

#include "platform/registry/registry.h"
#include "platform/resources/host_registry_key.h"
#include "platform/ui/app_profile.h"
#include "server/ui/opc_diagnostics/event_kinds.h"
#include "server/ui/opc_diagnostics/window_ids.h"

namespace nx::opcdiagui {

opc::COpcDiagnostics::Options ReadCaptureOptions() {
  const std::optional<std::u16string> key = nx::resources::HostApplicationKeyPath();
  // Without a key the options keep their default-constructed values.
  if (!key) return {};
  return opc::COpcDiagnostics::ReadOptions(HKEY_CURRENT_USER, *key);
}

void WriteCaptureOptions(const opc::COpcDiagnostics::Options& options) {
  nx::ui::WriteAppProfileInt(kOptionsSection, u"Auto Startup", options.autoStartup ? 1 : 0);
  nx::ui::WriteAppProfileInt(kOptionsSection, u"Auto Save", options.autoSave ? 1 : 0);
  // The profile stores integers, hence the cast here and the 1 or 0 for the flags above.
  nx::ui::WriteAppProfileInt(kOptionsSection, u"Maximum Diagnostics", static_cast<int>(options.maximumEvents));
}

std::set<WORD> ReadCaptureFilter() {
  const std::optional<std::u16string> key = nx::resources::HostApplicationKeyPath();
  // An empty set leaves no kind out.
  if (!key) return {};
  return opc::COpcDiagnostics::ReadFilter(HKEY_CURRENT_USER, *key, KindKeys());
}

}  // namespace nx::opcdiagui
