// The E5 driver's addresses: a parameter's mnemonic, in any case, among those of the device's
// model. The check resolves the data type (a Short parameter also as Word, a Float one also as
// Long or DWord) and the access, and gives the mnemonic in upper case.
#pragma once

#include <string>
#include <string_view>

#include "drivers/omron_toyopuc_toshiba/om_e5_ser/catalogue.h"

namespace nx::omron::e5ser {

// A kAddress* code of driver_hooks.h (4: a model without parameters); `dataType` and `access`
// (-1: the parameter's own) are resolved and `parameter` set when valid.
int ValidateE5Address(int model, std::u16string_view text, int& dataType, int& access, const E5Parameter*& parameter);

}  // namespace nx::omron::e5ser
