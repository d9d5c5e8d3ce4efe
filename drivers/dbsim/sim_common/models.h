// The simulator's two models, "16 Bit Device" and "8 Bit Device": they differ in the width
// of a register, and so in the address limits and hints.
#pragma once

#include "drivers/dbsim/sim_common/sim_address.h"
#include "platform/win/types.h"

class CModelInfo;

namespace nx::dbsim {

inline constexpr int kModelCount = 2;
// Registers K0000 to K9999 and R0000 to R9999.
inline constexpr int kRegisterCount = 10000;

// The model of a name, compared without regard to case; -1 for any other name.
int SimModelIndex(const WCHAR* name);
// Bytes per register: 2 for "16 Bit Device", 1 for "8 Bit Device".
int RegisterWidth(int model);
// The model record with its hints: K, then R, then S. False for an unknown index.
bool FillSimModelInfo(int index, CModelInfo& info);

}  // namespace nx::dbsim
