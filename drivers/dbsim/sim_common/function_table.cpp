#include "drivers/dbsim/sim_common/function_table.h"

#include <chrono>
#include <mutex>

#include "common/tables/table_lock.h"
#include "platform/win/clock.h"

namespace nx::dbsim {
namespace {

constexpr int kGrowStep = 64;

}  // namespace

CSimFunctionTable::CSimFunctionTable() : CTable(kRecordSimFunction, false, kGrowStep), m_lastStep(GetTickCount()) {
  m_thread.Start([this] { Run(); });
}

CSimFunctionTable::~CSimFunctionTable() {
  {
    std::lock_guard lock(m_stopLock);
    m_stop = true;
  }
  m_stopChanged.notify_all();
  m_thread.Join(INFINITE);
}

CSimFunction* CSimFunctionTable::GetItem(const WCHAR* key, const SimFunctionParams& params) {
  nx::tables::TableLock lock(*this);
  if (auto* found = static_cast<CSimFunction*>(Find(key))) {
    found->AddRef();
    return found;
  }
  std::unique_ptr<CSimFunction> item = CreateSimFunction(key, params, m_random);
  if (item == nullptr || Add(item.get()) < 0) return nullptr;
  CSimFunction* added = item.release();
  added->AddRef();
  return added;
}

void CSimFunctionTable::ReleaseItem(CSimFunction* item) {
  nx::tables::TableLock lock(*this);
  item->Release();
  if (item->GetRefCount() == 0) Delete(item);
}

bool CSimFunctionTable::ReadValue(CSimFunction* item, CVariantValue& value) {
  nx::tables::TableLock lock(*this);
  CatchUp(GetTickCount());
  return item->GetValue(value);
}

void CSimFunctionTable::CatchUp(DWORD now) {
  nx::tables::TableLock lock(*this);
  // A tick a little behind the last step was read before another caller stepped the items
  // to a later one: those steps are done already.
  if (nx::win::TickElapsed(m_lastStep, now) <= kMaxCatchUpMs) return;
  const DWORD elapsed = nx::win::TickElapsed(now, m_lastStep);
  DWORD steps = elapsed / kStepMs;
  if (steps == 0) return;
  if (elapsed > kMaxCatchUpMs) {
    steps = kMaxCatchUpMs / kStepMs;
    m_lastStep = now - elapsed % kStepMs;
  } else {
    m_lastStep += steps * kStepMs;
  }
  for (DWORD step = 0; step < steps; ++step) {
    for (int i = 0; i < GetCount(); ++i) static_cast<CSimFunction*>(GetAt(i))->Elapse(kStepMs);
  }
}

void CSimFunctionTable::Run() {
  std::unique_lock lock(m_stopLock);
  // A real pace: each pass steps the items by what the tick has moved since the last step.
  while (!m_stopChanged.wait_for(lock, std::chrono::milliseconds(kStepMs), [this] { return m_stop; })) {
    lock.unlock();
    {
      // The tick is read under the lock, so that no read steps the items past it in between.
      nx::tables::TableLock tableLock(*this);
      CatchUp(GetTickCount());
    }
    lock.lock();
  }
}

}  // namespace nx::dbsim
