// The tag view's edit commands: delete, cut, copy and paste of the selected rows, each one
// undo record of the project, and the qualified names of the selected tags as text. Tags
// travel as "NexhostTag" blocks (object_clipboard.h), advanced tags as "NexhostAdvancedTag"
// blocks (computed_clipboard.h).
#include <optional>

#include "common/contract/tag.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "server/computed/computed_clipboard.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_table.h"
#include "server/computed/ui/advanced_view.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/tags/tag_table.h"
#include "server/project/editing/project_editor.h"
#include "server/runtime/dialogs/confirm_dialog.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/object_clipboard.h"
#include "server/ui/main_window/tag_view.h"
#include "server/widgets/confirm_deletions.h"

namespace nx::ui::main_window {
namespace {

// Turns the view's selection into deletions, clipboard blocks and text, and adds clipboard tags to
// the shown table. Delete, cut and copy all work from the list control's selection, which is the
// state they share; ConfirmDelete even gives part of its answer by deselecting rows.
// DeleteSelectedObjects opens no undo record itself, so its callers begin and commit one around
// it. A set m_advancedTable switches block writing and pasting from plain to advanced tags.
constexpr UINT kTextConfirmTagDelete = 5139;

CString DeleteQuestion(CTableObj* object) {
  CString question;
  question.Format(nx::model::host::ServerText(kTextConfirmTagDelete), static_cast<const WCHAR*>(object->GetName()));
  return question;
}

}  // namespace

void CTagView::HandleEditCommands() {
  HandleCommand(kCommandDelete, [this] { DeleteSelected(); });
  HandleCommand(kCommandCut, [this] { Cut(); });
  HandleCommand(kCommandCopy, [this] { Copy(); });
  HandleCommand(kCommandPaste, [this] { Paste(); });
  HandleCommand(kCommandCopyItemIds, [this] { CopyItemIds(); });
}

// Gives an empty list both when nothing is selected and while the placeholder is shown, so callers
// need no check of their own for either.
std::vector<CTableObj*> CTagView::SelectedObjects() const {
  std::vector<CTableObj*> objects;
  if (m_placeholder) return objects;
  CListCtrl& list = GetListCtrl();
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
    if (CTableObj* object = GetObjectAt(row)) objects.push_back(object);
  }
  return objects;
}

// One row: a Yes/No question. Several: the question for each in turn, where No keeps that
// row, Yes to All stops asking and Cancel ends the command.
bool CTagView::ConfirmDelete() {
  if (!nx::widgets::ConfirmDeletions()) return true;
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() == 1) {
    CTableObj* object = GetFirstSelectedObject();
    return object != nullptr && MessageBox(DeleteQuestion(object), nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
    CTableObj* object = GetObjectAt(row);
    if (object == nullptr) continue;
    nx::dialogs::CConfirmDlg question(DeleteQuestion(object), this);
    const INT_PTR answer = question.DoModal();
    if (answer == IDCANCEL) return false;
    if (answer == nx::dialogs::CConfirmDlg::kYesToAll) break;
    // Deselecting the row is how a No reaches DeleteSelectedObjects, which reads the selection
    // afresh. The search goes on after this row, so the change makes it skip none.
    if (answer == IDNO) list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  // If No was given for all rows, nothing is selected any more and the delete ends here. With
  // three rows and one No the count is 2 and the command goes on.
  return list.GetSelectedCount() > 0;
}

void CTagView::DeleteSelectedObjects() {
  CListCtrl& list = GetListCtrl();
  int lastSelected = -1;
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
    lastSelected = row;
  }
  CWaitCursor wait;
  SetRedraw(FALSE);
  // The pointers are gathered first because SelectRow(-1) clears the selection they come from.
  const std::vector<CTableObj*> objects = SelectedObjects();
  SelectRow(-1);
  for (CTableObj* object : objects) m_editor.DeleteObject(object, true);
  const int remaining = m_rows.GetCount();
  // Selects the row that followed the last deleted one. With rows 2, 3 and 5 of 8 deleted, 5 + 1 -
  // 3 gives 3, where old row 6 now stands. With rows 6 and 7 deleted the sum is 6, cut to the last
  // remaining row, 5.
  if (remaining > 0) SelectRow(std::min(lastSelected + 1 - static_cast<int>(objects.size()), remaining - 1));
  SetRedraw(TRUE);
  Invalidate();
}

