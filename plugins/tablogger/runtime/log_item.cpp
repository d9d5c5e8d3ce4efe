/*
 * Keeps the latest value, quality and times of one server item under a lock and tells an owner, if
 * there is one, how an update turned out. Reference adds the item to the host and then activates
 * it; from then on OnUpdate and OnInvalidate alter the state, and Read returns a copy taken under
 * the lock. Release undoes the two host steps in reverse order.
 */
#include "plugins/tablogger/runtime/log_item.h"

#include <utility>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/com/variant_compare.h"

namespace nx::tablogger {
namespace {

FILETIME Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return now;
}

// One FILETIME tick before now, so that an item that never changed is older than any change.
FILETIME JustBeforeNow() { return nx::win::TicksToFileTime(nx::win::FileTimeToTicks(Now()) - 1); }

}  // namespace

CLogItem::CLogItem(std::u16string itemId, VARTYPE dataType, ItemChangeListener* owner)
    : m_itemId(std::move(itemId)), m_owner(owner) {
  m_state.dataType = dataType;
  m_state.lastUpdate = JustBeforeNow();
  m_state.lastChange = m_state.lastUpdate;
}

CLogItem::~CLogItem() = default;

CLogItem::State CLogItem::Read() const {
  std::lock_guard lock(m_lock);
  return m_state;
}

bool CLogItem::Reference(ILoggerHostCallback& host, DWORD updateRateMs) {
  if (m_referenced) return true;
  VARTYPE type = VT_EMPTY;
  // Called without m_lock held, so that an update delivered during the call could still take the
  // lock.
  if (host.AddItem(this, m_itemId.c_str(), &type, updateRateMs) == FALSE) return false;
  {
    std::lock_guard lock(m_lock);
    m_state.dataType = type;
  }
  m_referenced = true;
  // A refused activation does not fail Reference: the item stays referenced but inactive, and
  // Release then skips straight to the removal.
  m_active = host.ActivateItem(this, TRUE) != FALSE;
  return true;
}

void CLogItem::Release(ILoggerHostCallback& host) {
  // Each flag stays set when the host refuses the call, so a later Release tries that step again.
  if (m_active) m_active = host.ActivateItem(this, FALSE) == FALSE;
  if (m_referenced) m_referenced = host.RemoveItem(this) == FALSE;
}

void CLogItem::OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) {
  std::lock_guard lock(m_lock);
  const WORD newQuality = quality != nullptr ? *quality : kQualityGood;
  const FILETIME time = timestamp != nullptr ? *timestamp : Now();
  bool changed = false;
  if (newQuality != m_state.quality) {
    m_state.quality = newQuality;
    changed = true;
  }
  if (nx::com::VariantsDiffer(value, m_state.value.Get())) {
    m_state.value.Assign(value);
    changed = true;
  }
  if (changed) {
    m_state.lastChange = time;
    ++m_state.changes;
    m_changed = true;
  }
  m_state.lastUpdate = time;
  if (m_owner == nullptr) return;
  // May still be set by an earlier OnInvalidate. If quality went bad there and this update repeats
  // that quality and value, nothing differs here, yet the owner still hears of the change.
  if (m_changed) {
    m_changed = false;
    m_owner->OnItemChanged(time);
  } else {
    m_owner->OnItemUnchanged();
  }
}

void CLogItem::OnInvalidate(WORD quality, const FILETIME* timestamp) {
  std::lock_guard lock(m_lock);
  const FILETIME time = timestamp != nullptr ? *timestamp : Now();
  if (quality != m_state.quality) {
    m_state.quality = quality;
    m_state.lastChange = time;
    ++m_state.changes;
    // The owner is not called from here; the flag holds the news until the next OnUpdate. The
    // value is left as it was.
    if (m_active) m_changed = true;
  }
  m_state.lastUpdate = time;
}

}  // namespace nx::tablogger
