/*
 * Maps each device record to one shared access object and counts the tags that use it. AddTag
 * joins or creates an entry, QueueRequest looks one up to hand over a read or write, and RemoveTag
 * gives a reference back and erases the entry at zero. The map is touched under m_lock alone.
 * Making, draining and releasing objects happens after the lock is let go, on shared pointers that
 * keep an object alive although its entry may be gone by then.
 */
#include "drivers/dbsim/odbc_common/access_manager.h"

#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbc_common/result_set_access.h"
#include "drivers/dbsim/odbc_common/stored_proc_access.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::odbc_common {
namespace {

std::shared_ptr<CDeviceAccess> MakeAccess(CDevice* device) {
  auto* deviceProp = dynamic_cast<COdbcDeviceProp*>(device->GetCustomProp());
  // A device's record lies in its channel's.
  auto* channel = static_cast<CChannel*>(device->GetParent());
  // A device without a channel, or with settings of another kind on either level, ends in null
  // through these casts, and AddTag then returns null.
  auto* channelProp = channel != nullptr ? dynamic_cast<COdbcChannelProp*>(channel->GetCustomProp()) : nullptr;
  if (deviceProp == nullptr || channelProp == nullptr) return nullptr;
  std::shared_ptr<CDeviceAccess> access;
  switch (deviceProp->GetAccessMethod()) {
    case kFixedTable:
      access = std::make_shared<CFixedTableAccess>(device, deviceProp, channel, channelProp);
      break;
    case kDynamicTable:
      access = std::make_shared<CDynamicTableAccess>(device, deviceProp, channel, channelProp);
      break;
    case kQuery:
      access = std::make_shared<CQueryAccess>(device, deviceProp, channel, channelProp);
      break;
    case kStoredProcedure:
      access = std::make_shared<CStoredProcAccess>(device, deviceProp, channel, channelProp);
      break;
    default:
      return nullptr;
  }
  // An object whose Start fails is dropped here, so the registry does not come to hold it.
  return access->Start() ? access : nullptr;
}

}  // namespace

CAccessManager& AccessManager() {
  static CAccessManager manager;
  return manager;
}

std::shared_ptr<CDeviceAccess> CAccessManager::Find(const CTableObj* device) {
  std::lock_guard lock(m_lock);
  const auto found = m_devices.find(device);
  return found == m_devices.end() ? nullptr : found->second.access;
}

CAccessTag* CAccessManager::AddTag(CScanTag* record) {
  if (record == nullptr || record->device == nullptr || record->tag == nullptr) return nullptr;
  // A device's object is made outside the registry's lock: making it reads the device's
  // custom properties, whose lock comes before this one. One made meanwhile by another tag of
  // the device wins; the spare goes after the lock is let go.
  std::shared_ptr<CDeviceAccess> made;
  // Takes at most two rounds. The first finds an object or leaves with `made` still empty and
  // builds one; the second has something to put into the entry, whatever other threads did
  // meanwhile.
  for (;;) {
    std::shared_ptr<CDeviceAccess> spare;
    {
      std::lock_guard lock(m_lock);
      Entry& entry = m_devices[record->device];
      if (entry.access == nullptr) entry.access = std::move(made);
      // `made` is already empty if the entry took it. Otherwise another thread's object was there
      // first, and this moves the surplus one out.
      spare = std::move(made);
      if (entry.access != nullptr) {
        ++entry.references;
        return entry.access->AddTag(record->tag->GetAddress());
      }
      // The lookup above inserted an empty entry. It must not stay, because ReleaseChannel uses
      // entry.access without a null test.
      m_devices.erase(record->device);
    }
    made = m_factory != nullptr ? m_factory(record->device) : MakeAccess(record->device);
    if (made == nullptr) return nullptr;
  }
}

void CAccessManager::RemoveTag(CScanTag* record) {
  // AddTag only returns the access tag, so the caller must have stored it in the record for this
  // to find it. The field is not cleared here.
  CAccessTag* tag = TagFields<OdbcTagFields>(*record).accessTag;
  if (tag == nullptr) return;
  std::shared_ptr<CDeviceAccess> access;
  {
    std::lock_guard lock(m_lock);
    const auto found = m_devices.find(record->device);
    // After RemoveDevice the entry is gone together with its count, and the tag pointer is left
    // untouched.
    if (found == m_devices.end()) return;
    access = found->second.access;
    if (--found->second.references == 0) m_devices.erase(found);
  }
  // Outside the registry's lock: dropping the access tag may wait for a pass to end, and
  // the object's last reference, going here, joins its worker.
  access->RemoveTag(tag);
}

bool CAccessManager::QueueRequest(CScanTag* record) {
  if (TagFields<OdbcTagFields>(*record).accessTag == nullptr) return false;
  // The copied pointer keeps the object alive during Queue even if the device's last tag is
  // removed at the same moment.
  const std::shared_ptr<CDeviceAccess> access = Find(record->device);
  return access != nullptr && access->Queue(record);
}

void CAccessManager::ReleaseChannel(CChannel* channel) {
  std::vector<std::shared_ptr<CDeviceAccess>> accesses;
  {
    std::lock_guard lock(m_lock);
    for (const auto& [device, entry] : m_devices) {
      CChannel* owner = entry.access->Channel();
      // With a null channel, only objects that have no channel themselves match.
      if (owner == channel ||
          (owner != nullptr && channel != nullptr && CString(owner->GetName()).CompareNoCase(channel->GetName()) == 0))
        accesses.push_back(entry.access);
    }
  }
  for (const auto& access : accesses) access->Drain();
}

void CAccessManager::RemoveDevice(const CTableObj* device) {
  std::shared_ptr<CDeviceAccess> removed;
  {
    std::lock_guard lock(m_lock);
    const auto found = m_devices.find(device);
    if (found == m_devices.end()) return;
    // Moved out so that, if this was the last reference, the object is destroyed after the lock's
    // scope ends.
    removed = std::move(found->second.access);
    m_devices.erase(found);
  }
}

}  // namespace nx::odbc_common
