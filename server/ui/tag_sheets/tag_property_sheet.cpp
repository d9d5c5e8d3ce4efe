/*
 * Moves a tag between its table and two property pages, with one undo step around each change.
 * LoadTag copies the current tag to the pages; ApplyChanges exchanges the active page, opens the
 * undo step and lets WriteTag copy the pages back. The moves apply or drop pending edits first and
 * then switch through SelectTag or SetCurrentTag. The current tag is either held by the table or a
 * new one owned by the sheet, and IsInTable tells which, both for deleting it and for choosing
 * between an add and an edit.
 */
#include "server/ui/tag_sheets/tag_property_sheet.h"

#include <algorithm>

#include "common/contract/tag.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/records/object_messages.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_table.h"
#include "server/project/editing/project_editor.h"
#include "server/ui/tag_sheets/next_address.h"
#include "server/ui/tag_sheets/tag_list_dialog.h"
#include "server/ui/tag_sheets/tag_sheet_ids.h"
#include "server/widgets/confirm_deletions.h"

namespace nx::ui::tags {
namespace {

// The help command of the application's menus, which the sheet passes to its active page as
// its own Help button does.
constexpr UINT kHelpCommand = 0xE146;

CTag* NewTag(int respect) {
  auto* tag = new CTag(true);
  tag->SetRespectGUIDataType(respect);
  return tag;
}

}  // namespace

CTagPropertySheet::CTagPropertySheet(CTagTable* table, CWnd* parent, CString* name, bool singleTag,
                                     CProjectEditor& editor)
    : CPropertySheet(kCaptionTagSheet, parent),
      m_table(table),
      m_name(name),
      m_editor(editor),
      m_generalPage(*this, singleTag),
      m_scalingPage(*this) {
  m_psh.dwFlags |= PSH_HASHELP;
  AddPage(&m_generalPage);
  AddPage(&m_scalingPage);
  table->SetModified(false);
  const int index = table->GetEditIndex();
  auto* tag = index >= 0 ? static_cast<CTag*>(table->GetAt(index)) : nullptr;
  // An edit index of -1, or one at which the table has no tag, starts the sheet on a new tag.
  SetCurrentTag(tag != nullptr ? tag : NewTag(m_respect), tag != nullptr ? index : -1);
  // No refresh yet: the pages have no windows, so they only store the values.
  LoadTag(false);
  HandleCommand(ID_APPLY_NOW, [this] { ApplyChanges(); });
  HandleCommand(IDOK, [this] { OnOk(); });
  HandleCommand(kHelpCommand, [this] { OnHelp(); });
}

CTagPropertySheet::~CTagPropertySheet() {
  if (m_tag != nullptr && !m_tag->IsInTable()) delete m_tag;
}

// Must run while the old tag is still alive, since it asks it whether a table holds it. DeleteTag
// therefore clears m_tag before its tag goes.
void CTagPropertySheet::SetCurrentTag(CTag* tag, int index) {
  if (m_tag != nullptr && m_tag != tag && !m_tag->IsInTable()) delete m_tag;
  m_tag = tag;
  m_index = index;
}

int CTagPropertySheet::IndexOf(CTag* tag) const {
  int index = -1;
  // The name finds a candidate and the pointer confirms it, so another tag of the same name gives
  // -1.
  return m_table->Find(tag->GetName(), &index) == tag ? index : -1;
}

void CTagPropertySheet::LoadTag(bool refresh) {
  m_generalPage.Load(*m_tag);
  CScaling scaling;
  if (m_tag->IsScalingEnabled() && m_tag->GetScaling() != nullptr) scaling = *m_tag->GetScaling();
  // A scaling that does not validate against the raw type loads as already changed, so that the
  // next apply writes it and asks about it.
  m_scalingPage.Load(scaling, !scaling.Validate(m_tag->GetRawDataType()));
  if (!refresh) return;
  m_generalPage.UpdateButtons(m_index);
  CPropertyPage* active = GetActivePage();
  if (active != nullptr && active->m_hWnd != nullptr) active->UpdateData(FALSE);
}

// The Apply button's enabled state serves as the sheet's pending flag; the pages switch it by
// marking themselves changed or unchanged.
bool CTagPropertySheet::HasPendingChanges() {
  CWnd* apply = GetDlgItem(ID_APPLY_NOW);
  return apply != nullptr && apply->IsWindowEnabled();
}

bool CTagPropertySheet::ApplyChanges() {
  if (!HasPendingChanges()) return true;
  CPropertyPage* active = GetActivePage();
  // A page that refuses its fields stops the apply here, before an undo step is open.
  if (active != nullptr && active->m_hWnd != nullptr && !active->UpdateData(TRUE)) return false;
  const bool isNew = !m_tag->IsInTable();
  if (isNew) {
    m_editor.BeginUndoAdd();
  } else {
    m_editor.BeginUndoEdit();
    // Recorded before WriteTag touches the tag, so that undo has the old settings.
    m_editor.RecordUndoObject(m_tag);
  }
  try {
    if (WriteTag()) return true;
  } catch (...) {
  }
  m_editor.CancelUndo();
  return false;
}

bool CTagPropertySheet::WriteTag() {
  const bool isNew = !m_tag->IsInTable();
  // The tag's mark tells whether the pages changed it; a mark it had before (an edit not yet
  // saved) is given back when they did not.
  const bool markedBefore = m_tag->IsModified();
  m_tag->SetModified(false);
  m_generalPage.Write(*m_tag);
  m_scalingPage.Write(*m_tag);
  if (!m_tag->IsModified()) {
    if (markedBefore) m_tag->SetModified(true);
    // Nothing changed, so the step ApplyChanges opened is dropped. A new tag then stays outside
    // the table although the apply succeeds.
    m_editor.CancelUndo();
    m_generalPage.ClearModified();
    m_scalingPage.ClearModified();
    return true;
  }
  m_tag->SetValid(true);
  m_respect = m_tag->GetRespectGUIDataType();
  const CScaling* scaling = m_tag->GetScaling();
  if (m_tag->IsScalingEnabled() && scaling != nullptr && !scaling->Validate(m_tag->GetRawDataType())) {
    // Yes removes the unfitting scaling from the tag and the page; No keeps it and leaves the tag
    // marked invalid.
    if (AfxMessageBox(model::host::ServerText(kMsgScalingInvalid), MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
      m_tag->SetScaling(nullptr);
      m_scalingPage.Load(CScaling(), false);
      if (m_scalingPage.m_hWnd != nullptr) m_scalingPage.UpdateData(FALSE);
    } else {
      m_tag->SetValid(false);
    }
  }
  if (isNew && !m_table->AddTag(m_tag, true, nullptr, nullptr)) {
    // The table destroyed the tag it refused; what the pages hold stays pending for a new one.
    m_tag = NewTag(m_respect);
    MessageBoxById(kMsgDuplicateRefused);
    return false;
  }
  // Looked up afresh, since a new tag had index -1 until now.
  m_index = IndexOf(m_tag);
  m_table->SetSelectedRecord(m_index);
  // Only an edited tag is announced here: through the parent window if there is one, else
  // directly.
  if (!isNew) {
    if (m_pParentWnd != nullptr) {
      m_pParentWnd->SendMessage(model::kObjectChangedMessage, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_tag));
    } else {
      model::NotifyObjectChanged(m_tag);
    }
  }
  m_editor.CommitUndo();
  m_generalPage.ClearModified();
  m_scalingPage.ClearModified();
  m_generalPage.UpdateButtons(m_index);
  return true;
}

void CTagPropertySheet::SelectTag(int index) {
  if (index < 0) {
    // A new tag is already current, so it is kept with whatever the pages hold.
    if (m_tag != nullptr && !m_tag->IsInTable()) return;
    SetCurrentTag(NewTag(m_respect), -1);
  } else {
    SetCurrentTag(static_cast<CTag*>(m_table->GetAt(index)), index);
    m_table->SetSelectedRecord(index);
  }
  LoadTag(true);
}

void CTagPropertySheet::GoToTag(int index) {
  if (m_tag != nullptr && !ApplyChanges()) return;
  SelectTag(index);
}

void CTagPropertySheet::DuplicateTag() {
  // The apply can succeed with a new tag that was never added; there is then nothing to copy.
  if (!ApplyChanges() || !m_tag->IsInTable()) return;
  m_editor.BeginUndoAdd();
  auto* copy = new CTag(*m_tag);
  if (!m_table->AddTag(copy, true, nullptr, nullptr)) {
    m_editor.CancelUndo();
    MessageBoxById(kMsgDuplicateRefused);
    return;
  }
  SetCurrentTag(copy, IndexOf(copy));
  const CString current = copy->GetAddress();
  CString next = NextTagAddress(current);
  DATATYPE type = copy->GetRawDataType();
  int access = copy->GetReadWrite();
  // The copy keeps the old address when there is no number to raise or the driver refuses the next
  // one. The undo step stays open until the address is set, so that adding and readdressing are
  // undone together.
  if (next != current && CheckTagAddress(*m_table, next, type, access, false)) copy->SetAddress(next);
  LoadTag(true);
  m_editor.CommitUndo();
}

void CTagPropertySheet::DeleteTag() {
  // Reloading first discards the pending edits, even if the user then declines the deletion.
  LoadTag(true);
  m_generalPage.ClearModified();
  m_scalingPage.ClearModified();
  if (!m_tag->IsInTable()) return;
  if (widgets::ConfirmDeletions()) {
    CString question;
    question.Format(model::host::ServerText(kMsgConfirmDelete), m_tag->GetName());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  const int index = m_index;
  CTag* doomed = m_tag;
  m_tag = nullptr;
  m_editor.BeginUndoDelete();
  m_editor.DeleteObject(doomed, true);
  m_editor.CommitUndo();
  const int count = m_table->GetCount();
  // The same index now holds the following tag. With five tags, deleting index 1 selects 1 again,
  // while deleting index 4 leaves four and selects min(4, 3) = 3. An emptied table gives a new
  // tag.
  SelectTag(count == 0 ? -1 : std::min(index, count - 1));
}

void CTagPropertySheet::ChooseTag() {
  if (HasPendingChanges()) {
    const int answer = AfxMessageBox(model::host::ServerText(kMsgApplyBeforeList), MB_YESNOCANCEL | MB_ICONQUESTION);
    // After No the edits stay on the pages and are lost only when a different tag is loaded;
    // cancelling the list or picking the current tag keeps them.
    if (answer == IDCANCEL || (answer == IDYES && !ApplyChanges())) return;
  }
  CTagListDialog dialog(m_table, this);
  if (dialog.DoModal() != IDOK) return;
  int index = -1;
  if (m_table->Find(dialog.GetChosenName(), &index) == nullptr || m_table->GetAt(index) == m_tag) return;
  SelectTag(index);
}

void CTagPropertySheet::OnOk() {
  if (!ApplyChanges()) return;
  // Read after the apply, so the caller gets the name as just edited.
  if (m_name != nullptr) *m_name = m_tag->GetName();
  EndDialog(IDOK);
}

void CTagPropertySheet::OnHelp() {
  if (CPropertyPage* page = GetActivePage()) page->SendMessage(WM_COMMAND, IDHELP, 0);
}

}  // namespace nx::ui::tags
