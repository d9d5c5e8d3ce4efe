/*
 * Splits a node's ID text into item ID and data type, and keeps nodes in a map under their own
 * addresses, so a stale key is only compared and not dereferenced.
 */
#include "plugins/tablogger/ui/browse_node.h"

#include <string_view>

namespace nx::tablogger {

CBrowseNode::CBrowseNode(const WCHAR* name, Kind kind, const WCHAR* idText)
    : CTableObj(kRecordType, false, 1), m_name(name != nullptr ? name : u""), m_kind(kind) {
  if (idText == nullptr) return;
  const std::u16string_view text(idText);
  const size_t lineFeed = text.find(u'\n');
  if (lineFeed == std::u16string_view::npos) {
    m_itemId = CString(std::u16string(text).c_str());
    m_noDataType = true;
    return;
  }
  m_itemId = CString(std::u16string(text.substr(0, lineFeed)).c_str());
  // The decimal number after the line feed; what is no number reads as 0.
  long value = 0;
  bool negative = false;
  size_t at = lineFeed + 1;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    // Ends the loop before a long digit string can overflow: "99999999" stops at 99999, the first
    // value above 65535, and that value is stored.
    if (value > 0xFFFF) break;
  }
  m_dataType = static_cast<int>(negative ? -value : value);
}

BrowseNodeKey CBrowseNodeRegistry::Add(std::unique_ptr<CBrowseNode> node) {
  // The key is taken before the move, which leaves `node` null.
  const BrowseNodeKey key = node->Key();
  m_nodes[key] = std::move(node);
  return key;
}

CBrowseNode* CBrowseNodeRegistry::Find(BrowseNodeKey key) const {
  const auto found = m_nodes.find(key);
  return found != m_nodes.end() ? found->second.get() : nullptr;
}

bool CBrowseNodeRegistry::Remove(BrowseNodeKey key) { return m_nodes.erase(key) != 0; }

}  // namespace nx::tablogger
