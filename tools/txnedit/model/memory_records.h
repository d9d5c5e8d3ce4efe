// Model records in memory files: copies of objects made through their stored form, and the
// editor's clipboard (a u32 kind, then the copied records).
#pragma once

#include <memory>
#include <vector>

#include "common/tables/table_obj.h"
#include "platform/files/file.h"
#include "tools/txnedit/model/command.h"

namespace nx::txn {

// A copy of a tag, tag block, tag group or function block with everything it owns, made by
// writing it to a memory file and reading that back: unselected, unmodified and in no table,
// its name to be made unique by the table it joins. Null when the copy cannot be read.
std::unique_ptr<CTableObj> CopyThroughMemory(CTableObj& source);

enum class ClipboardKind : DWORD {
  kEmpty = 0,
  kTagGroup = 2,
  kTagBlock = 3,
  kTag = 4,
  kSteps = 6,
  kFunctionBlock = 8,
};

struct ClipboardContent {
  ClipboardKind kind = ClipboardKind::kEmpty;
  std::unique_ptr<CTableObj> object;  // a group, block, tag or function block
  std::vector<std::unique_ptr<CTxnCommand>> steps;
};

void WriteClipboardObject(CFile* file, ClipboardKind kind, CTableObj& object);
void WriteClipboardSteps(CFile* file, const std::vector<CTxnCommand*>& steps);
// Reads the clipboard from its start; false (the content empty) for an unknown kind or a
// damaged record.
bool ReadClipboard(CFile* file, ClipboardContent& content);

}  // namespace nx::txn
