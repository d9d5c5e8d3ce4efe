// The auto-build of a server's groups: the server's address space walked branch by branch
// through its browse interface, in the server's order (a branch's own leaves, then its
// branches), and for every branch that holds tags (a device, a tag group, the system and
// internal tags of the server, a channel or a device) one group, each tag an active item of
// it. Every leaf's item ID is the server's own (GetItemID): the leaves of a group that is no
// part of item paths (a device's model tags) are named without that group. The server's
// address hints are left out.
#pragma once

#include <string>
#include <vector>

#include "tools/opctarvel/core/server_connection.h"

namespace nx::opctarvel {

struct RefusedItem {
  std::u16string itemId;
  HRESULT error = S_OK;
};

struct AutoBuildReport {
  HRESULT error = S_OK;     // a failed browse or a refused group; the build stops there
  std::u16string failedAt;  // the branch or group it failed at (empty: the root's browse)
  int groups = 0;
  int items = 0;
  int skipped = 0;  // the server's address hints, which are no items
  std::vector<RefusedItem> refused;
};

AutoBuildReport AutoBuild(ServerConnection& connection);

// The group a user looks at first: the first one of a device or tag group (no part of its
// name begins with "_", as the names of the server's system and internal groups and of its
// plug-ins' own groups do), else the first group; null without groups.
ClientGroup* FirstDeviceGroup(const ServerConnection& connection);

}  // namespace nx::opctarvel
