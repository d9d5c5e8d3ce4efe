// The registry of device access objects: one per device that has tags, made with the class
// of the device's access method when its first tag comes and deleted with its last.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/sync/ordered_mutex.h"

class CChannel;
class CDevice;
class CScanTag;
class CTableObj;

namespace nx::odbc_common {

class CDeviceAccess;
struct CAccessTag;

class CAccessManager {
 public:
  // Makes and starts the access object of a device; null when the device has none.
  using AccessFactory = std::shared_ptr<CDeviceAccess> (*)(CDevice* device);

  // The registry of the ODBC client's access methods.
  CAccessManager() = default;
  // A registry whose access objects the factory makes.
  explicit CAccessManager(AccessFactory factory) : m_factory(factory) {}
  CAccessManager(const CAccessManager&) = delete;
  CAccessManager& operator=(const CAccessManager&) = delete;

  // The access tag of the record's address on its device's access object (both made when
  // missing); null when the device's access method has no access class or the object
  // cannot be made.
  CAccessTag* AddTag(CScanTag* record);
  // Drops the record's references (its access tag's and its access object's).
  void RemoveTag(CScanTag* record);
  // False when the record has no access tag or the queue cannot grow.
  bool QueueRequest(CScanTag* record);
  // Gives back every request queued at the devices of the channel (compared by name,
  // ignoring case).
  void ReleaseChannel(CChannel* channel);
  // Deletes the access object of the device (its record).
  void RemoveDevice(const CTableObj* device);

 private:
  struct Entry {
    std::shared_ptr<CDeviceAccess> access;
    int references = 0;
  };
  std::shared_ptr<CDeviceAccess> Find(const CTableObj* device);

  AccessFactory m_factory = nullptr;
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverTagRegistry};
  std::map<const CTableObj*, Entry> m_devices;
};

// The one registry of the module.
CAccessManager& AccessManager();

}  // namespace nx::odbc_common
