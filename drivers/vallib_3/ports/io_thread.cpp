#include "drivers/vallib_3/ports/io_thread.h"

#include <algorithm>
#include <utility>

#include "drivers/vallib_3/ports/delivery_gauge.h"
#include "platform/sync/current_thread.h"
#include "platform/sync/thread.h"
#include "platform/sync/tick_wait.h"

namespace {

constexpr DWORD kJoinStepMs = 10;

bool IsCallingThread(const nx::sync::ThreadObject& thread) { return thread.Id() == GetCurrentThreadId(); }

}  // namespace

bool CIoThread::Run::StopRequested() const {
  std::lock_guard lock(m_mutex);
  return m_stop;
}

bool CIoThread::Run::Sleep(std::chrono::milliseconds duration) {
  std::unique_lock lock(m_mutex);
  m_changed.wait_for(lock, duration, [this] { return m_stop || m_notified; });
  m_notified = false;
  return !m_stop;
}

bool CIoThread::Run::SleepOnTick(DWORD ms) {
  std::unique_lock lock(m_mutex);
  nx::sync::WaitOnTick(m_changed, lock, ms, [this] { return m_stop || m_notified; });
  m_notified = false;
  return !m_stop;
}

void CIoThread::Run::RequestStop() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
}

void CIoThread::Run::Notify() {
  {
    std::lock_guard lock(m_mutex);
    m_notified = true;
  }
  m_changed.notify_all();
}

CIoThread::CIoThread(const CDeliveryGauge* deliveries) : m_deliveries(deliveries) {}

CIoThread::~CIoThread() {
  Stop(kNoLimit);
  std::vector<std::shared_ptr<nx::sync::ThreadObject>> retired;
  {
    std::lock_guard lock(m_mutex);
    retired.swap(m_retired);
  }
  for (const auto& thread : retired) {
    if (!IsCallingThread(*thread)) thread->Join(INFINITE);
  }
}

bool CIoThread::Start(Body body) {
  Stop(kNoLimit);
  auto run = std::make_shared<Run>();
  auto thread = nx::sync::ThreadObject::Start(
      [run, body = std::move(body)]() -> DWORD {
        body(*run);
        run->m_ended = true;
        return 0;
      },
      true);
  if (thread == nullptr) return false;
  thread->SetPriority(THREAD_PRIORITY_TIME_CRITICAL);
  {
    std::lock_guard lock(m_mutex);
    m_run = run;
    m_thread = thread;
  }
  thread->Resume();
  return true;
}

bool CIoThread::Stop(std::chrono::milliseconds bound) {
  std::shared_ptr<Run> run;
  std::shared_ptr<nx::sync::ThreadObject> thread;
  {
    std::lock_guard lock(m_mutex);
    run = std::exchange(m_run, nullptr);
    thread = std::exchange(m_thread, nullptr);
  }
  if (run == nullptr) return true;
  run->RequestStop();
  if (IsCallingThread(*thread)) {
    Retire(std::move(thread));
    return false;
  }
  // A bound on a thread's end, not a protocol time: the steady clock, whatever tick is
  // installed.
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (thread->Join(kJoinStepMs)) return true;
    const bool boundPassed =
        bound >= std::chrono::milliseconds::zero() && std::chrono::steady_clock::now() - start >= bound;
    const bool stuckInDriver = m_deliveries != nullptr && m_deliveries->BusyFor(kDeliveryGrace);
    if (boundPassed || stuckInDriver) break;
  }
  Retire(std::move(thread));
  return false;
}

void CIoThread::Notify() {
  std::shared_ptr<Run> run;
  {
    std::lock_guard lock(m_mutex);
    run = m_run;
  }
  if (run != nullptr) run->Notify();
}

bool CIoThread::IsRunning() const {
  std::lock_guard lock(m_mutex);
  return m_run != nullptr && !m_run->StopRequested() && !m_run->m_ended;
}

bool CIoThread::IsCurrent() const {
  std::lock_guard lock(m_mutex);
  return m_thread != nullptr && IsCallingThread(*m_thread);
}

void CIoThread::Retire(std::shared_ptr<nx::sync::ThreadObject> thread) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_retired, [](const auto& old) { return old->Join(0); });
  m_retired.push_back(std::move(thread));
}
