/*
 * Turns browser node keys into a flat byte block and back, first in plain vectors and then in
 * movable global memory for a drag. The writer ends the list with a zero key, and the reader
 * relies on that key rather than on the block's size. ResolveDraggedNodes is the last step after a
 * read.
 */
#include "plugins/tablogger/ui/local_drag_data.h"

#include <cstring>

namespace nx::tablogger {

std::vector<BYTE> WriteLocalDragData(std::span<const BrowseNodeKey> keys) {
  std::vector<BYTE> block;
  const auto append = [&block](BrowseNodeKey key) {
    BYTE bytes[sizeof(BrowseNodeKey)];
    std::memcpy(bytes, &key, sizeof(key));
    block.insert(block.end(), bytes, bytes + sizeof(bytes));
  };
  for (const BrowseNodeKey key : keys) {
    if (key == 0) break;
    append(key);
  }
  // Written even when there are no keys, so the block, and with it the GlobalAlloc size, is never
  // zero.
  append(0);
  return block;
}

std::optional<std::vector<BrowseNodeKey>> ReadLocalDragData(std::span<const BYTE> block) {
  std::vector<BrowseNodeKey> keys;
  // The subtraction cannot wrap, because the offset advances only past a whole key that fitted.
  // With 8-byte keys, a 20-byte block without a zero key gives two keys, then 4 bytes remain and
  // the result is nothing.
  for (size_t at = 0; block.size() - at >= sizeof(BrowseNodeKey); at += sizeof(BrowseNodeKey)) {
    BrowseNodeKey key = 0;
    std::memcpy(&key, block.data() + at, sizeof(key));
    if (key == 0) return keys;
    keys.push_back(key);
  }
  return std::nullopt;
}

HGLOBAL MakeLocalDragData(std::span<const BrowseNodeKey> keys) {
  const std::vector<BYTE> block = WriteLocalDragData(keys);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
  if (memory == nullptr) return nullptr;
  void* bytes = GlobalLock(memory);
  if (bytes == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(bytes, block.data(), block.size());
  GlobalUnlock(memory);
  return memory;
}

std::optional<std::vector<BrowseNodeKey>> ReadLocalDragData(HGLOBAL memory) {
  // GlobalSize may exceed the size asked for; the zero key keeps such extra bytes out of the list.
  const SIZE_T size = GlobalSize(memory);
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(memory));
  if (bytes == nullptr) return std::nullopt;
  std::optional<std::vector<BrowseNodeKey>> keys = ReadLocalDragData(std::span<const BYTE>(bytes, size));
  GlobalUnlock(memory);
  return keys;
}

std::vector<CBrowseNode*> ResolveDraggedNodes(const CBrowseNodeRegistry& registry,
                                              std::span<const BrowseNodeKey> keys) {
  std::vector<CBrowseNode*> nodes;
  for (const BrowseNodeKey key : keys) {
    if (CBrowseNode* node = registry.Find(key)) nodes.push_back(node);
  }
  return nodes;
}

}  // namespace nx::tablogger
