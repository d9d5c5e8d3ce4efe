// The items that the runtime has published in the server's namespace through the runtime
// callback, by "group.item" name. Items registered since the last load are "in use"; a
// prune withdraws the others, and the groups they leave behind (other than the runtime's
// own group) are deleted too.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "common/values/datatype.h"
#include "platform/win/types.h"

class CTag;
class ILoggerHostCallback;
class IPlugInTagWriteHandler;

namespace nx::tablogger {

class RuntimeNamespace {
 public:
  RuntimeNamespace(ILoggerHostCallback* callback, std::u16string ownGroup);

  // The item's handle, registered with the host when the name is not yet known (a refused
  // item leaves a null handle); marks it in use. The write handler is given to the host
  // when the item is registered. Null without a host callback.
  CTag* AddItem(const std::u16string& group, const std::u16string& item, DATATYPE type, bool writable,
                IPlugInTagWriteHandler* writeHandler);
  // Starts a new load: no item is in use.
  void ClearInUse();
  // Withdraws every item not in use, then the groups those items leave (other than the
  // runtime's own group).
  void Prune();
  // Prunes, then withdraws every item left.
  void RemoveAll();
  // The lock around the namespace steps; re-entrant, so that a load may hold it while the
  // log groups register their items.
  std::recursive_mutex& Lock() { return m_lock; }

 private:
  struct Entry {
    std::u16string group;
    CTag* tag = nullptr;
  };

  ILoggerHostCallback* m_callback;
  std::u16string m_ownGroup;
  std::recursive_mutex m_lock;
  std::map<std::u16string, Entry> m_items;
  std::map<std::u16string, CTag*> m_inUse;
};

}  // namespace nx::tablogger
