#include "tools/opctarvel/core/auto_build.h"

#include <string_view>
#include <utility>

namespace nx::opctarvel {
namespace {

// The update rate of the groups made: the OPC interfaces give no tag's own scan rate (the
// item property "Server Scan Rate" is the server's fastest rate), so the groups ask for the
// rate a tag of a device is most often scanned at.
constexpr DWORD kAutoBuildRate = 100;

// The branch below every device in which the server lists its address hints (examples of
// addresses for the user, no item IDs).
constexpr std::u16string_view kHintsBranch = u"_Hints";

// Branches below branches: a server's address space is a few levels deep, and a deeper one
// is not walked further.
constexpr int kDeepestBranch = 32;

std::u16string Joined(const std::u16string& branch, const std::u16string& name) {
  return branch.empty() ? name : branch + u"." + name;
}

class Builder {
 public:
  explicit Builder(ServerConnection& connection) : m_connection(connection) {}

  void Build() { Walk(u"", 0); }

  AutoBuildReport& Report() { return m_report; }

 private:
  bool Check(HRESULT result, const std::u16string& where) {
    if (SUCCEEDED(result)) return true;
    m_report.error = result;
    m_report.failedAt = where;
    return false;
  }

  // The branch's group, then its branches' groups, each in the server's order; false once
  // the build has stopped.
  bool Walk(const std::u16string& branch, int depth) {
    std::vector<std::u16string> itemIds;
    if (!Check(m_connection.LeafItemIds(branch, itemIds), branch)) return false;
    if (!itemIds.empty() && !AddGroup(branch, itemIds)) return false;
    if (depth == kDeepestBranch) return true;
    std::vector<std::u16string> branches;
    if (!Check(m_connection.Branches(branch, branches), branch)) return false;
    for (const std::u16string& name : branches) {
      const std::u16string below = Joined(branch, name);
      if (name == kHintsBranch) {
        std::vector<std::u16string> hints;
        if (SUCCEEDED(m_connection.Leaves(below, hints))) m_report.skipped += static_cast<int>(hints.size());
        continue;
      }
      if (!Walk(below, depth + 1)) return false;
    }
    return true;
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

bool IsInternalGroupName(std::u16string_view name) { return name.starts_with(u'_') || name.find(u"._") != name.npos; }

}  // namespace

AutoBuildReport AutoBuild(ServerConnection& connection) {
  Builder builder(connection);
  builder.Build();
  return builder.Report();
}

ClientGroup* FirstDeviceGroup(const ServerConnection& connection) {
  for (const auto& group : connection.Groups()) {
    if (!IsInternalGroupName(group->Settings().name)) return group.get();
  }
  return connection.Groups().empty() ? nullptr : connection.Groups().front().get();
}

}  // namespace nx::opctarvel
