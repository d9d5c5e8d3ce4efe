/*
 * Fills the tree with the two profiles and what they hold, and manages the four columns of the
 * step list. A tree item carries only its type code, so a selection tells the kind of object but
 * not which object it is. Column widths go in and out as arrays in column order.
 */
#include "tools/txnedit/program/editor_views.h"

#include "tools/txnedit/model/global_profile.h"
#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txnedit {
namespace {

constexpr std::array<const char16_t*, 4> kColumns{u"Step", u"Command", u"Value/Format", u"Description"};

HTREEITEM Insert(CTreeCtrl& tree, const CString& text, short type, HTREEITEM parent) {
  const HTREEITEM item = tree.InsertItem(text, parent);
  tree.SetItemData(item, static_cast<DWORD_PTR>(type));
  return item;
}

}  // namespace

void CItemView::Refresh() {
  CTreeCtrl& tree = GetTreeCtrl();
  // The tree keeps no link to the profiles, so a refresh rebuilds it whole; without this, a second
  // call would add both roots again.
  tree.DeleteAllItems();
  txn::CTxnDeviceProfile& profile = m_document.GetDeviceProfile();
  const HTREEITEM device = Insert(tree, profile.GetName(), txn::kTypeDeviceProfile, TVI_ROOT);
  for (int i = 0; i < profile.GetTags().GetCount(); ++i) {
    Insert(tree, profile.GetTags().GetAt(i)->GetName(), txn::kTypeTag, device);
  }
  const HTREEITEM global = Insert(tree, u"Global Profile", txn::kTypeGlobalProfile, TVI_ROOT);
  CTable& blocks = m_globals.Profile().GetFunctionBlocks();
  for (int i = 0; i < blocks.GetCount(); ++i) Insert(tree, blocks.GetAt(i)->GetName(), txn::kTypeFunctionBlock, global);
  tree.Expand(device, TVE_EXPAND);
  tree.Expand(global, TVE_EXPAND);
  tree.SelectItem(device);
}

short CItemView::SelectedType() const {
  const HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  return item != nullptr ? static_cast<short>(GetTreeCtrl().GetItemData(item)) : 0;
}

void CTransactionView::OnInitialUpdate() {
  // The columns exist before the base class runs its initial update, and their indexes 0 to 3 are
  // the ones the width arrays use.
  for (std::size_t i = 0; i < kColumns.size(); ++i) GetListCtrl().InsertColumn(static_cast<int>(i), kColumns[i]);
  CListView::OnInitialUpdate();
}

std::array<int, 4> CTransactionView::GetColumnWidths() const {
  std::array<int, 4> widths{};
  for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = GetListCtrl().GetColumnWidth(static_cast<int>(i));
  return widths;
}

void CTransactionView::SetColumnWidths(const std::array<int, 4>& widths) {
  for (std::size_t i = 0; i < widths.size(); ++i) GetListCtrl().SetColumnWidth(static_cast<int>(i), widths[i]);
}

}  // namespace nx::txnedit
