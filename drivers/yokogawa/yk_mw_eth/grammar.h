// The MW100 driver's address hooks: drv_IsAddressValid with the canonical text written back,
// drv_ParseTagAddress (a stored address that no longer checks is logged as not valid and its
// tag refused) and the model's hints.
#pragma once

#include "drivers/yokogawa/common/recorder/address_hooks.h"

namespace nx::yokogawa::yk_mw_eth {

extern const recorder::AddressGrammar kGrammar;

}  // namespace nx::yokogawa::yk_mw_eth
