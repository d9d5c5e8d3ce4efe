// A diagnostics window's hold on its channel, shared by the window and its two panes. Its lock
// is the window's frame lock: a driver's thread takes it, under the channel's own lock, to
// hand a frame to the terminal view; the user-interface thread takes it alone to read the
// counters. When the channel lets the window go (CChannel::HideDiagnostics, from any thread)
// the link is cut under that lock, so nothing of the window touches the channel afterwards,
// however long the window itself takes to go away.
#pragma once

#include <optional>

#include "platform/sync/critical_section.h"
#include "platform/win/types.h"

class CChannel;

namespace nx::diagnostics {

// The channel's six traffic counters at one moment.
struct ChannelCounters {
  DWORD sentBytes = 0;
  DWORD receivedBytes = 0;
  DWORD goodReads = 0;
  DWORD failedReads = 0;
  DWORD goodWrites = 0;
  DWORD failedWrites = 0;
};

class ChannelLink {
 public:
  explicit ChannelLink(CChannel* channel) : m_channel(channel) {}
  ChannelLink(const ChannelLink&) = delete;
  ChannelLink& operator=(const ChannelLink&) = delete;

  // The frame lock.
  void Lock() { m_lock.Lock(); }
  void Unlock() { m_lock.Unlock(); }

  // The counters (read without the channel's lock, for display); nothing once cut.
  std::optional<ChannelCounters> ReadCounters();
  // The channel, or null once cut. Calls into the channel are made after the frame lock is
  // let go (the channel's lock comes first in the order).
  CChannel* Channel();
  void Cut();

 private:
  CCriticalSection m_lock{nx::sync::LockLevel::kDiagnosticsFrame};
  CChannel* m_channel;
};

}  // namespace nx::diagnostics
