// The address hints of a Westronics model: coils, then each register area's ranges with the
// data types they take, as the address help shows them.
#pragma once

#include "drivers/plc_protocols/common/westronics/address_check.h"

class CModelInfo;

namespace nx::westronics {

void AddAddressHints(CModelInfo& info, Model model, Grammar grammar);

}  // namespace nx::westronics
