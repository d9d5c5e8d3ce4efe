// The simulator's address check: K and R registers, S strings and value functions, checked
// against the device's model and the tag's data type and access, and the canonical text that
// replaces a valid address.
#pragma once

#include "drivers/dbsim/sim_common/sim_address.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::dbsim {

// Checks the address for a device of the named model. `type` is a DATATYPE (-1 Default) and
// `access` -1 (driver chooses), 0 or 1; on success both hold what the address gets. The text
// of a register or string address is upper-cased in place. Returns 0 or a check code; the
// result is zeroed first.
int CheckSimAddress(const WCHAR* modelName, CString& address, int& type, int& access, CSimAddress& result);

// The check, and on success the address text replaced by its canonical form ("k1" becomes
// "K0001", "r 00 12 . 3" becomes "R0012.03").
int FormatSimAddress(const WCHAR* modelName, CString& address, int& type, int& access);

}  // namespace nx::dbsim
