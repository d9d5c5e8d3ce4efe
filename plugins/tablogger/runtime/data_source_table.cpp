/*
 * Finds managers by a linear, case-blind search and makes one only on a miss.
 */
#include "plugins/tablogger/runtime/data_source_table.h"

#include "platform/text/compare.h"

namespace nx::tablogger {

std::shared_ptr<CSubscriptionManager> CDataSourceTable::GetDataSource(const std::u16string& name,
                                                                      std::chrono::milliseconds tick) {
  for (const auto& manager : m_managers) {
    if (nx::text::CompareNoCase(manager->GetName(), name) == 0) return manager;
  }
  return m_managers.emplace_back(std::make_shared<CSubscriptionManager>(name, tick));
}

void CDataSourceTable::Shutdown() {
  // The table still holds each manager during its shutdown; clearing then drops only the table's
  // own references.
  for (const auto& manager : m_managers) manager->Shutdown();
  m_managers.clear();
}

}  // namespace nx::tablogger
