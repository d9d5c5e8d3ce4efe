// One event loop of a channel: a thread that waits on the readiness of every socket of the
// channel's devices at once (epoll), runs the timers of their time-outs and the work other
// threads post to it. Sockets, timers and handlers belong to the loop's thread: they are
// watched, armed and called there only; other threads reach them through Post.
//
// Timers count the installed tick source's milliseconds (GetTickCount), so that tests run the
// time-outs on a simulated tick; Nudge has the loop look at the tick again after a simulated
// tick moved.
//
// Stop is bounded: it asks the thread to end and waits at most the bound; handlers never run
// after it returned true.
//
// A loop on which one client alone has a request in flight, and nothing else waits to be done,
// lets that client wait for the first bytes of its reply in a receive that waits in the kernel
// (`OfferDirectWait`), bounded by kDirectWaitMs: a run of requests to one device then costs no
// readiness wait per request. Work posted meanwhile, and the other descriptors, wait at most
// that bound.
//
// A loop may instead be driven by a thread of the driver's own (a thread per connection, where
// a protocol fixes one): that thread runs the loop's rounds itself in Drive, for as long as one
// request takes, and never a thread of the loop's own.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/net/io_wait.h"
#include "platform/net/readiness_set.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

namespace nx::kit {

// What a watched descriptor's owner does when it is ready.
class IoHandler {
 public:
  virtual void OnReady(bool readable, bool writable) = 0;
  // Waits up to `ms` for its descriptor in a receive that waits in the kernel, and handles what
  // came; false when nothing came (or it cannot wait so), and the loop waits as it does.
  virtual bool WaitDirect(DWORD /*ms*/) { return false; }

 protected:
  ~IoHandler() = default;
};

class LoopTimer;

class EventLoop {
 public:
  // How long Stop waits for the loop's thread by default, ms.
  static constexpr DWORD kStopBoundMs = 5000;
  // The longest a direct wait holds the loop, ms.
  static constexpr DWORD kDirectWaitMs = 20;

  EventLoop();
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Starts the loop's thread; false when the system refused the thread or the descriptors.
  bool Start();
  // Ends the thread within `boundMs`; true when it ended (also when it never ran). Work
  // posted and not yet run is dropped.
  bool Stop(DWORD boundMs = kStopBoundMs);
  bool Running() const { return m_thread.Owned(); }
  bool OnLoopThread() const;

  // Runs `work` on the loop's thread, soon; from any thread. False when the loop does not run
  // (on its own thread or in a Drive).
  bool Post(std::function<void()> work);
  // Runs `work` on the loop's thread and waits for it: at once on the loop's thread or when
  // the loop does not run (so a loop that a thread drives is called from that thread only).
  // The caller must not hold a lock that a handler takes.
  void RunAndWait(const std::function<void()>& work);
  // The tick source moved (a simulated one): timers are looked at again.
  void Nudge();

  // Runs the loop on the calling thread, for a loop never started: `first` (a request), then
  // rounds until `done()` holds, Interrupt has been called or `boundMs` have passed on the
  // tick. Every wait of a round ends within the time left (a direct wait within
  // kDirectWaitMs). True when done() held.
  bool Drive(const std::function<void()>& first, const std::function<bool()>& done, DWORD boundMs);
  // From any thread: the Drive under way returns soon, and every Drive after it at once.
  void Interrupt();
  bool Interrupted() const { return m_interrupted.load(); }

  // On the loop's thread (or before Start): descriptors and what is wanted of them. 0 or the
  // errno value.
  int Watch(int fd, IoHandler& handler, bool wantRead, bool wantWrite);
  int Change(int fd, IoHandler& handler, bool wantRead, bool wantWrite);
  void Unwatch(int fd, IoHandler& handler);

