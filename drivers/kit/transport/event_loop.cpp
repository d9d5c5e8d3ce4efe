/*
 * Runs rounds that wait for ready descriptors, call their handlers, then run posted work and due
 * timers; the rounds run on the loop's own thread (Run) or on a caller's (Drive). Other threads
 * leave work in m_posted under the mutex and set the wake event, which is watched like any
 * descriptor and ends the wait. Descriptors, timers and the busy count have no lock, as only the
 * thread running the rounds touches them. Timers sit in a binary heap with the earliest due at the
 * front, which bounds each wait.
 */
#include "drivers/kit/transport/event_loop.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <utility>

#include "platform/sync/os_thread.h"
#include "platform/sync/thread.h"
#include "platform/sync/tick_wait.h"
#include "platform/win/clock.h"

namespace nx::kit {
namespace {

// The loop whose thread this is; null on other threads.
thread_local const EventLoop* t_loop = nullptr;

// The wake event's key: no descriptor has a generation of all ones.
constexpr std::uint64_t kWakeKey = std::numeric_limits<std::uint64_t>::max();

}  // namespace

EventLoop::EventLoop() = default;

EventLoop::~EventLoop() { Stop(); }

bool EventLoop::WatchWake() {
  if (!m_wakeWatched) {
    m_wakeWatched = m_set.IsValid() && m_wake.IsValid() && m_set.Add(m_wake.Fd(), true, false, kWakeKey) == 0;
  }
  return m_wakeWatched;
}

bool EventLoop::Start() {
  if (Running()) return true;
  if (!WatchWake()) return false;
  {
    // Cleared before the thread exists, or its first wake would end it because of an earlier Stop.
    std::lock_guard lock(m_mutex);
    m_stopping = false;
  }
  return m_thread.Start([this] { Run(); });
}

bool EventLoop::Stop(DWORD boundMs) {
  if (!Running()) return true;
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_posted.clear();
  }
  // The flag keeps a round from entering a direct wait, which the wake event could not end.
  m_wakeAsked.store(true);
  m_wake.Set();
  return m_thread.Join(boundMs);
}

bool EventLoop::OnLoopThread() const { return t_loop == this; }

bool EventLoop::Post(std::function<void()> work) {
  {
    std::lock_guard lock(m_mutex);
    // Tested under the lock that Stop and Drive take to clear the queue, so no work slips in after
    // it was emptied.
    if (m_stopping || !(Running() || m_driving)) return false;
    m_posted.push_back(std::move(work));
  }
  m_wakeAsked.store(true);
  m_wake.Set();
  return true;
}

void EventLoop::RunAndWait(const std::function<void()>& work) {
  if (OnLoopThread() || !Running()) {
    work();
    return;
  }
  struct Done {
    sync::OrderedMutex mutex{sync::LockLevel::kKitEventLoop};
    std::condition_variable_any changed;
    bool done = false;
  };
  // Shared with the posted work, because the loop's thread may still be unlocking the mutex when
  // the caller has seen `done` and returned.
  auto done = std::make_shared<Done>();
  const bool posted = Post([&work, done] {
    work();
    std::lock_guard lock(done->mutex);
    done->done = true;
    done->changed.notify_all();
  });
  std::unique_lock lock(done->mutex);
  // A loop stopped meanwhile drops the work: once its thread has ended it touches nothing of
  // the caller's, and the work is done here instead.
  while (posted && !done->done && !m_thread.Ended()) done->changed.wait_for(lock, std::chrono::milliseconds(10));
  if (!done->done) {
    lock.unlock();
    m_thread.Join(kStopBoundMs);
    work();
  }
}

void EventLoop::Nudge() {
  m_wakeAsked.store(true);
  m_wake.Set();
}

bool EventLoop::Drive(const std::function<void()>& first, const std::function<bool()>& done, DWORD boundMs) {
  // A thread inside one loop cannot drive another, and an interrupted loop stays refused.
  if (Running() || t_loop != nullptr || m_interrupted.load() || !WatchWake()) return false;
  {
    std::lock_guard lock(m_mutex);
    m_stopping = false;
    m_driving = true;
  }
  t_loop = this;
  first();
  const sync::TickDeadline deadline(boundMs);
  while (!done() && !m_interrupted.load()) {
    const DWORD left = deadline.Left();
    if (left == 0 || !Round(sync::RealWaitSlice(left))) break;
  }
  t_loop = nullptr;
  {
    std::lock_guard lock(m_mutex);
    m_driving = false;
    // Work posted but not run by the end of the Drive is dropped, as Stop does.
    m_posted.clear();
  }
  return done();
}

