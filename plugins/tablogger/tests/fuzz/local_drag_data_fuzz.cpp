// The item browser's drag data on any block: reading must stay within the block, a block it
// reads holds its keys and their end within its size and writes back the same, and its keys
// resolve only to nodes the registry holds. The same bytes as a node's ID text give the
// item ID before the line feed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "plugins/tablogger/ui/local_drag_data.h"

namespace {

using nx::tablogger::BrowseNodeKey;
using nx::tablogger::CBrowseNode;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string idText(size / 2, u'\0');
  if (!idText.empty()) std::memcpy(idText.data(), data, idText.size() * 2);
  const CBrowseNode parsed(u"Tag", CBrowseNode::kItem, idText.c_str());
  const std::u16string_view shown(idText.c_str());
  if (std::u16string_view(static_cast<const WCHAR*>(parsed.m_itemId)) != shown.substr(0, shown.find(u'\n')))
    std::abort();
  if (parsed.m_noDataType != (shown.find(u'\n') == std::u16string_view::npos)) std::abort();

  // The block in global memory of exactly its size, as a drop target receives it.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return 0;
  if (size > 0) {
    void* bytes = GlobalLock(memory);
    std::memcpy(bytes, data, size);
    GlobalUnlock(memory);
  }
  const auto keys = nx::tablogger::ReadLocalDragData(memory);
  GlobalFree(memory);
  if (keys != nx::tablogger::ReadLocalDragData(std::span<const uint8_t>(data, size))) std::abort();
  if (!keys) return 0;
  if ((keys->size() + 1) * sizeof(BrowseNodeKey) > size) std::abort();
  for (const BrowseNodeKey key : *keys) {
    if (key == 0) std::abort();
  }
  const std::vector<BYTE> written = nx::tablogger::WriteLocalDragData(*keys);
  if (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0) std::abort();

  // The registry's own nodes among the input's keys.
  nx::tablogger::CBrowseNodeRegistry registry;
  std::vector<BrowseNodeKey> all(*keys);
  for (int i = 0; i < 2; ++i) {
    all.push_back(registry.Add(std::make_unique<CBrowseNode>(u"Tag", CBrowseNode::kItem, u"Tag\n5")));
  }
  const std::vector<CBrowseNode*> nodes = nx::tablogger::ResolveDraggedNodes(registry, all);
  if (nodes.size() < 2) std::abort();
  for (CBrowseNode* node : nodes) {
    if (registry.Find(node->Key()) != node || node->m_dataType != 5) std::abort();
  }
  return 0;
}
