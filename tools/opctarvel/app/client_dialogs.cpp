/*
 * Runs the client's modal dialogs and keeps what was entered in members, so the caller can read it
 * after DoModal returns IDOK. The server, group and item dialogs move control contents through
 * DoDataExchange, while the write dialog parses its text in OnOK. The item dialog also browses the
 * server through its ServerConnection, one branch at a time, and ties tree items to m_nodes by
 * index.
 */
#include "tools/opctarvel/app/client_dialogs.h"

#include "common/contract/tarvelres_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/tree_view_messages.h"
#include "tools/opctarvel/app/client_texts.h"
#include "tools/opctarvel/core/server_connection.h"
#include "tools/opctarvel/core/value_text.h"

namespace nx::opctarvel {

using namespace nx::tarvelres;

TemplateModuleScope::TemplateModuleScope() : m_previous(AfxGetResourceHandle()) {
  AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(TextModule()));
}

void TemplateModuleScope::EndTemplateScope() { AfxSetResourceHandle(m_previous); }

// The scope is the first base, so it has switched the resource module before CDialog's constructor
// runs, and this body switches it back afterwards. Swapping the two bases would construct CDialog
// with the previous module set.
CTarvelDialog::CTarvelDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) { EndTemplateScope(); }

CServerDialog::CServerDialog(CWnd* parent) : CTarvelDialog(kDialogServer, parent) {
  HandleNotification(EN_CHANGE, kControlProgId, [this] {
    UpdateData(TRUE);
    GetDlgItem(IDOK)->EnableWindow(m_progId.IsEmpty() ? FALSE : TRUE);
  });
}

BOOL CServerDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  return TRUE;
}

std::u16string CServerDialog::ProgId() const { return std::u16string(std::u16string_view(m_progId)); }

void CServerDialog::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, kControlProgId, m_progId); }

CGroupDialog::CGroupDialog(CWnd* parent) : CTarvelDialog(kDialogGroup, parent) {}

void CGroupDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kControlGroupName, m_name);
  DDX_Text(dx, kControlUpdateRate, m_rate);
  DDV_MinMaxUInt(dx, m_rate, 0, kMostRate);
  DDX_Text(dx, kControlDeadband, m_deadband);
  const double deadband = m_deadband;
  DDV_MinMaxDouble(dx, deadband, 0.0, 100.0);
  DDX_Check(dx, kControlActive, m_active);
  m_settings = {std::u16string(std::u16string_view(m_name)), m_rate, m_deadband, m_active};
}

CItemDialog::CItemDialog(ServerConnection& connection, CWnd* parent)
    : CTarvelDialog(kDialogItem, parent), m_connection(connection) {
  HandleNotify(TVN_ITEMEXPANDINGW, kControlBrowseTree, [this](NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
    const DWORD_PTR index = change->itemNew.lParam;
    // A collapse, a leaf or a branch already asked for is passed over. The flag is set before
    // Fill, so a branch is browsed once even if it turns out to be empty.
    if ((change->action & TVE_EXPAND) != 0 && index < m_nodes.size() && m_nodes[index].leaf.empty() &&
        !m_nodes[index].filled) {
      m_nodes[index].filled = true;
      const std::u16string branch = m_nodes[index].branch;  // the nodes grow below
      Fill(change->itemNew.hItem, branch);
    }
    *result = 0;
  });
  HandleNotify(TVN_SELCHANGEDW, kControlBrowseTree, [this](NMHDR*, LRESULT* result) {
    OnSelectionChanged();
    *result = 0;
  });
}

// Runs before m_tree's own destructor, which then finds no window attached to the object.
CItemDialog::~CItemDialog() { m_tree.m_hWnd = nullptr; }

BOOL CItemDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(kControlBrowseTree, this);
  m_tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  Fill(TVI_ROOT, u"");
  return TRUE;
}

LRESULT CItemDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A parent gets WM_DESTROY before its child windows are destroyed, so the tree control still
  // exists here and can be given back its own window procedure.
  if (message == WM_DESTROY && m_tree.m_hWnd != nullptr) m_tree.UnsubclassWindow();
  return CTarvelDialog::WindowProc(message, wParam, lParam);
}

void CItemDialog::Fill(HTREEITEM parent, const std::u16string& branch) {
  std::vector<std::u16string> names;
  m_connection.Branches(branch, names);
  // At the root a branch's path is its bare name; deeper, names are joined with a dot, so Motor
  // inside Line1 becomes Line1.Motor.
  for (const std::u16string& name : names) Insert(parent, {branch.empty() ? name : branch + u"." + name, u""}, name);
  m_connection.Leaves(branch, names);
  for (const std::u16string& name : names) Insert(parent, {branch, name}, name);
}

void CItemDialog::Insert(HTREEITEM parent, Node node, const std::u16string& name) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = const_cast<LPWSTR>(name.c_str());
  // A branch claims to have children before any are known, which gives it the button whose first
  // use triggers the browse.
  insert.item.cChildren = node.leaf.empty() ? 1 : 0;
  // The size before push_back is the new node's index: with 5 nodes stored, this item carries 5.
  // The node is stored before InsertItem, so the index is valid once the control has it.
  insert.item.lParam = static_cast<LPARAM>(m_nodes.size());
  m_nodes.push_back(std::move(node));
  m_tree.InsertItem(&insert);
}

void CItemDialog::OnSelectionChanged() {
  HTREEITEM item = m_tree.GetSelectedItem();
  // With nothing selected the index becomes m_nodes.size(), which the range check below turns
  // away. Selecting a branch leaves the item ID field as it was.
  const DWORD_PTR index = item != nullptr ? m_tree.GetItemData(item) : m_nodes.size();
  if (index >= m_nodes.size() || m_nodes[index].leaf.empty()) return;
  std::u16string itemId;
  if (SUCCEEDED(m_connection.LeafItemId(m_nodes[index].branch, m_nodes[index].leaf, itemId))) {
    SetDlgItemText(kControlItemId, itemId.c_str());
  }
}

void CItemDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kControlItemId, m_itemId);
  DDX_Check(dx, kControlItemActive, m_active);
  m_item = {std::u16string(std::u16string_view(m_itemId)), m_active};
}

CWriteDialog::CWriteDialog(std::u16string itemId, VARTYPE type, std::function<void(const CString&)> refuse,
                           CWnd* parent)
    : CTarvelDialog(kDialogWrite, parent), m_itemId(std::move(itemId)), m_type(type), m_refuse(std::move(refuse)) {}

BOOL CWriteDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kControlWriteItem, m_itemId.c_str());
  SetDlgItemText(kControlWriteType, TypeText(m_type).c_str());
  return TRUE;
}

void CWriteDialog::OnOK() {
  CString text;
  GetDlgItemText(kControlWriteValue, text);
  const std::u16string typed{std::u16string_view(text)};
  VARIANT value;
  VariantInit(&value);
  // A refused text returns before EndDialog, so the dialog stays open and m_value is untouched;
  // only a parsed value closes it with IDOK.
  if (!ParseValue(typed, m_type, value)) {
    if (m_refuse) m_refuse(FormatText(kTextWrongType, Arg(typed), Arg(TypeText(m_type))));
    return;
  }
  m_value.Assign(value);
  VariantClear(&value);
  EndDialog(IDOK);
}

}  // namespace nx::opctarvel
