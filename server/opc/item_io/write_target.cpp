/*
 * Turns a write that completes through a callback into a result the caller can wait for. Attach
 * registers the target and learns the canonical type, so it must succeed before Start converts a
 * value to that type. OnWriteComplete records the outcome under the lock that WaitUntil uses.
 */
#include "server/opc/item_io/write_target.h"

#include "server/opc/groups/write_value.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

constexpr auto kPollStep = std::chrono::milliseconds(10);

}  // namespace

WriteTarget::~WriteTarget() {
  if (m_attached) GetServerServices()->RemoveItem(this);
}

HRESULT WriteTarget::Attach(const std::u16string& itemId) {
  VARTYPE type = VT_EMPTY;
  DWORD access = kReadWrite;
  const HRESULT result = GetServerServices()->AddItem(this, itemId, type, access, 1000);
  if (FAILED(result)) return result;
  m_attached = true;
  m_canonicalType = type;
  return result;
}

HRESULT WriteTarget::Start(const VARIANT& value, LCID clientLocale) {
  return WriteConverted(*this, m_canonicalType, value, ServerHandle(), clientLocale);
}

HRESULT WriteTarget::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(m_lock);
  // The predicate is tested first, so a completion already recorded counts even after the
  // deadline. The 10 ms steps let a stopping server end the wait early.
  while (!m_completed.wait_for(lock, kPollStep, [this] { return m_done; })) {
    if (!ServerRunning() || std::chrono::steady_clock::now() >= deadline) return E_FAIL;
  }
  return m_result != 0 ? S_OK : E_FAIL;
}

void WriteTarget::OnWriteComplete(int result, DWORD transaction) {
  if (transaction != ServerHandle()) return;
  std::lock_guard lock(m_lock);
  m_done = true;
  m_result = result;
  m_completed.notify_all();
}

}  // namespace nx::opc
