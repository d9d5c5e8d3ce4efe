// A plug-in host's tag tree as the project's branches: the OPC DX host's and the data logger
// host's trees count while the host runs its plug-in.
#pragma once

#include <functional>

#include "server/project/project_hosts.h"

namespace nx::plugins {
class PlugInTagTree;
}

namespace nx::app {

class PlugInBranches final : public project::BranchHost {
 public:
  // `tree` answers the host's running tree, or null.
  explicit PlugInBranches(std::function<plugins::PlugInTagTree*()> tree) : m_tree(std::move(tree)) {}

  bool HasBranches() override { return m_tree() != nullptr; }
  void GetBranches(const WCHAR* path, CStringArray& names) override;
  CTagTable* GetLeaves(const WCHAR* path) override;
  bool IsValidBranch(const WCHAR* path) override;
  CTag* FindTag(const WCHAR* itemId) override;

 private:
  std::function<plugins::PlugInTagTree*()> m_tree;
};

}  // namespace nx::app
