// The memory-based driver's address check: D registers (one byte each, D0000 to D9999) and
// S strings, with the simulator's grammar and canonical forms and no value functions.
#pragma once

#include "drivers/dbsim/sim_common/register_address.h"
#include "drivers/dbsim/sim_common/sim_address.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::memtags {

struct MemAddress {
  nx::dbsim::AreaKind kind = nx::dbsim::kAreaNone;  // kAreaK for D registers, kAreaS for strings
  nx::dbsim::RegisterAddress where;
  DWORD mask = 0;
};

// Checks the address for a device of the named model; `type` (-1 Default) and `access` (-1
// driver chooses) leave with what the address gets. The text is upper-cased in place.
// Returns 0 or a check code; the result is zeroed first.
int CheckMemAddress(const WCHAR* modelName, CString& address, int& type, int& access, MemAddress& result);

// The check, and on success the canonical text in place of the address.
int FormatMemAddress(const WCHAR* modelName, CString& address, int& type, int& access);

}  // namespace nx::memtags
