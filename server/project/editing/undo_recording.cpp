// Opening, filling, committing and cancelling undo records. What each kind writes:
//   add, drop as copy, paste: for every object: kind, name
//   edit:   first: end offset, parent, kind, settings image; the end offset is where the
//           image ends, and what follows is the name the object has after the edit
//   delete: first: parent; for every object: kind (a computed tag also its kind of
//           computation), whole image
//   cut:    first: the clipboard's content, then as delete
//   move:   first: the parent before the move; then per object: kind, end offset,
//           settings image (from the deleted message), then its name at the new place
//   import: first only: kind, name, whole image of the target
#include <array>

#include "common/contract/tag_group.h"
#include "platform/ui/clipboard.h"
#include "server/computed/computed_tag.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/project/editing/project_editor.h"
#include "server/project/editing/undo_stream.h"
#include "server/project/project.h"

namespace nx::project::editing {

namespace {

// What the delete, cut and move records write for one object: its kind and its image.
void WriteObjectImage(CMemFile& data, CTableObj* object, bool settingsOnly) {
  WriteInt(data, object->GetType());
  if (object->GetType() == kRecordComputedTag) WriteInt(data, static_cast<CAdvancedTag*>(object)->GetKind());
  object->Save(&data, settingsOnly);
}

}  // namespace

void CProjectEditor::BeginUndo(UndoKind kind) {
  try {
    if (m_open) m_history.GiveBack(std::move(m_open));
    m_open = m_history.TakeSpare(kind, m_project.IsModified());
    ChangeFlags(CProject::kFlagUndoOpen, 0);
  } catch (...) {
    m_open.reset();
    ChangeFlags(0, CProject::kFlagUndoOpen);
    m_history.Clear();
  }
}

void CProjectEditor::RecordUndoObject(CTableObj* object) {
  if (object == nullptr || !m_open || !HasFlag(CProject::kFlagUndoOpen) || HasFlag(CProject::kFlagUndoApplying)) return;
  ChangeFlags(0, CProject::kFlagUnmodifiedAfterUndo);
  try {
    WriteUndoEntry(*m_open, object);
    ++m_open->count;
  } catch (...) {
    CancelUndo();
    m_history.Clear();
  }
}

void CProjectEditor::WriteUndoEntry(UndoRecord& record, CTableObj* object) {
  CMemFile& data = record.data;
  const bool first = record.count == 0;
  switch (record.kind) {
    case UndoKind::kAdd:
    case UndoKind::kDrop:
    case UndoKind::kPaste:
      WriteInt(data, object->GetType());
      WriteName(data, object);
      break;
    case UndoKind::kEdit:
      if (first) {
        EndOffset end(data);
        WriteParent(data, object);
        WriteInt(data, object->GetType());
        object->Save(&data, true);
        end.Patch();
      } else {
        WriteName(data, object);
      }
      break;
    case UndoKind::kCut:
      if (first) WriteClipboardBlock(data);
      [[fallthrough]];
    case UndoKind::kDelete:
      if (first) WriteParent(data, object);
      WriteObjectImage(data, object, false);
      break;
    case UndoKind::kMove:
      if (first) {
        WriteParent(data, object);
      } else if (record.count % 2 == 1) {
        WriteInt(data, object->GetType());
        EndOffset end(data);
        object->Save(&data, true);
        end.Patch();
      } else {
        WriteName(data, object);
      }
      break;
    case UndoKind::kImport:
      if (first) {
        WriteInt(data, object->GetType());
        WriteName(data, object);
        object->Save(&data, false);
      }
      break;
  }
}

void CProjectEditor::WriteClipboardBlock(CMemFile& data) {
  if (!OpenClipboard(model::host::App().GetMainWindow())) {
    WriteInt(data, -1);
    return;
  }
  std::optional<std::vector<BYTE>> content;
  UINT format = 0;
  for (UINT offered : std::array{g_cfChannel, g_cfDevice, g_cfTagGroup, g_cfTag}) {
    if (IsClipboardFormatAvailable(offered)) {
      format = offered;
      content = nx::ui::GetClipboardBytes(offered);
      break;
    }
  }
  CloseClipboard();
  if (!content || content->empty()) {
    WriteInt(data, -1);
    return;
  }
  WriteInt(data, static_cast<std::int32_t>(content->size()));
  WriteInt(data, static_cast<std::int32_t>(format));
  data.Write(content->data(), static_cast<UINT>(content->size()));
}

void CProjectEditor::CancelUndo() {
  if (m_open) m_history.GiveBack(std::move(m_open));
  ChangeFlags(0, CProject::kFlagUndoOpen);
}

void CProjectEditor::CommitUndo() {
  if (HasFlag(CProject::kFlagUndoOpen) && m_open) m_history.Push(std::move(m_open));
  ChangeFlags(0, CProject::kFlagUndoOpen);
}

bool CProjectEditor::CanUndo() const {
  return m_history.GetCount() > 0 && !HasFlag(CProject::kFlagUndoOpen) && !HasFlag(CProject::kFlagUndoApplying);
}

}  // namespace nx::project::editing
