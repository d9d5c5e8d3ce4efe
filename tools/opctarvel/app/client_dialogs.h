// The client's dialogs, their templates taken from its resource module: a new server
// connection (the server's ProgID), a new group (name, update rate, deadband, active), a new
// item (its ID typed, or chosen in the server's address space) and the write of a value (read
// in the item's data type; a text that is no value of it is told in the event pane and the
// dialog stays open).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/com/owned_variant.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tree_ctrl.h"
#include "tools/opctarvel/core/client_group.h"

namespace nx::opctarvel {

class ServerConnection;

// Makes the resource module the one dialog templates come from while the dialog below is
// constructed; the previous module comes back at once.
class TemplateModuleScope {
 protected:
  TemplateModuleScope();
  void EndTemplateScope();

 private:
  HINSTANCE m_previous;
};

class CTarvelDialog : private TemplateModuleScope, public CDialog {
 protected:
  CTarvelDialog(UINT templateId, CWnd* parent);
};

class CServerDialog : public CTarvelDialog {
 public:
  explicit CServerDialog(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  std::u16string ProgId() const;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CString m_progId;
};

class CGroupDialog : public CTarvelDialog {
 public:
  static constexpr UINT kMostRate = 3600000;
  explicit CGroupDialog(CWnd* parent = nullptr);
  const GroupSettings& Settings() const { return m_settings; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  GroupSettings m_settings;
  CString m_name;
  UINT m_rate = 1000;
  float m_deadband = 0;
  bool m_active = true;
};

class CItemDialog : public CTarvelDialog {
 public:
  CItemDialog(ServerConnection& connection, CWnd* parent = nullptr);
  ~CItemDialog() override;
  BOOL OnInitDialog() override;
  const ItemSpec& Item() const { return m_item; }
  CTreeCtrl& Tree() { return m_tree; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A node of the browse tree: a branch (filled with its children when first opened) or a
  // leaf of its parent branch.
  struct Node {
    std::u16string branch;  // the branch's item ID, or the leaf's parent branch
    std::u16string leaf;    // empty for a branch
    bool filled = false;
  };
  // Inserts the branch's branches and leaves below `parent`.
  void Fill(HTREEITEM parent, const std::u16string& branch);
  void Insert(HTREEITEM parent, Node node, const std::u16string& name);
  // A leaf chosen fills in its item ID.
  void OnSelectionChanged();

  ServerConnection& m_connection;
  CTreeCtrl m_tree;
  std::vector<Node> m_nodes;  // the tree items' data: an index into it
  ItemSpec m_item;
  CString m_itemId;
  bool m_active = true;
};

class CWriteDialog : public CTarvelDialog {
 public:
  // `refuse` is told of a text that is no value of the type.
  CWriteDialog(std::u16string itemId, VARTYPE type, std::function<void(const CString&)> refuse, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const VARIANT& Value() const { return m_value.Get(); }

 private:
  std::u16string m_itemId;
  VARTYPE m_type;
  std::function<void(const CString&)> m_refuse;
  com::OwnedVariant m_value;
};

}  // namespace nx::opctarvel
