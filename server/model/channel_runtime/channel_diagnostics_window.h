// The channel's communication diagnostics window as the channel sees it: it shows the frames
// the channel passes it and reads the channel's counters itself. The window belongs to the
// user interface, which makes it (ChannelServices::CreateDiagnosticsWindow); the channel owns
// it until it destroys it.
#pragma once

#include "platform/win/types.h"

namespace nx::model {

class ChannelDiagnosticsWindow {
 public:
  virtual ~ChannelDiagnosticsWindow() = default;
  // One sent or received frame. Called with the channel's lock held: the window must not
  // wait for the channel.
  virtual void OnTxFrame(const BYTE* bytes, DWORD length) = 0;
  virtual void OnRxFrame(const BYTE* bytes, DWORD length) = 0;
  // Closes the window and destroys the object.
  virtual void Destroy() = 0;
};

}  // namespace nx::model
