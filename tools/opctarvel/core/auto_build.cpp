#include "tools/opctarvel/core/auto_build.h"

#include <string_view>
#include <unordered_map>
#include <utility>

namespace nx::opctarvel {
namespace {

// The update rate of the groups made: the OPC interfaces give no tag's own scan rate (the
// item property "Server Scan Rate" is the server's fastest rate), so the groups ask for the
// rate a tag of a device is most often scanned at.
constexpr DWORD kAutoBuildRate = 100;

// The branch the server lists its address hints in (examples of addresses for the user, no
// item IDs; their names may hold dots), below every device.
constexpr std::u16string_view kHintsBranch = u"_Hints.";

bool IsHint(const std::u16string& itemId) {
  return itemId.starts_with(kHintsBranch) || itemId.find(u"." + std::u16string(kHintsBranch)) != std::u16string::npos;
}

// The branch an item ID lies in: everything before its last dot (empty at the root).
std::u16string BranchOf(const std::u16string& itemId) {
  const std::size_t dot = itemId.rfind(u'.');
  return dot == std::u16string::npos ? std::u16string() : itemId.substr(0, dot);
}

class Builder {
 public:
  explicit Builder(ServerConnection& connection) : m_connection(connection) {}

  // Lists every item ID at once and makes one group of each branch's, in the server's order.
  void Build() {
    std::vector<std::u16string> itemIds;
    if (!Check(m_connection.AllItemIds(itemIds), u"")) return;
    std::vector<std::pair<std::u16string, std::vector<std::u16string>>> branches;
    std::unordered_map<std::u16string, std::size_t> places;
    for (std::u16string& itemId : itemIds) {
      if (IsHint(itemId)) {
        ++m_report.skipped;
        continue;
      }
      std::u16string branch = BranchOf(itemId);
      const auto [place, added] = places.try_emplace(branch, branches.size());
      if (added) branches.push_back({std::move(branch), {}});
      branches[place->second].second.push_back(std::move(itemId));
    }
    for (const auto& [branch, ids] : branches) {
      if (!AddGroup(branch, ids)) return;
    }
  }

  AutoBuildReport& Report() { return m_report; }

 private:
  bool Check(HRESULT result, const std::u16string& where) {
    if (SUCCEEDED(result)) return true;
    m_report.error = result;
    m_report.failedAt = where;
    return false;
  }

  // One group for the branch's leaves; a branch whose every leaf is refused leaves no group.
  bool AddGroup(const std::u16string& branch, const std::vector<std::u16string>& itemIds) {
    GroupSettings settings;
    settings.name = branch.empty() ? std::u16string(u"Root") : branch;
    settings.updateRate = kAutoBuildRate;
    HRESULT error = S_OK;
    ClientGroup* group = m_connection.AddGroup(settings, error);
    if (!Check(group != nullptr ? S_OK : error, settings.name)) return false;
    std::vector<ItemSpec> items;
    items.reserve(itemIds.size());
    for (const std::u16string& itemId : itemIds) items.push_back({itemId, true});
    std::vector<AddedItem> added;
    const HRESULT result = group->AddItems(items, added);
    if (!Check(FAILED(result) ? result : S_OK, settings.name)) return false;
    int taken = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (SUCCEEDED(added[i].error)) {
        ++taken;
      } else {
        m_report.refused.push_back({items[i].itemId, added[i].error});
      }
    }
    if (taken == 0) {
      m_connection.RemoveGroup(group);
      return true;
    }
    ++m_report.groups;
    m_report.items += taken;
    return true;
  }

  ServerConnection& m_connection;
  AutoBuildReport m_report;
};

}  // namespace

AutoBuildReport AutoBuild(ServerConnection& connection) {
  Builder builder(connection);
  builder.Build();
  return builder.Report();
}

}  // namespace nx::opctarvel
