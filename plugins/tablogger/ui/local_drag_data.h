// The plug-in's local drag data: the nodes of the item browser being dragged, as the
// clipboard format "NexhostTabloggerLocalData" in global memory. The block holds the nodes'
// keys (browse_node.h), each a value of pointer width in the machine's byte order, ended by a
// zero key. It means something only inside the process that made it: a drop target resolves
// the keys through the browser's node registry and never takes a key for an address.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/com/hglobal.h"
#include "plugins/tablogger/ui/browse_node.h"

namespace nx::tablogger {

// The block for the keys (a zero key among them ends the list there).
std::vector<BYTE> WriteLocalDragData(std::span<const BrowseNodeKey> keys);
// The keys of a block, up to its zero key. Nothing when the block ends before a zero key or
// has a part of a key before it.
std::optional<std::vector<BrowseNodeKey>> ReadLocalDragData(std::span<const BYTE> block);

// The block as global memory for a data source (which takes it over); null when memory runs
// out.
HGLOBAL MakeLocalDragData(std::span<const BrowseNodeKey> keys);
// The keys of a global memory block as ReadLocalDragData reads them; nothing for an unknown
// handle.
std::optional<std::vector<BrowseNodeKey>> ReadLocalDragData(HGLOBAL memory);

// The registry's nodes of the keys, in their order; keys of no node are left out.
std::vector<CBrowseNode*> ResolveDraggedNodes(const CBrowseNodeRegistry& registry, std::span<const BrowseNodeKey> keys);

}  // namespace nx::tablogger
