// What a thread leaves behind when it ends: its message queue and the windows it owns.
#pragma once

namespace nx::sync {

// Closes the calling thread's message queue, if it has one: its windows are destroyed, its
// posted messages dropped, and threads waiting on messages they sent to it get a failure.
// Threads started here call it before they count as ended; any other thread does it when it
// exits.
void ReleaseCurrentThreadResources();

}  // namespace nx::sync
