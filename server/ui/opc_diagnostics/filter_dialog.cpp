/*
 * Builds a two-level check box tree from the kind table, starts each method from its stored value,
 * and turns the tree back into the set of kinds the capture leaves out. Until OK, changes live
 * only in the tree: the check handler passes a parent's state down to its methods, and OnOK alone
 * writes the profile and calls the capture. Parents and methods share one key space, split at
 * kFirstInterfaceKey, which is how the handler tells them apart.
 */
#include "server/ui/opc_diagnostics/filter_dialog.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/compare.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/message_box.h"
#include "server/ui/opc_diagnostics/event_kinds.h"
#include "server/ui/opc_diagnostics/window_ids.h"

namespace nx::opcdiagui {

using nx::controls::NMTRISTATECHANGE;

namespace {

constexpr COLORREF kBackground = 0x00C0C0C0;      // RGB(192, 192, 192)
constexpr COLORREF kStateImageMask = 0x00FF00FF;  // RGB(255, 0, 255)
constexpr int kStateImageWidth = 16;

}  // namespace

COpcDiagnosticsFilterDlg::COpcDiagnosticsFilterDlg(opc::COpcDiagnostics& capture, CWnd* parent)
    : CDialog(kFilterDialog, parent), m_capture(capture) {
  HandleNotify(nx::controls::TSN_CHECKCHANGED, kFilterTree,
               [this](NMHDR* header, LRESULT*) { OnCheckChanged(*reinterpret_cast<NMTRISTATECHANGE*>(header)); });
  HandleCommand(kCheckAllButton, [this] { SetAll(1); });
  HandleCommand(kUncheckAllButton, [this] { SetAll(0); });
}

BOOL COpcDiagnosticsFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(kFilterTree, this);
  m_tree.SendMessage(nx::controls::TVM_SETBKCOLOR, 0, static_cast<LPARAM>(kBackground));
  if (m_stateImages.Create(kFilterStateImages, kStateImageWidth, 0, kStateImageMask)) {
    m_tree.SetImageList(&m_stateImages, TVSIL_STATE);
  }
  struct Interface {
    std::u16string label;
    HTREEITEM item;
    bool allChecked;
  };
  std::vector<Interface> interfaces;
  for (const EventKind& kind : EventKinds()) {
    // A kind with nothing stored reads as 1, so it starts checked.
    const bool checked = nx::ui::GetAppProfileInt(kFilterSection, KindKey(kind), 1) != 0;
    Interface* parent = nullptr;
    for (Interface& known : interfaces) {
      if (nx::text::CompareNoCase(known.label, kind.interfaceLabel) == 0) parent = &known;
    }
    if (parent == nullptr) {
      // Taken before push_back, so the first interface gets key 1000 and the second 1001. Method
      // keys must stay below 1000, or OnCheckChanged would take them for parents.
      const DWORD_PTR key = kFirstInterfaceKey + interfaces.size();
      interfaces.push_back(
          {kind.interfaceLabel, m_tree.InsertCheckItem(key, kind.interfaceLabel, TVI_ROOT, false), true});
      // Growing the vector can move its elements, so the pointer is taken after the insertion and
      // looked up anew for each kind.
      parent = &interfaces.back();
    }
    m_tree.InsertCheckItem(kind.kind, kind.method, parent->item, checked);
    parent->allChecked = parent->allChecked && checked;
  }
  // A parent shows checked while all its methods are.
  for (const Interface& known : interfaces) {
    if (known.allChecked) m_tree.SetCheck(known.item, 1);
  }
  return TRUE;
}

// Copies a parent's new state to its children. A change of a single method carries a key below
// 1000 and ends at the first test.
void COpcDiagnosticsFilterDlg::OnCheckChanged(const NMTRISTATECHANGE& change) {
  if (change.key < kFirstInterfaceKey) return;
  for (HTREEITEM child = m_tree.GetChildItem(change.item); child != nullptr; child = m_tree.GetNextSiblingItem(child)) {
    m_tree.SetCheck(child, change.newState);
  }
}

void COpcDiagnosticsFilterDlg::SetAll(int state) {
  for (HTREEITEM parent = m_tree.GetRootItem(); parent != nullptr; parent = m_tree.GetNextSiblingItem(parent)) {
    // A parent already in the state tells nothing: its methods are set here.
    m_tree.SetCheck(parent, state);
    for (HTREEITEM child = m_tree.GetChildItem(parent); child != nullptr; child = m_tree.GetNextSiblingItem(child)) {
      m_tree.SetCheck(child, state);
    }
  }
}

void COpcDiagnosticsFilterDlg::OnOK() {
  std::set<WORD> filter;
  for (const EventKind& kind : EventKinds()) {
    // Any state but 1 counts as unchecked, here and in the filter alike.
    const bool checked = m_tree.GetCheckByKey(kind.kind) == 1;
    nx::ui::WriteAppProfileInt(kFilterSection, KindKey(kind), checked ? 1 : 0);
    if (!checked) filter.insert(kind.kind);
  }
  m_capture.SetFilter(std::move(filter));
  EndDialog(IDOK);
}

}  // namespace nx::opcdiagui