void CTagView::DeleteSelected() {
  // The questions come before the undo record is begun, so a refused delete leaves no record
  // behind.
  if (ShownTable() == nullptr || SelectedObjects().empty() || !ConfirmDelete()) return;
  m_editor.BeginUndoDelete();
  DeleteSelectedObjects();
  m_editor.CommitUndo();
}

std::vector<BYTE> CTagView::WriteSelectionBlock() const {
  const std::vector<CTableObj*> objects = SelectedObjects();
  if (objects.empty()) return {};
  // The casts below are unchecked and rest on the shown table: the rows are taken as CAdvancedTag
  // while m_advancedTable is set and as CTag otherwise.
  if (m_advancedTable != nullptr) {
    std::vector<CAdvancedTag*> tags;
    for (CTableObj* object : objects) tags.push_back(static_cast<CAdvancedTag*>(object));
    return nx::computed::WriteTagsBlock(tags);
  }
  std::vector<CTag*> tags;
  for (CTableObj* object : objects) tags.push_back(static_cast<CTag*>(object));
  return WriteTagsPayload(tags);
}

void CTagView::Copy() {
  if (ShownTable() == nullptr) return;
  std::vector<BYTE> block = WriteSelectionBlock();
  if (block.empty()) return;
  PutOnClipboard(nullptr, ClipboardFormat(), std::move(block));
}

// The rows go even when the clipboard cannot be opened afterwards.
void CTagView::Cut() {
  if (ShownTable() == nullptr) return;
  m_editor.BeginUndoCut();
  // The block is built from the selected objects, so it has to be written before they are deleted.
  // An empty block cancels the record just begun and no row goes.
  std::vector<BYTE> block = WriteSelectionBlock();
  if (block.empty()) {
    m_editor.CancelUndo();
    return;
  }
  DeleteSelectedObjects();
  PutOnClipboard(nullptr, ClipboardFormat(), std::move(block));
  m_editor.CommitUndo();
}

void CTagView::Paste() {
  CTable* table = ShownTable();
  if (table == nullptr || table->GetOwner() == nullptr) return;
  const UINT format = ClipboardFormat();
  if (!OpenClipboard(m_hWnd)) return;
  std::optional<std::vector<BYTE>> block;
  // The bytes are fetched while the clipboard is open, and it is closed again before any tag is
  // made, so the paste itself does not hold it.
  if (IsClipboardFormatAvailable(format)) block = nx::ui::GetClipboardBytes(format);
  CloseClipboard();
  if (!block) return;
  CWaitCursor wait;
  SetRedraw(FALSE);
  SelectRow(-1);
  m_pasting = true;
  if (m_advancedTable != nullptr) {
    nx::computed::views::PasteTagsBlock(m_editor.AdvancedTags(), *static_cast<CAdvancedTagGroup*>(table->GetOwner()),
                                        *block);
  } else {
    PayloadReader reader(std::move(*block));
    // The driver name is read ahead of the tags. If that fails, nothing is added and no undo
    // record is begun.
    if (reader.ReadDriverName()) {
      m_editor.BeginUndoPaste();
      // release() ends the unique_ptr's ownership, so from here on the loop no longer frees the
      // tag.
      for (std::unique_ptr<CTag>& tag : reader.ReadTags()) m_editor.AddObject(table->GetOwner(), tag.release(), true);
      m_editor.CommitUndo();
    }
  }
  m_pasting = false;
  // One sort after all insertions, still with redrawing off.
  SortRows();
  SetRedraw(TRUE);
  Invalidate();
}

void CTagView::CopyItemIds() {
  if (m_table == nullptr) return;
  std::u16string text;
  for (CTableObj* object : SelectedObjects()) {
    CString name;
    object->GetQualifiedName(name);
    text += static_cast<const WCHAR*>(name);
    // The last name gets a line end too, so two tags give two complete lines.
    text += u"\r\n";
  }
  if (!text.empty()) nx::ui::WriteClipboardText(m_hWnd, text);
}

}  // namespace nx::ui::main_window
