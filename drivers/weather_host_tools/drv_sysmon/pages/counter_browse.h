// The counter browse dialog "Select Items to Import": a tree of this computer's performance
// objects, their instances and counters, read from the counter calls as branches are opened,
// and the list of the counters picked from it. Several leaves can be picked at once (the kit's
// browse tree); Add on an object picks every counter of it, through its instances; a counter
// picked twice is kept once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/kit/pages/browse_tree.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"

class CMenu;

namespace nx::sysmon::pages {

// The lists the counter calls give for the machine, or nothing when the call failed.
std::optional<std::vector<std::u16string>> EnumPerfObjects(const CString& machinePath);
struct ObjectItems {
  std::vector<std::u16string> counters;
  std::vector<std::u16string> instances;
  // The object can have instances but has none now: neither list is taken.
  bool noneNow = false;
};
std::optional<ObjectItems> EnumPerfObjectItems(const CString& machinePath, const std::u16string& object);
// Instances of one name numbered in order of appearance: the first keeps its name, the next
// get "#1", "#2" ...
std::vector<std::u16string> NumberDuplicates(const std::vector<std::u16string>& instances);
// The counter's explain text after two samples; empty when it has none.
CString GetCounterExplainText(const CString& counterPath);
// At most 500 characters of it, with "..." after a cut.
CString ShownExplainText(const CString& text);

bool ConnectMachine(const CString& machinePath, const WCHAR* userName, const WCHAR* password);
void DisconnectMachine(const CString& machinePath);

// The tree: machine, objects, instances, counters. Each item's object is its node record.
class CCounterTreeCtrl final : public nx::kit::pages::CBrowseTreeCtrl {
 public:
  struct Node {
    std::u16string name;
    bool placeholder = false;  // the dummy child that gives an unopened branch its button
    bool needsFilling = false;
  };

  explicit CCounterTreeCtrl(CString machinePath) : m_machinePath(std::move(machinePath)) {}

  // The root "localhost" with a placeholder child.
  HTREEITEM AddRoot();
  // Every item and node record gone.
  void Clear();
  // Reads the item's children from the counter calls when it still needs them.
  void Populate(HTREEITEM item);

  Node* NodeOf(HTREEITEM item) const { return static_cast<Node*>(GetItemObject(item)); }
  std::u16string TextOf(HTREEITEM item) const;
  // Depth below the root: 0 root, 1 object, 2 instance or counter, 3 counter.
  int Depth(HTREEITEM item) const;
  bool IsObject(HTREEITEM item) const { return item != nullptr && Depth(item) == 1; }
  bool IsInstance(HTREEITEM item) const { return item != nullptr && Depth(item) == 2 && !IsLeafItem(item); }
  // "object\counter" or "object(instance)\counter" of a counter leaf.
  CString GetItemPath(HTREEITEM leaf) const;

 private:
  HTREEITEM Insert(HTREEITEM parent, std::u16string name, bool leaf, bool placeholder);
  void RemovePlaceholders(HTREEITEM item);
  bool FillObject(HTREEITEM item);

  CString m_machinePath;
  std::vector<std::unique_ptr<Node>> m_nodes;
};

class CCounterBrowseDlg final : public CDialog {
 public:
  CCounterBrowseDlg(CString machinePath, CString machineName, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The counters picked when the dialog ended with OK.
  const ImportItems& Selection() const { return m_selection; }
  CCounterTreeCtrl& Tree() { return m_tree; }
  CListCtrl& List() { return m_list; }

  void OnAdd();
  void OnRemove();
  void OnRemoveAll();
  void OnRefresh();
  // The explain text of the first list item selected, in a message box.
  void OnWhatsThis();

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void AddLeaf(HTREEITEM leaf);
  void AddLeavesBelow(HTREEITEM item);
  void ShowCount();
  void EnableRemoval();
  void ShowListMenu();
  void ShowTreeMenu();
  void ShowMenu(CMenu& menu, UINT control);

  CString m_machinePath;
  CString m_machineName;
  CCounterTreeCtrl m_tree;
  CListCtrl m_list;
  ImportItems m_selection;
};

}  // namespace nx::sysmon::pages
