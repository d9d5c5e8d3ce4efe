// An event: signalled by Set, cleared by Reset. A manual-reset event stays signalled for every
// waiter until Reset; an auto-reset event releases one waiter and clears itself.
#pragma once

#include "platform/sync/waitable.h"

namespace nx::sync {

class Event final : public WaitableObject {
 public:
  enum class Kind { ManualReset, AutoReset };

  Event(Kind kind, bool initiallySet);

  void Set();
  void Reset();

  bool IsSignalledFor(DWORD threadId) const override;
  void Acquire(DWORD threadId) override;

 private:
  const Kind m_kind;
  bool m_set;
};

}  // namespace nx::sync
