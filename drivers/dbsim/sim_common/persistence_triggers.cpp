#include "drivers/dbsim/sim_common/persistence_triggers.h"

namespace nx::dbsim {

void CItemPersistenceTriggers::OnChannelCreated() {
  if (m_prop == nullptr || !m_prop->IsEnabled() || m_prop->IsNewChannel()) return;
  m_store.Load(m_prop->GetDataFile(), true);
}

void CItemPersistenceTriggers::OnTick() {
  if (m_prop == nullptr || !m_prop->IsEnabled() || !m_prop->IsReloadPending()) return;
  m_store.Load(m_prop->GetDataFile(), false);
  m_prop->SetReloadPending(false);
}

void CItemPersistenceTriggers::OnChannelDeleted() noexcept {
  if (m_prop == nullptr) return;
  try {
    if (m_prop->IsEnabled()) m_store.Save(m_prop->GetDataFile());
  } catch (...) {
    // Out of memory while the file's bytes were built: the values are lost, the channel
    // still goes.
  }
}

}  // namespace nx::dbsim