void EventLoop::Interrupt() {
  m_interrupted.store(true);
  Nudge();
}

std::uint64_t EventLoop::KeyOf(int fd) const {
  // Descriptor 7 in generation 2 gives 0x0000000200000007; the low half gives the descriptor back
  // in Round.
  return std::uint64_t{m_handlers[static_cast<std::size_t>(fd)].generation} << 32 | static_cast<std::uint32_t>(fd);
}

int EventLoop::Watch(int fd, IoHandler& handler, bool wantRead, bool wantWrite) {
  if (fd < 0) return EBADF;
  const auto index = static_cast<std::size_t>(fd);
  if (index >= m_handlers.size()) m_handlers.resize(index + 1);
  Slot& slot = m_handlers[index];
  if (slot.handler != nullptr) return EEXIST;
  const int error = m_set.Add(fd, wantRead, wantWrite, KeyOf(fd));
  if (error != 0) return error;
  slot.handler = &handler;
  ++m_watched;
  return 0;
}

int EventLoop::Change(int fd, IoHandler& handler, bool wantRead, bool wantWrite) {
  if (fd < 0 || static_cast<std::size_t>(fd) >= m_handlers.size()) return EBADF;
  if (m_handlers[static_cast<std::size_t>(fd)].handler != &handler) return ENOENT;
  return m_set.Modify(fd, wantRead, wantWrite, KeyOf(fd));
}

void EventLoop::Unwatch(int fd, IoHandler& handler) {
  if (fd < 0 || static_cast<std::size_t>(fd) >= m_handlers.size()) return;
  Slot& slot = m_handlers[static_cast<std::size_t>(fd)];
  if (slot.handler != &handler) return;
  m_set.Remove(fd);
  slot.handler = nullptr;
  // A readiness already collected for descriptor 7 in generation 2 no longer matches once this
  // makes it 3, even if the number is watched again in the same round.
  ++slot.generation;
  // The highest generation is skipped so that no descriptor's key can equal kWakeKey.
  if (slot.generation == std::numeric_limits<std::uint32_t>::max()) slot.generation = 0;
  --m_watched;
}

std::uint64_t EventLoop::NowMs() {
  const DWORD tick = GetTickCount();
  if (!m_tickRead) {
    m_tickRead = true;
    m_lastTick = tick;
  }
  m_nowMs += win::TickElapsed(tick, m_lastTick);
  m_lastTick = tick;
  return m_nowMs;
}

net::Timeout EventLoop::UntilNextTimer() {
  if (m_timers.empty()) return net::kNoTimeLimit;
  const std::uint64_t now = NowMs();
  const std::uint64_t due = m_timers.front()->m_due;
  // Capped at 2^30 ms, about 12 days; a timer due later only costs a round that finds nothing due.
  return net::Timeout(due <= now ? 0 : static_cast<net::Timeout::rep>(std::min<std::uint64_t>(due - now, 1u << 30)));
}

void EventLoop::RunTimers() {
  if (m_timers.empty()) return;
  const std::uint64_t now = NowMs();
  // `now` is read once, so a timer that arms itself again for 5 ms falls due after it and waits
  // for a later round.
  while (!m_timers.empty() && m_timers.front()->m_due <= now) {
    LoopTimer* timer = m_timers.front();
    // Taken out before the call, so that the callback finds the timer disarmed and may arm it; the
    // timer is not touched afterwards, since it may be gone.
    HeapRemove(0);
    timer->m_onExpiry();  // may arm this or any other timer again, or destroy its owner
  }
}

void EventLoop::HeapPlace(std::size_t index, LoopTimer* timer) {
  m_timers[index] = timer;
  timer->m_index = index;
}

void EventLoop::HeapUp(std::size_t index) {
  LoopTimer* timer = m_timers[index];
  while (index > 0) {
    const std::size_t parent = (index - 1) / 2;
    if (m_timers[parent]->m_due <= timer->m_due) break;
    HeapPlace(index, m_timers[parent]);
    index = parent;
  }
  HeapPlace(index, timer);
}

void EventLoop::HeapDown(std::size_t index) {
  LoopTimer* timer = m_timers[index];
  const std::size_t size = m_timers.size();
  for (;;) {
    std::size_t child = 2 * index + 1;
    if (child >= size) break;
    // Takes the earlier of the two children, so that the one moved up is not due after its
    // sibling.
    if (child + 1 < size && m_timers[child + 1]->m_due < m_timers[child]->m_due) ++child;
    if (timer->m_due <= m_timers[child]->m_due) break;
    HeapPlace(index, m_timers[child]);
    index = child;
  }
  HeapPlace(index, timer);
}

