#include "server/runtime/app/plugin_branches.h"

#include "server/runtime/plugin_hosts/plugin_tag_tree.h"

namespace nx::app {

void PlugInBranches::GetBranches(const WCHAR* path, CStringArray& names) {
  if (plugins::PlugInTagTree* tree = m_tree()) tree->GetBranches(path, names);
}

CTagTable* PlugInBranches::GetLeaves(const WCHAR* path) {
  plugins::PlugInTagTree* tree = m_tree();
  return tree != nullptr ? tree->GetTagTable(path) : nullptr;
}

bool PlugInBranches::IsValidBranch(const WCHAR* path) {
  plugins::PlugInTagTree* tree = m_tree();
  return tree != nullptr && tree->FindGroup(path) != nullptr;
}

CTag* PlugInBranches::FindTag(const WCHAR* itemId) {
  plugins::PlugInTagTree* tree = m_tree();
  return tree != nullptr ? tree->FindTag(itemId) : nullptr;
}

}  // namespace nx::app
