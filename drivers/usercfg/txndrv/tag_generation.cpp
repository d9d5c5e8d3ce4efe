#include "drivers/usercfg/txndrv/tag_generation.h"

#include "tools/txnedit/model/tag.h"
#include "tools/txnedit/model/tag_group.h"

namespace nx::txndrv {
namespace {

constexpr DWORD kScanRateMs = 100;

// The names from the device down to the current group or block.
struct Path {
  CString group;    // joined with '\'
  CString address;  // joined with '.', with a trailing '.' when not empty

  Path Below(const WCHAR* name) const {
    Path next = *this;
    if (!next.group.IsEmpty()) next.group += u'\\';
    next.group += name;
    next.address += name;
    next.address += u'.';
    return next;
  }
};

void AddTags(txn::CTxnTagTable& tags, const Path& path, kit::TagBuilder& builder) {
  for (int i = 0; i < tags.GetCount(); ++i) {
    auto* tag = static_cast<txn::CTxnTag*>(tags.GetAt(i));
    const CString name = tag->GetName();
    builder.Add(path.group, name, path.address + name, tag->GetDescription(), static_cast<DATATYPE>(tag->GetDataType()),
                kScanRateMs, tag->GetClientAccess());
  }
}

void AddBlocks(txn::CTxnTagBlockTable& blocks, const Path& path, kit::TagBuilder& builder) {
  for (int i = 0; i < blocks.GetCount(); ++i) {
    auto* block = static_cast<txn::CTxnTagBlock*>(blocks.GetAt(i));
    AddTags(block->GetTags(), path.Below(block->GetName()), builder);
  }
}

void AddGroups(txn::CTxnTagGroupTable& groups, const Path& path, kit::TagBuilder& builder) {
  for (int i = 0; i < groups.GetCount(); ++i) {
    auto* group = static_cast<txn::CTxnTagGroup*>(groups.GetAt(i));
    const Path below = path.Below(group->GetName());
    AddGroups(group->GetSubGroups(), below, builder);
    AddBlocks(group->GetTagBlocks(), below, builder);
    AddTags(group->GetTags(), below, builder);
  }
}

}  // namespace

void BuildTagDatabase(txn::CTxnDeviceProfile& profile, kit::TagBuilder& builder) {
  const Path top;
  AddGroups(profile.GetTagGroups(), top, builder);
  AddBlocks(profile.GetTagBlocks(), top, builder);
  AddTags(profile.GetTags(), top, builder);
}

}  // namespace nx::txndrv
