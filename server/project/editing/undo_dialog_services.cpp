/*
 * Forwards a dialog's undo calls unchanged to the project editor, which is held by reference and
 * so must outlive this object; help goes to a stored callback, and with an empty one the request
 * does nothing.
 */
#include "server/project/editing/undo_dialog_services.h"

#include <utility>

#include "server/project/editing/project_editor.h"

namespace nx::project::editing {

CUndoDialogServices::CUndoDialogServices(CProjectEditor& editor, HelpFunction help)
    : m_editor(editor), m_help(std::move(help)) {}

void CUndoDialogServices::BeginUndoEdit() { m_editor.BeginUndoEdit(); }

void CUndoDialogServices::RecordUndoObject(CTableObj* object) { m_editor.RecordUndoObject(object); }

void CUndoDialogServices::CommitUndo() { m_editor.CommitUndo(); }

void CUndoDialogServices::WinHelp(DWORD data, UINT command) {
  if (m_help) m_help(data, command);
}

}  // namespace nx::project::editing
