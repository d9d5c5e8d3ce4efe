// The left pane of the editor: the global profile with its function blocks and the device
// profile with its groups, blocks and tags, and the transactions these own. Objects are
// added, edited, cut, copied, pasted and deleted here, and a chosen transaction is shown in
// the step list. The tree also keeps each object's transactions in line with its settings.
// Each item's data is its model object, which keeps the item in its parameter.
#pragma once

#include <vector>

#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/image_list.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/views/context_menu.h"

namespace nx::txnedit {

class CTransactionView;

class CItemView : public CTreeView {
 public:
  explicit CItemView(CGADocument& document);

  void SetTransactionView(CTransactionView* view) { m_transactionView = view; }
  void SetCommandWindow(CWnd* window) { m_commandWindow = window; }

  // The image list and the two profiles' items; the device profile selected.
  void OnInitialUpdate() override;
  // The document's view hints.
  void OnHint(ViewHint hint, CTableObj* object);

  CTableObj* GetSelectedObject() const;
  // The selected object's type code, 0 for none.
  short GetSelectedType() const;
  // Gives the object the transactions its settings call for and takes away the others.
  void SyncTransactions(CTableObj* object);

  void DeleteSelected(bool confirm);
  void OpenProperties();
  void CopySelected();
  void CutSelected();
  void Paste();
  // The context menu of the selected object at a screen point.
  void ShowContextMenu(CPoint point);

 protected:
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void HandleCommands();
  HTREEITEM ItemOf(CTableObj* object) const;
  HTREEITEM InsertItem(CTableObj* object);
  // The object's item and those of everything it owns, in the tree's child order.
  HTREEITEM InsertSubtree(CTableObj* object);
  void DeleteItemOf(CTableObj* object);
  // Every root item of that name (without case).
  void DeleteRootsNamed(const CString& name);
  void SupplyDisplay(TVITEMW& item);
  void OnSelectionChanged(HTREEITEM before, HTREEITEM after);
  std::vector<MenuEntry> ContextEntries(short type);

  void NewGroupOrBlock(bool group);
  void NewTag();
  void NewFunctionBlock();
  void EditFormatTable();
  // Whether a group or block may be made below the selection (three group levels at most).
  bool CanAddGroupLevel();
  void EnsureTransaction(CTableObj* owner, CTable& transactions, unsigned kind);
  void RemoveTransaction(txn::CTxnTransaction* transaction);

  CGADocument& m_document;
  CTransactionView* m_transactionView = nullptr;
  CWnd* m_commandWindow = nullptr;
  CImageList m_images;
  CString m_text;  // the text last handed to the tree
};

}  // namespace nx::txnedit
