// Text held in Modbus registers ("H" high byte first, "L" low byte first): the register text
// of drivers/protocols/common/register_text.h under the names the Modbus drivers use.
#pragma once

#include "drivers/protocols/common/register_text.h"

namespace nx::modbus_values {

using protocols::TextFromRegisters;
using protocols::TextToRegisters;

}  // namespace nx::modbus_values
