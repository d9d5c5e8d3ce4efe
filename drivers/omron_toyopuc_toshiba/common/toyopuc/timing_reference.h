// The channel's timing reference (statistics.h): the first block or array read taken while there
// is none. The channel's read time is measured between two of its completions; it is dropped
// when its block is no longer scanned or gone (looked up by its keys whenever another request is
// taken), or when its array tag is freed, which the framework tells the module (drv_ReleaseTag)
// and the module tells every channel through one registry (ReleasedTags). A record freed is
// never looked at again.
//
// Threads: a channel's reference is used under the driver's channel table; the registry takes a
// leaf lock of its own, for the framework tells it of freed records under its scan tag table.
#pragma once

#include <map>

#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CChannelContext;
class CScanTag;

namespace nx::toyopuc {

// The array records that are some channel's timing reference, and whether the framework has
// freed them since.
class ReleasedTags {
 public:
  void Watch(const CScanTag* record);
  void Unwatch(const CScanTag* record);
  // From drv_ReleaseTag: the record is about to be freed.
  void Released(const CScanTag* record);
  bool WasReleased(const CScanTag* record) const;

 private:
  mutable sync::OrderedMutex m_lock{sync::LockLevel::kDriverLeaf};
  std::map<const CScanTag*, bool> m_watched;  // released
};

// The module's one registry.
ReleasedTags& TimingReferenceTags();

class TimingReference {
 public:
  explicit TimingReference(CChannelContext* context) : m_context(context) {}
  ~TimingReference();
  TimingReference(const TimingReference&) = delete;
  TimingReference& operator=(const TimingReference&) = delete;

  // A request of the framework was taken: the reference is dropped when it is no longer scanned
  // or gone, and a read of a block or an array becomes it when there is none.
  void OnRequestTaken(CScanTag& record);

  struct Completion {
    bool reference = false;  // the read was the reference's
    bool marked = false;     // and the reference had completed before
  };
  // A read of `record` completed.
  Completion OnReadCompleted(const CScanTag& record);

 private:
  // Whether the reference's block is still there with this record, and scanned.
  bool BlockScanned() const;
  void Drop();

  CChannelContext* const m_context;
  const CScanTag* m_record = nullptr;
  bool m_block = false;
  DWORD m_key1 = 0;
  DWORD m_key2 = 0;
  bool m_mark = false;
};

}  // namespace nx::toyopuc
