// Starting and stopping a plug-in, the two ways the hosts do it: announced (events 5051 and
// 5052 with the display name) or quiet (no events). Either way a start call that answers 0,
// throws or hangs is reported with event 5053 and the plug-in is not counted as started.
#pragma once

#include <functional>
#include <memory>

#include "server/runtime/plugin_hosts/plugin_module.h"
#include "server/runtime/plugin_hosts/plugin_run_state.h"

namespace nx::plugins {

struct PlugInControl {
  PlugInModule& module;
  PlugInRunState& state;
  std::shared_ptr<void> keepAlive;  // the callback objects the calls may use
};

// Unless started or stopped for good: event 5051, then the start call.
void StartAnnounced(const PlugInControl& control, const char* entry, std::function<int()> start);
// Adds `final`; when started: event 5052, then the stop call.
void StopAnnounced(const PlugInControl& control, bool final, const char* entry, std::function<void()> stop);
// Unless started or stopped for good: the start call, without events.
void StartQuietly(const PlugInControl& control, const char* entry, std::function<int()> start);
// Adds `final`; when started: the stop call, without events.
void StopQuietly(const PlugInControl& control, bool final, const char* entry, std::function<void()> stop);

}  // namespace nx::plugins
