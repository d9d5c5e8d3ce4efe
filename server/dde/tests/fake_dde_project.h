// A project for the DDE server's tests: aliases, item IDs with values that a "device"
// delivers from the test's thread, writes that complete, fail or never complete, and a record
// of the events the project would log.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "server/dde/dde_project.h"
#include "server/model/tags/value.h"

namespace nx::dde::testing {

struct LoggedItem {
  CString itemId;
  bool poke;
};

class FakeDdeProject final : public IDdeProject {
 public:
  enum class WriteOutcome { kSucceeds, kFails, kNeverCompletes, kRefused };

  bool IsAliasDefined(const CString& name) override;
  bool ValidateItem(const CString& itemId, bool log, bool poke) override;
  bool ResolveItem(CDdeItem& item, const CString& itemId) override;
  bool ReleaseItem(CDdeItem& item) override;
  bool RefreshItem(CDdeItem& item) override;
  bool WriteItem(CDdeItem& item, const VARIANT& value, int option) override;
  bool ActivateItem(CDdeItem& item, bool active) override;
  void RegisterSettings(CDdeSettings& settings) override;
  std::vector<CString> AliasNames() override;
  void DdeClientsReleased() override;

  // An item ID that resolves; its device answers at once with `value` unless it is silent.
  void AddItemId(const CString& itemId, std::optional<double> value);
  void AddTextItemId(const CString& itemId, const CString& text);
  void AddAlias(const CString& name);
  // A new value of the item ID's tag, delivered to every item bound to it.
  void Deliver(const CString& itemId, const CValue& value);
  void Invalidate(const CString& itemId);

  CDdeSettings* settings = nullptr;
  WriteOutcome writeOutcome = WriteOutcome::kSucceeds;
  // When set, the writes that have not completed complete with this result as the next write
  // starts: a device that answers an abandoned write late.
  std::optional<int> lateResult;

  std::vector<CString> UnknownAliases() const;
  std::vector<LoggedItem> LoggedItems() const;
  std::vector<CValue> Written() const;
  std::size_t BoundCount() const;
  std::size_t ActiveCount() const;
  int ReleasedCount() const;

 private:
  void DeliverLocked(CDdeItem& item, const CValue& value) const;

  mutable std::mutex m_lock;
  std::set<CString> m_aliases;
  std::map<CString, std::optional<CValue>> m_values;
  std::multimap<CString, CDdeItem*> m_bound;
  std::set<CDdeItem*> m_active;
  std::vector<CString> m_unknownAliases;
  std::vector<LoggedItem> m_loggedItems;
  std::vector<CValue> m_written;
  std::vector<std::pair<CDdeItem*, DWORD>> m_uncompleted;
  int m_released = 0;
};

}  // namespace nx::dde::testing
