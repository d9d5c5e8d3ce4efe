// The items that the runtime has published in the server's namespace through the runtime
// callback, by "group.item" name. Items registered since the last load are "in use"; a
// prune withdraws the others, and the groups they leave behind (other than the runtime's
// own group) are deleted too.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "common/contract/plugin_host_callbacks.h"
#include "common/values/datatype.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CTag;

namespace nx::tablogger {

// What receives the client writes of a runtime item; the writer of a name is the one that
// added it last, and a writer that is gone receives nothing.
class InternalTagWriter {
 public:
  virtual void OnInternalTagWrite(CTag* tag, const VARIANT& value, DWORD transaction) = 0;

 protected:
  ~InternalTagWriter() = default;
};

class RuntimeNamespace final : private IPlugInTagWriteHandler {
 public:
  RuntimeNamespace(ILoggerHostCallback* callback, std::u16string ownGroup);

  // The item's handle, registered with the host when the name is not yet known (a refused
  // item leaves a null handle); marks it in use. A writable item's client writes go to
  // `writer`. Null without a host callback.
  CTag* AddItem(const std::u16string& group, const std::u16string& item, DATATYPE type, bool writable,
                std::weak_ptr<InternalTagWriter> writer = {});
  // Starts a new load: no item is in use.
  void ClearInUse();
  // Withdraws every item not in use, then the groups those items leave (other than the
  // runtime's own group).
  void Prune();
  // Prunes, then withdraws every item left.
  void RemoveAll();
  // The lock around the namespace steps; re-entrant, so that a load may hold it while the
  // log groups register their items.
  nx::sync::OrderedRecursiveMutex& Lock() { return m_lock; }

 private:
  struct Entry {
    std::u16string group;
    CTag* tag = nullptr;
    std::weak_ptr<InternalTagWriter> writer;
  };
  // The host's call for a client write: handed to the item's writer, without the lock.
  int WriteTag(CTag* tag, const VARIANT& value, DWORD transaction) override;

  ILoggerHostCallback* m_callback;
  std::u16string m_ownGroup;
  nx::sync::OrderedRecursiveMutex m_lock{nx::sync::LockLevel::kLoggerNamespace};
  std::map<std::u16string, Entry> m_items;
  std::map<std::u16string, CTag*> m_inUse;
};

}  // namespace nx::tablogger