void EventLoop::HeapRemove(std::size_t index) {
  LoopTimer* removed = m_timers[index];
  LoopTimer* last = m_timers.back();
  m_timers.pop_back();
  removed->m_index = LoopTimer::kNotArmed;
  if (removed == last) return;
  HeapPlace(index, last);
  // The last timer may come from another branch and be due before the parent of the gap, or after
  // its new children, so both directions are tried. HeapUp may have moved it, hence its own index
  // for HeapDown.
  HeapUp(index);
  HeapDown(last->m_index);
}

void EventLoop::RunPosted() {
  m_running.clear();
  {
    std::lock_guard lock(m_mutex);
    // Swapped out so that the work runs without the lock and may post more, which waits for the
    // next wake.
    std::swap(m_running, m_posted);
  }
  for (auto& work : m_running) work();
  m_running.clear();
}

void EventLoop::Run() {
  // A loop started from a time-critical timer pass would inherit its real-time priority: it
  // waits on peers and must never starve the rest of the system.
  sync::ApplyThreadPriority(sync::CurrentOsThreadId(), THREAD_PRIORITY_NORMAL);
  t_loop = this;
  while (Round(net::kNoTimeLimit)) {
  }
  t_loop = nullptr;
}

bool EventLoop::Round(net::Timeout cap) {
  // After a run of direct waits the other descriptors are looked at without waiting, so that
  // one busy device never keeps them waiting for long.
  const bool direct = TryDirectWait();
  // Direct waits 1 to 15 in a row end the round here; the 16th goes on to look at all descriptors
  // with a wait of zero.
  if (direct && ++m_directRun % 16 != 0) {
    RunTimers();
    return true;
  }
  if (!direct) m_directRun = 0;
  net::Timeout wait = direct ? net::Timeout::zero() : UntilNextTimer();
  if (cap != net::kNoTimeLimit && (wait == net::kNoTimeLimit || wait > cap)) wait = cap;
  int error = 0;
  const int count = m_set.Wait(m_ready, wait, error);
  if (count < 0) return false;
  bool woken = false;
  for (int i = 0; i < count; ++i) {
    const net::Readiness& event = m_ready[static_cast<std::size_t>(i)];
    if (event.key == kWakeKey) {
      woken = true;
      continue;
    }
    const auto fd = static_cast<std::uint32_t>(event.key);
    // Drops a readiness whose watch ended since the wait, for instance through a handler called
    // earlier in this loop.
    if (fd >= m_handlers.size() || KeyOf(static_cast<int>(fd)) != event.key) continue;
    IoHandler* handler = m_handlers[fd].handler;
    if (handler != nullptr) handler->OnReady(event.readable, event.writable);
  }
  if (woken) {
    // Cleared before the queue is taken: work posted after this sets the event again and at worst
    // costs an empty round, while clearing afterwards could lose its wake.
    m_wakeAsked.store(false);
    m_wake.Reset();
    {
      std::lock_guard lock(m_mutex);
      if (m_stopping) return false;
    }
    RunPosted();
  }
  RunTimers();
  return true;
}

bool EventLoop::TryDirectWait() {
  // An offer serves one round only; the client makes it again with its next request.
  IoHandler* handler = std::exchange(m_direct, nullptr);
  if (handler == nullptr || m_busy != 1 || m_wakeAsked.load()) return false;
  // Never past a timer that is due.
  const net::Timeout untilTimer = UntilNextTimer();
  // With a timer due in 15 ms the 20 ms wait is refused, with one due in 200 ms it is allowed.
  if (untilTimer != net::kNoTimeLimit && untilTimer < net::Timeout(kDirectWaitMs)) return false;
  return handler->WaitDirect(kDirectWaitMs);
}

LoopTimer::LoopTimer(EventLoop& loop, std::function<void()> onExpiry) : m_loop(loop), m_onExpiry(std::move(onExpiry)) {}

void LoopTimer::Arm(DWORD ms) {
  m_due = m_loop.NowMs() + ms;
  if (Armed()) {
    // The new due time may be earlier or later than the old; only the sift in the right direction
    // moves the timer.
    m_loop.HeapUp(m_index);
    m_loop.HeapDown(m_index);
    return;
  }
  m_loop.m_timers.push_back(this);
  m_index = m_loop.m_timers.size() - 1;
  m_loop.HeapUp(m_index);
}

void LoopTimer::Cancel() {
  if (Armed()) m_loop.HeapRemove(m_index);
}

}  // namespace nx::kit
