// The alias list dialog and the alias properties dialog. The list shows the aliases whose
// mapping is valid (the internal ones only while its check box says so), sorted by the
// clicked column, and creates, edits, deletes, exports and imports them; the properties
// dialog edits one alias's name, mapped path (chosen in a tree of the project's tag
// containers) and scan rate.
#pragma once

#include <functional>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/filter_edit.h"
#include "platform/ui/tree_ctrl.h"
#include "server/widgets/record_list_ctrl.h"

class CAlias;
class CAliasTable;

namespace nx::computed::views {

// An object an alias can be mapped to, with the objects below it: a channel, device, tag
// group or computed tag group.
struct AliasTarget {
  CString name;
  CString path;  // the qualified name the alias maps to
  std::vector<AliasTarget> children;
};

class CAliasListCtrl : public CRecordListCtrl {
 public:
  using CListCtrl::GetItemText;

 protected:
  void GetItemText(int column, CTableObj* record, LPWSTR buffer, int length) override;
  int GetItemImage(CTableObj*) override { return 0; }
  void GetColumnTitle(int column, CString& title) override;
  int GetColumnCount() override { return 3; }
  void GetProfileSection(CString& section) override { section = u"Alias List"; }
  int CompareItems(CTableObj* first, CTableObj* second) override;
  void OnAttached() override {}
};

class CAliasDlg : public CDialog {
 public:
  // Edits `alias`, or a new alias when it is null (added to the table on OK).
  CAliasDlg(CAliasTable& table, CAlias* alias, std::vector<AliasTarget> targets, CWnd* parent = nullptr);
  ~CAliasDlg() override;

  // The alias edited, once OK added or changed it.
  CAlias* GetAlias() const { return m_alias; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  HTREEITEM InsertTargets(const std::vector<AliasTarget>& targets, HTREEITEM parent);
  void EnableOk();

  CAliasTable& m_table;
  CAlias* m_alias;
  bool m_added;  // whether the alias is in the table
  std::vector<AliasTarget> m_targets;
  std::vector<const AliasTarget*> m_items;  // item data: index + 1 into this
  CString m_mappedTo;
  CCharSetEdit m_name;
  CTreeCtrl m_tree;
};

class CAliasListDlg : public CDialog {
 public:
  // `targets` gives the tree of objects the properties dialog offers, made when it opens.
  // `projectPath` names the export's proposed file ("<project>_AliasMap.csv").
  CAliasListDlg(CAliasTable& table, std::function<std::vector<AliasTarget>()> targets, const CString& projectPath,
                CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnCancel() override;

 private:
  void Fill();
  void EnableButtons();
  void NewAlias();
  void EditAlias();
  void DeleteAlias();
  void Export();
  void Import();
  bool ShowsInternal() const;

  CAliasTable& m_table;
  std::function<std::vector<AliasTarget>()> m_targets;
  CString m_projectPath;
  CAliasListCtrl m_list;
};

// Runs the alias list dialog on the table, modally.
void ShowAliasListDialog(CAliasTable& table, std::function<std::vector<AliasTarget>()> targets,
                         const CString& projectPath, CWnd* parent = nullptr);

}  // namespace nx::computed::views
