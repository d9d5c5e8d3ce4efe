// The string registers S0000 to S0999 of a simulated device.
#pragma once

#include <array>

#include "drivers/dbsim/sim_common/register_checks.h"
#include "platform/mfc/cstring.h"

class CVariantValue;

namespace nx::dbsim {

using StringRegisters = std::array<CString, kStringRegisterCount>;

// Every register back to "String <n>" (its own number) when `initStrings`, else empty.
void ResetStringRegisters(StringRegisters& strings, bool initStrings);

// A string register's text into a tag's value, and a written value into the register;
// false for a number outside S0000 to S0999.
bool ReadStringRegister(const StringRegisters& strings, int number, CVariantValue& value);
bool WriteStringRegister(StringRegisters& strings, int number, const CVariantValue& value);

}  // namespace nx::dbsim
