// The thread of a channel object whose requests run on a thread of its own, where the protocol
// fixes one (a library's synchronous calls, a bounded synchronous exchange on a SyncLink): the
// blocking twin of the link and serial channels. It runs the owner's turn again and again until
// stopped. A turn takes requests under the driver's channel table (ChannelObject::UnderOwnSlot),
// runs them outside every lock on the kit's blocking request cycle (`Request`: the device's
// attempts, each reply's time-out and the pauses on the tick source, every wait ended by the
// worker's stop), completes them under the table again, and pauses when it found nothing to do.
//
// Declare the worker last among the channel object's members: it stops and joins first when the
// object goes, before anything its turn uses. Every blocking step of a turn must end at the stop
// (or be bounded): the join waits for the turn in progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "drivers/kit/transport/blocking_request.h"
#include "platform/sync/event.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

namespace nx::kit {

class ChannelWorker {
 public:
  ChannelWorker();
  ~ChannelWorker();
  ChannelWorker(const ChannelWorker&) = delete;
  ChannelWorker& operator=(const ChannelWorker&) = delete;

  // Starts the thread, running `turn` until Stop; false when the system refuses a thread.
  bool Start(std::function<void()> turn, int priority = THREAD_PRIORITY_NORMAL);
  // Sets the stop and joins the thread after the turn in progress (every wait of the kit's ends
  // at the stop). From any thread but the worker's own.
  void Stop();

  // A blocking request cycle for this thread, whose waits end at the stop.
  BlockingRequest Request() const { return BlockingRequest(m_stop); }
  // Waits `ms` on the tick, ended early by Wake or the stop; false when stopped.
  bool Pause(std::uint32_t ms) const;
  // Ends a Pause in progress, or the next one, at once (work came in).
  void Wake();
  bool Stopping() const { return m_stopping.load(); }
  const std::shared_ptr<nx::sync::Event>& StopEvent() const { return m_stop; }

 private:
  const std::shared_ptr<nx::sync::Event> m_stop;
  const std::shared_ptr<nx::sync::Event> m_wake;
  std::atomic<bool> m_stopping{false};
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::kit
