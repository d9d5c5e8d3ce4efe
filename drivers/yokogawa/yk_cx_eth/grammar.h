// The CX Ethernet driver's address hooks: drv_IsAddressValid with the canonical text written
// back, drv_ParseTagAddress (a stored address that no longer checks, DI050 say, is logged as
// not valid and its tag refused) and the models' hints.
#pragma once

#include "drivers/yokogawa/common/recorder/address_hooks.h"

namespace nx::yokogawa::yk_cx_eth {

extern const recorder::AddressGrammar kGrammar;

}  // namespace nx::yokogawa::yk_cx_eth
