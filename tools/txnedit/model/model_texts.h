// The default names the model gives new objects. The module that links the model (the editor
// or the driver) fills them from its own string table; until then the model's English words
// stand.
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::txn {

enum class DefaultName {
  kDevice,            // "Device"
  kGroup,             // "Group_1"
  kBlock,             // "Block_1"
  kTag,               // "Tag_1"
  kCommand,           // "Command_1"
  kRead,              // "Read"
  kWrite,             // "Write"
  kUnsolicited,       // "Unsolicited"
  kFunctionBlockTxn,  // "FBTransaction"
  kGlobal,            // "_Global"
};

// The linking module's texts: null, or an empty text, keeps the model's own word.
using DefaultNameSource = CString (*)(DefaultName which);
void SetDefaultNameSource(DefaultNameSource source);

CString GetDefaultName(DefaultName which);

}  // namespace nx::txn
