/*
 * Runs one name dialog for two kinds of object, tag groups and tag blocks; the template id passed
 * to the constructor decides the controls, texts and view hints. A new object is created and named
 * up front and belongs to the dialog until OK puts it into its table. OK checks the name against
 * both the object's own table and the sibling table before it changes anything.
 */
#include "tools/txnedit/dialogs/objects/group_block_dialogs.h"

#include <array>

#include "tools/txnedit/dialogs/objects/dialog_controls.h"
#include "tools/txnedit/dialogs/objects/object_dialog_strings.h"
#include "tools/txnedit/model/model_texts.h"
#include "tools/txnedit/model/tag_group.h"

namespace nx::txnedit {
namespace {

using namespace controls;

constexpr std::array kGroupControls{Label(u"&Name:", {10, 14, 70, 32}),
                                    Edit(CTxnGroupBlockDlg::kGroupName, {80, 10, 300, 32}), Ok(130, 50),
                                    Cancel(220, 50), Help(10, 50)};
constexpr std::array kBlockControls{Label(u"&Name:", {10, 14, 70, 32}),
                                    Edit(CTxnGroupBlockDlg::kBlockName, {80, 10, 300, 32}), Ok(130, 50),
                                    Cancel(220, 50), Help(10, 50)};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {CTxnGroupBlockDlg::kGroupTemplate, u"Tag Group properties", {310, 84}, kGroupControls},
    {CTxnGroupBlockDlg::kBlockTemplate, u"Tag Block properties", {310, 84}, kBlockControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CTxnGroupBlockDlg::CTxnGroupBlockDlg(UINT templateId, CGADocument& document, CTableObj* object, CTable& table,
                                     CTable& siblings, CWnd* parent)
    : CEditorDialog(templateId, templateId == kGroupTemplate ? 5101 : 5102, parent),
      m_document(document),
      m_object(object),
      m_table(table),
      m_siblings(siblings) {
  // Without an object to edit, the dialog makes one, and m_object points into m_new, so the other
  // methods treat new and existing objects alike.
  if (m_object == nullptr) {
    if (templateId == kGroupTemplate) {
      m_new = std::make_unique<txn::CTxnTagGroup>();
    } else {
      m_new = std::make_unique<txn::CTxnTagBlock>();
    }
    CString name =
        txn::GetDefaultName(templateId == kGroupTemplate ? txn::DefaultName::kGroup : txn::DefaultName::kBlock);
    // The proposed name is made unique in the object's own table only; a clash with the siblings
    // is found by AcceptName on OK.
    m_table.MakeUniqueName(name);
    m_new->SetName(name);
    m_object = m_new.get();
  }
}

BOOL CTxnGroupBlockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_name.SubclassDlgItem(NameId(), this);
  m_name.LimitText(kMaxNameChars);
  m_name.SetWindowText(m_object->GetName());
  return TRUE;
}

void CTxnGroupBlockDlg::OnOK() {
  CString name;
  m_name.GetWindowText(name);
  if (!AcceptName(name, m_table, m_object, IsGroup() ? strings::kGroupNameTaken : strings::kBlockNameTaken,
                  &m_siblings)) {
    GotoDlgCtrl(&m_name);
    return;
  }
  m_object->SetName(name);
  if (m_new == nullptr) {
    m_document.UpdateAllViews(IsGroup() ? ViewHint::kGroupEdited : ViewHint::kBlockEdited, m_object);
  } else {
    // When the table refuses the object, the dialog ends as if cancelled: m_new still owns the
    // object and destroys it, and the document is not marked modified.
    if (m_table.Add(m_object) < 0) {
      EndDialog(IDCANCEL);
      return;
    }
    // The table has taken the object, so the dialog must give up ownership before it is destroyed.
    m_new.release();
    m_document.UpdateAllViews(IsGroup() ? ViewHint::kGroupAdded : ViewHint::kBlockAdded, m_object);
  }
  m_document.SetModified(true);
  EndDialog(IDOK);
}

}  // namespace nx::txnedit
