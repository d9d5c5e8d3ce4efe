// One trigger of a running log group: decides on each service tick whether the group is
// active and whether it should log changed data or a snapshot of every item. Its state is
// guarded by its own lock, since a disable from a server thread resets it while the
// service thread evaluates it.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/runtime/log_item.h"

namespace nx::tablogger {

class CLogTrigger {
 public:
  // The configuration must outlive the trigger (the log group's copy does).
  explicit CLogTrigger(const CConfigTrigger& configuration);

  const CConfigTrigger& GetConfiguration() const { return m_configuration; }

  // Adds the expression items to the server (50265 for each one refused) or removes them.
  void ReferenceItems(ILoggerHostCallback& host);
  void ReleaseItems(ILoggerHostCallback& host);

  // Whether the trigger is active after this evaluation, with its two requests.
  bool Evaluate(bool& changeRequest, bool& snapshotRequest);
  void Reset();
  bool IsActive() const;

 private:
  struct Expression {
    const CConfigExpression* configuration;
    std::unique_ptr<CLogItem> start;
    std::unique_ptr<CLogItem> stop;
  };
  bool WindowHolds() const;

  const CConfigTrigger& m_configuration;
  const bool m_hasWindow;
  std::vector<Expression> m_expressions;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kLoggerItem};
  DWORD m_stopwatchStart;
  bool m_active = false;
};

}  // namespace nx::tablogger
