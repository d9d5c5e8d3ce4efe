// The state of a controller connection and the steps of the transactions that set it up and
// down: a session (Register and UnRegister Session), then a class 3 CIP connection (Forward
// Open, Forward Close), then reads and writes. The values are the ones traces name them by.
#pragma once

#include <cstdint>

namespace nx::cipnet {

enum class ConnState : std::uint8_t {
  Online = 1,          // session and connection up: plain reads and writes
  Initialize = 2,      // no session: Register Session next
  HardInitialize = 3,  // close (hard or by protocol), then initialize
  RenewConnId = 4,     // a new Forward Open on the session
  Connecting = 5,      // session registered, Forward Open due or repeated
  Connected = 6,       // set up: online next
  OtrStart = 7,        // the controller project's upload begins
  OtrRunning = 8,
  OtrEnd = 9,
  OtrFailed = 10,
  Shutdown = 11,  // graceful close: Forward Close when connected, then UnRegister
  Closing = 12,   // Forward Close done, UnRegister Session due
};

enum class XActStep : std::uint8_t {
  RegisterSession = 1,
  UnRegisterSession = 2,
  ForwardOpen = 3,
  ForwardClose = 4,
  OtrForwardOpen = 5,
  OtrForwardClose = 6,
  // The project upload: unconnected (7-10), then on the upload's own connection (13-16).
  UploadRoot = 7,
  UploadProgram = 8,
  TemplateAttributes = 9,
  TemplateRead = 10,
  ProgramHandles = 13,
  ProgramAttributes68 = 14,
  ProgramAttributes6B = 15,
  TagAttributes = 16,
};

// Forward Open and Forward Close, whether for the plain connection or around an upload.
inline bool IsForwardOpen(XActStep step) { return step == XActStep::ForwardOpen || step == XActStep::OtrForwardOpen; }
inline bool IsUploadStep(XActStep step) { return step >= XActStep::UploadRoot; }
inline bool IsConnectedUploadStep(XActStep step) { return step >= XActStep::ProgramHandles; }
inline bool IsForwardClose(XActStep step) {
  return step == XActStep::ForwardClose || step == XActStep::OtrForwardClose;
}

}  // namespace nx::cipnet
