// The auto-build of a server's groups: the server's address space listed flat through its
// browse interface, and for every branch that holds tags (a device, a tag group, the system
// and internal tags of the server, a channel or a device) one group, each tag an active item
// of it. The server's address hints are left out.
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
  std::u16string failedAt;  // the group it failed at (empty: the browse)
  int groups = 0;
  int items = 0;
  int skipped = 0;  // the server's address hints, which are no items
  std::vector<RefusedItem> refused;
};

AutoBuildReport AutoBuild(ServerConnection& connection);

}  // namespace nx::opctarvel
