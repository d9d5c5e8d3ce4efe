#include "server/opc/item_io/write_target.h"

#include <chrono>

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

HRESULT WriteTarget::Write(const VARIANT& value, LCID clientLocale) {
  const HRESULT handed = WriteConverted(*this, m_canonicalType, value, ServerHandle(), clientLocale);
  if (FAILED(handed)) return handed;
  std::unique_lock lock(m_lock);
  // A write is not timed out here: the driver completes it, or the server stops.
  while (!m_completed.wait_for(lock, kPollStep, [this] { return m_done; })) {
    if (!ServerRunning()) return E_FAIL;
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
