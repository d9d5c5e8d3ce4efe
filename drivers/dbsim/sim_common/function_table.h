// The simulator's driver-wide table of value function items (created by drv_Start, deleted
// by drv_Stop), sorted and found by key without regard to case, with the thread that steps
// the items.
//
// Items are stepped by 10 ms for every 10 ms of the tick (GetTickCount) since the last step,
// so values follow the tick whether it is the real one or a simulated one. The update thread
// catches up every 10 ms; a read catches up first as well, so it always sees every step
// that is due. A tick that jumps by more than a minute (a suspended machine) makes the items
// skip the rest; one up to a minute behind the last step is a stale reading and steps nothing.
//
// The table lock guards the items: creating, stepping, reading and deleting them.
#pragma once

#include <condition_variable>

#include "common/tables/table.h"
#include "drivers/dbsim/sim_common/functions.h"
#include "drivers/dbsim/sim_common/runtime_random.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

class CVariantValue;

namespace nx::dbsim {

class CSimFunctionTable final : public CTable {
 public:
  static constexpr DWORD kStepMs = 10;
  static constexpr DWORD kMaxCatchUpMs = 60000;

  // Starts the update thread; the steps count from the tick of now.
  CSimFunctionTable();
  // Stops the update thread and deletes what items remain.
  ~CSimFunctionTable() override;

  // Items are made by GetItem only.
  CTableObj* CreateRecord() override { return nullptr; }

  // The item of that key with one more reference, or a new one made from the function's
  // parameters with one reference; null for parameters of no function.
  CSimFunction* GetItem(const WCHAR* key, const SimFunctionParams& params);
  // One reference less; the last one removes and deletes the item.
  void ReleaseItem(CSimFunction* item);
  // The item's current value, after every step that is due.
  bool ReadValue(CSimFunction* item, CVariantValue& value);
  // Steps every item, in key order, once for each whole 10 ms of the tick since the last step.
  // Callers read `now` while they hold the table lock.
  void CatchUp(DWORD now);

 private:
  void Run();

  CRuntimeRandom m_random;
  DWORD m_lastStep;
  nx::sync::OrderedMutex m_stopLock{nx::sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_stopChanged;
  bool m_stop = false;
  nx::sync::OwnedThread m_thread;  // last: it stops before the rest goes
};

}  // namespace nx::dbsim
