// Filling a scan tag from its checked address, as both simulation drivers' address parse
// hooks do.
#pragma once

#include "drivers/dbsim/sim_common/register_address.h"
#include "drivers/dbsim/sim_common/sim_address.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::dbsim {

// The driver area takes the kind, number and mask; the tag is read on its own (never in a
// block), and an array gets its rows, columns and data length from the checked type.
void AttachRegister(CScanTag& record, AreaKind kind, const RegisterAddress& where, DWORD mask, int checkedType);

}  // namespace nx::dbsim
