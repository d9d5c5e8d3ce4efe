// The address hooks of both Westronics drivers on the family's address check: an address typed
// in is checked and, when valid, rewritten into its normal form with its type and access; a
// tag's stored address is checked again before the driver places the tag, and logged when it is
// not valid.
#pragma once

#include <optional>

#include "drivers/plc_protocols/common/westronics/address_check.h"
#include "platform/mfc/cstring.h"

class CScanTag;

namespace nx::westronics {

// drv_IsAddressValid: the address check code.
int ValidateAddress(Grammar grammar, const DeviceRules& rules, CString& address, int& dataType, int& access);

// For drv_ParseTagAddress: the record's address checked; nothing, and logged, when not valid.
std::optional<CheckedAddress> CheckStoredAddress(Grammar grammar, const DeviceRules& rules, CScanTag& record);

}  // namespace nx::westronics
