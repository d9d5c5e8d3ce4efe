#include "drivers/kit/jobs/generation_job.h"

#include <atomic>
#include <mutex>
#include <new>
#include <utility>

namespace nx::kit {
namespace {

constexpr int kGrowStep = 1000;

// The driver-wide job under way, if any. Each driver module links the kit with hidden
// symbols, so this is one per driver module.
std::atomic<const void*> g_driverJob{nullptr};

}  // namespace

struct TagGenerationJob::Result {
  CTagDatabaseContainer tags{kGrowStep};
};

TagGenerationJob::TagGenerationJob(GenerationHandOver handOver, CString failureText, JobScope scope, FailedWork failed)
    : m_handOver(std::move(handOver)), m_failureText(std::move(failureText)), m_scope(scope), m_failed(failed) {}

TagGenerationJob::~TagGenerationJob() {
  // The work may still use the result; wait for it before the driver's claim goes.
  if (m_thread.Owned()) m_thread.Join(INFINITE);
  if (m_busy) Release();
}

bool TagGenerationJob::Claim(CDevice* device) {
  if (m_busy) return false;
  if (m_scope == JobScope::kDriver) {
    const void* none = nullptr;
    if (!g_driverJob.compare_exchange_strong(none, this)) return false;
  }
  m_busy = true;
  m_device = device;
  m_ready = false;
  return true;
}

void TagGenerationJob::Release() {
  m_busy = false;
  m_device = nullptr;
  m_result.reset();
  if (m_scope == JobScope::kDriver) {
    const void* self = this;
    g_driverJob.compare_exchange_strong(self, nullptr);
  }
}

void TagGenerationJob::Build(Result& result, const GenerationWork& work, const CString& failureText,
                             FailedWork failed) {
  CTagDatabaseContainer& tags = result.tags;
  try {
    if (!work(tags)) {
      tags.SetFailed(true);
      tags.Empty();
    }
  } catch (const std::bad_alloc&) {
    if (failed == FailedWork::kDropTags) tags.Empty();
    tags.SetFailed(true);
    tags.SetMessageText(failureText);
  } catch (...) {
    if (failed == FailedWork::kDropTags) tags.Empty();
    tags.SetFailed(true);
  }
}

bool TagGenerationJob::Start(CDevice* device, GenerationWork work) {
  std::lock_guard lock(m_lock);
  if (!Claim(device)) return false;
  try {
    m_result = std::make_shared<Result>();
  } catch (const std::bad_alloc&) {
    m_ready = true;  // the failure is made when it is handed over
    return true;
  }
  m_result->tags.SetDevice(device);
  const bool started = m_thread.Start([result = m_result, work = std::move(work), text = m_failureText,
                                       failed = m_failed] { Build(*result, work, text, failed); });
  if (!started) {
    m_result->tags.SetFailed(true);
    m_result->tags.SetMessageText(m_failureText);
    m_ready = true;
  }
  return true;
}

bool TagGenerationJob::Run(CDevice* device, GenerationWork work) {
  std::shared_ptr<Result> result;
  {
    std::lock_guard lock(m_lock);
    if (!Claim(device)) return false;
    try {
      m_result = std::make_shared<Result>();
    } catch (const std::bad_alloc&) {
      m_ready = true;
      return true;
    }
    m_result->tags.SetDevice(device);
    result = m_result;
  }
  Build(*result, work, m_failureText, m_failed);
  std::lock_guard lock(m_lock);
  m_ready = true;
  return true;
}

bool TagGenerationJob::Poll() {
  std::shared_ptr<Result> result;
  CDevice* device = nullptr;
  {
    std::lock_guard lock(m_lock);
    if (!m_busy) return false;
    if (m_thread.Owned()) {
      // The work has returned: its thread ends at once.
      if (!m_thread.Ended() || !m_thread.Join(kEndingBoundMs)) return false;
    } else if (!m_ready) {
      return false;  // run on another thread, not yet done
    }
    result = m_result;
    device = m_device;
  }
  try {
    if (result == nullptr) {
      // Memory ran out before the job could start: a small container for the failure.
      result = std::make_shared<Result>();
      result->tags.SetDevice(device);
      result->tags.SetFailed(true);
      result->tags.SetMessageText(m_failureText);
    }
  } catch (const std::bad_alloc&) {
    return false;  // asked again on the next tick
  }
  m_handOver(result->tags);
  std::lock_guard lock(m_lock);
  Release();
  return true;
}

bool TagGenerationJob::Busy() const {
  std::lock_guard lock(m_lock);
  return m_busy;
}

CDevice* TagGenerationJob::Device() const {
  std::lock_guard lock(m_lock);
  return m_device;
}

}  // namespace nx::kit
