// The bounded stop of the runtime's threads (the executive, the data sources' service
// threads). Their own blocking calls are bounded (the data sources' login and query
// time-outs), so a thread normally ends well within the bound and is joined. One that still
// overruns is reported and retired: left running with nothing waiting for it; whatever it uses
// is kept alive by what its routine holds (shared owners), and the plug-in module stays loaded
// for the rest of the process.
#pragma once

#include <chrono>
#include <string>

#include "platform/sync/owned_thread.h"

namespace nx::tablogger {

// Waits up to `bound` for the thread to end and joins it; true when it ended (or none ran).
// Otherwise reports `name` as overrunning and retires the thread.
bool StopWithin(nx::sync::OwnedThread& thread, std::chrono::milliseconds bound, const std::u16string& name);

}  // namespace nx::tablogger
