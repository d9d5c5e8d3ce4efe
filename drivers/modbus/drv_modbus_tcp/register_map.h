// The fixed holding register maps of the Instromet, Roxar RFM and Fluenta FGM models: the
// address ranges that exist, the one value each address holds (16-bit, 32-bit, float or
// double), its data types, access and functions.
#pragma once

#include <cstdint>

#include "common/values/datatype.h"
#include "drivers/modbus/drv_modbus_tcp/models.h"

namespace nx::modbus_tcp {

struct MapValue {
  int code = 0;                 // an address check code of driver_hooks.h
  std::uint8_t valueBytes = 0;  // 2, 4 or 8
  std::uint8_t valueClass = 0;  // 0 16-bit, 1 32-bit, 2 float; Fluenta FGM: 0 float, 1 double
  bool writable = false;
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;
};

// The value at `address` of the model's map for a tag of `dataType` (-1: the range's
// default, which it is set to). Arrays are refused as the model refuses them.
MapValue CheckMapAddress(Model model, std::uint32_t address, bool isArray, bool function06, int& dataType);

}  // namespace nx::modbus_tcp
