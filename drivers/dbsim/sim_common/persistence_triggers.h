// When a channel of a simulation driver loads and saves its item state, as its channel
// property says: at creation (enabled, and not a channel the new-channel wizard made in this
// run) with messages; at a tick after the settings changed (enabled) quietly; at deletion
// (enabled) a save. A channel without the property never touches a file.
#pragma once

#include "drivers/dbsim/sim_common/channel_prop.h"
#include "platform/mfc/cstring.h"

namespace nx::dbsim {

// A channel's devices as a data file sees them.
class ItemStateStore {
 public:
  virtual ~ItemStateStore() = default;
  virtual void Load(const CString& path, bool report) = 0;
  virtual void Save(const CString& path) = 0;
};

class CItemPersistenceTriggers {
 public:
  CItemPersistenceTriggers(CItemPersistenceProp* prop, ItemStateStore& store) : m_prop(prop), m_store(store) {}

  void OnChannelCreated();
  // Loads once after each change of the settings while persistence is enabled; a change
  // made while it is disabled waits until it is enabled again.
  void OnTick();
  // Never throws: it runs while the channel object is destroyed.
  void OnChannelDeleted() noexcept;

 private:
  CItemPersistenceProp* const m_prop;
  ItemStateStore& m_store;
};

}  // namespace nx::dbsim
