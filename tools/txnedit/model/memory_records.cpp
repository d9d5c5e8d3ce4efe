/*
 * Turns model objects and steps into bytes and back, using the same Save and Load that files use.
 * A copy is a save followed by a load into a new object of the same type; the clipboard puts a
 * kind number in front so that the reader knows what to create. Readers turn any exception into
 * null or false and free what was built so far, while the clipboard writers let exceptions pass to
 * their caller.
 */
#include "tools/txnedit/model/memory_records.h"

#include <cstdint>

#include "platform/files/memory_file.h"
#include "tools/txnedit/model/global_profile.h"
#include "tools/txnedit/model/record_io.h"
#include "tools/txnedit/model/tag_group.h"

namespace nx::txn {
namespace {

std::unique_ptr<CTableObj> NewObjectOfType(short type) {
  switch (type) {
    case kTypeTagGroup:
      return std::make_unique<CTxnTagGroup>();
    case kTypeTagBlock:
      return std::make_unique<CTxnTagBlock>();
    case kTypeTag:
      return std::make_unique<CTxnTag>();
    case kTypeFunctionBlock:
      return std::make_unique<CTxnFunctionBlock>();
    default:
      return nullptr;
  }
}

// The result 0 stands for a kind without a single object. NewObjectOfType has no case for it and
// returns null, which ReadClipboard treats as damage.
short TypeOfKind(ClipboardKind kind) {
  switch (kind) {
    case ClipboardKind::kTagGroup:
      return kTypeTagGroup;
    case ClipboardKind::kTagBlock:
      return kTypeTagBlock;
    case ClipboardKind::kTag:
      return kTypeTag;
    case ClipboardKind::kFunctionBlock:
      return kTypeFunctionBlock;
    default:
      return 0;
  }
}

}  // namespace

std::unique_ptr<CTableObj> CopyThroughMemory(CTableObj& source) {
  std::unique_ptr<CTableObj> copy = NewObjectOfType(source.GetType());
  if (!copy) return nullptr;
  try {
    CMemFile memory(1024);
    source.Save(&memory, false);
    // Saving leaves the position at the end, so loading without this would find no bytes.
    memory.SeekToBegin();
    copy->Load(&memory, false);
  } catch (...) {
    return nullptr;
  }
  // Cleared after loading, so whatever state the stored form brought along does not stay on the
  // copy.
  copy->SetSelected(false);
  copy->SetModified(false);
  return copy;
}

// The kind has to agree with the object's own type, since the reader creates the object from the
// kind alone.
void WriteClipboardObject(CFile* file, ClipboardKind kind, CTableObj& object) {
  file->SeekToBegin();
  // Cuts off the former contents, so a shorter record leaves no old bytes behind it.
  file->SetLength(0);
  tables::records::Write<std::uint32_t>(file, static_cast<std::uint32_t>(kind));
  object.Save(file, false);
}

void WriteClipboardSteps(CFile* file, const std::vector<CTxnCommand*>& steps) {
  using tables::records::Write;
  file->SeekToBegin();
  file->SetLength(0);
  Write<std::uint32_t>(file, static_cast<std::uint32_t>(ClipboardKind::kSteps));
  Write<std::uint32_t>(file, static_cast<std::uint32_t>(steps.size()));
  for (CTxnCommand* step : steps) step->SaveWithKind(file);
}

bool ReadClipboard(CFile* file, ClipboardContent& content) {
  using tables::records::Read;
  content = {};
  try {
    file->SeekToBegin();
    const auto kind = static_cast<ClipboardKind>(Read<std::uint32_t>(file));
    if (kind == ClipboardKind::kEmpty) return true;
    if (kind == ClipboardKind::kSteps) {
      const auto count = Read<std::uint32_t>(file);
      // Checked before the loop, so a damaged count cannot start a long run of step reads.
      CheckCount(file, count, kMinStoredStepBytes, kMaxStoredSteps);
      for (std::uint32_t i = 0; i < count; ++i) content.steps.push_back(CTxnCommand::ReadWithKind(file));
    } else {
      content.object = NewObjectOfType(TypeOfKind(kind));
      if (!content.object) throw -1;
      content.object->Load(file, false);
    }
    // Set last, so the content names a kind only once its records have been read whole.
    content.kind = kind;
    return true;
  } catch (...) {
    content = {};
    return false;
  }
}

}  // namespace nx::txn
