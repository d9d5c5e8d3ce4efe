// The handles the driver gives the server for its groups and items. A callback may come after
// its group or item is gone, so a handle is never an address: it is a 32-bit number taken
// from a counter (never 0, reused only after 2^32 objects), looked up under the table's lock
// to a shared owner of the object, or to nothing once the object is gone.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/opc/opc_types.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::opclink {

class LiveObject : public std::enable_shared_from_this<LiveObject> {
 public:
  virtual ~LiveObject() = default;
};

class LiveObjects {
 public:
  OPCHANDLE Add(const std::shared_ptr<LiveObject>& object);
  void Remove(OPCHANDLE handle);

  // The object of the handle while it lives; null otherwise or when it has another type.
  template <class T>
  std::shared_ptr<T> Find(OPCHANDLE handle) {
    return std::dynamic_pointer_cast<T>(Lookup(handle));
  }

  std::size_t Count();

 private:
  std::shared_ptr<LiveObject> Lookup(OPCHANDLE handle);

  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverLeaf};
  OPCHANDLE m_next = 0;
  std::unordered_map<OPCHANDLE, std::weak_ptr<LiveObject>> m_objects;
};

// The driver's one table.
LiveObjects& TheLiveObjects();

}  // namespace nx::opclink
