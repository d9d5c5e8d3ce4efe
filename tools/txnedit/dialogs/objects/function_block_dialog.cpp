/*
 * Lets the user name and describe one function block, either one already in the table or a new one
 * that the dialog creates and owns. The controls are filled from the block when the dialog opens,
 * and the block stays untouched until OK has accepted the name. OK then stores both texts, tells
 * the views whether a block was edited or added, marks the document modified and closes.
 */
#include "tools/txnedit/dialogs/objects/function_block_dialog.h"

#include <array>

#include "tools/txnedit/dialogs/objects/dialog_controls.h"
#include "tools/txnedit/dialogs/objects/object_dialog_strings.h"

namespace nx::txnedit {
namespace {

using namespace controls;
using Dialog = CTxnFunctionBlockDlg;

constexpr std::array kControls{Label(u"&Name:", {10, 14, 100, 32}),
                               Edit(Dialog::kName, {110, 10, 330, 32}),
                               Label(u"&Description:", {10, 46, 100, 64}),
                               Edit(Dialog::kDescription, {110, 42, 330, 64}),
                               Ok(160, 80),
                               Cancel(250, 80),
                               Help(10, 80)};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {Dialog::kTemplate, u"Function Block properties", {340, 114}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

// m_block points at the caller's block or at the one m_new owns. Its initializer reads m_new, so
// m_new must stay declared before m_block in the class.
CTxnFunctionBlockDlg::CTxnFunctionBlockDlg(CGADocument& document, txn::CTxnFunctionBlock* block,
                                           txn::CTxnFunctionBlockTable& table, CWnd* parent)
    : CEditorDialog(kTemplate, 5105, parent),
      m_document(document),
      m_new(block == nullptr ? std::make_unique<txn::CTxnFunctionBlock>() : nullptr),
      m_block(block != nullptr ? block : m_new.get()),
      m_table(table) {}

BOOL CTxnFunctionBlockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_name.SubclassDlgItem(kName, this);
  m_name.LimitText(kMaxNameChars);
  m_name.SetWindowText(m_block->GetName());
  SendDlgItemMessage(kDescription, EM_LIMITTEXT, kMaxDescriptionChars, 0);
  SetDlgItemText(kDescription, m_block->GetDescription());
  return TRUE;
}

void CTxnFunctionBlockDlg::OnOK() {
  CString name;
  m_name.GetWindowText(name);
  // Checked before anything is written, so a refused name leaves the block as it was.
  if (!AcceptName(name, m_table, m_block, strings::kFunctionBlockNameTaken)) {
    GotoDlgCtrl(&m_name);
    return;
  }
  CString description;
  GetDlgItemText(kDescription, description);
  m_block->SetName(name);
  m_block->SetDescription(description);
  if (m_new == nullptr) {
    m_document.UpdateAllViews(ViewHint::kFunctionBlockEdited, m_block);
  } else if (m_table.Add(m_block) >= 0) {
    // The table holds the block from here on; without the release, m_new would destroy it together
    // with the dialog.
    m_new.release();
    m_document.UpdateAllViews(ViewHint::kFunctionBlockAdded, m_block);
  }
  m_document.SetModified(true);
  EndDialog(IDOK);
}

}  // namespace nx::txnedit
