// The data sources in use: one subscription manager per data source name, found without
// regard to case, in the order they were created.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "plugins/tablogger/runtime/subscription_manager.h"

namespace nx::tablogger {

class CDataSourceTable {
 public:
  // The manager of that name; a new one with `tick` as its service period when none exists
  // yet (an existing one keeps the tick it was made with).
  std::shared_ptr<CSubscriptionManager> GetDataSource(const std::u16string& name, std::chrono::milliseconds tick);
  // Shuts every manager down in table order and empties the table.
  void Shutdown();
  size_t GetCount() const { return m_managers.size(); }

 private:
  std::vector<std::shared_ptr<CSubscriptionManager>> m_managers;
};

}  // namespace nx::tablogger
