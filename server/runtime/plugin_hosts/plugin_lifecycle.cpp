#include "server/runtime/plugin_hosts/plugin_lifecycle.h"

#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {
namespace {

void Start(const PlugInControl& control, const char* entry, std::function<int()> start) {
  control.state.started.store(true);
  if (control.module.InvokeBounded(entry, std::move(start), control.keepAlive).value_or(0) != 0) return;
  control.state.started.store(false);
  LogEventById(kMsgPlugInStartFailed, static_cast<const WCHAR*>(control.module.GetDisplayName()));
}

bool TakeStarted(const PlugInControl& control, bool final) {
  control.state.AddFinal(final);
  return control.state.started.exchange(false);
}

}  // namespace

void StartAnnounced(const PlugInControl& control, const char* entry, std::function<int()> start) {
  if (!control.module.IsLoaded() || !control.state.MayStart()) return;
  LogEventById(kMsgPlugInStarting, static_cast<const WCHAR*>(control.module.GetDisplayName()));
  Start(control, entry, std::move(start));
}

void StopAnnounced(const PlugInControl& control, bool final, const char* entry, std::function<void()> stop) {
  if (!TakeStarted(control, final)) return;
  LogEventById(kMsgPlugInStopping, static_cast<const WCHAR*>(control.module.GetDisplayName()));
  control.module.InvokeBounded(entry, std::move(stop), control.keepAlive);
}

void StartQuietly(const PlugInControl& control, const char* entry, std::function<int()> start) {
  if (!control.module.IsLoaded() || !control.state.MayStart()) return;
  Start(control, entry, std::move(start));
}

void StopQuietly(const PlugInControl& control, bool final, const char* entry, std::function<void()> stop) {
  if (!TakeStarted(control, final)) return;
  control.module.InvokeBounded(entry, std::move(stop), control.keepAlive);
}

}  // namespace nx::plugins
