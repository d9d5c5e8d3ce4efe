// Tag values from and to Modbus register data: the register values of
// drivers/kit/values/register_values.h under the names the Modbus drivers use.
#pragma once

#include "drivers/kit/values/register_values.h"

namespace nx::modbus_values {

using kit::DecodeArray;
using kit::DecodeCoil;
using kit::DecodeCoilGroup;
using kit::DecodeRegisterBit;
using kit::DecodeRegisterValue;
using kit::EncodeRegisterArray;
using kit::EncodeRegisterValue;
using kit::RegisterValueBytes;
using kit::WordOrder;

}  // namespace nx::modbus_values
