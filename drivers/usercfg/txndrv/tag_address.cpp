#include "drivers/usercfg/txndrv/tag_address.h"

#include <cwctype>
#include <string>

#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/tag_group.h"

namespace nx::txndrv {
namespace {

std::u16string Squeezed(const WCHAR* text) {
  std::u16string out;
  for (const WCHAR* at = text; *at != 0; ++at) {
    if (!std::iswspace(*at)) out.push_back(static_cast<char16_t>(std::towupper(*at)));
  }
  return out;
}

bool IsPacketOnTimeTag(const WCHAR* text) { return Squeezed(text) == Squeezed(kPacketOnTimeTag); }

}  // namespace

bool ParseTagAddress(const WCHAR* text, TxnTagAddress& address) {
  address = {};
  if (text == nullptr) return false;
  if (IsPacketOnTimeTag(text)) {
    address.tagName = kPacketOnTimeTag;
    address.systemTagId = kPacketOnTimeTagId;
    return true;
  }
  std::array<std::u16string, TxnTagAddress::kMaxPathParts + 1> parts;
  int count = 0;
  std::u16string part;
  for (const WCHAR* at = text;; ++at) {
    if (*at == u'.' || *at == 0) {
      if (part.empty() || part.size() > TxnTagAddress::kLongestPart || count == static_cast<int>(parts.size())) {
        return false;
      }
      parts[count++] = part;
      part.clear();
      if (*at == 0) break;
    } else {
      part.push_back(*at);
    }
  }
  address.pathParts = count - 1;
  for (int i = 0; i < address.pathParts; ++i) address.path[i] = CString(parts[i].c_str());
  address.tagName = CString(parts[count - 1].c_str());
  return true;
}

txn::CTxnTag* ResolveTag(txn::CTxnDeviceProfile& profile, const TxnTagAddress& address) {
  if (address.systemTagId != 0) return nullptr;
  txn::CTxnTagGroupTable* groups = &profile.GetTagGroups();
  txn::CTxnTagBlockTable* blocks = &profile.GetTagBlocks();
  txn::CTxnTagTable* tags = &profile.GetTags();
  for (int i = 0; i < address.pathParts; ++i) {
    const bool last = i == address.pathParts - 1;
    if (last && blocks != nullptr) {
      if (auto* block = static_cast<txn::CTxnTagBlock*>(blocks->Find(address.path[i]))) {
        tags = &block->GetTags();
        blocks = nullptr;
        break;
      }
    }
    auto* group = groups != nullptr ? static_cast<txn::CTxnTagGroup*>(groups->Find(address.path[i])) : nullptr;
    if (group == nullptr) return nullptr;
    groups = &group->GetSubGroups();
    blocks = &group->GetTagBlocks();
    tags = &group->GetTags();
  }
  return static_cast<txn::CTxnTag*>(tags->Find(address.tagName));
}

namespace {

// Counts the blocks before `block` into `number`; true once found.
bool CountBlocks(txn::CTxnTagBlockTable& blocks, txn::CTxnTagGroupTable& groups, const txn::CTxnTagBlock& block,
                 DWORD& number) {
  for (int i = 0; i < blocks.GetCount(); ++i) {
    ++number;
    if (blocks.GetAt(i) == &block) return true;
  }
  for (int i = 0; i < groups.GetCount(); ++i) {
    txn::CTxnTagGroup* group = groups.GetAt(i);
    if (group != nullptr && CountBlocks(group->GetTagBlocks(), group->GetSubGroups(), block, number)) return true;
  }
  return false;
}

}  // namespace

DWORD BlockNumber(txn::CTxnDeviceProfile& profile, const txn::CTxnTagBlock& block) {
  DWORD number = 0;
  return CountBlocks(profile.GetTagBlocks(), profile.GetTagGroups(), block, number) ? number : 0;
}

txn::CTxnTagBlock* BlockOf(txn::CTxnTag& tag) {
  CTableObj* parent = tag.GetParent();
  return parent != nullptr && parent->GetType() == txn::kTypeTagBlock ? static_cast<txn::CTxnTagBlock*>(parent)
                                                                      : nullptr;
}

}  // namespace nx::txndrv
