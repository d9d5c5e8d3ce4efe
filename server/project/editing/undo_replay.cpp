// Taking back the newest undo record. Objects are found again by the paths the record
// holds and restored from their own images; every failure (an object in use by a client,
// one that is not found, a record that does not read) throws, which empties the history.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/ui/clipboard.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_kinds.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/project/editing/project_editor.h"
#include "server/project/editing/undo_stream.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

namespace nx::project::editing {

namespace {

// Add and delete streams carry no object count, so reaching the end of the data is what ends their
// loops.
bool AtEnd(CMemFile& data) { return data.GetPosition() >= data.GetLength(); }

// An empty object of the recorded kind, for a deleted object's image to be loaded into.
CTableObj* CreateEmpty(CMemFile& data, int type, CTableObj* parent) {
  switch (type) {
    case kRecordChannel:
      return new CChannel();
    case kRecordDevice:
      // A device is built with its channel's driver, so this check must come before the cast
      // below.
      if (parent == nullptr || parent->GetType() != kRecordChannel) throw -1;
      return new CDevice(static_cast<CChannel*>(parent)->GetDriver());
    case kRecordTagGroup:
      return new CTagGroup(false, true);
    case kRecordTag:
      return new CTag(true);
    case kRecordComputedTagGroup:
      return new CAdvancedTagGroup();
    case kRecordComputedTag:
      // The kind of computation follows the type in the stream; reading it here leaves the
      // position at the start of the image.
      if (CAdvancedTag* tag = CreateAdvancedTag(ReadInt(data))) return tag;
      throw -1;
    default:
      throw -1;
  }
}

// Shows the wait cursor for a scope.
class WaitCursor {
 public:
  // Undo declares this after its project lock, so the cursor ends before the lock is released, on
  // an early return too.
  WaitCursor() { model::host::App().BeginWaitCursor(); }
  ~WaitCursor() { model::host::App().EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// The record leaves the history before it is applied, so a failed one is not tried again. While
// the applying flag is set, RecordUndoObject ignores calls, which keeps the changes made here from
// being recorded as new edits. An exception stops here: the history is emptied, and objects
// already changed are not put back.
void CProjectEditor::Undo() {
  ProjectLock lock(m_project);
  WaitCursor cursor;
  std::unique_ptr<UndoRecord> record = m_history.PopNewest();
  if (!record) return;
  ChangeFlags(CProject::kFlagUndoApplying, 0);
  try {
    Apply(*record);
    // Reached only when Apply succeeds, and set only if the project was unmodified when the record
    // was opened; the next recorded edit clears it.
    if (!record->wasModified) ChangeFlags(CProject::kFlagUnmodifiedAfterUndo, 0);
  } catch (...) {
    m_history.Clear();
  }
  ChangeFlags(0, CProject::kFlagUndoApplying);
  // After a failure this runs later than Clear, so the record's storage still survives as a spare.
  m_history.GiveBack(std::move(record));
}

void CProjectEditor::Apply(UndoRecord& record) {
  // Recording left the position at the end of the data, so the first read would fail without this
  // rewind.
  record.data.SeekToBegin();
  switch (record.kind) {
    case UndoKind::kAdd:
    case UndoKind::kDrop:
    case UndoKind::kPaste:
      ApplyRemoveAdded(record.data);
      break;
    case UndoKind::kEdit:
      ApplyEdit(record.data);
      break;
    case UndoKind::kCut:
      // The clipboard block leads a cut's stream and must be consumed first; the remainder has the
      // layout of a delete.
      RestoreClipboardBlock(record.data);
      ApplyDelete(record.data);
      break;
    case UndoKind::kDelete:
      ApplyDelete(record.data);
      break;
    case UndoKind::kMove:
      ApplyMove(record);
      break;
    case UndoKind::kImport:
      ApplyImport(record.data);
      break;
  }
}

// Never returns null, so callers use the result without a check.
CTableObj* CProjectEditor::FindRecorded(const CString& path, int type) {
  CTableObj* object = m_project.FindObject(path, static_cast<short>(type));
  if (object == nullptr) throw -1;
  return object;
}

// Null means the object had no owner; an owner that was recorded but cannot be found throws
// instead. No name follows kNoParent, so none is read.
CTableObj* CProjectEditor::ReadParent(CMemFile& data) {
  const std::int32_t type = ReadInt(data);
  if (type == kNoParent) return nullptr;
  return FindRecorded(ReadName(data), type);
}

void CProjectEditor::RequireUnused(CTableObj* object) {
  if (object->GetRefCount() != 0) throw -1;
}

void CProjectEditor::ApplyRemoveAdded(CMemFile& data) {
  for (bool first = true; !AtEnd(data); first = false) {
    const std::int32_t type = ReadInt(data);
    CTableObj* object = FindRecorded(ReadName(data), type);
    if (first) SelectObject(object->GetParent());
    // Checked object by object: if the third is in use, the first two are already deleted when
    // this throws.
    RequireUnused(object);
    DeleteObject(object, true);
  }
}

// Loads the old settings over the object found under its new name, then adds it again. For an
// object without an owner the image starts at byte 12, after the end offset, kNoParent and the
// type; a 50-byte image gives an end offset of 62, where the name starts.
void CProjectEditor::ApplyEdit(CMemFile& data) {
  const auto end = static_cast<LONG>(ReadInt(data));
  CTableObj* parent = ReadParent(data);
  const std::int32_t type = ReadInt(data);
  if (type == kRecordTag) SelectObject(parent);
  const LONG image = static_cast<LONG>(data.GetPosition());
  // The end may equal the stream's length, which means that no name follows; beyond that, or
  // before the image, the record is rejected.
  if (end < image || static_cast<DWORD>(end) > data.GetLength()) throw -1;
  data.Seek(end, CFile::begin);
  // Without a change message there is no name after the edit.
  const CString after = AtEnd(data) ? CString() : ReadName(data);
  CTableObj* object = FindRecorded(after, type);
  data.Seek(image, CFile::begin);
  if (object->Load(&data, true) == 0) throw -1;
  CString restored;
  object->GetQualifiedName(restored);
  // Needed only if the undo changes the qualified name: going back from Ch1.B to Ch1.A passes
  // Ch1.B as the old name and Ch1.A as the new one.
  if (!after.IsEmpty() && restored != after) m_project.GetAliasTable().RenameAliases(object, after, restored);
  // Passing false takes the object out but keeps it alive, as the next line adds the same object
  // again.
  DeleteObject(object, false);
  if (AddObject(parent, object, true) == 0) throw -1;
  SelectObject(object);
}

void CProjectEditor::ApplyDelete(CMemFile& data) {
  CTableObj* parent = ReadParent(data);
  SelectObject(parent);
  while (!AtEnd(data)) {
    const std::int32_t type = ReadInt(data);
    CTableObj* object = CreateEmpty(data, type, parent);
    try {
      if (object->Load(&data, false) == 0) throw -1;
    } catch (...) {
      // A load that throws and one that returns 0 both end here; the object is not in the project
      // yet, so it is deleted before the exception goes on.
      object->Delete();
      throw;
    }
    if (AddObject(parent, object, true) == 0) throw -1;
  }
}

void CProjectEditor::ApplyMove(UndoRecord& record) {
  CMemFile& data = record.data;
  // The first recording wrote only the parent, and each object then took two. A count of 5 gives
  // (5 - 1) / 2 = 2 pairs; a count of 4 rounds down to 1, so an image without its name is not
  // read.
  const int pairs = (record.count - 1) / 2;
  CTableObj* parent = ReadParent(data);
  for (int pair = 0; pair < pairs; ++pair) {
    const std::int32_t type = ReadInt(data);
    const auto end = static_cast<LONG>(ReadInt(data));
    const LONG image = static_cast<LONG>(data.GetPosition());
    if (end < image || static_cast<DWORD>(end) > data.GetLength()) throw -1;
    data.Seek(end, CFile::begin);
    CTableObj* object = FindRecorded(ReadName(data), type);
    // Start of the next pair, kept because loading goes back to the image, which lies before the
    // name just read.
    const LONG next = static_cast<LONG>(data.GetPosition());
    if (pair == 0) SelectObject(object->GetParent());
    RequireUnused(object);
    DeleteObject(object, false);
    data.Seek(image, CFile::begin);
    const int loaded = object->Load(&data, true);
    data.Seek(next, CFile::begin);
    if (loaded == 0) {
      object->Delete();
      throw -1;
    }
    if (AddObject(parent, object, true) == 0) throw -1;
  }
  SelectObject(parent);
}

void CProjectEditor::ApplyImport(CMemFile& data) {
  const std::int32_t type = ReadInt(data);
  CTableObj* target = FindRecorded(ReadName(data), type);
  // Fetched before the target is taken out, because the target is added back under this owner.
  CTableObj* owner = target->GetParent();
  DeleteObject(target, false);
  if (target->Load(&data, false) == 0) {
    target->Delete();
    throw -1;
  }
  SelectObject(owner);
  if (AddObject(owner, target, true) == 0) throw -1;
  SelectObject(target);
}

void CProjectEditor::RestoreClipboardBlock(CMemFile& data) {
  const std::int32_t length = ReadInt(data);
  // Recording writes -1 when the clipboard could not be opened or gave no content in the offered
  // formats; neither format nor bytes follow it.
  if (length == -1) return;
  const auto format = static_cast<UINT>(ReadInt(data));
  // Read before the clipboard is opened, so that the position reaches the deleted objects even if
  // the clipboard is unavailable.
  std::vector<BYTE> content = ReadBytes(data, length);
  // A clipboard that cannot be had does not stop the undo.
  if (!OpenClipboard(model::host::App().GetMainWindow())) return;
  EmptyClipboard();
  nx::ui::SetClipboardBytes(format, std::move(content));
  CloseClipboard();
}

}  // namespace nx::project::editing
