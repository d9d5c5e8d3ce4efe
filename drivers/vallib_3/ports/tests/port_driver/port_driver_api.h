// The port test driver: a driver on the framework whose channels send the frames a test
// queues (on their tick, as drivers send) and record every byte their receive hook gets.
// Its port is the framework's own. Beside the entry points it exports the functions below;
// a channel is named by the CChannel the test created its context with.
#pragma once

#include "platform/win/types.h"

class CChannel;

namespace port_driver {

inline constexpr const char16_t* kModuleFileName = u"port_test_driver_u.dll";
inline constexpr const char16_t* kDriverName = u"Port Test Driver";
// The driver's flag word takes this REG_DWORD of its key as well, read when it loads.
inline constexpr const char16_t* kExtraFlagsValue = u"PortTestFlags";

// Queues a frame for the channel's next tick, sent with FwSendData (wait flag as given,
// the channel's first device as the frame's device).
using QueueFrameFunction = void (*)(CChannel* channel, const BYTE* data, DWORD length, int wait);
inline constexpr const char* kQueueFrameExport = "PortDriverQueueFrame";

// Copies up to `capacity` received bytes with their pending counts; the number available.
using ReceivedFunction = int (*)(CChannel* channel, BYTE* bytes, DWORD* pending, int capacity);
inline constexpr const char* kReceivedExport = "PortDriverReceived";

// Copies up to `capacity` results of FwSendData, oldest first; the number available.
using SendResultsFunction = int (*)(CChannel* channel, int* results, int capacity);
inline constexpr const char* kSendResultsExport = "PortDriverSendResults";

}  // namespace port_driver