  // On the loop's thread: a client has a request in flight (+1) or no longer (-1).
  void CountBusy(int delta) { m_busy += delta; }
  // On the loop's thread: the handler has just sent the request it alone has in flight.
  void OfferDirectWait(IoHandler& handler) { m_direct = &handler; }
  // On the loop's thread: the handler closes (or goes), and must not be offered the wait.
  void WithdrawDirectWait(const IoHandler& handler) {
    if (m_direct == &handler) m_direct = nullptr;
  }

  // Descriptors watched now, for tests and benchmarks.
  std::size_t Watched() const { return m_watched; }

 private:
  friend class LoopTimer;

  struct Slot {
    IoHandler* handler = nullptr;
    std::uint32_t generation = 0;
  };

  void Run();
  // The wake event among the descriptors waited on.
  bool WatchWake();
  // One round: a direct wait or a readiness wait of at most `cap` (net::kNoTimeLimit: up to
  // the next timer), the handlers, the posted work and the timers. False once stopping or
  // when the wait failed.
  bool Round(net::Timeout cap);
  // The key of the descriptor's present watch: its generation above the descriptor, so that
  // a readiness of a descriptor unwatched (and perhaps reused) since the wait began is dropped.
  std::uint64_t KeyOf(int fd) const;
  // Milliseconds of the tick source, widened so that timers need no care for its wrap.
  std::uint64_t NowMs();
  net::Timeout UntilNextTimer();
  void RunTimers();
  void RunPosted();
  // Whether the offered direct wait runs, and how it went.
  bool TryDirectWait();

  static constexpr std::size_t kReadyPerWait = 256;

  net::ReadinessSet m_set;
  std::array<net::Readiness, kReadyPerWait> m_ready;  // what one wait found
  bool m_wakeWatched = false;                         // the wake event is in m_set (once, for the loop's life)
  net::WakeEvent m_wake;
  sync::OrderedMutex m_mutex{sync::LockLevel::kKitEventLoop};
  std::vector<std::function<void()>> m_posted;  // under m_mutex
  bool m_stopping = false;                      // under m_mutex
  bool m_driving = false;                       // under m_mutex: a Drive runs
  std::atomic<bool> m_interrupted{false};
  std::atomic<bool> m_wakeAsked{false};  // posted work, a stop or a nudge waits
  std::vector<std::function<void()>> m_running;

  std::vector<Slot> m_handlers;  // by descriptor
  std::size_t m_watched = 0;
  int m_busy = 0;
  IoHandler* m_direct = nullptr;
  unsigned m_directRun = 0;  // direct waits in a row

  // The armed timers, a binary heap on their due times (each timer knows its place in it), so
  // that arming and cancelling allocate nothing once the heap has grown.
  void HeapPlace(std::size_t index, LoopTimer* timer);
  void HeapUp(std::size_t index);
  void HeapDown(std::size_t index);
  void HeapRemove(std::size_t index);

  DWORD m_lastTick = 0;
  std::uint64_t m_nowMs = 0;
  bool m_tickRead = false;
  std::vector<LoopTimer*> m_timers;

  sync::OwnedThread m_thread;
};

// A one-shot timer on a loop, owned by a client of the loop; armed, cancelled and destroyed on
// the loop's thread (or while the loop does not run).
class LoopTimer {
 public:
  LoopTimer(EventLoop& loop, std::function<void()> onExpiry);
  ~LoopTimer() { Cancel(); }
  LoopTimer(const LoopTimer&) = delete;
  LoopTimer& operator=(const LoopTimer&) = delete;

  // Expires `ms` from now (re-armed when armed already).
  void Arm(DWORD ms);
  void Cancel();
  bool Armed() const { return m_index != kNotArmed; }

 private:
  friend class EventLoop;

  static constexpr std::size_t kNotArmed = static_cast<std::size_t>(-1);

  EventLoop& m_loop;
  std::function<void()> m_onExpiry;
  std::uint64_t m_due = 0;
  std::size_t m_index = kNotArmed;  // in the loop's heap
};

}  // namespace nx::kit
